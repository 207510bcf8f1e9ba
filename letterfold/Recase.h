#pragma once
// Changing the letter case of a file's name, apart from the window.

#include <QString>
#include <QStringList>
#include <functional>

namespace letterfold {

enum class LetterCase { Lower, Upper };

// The path with the file's own name in the given case; the folders stay
// as they are, since here they are told apart by their case.
QString recasedPath(const QString &path, LetterCase letterCase);

enum class RecaseOutcome {
    Renamed,        // the file now has the new name
    AlreadyInCase,  // nothing to do: the name already had the case
    Failed          // gone, refused by the file system, or the new name is taken
};

// Renames one file to its recased name. Never replaces another file: when
// the new name belongs to a different file, the rename fails.
RecaseOutcome recaseFile(const QString &path, LetterCase letterCase);

// Recases every path in order and answers the ones that failed, in order.
// A path listed again after its file was renamed counts as done; any other
// path whose file is gone fails. beforeEach is called with each path before
// its rename.
QStringList recaseFiles(const QStringList &paths, LetterCase letterCase,
                        const std::function<void(const QString &)> &beforeEach = {});

} // namespace letterfold
