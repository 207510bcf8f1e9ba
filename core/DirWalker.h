#pragma once
// Lists the files of a folder that match a file pattern, with or without
// the folders below it, raising ItemFound for each one before FindFiles
// returns. Patterns follow the wildcard rules of the original platform:
// "*" and "?", no letter case, and a pattern whose extension has three
// letters also matches longer extensions that begin with them ("*.htm"
// finds "a.html").
//
// Files come in a stable order: a folder's files by name, then each of its
// folders by name. Symbolic links to files are reported as files; links to
// folders are not followed, so a link loop cannot trap the walk.

#include <QObject>
#include <QString>

class DirWalker : public QObject {
    Q_OBJECT
public:
    explicit DirWalker(QObject *parent = nullptr);

    // folder: the folder to list, normally ending with "/"; pattern: one
    // file pattern; depth: 1 = the folder itself only, 0 = the folder and
    // every folder below it. A folder that does not exist is the error
    // "Path not found" (76); one that cannot be read "Path/File access
    // error" (75). Folders below it that cannot be read are passed over.
    void FindFiles(const QString &folder, const QString &pattern, int depth);

signals:
    // sPath: the file's folder, ending with "/"; sFileName: its name. A
    // handler that sets fCancel ends the walk. Raised synchronously: connect
    // it directly.
    void ItemFound(const QString &sPath, const QString &sFileName, bool &fCancel);
};

// True when the file name matches the pattern by the rules above.
bool matchesFilePattern(const QString &fileName, const QString &pattern);
