#pragma once
// Where the editor's single-instance lock lives, and taking it. The lock
// sits in a folder that only this user can write, keyed by the numeric user
// id, so that no other user can create or hold it and keep the editor from
// starting.

#include <QString>

class QLockFile;

// True when path is a real folder (not a link to one) owned by this user,
// which this user may enter and write and nobody else may write.
bool isPrivateFolder(const QString &path);

// The folder for the lock: XDG_RUNTIME_DIR when it is private; else
// "tagloom-<uid>" in the temporary folder, made with mode 0700 when missing
// and used only when private; else "tagloom" in the per-user cache folder.
QString instanceLockFolder();

// The lock file in that folder.
QString instanceLockPath();

enum class InstanceLockOutcome {
    Taken,          // this process holds the lock now
    HeldByAnother,  // another running process holds it
    Unavailable     // the lock file cannot be made: nobody can hold it
};

// Tries once to take the lock; a lock left by a process that has ended is
// taken over.
InstanceLockOutcome tryInstanceLock(QLockFile &lock);
