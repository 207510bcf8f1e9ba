/*
 * Builds the date and time rows from a locale's own formats. It takes the separator between the
 * first two fields of the short date and long time formats, falling back to "/" and ":". It drops
 * the time-zone field from the long time format. It then formats one day and one time of day in
 * eleven fixed patterns that use those separators.
 */
#include "DateRows.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {

bool isFieldLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

// Skips anything before the first field, then that field's letters, then gathers what lies between
// it and the next field. For "dd.MM.yyyy" that is "."; for "d MMMM yyyy" it is a blank, which
// trims to "" and yields the fallback.
QString formatSeparator(const QString &format, const QString &fallback)
{
    qsizetype i = 0;
    while (i < format.size() && !isFieldLetter(format.at(i)))
        ++i;
    while (i < format.size() && isFieldLetter(format.at(i)))
        ++i;
    QString between;
    // Stopping at a quote keeps quoted literal text, as in "HH 'h' mm", out of the separator.
    while (i < format.size() && !isFieldLetter(format.at(i)) && format.at(i) != QLatin1Char('\''))
        between += format.at(i++);
    between = between.trimmed();
    if (between.size() == 1 && !between.at(0).isLetterOrNumber())
        return between;
    return fallback;
}

QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // Quote marks are copied along with the text between them, so a 't' inside quotes stays as
        // literal text.
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            continue;
        }
        // A run such as "tttt" goes out as one field.
        while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
            ++i;
        // The blanks that set the zone apart go with it.
        while (!out.isEmpty() && out.back().isSpace())
            out.chop(1);
        // A zone at the very start takes the blanks after it instead: "t HH:mm" gives "HH:mm",
        // while "HH:mm:ss t" loses the blank before the t.
        if (out.isEmpty())
            while (i + 1 < format.size() && format.at(i + 1).isSpace())
                ++i;
    }
    return out;
}

QStringList dateRows(const QDate &day, const QTime &time, const QLocale &locale)
{
    const QString d = formatSeparator(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    const QString t = formatSeparator(locale.timeFormat(QLocale::LongFormat), QStringLiteral(":"));
    // Custom patterns use the locale's separators, so with "." the second row reads like
    // "MM.dd.yyyy" filled in. Month and day names come from the locale.
    return {
        locale.toString(day, QLocale::ShortFormat),
        locale.toString(day, QStringLiteral("MM") + d + QStringLiteral("dd") + d + QStringLiteral("yyyy")),
        locale.toString(day, QStringLiteral("yy") + d + QStringLiteral("MM") + d + QStringLiteral("dd")),
        locale.toString(day, QStringLiteral("yyyy") + d + QStringLiteral("MM") + d + QStringLiteral("dd")),
        locale.toString(day, QStringLiteral("dd-MMM-yy")),
        locale.toString(day, QLocale::LongFormat),
        locale.toString(day, QStringLiteral("MMMM dd, yyyy")),
        locale.toString(day, QStringLiteral("dddd, dd MMMM, yyyy")),
        locale.toString(day, QStringLiteral("dd MMMM, yyyy")),
        locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat))),
        locale.toString(time, QStringLiteral("HH") + t + QStringLiteral("mm") + t + QStringLiteral("ss")),
    };
}
