#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonPaths.h"
#include "DocumentTabBar.h"
#include "EditorTestEnvironment.h"
#include "FileRunProgress.h"
#include "MDIForm1.h"
#include "NewDocumentWindows.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "TLForm.h"
#include "editWindow.h"
#include "templateHolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <limits>
#include <sys/stat.h>

// Counts what the widgets are told of their enabled state changing: the
// main window itself, the document area and the document windows it held
// already, and the others (toolbars, combo boxes) but for the tab strip,
// whose scroll buttons follow the number of tabs, and the new document
// windows.
class EnabledChanges : public QObject {
public:
    explicit EnabledChanges(MDIForm1 *w) : m_w(w), m_before(w->MDIClient->subWindowList())
    {
        qApp->installEventFilter(this);
    }
    int mainWindow = 0;
    int documentArea = 0;
    int others = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::EnabledChange || !watched->isWidgetType())
            return false;
        // The document window a widget belongs to, its menu included.
        QMdiSubWindow *window = nullptr;
        for (QObject *o = watched; o && !window; o = o->parent())
            window = qobject_cast<QMdiSubWindow *>(o);
        if (watched == m_w)
            ++mainWindow;
        else if (watched == m_w->MDIClient || watched == m_w->MDIClient->viewport() || m_before.contains(window))
            ++documentArea;
        else if (!window && !m_w->TabStrip1->isAncestorOf(static_cast<QWidget *>(watched)))
            ++others;
        return false;
    }

private:
    MDIForm1 *m_w;
    QList<QMdiSubWindow *> m_before;
};

// Follows the window that shows how far opening files has come: its title,
// whether it has a Cancel button, and its label at each value of its bar,
// where `onStep` may act (click Cancel).
class ProgressWatch : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    struct Seen {
        int value;
        QString label;
    };
    QStringList titles;
    bool cancelButton = false;
    QList<Seen> steps;
    std::function<void(QDialog *, int)> onStep;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || watched->objectName() != "fileRunProgress")
            return false;
        auto *window = qobject_cast<QDialog *>(watched);
        titles << window->windowTitle();
        cancelButton = window->findChild<QPushButton *>("cmdCancel") != nullptr;
        auto *bar = window->findChild<QProgressBar *>();
        auto *label = window->findChild<QLabel *>("lblFile");
        connect(bar, &QProgressBar::valueChanged, window, [this, window, label](int value) {
            steps << Seen{value, label->text()};
            if (onStep)
                onStep(window, value);
        });
        return false;
    }
};

// A page of `lines` short lines: a few thousand bytes.
QByteArray linesPage(int lines)
{
    QByteArray page;
    for (int i = 0; i < lines; ++i)
        page += "<P>line " + QByteArray::number(i) + "</P>\r\n";
    return page;
}

class TestFileCommands : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    std::unique_ptr<QTemporaryDir> m_dir;  // program folder, settings and documents
    std::unique_ptr<ScopedScriptedUi> m_ui;
    MDIForm1 *w = nullptr;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString templates() const { return m_dir->filePath("Templates/"); }
    ScriptedUi &ui() { return **m_ui; }

    void start(const QStringList &settings = {})
    {
        for (const QString &pair : settings)
            SettingsStore::saveSetting("User", pair.section('=', 0, 0), pair.section('=', 1));
        w = new MDIForm1;
        QVERIFY(w->MDIForm_Load());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        ui().clearRecords();
    }

    CDocument *documentAt(int tab)
    {
        return objDocManager->MyDocuments().Item(w->TabStrip1->tabData(tab).toString());
    }

    QStringList recentCaptions()
    {
        QStringList captions;
        for (int i = 0; i < 5; ++i) {
            QAction *a = w->action("mnuFile_RecentFiles", i);
            if (a->isVisible())
                captions << a->text();
        }
        return captions;
    }

    // Shows the Templates dialog through File > New and lets the driver
    // work it while it is "modal".
    void withTemplatesDialog(const std::function<void(templateHolder *)> &driver)
    {
        ui().modalDrivers.push_back([driver](QDialog *d) { driver(qobject_cast<templateHolder *>(d)); });
        w->action("mnuFile_New")->trigger();
    }

    // A "big" file of a few thousand bytes, read and put into its box in
    // many pieces, with the progress window shown from the start.
    struct BigFilePieces {
        QScopedValueRollback<int> at{FileRunProgress::showAfterMs, 0};
        QScopedValueRollback<qint64> big{FileRunProgress::bigFileBytes, 1000};
        QScopedValueRollback<qsizetype> bytes{CDocument::readPiece, 256};
        QScopedValueRollback<qsizetype> characters{CDocument::textPiece, 200};
    };

    // Writes big.html, and a.html and c.html to go around it, starts the
    // editor and opens big.html by the route: "open" File > Open of it
    // alone, "recent" its recent-files item, "several" File > Open of
    // a.html, big.html and c.html.
    void openBigFile(const QString &route, const QByteArray &page)
    {
        writeBytes(path("big.html"), page);
        writeBytes(path("a.html"), "<P>a</P>\r\n");
        writeBytes(path("c.html"), "<P>c</P>\r\n");
        start();
        if (route == "recent") {
            w->addOpenFile(path("big.html"));
            w->recentFileMenu();
            ui().clearRecords();
            w->action("mnuFile_RecentFiles", 0)->trigger();
        } else {
            ui().answerFiles(route == "open" ? QStringList{path("big.html")}
                                             : QStringList{path("a.html"), path("big.html"), path("c.html")});
            w->action("mnuFile_Open")->trigger();
        }
    }

private slots:
    void init()
    {
        failOnCommandTableErrors();
        m_dir = std::make_unique<QTemporaryDir>();
        useTestFolders(m_runtime.path(), m_dir->path());
        useTestSettings(path("Tagloom.conf"));
        writeBytes(templates() + "Default Template.tpl", "<HTML>\r\n</HTML>\r\n");
        writeBytes(templates() + "Blank.tpl", "<P>blank</P>\r\n");
        m_ui = std::make_unique<ScopedScriptedUi>();
    }

    void cleanup()
    {
        if (w) {
            // Nothing may ask any more: every document is either saved or dropped.
            for (int i = 0; i < 20; ++i)
                ui().msgAnswers.push_back(MsgAnswer::No);
            w->close();
            delete w;
            w = nullptr;
        }
        m_ui.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void fileOpenSuccessAndFailure()
    {
        start();
        // A missing file: the box, nothing else.
        QVERIFY(!w->fileOpen(path("missing.html"), false));
        QCOMPARE(ui().log, QStringList({"beep", "msgbox File Open Error"}));
        QCOMPARE(ui().lastMessage().icon, MsgIcon::Exclamation);
        QCOMPARE(ui().lastMessage().text, "The file " + path("missing.html") + " does not exist.");
        QVERIFY(w->isEnabled());
        QCOMPARE(w->documentWindowCount(), 0);

        // A file that cannot be read: no box, the no-document state stays.
        ui().clearRecords();
        QVERIFY(!w->fileOpen("/proc/self/mem", false));
        QVERIFY(ui().messages.isEmpty());
        QVERIFY(!w->action("mnuWindow")->isVisible());
        QCOMPARE(w->documentWindowCount(), 0);

        writeBytes(path("a.html"), "<P>a</P>\r\n");
        QVERIFY(w->fileOpen(path("a.html"), false));
        w->enableMenuItems();
        QCOMPARE(w->statusPanel(1), QString("File Saved: Yes"));
        QCOMPARE(tabTexts(w->TabStrip1), QStringList({"a.html"}));
        QVERIFY(w->isEnabled());
        QVERIFY(w->openFiles().isEmpty());  // fileOpen itself leaves the recent files alone

        // A failure while a document stays open keeps its commands.
        QVERIFY(!w->fileOpen("/proc/self/mem", false));
        QCOMPARE(w->documentWindowCount(), 1);
        QVERIFY(w->action("mnuWindow")->isVisible());
        QVERIFY(w->action("mnuFile_Save")->isEnabled());
    }

    void openDialogOpensEveryChosenFileInOrder()
    {
        start({"DFilter=3"});
        for (const char *name : {"one.html", "two.htm", "three.txt"})
            writeBytes(path(QString("docs/") + name), "x\r\n");
        ui().answerFiles({path("docs/one.html"), path("docs/two.htm"), path("docs/three.txt")});
        w->action("mnuFile_Open")->trigger();

        const FileDialogRequest &asked = ui().fileDialogs.first();
        QCOMPARE(asked.title, QString("Open HTML file (multiple selections allowed)"));
        QVERIFY(asked.multiSelect);
        QCOMPARE(asked.filterIndex, 3);
        QCOMPARE(asked.initDir, QDir::homePath());  // no initial folder stored
        QCOMPARE(tabTexts(w->TabStrip1), QStringList({"one.html", "two.htm", "three.txt"}));
        QCOMPARE(w->openFiles(), QStringList({path("docs/one.html"), path("docs/two.htm"), path("docs/three.txt")}));
        QCOMPARE(lastDirectory, path("docs"));
        QCOMPARE(SettingsStore::getSetting("Recent_Files", "file3"), path("docs/three.txt"));
        QVERIFY(w->action("mnuWindow")->isVisible());

        // Cancelling the dialog does nothing at all.
        ui().clearRecords();
        w->action("mnuFile_Open")->trigger();
        QCOMPARE(ui().log, QStringList({"file Open HTML file (multiple selections allowed)"}));
        QCOMPARE(w->documentWindowCount(), 3);
    }

    // Opening several files rewrites the recent files after each one; the
    // settings file is written once, when all are open.
    void openDialogWritesTheSettingsOnce()
    {
        start();
        QStringList paths;
        for (const char *name : {"one.html", "two.html", "three.html"}) {
            writeBytes(path(name), "x\r\n");
            paths << path(name);
        }
        const QByteArray before = readBytes(path("Tagloom.conf"));
        QList<QByteArray> whileOpening;
        NewDocumentWindows listener(w->MDIClient, [&](QMdiSubWindow *) { whileOpening << readBytes(path("Tagloom.conf")); });
        ui().answerFiles(paths);
        w->action("mnuFile_Open")->trigger();
        QCOMPARE(w->documentWindowCount(), 3);
        QVERIFY(whileOpening.size() >= 3);
        for (const QByteArray &seen : std::as_const(whileOpening))
            QCOMPARE(seen, before);
        const QByteArray after = readBytes(path("Tagloom.conf"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(after.contains(QString("file%1=%2").arg(i + 1).arg(paths.at(i)).toUtf8()));
    }

    void openWhilePreviewingStartsInSource()
    {
        start();
        writeBytes(path("a.html"), "a");
        writeBytes(path("b.html"), "b");
        QVERIFY(w->fileOpen(path("a.html"), false));
        w->enableMenuItems();
        w->ControlFunctionForMode(2);
        QVERIFY(!w->action("mnuFile_Save")->isEnabled());
        QVERIFY(w->fileOpen(path("b.html"), false));
        QVERIFY(w->action("mnuFile_Save")->isEnabled());
        QVERIFY(w->action("mnuView_Source")->isChecked());
        QVERIFY(w->action("mnuEdit")->isVisible());
    }

    void untitledNumbering()
    {
        start({"newFile=True"});
        QCOMPARE(tabTexts(w->TabStrip1), QStringList({"Untitled 1"}));
        QCOMPARE(w->UntitledCount, qint16(2));
        withTemplatesDialog([](templateHolder *t) {
            QVERIFY(t);
            QCOMPARE(t->windowTitle(), QString("Templates"));
            t->lbxTemplates->setCurrentRow(1);  // "Default Template" after "Blank"
            t->cmdOpen->click();
        });
        withTemplatesDialog([](templateHolder *t) {
            t->lbxTemplates->setCurrentRow(1);
            emit t->lbxTemplates->itemActivated(t->lbxTemplates->item(1));  // double click or Enter
        });
        QCOMPARE(tabTexts(w->TabStrip1), QStringList({"Untitled 1", "Untitled 2", "Untitled 3"}));
        QCOMPARE(w->UntitledCount, qint16(4));
        QCOMPARE(w->activeSourceBox()->toPlainText(), QString("<HTML>\n</HTML>\n"));
        QVERIFY(w->openFiles().isEmpty());
    }

    // The pop-up items and toolbar buttons that do the job of File > New
    // and File > Open run the same command.
    void itemsDoingTheJobOfNewAndOpen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shown");
        for (const char *item : {"mnuFile_New", "mnuNoChild_New", "mnuRClick_New", "Toolbar1.New"})
            QTest::newRow(item) << item << "modal templateHolder";
        for (const char *item : {"mnuFile_Open", "mnuNoChild_OpenFile", "mnuRClick_Open", "Toolbar1.Open"})
            QTest::newRow(item) << item << "file Open HTML file (multiple selections allowed)";
    }
    void itemsDoingTheJobOfNewAndOpen()
    {
        QFETCH(QString, item);
        QFETCH(QString, shown);
        start();
        // A load failure left over from elsewhere: File > New clears it
        // first, or its dialog would be unloaded instead of shown.
        abortFormLoad = true;
        w->action(item)->trigger();
        QCOMPARE(ui().log, QStringList({shown}));
        abortFormLoad = false;
    }

    void newWithoutTemplates()
    {
        QDir(templates()).removeRecursively();
        start();
        w->action("mnuFile_New")->trigger();
        QCOMPARE(ui().log, QStringList({"beep", "msgbox Template directory missing or empty"}));
        QCOMPARE(ui().lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(ui().lastMessage().text,
                 QString("The template directory does not exist or is empty.\r\n\r\nTo correct this problem ensure "
                         "that a subdirectory called Templates exists underneath the Tagloom program directory.  Copy "
                         "an html file into the new directory and rename it Default Template.tpl.\r\n\r\n"
                         "Re-installing Tagloom will also correct this problem"));
        QVERIFY(ui().modalShown.isEmpty());
    }

    void saveAndSaveAs()
    {
        start();
        writeBytes(path("a.html"), "old\r\n");
        QVERIFY(w->fileOpen(path("a.html"), false));
        w->enableMenuItems();
        w->activeSourceBox()->setPlainText("new\nline");
        QCOMPARE(w->statusPanel(1), QString("File Saved: No"));
        w->saveFile(w->currentDocument());
        QCOMPARE(w->statusPanel(1), QString("File Saved: Yes:"));
        w->activeSourceBox()->setPlainText("new\nline");
        w->action("mnuFile_Save")->trigger();
        QCOMPARE(readBytes(path("a.html")), QByteArray("new\r\nline"));
        QVERIFY(w->openFiles().isEmpty());

        // Save As: a new name, the recent files learn it.
        ui().answerFiles({path("b.html")});
        w->action("mnuFile_SaveAs")->trigger();
        QCOMPARE(ui().fileDialogs.last().title, QString("Save HTML file as"));
        QVERIFY(ui().fileDialogs.last().overwritePrompt);
        QCOMPARE(readBytes(path("b.html")), QByteArray("new\r\nline"));
        QCOMPARE(w->openFiles(), QStringList({path("b.html")}));
        QCOMPARE(lastDirectory, m_dir->path());

        // A Save As that fails: the old file is whole, the box names the path.
        ui().clearRecords();
        ui().answerFiles({path("gone/c.html")});
        w->action("mnuFile_SaveAs")->trigger();
        QCOMPARE(ui().log, QStringList({"file Save HTML file as", "beep", "msgbox File Save Error"}));
        QCOMPARE(ui().lastMessage().text, "An error occured while saving the file [" + path("gone/c.html") + "].");
        QCOMPARE(w->openFiles(), QStringList({path("b.html")}));
    }

    void saveOnUntitledAsksForAName()
    {
        start({"newFile=True"});
        w->activeSourceBox()->setPlainText("fresh");
        ui().answerFiles({path("named.html")});
        w->action("mnuFile_Save")->trigger();
        QCOMPARE(ui().fileDialogs.size(), 1);
        QCOMPARE(readBytes(path("named.html")), QByteArray("fresh"));
        QCOMPARE(recentCaptions().first(), path("named.html"));
        QVERIFY(!QFile::exists(path("Untitled 1")));
    }

    void saveAll()
    {
        start({"newFile=True"});
        w->activeSourceBox()->setPlainText("untitled text");
        writeBytes(path("t.html"), "t");
        QVERIFY(w->fileOpen(path("t.html"), false));
        w->activeSourceBox()->setPlainText("titled text");
        ui().answerFiles({path("u.html")});
        w->action("mnuFile_SaveAll")->trigger();
        QCOMPARE(ui().fileDialogs.size(), 1);
        QCOMPARE(readBytes(path("u.html")), QByteArray("untitled text"));
        QCOMPARE(readBytes(path("t.html")), QByteArray("titled text"));
        QVERIFY(ui().messages.isEmpty());
        QCOMPARE(w->openFiles(), QStringList({path("u.html")}));
    }

    void saveAllTellsEveryFailure()
    {
        start();
        writeBytes(path("sub/f.html"), "f");
        QVERIFY(w->fileOpen(path("sub/f.html"), false));
        w->activeSourceBox()->setPlainText("lost?");
        QVERIFY(QDir(path("sub")).removeRecursively());  // its folder is gone: the save fails
        withTemplatesDialog([](templateHolder *t) { t->cmdOpen->click(); });  // an untitled one after it
        w->activeSourceBox()->setPlainText("untitled");

        // The untitled document's dialog is cancelled: the failure before it is still told.
        w->action("mnuFile_SaveAll")->trigger();
        QCOMPARE(ui().log.mid(ui().log.size() - 3),
                 QStringList({"file Save HTML file as", "beep", "msgbox file save error"}));
        QCOMPARE(ui().lastMessage().text,
                 QString("An error occurred while saving one or more files.  Verify the files before closing."));

        // A failed save of an untitled document leaves the recent files alone.
        ui().clearRecords();
        QVERIFY(QDir().mkpath(path("sub")));
        ui().answerFiles({path("nowhere/u.html")});
        w->action("mnuFile_SaveAll")->trigger();
        QCOMPARE(ui().messages.size(), 1);
        QCOMPARE(ui().lastMessage().title, QString("file save error"));
        QVERIFY(w->openFiles().isEmpty());
        QCOMPARE(readBytes(path("sub/f.html")), QByteArray("lost?"));
    }

    void recentFiles()
    {
        start();
        QVERIFY(!w->action("mnuFile_Line2")->isVisible());
        QStringList paths;
        for (int i = 1; i <= 6; ++i)
            paths << path(QString("r%1.html").arg(i));
        for (int i = 0; i < 5; ++i)
            w->addOpenFile(paths[i]);
        w->recentFileMenu();
        QCOMPARE(recentCaptions(), QStringList({paths[4], paths[3], paths[2], paths[1], paths[0]}));
        w->addOpenFile(paths[2]);  // already there: not moved
        QCOMPARE(w->openFiles(), paths.mid(0, 5));
        w->addOpenFile(path("R1.html"));  // another file here, letter case counts
        QCOMPARE(w->openFiles(), QStringList({paths[1], paths[2], paths[3], paths[4], path("R1.html")}));
        w->addOpenFile(paths[5]);  // a sixth: the oldest goes
        QCOMPARE(w->openFiles(), QStringList({paths[2], paths[3], paths[4], path("R1.html"), paths[5]}));
        QCOMPARE(SettingsStore::getSetting("Recent_Files", "file5"), paths[5]);
        w->addOpenFile("Untitled 3");  // no path: not a recent file
        QCOMPARE(w->openFiles().last(), paths[5]);

        // A deleted recent file: the box, and it stays listed.
        w->recentFileMenu();
        ui().clearRecords();
        w->action("mnuFile_RecentFiles", 0)->trigger();
        QCOMPARE(ui().lastMessage().text, "The file " + paths[5] + " does not exist.");
        QCOMPARE(ui().lastMessage().title, QString("File Open Error"));
        QCOMPARE(w->openFiles().last(), paths[5]);

        writeBytes(paths[5], "six");
        w->action("mnuFile_RecentFiles", 0)->trigger();
        QCOMPARE(tabTexts(w->TabStrip1), QStringList({"r6.html"}));
        QVERIFY(w->action("mnuWindow")->isVisible());
        QCOMPARE(w->openFiles().last(), paths[5]);
    }

    void recentFilesReloadFromTheStore()
    {
        const QString amp = path("a&b.html");
        for (int i = 1; i <= 7; ++i)
            SettingsStore::saveSetting("Recent_Files", QString("file%1").arg(i), i == 3 ? QString() : path(QString("s%1").arg(i)));
        SettingsStore::saveSetting("Recent_Files", "file8", amp);
        start();
        QCOMPARE(w->openFiles(),
                 QStringList({path("s4"), path("s5"), path("s6"), path("s7"), amp}));
        QCOMPARE(recentCaptions().first(), QString(amp).replace("&", "&&"));
        QCOMPARE(w->action("mnuFile_RecentFiles", 0)->data().toString(), amp);
        QVERIFY(w->action("mnuFile_Line2")->isVisible());

        // The next change writes the list as it is: no older entry comes back.
        w->addOpenFile(path("new.html"));
        QStringList stored;
        for (const auto &entry : SettingsStore::getAllSettings("Recent_Files"))
            stored << entry.first + "=" + entry.second;
        QCOMPARE(stored, QStringList({"file1=" + path("s5"), "file2=" + path("s6"), "file3=" + path("s7"),
                                      "file4=" + amp, "file5=" + path("new.html")}));
    }

    // A Recent_Files section swollen by stray keys, half of them repeating
    // a path: written as a file (through the store every key would be a
    // write). The keys end with file<count / 2> bringing p0 and one stray
    // key bringing last.html.
    QString strayKeysFile(const QString &name, int count)
    {
        QByteArray ini = "[User]\nLCase=False\n[Recent_Files]\n";
        for (int i = 1; i <= count; ++i)
            ini += "file" + QByteArray::number(i) + "=" + path(QString("p%1.html").arg(i % (count / 2))).toUtf8()
                   + "\n";
        ini += "Stray%20Key=" + path("last.html").toUtf8() + "\n";
        writeBytes(path(name), ini);
        return path(name);
    }

    void recentFilesWithManyStrayKeys()
    {
        const int count = 50000;
        SettingsStore::setFilePath(strayKeysFile("big.conf", count));
        w = new MDIForm1;
        QVERIFY(w->MDIForm_Load());
        // file25000 brings p0; the keys after it repeat paths already listed.
        QCOMPARE(w->openFiles(), QStringList({path("p24997.html"), path("p24998.html"), path("p24999.html"),
                                              path("p0.html"), path("last.html")}));
        w->addOpenFile(path("new.html"));
        QStringList stored;
        for (const auto &entry : SettingsStore::getAllSettings("Recent_Files"))
            stored << entry.first + "=" + entry.second;
        QCOMPARE(stored, QStringList({"file1=" + path("p24998.html"), "file2=" + path("p24999.html"),
                                      "file3=" + path("p0.html"), "file4=" + path("last.html"),
                                      "file5=" + path("new.html")}));
        QCOMPARE(SettingsStore::getSetting("User", "LCase"), QString("False"));
    }

    // Loading such a section and storing the list again each take one pass
    // over the keys: four times the keys cost about four times the work,
    // never the sixteen times of a pass per key. The two sizes are compared
    // in one run (the best of five rounds each, by this thread's processor
    // time), so that a slow or busy machine slows both alike; the figures
    // themselves are bench_settings'.
    void recentFilesGrowLinearlyWithStrayKeys()
    {
        start();
        const auto cpuNs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
        };
        bool listed = true;
        const auto cost = [&](int count) -> qint64 {
            const QString file = strayKeysFile(QString("stray%1.conf").arg(count), count);
            const QByteArray swollen = readBytes(file);
            qint64 best = std::numeric_limits<qint64>::max();
            for (int round = 0; round < 5; ++round) {
                writeBytes(file, swollen);  // the store wrote the short list
                SettingsStore::setFilePath(file);
                const qint64 before = cpuNs();
                w->getRegistered_OpenFiles();
                const QStringList loaded = w->openFiles();
                w->addOpenFile(path("new.html"));
                best = qMin(best, cpuNs() - before);
                const auto p = [&](int i) { return path(QString("p%1.html").arg(i)); };
                listed = listed
                    && loaded == QStringList({p(count / 2 - 3), p(count / 2 - 2), p(count / 2 - 1), p(0), path("last.html")});
            }
            return best;
        };
        const qint64 small = cost(10000);
        const qint64 large = cost(40000);
        QVERIFY(listed);
        QVERIFY2(large < 10 * small, qPrintable(QString("10,000 keys: %1 ms, 40,000 keys: %2 ms")
                                                    .arg(small / 1e6, 0, 'f', 1)
                                                    .arg(large / 1e6, 0, 'f', 1)));
    }

    void createTemplate()
    {
        start();
        writeBytes(path("page.html"), "<P>page</P>\n<P>two</P>");
        QVERIFY(w->fileOpen(path("page.html"), false));
        w->enableMenuItems();

        ui().inputAnswers.push_back(QString("My page.v2"));
        w->action("mnuTools_CreateTemplate")->trigger();
        QCOMPARE(ui().inputTitles.first(), QString("Create Template."));
        QCOMPARE(ui().inputDefaults.first(), QString());
        QCOMPARE(ui().inputPrompts.first(),
                 QString("Enter a descriptive name for the template.\r\n\r\nNote: This name must also be a valid filename."));
        QCOMPARE(readBytes(templates() + "My page.v2.tpl"), QByteArray("<P>page</P>\r\n<P>two</P>\r\n"));
        QCOMPARE(ui().log.mid(1), QStringList({"beep", "msgbox Template added"}));
        QCOMPARE(ui().lastMessage().text, QString("Template add complete!"));

        // An existing name: told, then asked again (here: cancelled).
        ui().clearRecords();
        ui().inputAnswers.push_back(QString("Blank"));
        ui().inputAnswers.push_back(std::nullopt);
        w->action("mnuTools_CreateTemplate")->trigger();
        QCOMPARE(ui().log, QStringList({"input Create Template.", "beep", "msgbox Template file already exists.",
                                        "input Create Template."}));
        QCOMPARE(ui().messages.first().icon, MsgIcon::Question);
        QCOMPARE(readBytes(templates() + "Blank.tpl"), QByteArray("<P>blank</P>\r\n"));

        // An illegal name: the file-name box, nothing written.
        ui().clearRecords();
        ui().inputAnswers.push_back(QString("what?"));
        w->action("mnuTools_CreateTemplate")->trigger();
        QCOMPARE(ui().lastMessage().title, QString("Illegal filename"));
        QCOMPARE(QDir(templates()).entryList(QDir::Files).size(), 3);
        ui().inputAnswers.push_back(QString(".."));
        w->action("mnuTools_CreateTemplate")->trigger();
        QCOMPARE(QDir(templates()).entryList(QDir::Files).size(), 3);
    }

    void closeAllKeepsACancelledOne()
    {
        start();
        for (const char *name : {"x.html", "y.html", "z.html"})
            writeBytes(path(name), "q");
        for (const char *name : {"x.html", "y.html", "z.html"})
            QVERIFY(w->fileOpen(path(name), false));
        w->enableMenuItems();
        documentAt(1)->SourceRTB()->setPlainText("changed");
        ui().msgAnswers.push_back(MsgAnswer::Cancel);
        w->action("mnuFile_CloseAll")->trigger();
        QTRY_COMPARE(w->documentWindowCount(), 1);
        QCOMPARE(tabTexts(w->TabStrip1), QStringList({"y.html"}));
        QVERIFY(w->action("mnuWindow")->isVisible());
    }

    // File > Open of many files, Save All and Close All keep the window
    // painting: window events run between the files (a pending one is
    // handled before the run ends), a window shows how far the run is
    // ("name (k of n)") while it goes and is gone after it. Only the open
    // has a Cancel button.
    void longFileRunsLetEventsRunAndShowProgress_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cancellable");
        QTest::newRow("open") << "mnuFile_Open" << "Opening files" << true;
        QTest::newRow("save all") << "mnuFile_SaveAll" << "Saving files" << false;
        QTest::newRow("close all") << "mnuFile_CloseAll" << "Closing files" << false;
    }
    void longFileRunsLetEventsRunAndShowProgress()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(bool, cancellable);
        const QScopedValueRollback<int> at(FileRunProgress::showAfterMs, 0);
        start();
        const QStringList names = {"a.html", "b.html", "c.html", "d.html"};
        QStringList paths;
        for (const QString &name : names) {
            writeBytes(path(name), "old");
            paths << path(name);
        }
        const bool opening = command == "mnuFile_Open";
        if (opening) {
            ui().answerFiles(paths);
        } else {
            for (const QString &p : paths)
                QVERIFY(w->fileOpen(p, false));
            w->enableMenuItems();
            if (command == "mnuFile_SaveAll")
                for (CDocument *document : objDocManager->MyDocuments().items())
                    document->SourceRTB()->setPlainText("new");
        }

        // What is seen after each file: whether the pending event ran, and
        // the progress window.
        struct Seen {
            bool eventRan;
            bool shown;
            QString title;
            QString text;
            bool cancel;
        };
        QList<Seen> seen;
        bool eventRan = false;
        QObject receiver;
        QObject::connect(&receiver, &QObject::objectNameChanged, [&] { eventRan = true; });
        const auto look = [&] {
            auto *progress = w->findChild<QDialog *>("fileRunProgress");
            seen << Seen{eventRan, progress && progress->isVisible(), progress ? progress->windowTitle() : QString(),
                         progress ? progress->findChild<QLabel *>("lblFile")->text() : QString(),
                         progress && progress->findChild<QPushButton *>("cmdCancel")};
        };
        QMetaObject::invokeMethod(&receiver, [&receiver] { receiver.setObjectName("ran"); }, Qt::QueuedConnection);
        QList<QMetaObject::Connection> hooks;
        std::unique_ptr<NewDocumentWindows> windows;
        if (opening) {
            windows = std::make_unique<NewDocumentWindows>(w->MDIClient, [&](QMdiSubWindow *) { look(); });
        } else {
            for (CDocument *document : objDocManager->MyDocuments().items()) {
                hooks << connect(document, &CDocument::savedStateChanged, this, [&](CDocument *, bool saved) {
                    if (saved)
                        look();
                });
                hooks << connect(document, &CDocument::closing, this, [&] { look(); });
            }
        }
        w->action(command)->trigger();
        windows.reset();
        for (const auto &hook : hooks)
            disconnect(hook);

        QCOMPARE(seen.size(), 4);
        QVERIFY(seen.last().eventRan);
        for (const Seen &one : seen) {
            QVERIFY(one.shown);
            QCOMPARE(one.title, title);
            QVERIFY2(QRegularExpression("^[a-d]\\.html \\([1-4] of 4\\)$").match(one.text).hasMatch(), qPrintable(one.text));
            QCOMPARE(one.cancel, cancellable);
        }
        QVERIFY(!w->findChild<QDialog *>("fileRunProgress"));
        QVERIFY(ui().messages.isEmpty());
        QCOMPARE(w->documentWindowCount(), command == "mnuFile_CloseAll" ? 0 : 4);
        if (command == "mnuFile_SaveAll")
            for (const QString &p : paths)
                QCOMPARE(readBytes(p), QByteArray("new"));
    }

    // File > Open of many files stops between two files when its Cancel
    // is clicked: the files opened so far stay open and in the recent
    // files, the others are not opened, and nothing is reported.
    void openOfManyFilesCancelledBetweenFiles()
    {
        const QScopedValueRollback<int> at(FileRunProgress::showAfterMs, 0);
        start();
        QStringList paths;
        for (int i = 1; i <= 5; ++i) {
            writeBytes(path(QString("f%1.html").arg(i)), "x");
            paths << path(QString("f%1.html").arg(i));
        }
        ui().answerFiles(paths);
        int opened = 0;
        auto windows = std::make_unique<NewDocumentWindows>(w->MDIClient, [&](QMdiSubWindow *) {
            if (++opened != 2)
                return;
            auto *progress = w->findChild<QDialog *>("fileRunProgress");
            QVERIFY(progress && progress->isVisible());
            progress->findChild<QPushButton *>("cmdCancel")->click();
        });
        w->action("mnuFile_Open")->trigger();
        QCOMPARE(tabTexts(w->TabStrip1), QStringList({"f1.html", "f2.html"}));
        QCOMPARE(w->openFiles(), paths.mid(0, 2));
        QVERIFY(ui().messages.isEmpty());
        QVERIFY(!w->findChild<QDialog *>("fileRunProgress"));
        QVERIFY(w->action("mnuFile_Save")->isEnabled());

        // Escape in the progress window cancels as well.
        ui().answerFiles(paths.mid(2));
        opened = 0;
        windows = std::make_unique<NewDocumentWindows>(w->MDIClient, [&](QMdiSubWindow *) {
            if (++opened == 1)
                QTest::keyClick(w->findChild<QDialog *>("fileRunProgress"), Qt::Key_Escape);
        });
        w->action("mnuFile_Open")->trigger();
        windows.reset();
        QCOMPARE(tabTexts(w->TabStrip1), QStringList({"f1.html", "f2.html", "f3.html"}));
    }

    // File > Open never disables a window for a file: neither the main
    // window nor any document window is told its enabled state changed
    // while files open, and the other widgets are told as often for six
    // files as for one (the commands coming on once), and never when
    // documents are open already. Nor does it activate each window: only
    // the last file's comes forward.
    void openOfManyFiles_disablesNoWindowPerFile()
    {
        start();
        QStringList paths;
        for (int i = 1; i <= 12; ++i) {
            writeBytes(path(QString("f%1.html").arg(i)), "<P>x</P>\r\n");
            paths << path(QString("f%1.html").arg(i));
        }
        QList<bool> enabledWhileOpening;
        NewDocumentWindows windows(w->MDIClient, [&](QMdiSubWindow *) { enabledWhileOpening << w->isEnabled(); });
        QList<int> mainWindow, documentArea, others, activations;
        const auto open = [&](const QStringList &chosen) {
            EnabledChanges changes(w);
            int activated = 0;
            const auto counting = connect(w->MDIClient, &QMdiArea::subWindowActivated, this,
                                          [&](QMdiSubWindow *sub) { activated += sub ? 1 : 0; });
            ui().answerFiles(chosen);
            w->action("mnuFile_Open")->trigger();
            disconnect(counting);
            mainWindow << changes.mainWindow;
            documentArea << changes.documentArea;
            others << changes.others;
            activations << activated;
        };
        open(paths.mid(0, 1));
        w->action("mnuFile_CloseAll")->trigger();
        QTRY_COMPARE(w->documentWindowCount(), 0);
        open(paths.mid(0, 6));
        open(paths.mid(6, 6));
        QCOMPARE(mainWindow, QList<int>({0, 0, 0}));
        QCOMPARE(documentArea, QList<int>({0, 0, 0}));
        // Activating a window touches every window of the area: a run
        // activates only its last one (and, from no document, its first,
        // whose tab is the first one selected).
        QCOMPARE(activations, QList<int>({1, 2, 1}));
        QVERIFY(others.first() > 0);
        QCOMPARE(others, QList<int>({others.first(), others.first(), 0}));
        QCOMPARE(w->documentWindowCount(), 12);
        // The last file's window is the active one.
        QCOMPARE(w->activeDocument()->LongFileName(), paths.last());
        QCOMPARE(enabledWhileOpening, QList<bool>(13, true));
        QVERIFY(ui().messages.isEmpty());
    }

    // The document tabs keep each tab's size by its text, so that a new
    // tab costs the same however many there are; the strip still lays out
    // as the toolkit's own: after tabs are added, one is renamed, the font
    // grows or the style changes.
    void documentTabs_layOutAsTheToolkitsOwn()
    {
        DocumentTabBar kept;
        QTabBar plain;
        for (QTabBar *strip : {static_cast<QTabBar *>(&kept), &plain}) {
            strip->setExpanding(false);
            strip->setDocumentMode(true);
            strip->setUsesScrollButtons(true);
            strip->resize(2000, 40);
            strip->show();
        }
        QStringList steps;
        const auto sameLayout = [&](const QString &step) {
            steps << step;
            QCOMPARE(kept.count(), plain.count());
            for (int i = 0; i < plain.count(); ++i)
                QCOMPARE(kept.tabRect(i), plain.tabRect(i));
        };
        for (const char *name : {"a.html", "a-much-longer-name.html", "x.htm", "a.html"}) {
            kept.addTab(name);
            plain.addTab(name);
        }
        sameLayout("added");
        kept.setTabText(0, "renamed-to-something-longer.html");
        plain.setTabText(0, "renamed-to-something-longer.html");
        sameLayout("renamed");
        QFont bigger = kept.font();
        bigger.setPointSizeF(qMax(bigger.pointSizeF(), 8.0) * 2);
        kept.setFont(bigger);
        plain.setFont(bigger);
        sameLayout("font");
        kept.setStyle(QStyleFactory::create("Windows"));
        plain.setStyle(QStyleFactory::create("Windows"));
        sameLayout("style");
        kept.removeTab(1);
        plain.removeTab(1);
        sameLayout("removed");
        QCOMPARE(steps.size(), 5);
    }

    // A big file shows how far its reading has come, in a window of its
    // own or in that of File > Open of several files, with a Cancel
    // button; its bar rises within the file, the window goes at the end,
    // and the file opens whole, as any file does.
    void bigFile_showsItsProgress_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("base");
        QTest::newRow("File > Open") << "open" << "Opening file" << "big.html" << 0;
        QTest::newRow("recent files") << "recent" << "Opening file" << "big.html" << 0;
        QTest::newRow("one of several") << "several" << "Opening files" << "big.html (2 of 3)" << 1000;
    }
    void bigFile_showsItsProgress()
    {
        QFETCH(QString, route);
        QFETCH(QString, title);
        QFETCH(QString, label);
        QFETCH(int, base);
        const BigFilePieces pieces;
        const QByteArray page = linesPage(300);
        ProgressWatch watch;
        openBigFile(route, page);
        QCOMPARE(watch.titles, QStringList{title});
        QVERIFY(watch.cancelButton);
        QList<int> within;
        for (const ProgressWatch::Seen &step : watch.steps) {
            if (step.label != label)
                continue;
            QVERIFY(within.isEmpty() || step.value > within.last());
            within << step.value;
        }
        // The reading and the filling each move it several times.
        QVERIFY2(within.size() > 10, qPrintable(QString::number(within.size())));
        QVERIFY(within.first() >= base && within.last() <= base + 1000);
        QVERIFY(std::count_if(within.cbegin(), within.cend(), [base](int v) { return v <= base + 100; }) >= 3);
        QVERIFY(std::count_if(within.cbegin(), within.cend(), [base](int v) { return v > base + 100; }) >= 3);
        QVERIFY(!w->findChild<QDialog *>("fileRunProgress"));
        QVERIFY(ui().messages.isEmpty());
        QCOMPARE(w->documentWindowCount(), route == "several" ? 3 : 1);
        CDocument *document = nullptr;
        for (CDocument *open : objDocManager->MyDocuments().items())
            if (open->ShortFileName() == "big.html")
                document = open;
        QVERIFY(document);
        QCOMPARE(sourceText(document->SourceRTB()), QString::fromLatin1(page).replace("\r\n", "\n"));
        QVERIFY(document->IsSaved());
        QVERIFY(w->openFiles().contains(path("big.html")));
        QVERIFY(w->isEnabled());
        QVERIFY(w->action("mnuFile_Save")->isEnabled());
    }

    // A Cancel while a big file is read, or while its text goes into its
    // box, leaves no document of it: no tab, no window, no recent file and
    // no message; File > Open of several files ends there, the files
    // before it open, and with nothing open the commands stay off.
    void bigFile_cancelLeavesNoDocument_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("whileReading");
        QTest::newRow("File > Open, reading") << "open" << true;
        QTest::newRow("File > Open, filling") << "open" << false;
        QTest::newRow("recent files, filling") << "recent" << false;
        QTest::newRow("one of several, reading") << "several" << true;
        QTest::newRow("one of several, filling") << "several" << false;
    }
    void bigFile_cancelLeavesNoDocument()
    {
        QFETCH(QString, route);
        QFETCH(bool, whileReading);
        const BigFilePieces pieces;
        const int base = route == "several" ? 1000 : 0;
        ProgressWatch watch;
        int cancelledAt = -1;
        watch.onStep = [&](QDialog *window, int value) {
            const bool inPart = whileReading ? value > base && value <= base + 100 : value > base + 300;
            if (cancelledAt < 0 && inPart) {
                cancelledAt = value;
                window->findChild<QPushButton *>("cmdCancel")->click();
            }
        };
        openBigFile(route, linesPage(300));
        QVERIFY(cancelledAt >= 0);
        // The bar went no further than the Cancel.
        QCOMPARE(watch.steps.last().value, cancelledAt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(ui().messages.isEmpty());
        QVERIFY(!w->findChild<QDialog *>("fileRunProgress"));
        QVERIFY(w->isEnabled());
        if (route == "several") {
            QCOMPARE(tabTexts(w->TabStrip1), QStringList{"a.html"});
            QCOMPARE(objDocManager->MyDocuments().Count(), 1);
            QCOMPARE(w->documentWindowCount(), 1);
            QCOMPARE(w->openFiles(), QStringList{path("a.html")});
            QVERIFY(w->action("mnuFile_Save")->isEnabled());
        } else {
            QCOMPARE(w->TabStrip1->count(), 0);
            QCOMPARE(objDocManager->MyDocuments().Count(), 0);
            QCOMPARE(w->documentWindowCount(), 0);
            QCOMPARE(w->openFiles(), route == "recent" ? QStringList{path("big.html")} : QStringList());
            QVERIFY(!w->action("mnuFile_Save")->isEnabled());
        }
    }

    // A default template too big to wait for, cancelled at start-up: the
    // editor starts without it, says nothing, and the next template is
    // still "Untitled 1".
    void bigDefaultTemplate_cancelledAtStartUp()
    {
        const BigFilePieces pieces;
        writeBytes(templates() + "Default Template.tpl", linesPage(300));
        ProgressWatch watch;
        watch.onStep = [](QDialog *window, int) { window->findChild<QPushButton *>("cmdCancel")->click(); };
        SettingsStore::saveSetting("User", "newFile", "True");
        w = new MDIForm1;
        QVERIFY(w->MDIForm_Load());
        QCOMPARE(watch.titles, QStringList{"Opening file"});
        QCOMPARE(w->documentWindowCount(), 0);
        QVERIFY(ui().messages.isEmpty());
        QCOMPARE(w->UntitledCount, 1);
        QVERIFY(!w->action("mnuFile_Save")->isEnabled());
    }

    // A folder or a FIFO "exists" but is no file: one box, the open error,
    // and never a wait on the FIFO.
    void openFolderOrFifo_oneBox_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<bool>("fromRecentFiles");
        QTest::newRow("folder, Open") << false << false;
        QTest::newRow("FIFO, Open") << true << false;
        QTest::newRow("folder, recent files") << false << true;
        QTest::newRow("FIFO, recent files") << true << true;
    }
    void openFolderOrFifo_oneBox()
    {
        QFETCH(bool, fifo);
        QFETCH(bool, fromRecentFiles);
        const QString target = path("target.html");
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(target));
        start();
        if (fromRecentFiles) {
            w->addOpenFile(target);
            w->recentFileMenu();
            ui().clearRecords();
            w->action("mnuFile_RecentFiles", 0)->trigger();
            QCOMPARE(ui().log, QStringList({"beep", "msgbox File open error"}));
        } else {
            ui().answerFiles({target});
            w->action("mnuFile_Open")->trigger();
            QCOMPARE(ui().log, QStringList({"file Open HTML file (multiple selections allowed)", "beep",
                                            "msgbox File open error"}));
        }
        QCOMPARE(ui().lastMessage().text, "An error occurred while opening " + target
                                              + "\r\nMake sure that the file is not already locked by another "
                                                "application.");
        QCOMPARE(w->documentWindowCount(), 0);
        QVERIFY(w->isEnabled());
    }

    // Every command that saves asks before a Latin-1 file that gained
    // other characters becomes UTF-8; No writes nothing and shows no error.
    void latin1GainingOtherCharacters_everySaveAsks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("yes");
        for (const char *command : {"mnuFile_Save", "mnuFile_SaveAs", "mnuFile_SaveAll"}) {
            QTest::addRow("%s, Yes", command) << command << true;
            QTest::addRow("%s, No", command) << command << false;
        }
    }
    void latin1GainingOtherCharacters_everySaveAsks()
    {
        QFETCH(QString, command);
        QFETCH(bool, yes);
        const QByteArray latin1("caf\xe9\r\n");
        writeBytes(path("a.html"), latin1);
        writeBytes(path("b.html"), "b");
        start();
        QVERIFY(w->fileOpen(path("a.html"), false));
        CDocument *a = w->currentDocument();
        a->SourceRTB()->insertPlainText(QStringLiteral("\u20AC"));
        QVERIFY(w->fileOpen(path("b.html"), false));
        CDocument *b = w->currentDocument();
        b->SourceRTB()->insertPlainText(QStringLiteral("B"));
        w->enableMenuItems();
        w->TabStrip1->setCurrentIndex(0);
        QCOMPARE(w->currentDocument(), a);
        const bool saveAs = command == QLatin1String("mnuFile_SaveAs");
        const QString target = saveAs ? path("c.html") : path("a.html");
        if (saveAs)
            ui().answerFiles({target});
        ui().msgAnswers.push_back(yes ? MsgAnswer::Yes : MsgAnswer::No);
        ui().clearRecords();

        w->action(command)->trigger();

        const QStringList asked{"beep", "msgbox File Encoding"};
        QCOMPARE(ui().log.mid(saveAs ? 1 : 0), asked);
        QVERIFY(ui().lastMessage().text.startsWith("The file [" + target + "] is encoded as Latin-1"));
        if (yes) {
            QCOMPARE(readBytes(target), QByteArray("\xE2\x82\xAC" "caf\xC3\xA9\r\n"));
            QVERIFY(a->IsSaved());
        } else {
            QCOMPARE(readBytes(path("a.html")), latin1);
            QVERIFY(!QFile::exists(path("c.html")));
            QVERIFY(!a->IsSaved());
            QCOMPARE(a->LongFileName(), path("a.html"));
            QVERIFY(w->openFiles().isEmpty());
        }
        // A No keeps only that document unsaved: Save All still saves the others.
        if (command == QLatin1String("mnuFile_SaveAll")) {
            QCOMPARE(readBytes(path("b.html")), QByteArray("Bb"));
            QVERIFY(b->IsSaved());
        }
    }

    // One active document: the selected tab, the window in front, the file
    // commands' document, the shared procedures' Text1 and the relative
    // paths all name the same one, also while the editor is not the active
    // window.
    void oneActiveDocument()
    {
        start({"newFile=True"});
        CDocument *untitled = w->activeDocument();
        QVERIFY(untitled);
        writeBytes(path("web/page.html"), "p");
        QVERIFY(w->fileOpen(path("web/page.html"), false));
        CDocument *page = w->activeDocument();
        QVERIFY(page && page != untitled);
        const auto agree = [this](CDocument *expected) {
            QCOMPARE(w->activeDocument(), expected);
            QCOMPARE(w->currentDocument(), expected);
            QCOMPARE(w->activeSourceBox(), expected->SourceRTB());
            QCOMPARE(activeText1(), expected->SourceRTB());
            QCOMPARE(objDocManager->MyDocuments().Item(w->TabStrip1->tabData(w->TabStrip1->currentIndex()).toString()),
                     expected);
            QCOMPARE(w->MDIClient->currentSubWindow(), expected->SourceForm()->subWindow());
        };
        agree(page);
        QCOMPARE(makeRelativePath(page->LongFileName(), path("web/img/a.gif")), QString("img/a.gif"));

        w->TabStrip1->setCurrentIndex(0);  // the untitled one, by its tab
        agree(untitled);
        QCOMPARE(makeRelativePath(page->LongFileName(), path("web/img/a.gif")), path("web/img/a.gif"));

        w->MDIClient->setActiveSubWindow(page->SourceForm()->subWindow());  // by its window
        agree(page);

        // Another top-level window in front: the document stays the active one.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        agree(page);
    }

    // fileSave saves the document it is given, whichever is in front.
    void fileSaveUsesItsDocument()
    {
        start({"newFile=True"});
        CDocument *untitled = w->activeDocument();
        untitled->SourceRTB()->setPlainText("untitled text");
        writeBytes(path("a.html"), "a");
        writeBytes(path("b.html"), "b");
        QVERIFY(w->fileOpen(path("a.html"), false));
        CDocument *a = w->activeDocument();
        QVERIFY(w->fileOpen(path("b.html"), false));
        CDocument *b = w->activeDocument();
        a->SourceRTB()->setPlainText("A");
        b->SourceRTB()->setPlainText("B");
        QCOMPARE(w->activeDocument(), b);

        w->fileSave(a);
        QCOMPARE(readBytes(path("a.html")), QByteArray("A"));
        QCOMPARE(readBytes(path("b.html")), QByteArray("b"));
        QVERIFY(a->IsSaved());
        QVERIFY(!b->IsSaved());

        // An untitled document gets its own Save As, not the one in front.
        ui().answerFiles({path("named.html")});
        w->fileSave(untitled);
        QCOMPARE(readBytes(path("named.html")), QByteArray("untitled text"));
        QCOMPARE(untitled->LongFileName(), path("named.html"));
        QVERIFY(!untitled->IsUntitled());
        QCOMPARE(b->LongFileName(), path("b.html"));
        QCOMPARE(readBytes(path("b.html")), QByteArray("b"));
    }

    // The recent files take the document's path, not its window's caption.
    void recentFilesTakeTheDocumentsPath()
    {
        start();
        writeBytes(path("a.html"), "a");
        QVERIFY(w->fileOpen(path("a.html"), false));
        w->MDIClient->currentSubWindow()->setWindowTitle("a caption");
        w->updateOpenFileCollection();
        QCOMPARE(w->openFiles(), QStringList({path("a.html")}));
        QCOMPARE(recentCaptions(), QStringList({path("a.html")}));
    }
};

QTEST_MAIN(TestFileCommands)
#include "test_file_commands.moc"
