#pragma once
// Writing whole files so that none is ever lost: the new bytes go to a
// temporary file beside the old one, take its owner, group, access list,
// user attributes and mode, reach the disk, and only then take its name,
// so that the path holds the old or the new bytes at every moment, a crash
// included. Where that cannot be done (the file has other names, its
// folder takes no new file, or a new file could not be given what the old
// one had) the file is written in place, while a synced copy of its old
// bytes waits (beside it, else in the user's own cache folder) until the
// new ones are on the disk, and goes back if the write fails; an entry in
// the journal names both meanwhile (see WriteJournal.h).

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

class QIODevice;

// Writes a file's new bytes to the device it is given; false when it
// could not.
using FileWriter = std::function<bool(QIODevice &)>;

// Writes the bytes to the file as above (a batch of one file); on failure
// the old file is untouched and false comes back. The file keeps its
// owner, group, access list, user attributes and exact mode. A folder,
// FIFO or device is never replaced. `error`, when given, takes the reason
// of a failure as FileBatch::lastError tells it.
bool saveWholeFile(const QString &path, const QByteArray &bytes, int *error = nullptr);
bool saveWholeFile(const QString &path, const FileWriter &write, int *error = nullptr);

// Renames a file, never over one that stands under the new name; errno
// tells why when it could not.
bool renameWithoutReplacing(const QString &from, const QString &to);

// For tests: hears each step of a write as it is reached. In place: "copy
// written", "journal written", "half written", "new written", "journal
// removed"; beside the file: "attributes copied", "temporary written". An
// answer of false at "attributes copied" makes that copy fail, as a file
// system that refuses an attribute does. Empty: none.
using WriteStepHook = std::function<bool(const char *step)>;
void setWriteStepHook(WriteStepHook hook);

// Which file a path named when it was read, and as what: a file written,
// replaced or given another mode since then no longer matches.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 changedNs = 0;  // the last change of the file or of its inode
    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && changedNs == o.changedNs;
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};
std::optional<FileStamp> fileStampOf(const QString &path);
FileStamp fileStampOf(const struct stat &info);

// What the user may do in a folder: make new files in it (and so rename
// them over others); and what the folder is.
struct FolderRights {
    bool takesNewFiles = false;
    struct stat info {};
};

// New bytes for many files, written so that each file still ends wholly
// old or wholly new whatever happens, yet without waiting for the disk
// once per file: every new file is written beside its target first, then
// all of them are put on the disk together, then each is renamed over its
// target. A file that has to be written in place is written, and synced,
// at once.
class FileBatch {
public:
    enum class Staged {
        Staged,   // its new bytes wait beside it for commit()
        Written,  // written in place already
        Failed,   // nothing changed
    };

    FileBatch();
    ~FileBatch();  // what was staged and not committed is thrown away
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;

    // The ordinary file `path` names (a symbolic link is followed), or a
    // new file there, to be replaced by what `write` writes. `asRead`: the
    // file as its old bytes were read; when it has changed since (or,
    // without it, since it was staged) it is left alone, and so is a file
    // that has come where there was none.
    Staged stage(const QString &path, const FileWriter &write, const std::optional<FileStamp> &asRead = {});

    qsizetype count() const;
    qint64 bytes() const;
    // Why the last stage() failed, or why the file `done` hears of did not
    // take its new bytes: the system's error number, or 0 when the file had
    // changed (or gone, or become no ordinary file) since it was read.
    int lastError() const { return m_lastError; }
    // True when the file this path names waits for commit().
    bool holds(const QString &path) const;

    // Puts every staged file on the disk, then renames each over its
    // target, in the order staged; `done` hears of each file (the path as
    // staged) and whether it now holds its new bytes. While the disk is
    // being waited for, `whileWaiting` is called once and then every few
    // milliseconds.
    void commit(const std::function<void(const QString &path, bool written)> &done,
                const std::function<void()> &whileWaiting = {});

private:
    struct Entry;
    std::vector<Entry> m_entries;
    // Which files wait (device and inode), what each folder allows, and a
    // descriptor on each file system they are on.
    std::set<std::pair<dev_t, ino_t>> m_identities;
    std::map<QString, FolderRights> m_folders;
    std::map<dev_t, int> m_flushers;
    qint64 m_bytes = 0;
    int m_lastError = 0;
};
