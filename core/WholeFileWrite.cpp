#include "WholeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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

// The new file takes over the old one's owner and group where the process
// may (only root gives a file away; a user may pick any group of his own)
// and its exact mode, set-user-ID, set-group-ID and sticky bits included.
// Owner first: a change of owner clears the set-ID bits.
bool takeOverOwnerAndMode(int fd, const struct stat &old)
{
    const bool ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
    Q_UNUSED(ownerKept);  // refused, the file is the saver's own, as any file he writes
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes what `write` gives over the open file from its start, cuts it
// there and puts it on the disk.
bool overwrite(QFile &file, const FileWriter &write)
{
    return file.seek(0) && write(file) && file.flush() && file.resize(file.pos()) && ::fsync(file.handle()) == 0;
}

FileWriter writerOf(const QByteArray &bytes)
{
    return [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); };
}

// A folder of the user's cache that only he may enter, for the copies of
// files whose own folder takes none; empty when there is none.
QString privateCacheFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return {};
    const QString folder = cache + QStringLiteral("/old copies");
    if (!QDir().mkpath(folder))
        return {};
    // The copies are the user's pages: nobody else lists or reads them.
    if (::chmod(native(folder).constData(), 0700) != 0)
        return {};
    return folder;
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
// written.
std::unique_ptr<QTemporaryFile> keptCopyOf(const QString &path, const QByteArray &old)
{
    const QFileInfo info(path);
    auto beside = std::make_unique<QTemporaryFile>(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                                   + QStringLiteral(".XXXXXX"));
    if (writeSynced(*beside, old))
        return beside;
    const QString cache = privateCacheFolder();
    if (cache.isEmpty())
        return nullptr;
    // Named after the file, cut short enough for any file system.
    auto kept = std::make_unique<QTemporaryFile>(cache + QLatin1Char('/') + info.fileName().left(60)
                                                 + QStringLiteral(".XXXXXX"));
    if (writeSynced(*kept, old))
        return kept;
    return nullptr;
}

// Writes the file in place: the old bytes wait in a synced copy until the
// new ones are on the disk; a write that fails puts them back, and when
// even that fails the copy stays for the user.
bool rewriteInPlace(const QString &path, const FileWriter &write)
{
    // Unbuffered: bytes a failed write left in a buffer would come after
    // the old ones put back.
    QFile target(path);
    if (!target.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray old = target.readAll();
    if (target.error() != QFileDevice::NoError)
        return false;
    const std::unique_ptr<QTemporaryFile> copy = keptCopyOf(path, old);
    if (!copy)
        return false;
    if (overwrite(target, write))
        return true;
    if (!overwrite(target, writerOf(old)))
        copy->setAutoRemove(false);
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
// new file; and in a folder with the sticky bit only the owner of a file,
// or of the folder, may rename another file over it.
bool writtenInPlace(const struct stat &old, const FolderRights &folder)
{
    if (old.st_nlink > 1 || !folder.takesNewFiles)
        return true;
    return (folder.info.st_mode & S_ISVTX) && user() != 0 && old.st_uid != user() && folder.info.st_uid != user();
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
    QByteArray temporary = native(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = exists ? ::mkostemp(temporary.data(), O_CLOEXEC) : createNew(temporary);
    if (fd < 0) {
        m_lastError = errno;
        return Staged::Failed;
    }
    DescriptorDevice file(fd);
    bool written = write(file);
    m_lastError = written ? 0 : errno;
    if (written && exists) {
        // Private until now; then as the old file was. The new file is the
        // user's, in his group or the folder's: given away only when the
        // old one was another's.
        const FolderRights &rights = m_folders[folder];
        const gid_t group = (rights.info.st_mode & S_ISGID) ? rights.info.st_gid : userGroup();
        written = old.st_uid == user() && old.st_gid == group ? ::fchmod(fd, old.st_mode & 07777) == 0
                                                              : takeOverOwnerAndMode(fd, old);
        m_lastError = written ? 0 : errno;
    }
    const qint64 size = file.written();
    if (::close(fd) != 0 && written) {
        written = false;
        m_lastError = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        return Staged::Failed;
    }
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
