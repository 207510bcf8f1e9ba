#pragma once
// The folder picker: GetFolder shows a folder chooser owned by a window,
// with a title as its prompt, and writes the chosen folder's full path into
// the caller's buffer, ended by a NUL character. The caller prepares the
// buffer as 256 NUL characters and takes its text up to the first NUL; an
// empty text means that no folder was chosen.

#include <QString>

class QWidget;

constexpr int FolderBufferLength = 256;

// A buffer as callers prepare it: 256 NUL characters.
QString emptyFolderBuffer();

// Writes the chosen folder and a NUL at the start of the buffer, or a NUL
// alone when the user chose nothing. A path that does not fit lengthens the
// buffer rather than being cut short (a shortened path names another
// folder).
void GetFolder(QWidget *owner, const QString &title, QString &buffer);

// The buffer's text up to, and without, its first NUL.
QString folderBufferText(const QString &buffer);

// The folder picker with the title, owned by the window; "" when the user
// cancelled.
QString browseForFolder(const QString &title, QWidget *owner);
