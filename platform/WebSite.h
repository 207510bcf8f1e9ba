#pragma once
// The maker's web site, as the editor's Web Access items and the about
// boxes of the three programs name it. The site is not online: its address
// stands under a domain reserved for examples, so that no link of ours can
// ever lead to a stranger's site.

#include <QString>

inline constexpr char kMakerSite[] = "https://www.example.com/velmor/";

// The author's home page.
inline QString authorHomePage()
{
    return QString::fromLatin1(kMakerSite);
}

// The editor's information page.
inline QString tagloomHomePage()
{
    return authorHomePage() + QStringLiteral("tagloom/");
}

// The page for reporting faults in the editor.
inline QString tagloomBugReportPage()
{
    return tagloomHomePage() + QStringLiteral("bugs.html");
}

// The address the about box gives for writing to the maker.
inline QString makerContactAddress()
{
    return QStringLiteral("tagloom@example.com");
}

// The maker's contact form, which the about box opens for that address.
inline QString makerContactPage()
{
    return authorHomePage() + QStringLiteral("contact.html");
}
