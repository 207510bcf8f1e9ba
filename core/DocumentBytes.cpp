#include "DocumentBytes.h"

#include "DocumentPieces.h"

#include <QIODevice>
#include <QThread>
#include <QtEndian>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The characters of one line break in the file.
QStringView breakChars(LineBreak kind, LineBreak fileLineEnd)
{
    switch (kind) {
    case LineBreak::FileLineEnd:
        return fileLineEnd == LineBreak::Lf ? QStringView(u"\n")
               : fileLineEnd == LineBreak::Cr ? QStringView(u"\r")
                                              : QStringView(u"\r\n");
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

constexpr int kBreakKinds = int(LineBreak::Wrap) + 1;
// The longest line break in bytes (CR LF in UTF-16), and the most bytes
// one UTF-16 unit becomes: three in UTF-8 (a pair becomes four, two per
// unit), but a block end becomes its line break.
constexpr qsizetype kMostBreakBytes = 4;
constexpr qsizetype kMostUnitBytes = 4;

// Each kind of line break as the bytes of the file, or "unwritable" when
// the format has no bytes for it (U+2029 in Latin-1).
struct EncodedBreak {
    char bytes[kMostBreakBytes] = {};
    qsizetype size = 0;
    bool writable = true;
};

// Copies the ASCII units from `at` on, as bytes, up to the first other
// unit; returns where it stopped.
inline const char16_t *copyAscii(const char16_t *at, const char16_t *end, char *&out)
{
#ifdef __SSE2__
    const __m128i notAscii = _mm_set1_epi16(short(0xFF80));
    while (end - at >= 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(low, high), notAscii), _mm_setzero_si128()))
            != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(low, high));
        out += 16;
        at += 16;
    }
#endif
    while (end - at >= 4) {
        quint64 word;
        std::memcpy(&word, at, sizeof word);
        if (word & Q_UINT64_C(0xFF80FF80FF80FF80))
            break;
        out[0] = char(at[0]);
        out[1] = char(at[1]);
        out[2] = char(at[2]);
        out[3] = char(at[3]);
        out += 4;
        at += 4;
    }
    while (at < end && *at < 0x80)
        *out++ = char(*at++);
    return at;
}

// One pass over the text: ASCII is copied many units at a time, a block
// end becomes its line break, the rest is encoded one character at a time,
// byte for byte as encodeCharacters would.
class PieceEncoder {
public:
    // `firstBreak`: the index in `breaks` of the first line break the text
    // to encode holds.
    PieceEncoder(const LineBreaks &breaks, const TextFormat &format, qsizetype firstBreak = 0)
        : m_breaks(breaks), m_encoding(format.encoding), m_utf8(format.encoding == TextEncoding::Utf8),
          m_index(firstBreak)
    {
        for (int kind = 0; kind < kBreakKinds; ++kind) {
            const QStringView chars = breakChars(LineBreak(kind), format.lineEnd);
            EncodedBreak &encoded = m_encodedBreaks[size_t(kind)];
            const QByteArray bytes = encodeCharacters(chars, m_encoding);
            encoded.writable = m_encoding != TextEncoding::Latin1 || fitsLatin1(chars);
            encoded.size = qMin(bytes.size(), kMostBreakBytes);
            std::memcpy(encoded.bytes, bytes.constData(), size_t(encoded.size));
        }
    }

    // Writes the text into `out`, which has room for four bytes a unit
    // and four more. Returns the end of what it wrote, or nullptr at a
    // character Latin-1 cannot write. A pair of surrogates may come in two
    // calls: the first half waits for the second.
    char *encode(QStringView text, char *out)
    {
        if (m_encoding == TextEncoding::Utf16Le || m_encoding == TextEncoding::Utf16Be)
            return encodeUtf16(text, out);
        const char16_t *at = text.utf16();
        const char16_t *const end = at + text.size();
        if (m_highHalf && at < end) {
            if (QChar::isLowSurrogate(*at)) {
                out = writeCode(QChar::surrogateToUcs4(m_highHalf, *at), out);
                ++at;
            } else {
                *out++ = '?';
            }
            m_highHalf = 0;
        }
        while (at < end) {
            at = copyAscii(at, end, out);
            if (at == end)
                break;
            const char16_t unit = *at;
            if (unit == 0x2029) {
                const EncodedBreak &encoded = m_encodedBreaks[size_t(m_breaks.at(m_index++))];
                if (!encoded.writable)
                    return nullptr;
                // The longest break always fits where a unit was: copied
                // whole, kept as long as the break is.
                std::memcpy(out, encoded.bytes, kMostBreakBytes);
                out += encoded.size;
                ++at;
            } else if (!m_utf8) {
                if (unit > 0xFF && !isStrayByte(unit))
                    return nullptr;
                *out++ = char(unit);
                ++at;
            } else if (unit < 0x800) {
                *out++ = char(0xC0 | (unit >> 6));
                *out++ = char(0x80 | (unit & 0x3F));
                ++at;
            } else if (!QChar::isSurrogate(unit)) {
                *out++ = char(0xE0 | (unit >> 12));
                *out++ = char(0x80 | ((unit >> 6) & 0x3F));
                *out++ = char(0x80 | (unit & 0x3F));
                ++at;
            } else if (QChar::isHighSurrogate(unit) && at + 1 == end) {
                m_highHalf = unit;
                ++at;
            } else if (QChar::isHighSurrogate(unit) && QChar::isLowSurrogate(at[1])) {
                out = writeCode(QChar::surrogateToUcs4(unit, at[1]), out);
                at += 2;
            } else if (isStrayByte(unit)) {
                *out++ = char(unit);
                ++at;
            } else {
                // Half a pair, written as QString::toUtf8 writes it.
                *out++ = '?';
                ++at;
            }
        }
        return out;
    }

    // After the last text: a first half left waiting is half a pair.
    char *finish(char *out)
    {
        if (m_highHalf)
            *out++ = '?';
        m_highHalf = 0;
        return out;
    }

private:
    // Every unit as it stands, in the byte order of the format, a block end
    // as its line break.
    char *encodeUtf16(QStringView text, char *out)
    {
        while (!text.isEmpty()) {
            qsizetype run = text.indexOf(QChar(0x2029));
            if (run < 0)
                run = text.size();
            if (m_encoding == TextEncoding::Utf16Le)
                qToLittleEndian<quint16>(text.utf16(), run, out);
            else
                qToBigEndian<quint16>(text.utf16(), run, out);
            out += run * 2;
            if (run == text.size())
                break;
            const EncodedBreak &encoded = m_encodedBreaks[size_t(m_breaks.at(m_index++))];
            std::memcpy(out, encoded.bytes, kMostBreakBytes);
            out += encoded.size;
            text = text.sliced(run + 1);
        }
        return out;
    }

    static char *writeCode(char32_t code, char *out)
    {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
        return out;
    }

    const LineBreaks &m_breaks;
    const TextEncoding m_encoding;
    const bool m_utf8;
    std::array<EncodedBreak, kBreakKinds> m_encodedBreaks;
    qsizetype m_index;
    char16_t m_highHalf = 0;
};

// Runs of whole blocks, each encoded apart (by worker threads for a large
// text) into pieces of bytes, the runs written out in order.
class SegmentWriter {
public:
    SegmentWriter(QTextDocument *document, const LineBreaks &breaks, const TextFormat &format, QIODevice &out,
                  int piece)
        : m_document(document), m_breaks(breaks), m_format(format), m_out(out), m_piece(piece),
          m_room((qsizetype(piece) + 2) * kMostUnitBytes)
    {
        // Runs of about `piece` characters, by the blocks' mean length,
        // the whole text's end left out.
        const int blocks = document->blockCount();
        const int end = document->characterCount() - 1;
        const int blocksPerRun =
            int(qBound(qint64(1), qint64(blocks) * piece / qMax(1, end + 1), qint64(qMax(1, blocks))));
        m_runs.resize(size_t((blocks + blocksPerRun - 1) / blocksPerRun));
        int from = 0;
        for (size_t i = 0; i < m_runs.size(); ++i) {
            Run &run = m_runs[i];
            run.firstBreak = int(i) * blocksPerRun;
            const int next = run.firstBreak + blocksPerRun;
            const int to = next < blocks ? document->findBlockByNumber(next).position() : end;
            run.from = from;
            run.to = to;
            from = to;
        }
    }

    EncodeResult write(int workers)
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < workers && m_runs.size() >= 4; ++i) {
            try {
                threads.emplace_back([this] { work(); });
            } catch (const std::system_error &) {
                break;  // the threads there are do the work
            }
        }
        if (threads.empty()) {
            for (size_t i = 0; i < m_runs.size(); ++i) {
                encodeRun(i);
                const EncodeResult result = writeRun(i);
                if (result != EncodeResult::Written)
                    return result;
            }
            return EncodeResult::Written;
        }
        EncodeResult result = EncodeResult::Written;
        for (size_t i = 0; i < m_runs.size() && result == EncodeResult::Written; ++i) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this, i] { return m_runs[i].done; });
            }
            result = writeRun(i);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_written = i + 1;
                if (result != EncodeResult::Written)
                    m_stop = true;
            }
            m_changed.notify_all();
        }
        for (std::thread &thread : threads)
            thread.join();
        return result;
    }

private:
    struct Run {
        int from = 0;
        int to = 0;
        int firstBreak = 0;
        std::vector<QByteArray> pieces;
        qsizetype lastSize = 0;  // of the last piece; the others are full
        bool notLatin1 = false;
        bool failed = false;     // no memory for it
        bool done = false;
    };

    // A worker takes the next run, so long as few enough runs wait to be
    // written: the memory they take stays small and is used again.
    void work()
    {
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stop || m_next >= m_runs.size() || m_next < m_written + kAhead; });
                if (m_stop || m_next >= m_runs.size())
                    return;
                i = m_next++;
            }
            try {
                encodeRun(i);
            } catch (...) {
                m_runs[i].failed = true;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_runs[i].done = true;
            }
            m_changed.notify_all();
        }
    }

    QByteArray takePiece()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_spare.empty())
            return QByteArray(m_room, Qt::Uninitialized);
        QByteArray piece = std::move(m_spare.back());
        m_spare.pop_back();
        return piece;
    }

    // The run's text, each block end a line break, a slice of at most
    // `piece` characters at a time, read where the document keeps it.
    void encodeRun(size_t index)
    {
        Run &run = m_runs[index];
        PieceEncoder encoder(m_breaks, m_format, run.firstBreak);
        run.pieces.push_back(takePiece());
        char *start = run.pieces.back().data();
        char *at = start;
        const auto roomFor = [&](qsizetype units) {
            if (start + m_room - at < (units + 1) * kMostUnitBytes) {
                run.pieces.back().truncate(at - start);
                run.pieces.push_back(takePiece());
                start = at = run.pieces.back().data();
            }
        };
        readDocumentPieces(m_document, run.from, run.to, [&](QStringView text) {
            while (!text.isEmpty() && at) {
                const qsizetype take = qMin<qsizetype>(text.size(), m_piece);
                roomFor(take);
                at = encoder.encode(text.first(take), at);
                text = text.sliced(take);
            }
        });
        if (!at) {
            run.notLatin1 = true;
            return;
        }
        roomFor(1);
        at = encoder.finish(at);
        run.lastSize = at - start;
    }

    EncodeResult writeRun(size_t index)
    {
        Run &run = m_runs[index];
        if (run.notLatin1)
            return EncodeResult::NotLatin1;
        bool written = !run.failed;
        for (size_t i = 0; i < run.pieces.size() && written; ++i) {
            const qint64 size = i + 1 < run.pieces.size() ? run.pieces[i].size() : run.lastSize;
            written = m_out.write(run.pieces[i].constData(), size) == size;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        for (QByteArray &piece : run.pieces) {
            piece.resize(m_room);
            m_spare.push_back(std::move(piece));
        }
        run.pieces.clear();
        return written ? EncodeResult::Written : EncodeResult::WriteFailed;
    }

    // Runs encoded ahead of the one being written, at most.
    static constexpr size_t kAhead = 12;

    const QTextDocument *const m_document;
    const LineBreaks &m_breaks;
    const TextFormat m_format;
    QIODevice &m_out;
    const int m_piece;
    const qsizetype m_room;
    std::vector<Run> m_runs;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0;     // the next run a worker takes
    size_t m_written = 0;  // runs written out
    bool m_stop = false;
    std::vector<QByteArray> m_spare;
};

} // namespace

EncodeResult writeDocument(QTextDocument *document, const LineBreaks &breaks, const TextFormat &format,
                           QIODevice &out, int piece)
{
    piece = qMax(2, piece);
    const QByteArray bom = byteOrderMark(format);
    if (out.write(bom) != bom.size())
        return EncodeResult::WriteFailed;
    // The text is read a run of blocks at a time, and encoded into pieces
    // of bytes used again and again: a copy of the whole text would cost as
    // much again in fresh memory as the text itself, and the first touch
    // of fresh memory would be most of what a save costs. For a large text
    // worker threads share the reading and encoding, while this thread,
    // which alone may change the document, writes what they made.
    const int workers = qBound(1, QThread::idealThreadCount() - 1, 6);
    return SegmentWriter(document, breaks, format, out, piece).write(workers);
}
