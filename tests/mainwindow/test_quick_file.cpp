// The quick-file pane: its lists, its stored pattern, and opening the
// selected files.

#include "MainWindowFixture.h"
#include "MainWindowLink.h"
#include "ProgramFolder.h"
#include "QuickFileLists.h"
#include "QuickFilePane.h"
#include "SettingsStore.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QtTest>

namespace {

// Collects the row texts top to bottom, so each comparison checks the order of the list as well as
// what is in it.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QString storedFilter()
{
    return SettingsStore::getSetting("User", "QuickFileLastFilter", "<none>");
}

} // namespace

// Each test gets a freshly prepared fixture in init and a torn-down one in cleanup, while the
// folder of files lives for the whole class and is emptied between tests.
class TestQuickFile : public QObject {
    Q_OBJECT
    MainWindowFixture t;
    // The folder the pane is pointed at; because it outlives single tests, init clears it.
    QTemporaryDir m_files;

    QuickFilePane *pane() { return t.w->quickFilePane; }

    // Starts the main window with the pane pointed at the folder.
    void startIn(const QString &folder)
    {
        // InitDir must be saved before start, because the pane takes its first folder when the
        // window starts.
        SettingsStore::saveSetting("User", "InitDir", folder);
        t.start();
    }
    // Starts the window a second time with a fresh scripted UI, as a new run would; settings are
    // not cleared here, which lets the tests see what a stored value brings back.
    void restart()
    {
        t.tearDown();
        t.scripted = std::make_unique<ScopedScriptedUi>();
        resetProgramWideValues();
        t.start();
    }
    // Writes the bytes and returns the full path; a name with a subfolder needs that folder made
    // first, as the tests do for "pages" and "later".
    QString file(const QString &name, const QByteArray &text = "<P>x</P>")
    {
        const QString path = m_files.filePath(name);
        writeBytes(path, text);
        return path;
    }

private slots:
    void init()
    {
        t.prepare();
        // Removing and recreating the folder gives every test an empty one without a new temporary
        // directory.
        QDir(m_files.path()).removeRecursively();
        QDir().mkpath(m_files.path());
    }
    void cleanup() { t.tearDown(); }

    // ---- What the pane lists ----

    void storedFilterIndex_data()
    {
        // Stored values 0 to 8 pick one of the nine patterns and -1 marks a typed one; anything
        // else, whether out of range, a word, a fraction, empty or too big for an int, falls back
        // to 0.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << "0" << 0;
        QTest::newRow("js") << "5" << 5;
        QTest::newRow("last") << "8" << 8;
        QTest::newRow("typed") << "-1" << -1;
        QTest::newRow("past the end") << "9" << 0;
        QTest::newRow("below typed") << "-2" << 0;
        QTest::newRow("word") << "js" << 0;
        QTest::newRow("fraction") << "2.5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("huge") << "99999999999" << 0;
    }
    void storedFilterIndex()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        QCOMPARE(quickFilterIndex(stored), index);
    }

    // The drive is the most specific listed drive that the path is, or lies under on a whole
    // folder name: "/media/usb/pages" gives "/media/usb" rather than "/", while "/home/anne" is
    // not under "/home/ann" and falls to "/"; a relative path has no drive.
    void driveOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");
        QTest::newRow("in home") << "/home/ann/web/site" << "/home/ann";
        QTest::newRow("home itself") << "/home/ann" << "/home/ann";
        QTest::newRow("a name that only begins like home") << "/home/anne/web" << "/";
        QTest::newRow("on a volume") << "/media/usb/pages" << "/media/usb";
        QTest::newRow("volume with a trailing slash") << "/media/usb/" << "/media/usb";
        QTest::newRow("elsewhere") << "/srv/www" << "/";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("relative") << "web/site" << "";
    }
    void driveOfPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, drive);
        // The drives are passed in so the results do not depend on what is mounted on the machine
        // running the test.
        QCOMPARE(driveOf(path, {"/home/ann", "/", "/media/usb"}), drive);
    }

    // Only absolute local paths are shown; share names, addresses, relative and empty paths are
    // not.
    void shownFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("shown");
        QTest::newRow("local") << "/home/ann/web" << true;
        QTest::newRow("share") << "\\\\server\\share\\web" << false;
        QTest::newRow("address") << "sftp://host/web" << false;
        QTest::newRow("relative") << "web" << false;
        QTest::newRow("empty") << "" << false;
    }
    void shownFolders()
    {
        QFETCH(QString, path);
        QFETCH(bool, shown);
        QCOMPARE(isShownFolderPath(path), shown);
    }

    // Uses the machine's real drives, so it checks only what holds everywhere: home first, then
    // root, no repeats, and no /proc or /sys.
    void drivesBeginWithHomeAndRoot()
    {
        const QStringList drives = quickDrives();
        QVERIFY(drives.size() >= 2);
        QCOMPARE(drives.at(0), QDir::cleanPath(QDir::homePath()));
        QCOMPARE(drives.at(1), QString("/"));
        QStringList once = drives;
        // removeDuplicates returns how many it dropped, so 0 means each drive appears once.
        QCOMPARE(once.removeDuplicates(), 0);
        for (const QString &drive : drives)
            QVERIFY2(!drive.startsWith("/proc") && !drive.startsWith("/sys"), qPrintable(drive));
    }

    // Results come sorted by name without regard to case (Makefile between c.txt and z.js); "*.*"
    // takes names without a dot too, "*.htm" also matches .html and .HTM, and ';' separates
    // patterns.
    void filesByPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << "*.*" << QStringList({"a.html", "b.HTM", "c.txt", "Makefile", "z.js"});
        QTest::newRow("htm finds html, any case") << "*.htm" << QStringList({"a.html", "b.HTM"});
        QTest::newRow("two patterns") << "*.txt;*.js" << QStringList({"c.txt", "z.js"});
        QTest::newRow("none") << "*.pl" << QStringList();
    }
    void filesByPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        // Files are made out of order to prove the sorting, and the hidden ones must never show
        // up.
        for (const char *name : {"z.js", "a.html", "b.HTM", "c.txt", "Makefile", ".hidden.htm", ".profile"})
            file(name);
        // A folder whose name fits "*.htm" shows that only files are listed.
        QDir(m_files.path()).mkdir("sub.htm");
        QCOMPARE(matchingFileNames(m_files.path(), pattern), names);
    }

    // ---- The pane in the main window ----

    void patternsAndStartFolder()
    {
        file("a.html");
        file("b.txt");
        QDir(m_files.path()).mkdir("pages");
        startIn(m_files.path());
        // The pattern list is fixed at nine entries, in the order that the stored index refers to.
        QCOMPARE(pane()->Combo5->count(), 9);
        QStringList patterns;
        for (int i = 0; i < 9; ++i)
            patterns << pane()->Combo5->itemText(i);
        QCOMPARE(patterns, QStringList({"*.*", "*.htm", "*.asp", "*.txt", "*.vbs", "*.js", "*.cgi", "*.pl", "*.c"}));
        QCOMPARE(pane()->Dir1->path(), QDir::cleanPath(m_files.path()));
        QCOMPARE(pane()->drive(), driveOf(m_files.path(), quickDrives()));
        // The "pages" folder is not among the files, and the list is sorted.
        QCOMPARE(itemTexts(pane()->File1), QStringList({"a.html", "b.txt"}));
        // The folder list ends with the folders inside the current one.
        QCOMPARE(pane()->Dir1->item(pane()->Dir1->count() - 1)->data(Qt::UserRole).toString(),
                 QDir::cleanPath(m_files.path()) + "/pages");
        // Starting with nothing stored writes "0", the index of "*.*".
        QCOMPARE(storedFilter(), QString("0"));

        // Choosing "*.htm" lists the .html file.
        pane()->Combo5->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, so the test emits it to act as a user's
        // choice.
        emit pane()->Combo5->activated(1);
        QCOMPARE(itemTexts(pane()->File1), QStringList({"a.html"}));
        QCOMPARE(storedFilter(), QString("1"));
    }

    // With no initial folder stored, the pane and the file dialogs start
    // in the user's home folder; the templates still come from the
    // program folder.
    void noStoredFolderStartsAtHome()
    {
        // The template lives in the program folder; with newFile set to True the start opens one
        // document from it.
        QDir(t.dir.path()).mkpath("Templates");
        t.write("Templates/Default Template.tpl", "<HTML></HTML>");
        SettingsStore::saveSetting("User", "newFile", "True");
        t.start();
        const QString home = QDir::cleanPath(QDir::homePath());
        // If home and the program folder were the same, this test could not tell them apart.
        QVERIFY(home != QDir::cleanPath(programFolder()));
        QCOMPARE(lastDirectory, QDir::homePath());
        QCOMPARE(pane()->Dir1->path(), home);
        QCOMPARE(t.w->MDIClient->subWindowList().size(), 1);  // the default template

        // The cancel is queued first, so the Open dialog records its starting folder and then
        // closes without opening anything.
        t.ui().cancelFileDialog();
        t.w->action("mnuFile_Open")->trigger();
        QCOMPARE(t.ui().fileDialogs.size(), 1);
        QCOMPARE(QDir::cleanPath(t.ui().fileDialogs.first().initDir), home);
    }

    void chosenPatternComesBack()
    {
        file("s.js");
        file("t.txt");
        startIn(m_files.path());
        // Index 5 is "*.js" in the list checked by patternsAndStartFolder.
        pane()->Combo5->setCurrentIndex(5);
        emit pane()->Combo5->activated(5);
        QCOMPARE(storedFilter(), QString("5"));
        restart();
        QCOMPARE(pane()->Combo5->currentText(), QString("*.js"));
        QCOMPARE(pane()->filePattern(), QString("*.js"));
        QCOMPARE(itemTexts(pane()->File1), QStringList({"s.js"}));
    }

    void typedPatternIsNotKept()
    {
        file("s.css");
        file("t.txt");
        startIn(m_files.path());
        QLineEdit *edit = pane()->Combo5->lineEdit();
        // Selecting all first makes the typed text replace "*.*" instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, "*.css");
        QCOMPARE(pane()->filePattern(), QString("*.css"));
        QCOMPARE(itemTexts(pane()->File1), QStringList({"s.css"}));
        // A typed pattern is stored only as -1, without its text, so the next start returns to
        // "*.*" and lists every file.
        QCOMPARE(storedFilter(), QString("-1"));
        restart();
        QCOMPARE(pane()->Combo5->currentText(), QString("*.*"));
        QCOMPARE(itemTexts(pane()->File1), QStringList({"s.css", "t.txt"}));
    }

    void badStoredPatternStartsWithAll_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("word") << "js";
        QTest::newRow("too big") << "12";
        QTest::newRow("too small") << "-5";
    }
    // A bad stored value leaves the pane on "*.*", is overwritten with "0", and raises no message.
    void badStoredPatternStartsWithAll()
    {
        QFETCH(QString, stored);
        SettingsStore::saveSetting("User", "QuickFileLastFilter", stored);
        startIn(m_files.path());
        QCOMPARE(pane()->Combo5->currentText(), QString("*.*"));
        QCOMPARE(storedFilter(), QString("0"));
        QVERIFY(t.ui().messages.isEmpty());
    }

    void missingStartFolderShowsItsDrive()
    {
        // Two levels that do not exist, so the pane cannot fall back to a parent folder either.
        const QString gone = m_files.filePath("gone/deeper");
        startIn(gone);
        const QString drive = driveOf(gone, quickDrives());
        QVERIFY(!drive.isEmpty());
        QCOMPARE(pane()->drive(), drive);
        QCOMPARE(pane()->Dir1->path(), drive);
        QCOMPARE(pane()->filePath(), drive);
        // The pane shows the drive, but the program-wide last folder keeps the missing path.
        QCOMPARE(lastDirectory, gone);  // the pane does not change it
    }

    void foldersItCannotShowLeaveThePane_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("share") << "\\\\server\\share\\web";
        QTest::newRow("address") << "sftp://host/web";
        QTest::newRow("relative") << "web/pages";
    }
    void foldersItCannotShowLeaveThePane()
    {
        QFETCH(QString, folder);
        startIn(m_files.path());
        // Set directly, as options would, before SetQuickView asks the pane to follow it.
        lastDirectory = folder;
        mainWindowLink()->SetQuickView();
        QCOMPARE(pane()->Dir1->path(), QDir::cleanPath(m_files.path()));
    }

    void optionsPointThePaneAtANewFolder()
    {
        startIn(m_files.path());
        // The folder and its file are made after the start, so only the refresh from SetQuickView
        // can list them.
        QDir(m_files.path()).mkdir("later");
        file("later/x.htm");
        lastDirectory = m_files.filePath("later");
        mainWindowLink()->SetQuickView();
        QCOMPARE(pane()->Dir1->path(), QDir::cleanPath(m_files.filePath("later")));
        QCOMPARE(itemTexts(pane()->File1), QStringList({"x.htm"}));
    }

    void choosingAFolderInTheList()
    {
        QDir(m_files.path()).mkdir("pages");
        file("pages/in.htm");
        startIn(m_files.path());
        QListWidget *dirs = pane()->Dir1;
        // The last row of the folder list is the subfolder, as patternsAndStartFolder checks.
        QListWidgetItem *pages = dirs->item(dirs->count() - 1);
        dirs->setCurrentItem(pages);
        QTest::keyClick(dirs, Qt::Key_Return);
        QCOMPARE(pane()->filePath(), QDir::cleanPath(m_files.filePath("pages")));
        QCOMPARE(itemTexts(pane()->File1), QStringList({"in.htm"}));
    }

    void driveThatCannotBeReadIsReported()
    {
        startIn(m_files.path());
        QComboBox *drives = pane()->Drive1;
        const QString before = pane()->drive();
        // A volume unmounted since the list was made.
        const QString gone = m_files.filePath("unmounted");
        // The path is both text and data, and the folder is never made, so reading it has to fail.
        drives->addItem(gone, gone);
        // Clearing the records first makes the message count below count only this drive change.
        t.ui().clearRecords();
        drives->setCurrentIndex(drives->count() - 1);
        emit drives->activated(drives->count() - 1);
        QCOMPARE(t.ui().messages.size(), 1);
        QCOMPARE(t.ui().lastMessage().title, QString("Application Error"));
        QVERIFY2(t.ui().lastMessage().text.contains("Device unavailable"), qPrintable(t.ui().lastMessage().text));
        // After the error the pane keeps its earlier drive and folder.
        QCOMPARE(pane()->drive(), before);
        QCOMPARE(pane()->Dir1->path(), QDir::cleanPath(m_files.path()));
    }

    void selectedFilesOpenInListOrder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("pop-up item") << "menu";
    }
    void selectedFilesOpenInListOrder()
    {
        QFETCH(QString, how);
        for (const char *name : {"a.htm", "b.htm", "c.htm", "d.htm"})
            file(name, QByteArray("<P>") + name + "</P>");
        startIn(m_files.path());
        QListWidget *list = pane()->File1;
        QCOMPARE(itemTexts(list), QStringList({"a.htm", "b.htm", "c.htm", "d.htm"}));
        // Selected from the bottom up: the list's order decides.
        for (int row : {3, 2, 0})
            list->item(row)->setSelected(true);
        // One goes before it can be opened.
        QVERIFY(QFile::remove(m_files.filePath("c.htm")));
        // The error for c.htm must be the only message recorded from here on.
        t.ui().clearRecords();
        if (how == "Enter") {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // The pop-up item has to open exactly what Enter opens.
            t.w->action("mnuQuickOpen_Open")->trigger();
        }
        const QString folder = QDir::cleanPath(m_files.path()) + "/";
        // The files open in list order, a then d, whatever order they were selected in; the
        // missing c.htm is skipped and does not stop d.
        QCOMPARE(t.w->openFiles(), QStringList({folder + "a.htm", folder + "d.htm"}));
        QStringList titles;
        // CreationOrder lists the windows in the order they were opened.
        for (QMdiSubWindow *sub : t.w->MDIClient->subWindowList(QMdiArea::CreationOrder))
            titles << sub->windowTitle();
        QCOMPARE(titles.size(), 2);
        QVERIFY2(titles.at(0).contains("a.htm") && titles.at(1).contains("d.htm"), qPrintable(titles.join('|')));
        QCOMPARE(t.ui().lastMessage().title, QString("File open error"));
        // The error names the full path and ends its first line with CR LF.
        QVERIFY(t.ui().lastMessage().text.startsWith("An error occurred while opening " + folder + "c.htm\r\n"));
        // The document commands are on.
        QVERIFY(t.w->action("mnuFile_Save")->isEnabled());
    }

    void doubleClickOpensTheFile()
    {
        file("a.htm");
        file("b.htm");
        startIn(m_files.path());
        QListWidget *list = pane()->File1;
        const QRect row = list->visualItemRect(list->item(1));
        // The first click of a double click selects the row.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        // Exactly one document is opened, the one under the double click.
        QCOMPARE(t.w->openFiles(), QStringList({QDir::cleanPath(m_files.path()) + "/b.htm"}));
    }

    void rightClickMenuOnlyOverFiles()
    {
        startIn(m_files.path());
        QListWidget *list = pane()->File1;
        QCOMPARE(list->count(), 0);
        // With an empty list nothing is under the point, so no menu may appear.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QVERIFY(!t.w->mnuQuickOpen->isVisible());

        file("a.htm");
        mainWindowLink()->SetQuickView();
        // The refresh from SetQuickView puts a.htm in the first row, under the point clicked next.
        QCOMPARE(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        // The check is retried until it passes, since the menu may become visible only after the
        // click has been handled.
        QTRY_VERIFY(t.w->mnuQuickOpen->isVisible());
        // The menu is hidden so it does not stay open into teardown.
        t.w->mnuQuickOpen->hide();
    }
};

QTEST_MAIN(TestQuickFile)
#include "test_quick_file.moc"
