#include "ScriptText.h"

#include <QList>
#include <QStringList>

namespace {

// RTF groups whose text is not part of the document's text.
bool isHiddenDestination(const QString &word)
{
    // A control word hides its group only if it matches one of these names exactly, letter case
    // included.
    static const QStringList hidden = {QStringLiteral("fonttbl"), QStringLiteral("colortbl"),
                                       QStringLiteral("stylesheet"), QStringLiteral("info"),
                                       QStringLiteral("pict"), QStringLiteral("header"),
                                       QStringLiteral("footer"), QStringLiteral("object"),
                                       QStringLiteral("listtable"), QStringLiteral("generator")};
    return hidden.contains(word);
}

// Returns -1 for a character that is no hexadecimal digit.
int hexDigit(QChar c)
{
    bool ok = false;
    const int value = QString(c).toInt(&ok, 16);
    return ok ? value : -1;
}

QString rtfPlainText(const QString &rtf)
{
    QString text;
    // The bottom entry stands for the text outside any group. Each '{' pushes a copy of the
    // current flag, so everything nested inside a hidden group stays hidden. Each '}' pops an
    // entry but never the bottom one, so a stray closing brace is ignored.
    QList<bool> hiddenGroups = {false};
    const qsizetype n = rtf.size();
    // After a \u character, the one a reader without Unicode shows instead.
    bool skipNext = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        // The reference is taken before any push or pop. The brace branches read it first and then
        // leave through continue, so it is never used after the list changes.
        bool &hidden = hiddenGroups.last();
        if (c == QLatin1Char('{')) {
            const bool inherited = hidden;
            hiddenGroups << inherited;
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (hiddenGroups.size() > 1)
                hiddenGroups.removeLast();
            continue;
        }
        // Raw line breaks in RTF are not text; only \par and \line produce one.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        QString out;
        bool isUnicode = false;
        if (c != QLatin1Char('\\')) {
            out = c;
        } else if (i + 1 < n) {
            const QChar next = rtf[++i];
            // A control word is a run of ASCII letters, then an optional signed number, then an
            // optional space that is consumed. "\fs24 x" gives the word "fs" and the number 24.
            if (next.isLetter() && next.unicode() < 128) {
                qsizetype end = i;
                while (end < n && rtf[end].isLetter() && rtf[end].unicode() < 128)
                    ++end;
                const QString word = rtf.mid(i, end - i);
                qsizetype numberEnd = end;
                if (numberEnd < n && rtf[numberEnd] == QLatin1Char('-'))
                    ++numberEnd;
                while (numberEnd < n && rtf[numberEnd].isDigit())
                    ++numberEnd;
                // Without digits the number is 0.
                const int number = rtf.mid(end, numberEnd - end).toInt();
                i = numberEnd;
                if (i < n && rtf[i] != QLatin1Char(' '))
                    --i;  // the delimiter belongs to the text
                if (word == QLatin1String("par") || word == QLatin1String("line"))
                    out = QStringLiteral("\n");
                else if (word == QLatin1String("tab"))
                    out = QStringLiteral("\t");
                else if (word == QLatin1String("u")) {
                    out = QChar(ushort(number < 0 ? number + 65536 : number));
                    isUnicode = true;
                } else if (isHiddenDestination(word))
                    hidden = true;
            } else if (next == QLatin1Char('*')) {
                // \* marks a destination that may be ignored, and the rest of its group is hidden.
                hidden = true;
            } else if (next == QLatin1Char('\'') && i + 2 < n) {
                // Both digits are consumed even when one is not hexadecimal; in that case nothing
                // is written. \'e9 gives code point 233.
                const int high = hexDigit(rtf[i + 1]);
                const int low = hexDigit(rtf[i + 2]);
                i += 2;
                if (high >= 0 && low >= 0)
                    out = QChar(ushort(high * 16 + low));
            } else if (next == QLatin1Char('~')) {
                // \~ becomes a no-break space. \_ becomes a plain hyphen.
                out = QChar(0xA0);
            } else if (next == QLatin1Char('_')) {
                out = QStringLiteral("-");
            } else if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
                out = next;
            }
        }
        if (skipNext && !isUnicode && !out.isEmpty()) {
            skipNext = false;
            continue;
        }
        skipNext = skipNext || isUnicode;
        if (!hidden)
            text += out;
    }
    return text;
}

} // namespace

QString scriptElement(const QString &script, int filter)
{
    // Any filter other than VBScript gives JavaScript.
    const bool vb = filter == ScriptFilter::VBScript;
    // The closing "-->" sits behind the language's own comment mark, ' or //, so the script engine
    // does not read it as code.
    return QStringLiteral("<SCRIPT LANGUAGE=\"") + (vb ? QStringLiteral("VBScript") : QStringLiteral("JavaScript"))
        + QStringLiteral("\">\r\n<!-- Begin Hide\r\n\r\n") + script + QStringLiteral("\r\n\r\n")
        + (vb ? QStringLiteral("'end hide -->") : QStringLiteral("// end hide -->")) + QStringLiteral("\r\n</SCRIPT>\r\n");
}

QString scriptFileText(const QString &fileText)
{
    // Only a text that starts exactly with "{\rtf", with no leading blanks and in that letter
    // case, is read as RTF.
    if (fileText.startsWith(QLatin1String("{\\rtf")))
        return rtfPlainText(fileText);
    return fileText;
}
