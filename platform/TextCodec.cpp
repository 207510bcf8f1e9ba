#include "TextCodec.h"

#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

namespace {

const char kBom[] = "\xEF\xBB\xBF";
const char kUtf16LeBom[] = "\xFF\xFE";
const char kUtf16BeBom[] = "\xFE\xFF";

// The kind of the text's first line end, CR LF, LF or a lone CR; CR LF
// when it has none. Only the text before the first LF is searched for a
// CR, so that a file of LFs is not read to its end for one.
LineBreak firstLineEnd(QStringView text)
{
    const qsizetype lf = text.indexOf(u'\n');
    const qsizetype cr = text.first(lf < 0 ? text.size() : lf).indexOf(u'\r');
    if (cr >= 0)
        return cr + 1 == lf ? LineBreak::CrLf : LineBreak::Cr;
    return lf >= 0 ? LineBreak::Lf : LineBreak::CrLf;
}

bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

// The UTF-16 the bytes begin with by their byte-order mark, if their length
// is a whole number of UTF-16 units: an odd byte at the end could not come
// back as it was.
bool utf16Encoding(const QByteArray &bytes, TextEncoding *encoding)
{
    if (bytes.size() % 2 != 0)
        return false;
    if (bytes.startsWith(kUtf16LeBom))
        *encoding = TextEncoding::Utf16Le;
    else if (bytes.startsWith(kUtf16BeBom))
        *encoding = TextEncoding::Utf16Be;
    else
        return false;
    return true;
}

// Every unit as it stands, lone surrogates too, so that the file gets back
// the very units it had.
QString decodeUtf16(QByteArrayView body, TextEncoding encoding)
{
    QString text(body.size() / 2, Qt::Uninitialized);
    if (encoding == TextEncoding::Utf16Le)
        qFromLittleEndian<quint16>(body.data(), text.size(), text.data());
    else
        qFromBigEndian<quint16>(body.data(), text.size(), text.data());
    return text;
}

// The UTF-8 characters of the bytes, each byte that is no part of one as a
// stray byte (the ill-formed sequences of the Unicode standard: overlong
// forms, surrogates, values past U+10FFFF, sequences cut short). Counts
// only, without a text, when `out` is null.
struct Utf8Reading {
    qsizetype multiByte = 0;  // characters of more than one byte
    qsizetype strays = 0;
    char16_t *end = nullptr;  // past the last unit written
};

Utf8Reading readUtf8(QByteArrayView bytes, char16_t *out)
{
    Utf8Reading reading;
    const auto *at = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = at + bytes.size();
    while (at < end) {
        const uchar lead = *at;
        if (lead < 0x80) {
            if (out)
                *out++ = lead;
            ++at;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        uchar low = 0x80;
        uchar high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        bool whole = length > 0 && end - at >= length;
        for (int i = 1; whole && i < length; ++i) {
            const uchar next = at[i];
            whole = i == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
            code = (code << 6) | (next & 0x3F);
        }
        if (!whole) {
            if (out)
                *out++ = char16_t(0xDC00 | lead);
            ++reading.strays;
            ++at;
            continue;
        }
        if (out) {
            if (QChar::requiresSurrogates(code)) {
                *out++ = QChar::highSurrogate(code);
                *out++ = QChar::lowSurrogate(code);
            } else {
                *out++ = char16_t(code);
            }
        }
        ++reading.multiByte;
        at += length;
    }
    reading.end = out;
    return reading;
}

// UTF-8 bytes that are not all UTF-8: read as UTF-8 with their stray bytes
// kept when they mostly are (their letters then show, and no letter can be
// encoded twice by a later conversion), else as Latin-1. A byte-order mark
// says UTF-8 whatever follows.
bool readAsUtf8(QByteArrayView body, bool bom, QString *text, qsizetype *strays)
{
    const Utf8Reading counts = readUtf8(body, nullptr);
    if (!bom && counts.multiByte < counts.strays)
        return false;
    // No more units than bytes: a character of four bytes is two units.
    QString decoded(body.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(decoded.data());
    decoded.truncate(readUtf8(body, begin).end - begin);
    *text = std::move(decoded);
    *strays = counts.strays;
    return true;
}

// The characters Qt's text document breaks a line at, each a break of its
// own but for a CR before a LF.
struct BreakChar {
    char16_t c;
    LineBreak kind;
};
constexpr BreakChar kBreakChars[] = {{u'\n', LineBreak::Lf},
                                     {u'\r', LineBreak::Cr},
                                     {0x2029, LineBreak::ParagraphSeparator},
                                     {0xFDD0, LineBreak::NonCharacterFdd0},
                                     {0xFDD1, LineBreak::NonCharacterFdd1}};

const BreakChar *breakCharOf(char16_t c)
{
    for (const BreakChar &b : kBreakChars)
        if (b.c == c)
            return &b;
    return nullptr;
}

// Turns every line break of the text into one "\n", in place and in one
// pass, and records what each one was.
LineBreaks unifyBreaks(QString &text, LineBreak fileLineEnd)
{
    LineBreaks breaks;
    QChar *begin = text.data();
    const QChar *end = begin + text.size();
    QChar *to = begin;
    for (const QChar *from = begin; from != end; ++from) {
        const char16_t c = from->unicode();
        const BreakChar *b = c > u'\r' && c < 0x2029 ? nullptr : breakCharOf(c);
        if (!b) {
            *to++ = *from;
            continue;
        }
        LineBreak kind = b->kind;
        if (kind == LineBreak::Cr && from + 1 != end && from[1] == QLatin1Char('\n')) {
            kind = LineBreak::CrLf;
            ++from;
        }
        *to++ = QLatin1Char('\n');
        breaks.append(kind == fileLineEnd ? LineBreak::FileLineEnd : kind);
    }
    text.truncate(to - begin);
    return breaks;
}

// Writes one break at `to`; returns the position after it.
QChar *putBreak(QChar *to, LineBreak kind, LineBreak fileLineEnd)
{
    if (kind == LineBreak::Wrap)
        return to;
    if (kind == LineBreak::FileLineEnd)
        kind = fileLineEnd;
    if (kind == LineBreak::CrLf) {
        *to++ = QLatin1Char('\r');
        kind = LineBreak::Lf;
    }
    for (const BreakChar &b : kBreakChars)
        if (b.kind == kind)
            *to++ = QChar(b.c);
    return to;
}

QString withBreaks(const QString &text, const LineBreaks &breaks, LineBreak fileLineEnd)
{
    if (breaks.uniform() && fileLineEnd == LineBreak::Lf)
        return text;
    // One pass into a string of the largest size it can need (each break
    // at most two characters): QString::replace grows slowly on texts of
    // many megabytes.
    const qsizetype count = text.count(QLatin1Char('\n'));
    if (count == 0)
        return text;
    QString out(text.size() + count, Qt::Uninitialized);
    QChar *begin = out.data();
    QChar *to = begin;
    qsizetype index = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            to = putBreak(to, breaks.at(index++), fileLineEnd);
        else
            *to++ = c;
    }
    out.truncate(to - begin);
    return out;
}

} // namespace

void LineBreaks::append(LineBreak kind)
{
    if (kind == LineBreak::Wrap)
        m_wraps.push_back(m_count);
    if (!m_kinds.empty()) {
        m_kinds.push_back(kind);
    } else if (kind != LineBreak::FileLineEnd) {
        m_kinds.assign(size_t(m_count), LineBreak::FileLineEnd);
        m_kinds.push_back(kind);
    }
    ++m_count;
}

std::vector<LineBreak> LineBreaks::kinds(qsizetype first, qsizetype count) const
{
    std::vector<LineBreak> result;
    result.reserve(size_t(qMax(qsizetype(0), count)));
    for (qsizetype i = first; i < first + count; ++i)
        result.push_back(at(i));
    return result;
}

void LineBreaks::replace(qsizetype first, qsizetype removed, qsizetype added)
{
    BreakEdit edit;
    edit.first = qBound(qsizetype(0), first, m_count);
    edit.removed = qBound(qsizetype(0), removed, m_count - edit.first);
    edit.kinds.assign(size_t(qMax(qsizetype(0), added)), LineBreak::FileLineEnd);
    apply({edit});
}

std::vector<BreakEdit> LineBreaks::apply(const std::vector<BreakEdit> &edits)
{
    std::vector<BreakEdit> undo;
    undo.reserve(edits.size());
    qsizetype shift = 0;
    bool plain = m_kinds.empty();
    for (const BreakEdit &edit : edits) {
        undo.push_back({edit.first + shift, qsizetype(edit.kinds.size()), kinds(edit.first, edit.removed)});
        shift += qsizetype(edit.kinds.size()) - edit.removed;
        plain = plain && std::all_of(edit.kinds.begin(), edit.kinds.end(),
                                     [](LineBreak kind) { return kind == LineBreak::FileLineEnd; });
    }
    if (plain) {
        // Every break stays the file's line end: only the count changes.
        m_count += shift;
        return undo;
    }
    if (m_kinds.empty())
        m_kinds.assign(size_t(m_count), LineBreak::FileLineEnd);

    if (edits.size() == 1) {
        // One edit in place, as typing makes them: the Wrap indexes after it
        // move, the kinds after it move once.
        const BreakEdit &edit = edits.front();
        const qsizetype added = qsizetype(edit.kinds.size());
        const auto at = m_kinds.begin() + edit.first;
        const qsizetype kept = qMin(edit.removed, added);
        std::copy(edit.kinds.begin(), edit.kinds.begin() + kept, at);
        if (edit.removed > added)
            m_kinds.erase(at + kept, at + edit.removed);
        else if (added > edit.removed)
            m_kinds.insert(at + kept, edit.kinds.begin() + kept, edit.kinds.end());
        auto wrap = std::lower_bound(m_wraps.begin(), m_wraps.end(), edit.first);
        const auto pastRemoved = std::lower_bound(wrap, m_wraps.end(), edit.first + edit.removed);
        wrap = m_wraps.erase(wrap, pastRemoved);
        for (auto later = wrap; later != m_wraps.end(); ++later)
            *later += added - edit.removed;
        std::vector<qsizetype> newWraps;
        for (qsizetype i = 0; i < added; ++i)
            if (edit.kinds[size_t(i)] == LineBreak::Wrap)
                newWraps.push_back(edit.first + i);
        m_wraps.insert(wrap, newWraps.begin(), newWraps.end());
        m_count += shift;
        return undo;
    }

    // Many edits: one pass into a new record.
    std::vector<LineBreak> kinds;
    kinds.reserve(size_t(m_count + qMax(qsizetype(0), shift)));
    qsizetype from = 0;
    for (const BreakEdit &edit : edits) {
        kinds.insert(kinds.end(), m_kinds.begin() + from, m_kinds.begin() + edit.first);
        kinds.insert(kinds.end(), edit.kinds.begin(), edit.kinds.end());
        from = edit.first + edit.removed;
    }
    kinds.insert(kinds.end(), m_kinds.begin() + from, m_kinds.end());
    m_kinds = std::move(kinds);
    m_count = qsizetype(m_kinds.size());
    m_wraps.clear();
    bool allFileLineEnds = true;
    for (qsizetype i = 0; i < m_count; ++i) {
        const LineBreak kind = m_kinds[size_t(i)];
        if (kind == LineBreak::Wrap)
            m_wraps.push_back(i);
        allFileLineEnds = allFileLineEnds && kind == LineBreak::FileLineEnd;
    }
    if (allFileLineEnds) {
        m_kinds.clear();
        m_kinds.shrink_to_fit();
    }
    return undo;
}

void LineBreaks::reset(qsizetype count)
{
    m_count = qMax(qsizetype(0), count);
    m_kinds.clear();
    m_kinds.shrink_to_fit();
    m_wraps.clear();
}

bool fitsLatin1(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF && !isStrayByte(c.unicode()))
            return false;
    return true;
}

namespace {

// The runs of the text between its lone surrogates changed, the lone
// surrogates left as they are.
QString changeCaseAroundLoneSurrogates(const QString &text, bool capitals)
{
    const auto change = [capitals](const QString &run) { return capitals ? run.toUpper() : run.toLower(); };
    const auto lone = [&text](qsizetype i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate())
            return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
        return c.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate());
    };
    QString result;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSurrogate() || !lone(i))
            continue;
        result += change(text.sliced(from, i - from));
        result += text.at(i);
        from = i + 1;
    }
    if (from == 0)
        return change(text);
    result += change(text.sliced(from));
    return result;
}

} // namespace

QString textInCapitals(const QString &text)
{
    return changeCaseAroundLoneSurrogates(text, true);
}

QString textInSmallLetters(const QString &text)
{
    return changeCaseAroundLoneSurrogates(text, false);
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        break;
    case TextEncoding::Latin1:
        return QStringLiteral("Latin-1");
    case TextEncoding::Utf16Le:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16Be:
        return QStringLiteral("UTF-16 BE");
    }
    return QStringLiteral("UTF-8");
}

QString encodingNote(const TextFormat &format, qsizetype strayBytes)
{
    switch (format.encoding) {
    case TextEncoding::Utf8:
        if (strayBytes == 0)
            return QString();
        return QStringLiteral("Read as UTF-8. ")
               + (strayBytes == 1 ? QStringLiteral("1 byte is not part of any UTF-8 character: it shows as a "
                                                   "replacement mark and is saved as it was.")
                                  : QString::number(strayBytes)
                                        + QStringLiteral(" bytes are not part of any UTF-8 character: they show "
                                                         "as replacement marks and are saved as they were."));
    case TextEncoding::Latin1:
        return QStringLiteral("Read as Latin-1 (ISO 8859-1): the file is not UTF-8. It is saved as Latin-1 "
                              "unless it comes to hold characters Latin-1 has not.");
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        return QStringLiteral("Read as ") + encodingName(format.encoding)
               + QStringLiteral(" (byte-order mark): it is saved as ") + encodingName(format.encoding)
               + QStringLiteral(".");
    }
    return QString();
}

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText result;
    QString text;
    TextEncoding utf16 = TextEncoding::Utf16Le;
    if (utf16Encoding(bytes, &utf16)) {
        result.format.encoding = utf16;
        result.format.bom = true;
        text = decodeUtf16(QByteArrayView(bytes).sliced(2), utf16);
    } else {
        QByteArrayView body(bytes);
        if (bytes.startsWith(kBom)) {
            result.format.bom = true;
            body = body.sliced(3);
        }
        // The byte-order mark was taken off above: a second one is a
        // character of the text.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = utf8.decode(body);
        if (utf8.hasError() && !readAsUtf8(body, result.format.bom, &text, &result.strayBytes)) {
            result.format.encoding = TextEncoding::Latin1;
            result.format.bom = false;
            text = QString::fromLatin1(bytes);
        }
    }
    result.format.lineEnd = firstLineEnd(text);
    result.breaks = unifyBreaks(text, result.format.lineEnd);
    result.text = std::move(text);
    return result;
}

void wrapLongLines(DecodedText &decoded, qsizetype limit)
{
    const QString &text = decoded.text;
    const auto lineEnd = [&](qsizetype from) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        return end < 0 ? text.size() : end;
    };
    qsizetype from = 0;
    while (lineEnd(from) - from <= limit) {
        from = lineEnd(from) + 1;
        if (from > text.size())
            return;
    }
    QString wrapped;
    wrapped.reserve(text.size() + text.size() / limit + 1);
    LineBreaks breaks;
    qsizetype index = 0;
    for (from = 0; from <= text.size(); from = lineEnd(from) + 1) {
        const qsizetype end = lineEnd(from);
        qsizetype at = from;
        while (end - at > limit) {
            qsizetype cut = at + limit;
            if (text.at(cut).isLowSurrogate())
                --cut;
            wrapped.append(QStringView(text).sliced(at, cut - at));
            wrapped.append(QLatin1Char('\n'));
            breaks.append(LineBreak::Wrap);
            at = cut;
        }
        wrapped.append(QStringView(text).sliced(at, end - at));
        if (end < text.size()) {
            wrapped.append(QLatin1Char('\n'));
            breaks.append(decoded.breaks.at(index++));
        }
    }
    decoded.text = std::move(wrapped);
    decoded.breaks = std::move(breaks);
}

QByteArray encodeText(const QString &text, const TextFormat &format, TextFormat *used)
{
    return encodeText(text, LineBreaks(), format, used);
}

QByteArray encodeText(const QString &text, const LineBreaks &breaks, const TextFormat &format, TextFormat *used)
{
    TextFormat actual = format;
    if (actual.encoding == TextEncoding::Latin1 && !fitsLatin1(text))
        actual.encoding = TextEncoding::Utf8;
    QByteArray bytes = byteOrderMark(actual);
    bytes += encodeCharacters(withBreaks(text, breaks, actual.lineEnd), actual.encoding);
    if (used)
        *used = actual;
    return bytes;
}

QByteArray byteOrderMark(const TextFormat &format)
{
    if (!format.bom)
        return QByteArray();
    switch (format.encoding) {
    case TextEncoding::Utf8:
        return QByteArray(kBom);
    case TextEncoding::Latin1:
        break;
    case TextEncoding::Utf16Le:
        return QByteArray(kUtf16LeBom);
    case TextEncoding::Utf16Be:
        return QByteArray(kUtf16BeBom);
    }
    return QByteArray();
}

QByteArray encodeCharacters(QStringView text, TextEncoding encoding)
{
    if (isUtf16(encoding)) {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        if (encoding == TextEncoding::Utf16Le)
            qToLittleEndian<quint16>(text.utf16(), text.size(), bytes.data());
        else
            qToBigEndian<quint16>(text.utf16(), text.size(), bytes.data());
        return bytes;
    }
    const auto stray = std::find_if(text.begin(), text.end(), [](QChar c) { return isStrayByte(c.unicode()); });
    if (stray == text.end())
        return encoding == TextEncoding::Utf8 ? text.toUtf8() : text.toLatin1();
    // A stray byte goes back as itself; what is around it as the toolkit
    // writes it.
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = stray - text.begin(); i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // The second half of a pair is no stray byte.
        if (!isStrayByte(unit) || (i > 0 && text.at(i - 1).isHighSurrogate()))
            continue;
        const QStringView run = text.sliced(from, i - from);
        bytes += encoding == TextEncoding::Utf8 ? run.toUtf8() : run.toLatin1();
        bytes += char(unit & 0xFF);
        from = i + 1;
    }
    const QStringView rest = text.sliced(from);
    bytes += encoding == TextEncoding::Utf8 ? rest.toUtf8() : rest.toLatin1();
    return bytes;
}

QByteArray encodeLine(const QString &line, const TextFormat &format)
{
    TextFormat plain = format;
    plain.bom = false;
    return encodeText(line + QLatin1Char('\n'), plain);
}
