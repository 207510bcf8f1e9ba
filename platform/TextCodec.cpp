#include "TextCodec.h"

#include <QStringDecoder>

namespace {

const char kBom[] = "\xEF\xBB\xBF";

bool firstBreakIsCrLf(const QByteArray &bytes, bool *hasBreak)
{
    const qsizetype lf = bytes.indexOf('\n');
    *hasBreak = lf >= 0;
    return lf > 0 && bytes.at(lf - 1) == '\r';
}

QString withBreaks(const QString &text, bool crlf)
{
    if (!crlf)
        return text;
    // One pass into a string of the final size: QString::replace grows
    // slowly on texts of many megabytes.
    const qsizetype breaks = text.count(QLatin1Char('\n'));
    if (breaks == 0)
        return text;
    QString out(text.size() + breaks, Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            *to++ = QLatin1Char('\r');
        *to++ = c;
    }
    return out;
}

// Drops every CR that stands before a LF, in place, in one pass.
void dropCrBeforeLf(QString &text)
{
    QChar *begin = text.data();
    const QChar *end = begin + text.size();
    QChar *to = begin;
    for (const QChar *from = begin; from != end; ++from) {
        if (*from == QLatin1Char('\r') && from + 1 != end && from[1] == QLatin1Char('\n'))
            continue;
        *to++ = *from;
    }
    text.truncate(to - begin);
}

} // namespace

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
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (utf8.hasError()) {
        result.format.utf8 = false;
        result.format.bom = false;
        text = QString::fromLatin1(bytes);
    }
    bool hasBreak = false;
    const bool crlf = firstBreakIsCrLf(bytes, &hasBreak);
    result.format.crlf = hasBreak ? crlf : true;
    // Every CR LF becomes one break, even in a file whose first break is a
    // bare LF: a CR left before a LF would read as a second break.
    if (text.contains(QLatin1Char('\r')))
        dropCrBeforeLf(text);
    result.text = std::move(text);
    return result;
}

QByteArray encodeText(const QString &text, const TextFormat &format, TextFormat *used)
{
    TextFormat actual = format;
    if (!actual.utf8 && !fitsLatin1(text))
        actual.utf8 = true;
    const QString withEnds = withBreaks(text, actual.crlf);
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
