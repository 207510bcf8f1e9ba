/*
 * Tests the main MDI window from construction through MDIForm_Load to shutdown, covering its
 * layout, how it reads stored user settings at startup, its frame pop-up menu, tab-strip resizing,
 * unloading of tool forms and closing. initTestCase points the program folders at two temporary
 * directories once. init deletes the settings file before each test, so every test starts from an
 * empty store. Most tests store a User LCase value before loading, which suppresses the first-run
 * message box. ScopedScriptedUi records beeps and message boxes and supplies queued answers, which
 * grabReg reads back and the later tests rely on.
 */
#include "CDocument.h"
#include "Common.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "TLForm.h"
#include "editWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// A loadable form that appends its object name to a list owned by the caller when Form_Unload
// runs, so a test can see which forms were unloaded and in what order.
class NamedForm : public TLForm {
public:
    NamedForm(const QString &name, QStringList *unloaded) : m_unloaded(unloaded) { setObjectName(name); }

protected:
    // Records at unload time, so the list order is the order in which forms were unloaded.
    void Form_Unload() override { *m_unloaded << objectName(); }

private:
    // Not owned: the list belongs to the test and must outlive every form that writes to it.
    QStringList *m_unloaded;
};

// Collects the item texts in index order so a whole combo compares in one QCOMPARE; an empty combo
// gives an empty list.
QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class TestMDIForm : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // m_dir holds the settings file and test documents, and m_runtime is the runtime folder; both
    // are removed when the test object is destroyed.
    QTemporaryDir m_runtime;

    // The settings file inside m_dir, which init deletes before each test.
    QString conf() const { return m_dir.filePath("Tagloom.conf"); }

private slots:
    // Runs once, before the first test function; the folders it sets stay in force for every test.
    void initTestCase()
    {
        useTestFolders(m_runtime.path(), m_dir.path());
    }

    // Runs before each test function; deleting the file before useTestSettings gives an empty
    // store, which grabReg's first row needs in order to get the first-run message.
    void init()
    {
        failOnCommandTableErrors();
        QFile::remove(conf());
        useTestSettings(conf(), false);
    }

    void layoutAfterLoad()
    {
        ScopedScriptedUi ui;
        // Any stored LCase value counts as a returning user, so the load shows no first-run
        // message box (see grabReg's rows).
        SettingsStore::saveSetting("User", "LCase", "False");
        MDIForm1 w;
        // Before the load the strip still holds the one design-time tab; MDIForm_Load removes it.
        QCOMPARE(w.TabStrip1->count(), 1);  // the design's placeholder
        QVERIFY(w.MDIForm_Load());
        QCOMPARE(w.windowTitle(), QString("Tagloom"));
        QCOMPARE(w.TabStrip1->count(), 0);
        QCOMPARE(w.UntitledCount, qint16(1));
        QCOMPARE(w.fileCount(), 0);
        // After loading, the window is the object that mainWindowLink() returns.
        QCOMPARE(mainWindowLink(), static_cast<MainWindowLink *>(&w));
        // Shown and exposed first, because QWidget::isVisible is false for every widget of a
        // window that has not been shown.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // Top bars in order, each on its own row.
        const QList<QToolBar *> top = {w.Toolbar1, w.Toolbar2, w.Toolbar3, w.Picture1, w.Picture2};
        // All five bars sit in the top area; of them, Toolbar3 and Picture2 start hidden.
        for (int i = 0; i < top.size(); ++i)
            QCOMPARE(w.toolBarArea(top[i]), Qt::TopToolBarArea);
        QVERIFY(w.Toolbar1->isVisible());
        QVERIFY(w.Toolbar2->isVisible());
        QVERIFY(!w.Toolbar3->isVisible());
        QVERIFY(w.Picture1->isVisible());
        QVERIFY(!w.Picture2->isVisible());
        QCOMPARE(w.dockWidgetArea(w.CoolBar1), Qt::LeftDockWidgetArea);
        QCOMPARE(w.dockWidgetArea(w.CoolBar2), Qt::LeftDockWidgetArea);
        // Both panes share the left dock area, with CoolBar1 to the left of CoolBar2.
        QVERIFY(w.CoolBar1->geometry().left() < w.CoolBar2->geometry().left());

        // The combo bar.
        QCOMPARE(comboItems(w.Combo1), QStringList({"Head", "H1", "H2", "H3", "H4", "H5", "H6"}));
        QCOMPARE(w.Combo1->currentIndex(), 0);
        QCOMPARE(w.Combo2->itemText(0), QString("(Font Name)"));
        // One entry per font name plus the "(Font Name)" heading at index 0.
        QCOMPARE(w.Combo2->count(), int(fontNames.size()) + 1);
        QCOMPARE(w.Combo3->currentText(), QString("(Size)"));
        QCOMPARE(comboItems(w.Combo4), QStringList({"(User Strings)"}));
        const QStringList tips = {w.Combo1->toolTip(), w.Combo2->toolTip(), w.Combo3->toolTip(), w.Combo4->toolTip()};
        QCOMPARE(tips, QStringList({"Headings", "Font Names", "Font Sizes", "User Strings"}));
        QVERIFY(w.Combo1->geometry().right() < w.Combo2->geometry().left());

        // Six status panels in order.
        QStringList panels;
        for (QLabel *label : w.StatusPanels)
            panels << label->text();
        QCOMPARE(panels, QStringList({"File Saved:", "CAPS", "INS", "NUM", "Line:", "Character:"}));
        QCOMPARE(w.StatusPanels[0]->toolTip(), QString("File Saved:"));
        QCOMPARE(w.StatusPanels[4]->toolTip(), QString("Line:"));
        QCOMPARE(w.StatusPanels[5]->toolTip(), QString("Character:"));
        // Strict left-edge order over panels 0 to 5: each panel starts to the right of the one
        // before.
        for (int i = 0; i < 5; ++i)
            QVERIFY(w.StatusPanels[i]->geometry().left() < w.StatusPanels[i + 1]->geometry().left());
        // setStatusPanel replaces the panel's whole text, and statusPanel reads it back unchanged.
        w.setStatusPanel(5, "Line: 3");
        QCOMPARE(w.statusPanel(5), QString("Line: 3"));
    }

    // Each row stores some User values and lists what the load should yield; back and fore are -1
    // where no usable color is stored.
    void grabReg_data()
    {
        QTest::addColumn<QStringList>("settings");  // key=value pairs of section User
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<QString>("lastDir");        // "<home>" for the user's home folder
        QTest::addColumn<bool>("quickFile");
        QTest::addColumn<bool>("assistant");
        QTest::addColumn<bool>("assistantRight");
        QTest::addColumn<long>("back");
        QTest::addColumn<long>("fore");

        // The only row with the first-run message; every value takes its default, with Quick File
        // and the assistant shown and the assistant on the left.
        QTest::newRow("empty store") << QStringList() << true << "<home>" << true << true << false << -1L << -1L;
        // Every value is opposite to its default; BGColor 16777215 equals 0xFFFFFF, and InitDir is
        // used verbatim, space included.
        QTest::newRow("opposites")
            << QStringList({"LCase=True", "InitDir=/nowhere/at all", "QuickFile=False", "DocumentAssistant=False",
                            "BGColor=16777215", "ForeColor=255"})
            << false << "/nowhere/at all" << false << false << false << 0xFFFFFFL << 255L;
        // Lower-case "true" leaves Quick File off but shows the assistant; PreviewAlign 4 puts the
        // assistant on the right.
        QTest::newRow("lower-case true hides the pane")
            << QStringList({"LCase=False", "QuickFile=true", "DocumentAssistant=true", "PreviewAlign=4"}) << false
            << "<home>" << false << true << true << -1L << -1L;
        // LCase "x" still counts as a returning user, DocumentAssistant "0" reads as off, and the
        // unset QuickFile keeps its default of on.
        QTest::newRow("numbers as Booleans")
            << QStringList({"LCase=x", "DocumentAssistant=0"}) << false << "<home>" << true << false << false
            << -1L << -1L;
        // "yes" leaves Quick File off and "maybe" leaves the assistant on; a color name or an
        // 11-digit number gives -1, and "left" keeps the left side.
        QTest::newRow("garbage reads as defaults")
            << QStringList({"LCase=False", "QuickFile=yes", "DocumentAssistant=maybe", "BGColor=red",
                            "ForeColor=99999999999", "PreviewAlign=left"})
            << false << "<home>" << false << true << false << -1L << -1L;
    }
    void grabReg()
    {
        QFETCH(QStringList, settings);
        QFETCH(bool, firstRun);
        QFETCH(QString, lastDir);
        QFETCH(bool, quickFile);
        QFETCH(bool, assistant);
        QFETCH(bool, assistantRight);
        QFETCH(long, back);
        QFETCH(long, fore);
        // Splits at the first '='; section('=', 1) runs to the end, so "InitDir=/nowhere/at all"
        // stores "/nowhere/at all" under InitDir.
        for (const QString &pair : settings)
            SettingsStore::saveSetting("User", pair.section('=', 0, 0), pair.section('=', 1));

        // The settings are written before the window is built, so MDIForm_Load reads them.
        ScopedScriptedUi ui;
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        if (firstRun) {
            // On a first run exactly two records: a beep, then the message box; its text and icon
            // are read through lastMessage.
            QCOMPARE(ui->log, QStringList({"beep", "msgbox First time user"}));
            QCOMPARE(ui->lastMessage().icon, MsgIcon::Information);
            QCOMPARE(ui->lastMessage().text, QString("This is your first time using Tagloom.  Take a minute to setup "
                                                     "your preferences once the program has loaded."));
        } else {
            QVERIFY(ui->messages.isEmpty());
        }
        // "<home>" in a row means QDir::homePath() on the machine running the test.
        QCOMPARE(lastDirectory, lastDir == "<home>" ? QDir::homePath() : lastDir);
        // Nothing stored: the user's folder, not the program's.
        QVERIFY(lastDirectory != programFolder());
        QCOMPARE(w.action("mnuView_QuickFile")->isChecked(), quickFile);
        QCOMPARE(w.button("Toolbar2", "quick_file")->isChecked(), quickFile);
        QCOMPARE(w.CoolBar1->isVisible(), quickFile);
        QCOMPARE(w.action("mnuView_DocumentAssistant")->isChecked(), assistant);
        QCOMPARE(w.button("Toolbar2", "DocumentAssistant")->isChecked(), assistant);
        QCOMPARE(w.CoolBar2->isVisible(), assistant);
        // The side and the two Align items are checked only when the assistant is shown.
        if (assistant) {
            QCOMPARE(w.dockWidgetArea(w.CoolBar2), assistantRight ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea);
            QCOMPARE(w.action("mnuPreview_AlignRight")->isChecked(), assistantRight);
            QCOMPARE(w.action("mnuPreview_AlignLeft")->isChecked(), !assistantRight);
        }
        QCOMPARE(userBackColor, back);
        QCOMPARE(userTextColor, fore);
        // The start writes nothing but the bar's side it applied.
        QVERIFY(!SettingsStore::hasSetting("User", "QuickFile") || settings.join(';').contains("QuickFile"));
        // A first run does not store LCase, so by the rows above the next start still counts as a
        // first run.
        QVERIFY(!SettingsStore::hasSetting("User", "LCase") || !firstRun);
    }

    void assistantSideIsRemembered()
    {
        ScopedScriptedUi ui;
        SettingsStore::saveSetting("User", "LCase", "False");
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        // Align Right stores PreviewAlign 4 and moves the assistant to the right dock area at
        // once.
        w.mnuPreview_AlignRight_Click();
        QCOMPARE(SettingsStore::getSetting("User", "PreviewAlign"), QString("4"));
        QCOMPARE(w.dockWidgetArea(w.CoolBar2), Qt::RightDockWidgetArea);
        w.ToggleDocumentAssistant(false);
        QVERIFY(w.CoolBar2->isHidden());
        QCOMPARE(w.dockWidgetArea(w.CoolBar2), Qt::RightDockWidgetArea);  // hiding keeps the side
        // Align Left while the pane is hidden still stores 3, but does not show the pane.
        w.action("mnuPreview_AlignLeft")->trigger();
        QCOMPARE(SettingsStore::getSetting("User", "PreviewAlign"), QString("3"));
        QVERIFY(w.CoolBar2->isHidden());
        // Choosing the side it is on already changes and writes nothing.
        SettingsStore::deleteSetting("User", "PreviewAlign");
        w.action("mnuPreview_AlignLeft")->trigger();
        QVERIFY(w.action("mnuPreview_AlignLeft")->isChecked());
        QVERIFY(!w.action("mnuPreview_AlignRight")->isChecked());
        QVERIFY(!SettingsStore::hasSetting("User", "PreviewAlign"));
    }

    void rightClickOnEmptyFramePopsUpNoChildMenu()
    {
        ScopedScriptedUi ui;
        SettingsStore::saveSetting("User", "LCase", "False");
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QStringList items;
        // Separators are written as "-" so the menu's whole layout compares as one list.
        for (QAction *a : w.mnuNoChild->actions())
            items << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(items, QStringList({"New File", "Open File", "-", "Exit Tagloom"}));

        QWidget *frame = w.MDIClient->viewport();
        // A left click on the bare frame must not open the menu; only the right button does.
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!w.mnuNoChild->isVisible());
        QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(50, 50));
        // QTRY_VERIFY polls until the pop-up is visible or its timeout passes.
        QTRY_VERIFY(w.mnuNoChild->isVisible());
        w.mnuNoChild->hide();

        // Inside a document window: no frame pop-up.
        QFile page(m_dir.filePath("frame.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<P>frame</P>");
        page.close();
        QVERIFY(w.fileOpen(page.fileName(), false));
        QMdiSubWindow *sub = w.MDIClient->currentSubWindow();
        QVERIFY(sub);
        // Restored and set to 300 by 200 at the origin, the sub-window leaves bare frame to its
        // right and below it.
        sub->showNormal();
        sub->setGeometry(0, 0, 300, 200);
        // (100, 100) falls inside the sub-window, so the frame menu stays closed; the document
        // stays active and is still the only document window.
        QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(100, 100));
        QVERIFY(!w.mnuNoChild->isVisible());
        QCOMPARE(w.activeDocument()->SourceForm()->subWindow(), sub);
        QCOMPARE(w.documentWindowCount(), 1);
        // (400, 300) lies outside the 300 by 200 sub-window, on bare frame, so the menu opens even
        // with a document open.
        QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(400, 300));
        QTRY_VERIFY(w.mnuNoChild->isVisible());
        w.mnuNoChild->hide();
    }

    void resizeKeepsTabStripNarrower()
    {
        ScopedScriptedUi ui;
        SettingsStore::saveSetting("User", "LCase", "False");
        QTemporaryDir docs;
        QFile page(docs.filePath("page.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<P>x</P>");
        page.close();
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.fileOpen(page.fileName(), false));
        QTRY_VERIFY(w.Picture2->isVisible());
        // Margin in pixels: at 96 logical dpi, 200 * 96 / 1440 = 13.33, which rounds to 13, so a
        // frame 900 pixels wide caps the strip at 887.
        const int margin = qRound(200 * w.logicalDpiY() / 1440.0);
        w.resize(900, 600);
        // The cap follows the frame's outer width; QTRY waits until the resize has been handled.
        QTRY_COMPARE(w.TabStrip1->maximumWidth(), w.frameGeometry().width() - margin);
        QVERIFY(w.TabStrip1->width() <= w.frameGeometry().width() - margin);
        // The strip never holds the window wide: it can get narrower again.
        w.resize(700, 500);
        QTRY_COMPARE(w.width(), 700);
        // After shrinking, the cap drops with the frame and the strip's width stays within it.
        QTRY_COMPARE(w.TabStrip1->maximumWidth(), w.frameGeometry().width() - margin);
        QTRY_VERIFY(w.TabStrip1->width() <= w.frameGeometry().width() - margin);
        // Queues a No answer for a scripted message box raised later in this scope.
        ui->msgAnswers.push_back(MsgAnswer::No);
    }

    void unloadFixedFormsByName()
    {
        ScopedScriptedUi ui;
        SettingsStore::saveSetting("User", "LCase", "False");
        MDIForm1 w;
        QVERIFY(w.MDIForm_Load());
        QStringList unloaded;
        // QPointer becomes null if a form object is deleted, so the list never holds a dangling
        // pointer after unloading.
        QList<QPointer<NamedForm>> forms;
        for (const char *name : {"linkman", "keepMe", "find", "tags"}) {
            forms << new NamedForm(name, &unloaded);
            forms.last()->loadForm();
        }
        w.unloadFixedForms();
        // unloadFixedForms goes by name in its own order (find, tags, linkman), not in load order,
        // and leaves other forms loaded.
        QCOMPARE(unloaded, QStringList({"find", "tags", "linkman"}));
        QCOMPARE(TLForm::loadedForms().size(), 1);
        QCOMPARE(TLForm::loadedForms().first()->objectName(), QString("keepMe"));
        // Unloads the last form so the loaded-forms list is empty for the tests that follow.
        TLForm::loadedForms().first()->unloadForm();
    }

    void shutDownStopsAtARefusedDocumentThenUnloadsEverything()
    {
        ScopedScriptedUi ui;
        SettingsStore::saveSetting("User", "LCase", "False");
        // On the heap so that the test decides when the window is deleted: only after the shutdown
        // results have been checked.
        auto *w = new MDIForm1;
        QVERIFY(w->MDIForm_Load());
        w->show();
        QStringList unloaded;
        QPointer<NamedForm> tool = new NamedForm("frmScripts", &unloaded);
        tool->loadForm();

        // A document window that refuses to close until told otherwise.
        class Refusing : public QPlainTextEdit {
        public:
            bool refuse = true;
            // While refuse is set, ignoring the event keeps the document window open.
            void closeEvent(QCloseEvent *e) override
            {
                if (refuse)
                    e->ignore();
                else
                    e->accept();
            }
        };
        auto *doc = new Refusing;
        // Added straight to the MDI area, not through fileOpen, so it is a bare document window
        // with no file behind it.
        w->MDIClient->addSubWindow(doc)->show();
        // One refusing document stops the whole shutdown: the window stays up, no tool form is
        // unloaded and the main-window link is kept.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(unloaded.isEmpty());
        QCOMPARE(mainWindowLink(), static_cast<MainWindowLink *>(w));

        doc->refuse = false;
        // Once the document accepts, the close completes: tool forms are unloaded and
        // objDocManager and the main-window link are cleared.
        QVERIFY(w->close());
        QCOMPARE(unloaded, QStringList({"frmScripts"}));
        QVERIFY(!objDocManager);
        QVERIFY(!mainWindowLink());
        delete w;
    }
};

// Generates main(), which creates the application object and runs every private slot of
// TestMDIForm.
QTEST_MAIN(TestMDIForm)
#include "test_mdiform.moc"
