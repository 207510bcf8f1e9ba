#include "TextFileRewrite.h"

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonFiles.h"
#include "TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The file the path finally names, or "" when it names nothing.
QString finalPath(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

CDocument *documentShowingFile(const QString &path)
{
    if (!objDocManager)
        return nullptr;
    const QString target = finalPath(path);
    if (target.isEmpty())
        return nullptr;
    for (CDocument *document : objDocManager->MyDocuments().items())
        if (!document->IsUntitled() && finalPath(document->LongFileName()) == target)
            return document;
    return nullptr;
}

RewriteOutcome rewriteTextFile(const QString &path, const std::function<bool(QString &text)> &change,
                               const TextFileWriter &write)
{
    const QString target = finalPath(path);
    struct stat info;
    if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return RewriteOutcome::Failed;
    // Renaming over a file needs no write permission on it, and root may
    // write anything: the mode alone says whether the user wants it kept.
    if (!(info.st_mode & S_IWUSR))
        return RewriteOutcome::ReadOnly;
    CDocument *document = documentShowingFile(target);
    if (document && !document->IsSaved())
        return RewriteOutcome::OpenUnsaved;

    const std::optional<QByteArray> bytes = readFileBytes(target);
    if (!bytes)
        return RewriteOutcome::Failed;
    DecodedText decoded = decodeText(*bytes);
    QString text = std::move(decoded.text);
    if (!change(text))
        return RewriteOutcome::Unchanged;
    // A file read as Latin-1 written as UTF-8 would change every other
    // non-ASCII byte of it.
    if (!decoded.format.utf8 && !fitsLatin1(text))
        return RewriteOutcome::Failed;
    const QByteArray written = encodeText(text, decoded.breaks, decoded.format);
    if (written == *bytes)
        return RewriteOutcome::Unchanged;
    if (!(write ? write(target, written) : saveWholeFile(target, written)))
        return RewriteOutcome::Failed;
    if (document)
        document->reloadBytes(written);
    return RewriteOutcome::Written;
}
