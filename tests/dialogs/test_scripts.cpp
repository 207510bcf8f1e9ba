/*
 * Tests the Script Assistant (frmScripts) through a main-window fixture that gives each test a
 * fresh window, a temporary folder and a scripted UI that records messages, beeps, folder prompts
 * and modal dialogs. Two pure functions are checked first: wrapping a script in a SCRIPT element,
 * and turning a script file into the text that is shown, including rich text. The remaining tests
 * open the assistant from the Insert menu. They gather files by filter and folder, handle empty
 * folders and vanished files, insert the preview into the document's selection, and run the
 * assistant modally from the Table Wizard so it writes into a cell.
 */
#include "CDocument.h"
#include "Common.h"
#include "HelpWindow.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "ScriptText.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "frmScripts.h"
#include "frmTableWiz.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Returns the column-0 text of each top-level item in list order, so comparisons also check the
// sort order.
QStringList rows(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// Selects the row and emits the double-click signal directly, which triggers the assistant's
// preview (or its missing-file message) without real mouse input.
void preview(frmScripts *d, int row)
{
    QTreeWidgetItem *item = d->lstList->topLevelItem(row);
    d->lstList->setCurrentItem(item);
    emit d->lstList->itemDoubleClicked(item, 0);
}

} // namespace

class TestScripts : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // This is a reference to the fixture's pointer, so it follows the new window that each setUp
    // creates.
    MDIForm1 *&w = f.w;

    QString scripts() const { return f.dir.filePath("Scripts"); }

    // The files are written out of name order (b before a) so that the sorted listing is checked.
    // notes.txt matches neither filter, and more/d.js only shows up when subfolders are searched.
    void writeScripts()
    {
        QVERIFY(QDir(f.dir.path()).mkpath("Scripts/more"));
        f.write("Scripts/b.js", "alert('b');\n");
        f.write("Scripts/a.js", "alert('x');");
        f.write("Scripts/c.vbs", "MsgBox \"c\"");
        f.write("Scripts/more/d.js", "d();");
        f.write("Scripts/notes.txt", "not a script");
    }

    // Tools > Script Assistant: the tool window, open.
    frmScripts *openTool()
    {
        // The assistant is looked up by form name after the menu action fires, because the action
        // does not return the window.
        w->action("mnuInsert_Scripts")->trigger();
        auto *d = qobject_cast<frmScripts *>(TLForm::loadedForm("frmScripts"));
        // qFatal is used because QVERIFY returns from a void function and cannot be used in one
        // that returns a pointer. A failure here aborts the whole run.
        if (!d)
            qFatal("the Script Assistant did not open");
        return d;
    }

private slots:
    // Each test starts from a new fixture and tears it down afterwards, so state such as settings
    // and open forms does not carry over.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void wrappers_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("element");
        // Both wrappers use CRLF line endings and a blank line around the body. Only the closing
        // hide comment differs: // for JavaScript, an apostrophe for VBScript.
        QTest::newRow("JavaScript") << int(ScriptFilter::JavaScript)
                                    << "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!-- Begin Hide\r\n\r\nalert('x');\r\n\r\n"
                                       "// end hide -->\r\n</SCRIPT>\r\n";
        QTest::newRow("VBScript") << int(ScriptFilter::VBScript)
                                  << "<SCRIPT LANGUAGE=\"VBScript\">\r\n<!-- Begin Hide\r\n\r\nalert('x');\r\n\r\n"
                                     "'end hide -->\r\n</SCRIPT>\r\n";
    }
    void wrappers()
    {
        QFETCH(int, filter);
        QFETCH(QString, element);
        QCOMPARE(scriptElement("alert('x');", filter), element);
    }

    void fileTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        // A plain script passes through untouched, braces included, because only text starting
        // with {\rtf is treated as rich text.
        QTest::newRow("plain script") << "a = 1;\n{b}\n" << "a = 1;\n{b}\n";
        QTest::newRow("rich text") << "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}{\\colortbl;\\red0\\green0\\blue0;}\n"
                                      "\\f0 var a = \\{1\\};\\par\nalert(\\'e9\\u8364?);\\par\n}"
                                   << QString("var a = {1};\nalert(\u00e9\u20ac);\n");
        // A group starting with \* is ignored entirely, and \tab becomes a tab character.
        QTest::newRow("rich text, hidden group") << "{\\rtf1{\\*\\generator Writer;}x\\tab y}" << "x\ty";
    }
    void fileTexts()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QCOMPARE(scriptFileText(file), shown);
    }

    // The tool window lists the scripts of the program's Scripts folder by
    // the filter, with subfolders on request.
    void gathersByFilterAndFolder()
    {
        writeScripts();
        f.openText("page.html", "x");
        frmScripts *d = openTool();
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QCOMPARE(d->windowTitle(), QString("Script Assistant"));
        QCOMPARE(d->lblFolder->text(), scripts());
        QCOMPARE(d->cboFilter->currentText(), QString("JavaScripts (*.js)"));
        QCOMPARE(d->Frame3->title(), scripts() + "/");
        // Only top-level .js files are listed by default, with full paths in sorted order.
        QCOMPARE(rows(d->lstList), QStringList({scripts() + "/a.js", scripts() + "/b.js"}));
        // Placing the script inside SCRIPT tags (optWhere[1]) is the default.
        QVERIFY(d->optWhere[1]->isChecked());
        QVERIFY(!d->chkSubDir->isChecked());

        // On the second tab Insert is disabled. Gathering switches back to the first tab and
        // enables it.
        d->SSTab1->setCurrentIndex(1);
        QVERIFY(!d->cmdInsert->isEnabled());
        d->chkSubDir->setChecked(true);
        d->cmdGather->click();
        QCOMPARE(d->SSTab1->currentIndex(), 0);
        QVERIFY(d->cmdInsert->isEnabled());
        QCOMPARE(rows(d->lstList), QStringList({scripts() + "/a.js", scripts() + "/b.js", scripts() + "/more/d.js"}));
        // Index 1 of the filter box is the VBScript filter.
        d->cboFilter->setCurrentIndex(1);
        d->cmdGather->click();
        QCOMPARE(rows(d->lstList), QStringList({scripts() + "/c.vbs"}));
        QVERIFY(f.ui().messages.isEmpty());
        d->cmdClose->click();
        // Close unloads the form rather than just hiding it.
        QVERIFY(!TLForm::loadedForm("frmScripts"));
    }

    void scriptLangChoosesTheFilter_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("VBS") << "VBS" << "VBScripts (*.vbs)" << QStringList{"c.vbs"};
        QTest::newRow("JS") << "JS" << "JavaScripts (*.js)" << QStringList{"a.js", "b.js"};
        // The ScriptLang setting is matched case-sensitively: lowercase "vbs" falls back to the
        // JavaScript filter.
        QTest::newRow("other") << "vbs" << "JavaScripts (*.js)" << QStringList{"a.js", "b.js"};
    }
    void scriptLangChoosesTheFilter()
    {
        QFETCH(QString, setting);
        QFETCH(QString, filter);
        QFETCH(QStringList, found);
        writeScripts();
        SettingsStore::saveSetting("User", "ScriptLang", setting);
        f.openText("page.html", "x");
        frmScripts *d = openTool();
        QCOMPARE(d->cboFilter->currentText(), filter);
        for (QString &name : found)
            name = scripts() + "/" + name;
        QCOMPARE(rows(d->lstList), found);
    }

    // No script: the box at once, and the frame says where it looked; a
    // new folder is gathered only on request.
    void emptyFolders()
    {
        // The test folder is shared by the tests: empty its Scripts folder.
        QVERIFY(QDir(scripts()).removeRecursively());
        // Other holds a script outside the default folder, to check that choosing a folder does
        // not gather by itself.
        QVERIFY(QDir(f.dir.path()).mkpath("Scripts") && QDir(f.dir.path()).mkpath("Other"));
        f.write("Other/x.js", "x");
        f.openText("page.html", "x");
        frmScripts *d = openTool();
        // The empty default folder brings up the message box and a beep as soon as the window
        // opens, and the frame title loses its trailing slash.
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().title, QString("No files to search"));
        QCOMPARE(f.ui().lastMessage().text,
                 "There are no files matching the selected filter in " + scripts() + "/");
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
        QCOMPARE(f.ui().beeps, 1);
        QCOMPARE(d->Frame3->title(), "No scripts found in: " + scripts());
        QVERIFY(rows(d->lstList).isEmpty());

        // One queued folder answer serves the first prompt. The second double-click finds the
        // queue empty and is treated as cancelled.
        f.ui().folderAnswers.push_back(f.dir.filePath("Other"));
        QTest::mouseDClick(d->lblFolder, Qt::LeftButton);
        QCOMPARE(f.ui().folderTitles, QStringList({"Select a new script directory."}));
        QCOMPARE(d->lblFolder->text(), f.dir.filePath("Other"));
        QVERIFY(rows(d->lstList).isEmpty());
        // Cancelled: the folder stays.
        QTest::mouseDClick(d->lblFolder, Qt::LeftButton);
        QCOMPARE(d->lblFolder->text(), f.dir.filePath("Other"));
        d->cmdGather->click();
        QCOMPARE(rows(d->lstList), QStringList({f.dir.filePath("Other/x.js")}));
        QCOMPARE(d->Frame3->title(), f.dir.filePath("Other") + "/");
        // A successful gather adds no message, so the count is still the one from opening.
        QCOMPARE(f.ui().messages.size(), 1);
    }

    void vanishedFileLeavesTheList()
    {
        writeScripts();
        f.openText("page.html", "x");
        frmScripts *d = openTool();
        // The file is deleted after it was listed, so the preview finds it missing.
        QVERIFY(QFile::remove(scripts() + "/a.js"));
        preview(d, 0);
        QCOMPARE(f.ui().lastMessage().title, QString("File not found"));
        QCOMPARE(f.ui().lastMessage().text, "The file " + scripts() + "/a.js does not exist");
        // The missing entry is removed from the list, and the preview stays empty.
        QCOMPARE(rows(d->lstList), QStringList({scripts() + "/b.js"}));
        QVERIFY(d->rtbScript->toPlainText().isEmpty());
    }

    // Previewed, edited and inserted over the document's selection, in a
    // SCRIPT element of the filter chosen at the moment, or bare; the
    // dialog stays open.
    void insertsIntoTheDocument_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("tags");
        QTest::addColumn<QString>("result");
        QTest::newRow("JavaScript tags") << 0 << true
                                         << "a<SCRIPT LANGUAGE=\"JavaScript\">\n<!-- Begin Hide\n\nalert('b');\nnext();\n\n"
                                            "// end hide -->\n</SCRIPT>\nc";
        QTest::newRow("VBScript tags") << 1 << true
                                       << "a<SCRIPT LANGUAGE=\"VBScript\">\n<!-- Begin Hide\n\nalert('b');\nnext();\n\n"
                                          "'end hide -->\n</SCRIPT>\nc";
        QTest::newRow("no tags") << 0 << false << "aalert('b');\nnext();c";
    }
    void insertsIntoTheDocument()
    {
        QFETCH(int, filter);
        QFETCH(bool, tags);
        QFETCH(QString, result);
        writeScripts();
        // The document text is "aXc" with the "X" selected, so the inserted text must replace
        // exactly that character.
        QPlainTextEdit *box = f.openSelected("page.html", "aXc", 1, 1);
        frmScripts *d = openTool();
        // Row 1 is b.js because the list is sorted. Its preview keeps the file's trailing newline.
        preview(d, 1);
        QCOMPARE(d->rtbScript->toPlainText(), QString("alert('b');\n"));
        d->rtbScript->moveCursor(QTextCursor::End);
        d->rtbScript->insertPlainText("next();");
        // The filter is changed after the preview, and the result shows that the language comes
        // from the filter chosen at insert time, not at preview time.
        d->cboFilter->setCurrentIndex(filter);
        d->optWhere[tags ? 1 : 0]->setChecked(true);
        d->cmdInsert->click();
        // The expected document text uses plain \n line endings and has no newline between "a" and
        // the script.
        QCOMPARE(sourceText(box), result);
        QVERIFY(d->isFormLoaded());
    }

    void emptyPreviewWithoutTagsRemovesTheSelection()
    {
        writeScripts();
        QPlainTextEdit *box = f.openSelected("page.html", "aXc", 1, 1);
        frmScripts *d = openTool();
        d->optWhere[0]->setChecked(true);
        // Nothing was previewed, so inserting bare empty text just deletes the selected "X".
        d->cmdInsert->click();
        QCOMPARE(sourceText(box), QString("ac"));
    }

    // From the Table Wizard's cell menu the assistant is modal and writes
    // into the cell, also when it was open as a tool window before.
    void fromTheWizardIntoTheCell_data()
    {
        QTest::addColumn<bool>("toolOpen");
        QTest::newRow("alone") << false;
        QTest::newRow("tool window open") << true;
    }
    void fromTheWizardIntoTheCell()
    {
        QFETCH(bool, toolOpen);
        writeScripts();
        QPlainTextEdit *box = f.openSelected("page.html", "doc", 3, 0);
        if (toolOpen)
            openTool();
        QString cell;
        // driveNextModal runs the lambda when the next modal of that type is shown. The inner call
        // is registered before the wizard's script action, so it catches the assistant that this
        // action opens.
        driveNextModal<frmTableWiz>(f.ui(), [&](frmTableWiz *wiz) {
            wiz->txtCols->setText("1");
            wiz->txtRows->setText("1");
            wiz->Command1[0]->click();
            wiz->Command1[0]->click();
            wiz->txtCellText->setPlainText("Cell: ");
            wiz->txtCellText->moveCursor(QTextCursor::End);
            driveNextModal<frmScripts>(f.ui(), [&](frmScripts *d) {
                QVERIFY(d->isModal());
                preview(d, 0);
                d->optWhere[0]->setChecked(true);
                d->cmdInsert->click();
                d->cmdClose->click();
            });
            // The assistant is opened from the wizard's cell menu action, found by object name.
            wiz->mnuTableWiz->findChild<QAction *>("mnuTableWiz_script")->trigger();
            cell = wiz->txtCellText->toPlainText();
            wiz->Command1[2]->click();
        });
        w->action("mnuInsert_TableWiz")->trigger();
        // Even when the tool window was already open, the assistant appears as its own modal
        // dialog after the wizard.
        QCOMPARE(f.ui().modalShown, QStringList({"frmTableWiz", "frmScripts"}));
        // Row 0 is a.js, inserted bare at the cell's end cursor. The document still reading "doc"
        // shows the text went only into the cell.
        QCOMPARE(cell, QString("Cell: alert('x');"));
        QCOMPARE(sourceText(box), QString("doc"));
        QVERIFY(f.ui().messages.isEmpty());
    }

    void helpOpensItsPage()
    {
        writeScripts();
        f.openText("page.html", "x");
        frmScripts *d = openTool();
        QStringList topics;
        // The hook records only the part of the topic after the last "::/", which is the page
        // name. It is cleared right after the click so later tests do not record into a dead
        // local.
        setHelpViewerHook([&topics](QWidget *, const QString &topic) { topics << topic.section("::/", -1); });
        d->cmdHelp->click();
        setHelpViewerHook({});
        QCOMPARE(topics, QStringList({"29.html"}));
    }
};

QTEST_MAIN(TestScripts)
#include "test_scripts.moc"
