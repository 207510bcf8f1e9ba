#pragma once
// Opening files and addresses with their default program, and starting
// programs (among them the system's text editor, calculator and file
// manager).

#include <QString>
#include <QStringList>

// Opens a file path or an address with its default program; when that
// fails, or no program turns out to be there for it, the "No default
// browser found" box.
void openInBrowser(const QString &target);

// The program file a command names: a path as it stands, a bare name on
// PATH; "" when there is no such program file.
QString resolveProgram(const QString &command);

// Starts a program with an argument list, without waiting. The command is
// a path, or a name looked up on PATH; afterwards it holds the command line
// as shown to the user (command, one blank, the arguments). A program that
// cannot be found gives the "File not found" box and nothing is started;
// any other failure is reported through reportError.
void runProgram(QString &command, const QStringList &arguments = QStringList());
void runProgram(const QString &command, const QStringList &arguments = QStringList());

// The system's text editor, calculator and file manager. Each one that
// cannot be found gives the "File not found" box of runProgram.
// Opens the file in the user's default application for it (xdg-open); with
// no file, starts the first text editor found on PATH.
void startTextEditor(const QString &file = QString());
// Starts the first calculator found on PATH.
void startCalculator();
// Opens the folder (the home folder when none is given) in the default file
// manager.
void startFileManager(const QString &folder = QString());
// The programs looked for, in order; the first found on PATH is used.
QStringList textEditorCandidates();
QStringList calculatorCandidates();
// The full path of the first candidate found on PATH, or "".
QString findFirstProgram(const QStringList &candidates);
