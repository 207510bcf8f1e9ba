#include "CommonFiles.h"
#include "ErrorReport.h"
#include "ProgramFolder.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QString> readWholeFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return decodeText(*bytes).text;
}

std::optional<QByteArray> readFileBytes(const QString &path)
{
    return readFileBytes(path, std::numeric_limits<qsizetype>::max(), {});
}

std::optional<QByteArray> readFileBytes(const QString &path, qsizetype piece,
                                        const std::function<bool(qint64 got, qint64 size)> &step)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Without O_NONBLOCK a FIFO put in the file's place since the stat
    // would hold the open until some program writes to it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Read straight into the array, sized for the file and one byte more,
    // so that the read which finds the end needs no growing: searching a
    // folder reads thousands of files, and a QFile doubles the cost of each.
    // A file that grows meanwhile is still read to its end.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(qMin(bytes.size() - got, piece)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
        if (step && !step(got, qint64(info.st_size))) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

FileKind fileKind(const QString &path)
{
    // No file has an empty name or a NUL in it (the system would read the
    // name only up to the NUL).
    if (path.isEmpty() || path.contains(QChar(0)))
        return FileKind::Nothing;
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) == 0)
        return S_ISREG(info.st_mode) ? FileKind::File : FileKind::Other;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return FileKind::Nothing;
    if (error == ENAMETOOLONG)
        reportError(QStringLiteral("52"), QStringLiteral("Bad file name or number"));
    else
        reportError(QStringLiteral("75"), QStringLiteral("Path/File access error"));
    return FileKind::Nothing;
}

bool fileExists(const QString &path)
{
    return fileKind(path) == FileKind::File;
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
