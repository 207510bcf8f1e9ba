/*
 * Reads the Tags palette's file: tagFileLines cuts its text into lines, splitTagLine cuts each
 * line into its three fields, and wrapInTag puts a line's opening and closing tags around a
 * selection, using closingTag to leave out a closing field of "(n/a)".
 */
#include "TagsFile.h"

#include "ProgramFolder.h"

QString tagsFilePath()
{
    return programFolder() + QStringLiteral("/tags.txt");
}

QStringList tagFileLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // "a\nb\n" splits into "a", "b" and "", so that last empty entry is dropped, while "a\n\nb"
    // keeps its inner empty line.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

std::optional<TagLine> splitTagLine(const QString &line)
{
    const qsizetype first = line.indexOf(QLatin1Char(','));
    if (first < 0)
        return std::nullopt;
    const qsizetype second = line.indexOf(QLatin1Char(','), first + 1);
    if (second < 0)
        return std::nullopt;
    // "<b>,</b>,Bold, strong" gives "<b>", "</b>" and "Bold, strong": the third field runs from
    // after the second comma to the end.
    return TagLine{line.left(first), line.mid(first + 1, second - first - 1), line.mid(second + 1)};
}

std::optional<QString> closingTag(const QString &closeField)
{
    if (closeField == QLatin1String("(n/a)"))
        return std::nullopt;
    return closeField;
}

QString wrapInTag(const QString &openTag, const QString &selected, const QString &closeField)
{
    // With a closing field of "(n/a)", "<br>" and "x" give "<br>x".
    return openTag + selected + closingTag(closeField).value_or(QString());
}
