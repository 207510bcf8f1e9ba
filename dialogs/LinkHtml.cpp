#include "LinkHtml.h"

#include "CommonText.h"

#include <QUrl>

namespace {

// In the order the icons are numbered, 1 to 9.
const QStringList &iconTypes()
{
    static const QStringList types = {
        QStringLiteral("http://"), QStringLiteral("ftp://"),    QStringLiteral("gopher://"),
        QStringLiteral("mailto:"), QStringLiteral("news:"),     QStringLiteral("newsrc:"),
        QStringLiteral("nntp://"), QStringLiteral("telnet://"), QStringLiteral("wais://")};
    return types;
}

constexpr int OtherLinkIcon = 10;

// The type the text begins with, or "" when none.
QString leadingType(const QString &text, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    for (const QString &type : iconTypes())
        if (text.startsWith(type, cs))
            return type;
    return QString();
}

} // namespace

QStringList linkTypes()
{
    return {QStringLiteral("ftp://"),   QStringLiteral("gopher://"), QStringLiteral("http://"),
            QStringLiteral("mailto:"),  QStringLiteral("news:"),     QStringLiteral("newsrc:"),
            QStringLiteral("nntp://"),  QLatin1String(RelativeLinkType), QStringLiteral("telnet://"),
            QStringLiteral("wais://")};
}

QString defaultLinkType()
{
    return QStringLiteral("http://");
}

QString linkHtml(const QString &type, const QString &address, const QString &description)
{
    const QString prefix = type == QLatin1String(RelativeLinkType) ? QString() : type;
    return QStringLiteral("<A HREF=\"") + prefix + address + QStringLiteral("\">") + description
           + QStringLiteral("</A>");
}

LinkParts splitLink(const QString &link)
{
    LinkParts parts;
    const QString hrefStart = QStringLiteral("=\"");
    const QString hrefEnd = QStringLiteral("\">");
    const QString href = extractBetween(hrefStart, hrefEnd, link);
    // Only the type as the list writes it: "HTTP://" in another case is a
    // relative address, and the link comes back with the very letters it has.
    const QString type = leadingType(href, Qt::CaseSensitive);
    parts.type = type.isEmpty() ? QString::fromLatin1(RelativeLinkType) : type;
    parts.address = href.mid(type.size());
    // The description follows the "> that ends the HREF, not the first ">"
    // of the link: an address may hold one (links stored by earlier
    // versions do).
    const qsizetype open = link.indexOf(hrefStart, 0, Qt::CaseInsensitive);
    const qsizetype close = open < 0 ? -1 : link.indexOf(hrefEnd, open + hrefStart.size());
    parts.description = close < 0
                            ? extractBetween(QStringLiteral(">"), QStringLiteral("</A>"), link)
                            : extractBetween(QString(), QStringLiteral("</A>"), link.mid(close + hrefEnd.size()));
    return parts;
}

int iconCheck(const QString &text)
{
    const QStringList &types = iconTypes();
    for (int i = 0; i < types.size(); ++i)
        if (text.contains(types.at(i), Qt::CaseInsensitive))
            return i + 1;
    return OtherLinkIcon;
}

int linkIcon(const QString &link)
{
    const QString type = leadingType(linkTarget(link));
    return type.isEmpty() ? OtherLinkIcon : iconCheck(type);
}

QString linkTarget(const QString &link)
{
    return extractBetween(QStringLiteral("=\""), QStringLiteral("\""), link);
}

QString browsableAddress(const QString &target)
{
    const QString text = target.trimmed();
    QString type = leadingType(text);
    if (type.isEmpty() && text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        type = QStringLiteral("https://");
    if (type.isEmpty() || text.size() == type.size())
        return QString();
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative() || url.isLocalFile())
        return QString();
    // A "//" type names a host; without one there is nothing to open.
    if (type.endsWith(QLatin1String("//")) && url.host().isEmpty())
        return QString();
    return QString::fromLatin1(url.toEncoded());
}
