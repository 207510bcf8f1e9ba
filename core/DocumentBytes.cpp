#include "DocumentBytes.h"

#include <QIODevice>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextDocument>
#include <cstring>

namespace {

// The bytes of one line break in the file; nullptr when the encoding
// cannot write it.
const char *breakBytes(LineBreak kind, const TextFormat &format)
{
    switch (kind) {
    case LineBreak::FileLineEnd:
        return format.crlf ? "\r\n" : "\n";
    case LineBreak::Lf:
        return "\n";
    case LineBreak::CrLf:
        return "\r\n";
    case LineBreak::Cr:
        return "\r";
    case LineBreak::ParagraphSeparator:
        return format.utf8 ? "\xE2\x80\xA9" : nullptr;
    case LineBreak::NonCharacterFdd0:
        return format.utf8 ? "\xEF\xB7\x90" : nullptr;
    case LineBreak::NonCharacterFdd1:
        return format.utf8 ? "\xEF\xB7\x91" : nullptr;
    case LineBreak::Wrap:
        return "";
    }
    return nullptr;
}

// Writes Latin-1; false at the first character it cannot hold.
bool putLatin1(char *&to, QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        *to++ = char(c.unicode());
    }
    return true;
}

} // namespace

EncodeResult writeDocument(QTextDocument *document, const LineBreaks &breaks, const TextFormat &format,
                           QIODevice &out, int piece)
{
    piece = qMax(2, piece);
    if (format.utf8 && format.bom && out.write("\xEF\xBB\xBF", 3) != 3)
        return EncodeResult::WriteFailed;
    // The document ends in a block end that is no character of the text.
    const int length = document->characterCount() - 1;
    // Every character takes at most three bytes, a break as well; the one
    // buffer serves every piece.
    QByteArray bytes(qsizetype(qMin(length, piece)) * 3, Qt::Uninitialized);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QTextCursor cursor(document);
    qsizetype index = 0;
    for (int from = 0; from < length;) {
        int to = qMin(length, from + piece);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        // The raw characters, each block end a U+2029.
        QString text = cursor.selectedText();
        // A surrogate pair is written whole, with the next piece.
        if (to < length && text.back().isHighSurrogate()) {
            text.chop(1);
            --to;
        }
        char *const begin = bytes.data();
        char *at = begin;
        QStringView rest(text);
        for (;;) {
            const qsizetype end = rest.indexOf(QChar::ParagraphSeparator);
            const QStringView line = end < 0 ? rest : rest.first(end);
            if (format.utf8)
                at = utf8.appendToBuffer(at, line);
            else if (!putLatin1(at, line))
                return EncodeResult::NotLatin1;
            if (end < 0)
                break;
            const char *lineEnd = breakBytes(breaks.at(index++), format);
            if (!lineEnd)
                return EncodeResult::NotLatin1;
            const size_t size = std::strlen(lineEnd);
            std::memcpy(at, lineEnd, size);
            at += size;
            rest = rest.sliced(end + 1);
        }
        if (out.write(begin, at - begin) != at - begin)
            return EncodeResult::WriteFailed;
        from = to;
    }
    return EncodeResult::Written;
}
