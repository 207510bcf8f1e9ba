#pragma once
// What the program leaves behind when it is killed in the middle of a
// write, and how the next run finds it.
//
// Temporary files (new bytes waiting beside a file for its name, copies of
// old bytes) carry the program's mark and the id of the process that made
// them: ".page.html.tagloom-4711-a8Zk3q". Before a process makes one in a
// folder it notes that folder in its cache, so that the next start can look
// there should it be killed; a temporary whose process is gone is removed
// then, and before a save into its folder.
//
// A file written in place (it has other names, or its folder takes no new
// file, or a new file could not be given its owner or attributes) is not
// whole while it is written. Before the first byte goes in, an entry in the
// journal names the file, the synced copy of its old bytes and what the
// file holds before and after, and stays until the new bytes are on the
// disk. An entry found later tells what became of the file: written after
// all, untouched, cut off in the middle (its old bytes can go back), or
// changed since by someone else (they never go back over that).

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/types.h>

namespace WriteJournal {

// ---- Processes ----

// A process, known again after it is gone: the boot it ran in, its id and
// when it started, so that an id given to another process since is not
// taken for it.
struct ProcessMark {
    QByteArray boot;
    qint64 pid = 0;
    qint64 started = 0;  // clock ticks after the boot
    bool operator==(const ProcessMark &o) const { return boot == o.boot && pid == o.pid && started == o.started; }
};
ProcessMark thisProcess();
bool isRunning(const ProcessMark &process);

// ---- Where the journal is ----

// "journal" in the user's cache folder, only his to enter; made when
// missing. Empty when there is none.
QString folder();
// "old copies" beside it: where a copy of a file's old bytes waits when
// the file's own folder takes none. Empty when there is none.
QString copiesFolder();
// Points both at another cache folder (tests); an empty path restores the
// user's.
void setCacheFolder(const QString &path);

// ---- Temporaries ----

// A template for mkstemp (it ends in "XXXXXX") for a temporary of the file
// `name` in `folder`: hidden unless said otherwise, with the mark and this
// process's id. `cutToFit`: the name is cut by as much as the mark needs to
// stay within what a file system takes, so that the mark costs no file its
// temporary; a name with no room even for a plain ".XXXXXX" (more than 247
// bytes) is not cut and takes none. Otherwise the name is kept whole.
QByteArray temporaryTemplate(const QString &folder, const QString &name, bool hidden = true, bool cutToFit = false);
// The id of the process that made the temporary with this name, or 0 when
// the name is no temporary of the program's.
qint64 temporaryMaker(const QString &name);

// Before this process makes temporaries in a folder: notes the folder (once
// a process) and, the first time, removes the temporaries there whose
// process is gone.
void enterFolder(const QString &folder);
// At start-up: in every folder that a process now gone noted, and in the
// cache's folder of old copies, removes the temporaries whose process is
// gone. The copies that journal entries name stay.
void removeStaleTemporaries();

// ---- Entries ----

struct Entry {
    QString path;    // the entry's own file in the journal
    QString file;    // the file written in place
    QString backup;  // the synced copy of its old bytes
    dev_t device = 0;
    ino_t inode = 0;
    qint64 oldSize = 0;
    QByteArray oldDigest;
    qint64 newSize = 0;
    QList<QByteArray> newBlocks;  // the digest of each block of the new bytes
    ProcessMark writer;
    bool restoring = false;       // the old bytes were being put back
};

// The digests an entry keeps of the bytes before and after.
QByteArray digest(const char *data, qsizetype size);
QList<QByteArray> blockDigests(const QByteArray &bytes);

// Puts a new entry on the disk (the copy it names is on the disk already)
// for this process, which is now writing its file; false when it could not.
bool record(Entry &entry);
// The write failed and even the old bytes could not go back: the entry and
// the copy stay, to be offered.
void abandon(const Entry &entry);

// The entries of writes that are over: their process is gone, or it is this
// one and the write has failed. Only those of the file when one is named.
QList<Entry> unfinished(const QString &file = QString());

// What became of a file that an entry names.
enum class Finding {
    Written,        // it holds the new bytes: the write finished
    Untouched,      // it holds the old bytes: the write never began
    Interrupted,    // cut off in the middle; the copy is whole
    ChangedSince,   // replaced, removed or written by someone else since
    CopyMissing,    // cut off, and the copy of its old bytes is gone
    CopyIncomplete, // cut off, and the copy of its old bytes is not whole
};
Finding examine(const Entry &entry);

// Puts the old bytes back into the file and forgets the entry; on failure
// the entry stays and `reason` says why.
bool putOldBytesBack(const Entry &entry, QString &reason);
// A free, visible name for the copy in its own folder: "page (old copy).html".
QString visibleCopyName(const Entry &entry);
// Renames the copy to that name and forgets the entry; false (and why) when
// the copy could not be renamed.
bool keepCopy(const Entry &entry, const QString &visibleName, QString &reason);
// Forgets the entry and removes its copy: the file is whole.
void forget(const Entry &entry);
// Forgets the entry alone.
void dropEntry(const Entry &entry);

} // namespace WriteJournal
