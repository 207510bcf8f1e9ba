#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace companion {

namespace {

QString g_folder;

QString resolve()
{
    const QString fromEnv = qEnvironmentVariable("TAGLOOM_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir(fromEnv).absolutePath());

    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/Templates")).isDir()
        && QFileInfo(exeDir).isWritable())
        return QDir::cleanPath(exeDir);

    // An installed copy: the editor keeps its files in the user's data
    // folder (and fills it with the data files when it first starts).
    QString userDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (userDir.isEmpty())
        userDir = QDir::homePath() + QStringLiteral("/.local/share");
    userDir += QStringLiteral("/Tagloom");
    QDir().mkpath(userDir);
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

} // namespace companion
