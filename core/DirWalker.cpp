/*
 * Lists the files of a folder tree that match a pattern, calling ItemFound for each. FindFiles
 * checks the top folder, then pops folders from a stack: it sorts each folder's entries by name,
 * reports its matching files, and pushes its subfolders in reverse so the first by name is listed
 * next. matchesFilePattern judges each file with wildcardMatch plus two extra rules for ".*" and
 * three-letter extensions. A handler that sets the cancel flag stops the walk.
 */
#include "DirWalker.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <vector>

namespace {

// Compares case-folded, so "A" matches "a".
bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// "*" any run of characters, "?" any one character, without regard to case.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    // Greedy with backtracking: on a mismatch after a "*", the star takes one more name character
    // and the pattern resumes just after it. For "ab.htm" against "*.htm", the star takes "a",
    // then "ab", before "." matches.
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;   // pattern position after the last "*"
    qsizetype starName = 0;  // name position that "*" has reached
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starAt = ++p;
            starName = n;
        } else if (p < pattern.size() && (pattern.at(p) == QLatin1Char('?') || sameLetter(pattern.at(p), name.at(n)))) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "a" matches "a*".
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool lessByName(const QFileInfo &a, const QFileInfo &b)
{
    const int c = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
    // Names equal without regard to case are ordered case-sensitively, which keeps the order the
    // same from run to run.
    return c != 0 ? c < 0 : a.fileName() < b.fileName();
}

} // namespace

bool matchesFilePattern(const QString &fileName, const QString &pattern)
{
    if (pattern.isEmpty())
        return false;
    if (wildcardMatch(fileName, pattern))
        return true;
    // "*.*" and "name.*" also take names without any extension.
    if (pattern.endsWith(QLatin1String(".*")) && !fileName.contains(QLatin1Char('.'))
        && wildcardMatch(fileName, QStringView(pattern).chopped(2)))
        return true;
    // A three-letter extension also matches longer extensions beginning
    // with it, as the platform's short names ("A~1.HTM" for "a.html") made
    // every such pattern match.
    const qsizetype patternDot = pattern.lastIndexOf(QLatin1Char('.'));
    const qsizetype nameDot = fileName.lastIndexOf(QLatin1Char('.'));
    if (patternDot < 0 || nameDot < 0)
        return false;
    const QStringView patternExt = QStringView(pattern).mid(patternDot + 1);
    const QStringView nameExt = QStringView(fileName).mid(nameDot + 1);
    // Only an exact three-character extension without "*" qualifies. For "*.htm" against "a.html",
    // "htm" matches the first three letters of "html", and "a" matches "*".
    if (patternExt.size() != 3 || patternExt.contains(QLatin1Char('*')) || nameExt.size() <= 3)
        return false;
    return wildcardMatch(nameExt.left(3), patternExt)
           && wildcardMatch(QStringView(fileName).left(nameDot), QStringView(pattern).left(patternDot));
}

DirWalker::DirWalker(QObject *parent) : QObject(parent) {}

void DirWalker::FindFiles(const QString &folder, const QString &pattern, int depth)
{
    const QFileInfo top(folder);
    if (folder.isEmpty() || !top.isDir())
        throw RuntimeError(ErrNo::PathNotFound, QStringLiteral("Path not found"));
    if (!top.isReadable() || !top.isExecutable())
        throw RuntimeError(75, QStringLiteral("Path/File access error"));

    QString start = folder;
    // The paths built below are joined by plain concatenation.
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');

    // Folders still to list, the next one last.
    std::vector<QString> pending{start};
    bool cancel = false;
    while (!pending.empty() && !cancel) {
        const QString path = pending.back();
        pending.pop_back();
        QFileInfoList entries = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        // NoSort plus this sort gives the same case-insensitive order on every file system.
        std::sort(entries.begin(), entries.end(), lessByName);

        QStringList subfolders;
        for (const QFileInfo &entry : entries) {
            if (entry.isDir()) {
                // Linked folders are not entered, so a loop of links cannot trap the walk.
                if (!entry.isSymLink())
                    subfolders.append(path + entry.fileName() + QLatin1Char('/'));
            } else if (entry.isFile() && matchesFilePattern(entry.fileName(), pattern)) {
                emit ItemFound(path, entry.fileName(), cancel);
                // The break ends this folder; the loop condition ends the rest.
                if (cancel)
                    break;
            }
        }
        // Only depth 0 descends; any other depth lists the top folder alone. The reverse push puts
        // the first subfolder by name on top of the stack, so it is listed next.
        if (depth == 0)
            for (auto it = subfolders.crbegin(); it != subfolders.crend(); ++it)
                pending.push_back(*it);
    }
}
