#include "CommonFiles.h"
#include "ErrorReport.h"
#include "ProgramFolder.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

std::optional<QString> readWholeFile(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decodeText(bytes).text;
}

bool fileExists(const QString &path)
{
    // No file has an empty name or a NUL in it (the system would read the
    // name only up to the NUL).
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) == 0)
        return S_ISREG(info.st_mode);
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return false;
    if (error == ENAMETOOLONG)
        reportError(QStringLiteral("52"), QStringLiteral("Bad file name or number"));
    else
        reportError(QStringLiteral("75"), QStringLiteral("Path/File access error"));
    return false;
}

QStringList getTemplateNames()
{
    const QDir folder(programFolder() + QStringLiteral("/Templates"));
    QStringList names;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // Letter case counts in file names here: the dialogs rebuild each
        // path as name + ".tpl", so only that ending names a template.
        if (name.size() > 4 && name.endsWith(QLatin1String(".tpl")))
            names.append(name.chopped(4));
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
