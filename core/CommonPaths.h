#pragma once
// Relative paths for the links and images the dialogs write, and the
// folder the file dialogs start in when the user has chosen none.

#include <QString>

// The path to write for a link from the document to the target: relative to
// the document's folder when both lie on the same drive, else the target
// unchanged. "/" paths compare letter case as the file system does and are
// written with "/"; paths with a drive letter or "\\server" (typed by the
// user) compare without regard to case and are written with "\", or "/" when
// slashSetting (the value of the setting User/Slash) is "True". A document
// path that is not a path (an untitled document's name) or a target that is
// not an absolute path (an address, a bare name) gives the target unchanged.
// Computed from its arguments alone.
QString makeRelativePath(const QString &documentPath, const QString &targetPath, const QString &slashSetting);

// The same with the setting User/Slash as stored; an untitled active
// document gives the target unchanged.
QString makeRelativePath(const QString &documentPath, const QString &targetPath);

// True when the setting User/relPath (default "True") is exactly "True".
bool useRelativePaths();

// The first folder of the file dialogs and the quick-file pane when no
// initial folder is stored: the user's home folder. (The program folder,
// where templates, scripts and help live, is no place for the user's pages.)
QString defaultFirstFolder();
