// The Options dialog over the stand-in main window: what it shows from the
// settings, what Apply writes, and the user strings, browsers and mappings
// it adds, changes and removes, refusals included.

#include "CDocument.h"
#include "CVirtualDirManager.h"
#include "Common.h"
#include "EditorTestEnvironment.h"
#include "HelpWindow.h"
#include "ModalDriver.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "StandInMainWindow.h"
#include "frmAddBrowser.h"
#include "frmAddString.h"
#include "preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Fallback passed to every User lookup, so a key that was never written reads as this marker and
// can be told apart from a key written with an empty value, such as Name= after Apply on a first
// run.
const QString kAbsent = QStringLiteral("<absent>");

// Reads one key of the User section, giving kAbsent when the store has no such key; the tests use
// it to prove that Apply, and only Apply or the mappings box, writes a value.
QString user(const QString &key)
{
    return SettingsStore::getSetting("User", key, kAbsent);
}

// Each row as "label=value", in list order.
QStringList rows(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0) + "=" + list->topLevelItem(i)->text(1);
    return texts;
}

// Lists a whole settings section as "key=value" in the order getAllSettings returns it; in
// addAUserStringOfTwoLines that order puts sig before zeta even though zeta was stored first.
QStringList section(const QString &name)
{
    QStringList texts;
    for (const auto &entry : SettingsStore::getAllSettings(name))
        texts << entry.first + "=" + entry.second;
    return texts;
}

// Lists the in-memory userStrings in their held order, which is insertion order, unlike section();
// std::as_const keeps the range-for from detaching the shared Qt container.
QStringList heldUserStrings()
{
    QStringList texts;
    for (const auto &entry : std::as_const(userStrings))
        texts << entry.first + "=" + entry.second;
    return texts;
}

// Reads the mappings from the manager itself rather than from the dialog's lstVDir, so a test can
// check that the rows shown and the list in memory agree, or, as in editAMapping, differ in order.
QStringList mappings()
{
    QStringList texts;
    for (const CVDir *dir : objVDirManager->VirtualDirectories().NewEnum())
        texts << dir->FileSystemPath() + "=" + dir->URL();
    return texts;
}

// Makes the row whose label matches exactly the current item; with no match the current item is
// left as it was, and with several matches the last one wins.
void selectRow(QTreeWidget *list, const QString &label)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == label)
            list->setCurrentItem(list->topLevelItem(i));
}

// Unpacks a colour held as 0xBBGGRR, red in the low byte: 0x00FFFF gives red 255, green 255, blue
// 0, which is Qt::yellow, and 0xFF0000 gives pure blue.
QColor rgb(long color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace

// Each test function gets a fresh settings file, mappings manager, scripted dialog answers and
// main window from init(), and cleanup() tears them down in an order that leaves no global
// pointing at a freed object.
class TestPreferences : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    // Recreated in init(), so the settings file and VDirs.txt inside it start empty for every test
    // and every data row.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Tests queue answers for colour, folder, file, input and message dialogs in it and read back
    // its log of what was shown; it is reset last in cleanup().
    std::unique_ptr<ScopedScriptedUi> m_ui;
    // The main window the dialog is parented to; its calls list records what the dialog asked of
    // it, such as SetQuickView and setUpBrowsers.
    std::unique_ptr<StandInMainWindow> w;
    // Owned here and published through the global objVDirManager, which the dialog and the
    // mappings() helper read.
    std::unique_ptr<CVirtualDirManager> m_vdirs;
    // A QPointer becomes null when the dialog is destroyed, so closeWritesNothing and cleanup()
    // can test it without touching a deleted object.
    QPointer<preferences> p;

    // Unwraps the scoped holder to the ScriptedUi that tests script; only valid between init() and
    // cleanup().
    ScriptedUi &ui() { return **m_ui; }

    // loadForm fills the controls from the settings before show; each call replaces p, so a test
    // that opens the dialog again first unloads the earlier one.
    preferences *openOptions()
    {
        p = new preferences(w.get());
        p->loadForm();
        p->show();
        return p;
    }

    // Saves a user string through "Add string", leaving the dialog open.
    void addString(const QString &label, const QString &text)
    {
        driveNextModal<frmAddString>(ui(), [label, text](frmAddString *f) {
            f->Text1->setText(label);
            f->Text2->setPlainText(text);
            f->cmdApply->click();
        });
        p->cmdAddString->click();
    }

    // Same pattern as addString for the browser dialog, whose save button is cmdAddList;
    // theFifteenthBrowserFillsTheList relies on it for the add that hits the limit.
    void addBrowser(const QString &label, const QString &path)
    {
        driveNextModal<frmAddBrowser>(ui(), [label, path](frmAddBrowser *f) {
            f->Text1->setText(label);
            f->Text2->setText(path);
            f->cmdAddList->click();
        });
        p->cmdAddb->click();
    }

    // Puts each label into the UserStrings section, the global userStrings list and the main
    // window's labels together, with the text "text of <label>", so all three views start in step
    // as if the strings had been loaded earlier.
    void storeStrings(const QStringList &labels)
    {
        for (const QString &label : labels) {
            SettingsStore::saveSetting("UserStrings", label, "text of " + label);
            userStrings.append({label, "text of " + label});
            w->userStringLabels << label;
        }
    }

private slots:
    // Runs before each test function and each data row; the runtime folder lives for the whole run
    // while the data folder is new each time.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        useTestFolders(m_runtime.path(), m_dir->path());
        // A first run: no User key at all.
        useTestSettings(m_dir->filePath("Tagloom.conf"), false);
        m_ui = std::make_unique<ScopedScriptedUi>();
        w = std::make_unique<StandInMainWindow>();
        w->show();
        // The mapping file points into the per-test folder, so Apply writes VDirs.txt there and
        // the tests can check whether it exists.
        m_vdirs = std::make_unique<CVirtualDirManager>();
        m_vdirs->setVDirFilePath(m_dir->filePath("VDirs.txt"));
        objVDirManager = m_vdirs.get();
    }

    // Runs after each test; p may already be null if Close destroyed the dialog.
    void cleanup()
    {
        if (p)
            p->unloadForm();
        // The help window is deleted so each test that opens help starts with no instance.
        delete HelpWindow::instance();
        w.reset();
        // The global is cleared before the manager it points to is destroyed, so nothing can reach
        // a freed manager through it.
        objVDirManager = nullptr;
        m_vdirs.reset();
        // Processes pending deleteLater deletions while the scripted UI still exists, before m_ui
        // is reset on the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_ui.reset();
    }

    // ---- The lists' columns ----

    // Every header reads whole at the system font: its text with the
    // header's margins, and beside it the sort arrow where one shows. The
    // mappings' columns share the list's width half and half.
    void listHeadersShowTheirWholeText_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("list");
        QTest::newRow("user strings") << int(preferences::UserStringsPage) << "ListView1";
        QTest::newRow("browsers") << int(preferences::BrowsersPage) << "ListView2";
        QTest::newRow("virtual directories") << int(preferences::VirtualDirectoriesPage) << "lstVDir";
    }
    // Switching the tab and processing events shows and lays out the page, so the header sizes
    // read below are the real ones.
    void listHeadersShowTheirWholeText()
    {
        QFETCH(int, page);
        QFETCH(QString, list);
        openOptions();
        p->SSTab1->setCurrentIndex(page);
        QCoreApplication::processEvents();
        auto *view = p->findChild<QTreeWidget *>(list);
        QVERIFY(view && view->isVisible());
        QHeaderView *header = view->header();
        const QFontMetrics metrics(header->font());
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < header->count(); ++column) {
            const QString text = view->headerItem()->text(column);
            // A section must fit the text's width plus the margin on both sides; where the sort
            // arrow shows, the header's height is added as room for it, e.g. 60 px of text with 4
            // px margins on a 24 px high header needs 68, or 92 with the arrow.
            int needed = metrics.horizontalAdvance(text) + margins;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
                needed += header->height();
            QVERIFY2(header->sectionSize(column) >= needed, qPrintable(text));
        }
        // The mapping list splits its width evenly: the two sections may differ by at most 1 px
        // and together must match the viewport within 1 px, e.g. a 401 px viewport as 200 and 201.
        if (list == QLatin1String("lstVDir")) {
            QVERIFY(qAbs(header->sectionSize(0) - header->sectionSize(1)) <= 1);
            QVERIFY(qAbs(header->sectionSize(0) + header->sectionSize(1) - view->viewport()->width()) <= 1);
        }
    }

    // ---- General page and Apply ----

    void firstRunShowsAndApplyWritesTheDefaults()
    {
        openOptions();
        QCOMPARE(p->windowTitle(), QString("Tagloom Options"));
        QList<bool> ticked;
        for (int i = 0; i < p->List1->count(); ++i)
            ticked << (p->List1->item(i)->checkState() == Qt::Checked);
        // The tick pattern matches, in order, the first eight pairs Apply writes below;
        // storedValues relies on item 0 being LCase and item 1 being Slash.
        QCOMPARE(ticked, QList<bool>({false, false, true, true, false, true, true, true}));
        QVERIFY(p->optSL[0]->isChecked());
        QVERIFY(!p->optSL[1]->isChecked());
        QCOMPARE(p->txtUserName->text(), QString());
        QCOMPARE(p->lblInitDir->text(), QDir::homePath());
        QCOMPARE(p->cboDFilter->currentText(), QString("All Files (*.*)"));
        QVERIFY(!p->chkVirtual->isChecked());

        p->cmdApply->click();
        const QStringList expected = {
            "LCase=False", "Slash=False", "newFile=True", "relPath=True", "prefillAuthor=False",
            "prefillProgram=True", "QuickFile=True", "DocumentAssistant=True", "ScriptLang=JS",
            "EnforceVDirs=0", "Name=", "InitDir=" + QDir::homePath(), "BGColor=-1", "ForeColor=-1", "DFilter=0"};
        for (const QString &pair : expected)
            QCOMPARE(pair.section('=', 0, 0) + "=" + user(pair.section('=', 0, 0)), pair);
        QCOMPARE(lastDirectory, QDir::homePath());
        // The only call Apply makes on the main window here is SetQuickView with the initial
        // directory.
        QCOMPARE(w->calls, QStringList({"SetQuickView " + QDir::homePath()}));
        QVERIFY(p->isVisible());  // Apply leaves it open
        QVERIFY(ui().messages.isEmpty());
    }

    // What a stored value shows, and what Apply then writes.
    void storedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("applied");
        QTest::newRow("VBS") << "ScriptLang" << "VBS" << "VBScript" << "VBS";
        // Lowercase "vbs" checks no language option, so the shown language is empty, yet Apply
        // writes the stored value back unchanged.
        QTest::newRow("vbs sets no language") << "ScriptLang" << "vbs" << "" << "vbs";
        // Only "True" ticks a box; "yes" shows cleared, so Apply writes False.
        QTest::newRow("yes stays cleared") << "LCase" << "yes" << "cleared" << "False";
        QTest::newRow("True ticks") << "Slash" << "True" << "ticked" << "True";
        QTest::newRow("filter 3") << "DFilter" << "3" << "HTML Files (*.html, *.htm, *.shtml)" << "3";
        // A filter index beyond the list or one that is not a number shows the first filter, and
        // Apply writes 0.
        QTest::newRow("filter out of range") << "DFilter" << "12" << "All Files (*.*)" << "0";
        QTest::newRow("filter no number") << "DFilter" << "html" << "All Files (*.*)" << "0";
        QTest::newRow("mappings on") << "EnforceVDirs" << "1" << "ticked" << "1";
        QTest::newRow("mappings no number") << "EnforceVDirs" << "on" << "cleared" << "0";
        // Only "1" ticks the mappings box; "on" or "2" leave it cleared, and Apply writes 0.
        QTest::newRow("mappings out of range") << "EnforceVDirs" << "2" << "cleared" << "0";
    }
    // The dialog is opened after the value is saved, so loadForm is what has to read it.
    void storedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, applied);
        SettingsStore::saveSetting("User", key, stored);
        openOptions();
        QVERIFY(p->isFormLoaded());
        if (key == "ScriptLang") {
            // Takes the text of the checked language option; when none is checked it stays empty,
            // which the "vbs" row expects.
            QString language;
            for (QRadioButton *option : std::as_const(p->optSL))
                if (option->isChecked())
                    language = option->text();
            QCOMPARE(language, shown);
        } else if (key == "DFilter") {
            QCOMPARE(p->cboDFilter->currentText(), shown);
        } else {
            // Only LCase, Slash and EnforceVDirs reach this branch, so any key other than LCase
            // reads List1 item 1.
            const bool on = key == "EnforceVDirs" ? p->chkVirtual->isChecked()
                                                  : p->List1->item(key == "LCase" ? 0 : 1)->checkState() == Qt::Checked;
            QCOMPARE(on ? QString("ticked") : QString("cleared"), shown);
        }
        p->cmdApply->click();
        QCOMPARE(user(key), applied);
    }

    // Colours: what the colour dialogs answer (-2: not asked, -1: cancelled),
    // what was stored before, what the example shows and Apply writes.
    void colours_data()
    {
        QTest::addColumn<long>("storedBack");
        QTest::addColumn<long>("storedText");
        QTest::addColumn<long>("backAnswer");
        QTest::addColumn<long>("textAnswer");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << -1L << -1L << -2L << -2L << "-1" << "-1";
        QTest::newRow("background only") << -1L << -1L << 0xFF0000L << -1L << "16711680" << "-1";
        QTest::newRow("text only") << -1L << -1L << -1L << 0x00FF00L << "-1" << "65280";
        QTest::newRow("both") << -1L << -1L << 0x000080L << 0xFFFFFFL << "128" << "16777215";
        QTest::newRow("cancelled keeps stored") << 0x102030L << 0x405060L << -1L << -1L << "1056816" << "4214880";
        // A stored text colour shows and is written even when no background colour is set.
        QTest::newRow("stored text without background") << -1L << 0x0000FFL << -2L << -2L << "-1" << "255";
    }
    // The globals stand for colours loaded earlier; the dialog must show them and, when the
    // dialogs are cancelled, write them back as they were.
    void colours()
    {
        QFETCH(long, storedBack);
        QFETCH(long, storedText);
        QFETCH(long, backAnswer);
        QFETCH(long, textAnswer);
        QFETCH(QString, back);
        QFETCH(QString, text);
        userBackColor = storedBack;
        userTextColor = storedText;
        openOptions();
        const QPalette plain = QApplication::palette(p->lblBGColorExample);
        // -2 skips a button, so no answer is queued; -1 queues an empty answer, which the colour
        // dialog returns as a cancel.
        for (auto [answer, button] : {std::pair{backAnswer, p->cmdBGColor}, std::pair{textAnswer, p->cmdTextColor}}) {
            if (answer == -2)
                continue;
            ui().colorAnswers.push_back(answer == -1 ? std::optional<long>() : std::optional<long>(answer));
            button->click();
        }
        const long wantBack = back.toLong();
        const long wantText = text.toLong();
        const QPalette shown = p->lblBGColorExample->palette();
        // A negative value means the example shows the application's plain palette for a label;
        // any other value shows that colour.
        QCOMPARE(shown.color(QPalette::Window), wantBack < 0 ? plain.color(QPalette::Window) : rgb(wantBack));
        QCOMPARE(shown.color(QPalette::WindowText), wantText < 0 ? plain.color(QPalette::WindowText) : rgb(wantText));
        // Choosing a colour writes nothing; Apply below is the first write.
        QCOMPARE(user("BGColor"), kAbsent);  // nothing before Apply
        p->cmdApply->click();
        QCOMPARE(user("BGColor"), back);
        QCOMPARE(user("ForeColor"), text);
        // Apply also updates the globals, so code reading them sees the written colours.
        QCOMPARE(userBackColor, wantBack);
        QCOMPARE(userTextColor, wantText);
        QVERIFY(ui().messages.isEmpty());
    }

    // Recolouring the open documents marks none of them changed; a colour
    // taken away gives the box its default colours back.
    void recolouredDocumentsStaySaved()
    {
        CDocument *first = w->openText("a.html", "<P>a</P>\n<P>b</P>");
        CDocument *second = w->openText("b.html", "<P>c</P>");
        QVERIFY(first && second);
        // The cursor of the first document is moved to its end so the check below shows it back at
        // 0 after recolouring.
        first->SourceRTB()->moveCursor(QTextCursor::End);
        const QPalette plain = QApplication::palette(first->SourceRTB());
        openOptions();
        // Black for the background and 0x00FFFF, which rgb() turns into yellow, for the text.
        ui().colorAnswers = {0x000000L, 0x00FFFFL};
        p->cmdBGColor->click();
        p->cmdTextColor->click();
        p->cmdApply->click();
        for (CDocument *document : {first, second}) {
            QVERIFY(document->IsSaved());
            QCOMPARE(document->SourceRTB()->palette().color(QPalette::Base), QColor(Qt::black));
            QCOMPARE(document->SourceRTB()->palette().color(QPalette::Text), QColor(Qt::yellow));
            QCOMPARE(document->SourceRTB()->textCursor().position(), 0);
        }
        // The change-event suppression used while recolouring must be switched off again once
        // Apply is done.
        QVERIFY(!suppressChangeEvents);
        p->unloadForm();

        // Second pass: a stored background with the text colour unset must give the box its
        // default text colour back while the black base stays.
        userBackColor = 0x000000;  // a stored background, the text unset
        userTextColor = -1;
        openOptions();
        p->cmdApply->click();
        QCOMPARE(first->SourceRTB()->palette().color(QPalette::Text), plain.color(QPalette::Text));
        QCOMPARE(first->SourceRTB()->palette().color(QPalette::Base), QColor(Qt::black));
        QVERIFY(first->IsSaved());
    }

    // The first double click has no folder answer queued, so the picker reads as cancelled and the
    // label keeps the home folder.
    void initialDirectory()
    {
        openOptions();
        QTest::mouseDClick(p->lblInitDir, Qt::LeftButton);  // cancelled
        QCOMPARE(ui().folderTitles, QStringList({"Select your preferred startup directory."}));
        QCOMPARE(p->lblInitDir->text(), QDir::homePath());
        ui().folderAnswers.push_back("/srv/site");
        QTest::mouseDClick(p->lblInitDir, Qt::LeftButton);
        QCOMPARE(p->lblInitDir->text(), QString("/srv/site"));
        // Picking a folder writes nothing until Apply.
        QCOMPARE(user("InitDir"), kAbsent);
        p->cmdApply->click();
        QCOMPARE(user("InitDir"), QString("/srv/site"));
        // Apply also moves lastDirectory and calls SetQuickView with the new folder.
        QCOMPARE(lastDirectory, QString("/srv/site"));
        QCOMPARE(w->calls.last(), QString("SetQuickView /srv/site"));
    }

    // Close writes nothing, and the insertions go to the documents again.
    void closeWritesNothing()
    {
        openOptions();
        p->List1->item(0)->setCheckState(Qt::Checked);
        p->txtUserName->setText("Eva");
        // currentWindow is first set to another form so the check below shows that Close itself
        // sets it back to the edit window.
        setCurrentWindow("frmAddString");
        p->cmdClose->click();
        // Close may destroy the dialog, leaving p null, or just unload it.
        QVERIFY(!p || !p->isFormLoaded());
        QCOMPARE(user("LCase"), kAbsent);
        QCOMPARE(user("Name"), kAbsent);
        QCOMPARE(currentWindow, QString("editWindow"));
    }

    // Every item of the help menu must open its page, in menu order, from the help files shipped
    // with the sources.
    void helpItemsOpenTheirPages()
    {
        openOptions();
        const QStringList pages = {"7", "8", "9", "10", "60", "11", "12", "13", "16", "17", "65", "18", "19", "67"};
        const QList<QAction *> items = p->mnuPref_helpmen->actions();
        // There are exactly as many menu items as pages, so a page can neither be left over nor
        // missing.
        QCOMPARE(items.size(), pages.size());
        // Pins one item's text to its position, so the list of pages stays matched to the menu
        // order.
        QCOMPARE(items.at(7)->text(), QString("Initital directory"));
        const QString shipped = qEnvironmentVariable("TAGLOOM_TEST_SOURCE_DIR") + "/data/HTML Help/";
        for (int i = 0; i < items.size(); ++i) {
            // The page must exist under the source tree's data folder before the item opening it
            // is checked.
            QVERIFY2(QFile::exists(shipped + pages.at(i) + ".html"), qPrintable(pages.at(i)));
            items.at(i)->trigger();
            QVERIFY(HelpWindow::instance());
            QCOMPARE(QFileInfo(HelpWindow::instance()->currentPage()).fileName(), pages.at(i) + ".html");
        }
    }

    // ---- User strings ----

    void addAUserStringOfTwoLines()
    {
        // zeta is stored first so the checks below show where a new string lands: appended to the
        // held list and to the labels, while the store lists it in its own order.
        storeStrings({"zeta"});
        openOptions();
        driveNextModal<frmAddString>(ui(), [](frmAddString *f) {
            // While the add dialog is up, currentWindow names it.
            QCOMPARE(currentWindow, QString("frmAddString"));
            QCOMPARE(f->cmdApply->text(), QString("&Add to list"));
            f->Text1->setText("sig");
            f->Text2->setPlainText("<B>Eva</B>\nTagloom");
            f->cmdApply->click();
            // A successful add clears both boxes and keeps the dialog loaded for the next string.
            QCOMPARE(f->Text1->text(), QString());
            QCOMPARE(f->Text2->toPlainText(), QString());
            QVERIFY(f->isFormLoaded());  // open for the next one
        });
        p->cmdAddString->click();
        // The newline typed in the text box is saved as "\r\n" in the store, in the held list and
        // in the list's row.
        QCOMPARE(section("UserStrings"), QStringList({"sig=<B>Eva</B>\r\nTagloom", "zeta=text of zeta"}));
        QCOMPARE(heldUserStrings(), QStringList({"zeta=text of zeta", "sig=<B>Eva</B>\r\nTagloom"}));
        QCOMPARE(w->userStringLabels, QStringList({"zeta", "sig"}));
        QCOMPARE(rows(p->ListView1), QStringList({"sig=<B>Eva</B>\r\nTagloom", "zeta=text of zeta"}));
        QVERIFY(ui().messages.isEmpty());
    }

    // Each row gives which boxes are left empty and which box should have focus after the refusal.
    void emptyBoxesAreRefused_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no label") << "" << "text" << "Text1";
        QTest::newRow("no text") << "sig" << "" << "Text2";
        // With both boxes empty the focus goes to the label box first.
        QTest::newRow("neither") << "" << "" << "Text1";
    }
    void emptyBoxesAreRefused()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        openOptions();
        driveNextModal<frmAddString>(ui(), [&](frmAddString *f) {
            f->Text1->setText(label);
            f->Text2->setPlainText(text);
            f->cmdApply->click();
            // Checked inside the modal, while the refused dialog still has focus.
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        });
        p->cmdAddString->click();
        // The log shows the modal opened, a beep, then a message box with that title, and nothing
        // saved.
        QCOMPARE(ui().log, QStringList({"modal frmAddString", "beep", "msgbox Missing mandatory data"}));
        QCOMPARE(ui().lastMessage().text, QString("You must enter text in both text boxes proir to applying."));
        QCOMPARE(ui().lastMessage().icon, MsgIcon::Exclamation);
        QCOMPARE(section("UserStrings"), QStringList());
        QVERIFY(userStrings.isEmpty());
    }

    // Label clashes are found without regard to case: "abc" is refused because "ABC" exists.
    void aTakenLabelInOtherCaseIsRefused()
    {
        storeStrings({"ABC"});
        openOptions();
        driveNextModal<frmAddString>(ui(), [](frmAddString *f) {
            f->Text1->setText("abc");
            f->Text2->setPlainText("new");
            f->cmdApply->click();
            // After a refusal the boxes keep what was typed, so it can be corrected.
            QCOMPARE(f->Text1->text(), QString("abc"));  // the boxes keep their text
            QCOMPARE(f->Text2->toPlainText(), QString("new"));
        });
        p->cmdAddString->click();
        QCOMPARE(ui().log, QStringList({"modal frmAddString", "beep", "msgbox Name must be unique"}));
        QCOMPARE(ui().lastMessage().text,
                 QString("The user string name abc is already in use, please change the name to something unique."));
        QCOMPARE(section("UserStrings"), QStringList({"ABC=text of ABC"}));
        QCOMPARE(heldUserStrings(), QStringList({"ABC=text of ABC"}));
        QCOMPARE(w->userStringLabels, QStringList({"ABC"}));
        QCOMPARE(rows(p->ListView1), QStringList({"ABC=text of ABC"}));
    }

    // Editing, with the label kept (in other case too) or changed.
    void editAUserString_data()
    {
        QTest::addColumn<QString>("newLabel");
        QTest::newRow("label kept") << "DEF";
        QTest::newRow("own label in other case") << "def";
        QTest::newRow("new label") << "GHI";
    }
    // The edited string keeps its second place in the store, the held list, the labels and the
    // list's rows, whatever label it gets.
    void editAUserString()
    {
        QFETCH(QString, newLabel);
        storeStrings({"ABC", "DEF"});
        openOptions();
        selectRow(p->ListView1, "DEF");
        driveNextModal<frmAddString>(ui(), [newLabel](frmAddString *f) {
            // The edit dialog comes filled with the selected row's label and text, and its button
            // reads "&Save changes".
            QCOMPARE(f->Text1->text(), QString("DEF"));
            QCOMPARE(f->Text2->toPlainText(), QString("text of DEF"));
            QCOMPARE(f->cmdApply->text(), QString("&Save changes"));
            f->Text1->setText(newLabel);
            f->Text2->setPlainText("one\ntwo");
            f->cmdApply->click();
            // After the save the button goes back to adding.
            QCOMPARE(f->cmdApply->text(), QString("&Add to list"));
        });
        p->cmdEdit->click();
        QCOMPARE(section("UserStrings"), QStringList({"ABC=text of ABC", newLabel + "=one\r\ntwo"}));
        QCOMPARE(heldUserStrings(), QStringList({"ABC=text of ABC", newLabel + "=one\r\ntwo"}));
        QCOMPARE(w->userStringLabels, QStringList({"ABC", newLabel}));
        QCOMPARE(rows(p->ListView1), QStringList({"ABC=text of ABC", newLabel + "=one\r\ntwo"}));
        QVERIFY(ui().messages.isEmpty());
    }

    // An edit onto another string's label loses neither string.
    void aRefusedEditLosesNothing()
    {
        storeStrings({"ABC", "DEF"});
        openOptions();
        selectRow(p->ListView1, "DEF");
        driveNextModal<frmAddString>(ui(), [](frmAddString *f) {
            f->Text1->setText("abc");
            f->Text2->setPlainText("changed");
            f->cmdApply->click();
        });
        p->cmdEdit->click();
        QCOMPARE(ui().lastMessage().title, QString("Name must be unique"));
        QCOMPARE(section("UserStrings"), QStringList({"ABC=text of ABC", "DEF=text of DEF"}));
        QCOMPARE(heldUserStrings(), QStringList({"ABC=text of ABC", "DEF=text of DEF"}));
        QCOMPARE(w->userStringLabels, QStringList({"ABC", "DEF"}));
        QCOMPARE(rows(p->ListView1), QStringList({"ABC=text of ABC", "DEF=text of DEF"}));
    }

    // Each row is the answer to the delete confirmation and the labels that should remain.
    void deleteAUserString_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << MsgAnswer::Yes << QStringList();
        QTest::newRow("no") << MsgAnswer::No << QStringList({"sig"});
    }
    void deleteAUserString()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(QStringList, left);
        storeStrings({"sig"});
        openOptions();
        // Clicked while the General page is shown; the test expects no message at all.
        p->cmdDelete->click();  // no row selected: nothing
        QVERIFY(ui().messages.isEmpty());
        // Switching to the page makes the first row current, as the next line checks.
        p->SSTab1->setCurrentIndex(preferences::UserStringsPage);
        QCOMPARE(p->ListView1->currentItem()->text(0), QString("sig"));
        ui().msgAnswers.push_back(answer);
        p->cmdDelete->click();
        const MessageRequest &asked = ui().lastMessage();
        QCOMPARE(asked.text, QString("Delete [sig] user string?"));
        QCOMPARE(asked.title, QString("Delete confirmation"));
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        // The default button is checked as the raw number the message request carries.
        QCOMPARE(asked.defaultButton, 2);
        // Unlike the mapping deletion, this confirmation comes without a beep.
        QCOMPARE(ui().beeps, 0);
        QCOMPARE(rows(p->ListView1).size(), left.size());
        QCOMPARE(section("UserStrings").size(), left.size());
        QCOMPARE(w->userStringLabels, left);
        QCOMPARE(int(userStrings.size()), int(left.size()));
        // Edit and Delete are disabled once the list is empty and stay enabled while a string
        // remains.
        QCOMPARE(p->cmdEdit->isEnabled(), !left.isEmpty());
        QCOMPARE(p->cmdDelete->isEnabled(), !left.isEmpty());
    }

    // The right mouse button over a row pops up the page's menu, whose
    // items work on that row; over an empty list nothing pops up. A double
    // click edits.
    void listMenusAndDoubleClick()
    {
        openOptions();
        p->SSTab1->setCurrentIndex(preferences::BrowsersPage);
        // The right click lands on an empty list, so no menu may show.
        QTest::mouseClick(p->ListView2->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(!p->mnuPref2->isVisible());
        p->unloadForm();

        SettingsStore::saveSetting("Browsers", "Lynx", "/usr/bin/lynx");
        SettingsStore::saveSetting("Browsers", "Opera", "/opt/opera");
        openOptions();
        p->SSTab1->setCurrentIndex(preferences::BrowsersPage);
        QTreeWidget *list = p->ListView2;
        const QRect opera = list->visualItemRect(list->topLevelItem(1));
        // A right press over the Opera row shows the menu and makes that row current, so the
        // menu's items act on Opera.
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, opera.center());
        QVERIFY(p->mnuPref2->isVisible());
        QCOMPARE(list->currentItem()->text(0), QString("Opera"));
        // The menu is hidden before its action is triggered directly, so no popup stays open while
        // the confirmation is answered.
        p->mnuPref2->hide();
        ui().msgAnswers.push_back(MsgAnswer::Yes);
        p->mnuPref2->actions().at(1)->trigger();  // "Delete this browser"
        QCOMPARE(ui().lastMessage().text, QString("Delete [Opera] browser?"));
        QCOMPARE(section("Browsers"), QStringList({"Lynx=/usr/bin/lynx"}));

        // This script only checks that the dialog opens in edit mode for Lynx; it saves nothing.
        driveNextModal<frmAddBrowser>(ui(), [](frmAddBrowser *f) {
            QCOMPARE(f->Text1->text(), QString("Lynx"));
            QCOMPARE(f->cmdAddList->text(), QString("&Save changes"));
        });
        const QRect lynx = list->visualItemRect(list->topLevelItem(0));
        // The plain click makes Lynx current before the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lynx.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, lynx.center());
        // Exactly one browser dialog opened during the click and double click.
        QCOMPARE(ui().modalShown, QStringList({"frmAddBrowser"}));
    }

    // ---- Browsers ----

    void addABrowser()
    {
        openOptions();
        driveNextModal<frmAddBrowser>(ui(), [this](frmAddBrowser *f) {
            QCOMPARE(currentWindow, QString("frmAddBrowser"));
            // Double click: the executable, any file.
            ui().answerFiles({"/usr/bin/lynx"});
            QTest::mouseDClick(f->Text2, Qt::LeftButton);
            QCOMPARE(f->Text2->text(), QString("/usr/bin/lynx"));
            f->Text1->setText("Lynx");
            f->cmdAddList->click();
            QVERIFY(f->isFormLoaded());
        });
        p->cmdAddb->click();
        // The last file dialog request records what was asked: its title, a single catch-all
        // filter, and that the file must exist.
        const FileDialogRequest &asked = ui().fileDialogs.last();
        QCOMPARE(asked.title, QString("Locate browser executable"));
        QCOMPARE(asked.nameFilters, QStringList({"All Files (*.*) (*)"}));
        QVERIFY(asked.fileMustExist);
        QCOMPARE(section("Browsers"), QStringList({"Lynx=/usr/bin/lynx"}));
        QCOMPARE(rows(p->ListView2), QStringList({"Lynx=/usr/bin/lynx"}));
        // Saving a browser calls setUpBrowsers on the main window once.
        QCOMPARE(w->calls, QStringList({"setUpBrowsers"}));
        QVERIFY(p->cmdEditb->isEnabled());
    }

    // Fourteen browsers are stored before the dialog opens, so the one added through it is the
    // fifteenth.
    void theFifteenthBrowserFillsTheList()
    {
        for (int i = 1; i <= 14; ++i)
            SettingsStore::saveSetting("Browsers", QString("b%1").arg(i, 2, 10, QChar('0')), "firefox");
        openOptions();
        addBrowser("b15", "chromium");
        // Reaching the limit unloads the add dialog instead of leaving it open for the next
        // browser.
        QVERIFY(!TLForm::loadedForm("frmAddBrowser"));
        // mid(1) skips the entry for the modal opening; what follows is a beep and a message box
        // with an empty title.
        QCOMPARE(ui().log.mid(1), QStringList({"beep", "msgbox "}));
        QCOMPARE(ui().lastMessage().text, QString("You have reached the 15-browser limit.\r\nYou will have to delete "
                                                  "an existing browser prior to setting up a new one."));
        QCOMPARE(ui().lastMessage().icon, MsgIcon::Information);
        QCOMPARE(section("Browsers").size(), 15);
        // At fifteen the Add button is disabled.
        QVERIFY(!p->cmdAddb->isEnabled());

        // An edit at fifteen saves, says so and closes the dialog.
        ui().clearRecords();
        selectRow(p->ListView2, "b03");
        driveNextModal<frmAddBrowser>(ui(), [](frmAddBrowser *f) {
            f->Text2->setText("epiphany");
            f->cmdAddList->click();
            QVERIFY(!f->isFormLoaded());
        });
        p->cmdEditb->click();
        // An edit at the limit saves, beeps, tells with an untitled message box and closes the
        // dialog, but keeps the count at fifteen.
        QCOMPARE(ui().log, QStringList({"modal frmAddBrowser", "beep", "msgbox "}));
        QCOMPARE(SettingsStore::getSetting("Browsers", "b03"), QString("epiphany"));
        QCOMPARE(section("Browsers").size(), 15);

        // Deleting one makes room again.
        selectRow(p->ListView2, "b03");
        ui().msgAnswers.push_back(MsgAnswer::Yes);
        p->cmdDelb->click();
        QCOMPARE(ui().lastMessage().text, QString("Delete [b03] browser?"));
        QCOMPARE(section("Browsers").size(), 14);
        QVERIFY(p->cmdAddb->isEnabled());
        // One setUpBrowsers call each for the add, the edit and the deletion.
        QCOMPARE(w->calls.count("setUpBrowsers"), 3);
    }

    // The same label clash checked through Add and through Edit of Opera.
    void aBrowserCannotTakeAnothersLabel_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("add") << false;
        QTest::newRow("edit") << true;
    }
    void aBrowserCannotTakeAnothersLabel()
    {
        QFETCH(bool, editing);
        SettingsStore::saveSetting("Browsers", "Lynx", "/usr/bin/lynx");
        SettingsStore::saveSetting("Browsers", "Opera", "/opt/opera");
        openOptions();
        // Opera is selected in both cases; only the edit works on it.
        selectRow(p->ListView2, "Opera");
        driveNextModal<frmAddBrowser>(ui(), [](frmAddBrowser *f) {
            // "LYNX" clashes with "Lynx" in other case, and the dialog must stay loaded for a
            // correction.
            f->Text1->setText("LYNX");
            f->Text2->setText("/usr/bin/other");
            f->cmdAddList->click();
            QVERIFY(f->isFormLoaded());
        });
        (editing ? p->cmdEditb : p->cmdAddb)->click();
        QCOMPARE(ui().lastMessage().text,
                 QString("The browser name LYNX is already in use, please change the name to something unique."));
        QCOMPARE(section("Browsers"), QStringList({"Lynx=/usr/bin/lynx", "Opera=/opt/opera"}));
        QCOMPARE(rows(p->ListView2), QStringList({"Lynx=/usr/bin/lynx", "Opera=/opt/opera"}));
        // A refused browser asks nothing of the main window.
        QVERIFY(w->calls.isEmpty());
    }

    // ---- Virtual directories ----

    void addAMapping()
    {
        openOptions();
        p->SSTab1->setCurrentIndex(preferences::VirtualDirectoriesPage);
        // Edit is disabled while there is no mapping.
        QVERIFY(!p->cmdEditVDir->isEnabled());
        ui().folderAnswers.push_back("/srv/web");
        ui().inputAnswers.push_back(QString("http://localhost/web"));
        p->cmdAddVDir->click();
        QCOMPARE(ui().folderTitles, QStringList({"Select the file system directory for this virtual directory mapping."}));
        QCOMPARE(ui().inputPrompts, QStringList({"Enter the URL for this virtual directory mapping."}));
        QCOMPARE(ui().inputTitles, QStringList({"Tagloom"}));
        QCOMPARE(ui().inputDefaults, QStringList({""}));
        QCOMPARE(rows(p->lstVDir), QStringList({"/srv/web/=http://localhost/web/"}));
        QCOMPARE(mappings(), QStringList({"/srv/web/=http://localhost/web/"}));
        QVERIFY(p->cmdEditVDir->isEnabled());
        QVERIFY(p->cmdDelVDir->isEnabled());
        // The new mapping lives only in memory until Apply writes the file.
        QVERIFY(!QFile::exists(m_dir->filePath("VDirs.txt")));  // in memory until Apply
        p->cmdApply->click();
        // Each mapping becomes one line, its folder and URL separated by "|".
        QCOMPARE(readBytes(m_dir->filePath("VDirs.txt")), QByteArray("/srv/web/|http://localhost/web/\n"));
    }

    // Mappings that are not made: what is asked and said, and nothing changes.
    void refusedMappings_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("address");  // "<none>": not asked
        QTest::addColumn<QStringList>("log");
        // A cancelled picker ends the flow before the URL is asked, so no input answer is queued.
        QTest::newRow("cancelled picker") << "" << "<none>" << QStringList({"folder Select the file system directory for this virtual directory mapping."});
        // An empty URL is refused quietly: no beep and no message.
        QTest::newRow("empty address") << "/srv/shop" << "" << QStringList({"folder Select the file system directory for this virtual directory mapping.", "input Tagloom"});
        QTest::newRow("duplicate") << "/srv/web/" << "http://other/" << QStringList({"folder Select the file system directory for this virtual directory mapping.", "input Tagloom", "beep", "msgbox Duplicate Mapping"});
        // "|" separates folder and URL in VDirs.txt, so it is refused in either part.
        QTest::newRow("bar in folder") << "/srv/a|b" << "http://h/" << QStringList({"folder Select the file system directory for this virtual directory mapping.", "input Tagloom", "beep", "msgbox Invalid mapping"});
        QTest::newRow("bar in address") << "/srv/ab" << "http://h/?x|y" << QStringList({"folder Select the file system directory for this virtual directory mapping.", "input Tagloom", "beep", "msgbox Invalid mapping"});
    }
    // Each row runs twice, once as an add and once as an edit of another mapping, always with
    // /srv/web/ in place.
    void refusedMappings()
    {
        QFETCH(QString, folder);
        QFETCH(QString, address);
        QFETCH(QStringList, log);
        objVDirManager->VirtualDirectories().Add("/srv/web/", "http://localhost/web/", "/srv/web/");
        for (const bool editing : {false, true}) {
            // Any dialog from the previous pass is unloaded and the records cleared, so each pass
            // is checked alone.
            if (p)
                p->unloadForm();
            openOptions();
            ui().clearRecords();
            ui().folderAnswers.push_back(folder);
            if (address != "<none>")
                ui().inputAnswers.push_back(address);
            if (editing) {
                // Editing the other mapping onto /srv/web/ is the duplicate.
                objVDirManager->VirtualDirectories().Add("/home/me/", "http://me/", "/home/me/");
                // The second mapping is added after the dialog loaded, so the rows are cleared and
                // filled again from the manager before it is selected.
                p->lstVDir->clear();
                p->setupVDirs();
                selectRow(p->lstVDir, "/home/me/");
                p->cmdEditVDir->click();
            } else {
                p->cmdAddVDir->click();
            }
            QCOMPARE(ui().log, log);
            const QStringList expected = editing ? QStringList({"/srv/web/=http://localhost/web/", "/home/me/=http://me/"})
                                                 : QStringList({"/srv/web/=http://localhost/web/"});
            QCOMPARE(mappings(), expected);
            QCOMPARE(rows(p->lstVDir), expected);
            // The extra mapping is removed so the next pass starts with /srv/web/ alone.
            if (editing)
                objVDirManager->VirtualDirectories().Remove(QString("/home/me/"));
        }
        // The message text is checked after the loop, so it is the one from the edit pass.
        if (log.contains("msgbox Invalid mapping"))
            QCOMPARE(ui().lastMessage().text, QString("A mapping can not hold the character |."));
        if (log.contains("msgbox Duplicate Mapping"))
            QCOMPARE(ui().lastMessage().text,
                     QString("You already have a mapping listed for /srv/web/.\r\nThis duplicate mapping will be ignored."));
    }

    // An edited mapping keeps its row and goes last in the list in memory.
    void editAMapping()
    {
        auto &dirs = objVDirManager->VirtualDirectories();
        dirs.Add("/srv/web/", "http://localhost/web/", "/srv/web/");
        dirs.Add("/home/me/", "http://me/", "/home/me/");
        openOptions();
        // No row is selected yet, so the click must ask nothing.
        p->cmdEditVDir->click();  // no row selected: nothing
        QVERIFY(ui().log.isEmpty());
        selectRow(p->lstVDir, "/srv/web/");
        ui().folderAnswers.push_back("/srv/web");  // its own folder again
        ui().inputAnswers.push_back(QString("http://server/web"));
        p->cmdEditVDir->click();
        QCOMPARE(rows(p->lstVDir), QStringList({"/srv/web/=http://server/web/", "/home/me/=http://me/"}));
        QCOMPARE(mappings(), QStringList({"/home/me/=http://me/", "/srv/web/=http://server/web/"}));
    }

    // Only Yes removes the mapping; No and Cancel both keep it.
    void removeAMapping_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("yes") << MsgAnswer::Yes << 0;
        QTest::newRow("no") << MsgAnswer::No << 1;
        QTest::newRow("cancel") << MsgAnswer::Cancel << 1;
    }
    void removeAMapping()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(int, left);
        objVDirManager->VirtualDirectories().Add("/srv/web/", "http://localhost/web/", "/srv/web/");
        // The file is written first so the test can see Apply remove it once no mapping remains.
        writeBytes(m_dir->filePath("VDirs.txt"), "/srv/web/|http://localhost/web/\n");
        openOptions();
        selectRow(p->lstVDir, "/srv/web/");
        ui().msgAnswers.push_back(answer);
        p->cmdDelVDir->click();
        // This confirmation beeps first and offers Yes, No and Cancel.
        QCOMPARE(ui().log, QStringList({"beep", "msgbox Delete Confirmation"}));
        QCOMPARE(ui().lastMessage().text, QString("Are you sure that you want to delete this virtual directory mapping?"));
        QCOMPARE(ui().lastMessage().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(ui().lastMessage().icon, MsgIcon::Question);
        QCOMPARE(int(mappings().size()), left);
        QCOMPARE(p->lstVDir->topLevelItemCount(), left);
        // Edit and Delete follow whether a mapping remains.
        QCOMPARE(p->cmdEditVDir->isEnabled(), left > 0);
        QCOMPARE(p->cmdDelVDir->isEnabled(), left > 0);
        p->cmdApply->click();
        QCOMPARE(QFile::exists(m_dir->filePath("VDirs.txt")), left > 0);
    }

    // The mappings box writes its setting and tells the manager at once on each click, without
    // Apply.
    void enforcingMappingsIsStoredAtEachClick()
    {
        openOptions();
        // Counts the manager's change signal; each of the two clicks emits it once.
        QSignalSpy switched(objVDirManager, &CVirtualDirManager::EnforceVDirsChanged);
        p->chkVirtual->click();
        QCOMPARE(user("EnforceVDirs"), QString("1"));
        QVERIFY(objVDirManager->EnforceVDirs());
        p->chkVirtual->click();
        QCOMPARE(user("EnforceVDirs"), QString("0"));
        QCOMPARE(switched.size(), 2);
        // The other settings on the page are still written only by Apply.
        QCOMPARE(user("LCase"), kAbsent);  // the rest waits for Apply
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init() and cleanup() around
// every test function and data row.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
