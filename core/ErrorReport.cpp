/*
 * Turns handler failures into an error box and a log line through the reporter of ErrorReporter.h,
 * and shows the file and name messages several windows share. Each message here beeps first, then
 * shows a modal box. The checking functions return whether the caller may go on, and each shows at
 * most one message per call.
 */
#include "ErrorReport.h"
#include "MainWindowLink.h"
#include "Ui.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

// The main widget is enabled again before the box appears; otherwise a handler that disabled it
// for a long task and then failed would leave it dead behind the message.
void reportError(const QString &number, const QString &description)
{
    if (MainWindowLink *link = mainWindowLink())
        if (QWidget *w = link->widget())
            w->setEnabled(true);
    // Built once on first use; its heading text and flag are handed unchanged to the shared
    // overload.
    static const ErrorReportStyle style{QStringLiteral("An application error has occurred:"), true};
    reportError(style, number, description);
}

void guard(const std::function<void()> &body)
{
    // Binds this file's two-argument reportError as the reporter of the generic guard, so every
    // guarded body reports through the step above.
    guard(&reportError, body);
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
    // Any answer other than Yes, closing the box included, returns false and so cancels the save.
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
    // An empty character is never illegal and shows nothing; the match is case sensitive, so "a"
    // does not catch "A".
    if (character.isEmpty() || !text.contains(character, Qt::CaseSensitive))
        return false;
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("You have used the ") + character
               + QStringLiteral(" character.  This is an illegal character, you must remove it before this operation can be completed."),
           QStringLiteral("Illegal Character Found!"));
    // True means the text holds the character and the user has already been told, so the caller
    // only stops.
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
    // The first offending character shows the message and ends the check: "a:b?" stops at ':' and
    // shows one box, not two.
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
    // An empty name passes here because the loop never runs; isUsableFileName catches it.
    return true;
}

bool isUsableFileName(const QString &name)
{
    if (!isValidFileName(name))
        return false;
    // Checked after the characters, so a name fails for at most one reason and shows one box.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        beep();
        msgBox(MsgIcon::Critical, MsgButtons::OK,
               QStringLiteral("A filename cannot be empty, \".\" or \"..\"."),
               QStringLiteral("Illegal filename"));
        return false;
    }
    return true;
}
