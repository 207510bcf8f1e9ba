#pragma once
// The last line of defence of every handler, and the standard messages
// several windows share.

#include "ErrorReporter.h"

#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

// Restores the mouse pointer, enables the main window, beeps, shows the
// "Application Error" box and appends a line to errorlog.txt.
void reportError(const QString &number, const QString &description);

// Runs a handler's body; a run-time error ends it in reportError. The
// cancel of a common dialog (32755) ends it silently.
void guard(const std::function<void()> &body);

void fileOpenError(const QString &name);
void fileSaveError(const QString &name);
// Asked before a file read as Latin-1 that has come to hold characters
// Latin-1 cannot write is saved: true to save it as UTF-8, false to cancel
// the save.
bool confirmSaveAsUtf8(const QString &name);
void fileNotFoundMsg(const QString &name);
bool hasIllegalChar(const QString &text, const QString &character);
bool hasIllegalChar(const QLineEdit *box, const QString &character);
bool hasIllegalChar(const QPlainTextEdit *box, const QString &character);
bool isValidFileName(const QString &name);
// isValidFileName, and also refuses "", "." and "..": for names that are
// joined to a folder to make a path.
bool isUsableFileName(const QString &name);
