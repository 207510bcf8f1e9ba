#pragma once
// What the Link Manager computes apart from its widgets: the link types, a
// link built from a type, an address and a description, a stored link
// split back into them, its icon, and the address the browser may be given.

#include <QString>
#include <QStringList>

// The ten types as the type list shows them, sorted: "ftp://" ...
// "Relative" ... "wais://".
QStringList linkTypes();
// The type list's preselected entry.
QString defaultLinkType();
constexpr char RelativeLinkType[] = "Relative";

// <A HREF="prefix address">description</A>; "Relative" has no prefix.
QString linkHtml(const QString &type, const QString &address, const QString &description);

struct LinkParts {
    QString type;
    QString address;
    QString description;
};

// A stored link as the boxes that built it: the type the HREF begins with
// (written as the type list writes it; "Relative" when it begins with
// none), the HREF without that type's text (a relative HREF whole), and the
// text after the HREF up to </A>. linkHtml of the parts gives back every
// link that linkHtml built, and every stored link whose address holds no
// double quote, whatever else it holds.
LinkParts splitLink(const QString &link);

// The icon number of the first type text found anywhere in the text,
// without regard to case: 1 http, 2 ftp, 3 gopher, 4 mailto, 5 news,
// 6 newsrc, 7 nntp, 8 telnet, 9 wais, 10 none of them.
int iconCheck(const QString &text);
// The icon number of a stored link: that of the type its HREF begins with.
int linkIcon(const QString &link);

// The HREF of a stored link: from the first =" to the next double quote.
QString linkTarget(const QString &link);

// The target as the URL to hand to the browser, when it is an absolute
// address beginning with a link type's text (or "https://"); "" for
// anything else: a relative link, a local path, "file:", "javascript:".
QString browsableAddress(const QString &target);
