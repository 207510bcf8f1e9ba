#include "WriteJournal.h"

#include "CommonFiles.h"
#include "WholeFileWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WriteJournal {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The longest name most file systems take, in bytes.
constexpr qsizetype kLongestName = 255;

// The new bytes are checked block by block: a write cut off in the middle
// leaves whole blocks before the cut that still have to match.
constexpr qsizetype kBlock = qsizetype(1) << 20;

QString g_cacheFolder;

QByteArray fileText(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray thisBoot()
{
    static const QByteArray boot = fileText("/proc/sys/kernel/random/boot_id").trimmed();
    return boot;
}

// When the process started, in clock ticks after the boot; -1 when there
// is no such process, or it has ended and only waits to be reaped (a
// process killed a moment ago may still be listed so).
qint64 startOf(qint64 pid)
{
    const QByteArray stat = fileText(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData());
    // The command name may hold blanks and ")": the fields follow the last ")".
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After the name come the state (field 3) and so on; the start is field 22.
    const QByteArray state = fields.value(0);
    if (state == "Z" || state == "X" || state == "x")
        return -1;
    bool ok = false;
    const qint64 started = fields.value(22 - 3).toLongLong(&ok);
    return ok ? started : -1;
}

// The boot's moment in seconds since the epoch.
qint64 bootTime()
{
    static const qint64 time = [] {
        for (const QByteArray &line : fileText("/proc/stat").split('\n'))
            if (line.startsWith("btime "))
                return line.mid(6).trimmed().toLongLong();
        return qint64(0);
    }();
    return time;
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString cacheFolder()
{
    return g_cacheFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) : g_cacheFolder;
}

// The folder of that name in the cache, made when missing, only the user's
// to enter; empty when it cannot be had.
QString privateFolder(const QString &name)
{
    const QString cache = cacheFolder();
    if (cache.isEmpty())
        return {};
    const QString path = cache + QLatin1Char('/') + name;
    return QDir().mkpath(path) && ::chmod(native(path).constData(), 0700) == 0 ? path : QString();
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Puts the bytes under the name in one step, on the disk before this
// returns; errno tells why when it could not.
bool writeDurably(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    QByteArray temporary = temporaryTemplate(info.absolutePath(), info.fileName());
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    const int error = errno;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.constData(), native(path).constData()) == 0
        && syncFolder(info.absolutePath()))
        return true;
    const int failure = written ? errno : error;
    ::unlink(temporary.constData());
    errno = failure;
    return false;
}

// ---- Entries on the disk ----

const QByteArray kHeading = "tagloom write journal 1";

QByteArray entryText(const Entry &entry)
{
    QByteArray blocks;
    for (const QByteArray &block : entry.newBlocks)
        blocks += ' ' + block;
    return kHeading + '\n'
           + "file " + native(entry.file).toHex() + '\n'
           + "backup " + native(entry.backup).toHex() + '\n'
           + "device " + QByteArray::number(quint64(entry.device)) + '\n'
           + "inode " + QByteArray::number(quint64(entry.inode)) + '\n'
           + "old-size " + QByteArray::number(entry.oldSize) + '\n'
           + "old-digest " + entry.oldDigest + '\n'
           + "new-size " + QByteArray::number(entry.newSize) + '\n'
           + "new-blocks" + blocks + '\n'
           + "writer " + entry.writer.boot + ' ' + QByteArray::number(entry.writer.pid) + ' '
           + QByteArray::number(entry.writer.started) + '\n'
           + "state " + (entry.restoring ? "restoring" : "writing") + '\n';
}

bool parseEntry(const QByteArray &text, Entry &entry)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.value(0) != kHeading)
        return false;
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0)
            values.insert(line.left(blank), line.mid(blank + 1));
        else if (!line.isEmpty())
            values.insert(line, QByteArray());
    }
    const QList<QByteArray> writer = values.value("writer").split(' ');
    bool ok[7] = {};
    entry.file = QFile::decodeName(QByteArray::fromHex(values.value("file")));
    entry.backup = QFile::decodeName(QByteArray::fromHex(values.value("backup")));
    entry.device = dev_t(values.value("device").toULongLong(&ok[0]));
    entry.inode = ino_t(values.value("inode").toULongLong(&ok[1]));
    entry.oldSize = values.value("old-size").toLongLong(&ok[2]);
    entry.oldDigest = values.value("old-digest");
    entry.newSize = values.value("new-size").toLongLong(&ok[3]);
    entry.newBlocks = values.value("new-blocks").split(' ');
    entry.newBlocks.removeAll(QByteArray());
    entry.writer.boot = writer.value(0);
    entry.writer.pid = writer.value(1).toLongLong(&ok[4]);
    entry.writer.started = writer.value(2).toLongLong(&ok[5]);
    const QByteArray state = values.value("state");
    ok[6] = state == "writing" || state == "restoring";
    entry.restoring = state == "restoring";
    return std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && !entry.file.isEmpty()
           && !entry.backup.isEmpty() && entry.newBlocks.size() == (entry.newSize + kBlock - 1) / kBlock;
}

// The entries of this process whose writes are still going on.
QSet<QString> &writing()
{
    static QSet<QString> paths;
    return paths;
}

// The journal folder when there is one; none is made for reading.
QString existingFolder()
{
    const QString cache = cacheFolder();
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/journal");
}

QList<Entry> allEntries()
{
    QList<Entry> entries;
    const QString journal = existingFolder();
    if (journal.isEmpty())
        return entries;
    const QDir dir(journal);
    for (const QString &name : dir.entryList({QStringLiteral("entry-*")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        Entry entry;
        entry.path = dir.filePath(name);
        if (const std::optional<QByteArray> text = readFileBytes(entry.path); text && parseEntry(*text, entry))
            entries << entry;
    }
    return entries;
}

// ---- Temporaries ----

// Whether the temporary (what lstat told of it) was made by a process of
// this user that is gone: there is no process with its id, or the one
// there now belongs to another user or started after the file was last
// written (its id was given again).
bool madeByProcessGone(qint64 pid, const struct stat &info)
{
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || pid == ::getpid())
        return false;
    struct stat process;
    if (::stat(("/proc/" + QByteArray::number(pid)).constData(), &process) != 0)
        return errno == ENOENT;
    if (process.st_uid != ::geteuid())
        return true;
    const qint64 started = startOf(pid);
    if (started < 0)
        return true;
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    // The boot time is known to the second.
    return bootTime() + started / (ticks > 0 ? ticks : 100) > qint64(info.st_mtime) + 2;
}

QSet<QString> backupsOfEntries()
{
    QSet<QString> backups;
    for (const Entry &entry : allEntries())
        backups.insert(entry.backup);
    return backups;
}

void removeStaleIn(const QString &folder, const QSet<QString> &keep)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.tagloom-*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const qint64 pid = temporaryMaker(name);
        const QString path = dir.filePath(name);
        struct stat info;
        if (pid > 0 && !keep.contains(path) && ::lstat(native(path).constData(), &info) == 0
            && madeByProcessGone(pid, info))
            ::unlink(native(path).constData());
    }
}

// The file where this process notes the folders it makes temporaries in.
QString folderNotes(const ProcessMark &process)
{
    return QStringLiteral("folders-%1-%2-%3")
        .arg(QString::fromLatin1(process.boot.left(8)))
        .arg(process.pid)
        .arg(process.started);
}

// Removes the notes of this process when it ends: what it made, it removed.
struct NotesOfThisProcess {
    QString path;
    QSet<QString> folders;
    ~NotesOfThisProcess()
    {
        if (!path.isEmpty())
            ::unlink(native(path).constData());
    }
};

NotesOfThisProcess &notes()
{
    static NotesOfThisProcess notes;
    return notes;
}

} // namespace

ProcessMark thisProcess()
{
    static const ProcessMark mark{thisBoot(), qint64(::getpid()), startOf(::getpid())};
    return mark;
}

bool isRunning(const ProcessMark &process)
{
    return process.boot == thisBoot() && process.started >= 0 && startOf(process.pid) == process.started;
}

QString folder()
{
    return privateFolder(QStringLiteral("journal"));
}

QString copiesFolder()
{
    // The copies are the user's pages: nobody else lists or reads them.
    return privateFolder(QStringLiteral("old copies"));
}

void setCacheFolder(const QString &path)
{
    g_cacheFolder = path;
}

QByteArray temporaryTemplate(const QString &folder, const QString &name, bool hidden, bool cutToFit)
{
    const QByteArray tail = ".tagloom-" + QByteArray::number(qint64(::getpid())) + "-XXXXXX";
    const QByteArray lead = hidden ? "." : "";
    QString kept = name;
    QByteArray encoded = native(kept);
    const bool roomForPlain = lead.size() + encoded.size() + qsizetype(sizeof ".XXXXXX" - 1) <= kLongestName;
    while (cutToFit && roomForPlain && !kept.isEmpty() && lead.size() + encoded.size() + tail.size() > kLongestName) {
        kept.chop(kept.size() >= 2 && kept.at(kept.size() - 1).isLowSurrogate() ? 2 : 1);
        encoded = native(kept);
    }
    return native(folder) + '/' + lead + encoded + tail;
}

qint64 temporaryMaker(const QString &name)
{
    static const QRegularExpression mark(QStringLiteral("\\.tagloom-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = mark.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

void enterFolder(const QString &folder)
{
    NotesOfThisProcess &mine = notes();
    if (mine.folders.contains(folder))
        return;
    mine.folders.insert(folder);
    const QString journal = WriteJournal::folder();
    if (!journal.isEmpty()) {
        // Appended without waiting for the disk: a process killed leaves
        // what it wrote in the system's hands.
        const QString path = journal + QLatin1Char('/') + folderNotes(thisProcess());
        QFile file(path);
        if (file.open(QIODevice::Append) && file.write(native(folder).toHex() + '\n') > 0)
            mine.path = path;
    }
    removeStaleIn(folder, backupsOfEntries());
}

void removeStaleTemporaries()
{
    const QString journal = existingFolder();
    if (journal.isEmpty() || !QFileInfo(journal).isDir())
        return;
    const QSet<QString> keep = backupsOfEntries();
    const QDir dir(journal);
    static const QRegularExpression noteName(QStringLiteral("^folders-([0-9a-f]*)-([0-9]+)-(-?[0-9]+)$"));
    for (const QString &name : dir.entryList({QStringLiteral("folders-*")}, QDir::Files)) {
        const QRegularExpressionMatch match = noteName.match(name);
        if (!match.hasMatch())
            continue;
        const ProcessMark noted{match.captured(1).toLatin1(), match.captured(2).toLongLong(),
                                match.captured(3).toLongLong()};
        if (noted.boot == thisBoot().left(8) && startOf(noted.pid) == noted.started)
            continue;
        const std::optional<QByteArray> folders = readFileBytes(dir.filePath(name));
        for (const QByteArray &line : folders.value_or(QByteArray()).split('\n'))
            if (!line.isEmpty())
                removeStaleIn(QFile::decodeName(QByteArray::fromHex(line)), keep);
        ::unlink(native(dir.filePath(name)).constData());
    }
    removeStaleIn(journal, keep);
    if (const QString copies = cacheFolder() + QStringLiteral("/old copies"); QFileInfo(copies).isDir())
        removeStaleIn(copies, keep);
}

QByteArray digest(const char *data, qsizetype size)
{
    return QCryptographicHash::hash(QByteArrayView(data, size), QCryptographicHash::Blake2b_256).toHex().left(32);
}

QList<QByteArray> blockDigests(const QByteArray &bytes)
{
    QList<QByteArray> blocks;
    for (qsizetype at = 0; at < bytes.size(); at += kBlock)
        blocks << digest(bytes.constData() + at, std::min(kBlock, bytes.size() - at));
    return blocks;
}

bool record(Entry &entry)
{
    static int count = 0;
    const QString journal = folder();
    if (journal.isEmpty())
        return false;
    entry.writer = thisProcess();
    entry.restoring = false;
    entry.path = journal + QStringLiteral("/entry-%1-%2-%3-%4")
                              .arg(QString::fromLatin1(entry.writer.boot.left(8)))
                              .arg(entry.writer.pid)
                              .arg(entry.writer.started)
                              .arg(++count);
    if (!writeDurably(entry.path, entryText(entry)))
        return false;
    writing().insert(entry.path);
    return true;
}

void abandon(const Entry &entry)
{
    writing().remove(entry.path);
}

QList<Entry> unfinished(const QString &file)
{
    struct stat named {};
    const bool one = !file.isEmpty();
    if (one && ::stat(native(file).constData(), &named) != 0)
        return {};
    const QString canonical = one ? QFileInfo(file).canonicalFilePath() : QString();
    QList<Entry> found;
    for (const Entry &entry : allEntries()) {
        if (one && entry.file != canonical && (entry.device != named.st_dev || entry.inode != named.st_ino))
            continue;
        const bool mine = entry.writer == thisProcess();
        if (mine ? !writing().contains(entry.path) : !isRunning(entry.writer))
            found << entry;
    }
    return found;
}

namespace {

bool holdsNewBytes(const QByteArray &bytes, const Entry &entry, qsizetype upTo)
{
    for (qsizetype block = 0; (block + 1) * kBlock <= upTo; ++block)
        if (digest(bytes.constData() + block * kBlock, kBlock) != entry.newBlocks.value(block))
            return false;
    return true;
}

// Whether the bytes are what a write of the entry's new bytes over its old
// ones leaves when cut off: the first part new, the rest old. The new
// bytes are known by the digests of their blocks: every whole block before
// the point where the old bytes go on must match.
bool leftByCutWrite(const QByteArray &bytes, const QByteArray &old, const Entry &entry)
{
    const qsizetype size = bytes.size();
    const qsizetype oldSize = old.size();
    if (size == oldSize) {
        qsizetype oldFrom = oldSize;
        while (oldFrom > 0 && bytes.at(oldFrom - 1) == old.at(oldFrom - 1))
            --oldFrom;
        return oldFrom <= entry.newSize && holdsNewBytes(bytes, entry, oldFrom);
    }
    // Longer than the old bytes: all of it new bytes, not yet all of them.
    return size > oldSize && size < entry.newSize && holdsNewBytes(bytes, entry, size);
}

} // namespace

Finding examine(const Entry &entry)
{
    struct stat info;
    const QByteArray file = native(entry.file);
    if (::stat(file.constData(), &info) != 0 || info.st_dev != entry.device || info.st_ino != entry.inode
        || !S_ISREG(info.st_mode))
        return Finding::ChangedSince;
    const std::optional<QByteArray> bytes = readFileBytes(entry.file);
    if (!bytes)
        return Finding::ChangedSince;
    const bool holdsOld = bytes->size() == entry.oldSize && digest(bytes->constData(), bytes->size()) == entry.oldDigest;
    if (entry.restoring) {
        // The user had the old bytes put back: they are there, or the put
        // back was cut off and is offered again.
        if (holdsOld)
            return Finding::Written;
    } else {
        if (bytes->size() == entry.newSize && holdsNewBytes(*bytes, entry, bytes->size())
            && (entry.newSize % kBlock == 0
                || digest(bytes->constData() + entry.newSize / kBlock * kBlock, entry.newSize % kBlock)
                       == entry.newBlocks.value(entry.newSize / kBlock)))
            return Finding::Written;
        if (holdsOld)
            return Finding::Untouched;
    }
    const std::optional<QByteArray> old = readFileBytes(entry.backup);
    if (!old)
        return Finding::CopyMissing;
    if (old->size() != entry.oldSize || digest(old->constData(), old->size()) != entry.oldDigest)
        return Finding::CopyIncomplete;
    if (entry.restoring || leftByCutWrite(*bytes, *old, entry))
        return Finding::Interrupted;
    return Finding::ChangedSince;
}

bool putOldBytesBack(const Entry &entry, QString &reason)
{
    const std::optional<QByteArray> old = readFileBytes(entry.backup);
    if (!old || old->size() != entry.oldSize || digest(old->constData(), old->size()) != entry.oldDigest) {
        reason = reasonOf(old ? EIO : ENOENT);
        return false;
    }
    // Should this be cut off too, the entry says what was going on.
    Entry restoring = entry;
    restoring.restoring = true;
    if (!writeDurably(entry.path, entryText(restoring))) {
        reason = reasonOf(errno);
        return false;
    }
    const int fd = ::open(native(entry.file).constData(), O_WRONLY | O_CLOEXEC);
    struct stat info;
    bool written = fd >= 0 && ::fstat(fd, &info) == 0;
    if (written && (info.st_dev != entry.device || info.st_ino != entry.inode)) {
        written = false;
        errno = ESTALE;
    }
    written = written && writeAll(fd, old->constData(), old->size()) && ::ftruncate(fd, old->size()) == 0
              && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        written = ::close(fd) == 0 && written;
    if (!written) {
        reason = reasonOf(error);
        return false;
    }
    forget(entry);
    return true;
}

QString visibleCopyName(const Entry &entry)
{
    const QString name = QFileInfo(entry.file).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    const QString folder = QFileInfo(entry.backup).absolutePath();
    for (int n = 1;; ++n) {
        const QString mark = n == 1 ? QStringLiteral(" (old copy)") : QStringLiteral(" (old copy %1)").arg(n);
        while (stem.size() > 1 && native(stem + mark + suffix).size() > kLongestName)
            stem.chop(1);
        const QString candidate = folder + QLatin1Char('/') + stem + mark + suffix;
        // A name that cannot be looked up at all (its folder gone, shut or
        // cut off) is as good as any: the rename, which never replaces a
        // file, tells why it cannot be had.
        struct stat info;
        if (::lstat(native(candidate).constData(), &info) != 0)
            return candidate;
    }
}

bool keepCopy(const Entry &entry, const QString &visibleName, QString &reason)
{
    if (!renameWithoutReplacing(entry.backup, visibleName)) {
        reason = reasonOf(errno);
        return false;
    }
    dropEntry(entry);
    return true;
}

void forget(const Entry &entry)
{
    dropEntry(entry);
    ::unlink(native(entry.backup).constData());
}

void dropEntry(const Entry &entry)
{
    writing().remove(entry.path);
    ::unlink(native(entry.path).constData());
}

} // namespace WriteJournal
