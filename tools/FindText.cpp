#include "FindText.h"

#include <QChar>
#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The first place at or after `from` where `what` stands in `text`, or
// -1. The first and the last unit of `what` are looked for at eight places
// at once, and only where both stand is the rest compared.
qsizetype findExact(QStringView text, QStringView what, qsizetype from)
{
    const qsizetype length = what.size();
    const qsizetype lastStart = text.size() - length;
    if (length == 0 || from > lastStart)
        return -1;
    const char16_t *const units = text.utf16();
    const char16_t *const wanted = what.utf16();
    const char16_t first = wanted[0];
    const char16_t last = wanted[length - 1];
    const auto matchesAt = [&](qsizetype at) {
        return length <= 2 || std::equal(wanted + 1, wanted + length - 1, units + at + 1);
    };
    qsizetype at = from;
#ifdef __SSE2__
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i lasts = _mm_set1_epi16(short(last));
    // Eight places at a time, all of them places a hit may start.
    for (; at + 8 <= lastStart + 1; at += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at + length - 1));
        unsigned both = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(heads, firsts), _mm_cmpeq_epi16(tails, lasts))));
        while (both) {
            const int bit = __builtin_ctz(both);
            if (matchesAt(at + bit / 2))
                return at + bit / 2;
            both &= ~(3u << bit);
        }
    }
#endif
    for (; at <= lastStart; ++at) {
        if (units[at] == first && units[at + length - 1] == last && matchesAt(at))
            return at;
    }
    return -1;
}

} // namespace

int findOptions(bool wholeWord, bool matchCase)
{
    return (wholeWord ? FindOption::WholeWord : 0) + (matchCase ? FindOption::MatchCase : 0);
}

TextFinder::TextFinder(const QString &what, int options)
    : m_matcher(what, (options & FindOption::MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive),
      m_what(what), m_length(what.size()), m_wholeWord(options & FindOption::WholeWord),
      m_matchCase(options & FindOption::MatchCase)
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
        const qsizetype hit = m_matchCase ? findExact(range, m_what, from) : m_matcher.indexIn(range, from);
        if (hit < 0 || !m_wholeWord || standsAlone(text, hit, hit == start ? beforeStart : TextDecides))
            return hit;
        from = hit + 1;
    }
}

qsizetype findText(QStringView text, const QString &what, qsizetype start, qsizetype end, int options)
{
    return TextFinder(what, options).next(text, start, end);
}
