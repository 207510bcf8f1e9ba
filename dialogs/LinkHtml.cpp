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
QString leadingType(const QString &text)
{
    for (const QString &type : iconTypes())
        if (text.startsWith(type, Qt::CaseInsensitive))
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
    const QString href = extractBetween(QStringLiteral("=\""), QStringLiteral("\">"), link);
    const QString type = leadingType(href);
    parts.type = type.isEmpty() ? QString::fromLatin1(RelativeLinkType) : type;
    parts.address = href.mid(type.size());
    parts.description = extractBetween(QStringLiteral(">"), QStringLiteral("</A>"), link);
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
