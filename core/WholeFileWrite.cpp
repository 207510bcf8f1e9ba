#include "WholeFileWrite.h"

#include "WriteJournal.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Who the program writes as; it never changes.
uid_t user()
{
    static const uid_t id = ::geteuid();
    return id;
}

gid_t userGroup()
{
    static const gid_t id = ::getegid();
    return id;
}

bool inUsersGroups(gid_t group)
{
    static const std::vector<gid_t> groups = [] {
        std::vector<gid_t> list(size_t(std::max(0, ::getgroups(0, nullptr))));
        list.resize(size_t(std::max(0, ::getgroups(int(list.size()), list.data()))));
        return list;
    }();
    return group == userGroup() || std::find(groups.begin(), groups.end(), group) != groups.end();
}

WriteStepHook g_stepHook;

// Tells the hook that a write has come to this step; false when the hook
// makes the step fail.
bool step(const char *name)
{
    return !g_stepHook || g_stepHook(name);
}

// Writes the bytes over the open file from its start, cuts it there and
// puts it on the disk.
bool overwrite(QFile &file, const QByteArray &bytes)
{
    const qsizetype half = bytes.size() / 2;
    if (!file.seek(0) || file.write(bytes.constData(), half) != half)
        return false;
    step("half written");
    return file.write(bytes.constData() + half, bytes.size() - half) == bytes.size() - half && file.flush()
           && file.resize(bytes.size()) && ::fsync(file.handle()) == 0;
}

FileWriter writerOf(const QByteArray &bytes)
{
    return [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); };
}

// Opens a temporary file under a name of its own in its folder. Qt may
// open one without a name, giving it one only when asked: such a file is
// gone with the process, and one that cannot be named would fail only at
// the last step.
bool openNamed(QTemporaryFile &file)
{
    return file.open() && !file.fileName().isEmpty();
}

bool writeSynced(QTemporaryFile &copy, const QByteArray &bytes)
{
    return openNamed(copy) && copy.write(bytes) == bytes.size() && copy.flush() && ::fsync(copy.handle()) == 0;
}

// A copy of the old bytes, on the disk: beside the file where its folder
// takes one, else in the user's cache folder. Null when neither could be
// written. Beside the file the copy bears its whole name, so that whoever
// comes across it knows whose it is; where that leaves no room for the
// mark the copy goes to the cache.
std::unique_ptr<QTemporaryFile> keptCopyOf(const QString &path, const QByteArray &old)
{
    const QFileInfo info(path);
    WriteJournal::enterFolder(info.absolutePath());
    auto beside = std::make_unique<QTemporaryFile>(
        QFile::decodeName(WriteJournal::temporaryTemplate(info.absolutePath(), info.fileName())));
    if (writeSynced(*beside, old))
        return beside;
    const QString cache = WriteJournal::copiesFolder();
    if (cache.isEmpty())
        return nullptr;
    // Named after the file, cut short enough for any file system.
    auto kept = std::make_unique<QTemporaryFile>(
        QFile::decodeName(WriteJournal::temporaryTemplate(cache, info.fileName().left(60), false)));
    if (writeSynced(*kept, old))
        return kept;
    return nullptr;
}

std::future<QByteArray> digestMeanwhile(const QByteArray &bytes)
{
    const auto digest = [&bytes] { return WriteJournal::digest(bytes.constData(), bytes.size()); };
    try {
        return std::async(std::launch::async, digest);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, digest);
    }
}

// Writes the file in place. The new bytes are had whole first: a writer
// that fails leaves the file as it was, and the journal knows what the
// file is to hold. The old bytes wait in a synced copy, which the journal
// names, until the new ones are on the disk; a write that fails puts them
// back, and when even that fails the copy and the entry stay for the user.
bool rewriteInPlace(const QString &path, const FileWriter &write)
{
    // Unbuffered: bytes a failed write left in a buffer would come after
    // the old ones put back.
    QFile target(path);
    if (!target.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    struct stat was;
    if (::fstat(target.handle(), &was) != 0)
        return false;
    const QByteArray old = target.readAll();
    if (target.error() != QFileDevice::NoError)
        return false;
    // The old bytes' digest is made meanwhile, by a thread of its own.
    std::future<QByteArray> oldDigest = digestMeanwhile(old);
    const std::unique_ptr<QTemporaryFile> copy = keptCopyOf(path, old);
    if (!copy)
        return false;
    step("copy written");
    QByteArray fresh;
    {
        QBuffer buffer(&fresh);
        if (!buffer.open(QIODevice::WriteOnly) || !write(buffer))
            return false;
    }
    WriteJournal::Entry entry;
    entry.file = QFileInfo(path).canonicalFilePath();
    entry.backup = copy->fileName();
    entry.device = was.st_dev;
    entry.inode = was.st_ino;
    entry.oldSize = old.size();
    entry.newSize = fresh.size();
    entry.newBlocks = WriteJournal::blockDigests(fresh);
    entry.oldDigest = oldDigest.get();
    // A file cut off by a kill that no entry names would be lost: no
    // entry, no write.
    if (!WriteJournal::record(entry))
        return false;
    copy->setAutoRemove(false);
    step("journal written");
    if (overwrite(target, fresh)) {
        step("new written");
        WriteJournal::dropEntry(entry);
        step("journal removed");
        ::unlink(native(entry.backup).constData());
        return true;
    }
    if (overwrite(target, old))
        WriteJournal::forget(entry);
    else
        WriteJournal::abandon(entry);
    return false;
}

FolderRights folderRights(const QString &folder)
{
    FolderRights rights;
    const QByteArray name = native(folder);
    rights.takesNewFiles = ::faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) == 0
                           && ::stat(name.constData(), &rights.info) == 0;
    return rights;
}

// Whether the file (its final path, links resolved) must be written in
// place. A new file renamed over one of several names would leave the
// others showing the old bytes; a folder the user may not write takes no
// new file; in a folder with the sticky bit only the owner of a file, or
// of the folder, may rename another file over it; and a new file would be
// the user's, in one of his groups, where the old one was another's, or in
// a group of which he is no member (only root gives a file away).
bool writtenInPlace(const struct stat &old, const FolderRights &folder)
{
    if (old.st_nlink > 1 || !folder.takesNewFiles)
        return true;
    if (user() == 0)
        return false;
    if ((folder.info.st_mode & S_ISVTX) && old.st_uid != user() && folder.info.st_uid != user())
        return true;
    const gid_t newFilesGroup = (folder.info.st_mode & S_ISGID) ? folder.info.st_gid : userGroup();
    return old.st_uid != user() || (old.st_gid != newFilesGroup && !inUsersGroups(old.st_gid));
}

// What a call that fills a buffer gives, whatever its size: the call is
// asked for the size first (a null buffer), and again while what it has to
// give grows in between. errno tells why not.
bool readWhole(const std::function<ssize_t(char *buffer, size_t size)> &read, QByteArray &value)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return false;
        value.resize(size);
        const ssize_t got = read(value.data(), size_t(value.size()));
        if (got >= 0) {
            value.resize(got);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// Reads one extended attribute, whatever its size; errno tells why not.
bool attribute(const QByteArray &file, const char *name, QByteArray &value)
{
    return readWhole([&](char *buffer, size_t size) { return ::getxattr(file.constData(), name, buffer, size); },
                     value);
}

// The new file takes the old one's access list and user attributes, and
// keeps no access list it got from its folder that the old one lacked;
// false when any of that failed. Other attributes (security labels,
// capabilities) are the system's to give.
bool takeOverAttributes(const QByteArray &oldFile, int fd)
{
    static const char kAccessList[] = "system.posix_acl_access";
    QByteArray names;
    if (!readWhole([&](char *buffer, size_t size) { return ::listxattr(oldFile.constData(), buffer, size); }, names)) {
        if (errno != ENOTSUP)
            return false;
        names.clear();  // a file system that keeps none
    }
    bool accessList = false;
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const bool isAccessList = name == kAccessList;
        if (!isAccessList && !name.startsWith("user."))
            continue;
        QByteArray value;
        if (!attribute(oldFile, name.constData(), value)) {
            if (errno == ENODATA)  // removed since it was listed
                continue;
            return false;
        }
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
        accessList = accessList || isAccessList;
    }
    if (!accessList && ::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    return step("attributes copied");
}

// The new file takes the old one's owner and group, access list and user
// attributes, before its bytes go in; its mode comes after them. False
// when any of it cannot be had: the file is written in place then.
bool takeOverWhoMayUse(int fd, const struct stat &old, const QByteArray &oldFile)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid)
        && ::fchown(fd, made.st_uid != old.st_uid ? old.st_uid : uid_t(-1), old.st_gid) != 0)
        return false;
    return takeOverAttributes(oldFile, fd);
}

// A new file under the template's name, its "XXXXXX" made unique, with
// the mode the user gives new files (his umask, the folder's default
// access list). Its descriptor, or -1.
int createNew(QByteArray &name)
{
    const qsizetype x = name.size() - 6;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (qsizetype i = 0; i < 6; ++i)
            name[x + i] = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A file opened by its descriptor, for the writers: only writes, straight
// through, no buffer.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 written() const { return m_written; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size) {
            const ssize_t written = ::write(m_fd, data + done, size_t(size - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return -1;
            done += written;
        }
        m_written += done;
        return done;
    }

private:
    const int m_fd;
    qint64 m_written = 0;
};

bool syncFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without it: a second name, then the first one goes.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

void setWriteStepHook(WriteStepHook hook)
{
    g_stepHook = std::move(hook);
}

bool saveWholeFile(const QString &path, const QByteArray &bytes, int *error)
{
    return saveWholeFile(path, writerOf(bytes), error);
}

bool saveWholeFile(const QString &path, const FileWriter &write, int *error)
{
    // One file alone: its new bytes are flushed by themselves.
    FileBatch batch;
    bool written = false;
    switch (batch.stage(path, write)) {
    case FileBatch::Staged::Failed:
        break;
    case FileBatch::Staged::Written:
        written = true;
        break;
    case FileBatch::Staged::Staged:
        batch.commit([&written](const QString &, bool ok) { written = ok; });
        break;
    }
    if (error)
        *error = written ? 0 : batch.lastError();
    return written;
}

FileStamp fileStampOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino, info.st_size, qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

std::optional<FileStamp> fileStampOf(const QString &path)
{
    struct stat info;
    if (::stat(native(path).constData(), &info) != 0)
        return std::nullopt;
    return fileStampOf(info);
}

struct FileBatch::Entry {
    QString path;        // as staged
    QString target;      // the name of the file itself
    QByteArray temporary;
    dev_t device = 0;            // 0 for a file new to its folder
    std::optional<FileStamp> was;  // none: no file had the name
};

namespace {

// Old files this large are let go of after the rename by a thread of their
// own: the file system frees a file's blocks when its last name and its
// last descriptor are gone, some milliseconds a hundred megabytes, which
// nobody need wait for.
constexpr off_t kLargeOldFile = 1 << 20;

// A descriptor that keeps the old file until it is let go of; -1 for a
// small file, or where none could be had (the rename frees it then).
int holdLargeOldFile(const QString &target, const std::optional<FileStamp> &was)
{
    if (!was || was->size < kLargeOldFile)
        return -1;
    return ::open(native(target).constData(), O_PATH | O_CLOEXEC);
}

void letGoInTheBackground(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error &) {
        ::close(fd);
    }
}

} // namespace

FileBatch::FileBatch() = default;

FileBatch::~FileBatch()
{
    for (const Entry &entry : m_entries)
        ::unlink(entry.temporary.constData());
    for (const auto &flusher : m_flushers)
        if (flusher.second >= 0)
            ::close(flusher.second);
}

FileBatch::Staged FileBatch::stage(const QString &path, const FileWriter &write,
                                   const std::optional<FileStamp> &asRead)
{
    const QByteArray name = native(path);
    struct stat old;
    const bool exists = ::stat(name.constData(), &old) == 0;
    m_lastError = exists ? 0 : errno;
    // A folder, FIFO or device is never replaced by a file; a file changed
    // since it was read is not written.
    if (exists ? !S_ISREG(old.st_mode) || (asRead && fileStampOf(old) != *asRead) : errno != ENOENT || asRead) {
        if (asRead && m_lastError == ENOENT)
            m_lastError = 0;
        return Staged::Failed;
    }
    // The name to rename over: the path itself unless it is a link, which
    // stays and sees its file written.
    struct stat link;
    const bool isLink = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    const QString target = !isLink ? QFileInfo(path).absoluteFilePath()
                           : exists ? QFileInfo(path).canonicalFilePath()
                                    : QFileInfo(path).symLinkTarget();
    if (target.isEmpty()) {
        m_lastError = errno;
        return Staged::Failed;
    }
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (exists) {
        auto known = m_folders.find(folder);
        if (known == m_folders.end())
            known = m_folders.emplace(folder, folderRights(folder)).first;
        if (writtenInPlace(old, known->second)) {
            if (rewriteInPlace(target, write))
                return Staged::Written;
            m_lastError = errno;
            return Staged::Failed;
        }
    }

    // The file system is flushed at commit through a descriptor opened
    // before any of the batch's bytes are written: a flush reports only the
    // failures to write back that came after its descriptor was opened.
    const dev_t device = exists ? old.st_dev : 0;
    if (exists && m_flushers.find(device) == m_flushers.end())
        m_flushers.emplace(device, ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    WriteJournal::enterFolder(folder);
    QByteArray temporary = WriteJournal::temporaryTemplate(folder, info.fileName(), true, true);
    const int fd = exists ? ::mkostemp(temporary.data(), O_CLOEXEC) : createNew(temporary);
    if (fd < 0) {
        m_lastError = errno;
        return Staged::Failed;
    }
    if (exists && !takeOverWhoMayUse(fd, old, native(target))) {
        ::close(fd);
        ::unlink(temporary.constData());
        if (rewriteInPlace(target, write))
            return Staged::Written;
        m_lastError = errno;
        return Staged::Failed;
    }
    DescriptorDevice file(fd);
    // Private until now; then as the old file was, set-user-ID,
    // set-group-ID and sticky bits included (a change of owner cleared them).
    bool written = write(file) && (!exists || ::fchmod(fd, old.st_mode & 07777) == 0);
    m_lastError = written ? 0 : errno;
    const qint64 size = file.written();
    if (::close(fd) != 0 && written) {
        written = false;
        m_lastError = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        return Staged::Failed;
    }
    step("temporary written");
    m_entries.push_back({path, target, temporary, device,
                         exists ? std::optional<FileStamp>(fileStampOf(old)) : std::nullopt});
    if (exists)
        m_identities.insert({old.st_dev, old.st_ino});
    m_bytes += size;
    return Staged::Staged;
}

qsizetype FileBatch::count() const
{
    return qsizetype(m_entries.size());
}

qint64 FileBatch::bytes() const
{
    return m_bytes;
}

bool FileBatch::holds(const QString &path) const
{
    struct stat info;
    return ::stat(native(path).constData(), &info) == 0 && m_identities.count({info.st_dev, info.st_ino}) > 0;
}

void FileBatch::commit(const std::function<void(const QString &path, bool written)> &done,
                       const std::function<void()> &whileWaiting)
{
    std::vector<Entry> entries;
    entries.swap(m_entries);
    std::map<dev_t, int> flushers;
    flushers.swap(m_flushers);
    m_identities.clear();
    m_folders.clear();
    m_bytes = 0;
    // What is not renamed by the end, by whatever way it ends, goes.
    qsizetype renamed = 0;
    struct Leftovers {
        const std::vector<Entry> &entries;
        const qsizetype &from;
        const std::map<dev_t, int> &flushers;
        ~Leftovers()
        {
            for (size_t i = size_t(from); i < entries.size(); ++i)
                ::unlink(entries[i].temporary.constData());
            for (const auto &flusher : flushers)
                if (flusher.second >= 0)
                    ::close(flusher.second);
        }
    } leftovers{entries, renamed, flushers};

    // Every new file on the disk before any takes a name: one flush of
    // each file system (a single file alone is flushed by itself), and
    // where that fails, each file by itself, to tell the good ones.
    std::vector<char> durable(entries.size(), 0);
    std::vector<int> errors(entries.size(), 0);
    const auto flush = [&entries, &durable, &errors, &flushers] {
        if (entries.size() == 1) {
            durable[0] = syncFile(entries[0].temporary);
            errors[0] = durable[0] ? 0 : errno;
            return;
        }
        std::map<dev_t, bool> flushed;
        for (const auto &flusher : flushers)
            flushed[flusher.first] = flusher.second >= 0 && ::syncfs(flusher.second) == 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            durable[i] = flushed[entries[i].device] || syncFile(entries[i].temporary);
            errors[i] = durable[i] ? 0 : errno;
        }
    };
    if (whileWaiting) {
        std::future<void> flushing = std::async(std::launch::async, flush);
        whileWaiting();
        while (flushing.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            whileWaiting();
        flushing.get();
    } else {
        flush();
    }

    for (const Entry &entry : entries) {
        // A file changed since it was read keeps that change; a file that
        // has come where there was none stays.
        bool written = durable[size_t(renamed)] && fileStampOf(entry.target) == entry.was;
        m_lastError = errors[size_t(renamed)];
        const int oldFile = written ? holdLargeOldFile(entry.target, entry.was) : -1;
        if (written && ::rename(entry.temporary.constData(), native(entry.target).constData()) != 0) {
            written = false;
            m_lastError = errno;
        }
        letGoInTheBackground(oldFile);
        if (!written)
            ::unlink(entry.temporary.constData());
        ++renamed;
        if (done)
            done(entry.path, written);
    }
}
