#include "CommonPaths.h"
#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonText.h"
#include "ErrorReport.h"
#include "FolderPicker.h"
#include "MainWindowLink.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "TextCodec.h"
#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTabBar>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Relative paths ----

enum class PathKind {
    None,     // not an absolute path: a bare name, an address, "Untitled 1"
    Posix,    // "/home/..."
    Drive,    // "C:\..." or "C:/..."
    Network,  // "\\server\share\..."
};

PathKind pathKind(const QString &path)
{
    if (path.startsWith(QLatin1String("\\\\")))
        return PathKind::Network;
    if (path.size() >= 3 && path.at(0).unicode() < 128 && path.at(0).isLetter()
        && path.at(1) == QLatin1Char(':') && (path.at(2) == QLatin1Char('\\') || path.at(2) == QLatin1Char('/')))
        return PathKind::Drive;
    if (path.startsWith(QLatin1Char('/')))
        return PathKind::Posix;
    return PathKind::None;
}

// The folders and file name of a path, and the drive they lie on.
struct PathParts {
    QString drive;
    QStringList parts;
};

PathParts splitPath(const QString &path, PathKind kind)
{
    PathParts result;
    if (kind == PathKind::Posix) {
        result.parts = splitToCollection(path, QStringLiteral("/"));
        result.parts.removeFirst();   // the empty piece before the root
        return result;
    }
    // A path typed with a drive or a server may use either separator.
    QString windowsPath = path;
    windowsPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    result.parts = splitToCollection(windowsPath, QStringLiteral("\\"));
    if (result.parts.first().isEmpty()) {
        // "\\server\...": the server is the drive; the second, empty, piece
        // stays and is common to both paths.
        result.drive = result.parts.at(2);
        result.parts.removeAt(2);
        result.parts.removeFirst();
    } else {
        result.drive = result.parts.takeFirst();
    }
    return result;
}

// The document under the selected tab, or nullptr.
CDocument *selectedDocument()
{
    MainWindowLink *link = mainWindowLink();
    QTabBar *tabs = link ? link->tabStrip() : nullptr;
    if (!objDocManager || !tabs || tabs->currentIndex() < 0)
        return nullptr;
    const QString key = tabs->tabData(tabs->currentIndex()).toString();
    const DocumentCollection &documents = objDocManager->MyDocuments();
    return documents.Contains(key) ? documents.Item(key) : nullptr;
}

// ---- Programs ----

void programNotFound(const QString &commandLine)
{
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("The executable file required can not be found.\r\n\r\nFile: ") + commandLine,
           QStringLiteral("File not found"));
}

// The program file a command names: a path as it stands, a bare name on
// PATH; "" when there is no such program file.
QString resolveProgram(const QString &command)
{
    if (command.trimmed().isEmpty())
        return QString();
    if (command.contains(QLatin1Char('/'))) {
        const QFileInfo info(command);
        return info.isFile() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(command);
}

void reportStartFailure()
{
    reportError(QStringLiteral("5"), QStringLiteral("Invalid procedure call or argument"));
}

} // namespace

// ---- Paths ----

QString makeRelativePath(const QString &documentPath, const QString &targetPath)
{
    // An untitled document has no folder of its own yet, even when a path
    // was chosen for it and the save failed.
    if (const CDocument *current = selectedDocument(); current && current->IsUntitled())
        return targetPath;
    const PathKind docKind = pathKind(documentPath);
    const PathKind targetKind = pathKind(targetPath);
    // An untitled document's name is not a path; a target that is not an
    // absolute path has nothing to be made relative.
    if (docKind == PathKind::None || targetKind == PathKind::None)
        return targetPath;
    if ((docKind == PathKind::Network) != (targetKind == PathKind::Network))
        return targetPath;
    const bool posix = docKind == PathKind::Posix;
    if ((targetKind == PathKind::Posix) != posix)
        return targetPath;   // a "/" path and a drive path share no drive

    PathParts doc = splitPath(documentPath, docKind);
    PathParts target = splitPath(targetPath, targetKind);
    // The file system here tells letter cases apart; drive paths do not.
    const Qt::CaseSensitivity cs = posix ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (doc.drive.compare(target.drive, Qt::CaseInsensitive) != 0)
        return targetPath;

    // A "\" in a link written into a page here breaks it in a browser, so
    // "/" paths are always written with "/".
    const QString separator =
        posix || SettingsStore::getSetting(QStringLiteral("User"), QStringLiteral("Slash"), QStringLiteral("False"))
                     == QLatin1String("True")
            ? QStringLiteral("/")
            : QStringLiteral("\\");

    const QString fileName = target.parts.takeLast();
    doc.parts.removeLast();
    const qsizetype shorter = std::min(doc.parts.size(), target.parts.size());
    qsizetype common = 0;
    while (common < shorter && doc.parts.at(common).compare(target.parts.at(common), cs) == 0)
        ++common;

    QString result;
    for (qsizetype i = common; i < doc.parts.size(); ++i)
        result += QStringLiteral("..") + separator;
    for (qsizetype i = common; i < target.parts.size(); ++i)
        result += target.parts.at(i) + separator;
    return result + fileName;
}

bool useRelativePaths()
{
    return SettingsStore::getSetting(QStringLiteral("User"), QStringLiteral("relPath"), QStringLiteral("True"))
           == QLatin1String("True");
}

// ---- Files ----

std::optional<QString> readWholeFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return decodeText(*bytes).text;
}

std::optional<QByteArray> readFileBytes(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Without O_NONBLOCK a FIFO put in the file's place since the stat
    // would hold the open until some program writes to it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

FileKind fileKind(const QString &path)
{
    // No file has an empty name or a NUL in it (the system would read the
    // name only up to the NUL).
    if (path.isEmpty() || path.contains(QChar(0)))
        return FileKind::Nothing;
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) == 0)
        return S_ISREG(info.st_mode) ? FileKind::File : FileKind::Other;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return FileKind::Nothing;
    if (error == ENAMETOOLONG)
        reportError(QStringLiteral("52"), QStringLiteral("Bad file name or number"));
    else
        reportError(QStringLiteral("75"), QStringLiteral("Path/File access error"));
    return FileKind::Nothing;
}

bool fileExists(const QString &path)
{
    return fileKind(path) == FileKind::File;
}

QString getWindowsDir()
{
    return QStringLiteral("/usr");
}

QString getSystemDir()
{
    return QStringLiteral("/usr/bin");
}

QString getTempDir()
{
    QString dir = QDir::tempPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QStringList getTemplateNames()
{
    const QDir folder(programFolder() + QStringLiteral("/Templates"));
    QStringList names;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // Letter case counts in file names here: the dialogs rebuild each
        // path as name + ".tpl", so only that ending names a template.
        if (name.size() > 4 && name.endsWith(QLatin1String(".tpl")))
            names.append(name.chopped(4));
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool getOSVersion(OSVersionInfo &record)
{
    record.dwOSVersionInfoSize = sizeof(OSVersionInfo);
    const QString kernel = QSysInfo::kernelVersion();   // "6.1.0-13-amd64"
    if (kernel.isEmpty())
        return false;
    const QStringList numbers = kernel.section(QLatin1Char('-'), 0, 0).split(QLatin1Char('.'));
    const auto number = [&numbers](int i) { return i < numbers.size() ? numbers.at(i).toUInt() : 0u; };
    record.dwMajorVersion = number(0);
    record.dwMinorVersion = number(1);
    record.dwBuildNumber = number(2);
    record.dwPlatformId = OSPlatform::Linux;
    const QByteArray name = QSysInfo::prettyProductName().toUtf8().left(sizeof(record.szCSDVersion) - 1);
    std::memset(record.szCSDVersion, 0, sizeof(record.szCSDVersion));
    std::memcpy(record.szCSDVersion, name.constData(), size_t(name.size()));
    return true;
}

// ---- Folders and programs ----

QString browseForFolder(const QString &title, QWidget *owner)
{
    QString buffer = emptyFolderBuffer();
    GetFolder(owner, title, buffer);
    return folderBufferText(buffer);
}

void openInBrowser(const QString &target)
{
    if (ui().shellOpen(target))
        return;
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK,
           QStringLiteral("An error occurred while trying to access your default browser.  Please ensure that "
                          "you have a browser installed and try again."),
           QStringLiteral("No default browser found"));
}

void runProgram(QString &command, const QStringList &arguments)
{
    const QString program = command;
    command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    const QString file = resolveProgram(program);
    if (file.isEmpty()) {
        programNotFound(command);
        return;
    }
    if (!QFileInfo(file).isExecutable() || !ui().startProgram(file, arguments))
        reportStartFailure();
}

void runProgram(const QString &command, const QStringList &arguments)
{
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
    return found.isEmpty() ? candidates.first() : found;
}

} // namespace

void startTextEditor(const QString &file)
{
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
    if (!ui().shellOpen(target))
        programNotFound(target + QLatin1Char(' '));
}

// ---- Document windows ----

QMdiArea *getMDIClient()
{
    MainWindowLink *link = mainWindowLink();
    QMdiArea *area = link ? link->mdiArea() : nullptr;
    if (!area)
        throw objectNotSet();
    return area;
}

void nextWindow()
{
    getMDIClient()->activateNextSubWindow();
}

void previousWindow()
{
    getMDIClient()->activatePreviousSubWindow();
}
