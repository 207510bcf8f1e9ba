#include "TextCodec.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

const char kBom[] = "\xEF\xBB\xBF";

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
    if (!actual.utf8 && !fitsLatin1(text))
        actual.utf8 = true;
    const QString withEnds = withBreaks(text, breaks, actual.lineEnd);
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
