#include "DocumentBytes.h"

#include <QIODevice>
#include <QTextDocument>

namespace {

// The characters of one line break in the file.
QStringView breakChars(LineBreak kind, bool crlf)
{
    switch (kind) {
    case LineBreak::FileLineEnd:
        return crlf ? QStringView(u"\r\n") : QStringView(u"\n");
    case LineBreak::Lf:
        return u"\n";
    case LineBreak::CrLf:
        return u"\r\n";
    case LineBreak::Cr:
        return u"\r";
    case LineBreak::ParagraphSeparator:
        return u"\u2029";
    case LineBreak::NonCharacterFdd0:
        return u"\uFDD0";
    case LineBreak::NonCharacterFdd1:
        return u"\uFDD1";
    case LineBreak::Wrap:
        break;
    }
    return {};
}

} // namespace

EncodeResult writeDocument(QTextDocument *document, const LineBreaks &breaks, const TextFormat &format,
                           QIODevice &out, int piece)
{
    piece = qMax(2, piece);
    if (format.utf8 && format.bom && out.write("\xEF\xBB\xBF", 3) != 3)
        return EncodeResult::WriteFailed;
    // The raw characters, each block end a U+2029: one copy of the text,
    // which Qt gives out many times faster than any walk over its blocks or
    // selections of it.
    const QString raw = document->toRawText();
    QString withEnds;
    qsizetype index = 0;
    for (qsizetype from = 0; from < raw.size();) {
        qsizetype to = qMin(raw.size(), from + piece);
        // A surrogate pair is written whole, with the next piece.
        if (to < raw.size() && raw.at(to - 1).isHighSurrogate())
            --to;
        const QStringView whole = QStringView(raw).sliced(from, to - from);
        // The piece with its line ends, then encoded at once (a pass of
        // its own per line would be several times slower).
        withEnds.clear();
        withEnds.reserve(whole.size() * 2);
        QStringView rest = whole;
        for (;;) {
            const qsizetype end = rest.indexOf(QChar::ParagraphSeparator);
            withEnds += end < 0 ? rest : rest.first(end);
            if (end < 0)
                break;
            withEnds += breakChars(breaks.at(index++), format.crlf);
            rest = rest.sliced(end + 1);
        }
        if (!format.utf8 && !fitsLatin1(withEnds))
            return EncodeResult::NotLatin1;
        const QByteArray bytes = format.utf8 ? withEnds.toUtf8() : withEnds.toLatin1();
        if (out.write(bytes) != bytes.size())
            return EncodeResult::WriteFailed;
        from = to;
    }
    return EncodeResult::Written;
}
