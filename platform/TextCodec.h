#pragma once
// How the bytes of a text file become the text of a box and back. A file
// that begins with a UTF-16 byte-order mark is UTF-16 (the mark kept);
// any other is UTF-8 when its bytes are UTF-8 (a byte-order mark is kept),
// UTF-8 with its stray bytes kept when it is mostly UTF-8, and otherwise
// Latin-1, which maps every byte to one character. Inside the program
// every line break is one "\n"; how each break was written in the file
// (CR LF, LF, a lone CR, U+2029, ...) is kept beside the text, so that the
// file gets back the very characters it had wherever the text was not
// edited.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

enum class TextEncoding : unsigned char {
    Utf8,
    Latin1,
    Utf16Le,
    Utf16Be,
};

// A byte of a UTF-8 file that is no part of a UTF-8 character stands in the
// text for itself as one of the lone low surrogates U+DC80 to U+DCFF, which
// no UTF-8 text decodes to, and goes back to a UTF-8 or Latin-1 file as
// that very byte. The box shows it as a replacement mark.
inline bool isStrayByte(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// The text in capitals (or small letters), its stray bytes and other
// halves of surrogate pairs kept: QString::toUpper and toLower would make
// each of them U+FFFD.
QString textInCapitals(const QString &text);
QString textInSmallLetters(const QString &text);

// "UTF-8", "Latin-1", "UTF-16 LE", "UTF-16 BE".
QString encodingName(TextEncoding encoding);

// How one line break stood in the file. Qt's text document breaks lines
// at each of these, so each must become a break of the box and go back
// as it came.
enum class LineBreak : unsigned char {
    FileLineEnd,         // the file's own line end (TextFormat::lineEnd); every break typed since
    Lf,
    CrLf,
    Cr,
    ParagraphSeparator,  // U+2029
    NonCharacterFdd0,    // U+FDD0 and U+FDD1: the document's frame marks
    NonCharacterFdd1,
    Wrap,                // none in the file: a very long line cut for display only
};

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;  // new files are UTF-8
    bool bom = false;   // the file begins with a byte-order mark (a UTF-16 one always does)
    // The file's own line end, the kind of its first line break: CrLf, Lf
    // or Cr. A file without any line break yet gets CR LF.
    LineBreak lineEnd = LineBreak::CrLf;
    bool operator==(const TextFormat &o) const { return encoding == o.encoding && bom == o.bom && lineEnd == o.lineEnd; }
};

// One change of a line-break record: the `removed` breaks from index
// `first` on give way to `kinds`.
struct BreakEdit {
    qsizetype first = 0;
    qsizetype removed = 0;
    std::vector<LineBreak> kinds;
};

// The line breaks of a text, in order: how each one is written to its file.
class LineBreaks {
public:
    qsizetype count() const { return m_count; }
    // The file's line end past the last recorded break.
    LineBreak at(qsizetype index) const
    {
        return index < qsizetype(m_kinds.size()) ? m_kinds[size_t(index)] : LineBreak::FileLineEnd;
    }
    // The kinds of `count` breaks from index `first` on.
    std::vector<LineBreak> kinds(qsizetype first, qsizetype count) const;
    // How many of the breaks are Wrap: shown, but no characters of the file.
    qsizetype wrapCount() const { return qsizetype(m_wraps.size()); }
    // The indexes of the Wrap breaks, rising.
    const std::vector<qsizetype> &wraps() const { return m_wraps; }
    // True while every break is written as the file's line end.
    bool uniform() const { return m_kinds.empty(); }
    void append(LineBreak kind);
    // The `removed` breaks from index `first` on give way to `added` new
    // ones, written as the file's line end.
    void replace(qsizetype first, qsizetype removed, qsizetype added);
    // Makes the edits, given by rising `first` in the indexes of the record
    // before any of them and not overlapping, in one pass. Returns the
    // edits that take the record back: the same changes the other way,
    // in the indexes of the record after them.
    std::vector<BreakEdit> apply(const std::vector<BreakEdit> &edits);
    // `count` breaks, all written as the file's line end.
    void reset(qsizetype count);

private:
    qsizetype m_count = 0;
    // Empty while every break is the file's line end, which spares a
    // byte per line for the files that are all of one kind.
    std::vector<LineBreak> m_kinds;
    std::vector<qsizetype> m_wraps;
};

struct DecodedText {
    QString text;       // every line break is one "\n"
    TextFormat format;
    LineBreaks breaks;  // one per "\n" of `text`
    qsizetype strayBytes = 0;  // of a UTF-8 file, kept as they were
};

DecodedText decodeText(const QByteArray &bytes);

// Cuts every line longer than `limit` characters into lines of `limit`
// (never inside a surrogate pair), each cut a Wrap break: a text box shows
// short lines, and the file gets back its one long line. A text without
// such lines is left alone, without a copy.
void wrapLongLines(DecodedText &decoded, qsizetype limit);

// What the document window tells of a file read in anything but UTF-8, or
// of stray bytes kept; "" for a UTF-8 file.
QString encodingNote(const TextFormat &format, qsizetype strayBytes);

// The text in the format given; its "\n" are written as `breaks` say (all
// as the format's line end without them). A Latin-1 text that has come to
// hold characters Latin-1 cannot write is written as UTF-8 instead (never
// as "?"): `used` tells which format was written. Callers that may ask the
// user first check fitsLatin1 themselves.
QByteArray encodeText(const QString &text, const TextFormat &format, TextFormat *used = nullptr);
QByteArray encodeText(const QString &text, const LineBreaks &breaks, const TextFormat &format,
                      TextFormat *used = nullptr);

// One line and its line end, for appending to a file of that format
// (no byte-order mark).
QByteArray encodeLine(const QString &line, const TextFormat &format);

// The characters in the encoding, without a byte-order mark and without
// changing any line break; a stray byte is its byte in UTF-8 and Latin-1.
QByteArray encodeCharacters(QStringView text, TextEncoding encoding);
// The byte-order mark the format begins with, if any.
QByteArray byteOrderMark(const TextFormat &format);

// True when every character can be written as Latin-1 (a stray byte can).
bool fitsLatin1(QStringView text);
