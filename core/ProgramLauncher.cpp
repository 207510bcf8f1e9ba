/*
 * Resolves and starts external programs and opens files, folders and addresses through the ui()
 * shell calls, turning each failure into a message box or a reportError call. runProgram is the
 * hub: it builds the command line shown to the user, resolves the program with resolveProgram, and
 * only then asks ui() to start it. The editor and calculator starters take the first candidate on
 * PATH through findFirstProgram, falling back to the first name so that runProgram reports it as
 * not found.
 */
#include "ProgramLauncher.h"
#include "ErrorReport.h"
#include "Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

void programNotFound(const QString &commandLine)
{
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("The executable file required can not be found.\r\n\r\nFile: ") + commandLine,
           QStringLiteral("File not found"));
}

} // namespace

QString resolveProgram(const QString &command)
{
    if (command.trimmed().isEmpty())
        return QString();
    // A command holding a slash is taken as a path, relative to the working folder when it does
    // not start with one (for example "bin/tool"). A bare name such as "kcalc" is searched on
    // PATH.
    if (command.contains(QLatin1Char('/'))) {
        const QFileInfo info(command);
        return info.isFile() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(command);
}

namespace {

void reportStartFailure()
{
    reportError(QStringLiteral("5"), QStringLiteral("Invalid procedure call or argument"));
}

} // namespace

namespace {

void noDefaultBrowser()
{
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK,
           QStringLiteral("An error occurred while trying to access your default browser.  Please ensure that "
                          "you have a browser installed and try again."),
           QStringLiteral("No default browser found"));
}

} // namespace

void openInBrowser(const QString &target)
{
    // Also when no program turns out to be there for it: the opener tells
    // only once it has looked.
    if (!ui().shellOpenWatched(target, noDefaultBrowser))
        noDefaultBrowser();
}

void runProgram(QString &command, const QStringList &arguments)
{
    const QString program = command;
    // The command line is built before the lookup so that the "File not found" box shows the
    // arguments too, for example "gedit a.txt". With no arguments it ends in one blank.
    command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    const QString file = resolveProgram(program);
    if (file.isEmpty()) {
        programNotFound(command);
        return;
    }
    // A file that is found but is not executable goes to reportError, not to the not-found box.
    if (!QFileInfo(file).isExecutable() || !ui().startProgram(file, arguments))
        reportStartFailure();
}

void runProgram(const QString &command, const QStringList &arguments)
{
    // The copy lets const callers use the overload that rewrites its command.
    QString commandLine = command;
    runProgram(commandLine, arguments);
}

QStringList textEditorCandidates()
{
    return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
            QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
            QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad")};
}

QStringList calculatorCandidates()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("xcalc"), QStringLiteral("qalculate-gtk")};
}

QString findFirstProgram(const QStringList &candidates)
{
    for (const QString &name : candidates) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

namespace {

// The first candidate found; when there is none, the first candidate's
// name, which runProgram then reports as not found.
QString firstProgramOrName(const QStringList &candidates)
{
    const QString found = findFirstProgram(candidates);
    // first() needs a list with at least one entry; both candidate lists here have entries.
    return found.isEmpty() ? candidates.first() : found;
}

} // namespace

void startTextEditor(const QString &file)
{
    // With a file, xdg-open chooses the program, so the editor candidates are not looked at.
    if (!file.isEmpty())
        runProgram(QStringLiteral("xdg-open"), QStringList{file});
    else
        runProgram(firstProgramOrName(textEditorCandidates()));
}

void startCalculator()
{
    runProgram(firstProgramOrName(calculatorCandidates()));
}

void startFileManager(const QString &folder)
{
    const QString target = folder.isEmpty() ? QDir::homePath() : folder;
    // The trailing blank matches the form runProgram gives a command that has no arguments.
    if (!ui().shellOpen(target))
        programNotFound(target + QLatin1Char(' '));
}
