/*
 * Finds the program folder once and keeps it in g_folder until resetProgramFolder clears it.
 * resolve tries the environment variable, then the executable's folder when it holds Templates and
 * is writable, then a per-user data folder. That folder is filled by copying an installed data
 * tree when it has no Templates yet.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString g_folder;

// A folder counts as holding the data only by having a Templates subfolder.
bool holdsData(const QString &dir)
{
    return QFileInfo(dir + QStringLiteral("/Templates")).isDir();
}

// Files already in the target are left as they are, so only missing files are copied; a failed
// copy is not reported.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFileInfo::exists(target))
            QFile::copy(path, target);
    }
}

QString resolve()
{
    // Taken as given, with no check that the folder exists or holds data.
    const QString fromEnv = qEnvironmentVariable("TAGLOOM_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir(fromEnv).absolutePath());

    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty() && holdsData(exeDir) && QFileInfo(exeDir).isWritable())
        return QDir::cleanPath(exeDir);

    // An installed copy: the data files sit in a shared folder we cannot
    // write to, so the user gets a copy of their own.
    QString userDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (userDir.isEmpty())
        userDir = QDir::homePath() + QStringLiteral("/.local/share");
    userDir += QStringLiteral("/Tagloom");
    // The copy happens only while Templates is absent; later runs find it and reuse the folder as
    // it is.
    if (!holdsData(userDir)) {
        QString installed;
        if (!exeDir.isEmpty() && holdsData(exeDir))
            installed = exeDir;
        else if (holdsData(exeDir + QStringLiteral("/../share/tagloom")))
            installed = exeDir + QStringLiteral("/../share/tagloom");
        // With nothing to copy, an empty folder is still made, so the returned path exists.
        if (!installed.isEmpty())
            copyTree(installed, userDir);
        else
            QDir().mkpath(userDir);
    }
    return QDir::cleanPath(userDir);
}

} // namespace

QString programFolder()
{
    if (g_folder.isEmpty())
        g_folder = resolve();
    return g_folder;
}

void resetProgramFolder()
{
    g_folder.clear();
}
