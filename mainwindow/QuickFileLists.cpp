/*
 * Pure helpers behind the quick-file pane's lists. Each call works afresh from the file system or
 * its arguments and keeps no state between calls. quickDrives gathers the drive entries and
 * driveOf picks the one that holds a path. The pattern functions map the pattern box's text to and
 * from a stored index, and the last two list one folder's contents.
 */
#include "QuickFileLists.h"

#include "DirWalker.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

QStringList quickFilePatterns()
{
    // A stored index is a position in this list, so the order matters.
    return {QStringLiteral("*.*"), QStringLiteral("*.htm"), QStringLiteral("*.asp"),
            QStringLiteral("*.txt"), QStringLiteral("*.vbs"), QStringLiteral("*.js"),
            QStringLiteral("*.cgi"), QStringLiteral("*.pl"), QStringLiteral("*.c")};
}

int quickFilterIndex(const QString &stored)
{
    bool ok = false;
    // Traced: " 3 " gives 3, "-1" gives -1, "9" gives 0 since the list holds nine entries, and "x"
    // gives 0.
    const int n = stored.trimmed().toInt(&ok);
    if (!ok || n < -1 || n >= quickFilePatterns().size())
        return 0;
    return n;
}

int quickPatternIndex(const QString &text)
{
    return int(quickFilePatterns().indexOf(text));
}

bool isShownFolderPath(const QString &path)
{
    // A path containing "://" is refused even when it starts with a slash.
    if (path.startsWith(QLatin1String("\\\\")) || path.contains(QLatin1String("://")))
        return false;
    return path.startsWith(QLatin1Char('/'));
}

namespace {

// File systems that hold no user files, and the trees they live under.
bool isPseudoVolume(const QStorageInfo &volume)
{
    static const QSet<QByteArray> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
        "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "bpf", "binfmt_misc",
        "autofs", "efivarfs", "rpc_pipefs", "nsfs", "ramfs", "squashfs", "overlay", "fuse.portal",
        "fuse.gvfsd-fuse"};
    if (pseudo.contains(volume.fileSystemType()))
        return true;
    const QString root = volume.rootPath();
    for (const char *tree : {"/proc", "/sys", "/dev", "/run", "/boot/efi", "/snap"}) {
        const QString prefix = QString::fromLatin1(tree);
        // The prefix must end at a slash, so "/running" is not caught by "/run". A root such as
        // "/run/media/ann/usb" does match "/run", and the check below keeps it.
        if (root == prefix || root.startsWith(prefix + QLatin1Char('/'))) {
            // Removable media are mounted under /run/media.
            if (!root.startsWith(QLatin1String("/run/media/")))
                return true;
        }
    }
    return false;
}

} // namespace

QStringList quickDrives()
{
    // The home folder comes first and "/" second, unless home is itself "/". The other volumes
    // follow sorted, so entry 0 is always the home folder.
    QStringList drives = {QDir::cleanPath(QDir::homePath())};
    if (!drives.contains(QStringLiteral("/")))
        drives << QStringLiteral("/");
    QStringList others;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || isPseudoVolume(volume))
            continue;
        const QString root = QDir::cleanPath(volume.rootPath());
        // A file bound over another (a container's /etc/hosts) is no volume.
        if (!QFileInfo(root).isDir() || drives.contains(root) || others.contains(root))
            continue;
        others << root;
    }
    others.sort();
    return drives + others;
}

QString driveOf(const QString &path, const QStringList &drives)
{
    const QString clean = QDir::cleanPath(path);
    QString best;
    for (const QString &drive : drives) {
        // Example: with drives "/home/ann", "/" and "/media/usb", the path "/home/ann/web/a" is
        // held by "/" (length 1) and by "/home/ann" (length 9), so "/home/ann" wins. A relative
        // path is held by none.
        const bool holds = clean == drive || drive == QLatin1String("/")
            || clean.startsWith(drive.endsWith(QLatin1Char('/')) ? drive : drive + QLatin1Char('/'));
        if (holds && clean.startsWith(QLatin1Char('/')) && drive.size() > best.size())
            best = drive;
    }
    return best;
}

QStringList subfolderNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList matchingFileNames(const QString &folder, const QString &pattern)
{
    QStringList patterns;
    // "*.htm; ;*.txt" gives the two patterns "*.htm" and "*.txt". With no pattern left, no file is
    // listed.
    for (const QString &p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            patterns << p.trimmed();
    QStringList names;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : files) {
        for (const QString &p : patterns) {
            if (matchesFilePattern(name, p)) {
                names << name;
                // Breaking out lists a file once, even when several patterns match it.
                break;
            }
        }
    }
    return names;
}
