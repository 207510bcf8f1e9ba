/*
 * Tests the settings store, which reads a file of sections and keys into memory and writes it back
 * after changes. Before each test, init removes the file and points the store at it again. A later
 * call of setFilePath on the same path stands for a new start that sees only what reached the
 * disk. The tests cover how values and keys round-trip and how sections sort. They also cover what
 * happens when the file is cut off or unreadable, or cannot be written because of a size limit, a
 * full disk or a read-only mount. ScopedScriptedUi records the messages and beeps the store gives,
 * and SmallDisk supplies the disk cases when the tests run as root.
 */
#include "EditorTestEnvironment.h"
#include "FileSizeLimit.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Gives the system's text for an error number, in the local encoding, to build the message the
// store is expected to show.
QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A small memory file system of the test's own, which it can fill or make
// read-only; only root mounts one.
class SmallDisk {
public:
    // Creates the folder, then tries to mount a 64k tmpfs on it. If the mount fails, errno is kept
    // for whyNot.
    explicit SmallDisk(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        m_error = m_mounted ? 0 : errno;
    }
    // Only a disk that was mounted is taken down. MNT_DETACH lets the unmount go through even
    // while a file in it is still open.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString whyNot() const { return reasonOf(m_error); }
    // Remounts with the same size and mode, adding MS_RDONLY or leaving it off, so the disk can be
    // made read-only and later writable again. Returns true when the remount succeeds.
    bool setReadOnly(bool readOnly)
    {
        return ::mount("tmpfs", QFile::encodeName(m_folder).constData(), nullptr,
                       MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=64k,mode=0755") == 0;
    }
    // Fills it to the last block; the filler goes with free().
    void fill()
    {
        // Opened unbuffered so that each write reaches the file system at once, and the loop sees
        // the short write when the disk runs out rather than at close.
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            qFatal("cannot fill the small disk");
        const QByteArray block(512, 'f');
        // Writes 512-byte blocks until one is not written whole. If even the open fails, qFatal
        // above ends the whole test run.
        while (filler.write(block) == block.size()) {
        }
    }
    void free() { QFile::remove(m_folder + QStringLiteral("/filler")); }

private:
    QString m_folder;
    // Decides whether the destructor unmounts.
    bool m_mounted = false;
    // The errno from the failed mount, or 0 when the mount succeeded.
    int m_error = 0;
};

} // namespace

// m_dir and m_ui live as long as the test object, so every test shares them. Tests that count
// messages clear the records first.
class TestSettingsStore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The store tells the user of files it cannot read or write.
    ScopedScriptedUi m_ui;

private slots:
    // Runs before each test. Removing the file and setting the path again starts each test from an
    // empty store, even if an earlier test pointed the store somewhere else.
    void init()
    {
        QFile::remove(m_dir.filePath("Tagloom.conf"));
        SettingsStore::setFilePath(m_dir.filePath("Tagloom.conf"));
    }

    void missingKeyGivesDefault()
    {
        // A missing key gives the default passed in, or an empty string when none is passed.
        // hasSetting tells such a default apart from a stored value.
        QCOMPARE(SettingsStore::getSetting("User", "LCase", "x"), QString("x"));
        QCOMPARE(SettingsStore::getSetting("User", "LCase"), QString());
        QVERIFY(!SettingsStore::hasSetting("User", "LCase"));
    }

    // These values hold characters that INI-like formats treat specially, such as quotes,
    // backslashes, commas, a leading @ or blanks at the ends. Each must come back exactly as
    // saved.
    void valuesRoundTripAsText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("bool word") << "True";
        QTest::newRow("number") << "-1";
        QTest::newRow("comma") << "a, b,c";
        QTest::newRow("quotes") << "say \"hi\"";
        QTest::newRow("backslash path") << "C:\\web\\index.html";
        QTest::newRow("at sign") << "@Variant(x)";
        QTest::newRow("leading blank") << "  padded  ";
        QTest::newRow("semicolon and equals") << "a=b;c";
        QTest::newRow("html") << "<A HREF=\"x\">y</A>";
        QTest::newRow("unicode") << QString::fromUtf8("é ü ✓");
        QTest::newRow("empty") << "";
    }
    void valuesRoundTripAsText()
    {
        QFETCH(QString, value);
        SettingsStore::saveSetting("UserStrings", "label", value);
        QCOMPARE(SettingsStore::getSetting("UserStrings", "label", "default"), value);
        // Another process (a new store on the same file) reads the same text.
        SettingsStore::setFilePath(m_dir.filePath("Tagloom.conf"));
        QCOMPARE(SettingsStore::getSetting("UserStrings", "label", "default"), value);
    }

    // Lookups ignore the case of the key. Saving "Name" after "name" changes the one entry instead
    // of adding a second, and a delete in any case removes it.
    void keysAreCaseInsensitive()
    {
        SettingsStore::saveSetting("User", "name", "one");
        QCOMPARE(SettingsStore::getSetting("User", "NAME"), QString("one"));
        SettingsStore::saveSetting("User", "Name", "two");
        const auto all = SettingsStore::getAllSettings("User");
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().second, QString("two"));
        SettingsStore::deleteSetting("User", "NaMe");
        QVERIFY(SettingsStore::getAllSettings("User").isEmpty());
    }

    // Keys come from user text, so characters with a meaning in a settings file, such as slashes,
    // '=', brackets, '%' and '#', must read back as the same key.
    void userTextKeysSurvive_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("slash") << "a/b";
        QTest::newRow("backslash") << "C:\\x";
        QTest::newRow("equals") << "a=b";
        QTest::newRow("bracket") << "[section]";
        QTest::newRow("percent") << "100%";
        QTest::newRow("blank and hash") << "my #1 link";
        QTest::newRow("unicode") << QString::fromUtf8("café");
    }
    void userTextKeysSurvive()
    {
        QFETCH(QString, key);
        SettingsStore::saveSetting("Links", key, "value");
        // Reading the file again makes the key go through being written and read back.
        SettingsStore::setFilePath(m_dir.filePath("Tagloom.conf"));
        const auto all = SettingsStore::getAllSettings("Links");
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().first, key);
        QCOMPARE(SettingsStore::getSetting("Links", key), QString("value"));
    }

    // Keys sort without regard to case, and runs of digits compare as numbers. So file2 comes
    // before file10, even though "10" would sort before "2" as text.
    void sectionInKeyOrderNumbersAsNumbers()
    {
        for (const char *k : {"file10", "file2", "File1", "file9", "alpha"})
            SettingsStore::saveSetting("Recent_Files", k, QString::fromLatin1(k));
        QStringList keys;
        for (const auto &kv : SettingsStore::getAllSettings("Recent_Files"))
            keys << kv.first;
        QCOMPARE(keys, QStringList({"alpha", "File1", "file2", "file9", "file10"}));
    }

    // The last three arguments of getLongSetting act as the default and the allowed range, as the
    // rows show. "-1" lies inside the range and is returned, while "-2", text, an empty value, a
    // fraction and a number too large all give the default 7.
    void badNumbersReadAsDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<long>("expected");
        QTest::newRow("good") << "255" << 255L;
        QTest::newRow("minus one") << "-1" << -1L;
        QTest::newRow("text") << "red" << 7L;
        QTest::newRow("empty") << "" << 7L;
        QTest::newRow("too big") << "99999999999" << 7L;
        QTest::newRow("below range") << "-2" << 7L;
        QTest::newRow("fraction") << "1.5" << 7L;
    }
    void badNumbersReadAsDefault()
    {
        QFETCH(QString, stored);
        QFETCH(long, expected);
        SettingsStore::saveSetting("User", "BGColor", stored);
        QCOMPARE(SettingsStore::getLongSetting("User", "BGColor", 7, -1, 0xFFFFFF), expected);
    }

    // Deleting one section leaves the entries of another untouched.
    void deleteSectionRemovesOnlyIt()
    {
        SettingsStore::saveSetting("Browsers", "a", "1");
        SettingsStore::saveSetting("User", "b", "2");
        SettingsStore::deleteSection("Browsers");
        QVERIFY(SettingsStore::getAllSettings("Browsers").isEmpty());
        QCOMPARE(SettingsStore::getSetting("User", "b"), QString("2"));
    }

    // replaceSection removes every old key of the section, whatever its case or characters, so the
    // old "FILE2" is gone and "file2" holds "/b". The same key in another section is kept. The new
    // entries read back sorted, so "a=b [c]" comes first.
    void replaceSectionKeepsOnlyTheGivenEntries()
    {
        for (const char *k : {"file1", "FILE2", "file7", "odd key/with\\slashes"})
            SettingsStore::saveSetting("Recent_Files", k, "old");
        SettingsStore::saveSetting("User", "file1", "other section");
        SettingsStore::replaceSection("Recent_Files", {{"file1", "/a"}, {"file2", "/b"}, {"a=b [c]", "/c"}});
        // Read back from the file, not from what the store still holds.
        SettingsStore::setFilePath(m_dir.filePath("Tagloom.conf"));
        QCOMPARE(SettingsStore::getAllSettings("Recent_Files"),
                 (QList<QPair<QString, QString>>{{"a=b [c]", "/c"}, {"file1", "/a"}, {"file2", "/b"}}));
        QCOMPARE(SettingsStore::getSetting("User", "file1"), QString("other section"));
    }

    // A change the file refuses is reported, and the store then holds what
    // the file holds; the next change that the file takes goes through.
    void refusedChangesAreReportedAndForgotten()
    {
        using Entries = QList<QPair<QString, QString>>;
        // The limits below are measured from the file's size after these two entries are written.
        const Entries before = {{"Home", "<A HREF=\"http://h.org\">H</A>"}, {"Other", "o"}};
        for (const auto &[key, value] : before)
            QVERIFY(SettingsStore::trySaveSetting("Links", key, value));
        const QString file = m_dir.filePath("Tagloom.conf");
        {
            // While this object lives the file may grow by only two bytes, too few for either
            // change below. Because keys ignore case, "home" would overwrite "Home"; after the
            // refusal the old value reads back.
            FileSizeLimit full(QFileInfo(file).size() + 2);
            QVERIFY(!SettingsStore::trySaveSetting("Links", "home", "a value longer than the limit"));
            QCOMPARE(SettingsStore::getAllSettings("Links"), before);
            // Even a short new entry needs more than two bytes, so it is refused and not kept.
            QVERIFY(!SettingsStore::trySaveSetting("Links", "New", "n"));
            QCOMPARE(SettingsStore::getAllSettings("Links"), before);
        }
        {
            FileSizeLimit full(1);  // even a smaller file cannot be written
            // tryDeleteSetting reports the failure by returning false, and the entry is still in
            // the store afterwards.
            QVERIFY(!SettingsStore::tryDeleteSetting("Links", "Other"));
            QCOMPARE(SettingsStore::getAllSettings("Links"), before);
        }
        // Reading the file again shows the refused changes never reached it.
        SettingsStore::setFilePath(file);
        QCOMPARE(SettingsStore::getAllSettings("Links"), before);
        // With the limit gone, both changes go through. The entry then reads back under the
        // spelling of the latest save, "home".
        QVERIFY(SettingsStore::trySaveSetting("Links", "home", "h"));
        QVERIFY(SettingsStore::tryDeleteSetting("Links", "Other"));
        SettingsStore::setFilePath(file);
        QCOMPARE(SettingsStore::getAllSettings("Links"), Entries({{"home", "h"}}));
    }

    // A file whose tail was cut off is read as far as it goes, and every
    // later change is stored: checked or not, the first one and the next.
    void aFileCutOffIsReadAsFarAsItGoes()
    {
        const QString file = m_dir.filePath("Tagloom.conf");
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The file ends inside a section header, as if its tail had been cut off.
        damaged.write("[User]\nname=me\n[Recent");
        damaged.close();
        SettingsStore::setFilePath(file);
        QCOMPARE(SettingsStore::getSetting("User", "name"), QString("me"));

        // Checked and unchecked changes to the cut-off file must all succeed and be written, not
        // just the first one.
        QVERIFY(SettingsStore::trySaveSetting("User", "LCase", "True"));
        QVERIFY(SettingsStore::trySaveSetting("Links", "Home", "<A HREF=\"http://h.org\">H</A>"));
        SettingsStore::saveSetting("Recent_Files", "file1", "/a.html");
        QVERIFY(SettingsStore::tryDeleteSetting("User", "name"));
        QCOMPARE(SettingsStore::getSetting("User", "LCase"), QString("True"));

        // What a later start reads from the file.
        SettingsStore::setFilePath(file);
        // name was deleted above, so the new start must not find it again in what is left of the
        // damaged file.
        QVERIFY(!SettingsStore::hasSetting("User", "name"));
        QCOMPARE(SettingsStore::getSetting("User", "LCase"), QString("True"));
        QCOMPARE(SettingsStore::getSetting("Links", "Home"), QString("<A HREF=\"http://h.org\">H</A>"));
        QCOMPARE(SettingsStore::getSetting("Recent_Files", "file1"), QString("/a.html"));
        // A damaged file is still refused when the disk refuses it.
        QVERIFY(damaged.open(QIODevice::Append));
        // The file is cut off again before a refused change. This shows that a damaged file does
        // not turn a refused write into a success.
        damaged.write("[Recent");
        damaged.close();
        SettingsStore::setFilePath(file);
        {
            FileSizeLimit full(QFileInfo(file).size() + 2);
            QVERIFY(!SettingsStore::trySaveSetting("Links", "Other", "a value longer than the limit"));
            // The refused entry is not kept, while the entry written earlier still reads back.
            QVERIFY(!SettingsStore::hasSetting("Links", "Other"));
        }
        QCOMPARE(SettingsStore::getSetting("Links", "Home"), QString("<A HREF=\"http://h.org\">H</A>"));
    }

    // A write cut short (the file would grow past what the disk takes) is
    // a failed write: the file keeps its old bytes, every section included.
    void aWriteCutShortLeavesTheOldFile()
    {
        // Entries go into two sections first, so the byte check below covers sections other than
        // the one being changed.
        QVERIFY(SettingsStore::trySaveSetting("Links", "Site", "<A HREF=\"http://site.org\">Site</A>"));
        for (const char *key : {"EnforceVDirs", "LCase", "QuickFileLastFilter"})
            QVERIFY(SettingsStore::trySaveSetting("User", key, "0"));
        const QString file = m_dir.filePath("Tagloom.conf");
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray oldBytes = before.readAll();
        before.close();
        {
            // Four bytes of room are far too few for the new entry. The failed save must leave the
            // file byte for byte as it was, not cut short.
            FileSizeLimit full(QFileInfo(file).size() + 4);
            QVERIFY(!SettingsStore::trySaveSetting("Links", "Renamed",
                                                   "<A HREF=\"http://elsewhere.org/a/long/path/beyond/the/limit\">S</A>"));
        }
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), oldBytes);
        QCOMPARE(SettingsStore::getSetting("User", "QuickFileLastFilter"), QString("0"));
        QVERIFY(!SettingsStore::hasSetting("Links", "Renamed"));

        // An unchecked write that is cut short leaves the old file too.
        {
            FileSizeLimit full(QFileInfo(file).size() + 4);
            // saveSetting returns nothing, so only the bytes on disk are checked here.
            SettingsStore::saveSetting("Links", "Renamed", "<A HREF=\"http://elsewhere.org/a/long/path\">S</A>");
        }
        QFile afterUnchecked(file);
        QVERIFY(afterUnchecked.open(QIODevice::ReadOnly));
        QCOMPARE(afterUnchecked.readAll(), oldBytes);
    }

    // Inside a batch every change reads back at once but the file is
    // written only when the outermost batch ends, whatever changed it.
    void writeBatch_writesTheFileOnceAtTheEnd()
    {
        const QString file = m_dir.filePath("Tagloom.conf");
        SettingsStore::saveSetting("User", "Kept", "1");
        SettingsStore::saveSetting("Old", "gone", "1");
        // Reads the file as it is now. A missing file gives a marker that no settings file
        // matches.
        const auto onDisk = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        const QByteArray before = onDisk();
        {
            // Batches nest. The inner batch ending does not write the file; only the outer one
            // does.
            SettingsStore::WriteBatch outer;
            SettingsStore::saveSetting("User", "Name", "a");
            {
                SettingsStore::WriteBatch inner;
                SettingsStore::replaceSection("Recent_Files", {{"file1", "/x.html"}, {"file2", "/y.html"}});
                SettingsStore::deleteSection("Old");
            }
            // A change made after the inner batch ended is still held back until the outer one
            // ends.
            SettingsStore::deleteSetting("User", "Kept");
            QCOMPARE(SettingsStore::getSetting("User", "Name"), QString("a"));
            QCOMPARE(SettingsStore::getSetting("Recent_Files", "file2"), QString("/y.html"));
            QVERIFY(!SettingsStore::hasSetting("User", "Kept"));
            // Nothing has reached the disk yet, though every change already reads back.
            QCOMPARE(onDisk(), before);
        }
        const QByteArray after = onDisk();
        QVERIFY(after.contains("Name=a"));
        QVERIFY(after.contains("file2=/y.html"));
        QVERIFY(!after.contains("Kept"));
        // The deleted section is gone from the file, header included.
        QVERIFY(!after.contains("[Old]"));
        // Without a batch each change is on the disk at once.
        SettingsStore::saveSetting("User", "Name", "b");
        QVERIFY(onDisk().contains("Name=b"));
    }

    // A file no settings writer makes (binary, or text the reader cannot
    // make out) is moved aside under a visible name, never over an earlier
    // one, and the user is told which; the store starts afresh and keeps
    // what is changed from then on. A text file read in part, or written
    // by hand in another encoding, is read as far as it goes and stays.
    void unreadableFileIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("setAside");
        QTest::addColumn<bool>("earlierOne");
        // This row holds a section that reads as text, yet the whole file is set aside and that
        // entry is never read. The length is given because the bytes contain NULs.
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00[User]\nLCase=True\n\xff", 27) << true
                                << false;
        QTest::newRow("zero bytes") << QByteArray(512, '\0') << true << false;
        QTest::newRow("control characters") << QByteArray("\xde\xad\xbe\xef\x01\x02garbage[[[==\x93") << true
                                            << false;
        QTest::newRow("no text the reader makes out") << QByteArray("\xff\xfe\x80\x81=\xc3(\n[\xe9\xe8") << true
                                                      << false;
        // With an earlier .damaged file present, the new copy goes to .damaged-2 and the earlier
        // one stays as it was.
        QTest::newRow("an earlier one kept") << QByteArray(64, '\0') << true << true;
        // A cut-off file and a Latin-1 file written by hand are read as far as they go, and are
        // neither moved nor reported.
        QTest::newRow("cut off") << QByteArray("[User]\nname=me\n[Recent") << false << false;
        QTest::newRow("Latin-1 by hand") << QByteArray("[User]\nname=caf\xe9\n") << false << false;
    }
    void unreadableFileIsSetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, setAside);
        QFETCH(bool, earlierOne);
        // Each row gets a folder of its own, so set-aside files from other rows cannot be taken
        // for the earlier one.
        QTemporaryDir dir;
        const QString file = dir.filePath("Tagloom.conf");
        writeBytes(file, bytes);
        if (earlierOne)
            writeBytes(file + ".damaged", "earlier");
        // m_ui is shared with earlier tests, so its records are cleared before counting.
        m_ui->clearRecords();
        SettingsStore::setFilePath(file);
        // The key is missing in every row: set-aside files start empty, and the other rows hold no
        // such key.
        QCOMPARE(SettingsStore::hasSetting("User", "LCase"), false);
        const QString aside = file + (earlierOne ? ".damaged-2" : ".damaged");
        // Rows that are not set aside must give no message and leave no .damaged file.
        if (!setAside) {
            QCOMPARE(m_ui->messages.size(), 0);
            QCOMPARE(readBytes(aside), QByteArray("<missing>"));
            return;
        }
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(m_ui->lastMessage().icon, MsgIcon::Exclamation);
        QCOMPARE(m_ui->lastMessage().title, QString("Settings File Error"));
        QCOMPARE(m_ui->lastMessage().text, "The settings file [" + file + "] could not be read. It was moved to ["
                                               + aside + "], and Tagloom starts with new settings.");
        // One beep goes with the one message.
        QCOMPARE(m_ui->beeps, 1);
        QCOMPARE(readBytes(aside), bytes);
        if (earlierOne)
            QCOMPARE(readBytes(file + ".damaged"), QByteArray("earlier"));

        // Changes made after the fresh start go to the original file name, not to the set-aside
        // copy.
        SettingsStore::saveSetting("User", "LCase", "True");
        SettingsStore::saveSetting("Links", "Home", "<A HREF=\"http://h.org\">H</A>");
        // What the next start reads.
        SettingsStore::setFilePath(file);
        QCOMPARE(SettingsStore::getSetting("User", "LCase"), QString("True"));
        QCOMPARE(SettingsStore::getSetting("Links", "Home"), QString("<A HREF=\"http://h.org\">H</A>"));
        // Reading the new file again gives no second message, and the set-aside copy still holds
        // the old bytes.
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(readBytes(aside), bytes);
    }

    // A change that the settings file does not take (a file-size limit, a
    // full disk, a read-only file system) is told once a run with the
    // system's reason; the file keeps what it held, the store keeps the
    // changes, and they reach the file with the first change it takes.
    void failedWriteIsToldOnce_data()
    {
        // Each way of refusing a write is paired with the errno whose text the message should
        // carry.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("error");
        QTest::newRow("file-size limit") << "limit" << int(EFBIG);
        QTest::newRow("full disk") << "full" << int(ENOSPC);
        QTest::newRow("read-only") << "read-only" << int(EROFS);
    }
    void failedWriteIsToldOnce()
    {
        QFETCH(QString, how);
        QFETCH(int, error);
        QTemporaryDir dir;
        // disk is declared after dir, so it is unmounted before the temporary folder is removed
        // when the test returns.
        std::unique_ptr<SmallDisk> disk;
        QString folder = dir.path();
        // The size limit works for any user. Filling or remounting needs a mounted tmpfs, so those
        // rows are skipped unless the tests run as root and the mount succeeds.
        if (how != "limit") {
            if (::geteuid() != 0)
                QSKIP("only root mounts a small memory file system to fill or make read-only");
            // The disk is mounted on a subfolder, which SmallDisk creates.
            folder = dir.filePath("disk");
            disk = std::make_unique<SmallDisk>(folder);
            if (!disk->mounted())
                QSKIP(qPrintable("a small memory file system cannot be mounted here: " + disk->whyNot()));
        }
        const QString file = folder + "/Tagloom.conf";
        SettingsStore::setFilePath(file);
        // One entry is written while the disk still takes it. Its bytes are what the file must
        // keep through the failures.
        SettingsStore::saveSetting("User", "a", "1");
        const QByteArray before = readBytes(file);
        QVERIFY(before.contains("a=1"));
        // Earlier records are cleared so that only the messages from the failures below are
        // counted.
        m_ui->clearRecords();
        {
            // The limit is lifted when this block ends; the disk cases are undone only further
            // down.
            std::unique_ptr<FileSizeLimit> limit;
            if (how == "limit")
                limit = std::make_unique<FileSizeLimit>(before.size() + 2);
            else if (how == "full")
                disk->fill();
            else
                QVERIFY(disk->setReadOnly(true));
            // Three changes in a row fail: an add, another add and a delete. Only one message is
            // expected for all of them.
            SettingsStore::saveSetting("User", "b", "a value longer than what the disk takes");
            SettingsStore::saveSetting("User", "c", "3");
            SettingsStore::deleteSetting("User", "a");
        }
        // One message is expected, with a Critical icon and text built from the errno reason, with
        // CR LF pairs between the sentences.
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(m_ui->lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(m_ui->lastMessage().title, QString("Settings Save Error"));
        QCOMPARE(m_ui->lastMessage().text, "An error occurred while writing the settings file [" + file + "]: "
                                               + reasonOf(error)
                                               + ".\r\n\r\nChanged settings are kept while Tagloom runs, and "
                                                 "written when the file can take them.");
        QCOMPARE(m_ui->beeps, 1);
        // The file keeps the bytes it had before the failures, while the store still returns the
        // changed value.
        QCOMPARE(readBytes(file), before);
        QCOMPARE(SettingsStore::getSetting("User", "b"), QString("a value longer than what the disk takes"));
        // Hidden files are listed too, so a temporary file left behind by a failed write would
        // show up. Besides the settings file, only the filler is expected.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), how == "full" ? QStringList({"filler", "Tagloom.conf"})
                                                                                : QStringList{"Tagloom.conf"});

        // Once the disk takes writes again, the next change writes all the held changes: a was
        // deleted, b and c were added, and d is new.
        if (how == "full")
            disk->free();
        else if (how == "read-only")
            QVERIFY(disk->setReadOnly(false));
        SettingsStore::saveSetting("User", "d", "4");
        SettingsStore::setFilePath(file);
        QCOMPARE(SettingsStore::getAllSettings("User"),
                 (QList<QPair<QString, QString>>{
                     {"b", "a value longer than what the disk takes"}, {"c", "3"}, {"d", "4"}}));
        // No further message appears: the failure was told once and the later save succeeded.
        QCOMPARE(m_ui->messages.size(), 1);
        // Points the store back at the shared folder, so it no longer refers to a file in the
        // folder removed when this test returns.
        SettingsStore::setFilePath(m_dir.filePath("Tagloom.conf"));
    }
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
