#pragma once
// The last line of defence of every program. The editor, Letterfold and
// Pathglass report a run-time error the same way; they differ in the box's
// first line and in whether a line goes to the program folder's
// errorlog.txt, so those two are the reporter's parameters.

#include <QString>
#include <functional>

struct ErrorReportStyle {
    QString heading;        // the box's first line
    bool writeLog = false;  // append a line to the program folder's errorlog.txt
};

// Restores the mouse pointer, beeps, shows the critical "Application Error"
// box and, when the style asks for it, appends the log line.
void reportError(const ErrorReportStyle &style, const QString &number, const QString &description);

// The box's text: heading, an empty line, the number and the description.
QString errorBoxText(const QString &heading, const QString &number, const QString &description);
// The program folder's errorlog.txt, which the editor and Pathglass append to.
QString errorLogPath();
// The log line: long date, number, description, one blank between each.
QString errorLogLine(const QString &number, const QString &description);
// Appends one line to a text file, in the file's own encoding and line
// ends (UTF-8 and CR LF for a new file). False when it could not be written.
bool appendLine(const QString &path, const QString &line);

using Reporter = void (*)(const QString &number, const QString &description);
// Runs a handler's body; a run-time error ends it in the reporter. The
// cancel of a common dialog (32755) ends it silently.
void guard(Reporter report, const std::function<void()> &body);
