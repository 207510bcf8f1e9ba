#include "ErrorReporter.h"
#include "CompanionUi.h"
#include "ProgramFolder.h"
#include "RunError.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <new>

namespace companion {

QString errorBoxText(const QString &heading, const QString &number, const QString &description)
{
    return heading + QStringLiteral("\r\n\r\nError number: ") + number
           + QStringLiteral("\r\nError description: ") + description;
}

QString errorLogLine(const QString &number, const QString &description)
{
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    return date + QLatin1Char(' ') + number + QLatin1Char(' ') + description;
}

namespace {

bool fitsLatin1(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

} // namespace

bool appendLogLine(const QString &path, const QString &line)
{
    // The editor appends to the same log: keep whatever encoding and line
    // ends the file already has, so its lines stay readable in one piece.
    bool utf8 = true;
    bool crlf = true;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        file.close();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes);  // the check needs the decoding done
        Q_UNUSED(decoded);
        utf8 = !decoder.hasError();
        const qsizetype lf = bytes.indexOf('\n');
        if (lf >= 0)
            crlf = lf > 0 && bytes.at(lf - 1) == '\r';
    }
    const QString text = line + (crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    // A Latin-1 log that meets a character Latin-1 cannot hold gets it in
    // UTF-8 rather than as "?".
    const QByteArray bytes = (utf8 || !fitsLatin1(text)) ? text.toUtf8() : text.toLatin1();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

void reportError(const ErrorReportStyle &style, const QString &number, const QString &description)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    beep();
    msgBox(MsgIcon::Critical, errorBoxText(style.heading, number, description),
           QStringLiteral("Application Error"));
    if (style.writeLog) {
        // The box has told the user; a log that cannot be written is not
        // a second error.
        appendLogLine(programFolder() + QStringLiteral("/errorlog.txt"),
                      errorLogLine(number, description));
    }
}

void guard(Reporter report, const std::function<void()> &body)
{
    try {
        body();
    } catch (const RunError &e) {
        if (e.number() != ErrNo::CancelSelected)
            report(QString::number(e.number()), e.description());
    } catch (const std::bad_alloc &) {
        report(QStringLiteral("7"), QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        report(QStringLiteral("5"), QString::fromLocal8Bit(e.what()));
    }
}

} // namespace companion
