#include "CountInFiles.h"

#include "TextCodec.h"

#include <QChar>
#include <cstring>

const QList<FileFilter> &fileFilters()
{
    static const QList<FileFilter> filters = {
        {QStringLiteral("(All files)"), {QStringLiteral("*.*")}},
        {QStringLiteral(".htm, .html, .shtml"), {QStringLiteral("*.htm"), QStringLiteral("*.shtml")}},
        {QStringLiteral(".cgi"), {QStringLiteral("*.cgi")}},
        {QStringLiteral(".c"), {QStringLiteral("*.c")}},
        {QStringLiteral(".vbs"), {QStringLiteral("*.vbs")}},
        {QStringLiteral(".js"), {QStringLiteral("*.js")}},
        {QStringLiteral(".pl"), {QStringLiteral("*.pl")}},
        {QStringLiteral(".pl, .cgi, .c"), {QStringLiteral("*.pl"), QStringLiteral("*.cgi"), QStringLiteral("*.c")}},
        {QStringLiteral(".txt"), {QStringLiteral("*.txt")}},
        {QStringLiteral(".asp"), {QStringLiteral("*.asp")}},
        // Every type its label names, .vbs and .js included.
        {QStringLiteral(".html, .htm, .shtml, .cgi, .pl, .c, .vbs, .js, .txt, .asp"),
         {QStringLiteral("*.htm"), QStringLiteral("*.shtml"), QStringLiteral("*.cgi"), QStringLiteral("*.pl"),
          QStringLiteral("*.c"), QStringLiteral("*.vbs"), QStringLiteral("*.js"), QStringLiteral("*.txt"),
          QStringLiteral("*.asp")}},
    };
    return filters;
}

qsizetype countOccurrences(QStringView text, const QString &what, Qt::CaseSensitivity cs)
{
    if (what.isEmpty())
        return 0;
    const QStringMatcher matcher(what, cs);
    qsizetype count = 0;
    for (qsizetype hit = matcher.indexIn(text, 0); hit >= 0; hit = matcher.indexIn(text, hit + what.size()))
        ++count;
    return count;
}

namespace {

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

} // namespace

QByteArray asciiLowered(const QByteArray &bytes)
{
    QByteArray lowered(bytes.size(), Qt::Uninitialized);
    const char *from = bytes.constData();
    char *to = lowered.data();
    const qsizetype n = bytes.size();
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highBits = 0x8080808080808080ULL;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, from + i, 8);
        const quint64 low7 = word & ~highBits;
        // High bit of each byte set where its low seven bits are >= "A",
        // and where they are > "Z"; a byte of 0x80 or more is no letter.
        const quint64 atLeastA = low7 + ones * (0x80 - 'A');
        const quint64 aboveZ = low7 + ones * (0x7F - 'Z');
        const quint64 upper = (atLeastA & ~aboveZ) & ~word & highBits;
        word |= upper >> 2;
        std::memcpy(to + i, &word, 8);
    }
    for (; i < n; ++i)
        to[i] = asciiLower(from[i]);
    return lowered;
}

namespace {

bool isPlainAscii(const QString &what)
{
    for (QChar c : what)
        if (c.unicode() >= 0x80 || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
    return true;
}

} // namespace

OccurrenceCounter::OccurrenceCounter(const QString &what, Qt::CaseSensitivity cs)
    : m_what(what), m_cs(cs), m_onBytes(!what.isEmpty() && isPlainAscii(what))
{
    if (!m_onBytes)
        return;
    m_bytes = what.toLatin1();
    if (m_cs == Qt::CaseInsensitive)
        m_bytes = asciiLowered(m_bytes);
    m_matcher.setPattern(m_bytes);
}

bool OccurrenceCounter::needsDecoding(const QByteArray &bytes) const
{
    // A UTF-16 file's letters are not its bytes.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (m_cs == Qt::CaseSensitive)
        return false;
    // Two letters outside ASCII fold to ASCII ones without regard to case:
    // the Kelvin sign to "k" and the long s to "s". A file that holds one
    // where the text has that letter is counted on its decoded text.
    return (m_bytes.contains('k') && bytes.contains("\xE2\x84\xAA"))
           || (m_bytes.contains('s') && bytes.contains("\xC5\xBF"));
}

qsizetype OccurrenceCounter::count(const QByteArray &fileBytes) const
{
    if (!m_onBytes || needsDecoding(fileBytes))
        return countOccurrences(decodeText(fileBytes).text, m_what, m_cs);
    const QByteArray *haystack = &fileBytes;
    QByteArray lowered;
    if (m_cs == Qt::CaseInsensitive) {
        lowered = asciiLowered(fileBytes);
        haystack = &lowered;
    }
    qsizetype count = 0;
    for (qsizetype hit = m_matcher.indexIn(*haystack, 0); hit >= 0;
         hit = m_matcher.indexIn(*haystack, hit + m_bytes.size()))
        ++count;
    return count;
}

bool countTextLess(const QString &a, const QString &b)
{
    bool aIsCount = false;
    bool bIsCount = false;
    const qlonglong aValue = a.toLongLong(&aIsCount);
    const qlonglong bValue = b.toLongLong(&bIsCount);
    if (aIsCount != bIsCount)
        return bIsCount;
    if (!aIsCount)
        return a < b;
    return aValue < bValue;
}
