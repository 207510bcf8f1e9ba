#include "ErrorReport.h"
#include "MainWindowLink.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "TextCodec.h"
#include "Ui.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QWidget>
#include <new>

QString errorLogLine(const QString &number, const QString &description)
{
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    return date + QLatin1Char(' ') + number + QLatin1Char(' ') + description;
}

bool appendLine(const QString &path, const QString &line)
{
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

void reportError(const QString &number, const QString &description)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (MainWindowLink *link = mainWindowLink())
        if (QWidget *w = link->widget())
            w->setEnabled(true);
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("An application error has occurred:\r\n\r\nError number: ") + number
               + QStringLiteral("\r\nError description: ") + description,
           QStringLiteral("Application Error"));
    // The box has told the user; a log we cannot write is not a second error.
    appendLine(programFolder() + QStringLiteral("/errorlog.txt"), errorLogLine(number, description));
}

void guard(const std::function<void()> &body)
{
    try {
        body();
    } catch (const RuntimeError &e) {
        if (e.number() != ErrNo::CancelSelected)
            reportError(QString::number(e.number()), e.description());
    } catch (const std::bad_alloc &) {
        reportError(QStringLiteral("7"), QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        reportError(QStringLiteral("5"), QString::fromLocal8Bit(e.what()));
    }
}

void fileOpenError(const QString &name)
{
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("An error occurred while opening ") + name
               + QStringLiteral("\r\nMake sure that the file is not already locked by another application."),
           QStringLiteral("File open error"));
}

void fileSaveError(const QString &name)
{
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("An error occured while saving the file [") + name + QStringLiteral("]."),
           QStringLiteral("File Save Error"));
}

bool confirmSaveAsUtf8(const QString &name)
{
    // Saved as UTF-8, every other accented letter of the file changes its
    // bytes too: nothing is written unless the user says so.
    beep();
    return msgBox(MsgIcon::Question, MsgButtons::YesNo,
                  QStringLiteral("The file [") + name
                      + QStringLiteral("] is encoded as Latin-1, which cannot hold some of the characters it "
                                       "now contains.\r\nDo you want to save it as UTF-8?  "
                                       "Choose No to cancel the save."),
                  QStringLiteral("File Encoding"), 2)
           == MsgAnswer::Yes;
}

void fileNotFoundMsg(const QString &name)
{
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK,
           QStringLiteral("The file ") + name + QStringLiteral(" does not exist"),
           QStringLiteral("File not found"));
}

bool hasIllegalChar(const QString &text, const QString &character)
{
    if (character.isEmpty() || !text.contains(character, Qt::CaseSensitive))
        return false;
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("You have used the ") + character
               + QStringLiteral(" character.  This is an illegal character, you must remove it before this operation can be completed."),
           QStringLiteral("Illegal Character Found!"));
    return true;
}

bool hasIllegalChar(const QLineEdit *box, const QString &character)
{
    return hasIllegalChar(box->text(), character);
}

bool hasIllegalChar(const QPlainTextEdit *box, const QString &character)
{
    return hasIllegalChar(box->toPlainText(), character);
}

bool isValidFileName(const QString &name)
{
    static const QString illegal = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        if (illegal.contains(c)) {
            beep();
            msgBox(MsgIcon::Critical, MsgButtons::OK,
                   QStringLiteral("A filename cannot contain any of the following characters:\r\n"
                                  "\\ / : * ? \" < > |"),
                   QStringLiteral("Illegal filename"));
            return false;
        }
    }
    return true;
}

bool isUsableFileName(const QString &name)
{
    if (!isValidFileName(name))
        return false;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        beep();
        msgBox(MsgIcon::Critical, MsgButtons::OK,
               QStringLiteral("A filename cannot be empty, \".\" or \"..\"."),
               QStringLiteral("Illegal filename"));
        return false;
    }
    return true;
}
