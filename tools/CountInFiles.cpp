#include "CountInFiles.h"

#include "TextCodec.h"

#include <QChar>
#include <array>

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

const std::array<char, 256> &asciiLower()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = char(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
        return t;
    }();
    return table;
}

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
        for (char &c : m_bytes)
            c = asciiLower()[uchar(c)];
    m_matcher.setPattern(m_bytes);
}

bool OccurrenceCounter::needsDecoding(const QByteArray &bytes) const
{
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
        lowered.resize(fileBytes.size());
        const auto &lower = asciiLower();
        const char *from = fileBytes.constData();
        char *to = lowered.data();
        for (qsizetype i = 0, n = fileBytes.size(); i < n; ++i)
            to[i] = lower[uchar(from[i])];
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
