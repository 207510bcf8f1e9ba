/*
 * Holds the table of 70 special characters, the 62 accented letters of kLetters first and eight
 * others after, and converts text between those letters and their entities. Two lookups are built
 * once from kLetters: a 64-slot array from code point to entry, and the entity names sorted for a
 * binary search. toEntities, toCharacters and editsOf each walk the text from its start, with
 * Replacements keeping the count, the caret and the last entry, and Progress reporting on a timer
 * looked at once a stride. The public functions at the end dispatch to these or fill Qt widgets;
 * fillSpecialCharList reads specialChars, which initSpecialChars fills from the table.
 */
#include "SpecialChars.h"

#include "Common.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTreeWidget>
#include <algorithm>
#include <array>

namespace {

struct Letter {
    char16_t ch;
    const char *name;  // the entity without "&" and ";"
};

// Code-point order, but for the three pairs that were always listed the
// other way round (U+00DA before U+00D9, U+00E1 before U+00E0, U+00F3
// before U+00F2), and the sharp s closing the capitals.
constexpr Letter kLetters[SpecialLetterCount] = {
    {0xC0, "Agrave"}, {0xC1, "Aacute"}, {0xC2, "Acirc"},  {0xC3, "Atilde"}, {0xC4, "Auml"},   {0xC5, "Aring"},
    {0xC6, "AElig"},  {0xC7, "Ccedil"}, {0xC8, "Egrave"}, {0xC9, "Eacute"}, {0xCA, "Ecirc"},  {0xCB, "Euml"},
    {0xCC, "Igrave"}, {0xCD, "Iacute"}, {0xCE, "Icirc"},  {0xCF, "Iuml"},   {0xD0, "ETH"},    {0xD1, "Ntilde"},
    {0xD2, "Ograve"}, {0xD3, "Oacute"}, {0xD4, "Ocirc"},  {0xD5, "Otilde"}, {0xD6, "Ouml"},   {0xD8, "Oslash"},
    {0xDA, "Uacute"}, {0xD9, "Ugrave"}, {0xDB, "Ucirc"},  {0xDC, "Uuml"},   {0xDD, "Yacute"}, {0xDE, "THORN"},
    {0xDF, "szlig"},
    {0xE1, "aacute"}, {0xE0, "agrave"}, {0xE2, "acirc"},  {0xE3, "atilde"}, {0xE4, "auml"},   {0xE5, "aring"},
    {0xE6, "aelig"},  {0xE7, "ccedil"}, {0xE8, "egrave"}, {0xE9, "eacute"}, {0xEA, "ecirc"},  {0xEB, "euml"},
    {0xEC, "igrave"}, {0xED, "iacute"}, {0xEE, "icirc"},  {0xEF, "iuml"},   {0xF0, "eth"},    {0xF1, "ntilde"},
    {0xF3, "oacute"}, {0xF2, "ograve"}, {0xF4, "ocirc"},  {0xF5, "otilde"}, {0xF6, "ouml"},   {0xF8, "oslash"},
    {0xF9, "ugrave"}, {0xFA, "uacute"}, {0xFB, "ucirc"},  {0xFC, "uuml"},   {0xFD, "yacute"}, {0xFE, "thorn"},
    {0xFF, "yuml"},
};

// Letters come first, so entry i is kLetters[i] with Kind 1 for i from 0 to 61; the eight others
// take entries 62 to 69 with Kind 0, 70 in all, as reserved.
QList<SpecialCharEntry> buildTable()
{
    QList<SpecialCharEntry> table;
    table.reserve(SpecialCharCount);
    for (const Letter &letter : kLetters)
        table.append({QString(QChar(letter.ch)), QLatin1Char('&') + QLatin1String(letter.name) + QLatin1Char(';'), 1});
    table.append({QStringLiteral("<"), QStringLiteral("&lt;"), 0});
    table.append({QStringLiteral(">"), QStringLiteral("&gt;"), 0});
    table.append({QStringLiteral("&"), QStringLiteral("&amp;"), 0});
    table.append({QStringLiteral("\""), QStringLiteral("&quot;"), 0});
    table.append({QStringLiteral(" "), QStringLiteral("&nbsp;"), 0});
    table.append({QString(QChar(0xAE)), QStringLiteral("&reg;"), 0});
    table.append({QString(QChar(0xA9)), QStringLiteral("&copy;"), 0});
    table.append({QStringLiteral("TM"), QStringLiteral("&trade;"), 0});
    return table;
}

// The entry of each code point from U+00C0 to U+00FF, -1 for the two signs.
const std::array<int, 64> &letterEntries()
{
    // Only U+00D7 and U+00F7 are absent from kLetters and keep -1. The swapped pairs land by code
    // point: U+00DA is entry 24 and U+00D9 entry 25, so slot 0xD9 - 0xC0 = 25 holds 25.
    static const std::array<int, 64> entries = [] {
        std::array<int, 64> e;
        e.fill(-1);
        for (int i = 0; i < SpecialLetterCount; ++i)
            e[size_t(kLetters[i].ch - 0xC0)] = i;
        return e;
    }();
    return entries;
}

// The entity names (between "&" and ";") with their entries, sorted for a
// binary search.
struct Name {
    QString name;
    int entry;
};

const QList<Name> &sortedNames()
{
    // QString's < compares UTF-16 units, so every name starting with a capital sorts before every
    // lower-case one; entryOfName searches in the same order.
    static const QList<Name> names = [] {
        QList<Name> n;
        for (int i = 0; i < SpecialLetterCount; ++i)
            n.append({QLatin1String(kLetters[i].name), i});
        std::sort(n.begin(), n.end(), [](const Name &a, const Name &b) { return a.name < b.name; });
        return n;
    }();
    return names;
}

// The longest name: "Agrave" and its kind.
constexpr qsizetype kLongestName = 6;

// An exact, case-sensitive match or -1: "eacute" gives entry 40, while "EACUTE" and "eacut" give
// -1.
int entryOfName(QStringView name)
{
    const QList<Name> &names = sortedNames();
    const auto it = std::lower_bound(names.cbegin(), names.cend(), name,
                                     [](const Name &a, QStringView b) { return QStringView(a.name) < b; });
    return it != names.cend() && QStringView(it->name) == name ? it->entry : -1;
}

// Only A to Z and a to z, the only characters any entity name here holds.
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// How much text goes between two looks at the clock.
constexpr qsizetype kStride = 1 << 16;

// Reports through the caller's function, held by reference, so a Progress lives only within the
// conversion call that made it. Without a function the clock never starts and at does nothing.
class Progress {
public:
    Progress(const SpecialCharProgress &report, qsizetype total, int intervalMs)
        : m_report(report), m_total(total), m_intervalMs(intervalMs)
    {
        if (m_report)
            m_clock.start();
    }
    // Called at most once a stride.
    void at(qsizetype done, int lastEntry)
    {
        // A report is due once intervalMs have passed since the start or the report before; the
        // clock restarts after each.
        if (m_report && m_clock.elapsed() >= m_intervalMs) {
            m_report(done, m_total, lastEntry);
            m_clock.restart();
        }
    }

private:
    const SpecialCharProgress &m_report;
    qsizetype m_total;
    int m_intervalMs;
    QElapsedTimer m_clock;
};

// Records a replacement, by entry, at the end of the text built so far.
struct Replacements {
    int count = 0;
    int highest = -1;
    qsizetype caret = -1;
    int last = -1;
    void add(int entry, qsizetype end)
    {
        ++count;
        last = entry;
        // An entry at least as high as any before takes the caret, so a later replacement of the
        // same entry moves it on. For é (40), à (32), é in that order the caret ends after the
        // second é: in table order, entry 40's replacements are made last.
        if (entry >= highest) {
            highest = entry;
            caret = end;
        }
    }
};

SpecialCharConversion toEntities(const QString &text, const SpecialCharProgress &report, int intervalMs)
{
    const std::array<int, 64> &entries = letterEntries();
    const QList<SpecialCharEntry> &table = specialCharTable();
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    auto entryAt = [&](qsizetype i) {
        const char16_t u = data[i].unicode();
        return (u < 0xC0 || u > 0xFF) ? -1 : entries[size_t(u - 0xC0)];
    };
    // A first look only measures the result, so that it is written once
    // into a string of its final length.
    qsizetype grows = 0;
    // Each letter adds its entity's length less one: "é" becomes "&eacute;", 8 characters, so 7
    // more.
    for (qsizetype i = 0; i < size; ++i)
        if (const int entry = entryAt(i); entry >= 0)
            grows += table.at(entry).Code.size() - 1;
    // With no letter the input is handed back as it is.
    if (grows == 0)
        return {text, 0, -1, -1};

    Progress progress(report, size, intervalMs);
    Replacements done;
    // Left uninitialized: the runs and entities copied below fill exactly size + grows characters.
    QString out(size + grows, Qt::Uninitialized);
    QChar *write = out.data();
    qsizetype runStart = 0;
    auto copy = [&write](const QChar *from, qsizetype count) {
        std::copy(from, from + count, write);
        write += count;
    };
    // The text goes in strides of 65536 characters, so the clock is read once a stride, not once a
    // character.
    for (qsizetype strideEnd = 0; strideEnd < size;) {
        const qsizetype from = strideEnd;
        strideEnd = std::min(size, strideEnd + kStride);
        for (qsizetype i = from; i < strideEnd; ++i) {
            const int entry = entryAt(i);
            if (entry < 0)
                continue;
            copy(data + runStart, i - runStart);
            const QString &code = table.at(entry).Code;
            copy(code.constData(), code.size());
            runStart = i + 1;
            // The caret is where writing stands, just after the entity: for "aé" it is 9, the end
            // of "a&eacute;".
            done.add(entry, write - out.constData());
        }
        progress.at(strideEnd, done.last);
    }
    // The run after the last letter.
    copy(data + runStart, size - runStart);
    return {out, done.count, done.caret, done.last};
}

// Looks only at each '&', as every entity starts with one.
SpecialCharConversion toCharacters(const QString &text, const SpecialCharProgress &report, int intervalMs)
{
    const QList<SpecialCharEntry> &table = specialCharTable();
    const QStringView view(text);
    const qsizetype size = text.size();
    Progress progress(report, size, intervalMs);
    Replacements done;
    QString out;
    qsizetype runStart = 0;
    qsizetype nextReport = kStride;
    for (qsizetype amp = view.indexOf(QLatin1Char('&')); amp >= 0; amp = view.indexOf(QLatin1Char('&'), amp + 1)) {
        // Progress is checked only at an ampersand lying a stride past the last check; a long
        // stretch without one reports nothing until the end.
        if (amp >= nextReport) {
            progress.at(amp, done.last);
            nextReport = amp + kStride;
        }
        // "&", a name of letters, ";": nothing else can be one of ours.
        qsizetype end = amp + 1;
        // Scans at most seven letters, one past the longest name: "&eacute;" stops at its ';' with
        // the name "eacute", and a longer run of letters matches nothing.
        while (end < size && end - amp - 1 <= kLongestName && isAsciiLetter(view[end]))
            ++end;
        // Skipped: letters running to the text's end, something other than ';' after them, or
        // "&;".
        if (end >= size || view[end] != QLatin1Char(';') || end == amp + 1)
            continue;
        const int entry = entryOfName(view.sliced(amp + 1, end - amp - 1));
        if (entry < 0)
            continue;
        // Each entity of three or more characters becomes one letter, so the result never outgrows
        // the input; out stays null until the first match and is then reserved at the input's
        // size.
        if (out.isNull())
            out.reserve(size);
        out.append(view.sliced(runStart, amp - runStart));
        out.append(table.at(entry).Char);
        runStart = end + 1;
        done.add(entry, out.size());
        // The search goes on after the ';', so the entity just replaced is not looked at again.
        amp = end;
    }
    progress.at(size, done.last);
    // No entity found: the input is handed back as it is.
    if (done.count == 0)
        return {text, 0, -1, -1};
    out.append(view.sliced(runStart));
    return {out, done.count, done.caret, done.last};
}

// The replacements of a conversion where they stand, without the text.
SpecialCharTally editsOf(QStringView text, SpecialCharDirection direction, const SpecialCharSink &sink,
                         const SpecialCharProgress &report, int intervalMs)
{
    const QList<SpecialCharEntry> &table = specialCharTable();
    const bool toEntities = direction == SpecialCharDirection::ToEntities;
    const qsizetype size = text.size();
    Progress progress(report, size, intervalMs);
    Replacements done;
    SpecialCharTally result;
    // shift is how much the replacements so far have lengthened the text, so each caret is a
    // position in the converted text: for "&eacute;x&agrave;" to characters, the first gives caret
    // 1 and shift -7, the second, at 9, caret 9 - 7 + 1 = 3, just after à in "éxà".
    qsizetype shift = 0;
    const auto add = [&](qsizetype at, qsizetype length, int entry) {
        const qsizetype written = toEntities ? table.at(entry).Code.size() : table.at(entry).Char.size();
        // The sink gets the position in the text as given, not as converted.
        sink(at, length, entry);
        done.add(entry, at + shift + written);
        shift += written - length;
    };
    if (toEntities) {
        const std::array<int, 64> &entries = letterEntries();
        const char16_t *data = text.utf16();
        for (qsizetype strideEnd = 0; strideEnd < size;) {
            const qsizetype from = strideEnd;
            strideEnd = std::min(size, strideEnd + kStride);
            for (qsizetype i = from; i < strideEnd; ++i) {
                const char16_t u = data[i];
                // Each letter is one character of the text, hence a length of 1.
                if (u >= 0xC0 && u <= 0xFF && entries[size_t(u - 0xC0)] >= 0)
                    add(i, 1, entries[size_t(u - 0xC0)]);
            }
            progress.at(strideEnd, done.last);
        }
    } else {
        // The same ampersand scan and checks as toCharacters, with the whole entity, '&' to ';',
        // as the length replaced.
        qsizetype nextReport = kStride;
        for (qsizetype amp = text.indexOf(QLatin1Char('&')); amp >= 0; amp = text.indexOf(QLatin1Char('&'), amp + 1)) {
            if (amp >= nextReport) {
                progress.at(amp, done.last);
                nextReport = amp + kStride;
            }
            qsizetype end = amp + 1;
            while (end < size && end - amp - 1 <= kLongestName && isAsciiLetter(text[end]))
                ++end;
            if (end >= size || text[end] != QLatin1Char(';') || end == amp + 1)
                continue;
            const int entry = entryOfName(text.sliced(amp + 1, end - amp - 1));
            if (entry < 0)
                continue;
            add(amp, end + 1 - amp, entry);
            amp = end;
        }
        progress.at(size, done.last);
    }
    result.count = done.count;
    result.caret = done.caret;
    result.lastEntry = done.last;
    return result;
}

} // namespace

// Built on the first call and kept; a function-local static is initialized only once, even with
// threads.
const QList<SpecialCharEntry> &specialCharTable()
{
    static const QList<SpecialCharEntry> table = buildTable();
    return table;
}

// A copy: specialCharTable stays as built whatever is later done to specialChars.
void initSpecialChars()
{
    specialChars = specialCharTable();
}

SpecialCharConversion convertSpecialText(const QString &text, SpecialCharDirection direction,
                                         const SpecialCharProgress &progress, int progressMs)
{
    return direction == SpecialCharDirection::ToEntities ? toEntities(text, progress, progressMs)
                                                         : toCharacters(text, progress, progressMs);
}

SpecialCharTally specialCharEdits(QStringView text, SpecialCharDirection direction, const SpecialCharSink &sink,
                                  const SpecialCharProgress &progress, int progressMs)
{
    return editsOf(text, direction, sink, progress, progressMs);
}

// A code point outside U+00C0 to U+00FF, or one of the two with no entry, gives -1.
int specialLetterEntry(QChar letter)
{
    const char16_t u = letter.unicode();
    return (u >= 0xC0 && u <= 0xFF) ? letterEntries()[size_t(u - 0xC0)] : -1;
}

int specialEntityEntry(QStringView entity)
{
    // Anything shorter than "&x;", or without '&' first and ';' last, is no entity; the name
    // between them is looked up exactly.
    if (entity.size() < 3 || !entity.startsWith(QLatin1Char('&')) || !entity.endsWith(QLatin1Char(';')))
        return -1;
    return entryOfName(entity.sliced(1, entity.size() - 2));
}

QList<QPair<QString, QString>> specialCharPairs(SpecialCharDirection direction)
{
    QList<QPair<QString, QString>> pairs;
    for (const SpecialCharEntry &entry : specialCharTable()) {
        // Only the 62 letters, in table order.
        if (entry.Kind != 1)
            continue;
        if (direction == SpecialCharDirection::ToEntities)
            pairs.append({entry.Char, entry.Code});
        else
            pairs.append({entry.Code, entry.Char});
    }
    return pairs;
}

void fillSpecialCharList(QTreeWidget *list)
{
    // Lists whatever specialChars holds, which initSpecialChars fills from the table.
    for (const SpecialCharEntry &entry : std::as_const(specialChars))
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{entry.Char, entry.Code}));
}

void initConvertProgress(QProgressBar *bar)
{
    bar->setMinimum(0);
    // Values 0 to 69, one for each table index.
    bar->setMaximum(SpecialCharCount - 1);
    bar->setValue(bar->minimum());
}

void addSpecialCharPairs(QTreeWidget *list, int selectedOption)
{
    // Any option but 0 or 1 adds nothing.
    if (selectedOption != 0 && selectedOption != 1)
        return;
    const SpecialCharDirection direction =
        selectedOption == 0 ? SpecialCharDirection::ToEntities : SpecialCharDirection::ToCharacters;
    for (const QPair<QString, QString> &pair : specialCharPairs(direction))
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{pair.first, pair.second}));
}
