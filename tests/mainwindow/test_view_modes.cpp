// The view commands of the main window: source and preview of the selected
// document, the default and the alternative browsers, the save question
// every preview asks first, the browser slots of the editor pop-up and the
// commands following the selected tab.

#include "CDocument.h"
#include "MainWindowFixture.h"
#include "PreviewPolicy.h"
#include "SettingsStore.h"
#include "editWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QWebEngineView>
#include <QtTest>
#include <csignal>

namespace {

// The three ways to preview a document.
enum class Way { Inline, DefaultBrowser, AlternativeBrowser };

// What the user has in front of the preview.
enum class Situation { Saved, UntitledYesCancelled, UntitledYesSavedAs, UnsavedYes, UnsavedNo, SaveFails };

// Compared byte for byte against the question box, including its \r\n line break.
const char kQuestionText[] = "File must be saved before a preview can be executed.\r\nSave file now?";

// A program file that a browser entry can name; never run by the tests.
QString makeProgram(const QString &path, bool executable = true)
{
    // Any failure to write aborts the whole test run through qFatal instead of failing a single
    // test.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // A shell script that only exits. The test records which program would start and never runs
    // it.
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    // Passing false leaves off the owner's execute bit. This file then serves as "a file that is
    // no program" in the alternative-browser rows.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class TestViewModes : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // This is a reference to the fixture's pointer, so it follows the window that the fixture's
    // start makes in each test.
    MDIForm1 *&w = f.w;

    ScriptedUi &ui() { return f.ui(); }
    QString path(const QString &name) const { return f.dir.filePath(name); }
    CDocument *document() { return w->currentDocument(); }

    // The preview of the chosen kind, as its command runs it.
    void preview(Way way)
    {
        // Runs the command that the view menu or the pop-up menu would run. Slot 0 of the
        // alternative browsers is the entry "Fake", which init stores.
        switch (way) {
        case Way::Inline:
            w->action("mnuView_Preview")->trigger();
            break;
        case Way::DefaultBrowser:
            w->action("mnuRClick_Preview_Default")->trigger();
            break;
        case Way::AlternativeBrowser:
            w->action("mnuRClick_Preview_altb", 0)->trigger();
            break;
        }
    }

    // Whether the preview of that kind showed `file`, and nothing else.
    void verifyPreviewed(Way way, const QString &file)
    {
        // Checks everything that must hold after a preview of the given kind, then that nothing
        // else was opened or started.
        switch (way) {
        case Way::Inline: {
            QCOMPARE(document()->ViewMode(), 2);
            QVERIFY(document()->PreviewWB());
            // Compares the file behind the preview's URL, not the URL text.
            QCOMPARE(previewedFile(document()->PreviewWB()->url()), file);
            QCOMPARE(w->commandState(), CommandState::Preview);
            QVERIFY(w->action("mnuView_Preview")->isChecked());
            QVERIFY(w->button("Toolbar4", "Preview")->isChecked());
            break;
        }
        case Way::DefaultBrowser:
            // The default browser is asked to open the file exactly once.
            QCOMPARE(ui().opened, QStringList{file});
            break;
        case Way::AlternativeBrowser:
            QCOMPARE(ui().started.size(), 1);
            QCOMPARE(ui().started.first().program, path("bin/fake browser"));
            // The arguments are a list with a single element. A path with blanks, such as "my
            // page.html", must arrive unsplit.
            QCOMPARE(ui().started.first().arguments, QStringList{file});
            break;
        }
        // An inline preview must neither open nor start anything outside; either outside browser
        // must do exactly one of the two.
        QCOMPARE(ui().opened.size() + ui().started.size(), way == Way::Inline ? 0 : 1);
    }

    void verifyNotPreviewed()
    {
        // Besides source mode, no preview browser may have been created at all.
        QCOMPARE(document()->ViewMode(), 1);
        QVERIFY(!document()->PreviewWB());
        QCOMPARE(w->commandState(), CommandState::Source);
        QVERIFY(w->action("mnuView_Source")->isChecked());
        QVERIFY(!w->action("mnuView_Preview")->isChecked());
        QVERIFY(w->button("Toolbar4", "Source")->isChecked());
        QVERIFY(!w->button("Toolbar4", "Preview")->isChecked());
        QVERIFY(ui().opened.isEmpty());
        QVERIFY(ui().started.isEmpty());
    }

    void verifyQuestion(const MessageRequest &question)
    {
        QCOMPARE(question.icon, MsgIcon::Question);
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(question.title, QStringLiteral("Preview requires save."));
        QCOMPARE(question.text, QString::fromLatin1(kQuestionText));
    }

private slots:
    // Each test calls f.start() itself, after writing the files or settings it needs. The program
    // and the "Fake" entry made here are in place before any start.
    void init()
    {
        f.prepare();
        QDir().mkpath(path("bin"));
        makeProgram(path("bin/fake browser"));
        SettingsStore::saveSetting("Browsers", "Fake", path("bin/fake browser"));
    }
    void cleanup() { f.tearDown(); }

    void saveQuestion_data()
    {
        // Every way of previewing is tried in every situation.
        QTest::addColumn<Way>("way");
        QTest::addColumn<Situation>("situation");
        const struct {
            Way way;
            const char *name;
        } ways[] = {{Way::Inline, "in its window"},
                    {Way::DefaultBrowser, "default browser"},
                    {Way::AlternativeBrowser, "alternative browser"}};
        const struct {
            Situation situation;
            const char *name;
        } situations[] = {{Situation::Saved, "titled and saved"},
                          {Situation::UntitledYesCancelled, "untitled, Yes, Save As cancelled"},
                          {Situation::UntitledYesSavedAs, "untitled, Yes, saved as"},
                          {Situation::UnsavedYes, "unsaved, Yes"},
                          {Situation::UnsavedNo, "unsaved, No"},
                          {Situation::SaveFails, "unsaved, Yes, the save fails"}};
        // 3 ways times 6 situations gives 18 rows, each named "way, situation".
        for (const auto &way : ways)
            for (const auto &situation : situations)
                QTest::addRow("%s, %s", way.name, situation.name) << way.way << situation.situation;
    }
    void saveQuestion()
    {
        QFETCH(Way, way);
        QFETCH(Situation, situation);
        f.start();
        const bool untitled =
            situation == Situation::UntitledYesCancelled || situation == Situation::UntitledYesSavedAs;
        QDir().mkpath(path("site"));
        // A path with blanks reaches the browsers as one argument.
        QString file = path("site/my page.html");
        if (untitled) {
            // Opened with true, the template comes up untitled, as the IsUntitled checks below
            // expect.
            QVERIFY(w->fileOpen(f.write("page.tpl", "<P>template</P>"), true));
        } else {
            QFile page(file);
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<P>old</P>");
            page.close();
            QVERIFY(w->fileOpen(file, false));
        }
        w->enableMenuItems();
        CDocument *doc = document();
        QVERIFY(doc);
        // Typing "new" at the end makes the document unsaved. The Saved situation skips this, so
        // no question is asked.
        if (situation != Situation::Saved) {
            QPlainTextEdit *box = doc->SourceRTB();
            box->setFocus();
            box->moveCursor(QTextCursor::End);
            QTest::keyClicks(box, "new");
        }
        // With its folder gone, the file cannot be written, so answering Yes leads to a save
        // error.
        if (situation == Situation::SaveFails)
            QVERIFY(QDir(path("site")).removeRecursively());

        // Clearing the records means the checks below see only what the preview did.
        ui().clearRecords();
        const bool yes = situation != Situation::UnsavedNo;
        // Exactly one answer is queued for the save question. None is queued for Saved, because no
        // question may appear there.
        if (situation != Situation::Saved)
            ui().msgAnswers.push_back(yes ? MsgAnswer::Yes : MsgAnswer::No);
        if (situation == Situation::UntitledYesCancelled)
            ui().cancelFileDialog();
        if (situation == Situation::UntitledYesSavedAs) {
            // The later checks must use the path chosen in the dialog, not the first path.
            file = path("site/saved as.html");
            ui().answerFiles({file});
        }
        preview(way);

        switch (situation) {
        case Situation::Saved:
            QCOMPARE(ui().messages.size(), 0);
            QCOMPARE(ui().beeps, 0);
            verifyPreviewed(way, file);
            // The file is unchanged, which proves no save happened.
            QCOMPARE(readBytes(file), QByteArray("<P>old</P>"));
            return;
        case Situation::UntitledYesCancelled:
            // The exact whole log: the question, then the Save As dialog, which is cancelled, and
            // nothing after it.
            QCOMPARE(ui().log, QStringList({"beep", "msgbox Preview requires save.", "file Save HTML file as"}));
            verifyQuestion(ui().messages.first());
            QVERIFY(doc->IsUntitled());
            verifyNotPreviewed();
            return;
        case Situation::UntitledYesSavedAs:
            // Only the first three entries are fixed here; the previewing follows them.
            QCOMPARE(ui().log.mid(0, 3),
                     QStringList({"beep", "msgbox Preview requires save.", "file Save HTML file as"}));
            QCOMPARE(ui().messages.size(), 1);
            QVERIFY(!doc->IsUntitled());
            QCOMPARE(doc->LongFileName(), file);
            // The saved file holds the template text directly followed by the typed "new".
            QCOMPARE(readBytes(file), QByteArray("<P>template</P>new"));
            verifyPreviewed(way, file);
            return;
        case Situation::UnsavedYes:
            QCOMPARE(ui().log.mid(0, 2), QStringList({"beep", "msgbox Preview requires save."}));
            QCOMPARE(ui().messages.size(), 1);
            verifyQuestion(ui().messages.first());
            QVERIFY(doc->IsSaved());
            QCOMPARE(w->statusPanel(StatusPanel::FileSaved), QStringLiteral("File Saved: Yes"));
            QCOMPARE(readBytes(file), QByteArray("<P>old</P>new"));
            verifyPreviewed(way, file);
            return;
        case Situation::UnsavedNo:
            QCOMPARE(ui().log, QStringList({"beep", "msgbox Preview requires save."}));
            QVERIFY(!doc->IsSaved());
            QCOMPARE(readBytes(file), QByteArray("<P>old</P>"));
            verifyNotPreviewed();
            return;
        case Situation::SaveFails:
            // Two boxes in turn: the question, then the save error, each with its own beep.
            QCOMPARE(ui().log, QStringList({"beep", "msgbox Preview requires save.", "beep", "msgbox File Save Error"}));
            // The error text carries the path of the file that could not be saved.
            QCOMPARE(ui().lastMessage().text, "An error occured while saving the file [" + file + "].");
            QVERIFY(!doc->IsSaved());
            verifyNotPreviewed();
            return;
        }
    }

    // The recent files are not touched by the save before a preview.
    void saveQuestion_leavesTheRecentFiles()
    {
        f.start();
        const QString file = f.write("page.html", "<P>x</P>");
        QVERIFY(w->fileOpen(file, false));
        w->enableMenuItems();
        QTest::keyClicks(document()->SourceRTB(), "y");
        // A snapshot taken after the open. The save that Yes triggers must leave this section
        // exactly as it is.
        const auto before = SettingsStore::getAllSettings("Recent_Files");
        ui().msgAnswers.push_back(MsgAnswer::Yes);
        w->action("mnuView_Preview")->trigger();
        QCOMPARE(document()->ViewMode(), 2);
        QCOMPARE(SettingsStore::getAllSettings("Recent_Files"), before);
        QVERIFY(w->openFiles().isEmpty());
    }

    // View > Source, View > Preview and their buttons on the view-mode bar;
    // the page shown is the file's.
    void sourceAndPreviewInItsWindow()
    {
        f.start();
        QVERIFY(f.open("page.html", "<html><body><h1>Shown</h1></body></html>"));
        const QString file = path("page.html");
        CDocument *doc = document();

        w->button("Toolbar4", "Preview")->trigger();
        QCOMPARE(doc->ViewMode(), 2);
        // This browser widget is kept, and the second preview below must reuse the same one.
        QWebEngineView *browser = doc->PreviewWB();
        QVERIFY(browser);
        QCOMPARE(previewedFile(browser->url()), file);
        // While previewing, the document's status bar shows the path of the file being shown.
        QCOMPARE(doc->SourceForm()->StatusBar1->currentMessage(), file);
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        // Waits up to 20 seconds for the page to load. The signal's first argument tells whether
        // the load succeeded.
        QVERIFY(loaded.wait(20000));
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(w->commandState(), CommandState::Preview);

        w->button("Toolbar4", "Source")->trigger();
        QCOMPARE(doc->ViewMode(), 1);
        QCOMPARE(w->commandState(), CommandState::Source);
        QVERIFY(w->button("Toolbar4", "Source")->isChecked());
        QVERIFY(!w->button("Toolbar4", "Preview")->isChecked());

        w->action("mnuView_Preview")->trigger();
        QCOMPARE(doc->ViewMode(), 2);
        // Going back to the preview reuses the document's existing browser rather than making a
        // new one.
        QCOMPARE(doc->PreviewWB(), browser);
        w->action("mnuView_Source")->trigger();
        QCOMPARE(doc->ViewMode(), 1);
        QVERIFY(doc->SourceRTB()->isVisible());
        QVERIFY(ui().messages.isEmpty());
    }

    // With the mappings enforced (the bar's VDir button) the preview goes to
    // the document's mapped address; an address nothing answers at shows
    // the browser's error page. NoVDir brings the file back.
    void previewThroughTheMappedAddress()
    {
        QDir().mkpath(path("site/sub"));
        // Written before the start, so the mapping of the site folder is read along with
        // everything else at start-up.
        f.write("VDirs.txt", (path("site") + "|http://127.0.0.1:9/site\n").toUtf8());
        f.start();
        QVERIFY(f.open("site/sub/my page.html", "<P>x</P>"));
        CDocument *doc = document();
        // A file two levels below the mapped folder: the mapping's address followed by the path
        // below that folder, "/sub/my page.html".
        const QString address = QStringLiteral("http://127.0.0.1:9/site/sub/my page.html");
        QCOMPARE(doc->URLForDocument(), address);

        w->button("Toolbar4", "VDir")->trigger();
        QCOMPARE(SettingsStore::getSetting("User", "EnforceVDirs"), QStringLiteral("1"));
        QVERIFY(w->button("Toolbar4", "VDir")->isChecked());
        QVERIFY(!w->button("Toolbar4", "NoVDir")->isChecked());
        w->action("mnuView_Preview")->trigger();
        QCOMPARE(doc->ViewMode(), 2);
        QWebEngineView *browser = doc->PreviewWB();
        // The blank in the file name is sent as %20.
        QCOMPARE(browser->url().toString(QUrl::FullyEncoded),
                 QStringLiteral("http://127.0.0.1:9/site/sub/my%20page.html"));
        // The status bar shows the address in its plain form, with the blank unencoded.
        QCOMPARE(doc->SourceForm()->StatusBar1->currentMessage(), address);
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(20000));
        // The load reports failure because nothing answers at that address.
        QCOMPARE(loaded.first().first().toBool(), false);
        QCOMPARE(w->commandState(), CommandState::Preview);

        w->action("mnuView_Source")->trigger();
        w->button("Toolbar4", "NoVDir")->trigger();
        QCOMPARE(SettingsStore::getSetting("User", "EnforceVDirs"), QStringLiteral("0"));
        QVERIFY(!w->button("Toolbar4", "VDir")->isChecked());
        QVERIFY(w->button("Toolbar4", "NoVDir")->isChecked());
        w->action("mnuView_Preview")->trigger();
        // With NoVDir pressed, the same browser shows the file itself again.
        QCOMPARE(previewedFile(browser->url()), path("site/sub/my page.html"));
        QCOMPARE(doc->SourceForm()->StatusBar1->currentMessage(), path("site/sub/my page.html"));
        QVERIFY(ui().messages.isEmpty());
    }

    // A page that cannot be loaded shows the browser's own error page; the
    // editor goes on.
    void previewOfAFileThatIsGone()
    {
        f.start();
        const QString file = f.write("gone.html", "<P>x</P>");
        QVERIFY(f.open("gone.html", "<P>x</P>"));
        // Removing the file after the open leaves the document in the editor but nothing on disk
        // to show.
        QVERIFY(QFile::remove(file));
        w->action("mnuView_Preview")->trigger();
        CDocument *doc = document();
        QCOMPARE(doc->ViewMode(), 2);
        QSignalSpy loaded(doc->PreviewWB(), &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(loaded.first().first().toBool(), false);
        QString shown;
        bool done = false;
        // The page's text arrives through a callback. The flag is polled for up to 10 seconds
        // until it is set.
        doc->PreviewWB()->page()->toPlainText([&](const QString &text) {
            shown = text;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QVERIFY2(!shown.trimmed().isEmpty(), "the browser shows its error page");
        QVERIFY(ui().messages.isEmpty());
        w->action("mnuView_Source")->trigger();
        QCOMPARE(doc->ViewMode(), 1);
    }

    // The page process of a preview dies: its document is back in source
    // view with a message, and the commands follow when it is the document
    // they work on; another document's commands stay as they are.
    void previewThatStops_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("the selected document") << true;
        QTest::newRow("a document behind another") << false;
    }
    void previewThatStops()
    {
        QFETCH(bool, selected);
        f.start();
        QVERIFY(f.open("page.html", "<html><body>page</body></html>"));
        CDocument *doc = document();
        w->action("mnuView_Preview")->trigger();
        QSignalSpy loaded(doc->PreviewWB(), &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(30000));
        // Opening a second document brings it forward, so the preview of the first one runs behind
        // it.
        if (!selected) {
            QVERIFY(f.open("other.html", "<P>other</P>"));
            QVERIFY(document() != doc);
        }
        // The commands follow the selected document: preview for the first row, the new document's
        // source for the second.
        QCOMPARE(w->commandState(), selected ? CommandState::Preview : CommandState::Source);
        // Kills the page's render process outright. kill returns 0 once the signal was sent.
        QCOMPARE(::kill(pid_t(doc->PreviewWB()->page()->renderProcessPid()), SIGKILL), 0);
        // The stop is only noticed asynchronously, so the test waits up to 20 seconds for the
        // single message.
        QTRY_COMPARE_WITH_TIMEOUT(ui().messages.size(), 1, 20000);
        QCOMPARE(ui().lastMessage().title, QStringLiteral("Preview stopped"));
        QCOMPARE(doc->ViewMode(), 1);
        QCOMPARE(w->commandState(), CommandState::Source);
        QVERIFY(w->action("mnuView_Source")->isChecked());
        QVERIFY(!w->action("mnuView_Preview")->isChecked());
        QVERIFY(w->button("Toolbar4", "Source")->isChecked());
        QVERIFY(!w->button("Toolbar4", "Preview")->isChecked());

        // Back to it, it shows its source; its preview comes again.
        w->MDIClient->setActiveSubWindow(doc->SourceForm()->subWindow());
        QCOMPARE(document(), doc);
        QCOMPARE(w->commandState(), CommandState::Source);
        w->action("mnuView_Preview")->trigger();
        QCOMPARE(w->commandState(), CommandState::Preview);
        // A second load follows. The last signal in the spy is the new one, while the first entry
        // still comes from the earlier load.
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.last().first().toBool(), true);
    }

    // A browser engine that cannot start: no preview, the commands stay in
    // the source state, and the user is told why.
    void previewWhenTheEngineCannotStart()
    {
        f.start();
        QVERIFY(f.open("page.html", "<P>x</P>"));
        const QByteArray saved = qgetenv("QTWEBENGINEPROCESS_PATH");
        // Points the engine at a program that does not exist, just for this one trigger.
        qputenv("QTWEBENGINEPROCESS_PATH", path("missing/QtWebEngineProcess").toLocal8Bit());
        w->action("mnuView_Preview")->trigger();
        // Restores the environment exactly as it was. isNull tells a variable that was never set
        // from one set to an empty value.
        if (saved.isNull())
            qunsetenv("QTWEBENGINEPROCESS_PATH");
        else
            qputenv("QTWEBENGINEPROCESS_PATH", saved);
        // The exact log: one beep and the "Preview unavailable" box, nothing more.
        QCOMPARE(ui().log, QStringList({"beep", "msgbox Preview unavailable"}));
        verifyNotPreviewed();
    }

    // The default browser: the file goes to the program the desktop has for
    // it; when it turns out to have none, the user is told.
    void defaultBrowser()
    {
        f.start();
        const QString file = f.write("page.html", "<P>x</P>");
        QVERIFY(f.open("page.html", "<P>x</P>"));
        w->action("mnuRClick_Preview_Default")->trigger();
        QCOMPARE(ui().opened, QStringList{file});
        // Handling pending events first means a message that arrives late would still be caught by
        // the check below.
        QCoreApplication::processEvents();
        QVERIFY(ui().messages.isEmpty());

        // The opener starts, then finds no program for the file.
        ui().clearRecords();
        // Queues one false result: the opener runs but finds no program for the file. The message
        // then arrives later, hence the retried check.
        ui().openerFindsProgram.push_back(false);
        w->previewDefault();
        QCOMPARE(ui().opened, QStringList{file});
        QTRY_COMPARE(ui().messages.size(), 1);
        QCOMPARE(ui().log, QStringList({"open " + file, "beep", "msgbox No default browser found"}));
        QCOMPARE(ui().lastMessage().icon, MsgIcon::Exclamation);

        // No opener at all.
        ui().clearRecords();
        // This time the open itself fails. The user must see the same log and box as when no
        // program is found.
        ui().openResults.push_back(false);
        w->previewDefault();
        QCOMPARE(ui().log, QStringList({"open " + file, "beep", "msgbox No default browser found"}));
    }

    // The configured program, read at each use, gets the path as one
    // argument; a program that is not there gives its box and nothing starts.
    void alternativeBrowser_data()
    {
        // "%1" in a stored value is replaced by the test's folder, as the arg calls below do.
        QTest::addColumn<QString>("stored");  // "%1": the test's folder
        QTest::addColumn<bool>("starts");
        QTest::newRow("a program file") << "%1/bin/fake browser" << true;
        // A bare name is looked up on PATH; the check below expects it to resolve to /usr/bin/sh.
        QTest::newRow("a name on PATH") << "sh" << true;
        QTest::newRow("no such file") << "%1/bin/deleted browser" << false;
        QTest::newRow("a file that is no program") << "%1/bin/not a program" << false;
        QTest::newRow("a folder") << "%1/bin" << false;
        QTest::newRow("a name not on PATH") << "no-such-browser-here" << false;
        // An empty value means the setting is deleted, not stored as empty.
        QTest::newRow("nothing stored") << "" << false;
    }
    void alternativeBrowser()
    {
        QFETCH(QString, stored);
        QFETCH(bool, starts);
        makeProgram(path("bin/not a program"), false);
        // A second browser entry. The test starts it through slot 1 below, to show the editor goes
        // on after a failed start.
        SettingsStore::saveSetting("Browsers", "Other", "/bin/true");
        f.start();
        const QString file = f.write("my page.html", "<P>x</P>");
        QVERIFY(f.open("my page.html", "<P>x</P>"));
        // Changed after the slots were made: the path in force counts.
        if (stored.isEmpty())
            SettingsStore::deleteSetting("Browsers", "Fake");
        else
            SettingsStore::saveSetting("Browsers", "Fake", stored.arg(f.dir.path()));
        // The slot keeps its name "Fake"; only the path behind it was changed.
        QCOMPARE(w->action("mnuRClick_Preview_altb", 0)->text(), QStringLiteral("Fake"));
        w->action("mnuRClick_Preview_altb", 0)->trigger();
        if (starts) {
            QCOMPARE(ui().started.size(), 1);
            const QString program = stored.contains("%1") ? stored.arg(f.dir.path()) : QStringLiteral("/usr/bin/sh");
            // Comparing canonical paths resolves symbolic links. For example, /bin/sh and
            // /usr/bin/sh compare equal wherever one links to the other.
            QCOMPARE(QFileInfo(ui().started.first().program).canonicalFilePath(),
                     QFileInfo(program).canonicalFilePath());
            QCOMPARE(ui().started.first().arguments, QStringList{file});
            QVERIFY(ui().messages.isEmpty());
            return;
        }
        QVERIFY(ui().started.isEmpty());
        QCOMPARE(ui().log, QStringList({"beep", "msgbox Program executable not found"}));
        QCOMPARE(ui().lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(ui().lastMessage().buttons, MsgButtons::OK);
        QCOMPARE(ui().lastMessage().text,
                 QStringLiteral("The executable you have provided for this option can not be found.  Please check "
                                "your preferences."));
        // The editor goes on: the other browser still starts.
        ui().clearRecords();
        w->action("mnuRClick_Preview_altb", 1)->trigger();
        QCOMPARE(ui().started.size(), 1);
        QCOMPARE(ui().started.first().program, QStringLiteral("/bin/true"));
    }

    // The slots of the pop-up's Preview sub-menu follow section Browsers.
    void browserSlots_data()
    {
        // The row counts include none, exactly the fifteen slots, and more entries than there are
        // slots.
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("three") << 3;
        QTest::newRow("fifteen") << 15;
        QTest::newRow("seventeen") << 17;
    }
    void browserSlots()
    {
        QFETCH(int, count);
        SettingsStore::deleteSection("Browsers");
        // Stored out of order: the slots follow the store's order, in which
        // numbers count as numbers.
        for (int i = count; i >= 1; --i)
            SettingsStore::saveSetting("Browsers", QString("Browser %1").arg(i), path("bin/fake browser"));
        f.start();
        QVERIFY(w->action("mnuRClick_Preview_Default")->isVisible());
        QCOMPARE(w->action("mnuRClick_Preview_Default")->text(), QStringLiteral("Default browser"));
        // There are fifteen slots. With seventeen entries, slots 0 to 14 are used and the last two
        // entries get no slot.
        for (int slot = 0; slot < 15; ++slot) {
            QAction *item = w->action("mnuRClick_Preview_altb", slot);
            const bool used = slot < count;
            QCOMPARE(item->isVisible(), used);
            QCOMPARE(item->text(), used ? QString("Browser %1").arg(slot + 1) : QString());
        }
        // What the sub-menu shows: the default browser and the used slots.
        QStringList shown;
        for (QAction *item : w->menu("mnuRClick_Preview")->actions())
            if (item->isVisible())
                shown << item->text();
        // Only visible items count. For seventeen entries that is the default browser plus fifteen
        // slots, so 16 items.
        QCOMPARE(shown.size(), 1 + qMin(count, 15));
        QVERIFY(ui().messages.isEmpty());

        // Rebuilt after a change (as the browser dialog does).
        SettingsStore::deleteSection("Browsers");
        // A name containing "&" tests how names are escaped in the menu.
        SettingsStore::saveSetting("Browsers", "A & B", path("bin/fake browser"));
        // Rebuilds the slots from the section without starting the window again.
        w->setUpBrowsers();
        // The "&" is doubled, so the menu shows it as a plain character instead of taking it as a
        // shortcut marker.
        QCOMPARE(w->action("mnuRClick_Preview_altb", 0)->text(), QStringLiteral("A && B"));
        QVERIFY(!w->action("mnuRClick_Preview_altb", 1)->isVisible());
        QVERIFY(f.open("page.html", "<P>x</P>"));
        w->action("mnuRClick_Preview_altb", 0)->trigger();
        QCOMPARE(ui().started.size(), 1);
        QCOMPARE(ui().started.first().program, path("bin/fake browser"));
    }

    // Choosing a document's tab brings the view-mode buttons and the
    // commands in line with that document's mode.
    void tabOfAPreviewingAndOfASourceDocument()
    {
        f.start();
        QVERIFY(f.open("a.html", "<P>a</P>"));
        CDocument *a = document();
        w->action("mnuView_Preview")->trigger();
        QCOMPARE(a->ViewMode(), 2);
        QVERIFY(f.open("b.html", "<P>b</P>"));
        CDocument *b = document();
        QVERIFY(a != b);
        // The newly opened document is in source view, so the commands are in the source state
        // even though the other document previews.
        QCOMPARE(w->commandState(), CommandState::Source);

        QTabBar *tabs = w->TabStrip1;
        QCOMPARE(tabs->count(), 2);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QCOMPARE(document(), a);
        QCOMPARE(w->commandState(), CommandState::Preview);
        QVERIFY(w->button("Toolbar4", "Preview")->isChecked());
        QVERIFY(!w->button("Toolbar4", "Source")->isChecked());
        QVERIFY(w->action("mnuView_Preview")->isChecked());
        // While the selected document previews, Save is disabled; it comes back with the source
        // state below.
        QVERIFY(!w->action("mnuFile_Save")->isEnabled());

        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QCOMPARE(document(), b);
        QCOMPARE(w->commandState(), CommandState::Source);
        QVERIFY(w->button("Toolbar4", "Source")->isChecked());
        QVERIFY(!w->button("Toolbar4", "Preview")->isChecked());
        QVERIFY(w->action("mnuView_Source")->isChecked());
        QVERIFY(w->action("mnuFile_Save")->isEnabled());

        // Bringing a window forward selects its tab, with the same effect.
        w->MDIClient->setActiveSubWindow(a->SourceForm()->subWindow());
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(w->commandState(), CommandState::Preview);

        // The previewing document closes: the other one's source state.
        a->SourceForm()->subWindow()->close();
        // The window closes after the call returns, so the tab count is polled.
        QTRY_COMPARE(tabs->count(), 1);
        QCOMPARE(document(), b);
        QCOMPARE(w->commandState(), CommandState::Source);
        QVERIFY(ui().messages.isEmpty());

        // The last one closes: the no-document state stays.
        b->SourceForm()->subWindow()->close();
        QTRY_COMPARE(w->documentWindowCount(), 0);
        QCOMPARE(w->commandState(), CommandState::NoDocument);
        // With no document left, the view-mode bar is disabled as a whole.
        QVERIFY(!w->Toolbar4->isEnabled());
        QVERIFY(ui().messages.isEmpty());
    }

    // The document's shortcut keys reach the main window's commands.
    void documentKeysReachTheCommands()
    {
        f.start();
        const QString file = f.write("page.html", "<P>x</P>");
        QVERIFY(f.open("page.html", "<P>x</P>"));
        QPlainTextEdit *box = document()->SourceRTB();
        // Ctrl+Shift+D, typed in the editor box, opens the file in the default browser.
        QTest::keyClick(box, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ui().opened, QStringList{file});

        ui().answerFiles({path("copy.html")});
        // Ctrl+Shift+S saves under the name queued from the dialog, and focus stays in the editor
        // box.
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(document()->LongFileName(), path("copy.html"));
        QCOMPARE(readBytes(path("copy.html")), QByteArray("<P>x</P>"));
        QVERIFY(box->hasFocus());

        // Ctrl+Shift+W closes the document, which leaves the no-document state.
        QTest::keyClick(box, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(w->documentWindowCount(), 0);
        QCOMPARE(w->commandState(), CommandState::NoDocument);
    }
};

// Builds the QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(TestViewModes)
#include "test_view_modes.moc"
