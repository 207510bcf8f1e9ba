#pragma once
// Shared procedures for the file system and other programs: relative paths
// for the links and images the dialogs write, reading a whole text file,
// testing that a file exists, the system's folders, the template names, the
// platform version, the folder picker, opening a file or address with its
// default program, starting programs (among them the system's text editor,
// calculator and file manager) and moving between document windows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QMdiArea;
class QWidget;

// ---- Paths ----

// The path to write for a link from the document to the target: relative to
// the document's folder when both lie on the same drive, else the target
// unchanged. "/" paths compare letter case as the file system does and are
// written with "/"; paths with a drive letter or "\\server" (typed by the
// user) compare without regard to case and are written with "\", or "/" when
// the setting User/Slash is "True". An untitled current document (the one
// under the selected tab), a document path that is not a path (an untitled
// document's name) or a target that is not an absolute path (an address, a
// bare name) gives the target unchanged.
QString makeRelativePath(const QString &documentPath, const QString &targetPath);

// True when the setting User/relPath (default "True") is exactly "True".
bool useRelativePaths();

// ---- Files ----

// The whole text of a file, decoded as the program reads every text file
// (UTF-8 when valid, else Latin-1) with its lines ending in "\n"; nullopt
// when the file cannot be read. Callers that show "error" for a file they
// could not read use value_or("error") only for the display.
std::optional<QString> readWholeFile(const QString &path);

// The bytes of an ordinary file; nullopt when it cannot be read. A folder,
// FIFO, socket or device is never opened for reading: a FIFO would block
// the program and a device may never end.
std::optional<QByteArray> readFileBytes(const QString &path);

// What a path names, links followed. `Other` is anything that is not an
// ordinary file: a folder, FIFO, socket or device.
enum class FileKind { Nothing, File, Other };
// The path is taken literally: "*" and "?" are characters, not a pattern.
// A path whose folder does not exist names nothing; any other failure is
// reported through reportError and names nothing.
FileKind fileKind(const QString &path);

// True when the path names an ordinary file (a folder is not one), as
// fileKind tells.
bool fileExists(const QString &path);

// The nearest things here to the Windows and system folders: where the
// system's own files and its programs live ("/usr", "/usr/bin"), without a
// trailing "/".
QString getWindowsDir();
QString getSystemDir();
// The temporary folder with its trailing "/".
QString getTempDir();

// The names of the *.tpl files in the Templates folder of the program
// folder, without ".tpl", in name order; empty when there are none.
QStringList getTemplateNames();

// The platform's version record: the layout of the platform's published
// version-information record, filled from the running system here.
struct OSVersionInfo {
    quint32 dwOSVersionInfoSize = 0;
    quint32 dwMajorVersion = 0;
    quint32 dwMinorVersion = 0;
    quint32 dwBuildNumber = 0;
    quint32 dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OSVersionInfo) == 148, "the version record is 148 bytes");

// Platform identifiers of dwPlatformId.
namespace OSPlatform {
constexpr quint32 Win9x = 1;
constexpr quint32 NT = 2;
constexpr quint32 Linux = 3;
}

// Sets the size field, then fills the record: kernel major, minor and patch
// version, OSPlatform::Linux, and the system's name as the service-pack text.
// True when the system answered.
bool getOSVersion(OSVersionInfo &record);

// ---- Folders and programs ----

// The folder picker with the title, owned by the window; "" when the user
// cancelled.
QString browseForFolder(const QString &title, QWidget *owner);

// Opens a file path or an address with its default program; when that
// fails, the "No default browser found" box.
void openInBrowser(const QString &target);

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

// ---- Document windows ----

// The main window's multiple-document area.
QMdiArea *getMDIClient();
// Activates the next (previous) document window of the main window.
void nextWindow();
void previousWindow();
