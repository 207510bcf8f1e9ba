#include "FindText.h"

#include <QChar>

char32_t codePointBefore(QStringView text, qsizetype pos)
{
    if (pos <= 0)
        return 0;
    const QChar low = text[pos - 1];
    if (low.isLowSurrogate() && pos >= 2 && text[pos - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[pos - 2], low);
    return low.unicode();
}

namespace {

// The code point that starts at pos, or 0 at the end.
char32_t codePointAt(QStringView text, qsizetype pos)
{
    if (pos >= text.size())
        return 0;
    const QChar high = text[pos];
    if (high.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(high, text[pos + 1]);
    return high.unicode();
}

bool isWordCharacter(char32_t c)
{
    return c != 0 && QChar::isLetterOrNumber(c);
}

} // namespace

int findOptions(bool wholeWord, bool matchCase)
{
    return (wholeWord ? FindOption::WholeWord : 0) + (matchCase ? FindOption::MatchCase : 0);
}

TextFinder::TextFinder(const QString &what, int options)
    : m_matcher(what, (options & FindOption::MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive),
      m_length(what.size()),
      m_wholeWord(options & FindOption::WholeWord)
{
}

bool TextFinder::standsAlone(QStringView text, qsizetype pos, char32_t before) const
{
    if (before == TextDecides)
        before = codePointBefore(text, pos);
    return !isWordCharacter(before) && !isWordCharacter(codePointAt(text, pos + m_length));
}

qsizetype TextFinder::next(QStringView text, qsizetype start, qsizetype end, char32_t beforeStart) const
{
    // A range set up on a longer text ends where the text ends now.
    end = qMin(end, text.size());
    start = qMax(start, qsizetype(0));
    if (m_length == 0 || start > end - m_length)
        return -1;
    // Only the range is searched: a hit reaching past its end does not count.
    const QStringView range = text.first(end);
    for (qsizetype from = start;;) {
        const qsizetype hit = m_matcher.indexIn(range, from);
        if (hit < 0 || !m_wholeWord || standsAlone(text, hit, hit == start ? beforeStart : TextDecides))
            return hit;
        from = hit + 1;
    }
}

qsizetype findText(QStringView text, const QString &what, qsizetype start, qsizetype end, int options)
{
    return TextFinder(what, options).next(text, start, end);
}
