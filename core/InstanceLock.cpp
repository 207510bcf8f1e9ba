#include "InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool isPrivateFolder(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0
           && (st.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR);
}

namespace {

// A folder of our own in the shared temporary folder. Someone else may have
// made the name first, as a link or a folder of theirs: it is then refused.
QString ownTemporaryFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/tagloom-") + QString::number(::geteuid());
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(path) ? path : QString();
}

} // namespace

QString instanceLockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString temporary = ownTemporaryFolder();
    if (!temporary.isEmpty())
        return temporary;
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    cache += QStringLiteral("/tagloom");
    QDir().mkpath(cache);
    return cache;
}

QString instanceLockPath()
{
    return instanceLockFolder() + QStringLiteral("/tagloom-") + QString::number(::geteuid())
           + QStringLiteral(".lock");
}

InstanceLockOutcome tryInstanceLock(QLockFile &lock)
{
    // Only a live holder counts: however old, a running editor keeps its lock.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return InstanceLockOutcome::Taken;
    return lock.error() == QLockFile::LockFailedError ? InstanceLockOutcome::HeldByAnother
                                                       : InstanceLockOutcome::Unavailable;
}
