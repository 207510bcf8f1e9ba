#include "CommonPaths.h"
#include "CDocument.h"
#include "Common.h"
#include "CommonText.h"
#include "SettingsStore.h"

#include <QDir>
#include <algorithm>

namespace {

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

} // namespace

QString makeRelativePath(const QString &documentPath, const QString &targetPath, const QString &slashSetting)
{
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
        posix || slashSetting == QLatin1String("True") ? QStringLiteral("/") : QStringLiteral("\\");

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

QString makeRelativePath(const QString &documentPath, const QString &targetPath)
{
    // An untitled document has no folder of its own yet, even when a path
    // was chosen for it and the save failed.
    if (const CDocument *current = activeDocument(); current && current->IsUntitled())
        return targetPath;
    return makeRelativePath(documentPath, targetPath,
                            SettingsStore::getSetting(QStringLiteral("User"), QStringLiteral("Slash"),
                                                      QStringLiteral("False")));
}

bool useRelativePaths()
{
    return SettingsStore::getSetting(QStringLiteral("User"), QStringLiteral("relPath"), QStringLiteral("True"))
           == QLatin1String("True");
}

QString defaultFirstFolder()
{
    return QDir::homePath();
}
