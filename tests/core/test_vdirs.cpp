// The virtual-directory mappings: the list, VDirs.txt read and written
// back, the mapping of a path to its preview address, the switch and its
// setting, and the documents' preview addresses.

#include "CVirtualDirManager.h"
#include "DocumentFixture.h"
#include "PreviewPolicy.h"
#include "RuntimeError.h"

#include <QSignalSpy>
#include <QStatusBar>
#include <QWebEngineView>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Returns the marker "<unreadable>" instead of an empty array when the file cannot be opened, so a
// file that is gone differs from a file that exists but is empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY2 and QCOMPARE return only from this helper on failure; the failure is still recorded
    // against the running test.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The list as "folder|address" lines.
QStringList mappingsOf(CVirtualDirManager &manager)
{
    QStringList lines;
    // The lines come out in the list's order, so comparing them also checks the order.
    for (const CVDir *dir : manager.VirtualDirectories().NewEnum())
        lines << dir->FileSystemPath() + '|' + dir->URL();
    return lines;
}

// Gives 0 when stat fails; inode numbers show whether a write replaced the file or rewrote it in
// place.
ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Documents in a stand-in main window, with a mapping manager of their own.
struct DocumentScene {
    DocumentFixture f;
    CVirtualDirManager manager;
    DocumentScene()
    {
        // The fixture is set up before the program-wide pointer is aimed at this scene's manager,
        // and torn down before the pointer is cleared, so the pointer stays set for all of
        // f.tearDown().
        f.setUp();
        objVDirManager = &manager;
    }
    ~DocumentScene()
    {
        f.tearDown();
        objVDirManager = nullptr;
    }
};

// The exact texts the read and write failure boxes must carry, checked in failureBoxes.
const QString kReadFailedText = QStringLiteral("Unable to read VDirs.txt.  Please consult the online help.");
const QString kWriteFailedText = QStringLiteral("Unable to write to VDirs.txt.  Please consult the online help.");

} // namespace

class TestVDirs : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Where VDirs.txt lives for the current test, inside the temporary folder; it does not exist
    // until a test writes it or a read creates it.
    QString m_file;

private slots:
    // Runs before every test function and every data row, so each one starts with reset
    // program-wide values, a fresh empty folder, and settings stored in that folder.
    void init()
    {
        resetProgramWideValues();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_file = m_dir->filePath("VDirs.txt");
        SettingsStore::setFilePath(m_dir->filePath("Tagloom.conf"));
    }
    void cleanup()
    {
        // The settings path is cleared before the folder is deleted, so no setting is written to a
        // folder that is gone.
        SettingsStore::setFilePath(QString());
        m_dir.reset();
    }

    void listKeepsOrderAndKeys()
    {
        VirtualDirectories list;
        list.Add("/srv/web", "http://a/", "/srv/web");
        // Keys match with case, so "/srv/Web" is a key apart from "/srv/web".
        list.Add("/srv/Web", "http://b/", "/srv/Web");  // another folder: case counts
        list.Add("", "http://c/");
        list.Add("/srv/x", "http://d/", "");  // an empty key adds unkeyed
        list.Add("/srv/x", "http://e/");
        QCOMPARE(list.Count(), 5);
        // A second mapping under an existing key throws RuntimeError 457, and the count stays at
        // 5.
        try {
            list.Add("/srv/web", "http://z/", "/srv/web");
            QFAIL("a second mapping under a key was added");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 457);
        }
        QCOMPARE(list.Count(), 5);
        CVDir &first = *list.NewEnum().first();
        list.Remove("/srv/Web");
        list.Remove(1);  // the unkeyed mapping that is second now
        QStringList urls;
        for (const CVDir *dir : list.NewEnum())
            urls << dir->URL();
        QCOMPARE(urls, QStringList({"http://a/", "http://d/", "http://e/"}));
        // A mapping stays where it is while others come and go.
        first.setURL("http://changed/");
        QCOMPARE(list.NewEnum().first()->URL(), QString("http://changed/"));
        // True only for a RuntimeError numbered 5; no throw, or another number, gives false, and
        // other exception types pass through.
        const auto refused = [](const std::function<void()> &remove) {
            try {
                remove();
            } catch (const RuntimeError &e) {
                return e.number() == 5;
            }
            return false;
        };
        // With three mappings left, index 3 is one past the last.
        QVERIFY(refused([&] { list.Remove(3); }));
        QVERIFY(refused([&] { list.Remove(-1); }));
        QVERIFY(refused([&] { list.Remove("/srv/none"); }));
        // An empty key matches nothing, even though unkeyed mappings are in the list.
        QVERIFY(refused([&] { list.Remove(""); }));
        QCOMPARE(list.Count(), 3);
    }

    // The mapping rule: the first mapping in list order whose folder holds
    // the file, with one "/" between the address and the rest of the path.
    void mappingRule_data()
    {
        QTest::addColumn<QString>("mappings");  // "folder|address" lines joined by ";"
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address");
        const QString web = "/srv/web|http://localhost/site";
        QTest::newRow("file in the folder") << web << "/srv/web/a.html" << "http://localhost/site/a.html";
        QTest::newRow("file in a subfolder") << web << "/srv/web/sub/x.html" << "http://localhost/site/sub/x.html";
        QTest::newRow("the folder itself") << web << "/srv/web" << "http://localhost/site";
        // A folder matches only as whole path parts: "/srv/website" does not start the folder
        // "/srv/web".
        QTest::newRow("a longer folder name") << web << "/srv/website/x.html" << "/srv/website/x.html";
        QTest::newRow("in the middle of a path") << web << "/home/a/srv/web/x.html" << "/home/a/srv/web/x.html";
        QTest::newRow("other letter case") << web << "/srv/Web/x.html" << "/srv/Web/x.html";
        QTest::newRow("case-different folders, each its own")
            << "/srv/Web|http://upper;/srv/web|http://lower" << "/srv/web/x.html" << "http://lower/x.html";
        QTest::newRow("no mapping") << web << "/home/a/x.html" << "/home/a/x.html";
        // A mapping with an empty folder never matches, so the path comes back unchanged.
        QTest::newRow("an empty folder maps nothing") << "|http://any/" << "/home/a/x.html" << "/home/a/x.html";
        QTest::newRow("an empty folder is passed over")
            << "|http://any/;/home|http://home" << "/home/a/x.html" << "http://home/a/x.html";
        // The first match in list order wins, not the longest folder: the parent maps "sub/x.html"
        // under A.
        QTest::newRow("parent listed first wins")
            << "/srv/web|http://A;/srv/web/sub|http://B" << "/srv/web/sub/x.html" << "http://A/sub/x.html";
        QTest::newRow("subfolder listed first wins")
            << "/srv/web/sub|http://B;/srv/web|http://A" << "/srv/web/sub/x.html" << "http://B/x.html";
        QTest::newRow("a miss, then a match")
            << "/srv/other|http://X;/srv/web|http://A" << "/srv/web/x.html" << "http://A/x.html";
        // Slashes where address and path meet are reduced to exactly one, whether they come from
        // the address, the folder or the path itself.
        QTest::newRow("address ending in /") << "/srv/web|http://h/site/" << "/srv/web/a.html" << "http://h/site/a.html";
        QTest::newRow("address ending in //") << "/srv/web|http://h/site//" << "/srv/web/a.html" << "http://h/site/a.html";
        QTest::newRow("folder ending in /") << "/srv/web/|http://h/site" << "/srv/web/a.html" << "http://h/site/a.html";
        QTest::newRow("both ending in /") << "/srv/web/|http://h/" << "/srv/web/a.html" << "http://h/a.html";
        QTest::newRow("doubled / in the path") << web << "/srv/web//a.html" << "http://localhost/site/a.html";
        // With "/" as the folder, every absolute path matches and its whole rest follows the
        // address.
        QTest::newRow("the root folder") << "/|http://h" << "/a/b.html" << "http://h/a/b.html";
        QTest::newRow("no mappings at all") << "" << "/srv/web/a.html" << "/srv/web/a.html";
        // An empty path maps to an empty string.
        QTest::newRow("an empty path") << web << "" << "";
    }
    void mappingRule()
    {
        QFETCH(QString, mappings);
        QFETCH(QString, path);
        QFETCH(QString, address);
        CVirtualDirManager manager;
        // SkipEmptyParts turns the empty mappings column into no Add calls. section('|', 1) keeps
        // everything after the first bar as the address. The two-argument Add adds unkeyed, so a
        // row may list a folder twice without error 457.
        for (const QString &line : mappings.split(';', Qt::SkipEmptyParts))
            manager.VirtualDirectories().Add(line.section('|', 0, 0), line.section('|', 1));
        QCOMPARE(manager.GetVDirForPath(path), address);
    }

    void roundTrip()
    {
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        // A missing file counts as a good read: it is created empty, as missingFileIsMadeEmpty
        // checks.
        QVERIFY(manager.ReadVDirs());  // missing: made empty
        manager.VirtualDirectories().Add("/srv/web", "http://localhost/");
        manager.VirtualDirectories().Add("/home/eva/Mes pages été", "http://127.0.0.1:8080/été/");
        manager.VirtualDirectories().Add("", "http://nowhere/");
        QVERIFY(manager.WriteVDirs());
        // One "folder|address" line per mapping in list order, each ending in LF. An empty folder
        // is written as is, and non-ASCII text goes out as UTF-8 bytes.
        QCOMPARE(readBytes(m_file), QByteArray("/srv/web|http://localhost/\n"
                                               "/home/eva/Mes pages \xC3\xA9t\xC3\xA9|http://127.0.0.1:8080/\xC3\xA9t\xC3\xA9/\n"
                                               "|http://nowhere/\n"));
        // ScopedScriptedUi records each beep and message box in ui->log, so the empty log shows
        // reading the file back raised no warning.
        ScopedScriptedUi ui;
        CVirtualDirManager again;
        again.setVDirFilePath(m_file);
        QVERIFY(again.ReadVDirs());
        QCOMPARE(mappingsOf(again), mappingsOf(manager));
        QCOMPARE(ui->log, QStringList());
    }

    // CR LF and LF alike; further pieces of a line are ignored; a file in
    // Latin-1 is written back in Latin-1, with LF line ends.
    void readingLineForms_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("mappings");
        QTest::addColumn<QByteArray>("writtenBack");
        QTest::newRow("CR LF") << QByteArray("/a|http://a\r\n/b|http://b\r\n") << QStringList({"/a|http://a", "/b|http://b"})
                               << QByteArray("/a|http://a\n/b|http://b\n");
        QTest::newRow("LF, no last break") << QByteArray("/a|http://a\n/b|http://b")
                                           << QStringList({"/a|http://a", "/b|http://b"})
                                           << QByteArray("/a|http://a\n/b|http://b\n");
        // Only the first two pieces of a line are kept, so "comment" is dropped and is not written
        // back.
        QTest::newRow("two separators") << QByteArray("/a|http://a|comment\n") << QStringList({"/a|http://a"})
                                        << QByteArray("/a|http://a\n");
        // Empty folders and empty addresses are accepted both when reading and when writing.
        QTest::newRow("empty pieces") << QByteArray("|\n/a|\n") << QStringList({"|", "/a|"}) << QByteArray("|\n/a|\n");
        QTest::newRow("Latin-1") << QByteArray("/caf\xE9|http://caf\xE9/\r\n") << QStringList({"/café|http://café/"})
                                 << QByteArray("/caf\xE9|http://caf\xE9/\n");
        // The byte-order mark read at the start is written back at the start.
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF/caf\xC3\xA9|x\n") << QStringList({"/café|x"})
            << QByteArray("\xEF\xBB\xBF/caf\xC3\xA9|x\n");
        // An empty file reads as an empty list; writing that list deletes the file, so readBytes
        // reports the marker.
        QTest::newRow("empty file") << QByteArray() << QStringList() << QByteArray("<unreadable>");
    }
    void readingLineForms()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, mappings);
        QFETCH(QByteArray, writtenBack);
        writeBytes(m_file, bytes);
        ScopedScriptedUi ui;
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        QVERIFY(manager.ReadVDirs());
        QCOMPARE(mappingsOf(manager), mappings);
        QVERIFY(manager.WriteVDirs());
        QCOMPARE(readBytes(m_file), writtenBack);  // an empty list deletes the file
        QCOMPARE(ui->log, QStringList());
    }

    // A folder listed again (with the same letter case) is warned about and
    // skipped; the reading goes on.
    void duplicateMapping()
    {
        // B and D repeat "/srv/web" exactly, so they give the two warnings; C differs only in case
        // and is kept as its own mapping.
        writeBytes(m_file, "/srv/web|http://A\n/srv/web|http://B\n/srv/Web|http://C\n/srv/web|http://D\n/x|http://E\n");
        ScopedScriptedUi ui;
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        QVERIFY(manager.ReadVDirs());
        QCOMPARE(mappingsOf(manager), QStringList({"/srv/web|http://A", "/srv/Web|http://C", "/x|http://E"}));
        // Each skipped duplicate gives a beep and then a box, and ReadVDirs still returns true.
        QCOMPARE(ui->log, QStringList({"beep", "msgbox Duplicate Mapping", "beep", "msgbox Duplicate Mapping"}));
        for (const MessageRequest &box : ui->messages) {
            QCOMPARE(box.icon, MsgIcon::Exclamation);
            QCOMPARE(box.buttons, MsgButtons::OK);
            // The box names the folder and puts CR LF between its two sentences.
            QCOMPARE(box.text, QString("You already have a mapping listed for /srv/web.\r\n"
                                       "This duplicate mapping will be ignored."));
        }
    }

    // A line that is no mapping is skipped and the rest still read; the
    // answer says so. Writing back keeps every good line, those after the
    // bad one included.
    void badLinesAreSkipped()
    {
        // Three lines hold no mapping: the empty one, the one with no bar, and the one of spaces
        // only; the three mappings around them are still read.
        writeBytes(m_file, "/a|http://a\r\n\r\nno separator here\r\n/b|http://b\r\n   \r\n/c|http://c\r\n");
        ScopedScriptedUi ui;
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        // Any skipped line turns the result false, even though the good lines are kept in the
        // list.
        QVERIFY(!manager.ReadVDirs());
        QCOMPARE(mappingsOf(manager), QStringList({"/a|http://a", "/b|http://b", "/c|http://c"}));
        QCOMPARE(ui->log, QStringList());  // the caller tells the user
        QVERIFY(manager.WriteVDirs());
        QCOMPARE(readBytes(m_file), QByteArray("/a|http://a\n/b|http://b\n/c|http://c\n"));
    }

    void unreadableFile()
    {
        // Opening a folder as a file fails, which gives a read that cannot create or open
        // VDirs.txt.
        QVERIFY(QDir().mkdir(m_file));  // a folder where the file should be
        ScopedScriptedUi ui;
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        QVERIFY(!manager.ReadVDirs());
        // A failed read leaves the list empty and shows nothing here.
        QCOMPARE(manager.VirtualDirectories().Count(), 0);
        QCOMPARE(ui->log, QStringList());
    }

    void missingFileIsMadeEmpty()
    {
        ScopedScriptedUi ui;
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        QVERIFY(manager.ReadVDirs());
        QVERIFY(QFileInfo(m_file).isFile());
        // The created file is empty, not a header or a blank line.
        QCOMPARE(QFileInfo(m_file).size(), 0);
        QCOMPARE(manager.VirtualDirectories().Count(), 0);
        QCOMPARE(ui->log, QStringList());
        // A folder that cannot hold it: the read fails.
        CVirtualDirManager nowhere;
        // The parent folder does not exist, so the empty file cannot be created and the read
        // returns false.
        nowhere.setVDirFilePath(m_dir->filePath("no such folder/VDirs.txt"));
        QVERIFY(!nowhere.ReadVDirs());
    }

    void noFilePathReadsAndWritesNothing()
    {
        CVirtualDirManager manager;
        // With no file path set, both the read and the write return true without touching the
        // disk.
        QVERIFY(manager.ReadVDirs());
        manager.VirtualDirectories().Add("/a", "http://a");
        QVERIFY(manager.WriteVDirs());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    }

    // Saving an empty list deletes the file; the next read makes it anew.
    void emptyListDeletesTheFile()
    {
        writeBytes(m_file, "/a|http://a\n");
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        QVERIFY(manager.ReadVDirs());
        manager.VirtualDirectories().Remove(0);
        QVERIFY(manager.WriteVDirs());
        QVERIFY(!QFileInfo::exists(m_file));
        // Writing an empty list when the file is already gone still returns true.
        QVERIFY(manager.WriteVDirs());  // nothing there to delete
        QVERIFY(manager.ReadVDirs());
        QVERIFY(QFileInfo(m_file).isFile());
    }

    // The new list goes to a temporary file that then takes the old one's
    // place: a write that fails leaves the old file as it was.
    void writeGoesThroughATemporaryFile()
    {
        writeBytes(m_file, "/old|http://old\n");
        const ino_t before = inodeOf(m_file);
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        QVERIFY(manager.ReadVDirs());
        manager.VirtualDirectories().Add("/new", "http://new");
        QVERIFY(manager.WriteVDirs());
        QCOMPARE(readBytes(m_file), QByteArray("/old|http://old\n/new|http://new\n"));
        // A new inode shows the old file was replaced by another, not rewritten in place.
        QVERIFY(inodeOf(m_file) != before);
        // Hidden files are listed too, so a leftover temporary file would show here.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"VDirs.txt"}));

        CVirtualDirManager elsewhere;
        elsewhere.setVDirFilePath(m_dir->filePath("no such folder/VDirs.txt"));
        elsewhere.VirtualDirectories().Add("/a", "http://a");
        // The temporary file cannot be made in a missing folder, so the write returns false.
        QVERIFY(!elsewhere.WriteVDirs());
    }

    // A "|" or a line break cannot stand in a line of the file: such a list
    // is not written, and the file keeps what it had.
    void unwritableMappings_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("address");
        QTest::newRow("| in the folder") << "/srv/a|b" << "http://a";
        QTest::newRow("| in the address") << "/srv/a" << "http://a/?x|y";
        QTest::newRow("line break in the folder") << "/srv/a\nb" << "http://a";
        QTest::newRow("CR in the address") << "/srv/a" << "http://a\r";
    }
    void unwritableMappings()
    {
        QFETCH(QString, folder);
        QFETCH(QString, address);
        writeBytes(m_file, "/old|http://old\n");
        CVirtualDirManager manager;
        manager.setVDirFilePath(m_file);
        QVERIFY(manager.ReadVDirs());
        manager.VirtualDirectories().Add(folder, address);
        // The write is refused as a whole, so even the good "/old" mapping is not written again.
        QVERIFY(!manager.WriteVDirs());
        QCOMPARE(readBytes(m_file), QByteArray("/old|http://old\n"));
        // The refused mapping stays in the list in memory; only the file is left alone.
        QCOMPARE(manager.VirtualDirectories().Count(), 2);
    }

    void failureBoxes()
    {
        ScopedScriptedUi ui;
        // Both are static: each beeps, then shows a critical box with its own title and the fixed
        // text above.
        CVirtualDirManager::ReadVDirsFailed();
        CVirtualDirManager::WriteVDirsFailed();
        QCOMPARE(ui->log, QStringList({"beep", "msgbox File read failed", "beep", "msgbox File write failed"}));
        QCOMPARE(ui->messages[0].icon, MsgIcon::Critical);
        QCOMPARE(ui->messages[0].text, kReadFailedText);
        QCOMPARE(ui->messages[1].icon, MsgIcon::Critical);
        QCOMPARE(ui->messages[1].text, kWriteFailedText);
    }

    void switchAndItsSetting()
    {
        CVirtualDirManager manager;
        objVDirManager = &manager;
        QSignalSpy changes(&manager, &CVirtualDirManager::EnforceVDirsChanged);
        // setEnforceVDirs goes through the program-wide objVDirManager: it stores "1" or "0" under
        // User/EnforceVDirs, sets the manager's switch, and emits EnforceVDirsChanged once per
        // call with the new value.
        setEnforceVDirs(true);
        QCOMPARE(SettingsStore::getSetting("User", "EnforceVDirs"), QString("1"));
        QVERIFY(manager.EnforceVDirs());
        setEnforceVDirs(false);
        QCOMPARE(SettingsStore::getSetting("User", "EnforceVDirs"), QString("0"));
        QVERIFY(!manager.EnforceVDirs());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0][0].toBool(), true);
        QCOMPARE(changes[1][0].toBool(), false);
        objVDirManager = nullptr;
        // With objVDirManager cleared, the call throws RuntimeError 91 instead of switching
        // anything.
        try {
            setEnforceVDirs(true);
            QFAIL("switched without a manager");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 91);
        }
    }

    // The documents take their preview address from the mappings, follow a
    // change of them, and preview through it while the switch is on.
    void documentAddressesFollowTheMappings()
    {
        DocumentScene scene;
        DocumentFixture &f = scene.f;
        QVERIFY(QDir(f.dir().path()).mkdir("site"));
        scene.manager.VirtualDirectories().Add(f.dir().filePath("site"), "http://127.0.0.1:9/site/");
        CDocument *mapped = f.open(f.write("site/index.html", "<P>a</P>"));
        CDocument *other = f.open(f.write("other.html", "<P>b</P>"));
        QVERIFY(mapped && other);
        QCOMPARE(mapped->URLForDocument(), QString("http://127.0.0.1:9/site/index.html"));
        // A document under no mapped folder reports its full file name as its address.
        QCOMPARE(other->URLForDocument(), other->LongFileName());

        scene.manager.VirtualDirectories().Remove(0);
        scene.manager.VirtualDirectories().Add(f.dir().path(), "http://127.0.0.1:9/");
        // After ReSyncVDirs the open documents report addresses from the changed list: the parent
        // folder now covers both files.
        scene.manager.ReSyncVDirs();
        QCOMPARE(mapped->URLForDocument(), QString("http://127.0.0.1:9/site/index.html"));
        QCOMPARE(other->URLForDocument(), QString("http://127.0.0.1:9/other.html"));
        scene.manager.VirtualDirectories().Remove(0);
        scene.manager.ReSyncVDirs();
        // With no mappings left, the address falls back to the full file name.
        QCOMPARE(mapped->URLForDocument(), mapped->LongFileName());
    }

    void previewGoesThroughTheAddressWhenSwitchedOn_data()
    {
        QTest::addColumn<bool>("enforce");
        QTest::newRow("switched on") << true;
        QTest::newRow("switched off") << false;
    }
    void previewGoesThroughTheAddressWhenSwitchedOn()
    {
        QFETCH(bool, enforce);
        DocumentScene scene;
        DocumentFixture &f = scene.f;
        // The mapping covers the fixture's own folder, so "page.html" has an http address.
        scene.manager.VirtualDirectories().Add(f.dir().path(), "http://127.0.0.1:9/");
        setEnforceVDirs(enforce);
        CDocument *doc = f.open(f.write("page.html", "<P>a</P>"));
        QVERIFY(doc);
        doc->ChangeMode(2);
        const QString expected = enforce ? QString("http://127.0.0.1:9/page.html") : doc->LongFileName();
        // The status bar shows whichever address the preview used: the http one with the switch
        // on, the file name with it off.
        QCOMPARE(doc->SourceForm()->StatusBar1->currentMessage(), expected);
        // With the switch off, the view loads the local file, and previewedFile turns its URL back
        // into a path to compare with the file name.
        if (enforce)
            QCOMPARE(doc->PreviewWB()->url(), QUrl(expected));
        else
            QCOMPARE(previewedFile(doc->PreviewWB()->url()), expected);
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestVDirs)
#include "test_vdirs.moc"
