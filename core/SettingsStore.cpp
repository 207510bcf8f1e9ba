#include "SettingsStore.h"

#include "CDocument.h"
#include "CommonFiles.h"
#include "Ui.h"
#include "WholeFileWrite.h"
#include "WriteJournal.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString g_path;
std::unique_ptr<QSettings> g_settings;
int g_batches = 0;
bool g_unwritten = false;
// Off while a change is written that its caller checks and reports.
bool g_reportFailures = true;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The files the user was told of in this run, each once.
QSet<QString> &toldOf(const char *what)
{
    static QHash<QByteArray, QSet<QString>> told;
    return told[what];
}

bool tellOnce(const char *what, const QString &path)
{
    QSet<QString> &told = toldOf(what);
    if (told.contains(path))
        return false;
    told.insert(path);
    return true;
}

// Whether the bytes are no settings file: its writer puts no control
// character in it but line ends (and a hand may add tabs), nor bytes that
// are no UTF-8 where the settings reader finds no settings either. A file
// cut off in the middle is still one: it is read as far as it goes.
bool unreadable(const QString &path, const QByteArray &bytes)
{
    const auto control = [](char c) { return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; };
    if (std::any_of(bytes.cbegin(), bytes.cend(), control))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = utf8.decode(bytes);
    return utf8.hasError() && QSettings(path, QSettings::IniFormat).status() == QSettings::FormatError;
}

// A settings file that cannot be read is moved aside under a visible name,
// never removed, and the store starts afresh, so that the changes made from
// now on are kept; the user is told. Where it cannot be moved he is told
// why, once a run.
void setAsideUnreadable(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes || bytes->isEmpty() || !unreadable(path, *bytes))
        return;
    int error = 0;
    for (int n = 1; n <= 100; ++n) {
        const QString aside = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        if (renameWithoutReplacing(path, aside)) {
            beep();
            msgBox(MsgIcon::Exclamation, MsgButtons::OK,
                   QStringLiteral("The settings file [") + path + QStringLiteral("] could not be read. It was moved to [")
                       + aside + QStringLiteral("], and Tagloom starts with new settings."),
                   QStringLiteral("Settings File Error"));
            return;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    if (!tellOnce("unreadable", path))
        return;
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("The settings file [") + path + QStringLiteral("] could not be read, nor moved aside: ")
               + reasonOf(error) + QStringLiteral("."),
           QStringLiteral("Settings File Error"));
}

QSettings &settings()
{
    if (!g_settings) {
        const QString path = SettingsStore::filePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        setAsideUnreadable(path);
        g_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return *g_settings;
}

// Why the settings file cannot be written, as the system says it. The
// settings writer does not say: a write of that many bytes of our own
// beside the file (or, where its folder takes none, the file's own right to
// be written) asks the system again.
QString writeFailureReason(const QString &path, qint64 size)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(native(folder).constData(), W_OK) != 0) {
        if (::access(native(path).constData(), W_OK) != 0)
            return reasonOf(errno);
    } else {
        WriteJournal::enterFolder(folder);
        QByteArray probe = WriteJournal::temporaryTemplate(folder, QFileInfo(path).fileName());
        const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
        if (fd < 0)
            return reasonOf(errno);
        const QByteArray lines(size, '\n');
        qint64 done = 0;
        ssize_t written = 0;
        while (done < size && (written = ::write(fd, lines.constData() + done, size_t(size - done))) > 0)
            done += written;
        const bool synced = done == size && ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        ::unlink(probe.constData());
        if (!synced)
            return reasonOf(error);
    }
    struct statvfs room;
    if (::statvfs(native(folder).constData(), &room) == 0 && qint64(room.f_bavail) * qint64(room.f_frsize) < size)
        return reasonOf(ENOSPC);
    return QStringLiteral("the file on the disk does not hold what was written");
}

// A change of the settings that did not reach the file is told once a run,
// with the system's reason; the changes stay in the store and go to the
// file with the next one that it takes.
void tellWriteFailure(const QString &path)
{
    if (!g_reportFailures || !tellOnce("unwritten", path))
        return;
    const qint64 size = QFileInfo(path).size() + 4096;
    const QString reason = writeFailureReason(path, size);
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("An error occurred while writing the settings file [") + path + QStringLiteral("]: ") + reason
               + QStringLiteral(".\r\n\r\nChanged settings are kept while Tagloom runs, and written when the file "
                                "can take them."),
           QStringLiteral("Settings Save Error"));
}

// Whether the file on disk holds what the settings object holds. Qt's
// writer takes a short write (a full disk, a file-size limit) for a whole
// one and renames the cut file into place without a word; reading a copy of
// the file back is how such a write shows. The copy has a path of its own,
// so Qt's cache of the file is not what is read.
bool fileHoldsSettings(QSettings &s)
{
    QFile file(s.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return s.allKeys().isEmpty();  // nothing to write makes no file
    const QByteArray bytes = file.readAll();
    QTemporaryDir dir;
    if (!dir.isValid())
        return true;  // nothing to compare with: take the writer's word
    const QString copyPath = dir.filePath(QStringLiteral("copy.conf"));
    QFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
        return true;
    copy.close();
    const QSettings disk(copyPath, QSettings::IniFormat);
    const QStringList keys = s.allKeys();
    if (disk.allKeys().size() != keys.size())
        return false;
    return std::all_of(keys.cbegin(), keys.cend(),
                       [&](const QString &key) { return disk.value(key) == s.value(key); });
}

// Set when a write was cut short and the file got its old bytes back.
bool g_writeCut = false;

// Writes the pending changes; false when the file did not take them. A
// write cut short (a full disk) leaves the file as it was before, not a
// file that lost its later sections.
bool syncChecked(QSettings &s)
{
    const QString path = s.fileName();
    QByteArray oldBytes;
    QFile old(path);
    const bool hadFile = old.open(QIODevice::ReadOnly);
    if (hadFile)
        oldBytes = old.readAll();
    old.close();
    s.sync();
    // A file damaged before (a cut-off tail) reads as far as it goes and
    // leaves the settings object with a format error for good: that error
    // says nothing of this write, which the file itself tells.
    if (s.status() == QSettings::AccessError)
        return false;
    if (fileHoldsSettings(s))
        return true;
    g_writeCut = true;
    if (hadFile)
        saveWholeFile(path, oldBytes);
    else
        QFile::remove(path);
    return false;
}

// Writes the pending changes; a file that does not take them is told of.
void syncTold(QSettings &s)
{
    if (!syncChecked(s))
        tellWriteFailure(s.fileName());
}

// Puts the changes on the disk, or leaves that to the end of the batch.
void written(QSettings &s)
{
    if (g_batches > 0)
        g_unwritten = true;
    else
        syncTold(s);
}

// QSettings reads "/" and "\" in a key as group separators; anything that
// is not a plain letter, digit, blank, "_", "-" or "." is written as %XX of
// its UTF-8 bytes so that every key comes back as it was given.
QString encodeKey(const QString &key)
{
    QString out;
    const QByteArray utf8 = key.toUtf8();
    for (char c : utf8) {
        const uchar u = uchar(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '-' || u == '.')
            out += QLatin1Char(c);
        else
            out += QLatin1Char('%') + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return out;
}

QString decodeKey(const QString &stored)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(stored.toLatin1()));
}

// The stored (encoded) name of an existing key matching regardless of case.
QString findStoredKey(QSettings &s, const QString &key)
{
    const QString exact = encodeKey(key);
    if (s.contains(exact))
        return exact;
    const QStringList keys = s.childKeys();
    for (const QString &stored : keys) {
        if (decodeKey(stored).compare(key, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return QString();
}

class GroupScope {
public:
    GroupScope(QSettings &s, const QString &section) : m_s(s) { m_s.beginGroup(encodeKey(section)); }
    ~GroupScope() { m_s.endGroup(); }

private:
    QSettings &m_s;
};

QString valueText(const QVariant &value)
{
    // A value written by hand as a list ("a, b") reads back as its text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// Runs a change of a section that writes the file. When the file refuses
// it, the section is put back as the file holds it (the settings object
// and the file cache Qt keeps behind it would otherwise go on showing the
// change), a file cut short by the write gets its old bytes back, and the
// answer is false.
bool changeWritten(const QString &section, const std::function<void()> &change)
{
    QSettings &s = settings();
    syncTold(s);
    // The caller says what became of its own change.
    g_reportFailures = false;
    struct Reported {
        ~Reported() { g_reportFailures = true; }
    } reported;
    QByteArray oldBytes;
    const QString path = s.fileName();
    if (QFile old(path); old.open(QIODevice::ReadOnly))
        oldBytes = old.readAll();
    QList<QPair<QString, QVariant>> before;
    {
        GroupScope group(s, section);
        const QStringList keys = s.childKeys();
        for (const QString &stored : keys)
            before.append({stored, s.value(stored)});
    }
    g_writeCut = false;
    change();
    const bool cut = g_writeCut;
    if (s.status() != QSettings::AccessError && !cut)
        return true;
    s.remove(encodeKey(section));
    {
        GroupScope group(s, section);
        for (const auto &[stored, value] : before)
            s.setValue(stored, value);
    }
    // A settings object keeps its first error: the next change starts with
    // a fresh one.
    g_settings.reset();
    if (cut)
        saveWholeFile(path, oldBytes);
    return false;
}

} // namespace

namespace SettingsStore {

QString filePath()
{
    if (!g_path.isEmpty())
        return g_path;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Tagloom/Tagloom.conf");
}

void setFilePath(const QString &path)
{
    if (g_settings)
        syncTold(*g_settings);
    g_settings.reset();
    g_path = path;
}

QString getSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings &s = settings();
    GroupScope group(s, section);
    const QString stored = findStoredKey(s, key);
    if (stored.isEmpty())
        return defaultValue;
    return valueText(s.value(stored));
}

bool hasSetting(const QString &section, const QString &key)
{
    QSettings &s = settings();
    GroupScope group(s, section);
    return !findStoredKey(s, key).isEmpty();
}

void saveSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings &s = settings();
    {
        GroupScope group(s, section);
        const QString stored = findStoredKey(s, key);
        if (!stored.isEmpty() && stored != encodeKey(key))
            s.remove(stored);
        s.setValue(encodeKey(key), value);
    }
    written(s);
}

void deleteSetting(const QString &section, const QString &key)
{
    QSettings &s = settings();
    {
        GroupScope group(s, section);
        const QString stored = findStoredKey(s, key);
        if (stored.isEmpty())
            return;
        s.remove(stored);
    }
    written(s);
}

bool trySaveSetting(const QString &section, const QString &key, const QString &value)
{
    return changeWritten(section, [&] { saveSetting(section, key, value); });
}

bool tryDeleteSetting(const QString &section, const QString &key)
{
    return changeWritten(section, [&] { deleteSetting(section, key); });
}

void deleteSection(const QString &section)
{
    QSettings &s = settings();
    s.remove(encodeKey(section));
    written(s);
}

void replaceSection(const QString &section, const QList<QPair<QString, QString>> &entries)
{
    QSettings &s = settings();
    s.remove(encodeKey(section));
    {
        GroupScope group(s, section);
        for (const auto &entry : entries)
            s.setValue(encodeKey(entry.first), entry.second);
    }
    written(s);
}

QList<QPair<QString, QString>> getAllSettings(const QString &section)
{
    QSettings &s = settings();
    GroupScope group(s, section);
    QList<QPair<QString, QString>> result;
    const QStringList keys = s.childKeys();
    for (const QString &stored : keys)
        result.append({decodeKey(stored), valueText(s.value(stored))});
    std::stable_sort(result.begin(), result.end(),
                     [](const auto &a, const auto &b) { return keyLessThan(a.first, b.first); });
    return result;
}

long getLongSetting(const QString &section, const QString &key, long defaultValue, long min, long max)
{
    bool ok = false;
    const qlonglong value = getSetting(section, key).trimmed().toLongLong(&ok);
    if (!ok || value < min || value > max)
        return defaultValue;
    return long(value);
}

WriteBatch::WriteBatch()
{
    ++g_batches;
}

WriteBatch::~WriteBatch()
{
    if (--g_batches > 0 || !g_unwritten)
        return;
    g_unwritten = false;
    syncTold(settings());
}

bool keyLessThan(const QString &a, const QString &b)
{
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a.at(i).isDigit(), db = b.at(j).isDigit();
        if (da && db) {
            int ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Compare the runs as numbers: strip leading zeros, then length, then digits.
            QStringView ra = QStringView(a).mid(i, ei - i), rb = QStringView(b).mid(j, ej - j);
            while (ra.size() > 1 && ra.front() == QLatin1Char('0'))
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == QLatin1Char('0'))
                rb = rb.mid(1);
            if (ra.size() != rb.size())
                return ra.size() < rb.size();
            const int c = ra.compare(rb);
            if (c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const int c = QString::compare(QString(a.at(i)), QString(b.at(j)), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    return (a.size() - i) < (b.size() - j);
}

} // namespace SettingsStore
