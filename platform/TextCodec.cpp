#include "TextCodec.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

const char kBom[] = "\xEF\xBB\xBF";

bool firstBreakIsCrLf(const QByteArray &bytes, bool *hasBreak)
{
    const qsizetype lf = bytes.indexOf('\n');
    *hasBreak = lf >= 0;
    return lf > 0 && bytes.at(lf - 1) == '\r';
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
LineBreaks unifyBreaks(QString &text, bool crlf)
{
    LineBreaks breaks;
    const LineBreak fileLineEnd = crlf ? LineBreak::CrLf : LineBreak::Lf;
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
QChar *putBreak(QChar *to, LineBreak kind, bool crlf)
{
    if (kind == LineBreak::Wrap)
        return to;
    if (kind == LineBreak::FileLineEnd)
        kind = crlf ? LineBreak::CrLf : LineBreak::Lf;
    if (kind == LineBreak::CrLf) {
        *to++ = QLatin1Char('\r');
        kind = LineBreak::Lf;
    }
    for (const BreakChar &b : kBreakChars)
        if (b.kind == kind)
            *to++ = QChar(b.c);
    return to;
}

QString withBreaks(const QString &text, const LineBreaks &breaks, bool crlf)
{
    if (breaks.uniform() && !crlf)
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
            to = putBreak(to, breaks.at(index++), crlf);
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
        ++m_wrapCount;
    if (!m_kinds.empty()) {
        m_kinds.push_back(kind);
    } else if (kind != LineBreak::FileLineEnd) {
        m_kinds.assign(size_t(m_count), LineBreak::FileLineEnd);
        m_kinds.push_back(kind);
    }
    ++m_count;
}

void LineBreaks::replace(qsizetype first, qsizetype removed, qsizetype added)
{
    first = qBound(qsizetype(0), first, m_count);
    removed = qBound(qsizetype(0), removed, m_count - first);
    added = qMax(qsizetype(0), added);
    m_count += added - removed;
    if (m_kinds.empty())
        return;
    const auto at = m_kinds.begin() + first;
    m_wrapCount -= std::count(at, at + removed, LineBreak::Wrap);
    const qsizetype kept = qMin(removed, added);
    std::fill(at, at + kept, LineBreak::FileLineEnd);
    if (removed > added)
        m_kinds.erase(at + kept, at + removed);
    else if (added > removed)
        m_kinds.insert(at + kept, size_t(added - removed), LineBreak::FileLineEnd);
}

void LineBreaks::reset(qsizetype count)
{
    m_count = qMax(qsizetype(0), count);
    m_wrapCount = 0;
    m_kinds.clear();
    m_kinds.shrink_to_fit();
}

bool fitsLatin1(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText result;
    QByteArrayView body(bytes);
    if (bytes.startsWith(kBom)) {
        result.format.bom = true;
        body = body.sliced(3);
    }
    // The byte-order mark was taken off above: a second one is a character
    // of the text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (utf8.hasError()) {
        result.format.utf8 = false;
        result.format.bom = false;
        text = QString::fromLatin1(bytes);
    }
    bool hasBreak = false;
    const bool crlf = firstBreakIsCrLf(bytes, &hasBreak);
    result.format.crlf = hasBreak ? crlf : true;
    result.breaks = unifyBreaks(text, result.format.crlf);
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
    if (!actual.utf8 && !fitsLatin1(text))
        actual.utf8 = true;
    const QString withEnds = withBreaks(text, breaks, actual.crlf);
    QByteArray bytes;
    if (actual.utf8) {
        if (actual.bom)
            bytes = kBom;
        bytes += withEnds.toUtf8();
    } else {
        bytes = withEnds.toLatin1();
    }
    if (used)
        *used = actual;
    return bytes;
}

QByteArray encodeLine(const QString &line, const TextFormat &format)
{
    TextFormat plain = format;
    plain.bom = false;
    return encodeText(line + QLatin1Char('\n'), plain);
}
