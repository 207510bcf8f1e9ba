#include "Recase.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <optional>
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

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId &other) const { return device == other.device && inode == other.inode; }
};

// Which file a name stands for (a link counts as itself); none when missing.
std::optional<FileId> fileId(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

std::optional<FileId> fileId(const QString &path)
{
    return fileId(QFile::encodeName(path));
}

bool sameFile(const QByteArray &a, const QByteArray &b)
{
    const auto ia = fileId(a);
    return ia && ia == fileId(b);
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
    // A file that is gone is not renamed, whatever stands under its new name.
    if (!source.exists() && !source.isSymLink())
        return RecaseOutcome::Failed;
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
    // What this run renamed, by the path it was listed under. A path listed
    // again names a file that already has its new name, as long as that
    // name still holds the very file renamed.
    QHash<QString, FileId> renamed;
    for (const QString &path : paths) {
        if (beforeEach)
            beforeEach(path);
        const QString target = recasedPath(path, letterCase);
        const auto earlier = renamed.constFind(path);
        if (earlier != renamed.cend() && !fileId(path) && fileId(target) == *earlier)
            continue;
        switch (recaseFile(path, letterCase)) {
        case RecaseOutcome::Renamed:
            if (const auto id = fileId(target))
                renamed.insert(path, *id);
            break;
        case RecaseOutcome::AlreadyInCase:
            break;
        case RecaseOutcome::Failed:
            failed << path;
            break;
        }
    }
    return failed;
}

} // namespace letterfold
