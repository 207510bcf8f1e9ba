#include "ErrorReporter.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "TextCodec.h"
#include "Ui.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <new>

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

bool appendLine(const QString &path, const QString &line)
{
    // The three programs append to the same log: keep whatever encoding and
    // line ends the file already has, so its lines stay readable in one piece.
    QFile file(path);
    TextFormat format;  // a new file: UTF-8, CR LF
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        format = decodeText(file.readAll()).format;
        file.close();
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray bytes = encodeLine(line, format);
    return file.write(bytes) == bytes.size() && file.flush();
}

QString errorLogPath()
{
    return programFolder() + QStringLiteral("/errorlog.txt");
}

void reportError(const ErrorReportStyle &style, const QString &number, const QString &description)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK, errorBoxText(style.heading, number, description),
           QStringLiteral("Application Error"));
    if (style.writeLog) {
        // The box has told the user; a log that cannot be written is not
        // a second error.
        appendLine(errorLogPath(), errorLogLine(number, description));
    }
}

void guard(Reporter report, const std::function<void()> &body)
{
    try {
        body();
    } catch (const RuntimeError &e) {
        if (e.number() != ErrNo::CancelSelected)
            report(QString::number(e.number()), e.description());
    } catch (const std::bad_alloc &) {
        report(QStringLiteral("7"), QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        report(QStringLiteral("5"), QString::fromLocal8Bit(e.what()));
    }
}
