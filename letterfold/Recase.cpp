#include "Recase.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace letterfold {

QString recasedPath(const QString &path, LetterCase letterCase)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    return folder + (letterCase == LetterCase::Lower ? name.toLower() : name.toUpper());
}

namespace {

bool sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat sa {};
    struct stat sb {};
    return ::lstat(a.constData(), &sa) == 0 && ::lstat(b.constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// rename() that never replaces an existing file, whatever else happens
// between the check and the rename.
bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename: check, then rename.
        struct stat st {};
        if (::lstat(to.constData(), &st) == 0) {
            errno = EEXIST;
            return false;
        }
        if (errno != ENOENT)
            return false;
        return ::rename(from.constData(), to.constData()) == 0;
    }
    return false;
}

// On a file system that ignores letter case (a FAT stick), the new name
// is the file itself: move it aside under a free name, then to the new
// name, and back again if that fails.
bool renameAcrossCase(const QByteArray &from, const QByteArray &to)
{
    for (int i = 0; i < 100; ++i) {
        const QByteArray aside = from + ".letterfold-" + QByteArray::number(::getpid()) + '-'
                                 + QByteArray::number(i);
        if (!renameNoReplace(from, aside)) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (renameNoReplace(aside, to))
            return true;
        renameNoReplace(aside, from);
        return false;
    }
    return false;
}

} // namespace

RecaseOutcome recaseFile(const QString &path, LetterCase letterCase)
{
    const QString target = recasedPath(path, letterCase);
    const QFileInfo source(path);
    if (!source.exists() && !source.isSymLink()) {
        // Listed twice, or renamed since it was listed: the file already
        // carries the name it was to get.
        if (target != path && QFileInfo(target).isFile())
            return RecaseOutcome::AlreadyInCase;
        return RecaseOutcome::Failed;
    }
    if (target == path)
        return RecaseOutcome::AlreadyInCase;
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(target);
    if (renameNoReplace(from, to))
        return RecaseOutcome::Renamed;
    if (errno == EEXIST && sameFile(from, to))
        return renameAcrossCase(from, to) ? RecaseOutcome::Renamed : RecaseOutcome::Failed;
    return RecaseOutcome::Failed;
}

QStringList recaseFiles(const QStringList &paths, LetterCase letterCase,
                        const std::function<void(const QString &)> &beforeEach)
{
    QStringList failed;
    for (const QString &path : paths) {
        if (beforeEach)
            beforeEach(path);
        if (recaseFile(path, letterCase) == RecaseOutcome::Failed)
            failed << path;
    }
    return failed;
}

} // namespace letterfold
