#include "TextFileRewrite.h"

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonFiles.h"
#include "TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace {

// At most this many new bytes wait beside their files: a run over more
// needs no more room on the disk than that for its temporary files.
const qint64 kMostWaitingBytes = qint64(64) << 20;

// The file the path finally names, or "" when it names nothing.
QString finalPath(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// A file read and its text changed, not yet written.
struct ChangedFile {
    RewriteOutcome outcome = RewriteOutcome::Failed;
    QString why;       // when it is not to be written
    QByteArray bytes;  // the new bytes, when outcome is Written
    FileStamp asRead;
    CDocument *document = nullptr;
};

ChangedFile failed(const QString &why)
{
    ChangedFile changed;
    changed.why = why;
    return changed;
}

QString notRead(int error)
{
    return QStringLiteral("It could not be read: ") + qt_error_string(error) + QLatin1Char('.');
}

// Why the file was not written, from the error FileBatch tells.
QString notWritten(int error)
{
    if (error == 0)
        return QStringLiteral("Another program changed or removed it after it was read; its bytes are as that "
                              "program left them.");
    return QStringLiteral("It could not be written: ") + qt_error_string(error) + QLatin1Char('.');
}

// The file the path names, links followed.
ChangedFile changeFile(const QString &path, const TextChange &change)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return failed(notRead(errno));
    if (!S_ISREG(info.st_mode))
        return failed(QStringLiteral("It is not an ordinary file."));
    // Renaming over a file needs no write permission on it, and root may
    // write anything: the mode alone says whether the user wants it kept.
    ChangedFile changed;
    if (!(info.st_mode & S_IWUSR)) {
        changed.outcome = RewriteOutcome::ReadOnly;
        changed.why = QStringLiteral("The file is read-only.");
        return changed;
    }
    changed.asRead = fileStampOf(info);
    changed.document = documentShowingFile(path);
    if (changed.document && !changed.document->IsSaved()) {
        changed.outcome = RewriteOutcome::OpenUnsaved;
        changed.why = QStringLiteral("It is open in the editor with changes not yet saved.");
        return changed;
    }

    errno = 0;
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return failed(errno ? notRead(errno) : QStringLiteral("It could not be read."));
    DecodedText decoded = decodeText(*bytes);
    QString text = std::move(decoded.text);
    if (!change(text)) {
        changed.outcome = RewriteOutcome::Unchanged;
        return changed;
    }
    // A file read as Latin-1 written as UTF-8 would change every other
    // non-ASCII byte of it: that is for the user to choose, in the editor.
    if (decoded.format.encoding == TextEncoding::Latin1 && !fitsLatin1(text)) {
        changed.outcome = RewriteOutcome::NotInEncoding;
        changed.why = QStringLiteral("It is encoded as Latin-1, which cannot hold the new text.");
        return changed;
    }
    changed.bytes = encodeText(text, decoded.breaks, decoded.format);
    changed.outcome = changed.bytes == *bytes ? RewriteOutcome::Unchanged : RewriteOutcome::Written;
    return changed;
}

RewriteOutcome tell(const ChangedFile &changed, QString *why)
{
    if (why)
        *why = changed.why;
    return changed.outcome;
}

// A document still showing the file as it was read takes its new bytes.
void showNewBytes(CDocument *document, const QByteArray &bytes)
{
    if (document && document->IsSaved())
        document->reloadBytes(bytes);
}

} // namespace

CDocument *documentShowingFile(const QString &path)
{
    if (!objDocManager || objDocManager->MyDocuments().Count() == 0)
        return nullptr;
    const QString target = finalPath(path);
    if (target.isEmpty())
        return nullptr;
    for (CDocument *document : objDocManager->MyDocuments().items())
        if (!document->IsUntitled() && finalPath(document->LongFileName()) == target)
            return document;
    return nullptr;
}

RewriteOutcome rewriteTextFile(const QString &path, const TextChange &change, QString *why)
{
    const ChangedFile changed = changeFile(path, change);
    if (changed.outcome != RewriteOutcome::Written)
        return tell(changed, why);
    int error = 0;
    if (!saveWholeFile(path, changed.bytes, &error)) {
        if (why)
            *why = notWritten(error);
        return RewriteOutcome::Failed;
    }
    showNewBytes(changed.document, changed.bytes);
    if (why)
        why->clear();
    return RewriteOutcome::Written;
}

TextFileRewrites::TextFileRewrites(Done done, std::function<void()> whileWaiting)
    : m_done(std::move(done)), m_whileWaiting(std::move(whileWaiting))
{
}

TextFileRewrites::~TextFileRewrites() = default;

RewriteOutcome TextFileRewrites::rewrite(const QString &path, const TextChange &change, QString *why)
{
    if (m_batch.holds(path))
        commit();
    const ChangedFile changed = changeFile(path, change);
    if (changed.outcome != RewriteOutcome::Written)
        return tell(changed, why);
    if (why)
        why->clear();
    switch (m_batch.stage(path, [&changed](QIODevice &file) {
        return file.write(changed.bytes) == changed.bytes.size();
    }, changed.asRead)) {
    case FileBatch::Staged::Failed:
        if (why)
            *why = notWritten(m_batch.lastError());
        return RewriteOutcome::Failed;
    case FileBatch::Staged::Written:
        showNewBytes(changed.document, changed.bytes);
        break;
    case FileBatch::Staged::Staged:
        if (changed.document)
            m_shown.push_back({path, changed.document, changed.bytes});
        if (m_batch.bytes() >= kMostWaitingBytes)
            commit();
        break;
    }
    return RewriteOutcome::Written;
}

void TextFileRewrites::commit()
{
    std::vector<Shown> shown;
    shown.swap(m_shown);
    m_batch.commit(
        [this, &shown](const QString &path, bool written) {
            for (const Shown &file : shown)
                if (written && file.path == path)
                    showNewBytes(file.document, file.bytes);
            m_whyNotWritten = written ? QString() : notWritten(m_batch.lastError());
            if (m_done)
                m_done(path, written);
            m_whyNotWritten.clear();
        },
        m_whileWaiting);
}
