// The main window's items that only open something: Letterfold and
// Pathglass, the help pages, the maker's web pages and the error log.

#include "EditorTestEnvironment.h"
#include "ErrorReport.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "MDIForm1.h"
#include "MenuTree.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

// A program file that can be started (the scripted UI starts nothing).
void makeProgram(const QString &path)
{
    // A failing QVERIFY2 here returns from this helper only, so the calling test keeps running and
    // may log a second failure at its next check.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("#!/bin/sh\n");
    file.close();
    // setPermissions replaces the whole mode, so the file ends up with only the owner's read,
    // write and execute bits; the execute bit is what makes it count as a program to start.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Sets an environment variable for the lifetime of the guard.
class ScopedEnvironment {
public:
    // The old value is read before qputenv overwrites it, so the destructor can write it back;
    // qgetenv gives an empty array for an unset variable.
    ScopedEnvironment(const char *name, const QByteArray &value) : m_name(name), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    // Writes back the value saved at construction, so anything read after the guarded block sees
    // the variable as it was before.
    ~ScopedEnvironment() { qputenv(m_name, m_old); }
    // Copying is deleted so two guards can never write back the same saved value in an order
    // nobody chose.
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    // Only the pointer is kept, so the name passed in must outlive the guard; every caller here
    // passes a string literal.
    const char *m_name;
    QByteArray m_old;
};

} // namespace

// Each test function gets a fresh main window built in init over a scripted UI, which records
// starts, opens, beeps and message boxes in ui().log instead of doing them; cleanup takes both
// down again.
class TestLaunchers : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    // Both temporary folders belong to the test object, not to one test function, so whatever a
    // test writes into m_dir is still there for the next one unless cleanup removes it.
    QTemporaryDir m_dir;
    // m_ui is created before w and reset after it, so the window never runs without the scripted
    // UI in place.
    std::unique_ptr<ScopedScriptedUi> m_ui;
    std::unique_ptr<MDIForm1> w;

    // Dereferences twice, first the unique_ptr and then the ScopedScriptedUi; this is only valid
    // between init and cleanup.
    ScriptedUi &ui() { return **m_ui; }

private slots:
    void init()
    {
        failOnCommandTableErrors();
        useTestFolders(m_runtime.path(), m_dir.path());
        useTestSettings(m_dir.filePath("Tagloom.conf"));
        m_ui = std::make_unique<ScopedScriptedUi>();
        // The window is made only after the folders, the settings file and the scripted UI are set
        // up.
        w = std::make_unique<MDIForm1>();
        // MDIForm_Load must succeed before any action is triggered.
        QVERIFY(w->MDIForm_Load());
        // Records are cleared after loading, so entries made at startup never appear in a test's
        // expected log.
        ui().clearRecords();
    }
    void cleanup()
    {
        // The hook is cleared first because the lambda set in helpItemsAskForTheirPages captures a
        // local list by reference; a later call through it would write to a dead object.
        setHelpViewerHook({});
        // The help window is deleted here so each test starts with no help window; its parent is
        // the main window, which is reset on the next line.
        delete HelpWindow::instance();
        w.reset();
        m_ui.reset();
        // These are the files the tests may leave in the shared m_dir; a leftover one would change
        // what the next test sees, for example turning a missing program into a started one.
        QFile::remove(m_dir.filePath("letterfold"));
        QFile::remove(m_dir.filePath("pathglass"));
        QFile::remove(m_dir.filePath("errorlog.txt"));
    }

    // From the Tools menu and the Helpers toolbar alike, from the program
    // folder, with nothing on the command line.
    void companionsStart_data()
    {
        // Each row names an action by its object name, with toolbar buttons written as toolbar
        // name, dot, button name.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("program");
        QTest::newRow("Tools > Letterfold") << "mnuTools_Letterfold" << "letterfold";
        QTest::newRow("Letterfold button") << "Toolbar2.letterfold" << "letterfold";
        QTest::newRow("Tools > Pathglass") << "mnuTools_Pathglass" << "pathglass";
        QTest::newRow("Pathglass button") << "Toolbar2.pathglass" << "pathglass";
    }
    void companionsStart()
    {
        QFETCH(QString, item);
        QFETCH(QString, program);
        // programFolder() is read after init has pointed the folders at the temporary ones, so the
        // program is made there and not in a real install.
        const QString path = programFolder() + "/" + program;
        makeProgram(path);
        w->action(item)->trigger();
        // The log holds exactly one entry: no beep or message box comes before the start.
        QCOMPARE(ui().log, QStringList({"start " + path}));
        QCOMPARE(ui().started.first().program, path);
        // An empty list shows that the program is started with no arguments.
        QCOMPARE(ui().started.first().arguments, QStringList());
    }

    // The same four rows, but no program is made, so every item must fail to find its file.
    void missingCompanion_data() { companionsStart_data(); }
    void missingCompanion()
    {
        QFETCH(QString, item);
        QFETCH(QString, program);
        w->action(item)->trigger();
        // The beep is logged before the box, and the box's entry carries its title.
        QCOMPARE(ui().log, QStringList({"beep", "msgbox File not found"}));
        QCOMPARE(ui().lastMessage().icon, MsgIcon::Critical);
        // The message uses \r\n line breaks and ends with a space after the path, and the whole
        // string must match exactly.
        QCOMPARE(ui().lastMessage().text, "The executable file required can not be found.\r\n\r\nFile: "
                                              + programFolder() + "/" + program + " ");
        // Nothing is started when the file is missing.
        QVERIFY(ui().started.isEmpty());
    }

    // Each Help item asks the help window, owned by the main window, for
    // its page of the help file.
    void helpItemsAskForTheirPages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("topic");  // empty: the home page
        QTest::newRow("HTML Help File") << "mnuHelp_htmlhelp" << "";
        QTest::newRow("File Letterfold") << "mnuHelp_Letterfold" << "20.html";
        QTest::newRow("Pathglass") << "mnuHelp_Pathglass" << "26.html";
        QTest::newRow("Shortcut Keys") << "mnuHelp_sckeys" << "33.html";
    }
    void helpItemsAskForTheirPages()
    {
        QFETCH(QString, item);
        QFETCH(QString, topic);
        // The hook collects each owner and text pair instead of opening a viewer; cleanup removes
        // it before the captured list goes out of scope.
        QList<QPair<QWidget *, QString>> asked;
        setHelpViewerHook([&](QWidget *owner, const QString &text) { asked.append({owner, text}); });
        w->action(item)->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].first, static_cast<QWidget *>(w.get()));
        // The home page is asked for as the bare help file path; any other page is the path plus
        // "::/" and the page, for example helpFilePath() + "::/20.html".
        QCOMPARE(asked[0].second, topic.isEmpty() ? helpFilePath() : helpFilePath() + "::/" + topic);
        // Asking for help logs no beep, box or start.
        QVERIFY(ui().log.isEmpty());
    }

    // The pages the program ships are there: each item shows its own.
    void helpItemsShowTheShippedPages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("HTML Help File") << "mnuHelp_htmlhelp" << "index.html" << "Tagloom Help";
        QTest::newRow("File Letterfold") << "mnuHelp_Letterfold" << "20.html" << "Letterfold";
        QTest::newRow("Pathglass") << "mnuHelp_Pathglass" << "26.html" << "Pathglass";
        QTest::newRow("Shortcut Keys") << "mnuHelp_sckeys" << "33.html" << "Shortcut Keys";
    }
    void helpItemsShowTheShippedPages()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(QString, title);
        // The variable is set by whatever runs the tests; if it is unset, data becomes just
        // "/data".
        const QString data = qEnvironmentVariable("TAGLOOM_TEST_SOURCE_DIR") + "/data";
        {
            // The program folder points at the shipped data only while the action runs;
            // resetProgramFolder is called after the variable changes so the new value is read.
            ScopedEnvironment programDir("TAGLOOM_PROGRAM_DIR", data.toLocal8Bit());
            resetProgramFolder();
            w->action(item)->trigger();
        }
        // Called again once the guard has written the old value back, so later code no longer sees
        // the data folder.
        resetProgramFolder();
        // No viewer hook is set in this test, so the real help window must have been created.
        HelpWindow *window = HelpWindow::instance();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->parentWidget(), static_cast<QWidget *>(w.get()));
        // cleanPath makes the comparison ignore doubled or trailing separators; for the home row
        // the expected page is data + "/HTML Help/index.html".
        QCOMPARE(window->currentPage(), QDir::cleanPath(data + "/HTML Help/" + page));
        QCOMPARE(window->browser()->documentTitle(), title);
        // A matching title alone is not enough; the browser must not be showing a not-found text
        // either.
        QVERIFY(!window->browser()->toPlainText().contains("could not be found"));
    }

    // The shortcut-key page lists the key of every menu item that can be
    // chosen.
    void shortcutPageListsEveryMenuKey()
    {
        // The page is read straight from the source tree, not through the program.
        QFile file(qEnvironmentVariable("TAGLOOM_TEST_SOURCE_DIR") + "/data/HTML Help/33.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        int keys = 0;
        for (const MenuEntry &entry : menuTree()) {
            // shortcut is a C string: an entry whose first character is zero has no key, and
            // disabled entries are skipped as well.
            if (!*entry.shortcut || (entry.flags & MenuFlag::Disabled))
                continue;
            ++keys;
            // The key must appear as the start of a table row in exactly this markup, so case and
            // spacing count.
            QVERIFY2(html.contains(QString("<TR><TD><KBD>%1</KBD></TD>").arg(entry.shortcut)), entry.shortcut);
        }
        // The count also fails when a keyed item is added to or removed from the menu tree, even
        // if the page still matches every key it lists.
        QCOMPARE(keys, 20);
    }

    // The three pages of the maker's site, opened in the default browser.
    void webItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("address");
        QTest::newRow("Tagloom Home Page") << "mnuHelp_Web_KWHome" << "https://www.example.com/velmor/tagloom/";
        QTest::newRow("Tagloom Bug Reporting") << "mnuHelp_Web_Bug" << "https://www.example.com/velmor/tagloom/bugs.html";
        QTest::newRow("Velmor's Web Site") << "mnuHelp_Web_TLHome" << "https://www.example.com/velmor/";
    }
    void webItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, address);
        // The first open succeeds because nothing is queued in openResults.
        w->action(item)->trigger();
        QCOMPARE(ui().log, QStringList({"open " + address}));
        // No default browser: the user is told.
        ui().openResults.push_back(false);
        w->action(item)->trigger();
        // mid(1) skips the first run's entry; the second run logs the open, then the beep, then
        // the box.
        QCOMPARE(ui().log.mid(1), QStringList({"open " + address, "beep", "msgbox No default browser found"}));
    }

    void viewErrorLogWithoutLog()
    {
        // No error has been reported in this test and cleanup removes any earlier log, so there is
        // no log to show.
        w->action("mnuHelp_ViewErrLog")->trigger();
        QCOMPARE(ui().log, QStringList({"beep", "msgbox No error log found"}));
        const MessageRequest &box = ui().lastMessage();
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.buttons, MsgButtons::OK);
        // The wording is compared exactly as the program shows it.
        QCOMPARE(box.text, QString("No errors has been logged"));
        QVERIFY(ui().started.isEmpty());
    }

    // After an error has been reported, the log opens in the desktop's
    // text editor (xdg-open) with the log's path as its one argument.
    void viewErrorLogWithLog()
    {
        // Reporting an error is what creates the log file in the program folder.
        reportError("5", "Invalid procedure call or argument");
        QVERIFY(QFile::exists(programFolder() + "/errorlog.txt"));
        QTemporaryDir bin;
        makeProgram(bin.filePath("xdg-open"));
        // The folder with the fake opener is put first in PATH, so a lookup by name finds it
        // before any real one; the guard puts PATH back when the test returns.
        ScopedEnvironment path("PATH", bin.path().toLocal8Bit() + ":" + qgetenv("PATH"));
        // Entries made while reporting the error are dropped, so only the open of the log is
        // checked.
        ui().clearRecords();
        w->action("mnuHelp_ViewErrLog")->trigger();
        QCOMPARE(ui().log, QStringList({"start " + bin.filePath("xdg-open")}));
        // The log's full path is the one and only argument.
        QCOMPARE(ui().started.first().arguments, QStringList({programFolder() + "/errorlog.txt"}));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestLaunchers)
#include "test_launchers.moc"
