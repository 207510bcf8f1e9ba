/*
 * Maps folders on disk to web addresses, read from and written back to a text file of
 * "folder|address" lines. It turns a file path into the address of its document and pushes those
 * addresses to every open document. The format the file was read in is kept, so a write uses the
 * same encoding, with LF line ends. Failures are reported by return value; the caller may show the
 * message boxes given here. The free setEnforceVDirs stores the switch in the settings and then
 * passes it to the global manager.
 */
#include "CVirtualDirManager.h"

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonFiles.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "Ui.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QChar kSeparator = QLatin1Char('|');

// A field the file can hold: a "|" would split it, a line break end it.
bool fitsOneField(const QString &text)
{
    return !text.contains(kSeparator) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

} // namespace

// Emits even when the value does not change.
void CVirtualDirManager::setEnforceVDirs(bool enforce)
{
    m_enforceVDirs = enforce;
    emit EnforceVDirsChanged(enforce);
}

bool CVirtualDirManager::ReadVDirs()
{
    // No file is configured, so there is nothing to read; that counts as success.
    if (m_vdirFilePath.isEmpty())
        return true;
    if (QFileInfo(m_vdirFilePath).isDir())
        return false;
    QFile file(m_vdirFilePath);
    // A missing file is created empty; the result says whether that worked.
    if (!file.exists())
        return file.open(QIODevice::WriteOnly);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    const DecodedText decoded = decodeText(bytes);
    m_fileFormat = decoded.format;

    // Empty text splits into one empty line, which is dropped, so an empty file reads as success
    // with no mappings.
    QStringList lines = decoded.text.split(QLatin1Char('\n'));
    // The last line's break ends it; it starts no empty line after it.
    if (lines.last().isEmpty())
        lines.removeLast();
    bool everyLineRead = true;
    for (const QString &line : std::as_const(lines)) {
        if (!line.contains(kSeparator)) {
            everyLineRead = false;
            continue;
        }
        // Only the first two pieces are used: "a|b|c" maps a to b. The folder is also the key, so
        // a repeated folder shows a warning and the first mapping stays; any other error goes on
        // to the caller.
        const QStringList pieces = line.split(kSeparator);
        const QString &folder = pieces.at(0);
        try {
            m_virtualDirectories.Add(folder, pieces.at(1), folder);
        } catch (const RuntimeError &e) {
            if (e.number() != ErrNo::DuplicateKey)
                throw;
            DuplicateMapping(folder);
        }
    }
    // Lines without a "|" are skipped but make the result false.
    return everyLineRead;
}

bool CVirtualDirManager::WriteVDirs()
{
    if (m_vdirFilePath.isEmpty())
        return true;
    const QList<CVDir *> dirs = m_virtualDirectories.NewEnum();
    // With no mappings the file is deleted rather than written empty.
    if (dirs.isEmpty())
        return !fileExists(m_vdirFilePath) || QFile::remove(m_vdirFilePath);
    QString text;
    for (const CVDir *dir : dirs) {
        // Returns before writing anything, so the old file stays as it was.
        if (!fitsOneField(dir->FileSystemPath()) || !fitsOneField(dir->URL()))
            return false;
        text += dir->FileSystemPath() + kSeparator + dir->URL() + QLatin1Char('\n');
    }
    TextFormat format = m_fileFormat;
    format.lineEnd = LineBreak::Lf;
    return saveWholeFile(m_vdirFilePath, encodeText(text, format));
}

// The first mapping in enumeration order whose folder starts the path wins. The comparison is
// case-sensitive, and the leading slashes of the rest are removed: "/srv/web" with
// "/srv/web/a.html" gives rest "a.html".
const CVDir *CVirtualDirManager::mappingHolding(const QString &path, QString *rest) const
{
    const QChar slash = QLatin1Char('/');
    for (const CVDir *dir : m_virtualDirectories.NewEnum()) {
        const QString folder = dir->FileSystemPath();
        if (folder.isEmpty() || !path.startsWith(folder))
            continue;
        *rest = path.mid(folder.size());
        // "/srv/web" does not hold "/srv/website/a.html".
        if (!rest->isEmpty() && !rest->startsWith(slash) && !folder.endsWith(slash))
            continue;
        while (rest->startsWith(slash))
            rest->remove(0, 1);
        return dir;
    }
    return nullptr;
}

// An unmapped path comes back unchanged. Folder "/srv/web" with address "site/" turns
// "/srv/web/a.html" into "site/a.html"; the folder itself gives the address as stored.
QString CVirtualDirManager::GetVDirForPath(const QString &path) const
{
    const QChar slash = QLatin1Char('/');
    QString rest;
    const CVDir *dir = mappingHolding(path, &rest);
    if (!dir)
        return path;
    QString address = dir->URL();
    if (rest.isEmpty())
        return address;
    while (address.endsWith(slash))
        address.chop(1);
    return address + slash + rest;
}

// Empty when no mapping holds the path.
QString CVirtualDirManager::FolderHolding(const QString &path) const
{
    QString rest;
    const CVDir *dir = mappingHolding(path, &rest);
    return dir ? dir->FileSystemPath() : QString();
}

// Run after the mappings change, so that each open document's address follows them.
void CVirtualDirManager::ReSyncVDirs()
{
    if (!objDocManager)
        throw objectNotSet();
    for (CDocument *document : objDocManager->MyDocuments().items())
        document->setURLForDocument(GetVDirForPath(document->LongFileName()));
}

void CVirtualDirManager::DuplicateMapping(const QString &folder)
{
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK,
           QStringLiteral("You already have a mapping listed for ") + folder
               + QStringLiteral(".\r\nThis duplicate mapping will be ignored."),
           QStringLiteral("Duplicate Mapping"));
}

void CVirtualDirManager::ReadVDirsFailed()
{
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("Unable to read VDirs.txt.  Please consult the online help."),
           QStringLiteral("File read failed"));
}

void CVirtualDirManager::WriteVDirsFailed()
{
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("Unable to write to VDirs.txt.  Please consult the online help."),
           QStringLiteral("File write failed"));
}

// The settings store is written before the manager is checked, so the switch is saved even when no
// manager exists.
void setEnforceVDirs(bool flag)
{
    const QString section = QStringLiteral("User");
    const QString key = QStringLiteral("EnforceVDirs");
    const QString value = flag ? QStringLiteral("1") : QStringLiteral("0");
    // Every start stores the switch back: a store that holds it already
    // is not rewritten (it may be a large file).
    if (SettingsStore::getSetting(section, key) != value)
        SettingsStore::saveSetting(section, key, value);
    if (!objVDirManager)
        throw objectNotSet();
    objVDirManager->setEnforceVDirs(flag);
}
