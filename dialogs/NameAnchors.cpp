/*
 * Finds the name anchors of an HTML text and builds the opening tag of a link to one of them. The
 * search moves left to right, and each match restarts the search where the last name ended.
 */
#include "NameAnchors.h"

namespace {

// Ends an unquoted name: a '>', a space, a tab, a LF or a CR. Any other character, a quote
// included, stays in the name.
bool endsUnquotedName(QChar c)
{
    return c == QLatin1Char('>') || c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r');
}

} // namespace

QStringList nameAnchorNames(const QString &text)
{
    const QString marker = QStringLiteral("<A NAME=");
    QStringList names;
    qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        qsizetype from = at + marker.size();
        qsizetype to = from;
        // A quote right after "=" opens a quoted name, for example <A NAME='top'> gives "top". The
        // name then ends at the same kind of quote.
        if (from < text.size() && (text[from] == QLatin1Char('"') || text[from] == QLatin1Char('\''))) {
            const QChar quote = text[from];
            ++from;
            to = text.indexOf(quote, from);
            // A quote that never closes: the name runs to the tag's end.
            if (to < 0)
                to = text.indexOf(QLatin1Char('>'), from);
            // With neither a closing quote nor a '>' after it, the name takes the rest of the
            // text.
            if (to < 0)
                to = text.size();
        } else {
            while (to < text.size() && !endsUnquotedName(text[to]))
                ++to;
        }
        const QString name = text.mid(from, to - from);
        // <A NAME=""> or <A NAME=> yields an empty name, and no entry is added for it.
        if (!name.isEmpty())
            names << name;
        // The search resumes at the name's end, so a "<A NAME=" inside a quoted name is never
        // taken as a second anchor.
        at = text.indexOf(marker, to, Qt::CaseInsensitive);
    }
    return names;
}

QString nameAnchorLinkTag(const QString &path, const QString &name)
{
    // Path and name go in verbatim. An empty path with "top" gives <A HREF="#top">.
    return QStringLiteral("<A HREF=\"") + path + QLatin1Char('#') + name + QStringLiteral("\">");
}
