#include "CommonText.h"
#include "DocumentText.h"
#include "LongOperation.h"
#include "Common.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "TextCodec.h"
#include "Ui.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace {

// The text of a source box as its file holds it; unlike toPlainText() it
// keeps no-break spaces as they are.
QString boxText(QPlainTextEdit *box)
{
    return fileText(box);
}

} // namespace

// ---- Tags ----

StripTagsResult stripTagsText(const QString &text, int start, int end,
                              const std::function<void()> &letEventsRun)
{
    // The walk reads the original text once; `removed` is how much has been
    // deleted before the current position, so positions in the text as it
    // stands now are original positions minus `removed`. Every deleted tag
    // holds exactly one ">", which keeps the count of ">" left current.
    StripTagsResult result;
    result.start = start;
    result.end = end;
    qsizetype removed = 0;
    qsizetype closersLeft = text.count(QLatin1Char('>'));

    qsizetype open = text.indexOf(QLatin1Char('<'), qMax(0, start));
    if (open < 0) {
        result.text = text;
        return result;
    }
    QString out;
    out.reserve(text.size());
    qsizetype copiedUpTo = 0;
    while (true) {
        if (letEventsRun)
            letEventsRun();
        const qsizetype here = open - removed;
        result.start = int(here);
        if (here == 0 && closersLeft == 0)
            result.invalid = true;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0 || close - removed >= result.end)
            break;
        const qsizetype innerOpen = text.indexOf(QLatin1Char('<'), open + 1);
        qsizetype next;
        if (innerOpen >= 0 && innerOpen < close) {
            result.invalid = true;
            next = close;
            result.start = int(close - removed);
        } else {
            const qsizetype length = close - open + 1;
            result.deletions.append({int(here), int(length)});
            out.append(QStringView(text).mid(copiedUpTo, open - copiedUpTo));
            copiedUpTo = close + 1;
            result.end -= int(length);
            removed += length;
            --closersLeft;
            next = close + 1;
        }
        open = text.indexOf(QLatin1Char('<'), next);
        if (open < 0)
            break;
    }
    out.append(QStringView(text).mid(copiedUpTo));
    result.text = std::move(out);
    return result;
}

void stripTags(int &start, int &end)
{
    // Guarded: pending events run during the walk, and a close request
    // still reaches a disabled main window, so the document (or the main
    // window) may be gone when the walk ends.
    QPointer<QPlainTextEdit> text1 = activeText1();
    QPointer<QWidget> mainWindow = mainWindowLink()->widget();
    // A failure on the way leaves the main window disabled; the error
    // report enables it again.
    if (mainWindow)
        mainWindow->setEnabled(false);

    // Events run at the first tag, then at most every 40 ms.
    PendingEvents events;
    const StripTagsResult result = stripTagsText(boxText(text1), start, end, [&events] { events.letRun(); });
    if (!text1) {
        if (mainWindow)
            mainWindow->setEnabled(true);
        return;
    }

    if (!result.deletions.isEmpty()) {
        // Each deletion stands where the ones before it left the text, and
        // they come from the start on: back in the text as it was, they
        // are one edit each, one undo step.
        std::vector<FileEdit> edits;
        edits.reserve(size_t(result.deletions.size()));
        qsizetype removed = 0;
        for (const QPair<int, int> &deletion : result.deletions) {
            edits.push_back({deletion.first + removed, deletion.first + removed + deletion.second, QString()});
            removed += deletion.second;
        }
        writeFileEdits(text1, edits);
        const QPair<int, int> &last = result.deletions.last();
        selectFileRange(text1, last.first, last.first);
    }
    start = result.start;
    end = result.end;

    if (result.invalid) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK,
               QStringLiteral("This document contains one or more invalid HTML tags or\r\n"
                              "you have not properly converted the <> characters to\r\n"
                              "their special character codes. All tags may not be stripped."),
               QStringLiteral("Invalid HTML"));
    }
    if (mainWindow)
        mainWindow->setEnabled(true);
    if (text1)
        text1->setFocus();
}

// ---- Attribute values ----

QList<htmlLink> findLinks(const QString &text, const QString &attribute, bool &badLinks)
{
    badLinks = false;
    QList<htmlLink> links;
    // An empty attribute would be found at the same place for ever.
    if (attribute.isEmpty())
        return links;
    qsizetype from = 0;
    while (true) {
        const qsizetype found = text.indexOf(attribute, from, Qt::CaseInsensitive);
        if (found < 0)
            break;
        const qsizetype valueStart = found + attribute.size();
        const qsizetype closeQuote = text.indexOf(QLatin1Char('"'), valueStart);
        if (closeQuote < 0
            || QStringView(text).mid(valueStart, closeQuote - valueStart).contains(QLatin1Char('<'))) {
            badLinks = true;
        } else {
            htmlLink link;
            link.linkStart = int(valueStart - 1);
            link.linkEnd = int(closeQuote);
            links.append(link);
        }
        from = valueStart;
    }
    return links;
}

QList<htmlLink> findLinks(QPlainTextEdit *box, const QString &attribute, bool &badLinks)
{
    if (!box)
        throw objectNotSet();
    return findLinks(boxText(box), attribute, badLinks);
}

// ---- Words and markers ----

namespace {

// The letter at `at` in capitals (`upper`) or small, as one letter: a
// letter whose other case is written longer stays as it is, and so does
// one that is half of a surrogate pair left alone.
void recaseLetterAt(QString &text, qsizetype at, bool upper)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        const QString pair = text.sliced(at, 2);
        const QString recased = upper ? pair.toUpper() : pair.toLower();
        if (recased.size() == 2)
            text.replace(at, 2, recased);
        return;
    }
    text[at] = upper ? c.toUpper() : c.toLower();
}

} // namespace

QString applyWordStartCase(QString &text, int mode)
{
    if (mode != 1 && mode != 2)
        return text;
    if (mode == 2)
        text = textInSmallLetters(text);
    bool wordStart = true;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool space = text.at(at).isSpace();
        if (wordStart && !space)
            recaseLetterAt(text, at, mode == 2);
        wordStart = space;
    }
    return text;
}

QString applyWordCase(QString &text, const QString &delimiter, int mode)
{
    if ((mode != 1 && mode != 2) || text.isEmpty())
        return text;
    // Letter by letter, so that the text keeps its length.
    if (mode == 1) {
        text[0] = text.at(0).toLower();
    } else {
        text = textInSmallLetters(text);
        text[0] = text.at(0).toUpper();
    }
    if (!delimiter.isEmpty()) {
        qsizetype at = text.indexOf(delimiter, 0, Qt::CaseSensitive);
        while (at >= 0) {
            const qsizetype after = at + delimiter.size();
            if (after >= text.size())
                break;
            text[after] = mode == 1 ? text.at(after).toLower() : text.at(after).toUpper();
            at = text.indexOf(delimiter, after, Qt::CaseSensitive);
        }
    }
    return text;
}

QString extractBetween(const QString &startMarker, const QString &endMarker, const QString &text)
{
    const qsizetype at = text.indexOf(startMarker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const QString rest = text.mid(at + startMarker.size());
    if (endMarker.isEmpty())
        return rest;
    const qsizetype stop = rest.indexOf(endMarker, 0, Qt::CaseInsensitive);
    return stop < 0 ? rest : rest.left(stop);
}

QStringList listDelimitedValues(const QString &startMarker, const QString &endMarker, const QString &text)
{
    HourglassPointer hourglass;
    QStringList values;
    // An empty start marker would be found at the same place for ever.
    if (startMarker.isEmpty())
        return values;
    qsizetype at = text.indexOf(startMarker, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        const qsizetype valueStart = at + startMarker.size();
        qsizetype stop = endMarker.isEmpty() ? -1 : text.indexOf(endMarker, valueStart, Qt::CaseInsensitive);
        if (stop < 0)
            stop = text.size();
        QString value = text.mid(valueStart, stop - valueStart);
        if (value.startsWith(QLatin1Char('"')))
            value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"')))
            value.chop(1);
        values.append(value);
        at = text.indexOf(startMarker, valueStart, Qt::CaseInsensitive);
    }
    return values;
}

QStringList splitToCollection(const QString &text, const QString &delimiter)
{
    QStringList pieces;
    if (delimiter.isEmpty() || !text.contains(delimiter, Qt::CaseInsensitive))
        return pieces;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(delimiter, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        pieces.append(text.mid(from, at - from));
        from = at + delimiter.size();
    }
    pieces.append(text.mid(from));
    return pieces;
}

// ---- Colours ----

long hexToLong(const QString &text)
{
    static const QString digits = QStringLiteral("0123456789ABCDEF");
    qint64 value = 0;
    qint64 place = 1;
    bool beyond = false;   // the place value has passed 32 bits
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const qsizetype digit = digits.indexOf(text.at(i).toUpper());
        if (digit < 0)
            return -1;
        if (digit > 0) {
            if (beyond)
                throw RuntimeError(6, QStringLiteral("Overflow"));
            value += digit * place;
            if (value > 0x7FFFFFFF)
                throw RuntimeError(6, QStringLiteral("Overflow"));
        }
        if (!beyond) {
            place *= 16;
            beyond = place > 0x7FFFFFFF;
        }
    }
    return long(value);
}

QColor showHexColor(const QString &text)
{
    const QColor white(255, 255, 255);
    if (text.isEmpty() || text == QLatin1String("(n/a)"))
        return white;
    const long red = hexToLong(text.mid(1, 2));
    const long green = hexToLong(text.mid(3, 2));
    const long blue = hexToLong(text.mid(5, 2));
    // A pair that is not hexadecimal has no colour to show.
    if (red < 0 || green < 0 || blue < 0)
        return white;
    return QColor(int(red), int(green), int(blue));
}

QString longToHex6(long number)
{
    return QString::number(quint32(number) & 0xFFFFFFu, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

QString colorToHex(long color)
{
    const QString bgr = longToHex6(color);
    return bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.mid(0, 2);
}
