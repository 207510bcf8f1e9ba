#include "DocumentBytes.h"

#include <QIODevice>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

constexpr int kBreakKinds = int(LineBreak::Wrap) + 1;
// The longest line break in bytes, and the most bytes one UTF-16 unit
// becomes (a pair becomes four, two per unit).
constexpr qsizetype kMostBreakBytes = 3;
constexpr qsizetype kMostUnitBytes = 3;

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
// byte for byte as QString::toUtf8 and toLatin1 would.
class PieceEncoder {
public:
    PieceEncoder(const LineBreaks &breaks, const TextFormat &format)
        : m_breaks(breaks), m_utf8(format.utf8)
    {
        for (int kind = 0; kind < kBreakKinds; ++kind) {
            const QStringView chars = breakChars(LineBreak(kind), format.crlf);
            EncodedBreak &encoded = m_encodedBreaks[size_t(kind)];
            const QByteArray bytes = m_utf8 ? chars.toUtf8() : chars.toLatin1();
            encoded.writable = m_utf8 || std::all_of(chars.begin(), chars.end(), [](QChar c) {
                return c.unicode() <= 0xFF;
            });
            encoded.size = qMin(bytes.size(), kMostBreakBytes);
            std::memcpy(encoded.bytes, bytes.constData(), size_t(encoded.size));
        }
    }

    // Writes the text into `out`, which has room for three bytes a unit.
    // Returns the end of what it wrote, or nullptr at a character Latin-1
    // cannot write.
    char *encode(QStringView text, char *out)
    {
        const char16_t *at = text.utf16();
        const char16_t *const end = at + text.size();
        while (at < end) {
            at = copyAscii(at, end, out);
            if (at == end)
                break;
            const char16_t unit = *at;
            if (unit == 0x2029) {
                const EncodedBreak &encoded = m_encodedBreaks[size_t(m_breaks.at(m_index++))];
                if (!encoded.writable)
                    return nullptr;
                // Three bytes always fit where a unit was: copied whole,
                // kept as long as the break is.
                std::memcpy(out, encoded.bytes, kMostBreakBytes);
                out += encoded.size;
                ++at;
            } else if (!m_utf8) {
                if (unit > 0xFF)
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
            } else if (QChar::isHighSurrogate(unit) && at + 1 < end && QChar::isLowSurrogate(at[1])) {
                const char32_t code = QChar::surrogateToUcs4(unit, at[1]);
                *out++ = char(0xF0 | (code >> 18));
                *out++ = char(0x80 | ((code >> 12) & 0x3F));
                *out++ = char(0x80 | ((code >> 6) & 0x3F));
                *out++ = char(0x80 | (code & 0x3F));
                at += 2;
            } else {
                // Half a pair, written as QString::toUtf8 writes it.
                *out++ = '?';
                ++at;
            }
        }
        return out;
    }

private:
    const LineBreaks &m_breaks;
    const bool m_utf8;
    std::array<EncodedBreak, kBreakKinds> m_encodedBreaks;
    qsizetype m_index = 0;
};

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
    PieceEncoder encoder(breaks, format);
    QByteArray bytes(qMin<qsizetype>(raw.size(), piece) * kMostUnitBytes + kMostBreakBytes, Qt::Uninitialized);
    for (qsizetype from = 0; from < raw.size();) {
        qsizetype to = qMin(raw.size(), from + piece);
        // A surrogate pair is written whole, with the next piece.
        if (to < raw.size() && raw.at(to - 1).isHighSurrogate())
            --to;
        const char *written = encoder.encode(QStringView(raw).sliced(from, to - from), bytes.data());
        if (!written)
            return EncodeResult::NotLatin1;
        const qint64 size = written - bytes.constData();
        if (out.write(bytes.constData(), size) != size)
            return EncodeResult::WriteFailed;
        from = to;
    }
    return EncodeResult::Written;
}
