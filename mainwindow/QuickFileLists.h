#pragma once
// What the quick-file pane lists, apart from its widgets: the patterns of
// its pattern box, the stored pattern's index, the "drives" (home, the root
// and the other mounted volumes) and which of them holds a folder, and the
// folders and files of a folder.

#include <QString>
#include <QStringList>

// The nine patterns of the pattern box, index 0 to 8.
QStringList quickFilePatterns();

// The pattern index a stored User/QuickFileLastFilter names: -1 to 8; any
// other text (not a whole number, out of range, empty) reads as 0, so a
// damaged setting never stops the start.
int quickFilterIndex(const QString &stored);

// The index a pattern box's text stands for: the entry it equals, or -1 for
// a pattern typed by the user.
int quickPatternIndex(const QString &text);

// Whether a folder path can be shown by the pane: an absolute local path.
// A network share ("\\server\share"), an address ("sftp://host/") and a
// relative path cannot.
bool isShownFolderPath(const QString &path);

// The drives offered: the home folder, "/", then every other mounted
// volume that is ready and holds files (no kernel or pseudo file systems),
// by path; no path twice.
QStringList quickDrives();

// The drive of a path: the entry with the longest prefix that ends at a
// folder boundary ("/home/ann" holds "/home/ann/web", not "/home/anne").
// "" when none holds it.
QString driveOf(const QString &path, const QStringList &drives);

// The folders directly in a folder, by name; hidden ones (".name") left out.
QStringList subfolderNames(const QString &folder);

// The files directly in a folder that match the pattern, by name. The
// pattern may list several, separated by ";" ("*.htm;*.txt"); each follows
// the directory walker's rules (any case, "*.htm" also finds "a.html").
// Hidden files (".name") are never listed.
QStringList matchingFileNames(const QString &folder, const QString &pattern);
