// The Templates dialog, over the stand-in main window: what it opens, what
// it asks of the main window and in what order, renaming and deleting.

#include "CDocument.h"
#include "Common.h"
#include "EditorTestEnvironment.h"
#include "HelpWindow.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"
#include "StandInMainWindow.h"
#include "TLForm.h"
#include "templateHolder.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

class TestTemplateHolder : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    std::unique_ptr<QTemporaryDir> m_dir;  // program folder and settings
    std::unique_ptr<ScopedScriptedUi> m_ui;
    std::unique_ptr<StandInMainWindow> w;

    QString templates() const { return m_dir->filePath("Templates/"); }
    ScriptedUi &ui() { return **m_ui; }

    // Shows the dialog modally, as File > New does, and lets the driver
    // work it while it is "modal".
    void withTemplatesDialog(const std::function<void(templateHolder *)> &driver)
    {
        ui().modalDrivers.push_back([driver](QDialog *d) { driver(qobject_cast<templateHolder *>(d)); });
        showForm(new templateHolder, ShowModal);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        useTestFolders(m_runtime.path(), m_dir->path());
        useTestSettings(m_dir->filePath("Tagloom.conf"));
        writeBytes(templates() + "Default Template.tpl", "<HTML>\r\n</HTML>\r\n");
        writeBytes(templates() + "Blank.tpl", "<P>blank</P>\r\n");
        m_ui = std::make_unique<ScopedScriptedUi>();
        w = std::make_unique<StandInMainWindow>();
        w->show();
    }

    void cleanup()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_ui.reset();
    }

    // Open makes a new untitled document of the template, then the main
    // window's commands follow and the next untitled number is taken.
    void openMakesAnUntitledDocument()
    {
        withTemplatesDialog([](templateHolder *t) {
            t->lbxTemplates->setCurrentRow(1);
            t->cmdOpen->click();
        });
        QCOMPARE(w->calls, QStringList({"openDocument template", "enableMenuItems", "increaseUntitledCount"}));
        QCOMPARE(tabTexts(w->tabStrip1), QStringList({"Untitled 1"}));
        QCOMPARE(w->untitledCount, 2);
        CDocument *document = w->activeDocument();
        QVERIFY(document);
        QVERIFY(document->IsUntitled());
        QCOMPARE(document->SourceRTB()->toPlainText(), QString("<HTML>\n</HTML>\n"));
        QVERIFY(!TLForm::loadedForm("templateHolder"));
        QVERIFY(ui().messages.isEmpty());
    }

    // A template that went away after the list was made: the open error,
    // and the dialog stays for another choice.
    void openFailureIsToldAndTheDialogStays()
    {
        withTemplatesDialog([this](templateHolder *t) {
            QVERIFY(QFile::remove(templates() + "Blank.tpl"));
            t->lbxTemplates->setCurrentRow(0);
            t->cmdOpen->click();
            QVERIFY(TLForm::loadedForm("templateHolder"));
            t->cmdClose->click();
        });
        QCOMPARE(w->calls, QStringList({"openDocument template"}));
        QCOMPARE(ui().log, QStringList({"modal templateHolder", "beep", "msgbox File open error"}));
        QCOMPARE(ui().lastMessage().text, "An error occurred while opening " + templates()
                                              + "Blank.tpl\r\nMake sure that the file is not already locked by "
                                                "another application.");
        QCOMPARE(w->untitledCount, 1);
        QCOMPARE(w->documentWindowCount(), 0);
    }

    // A template is a new file, in UTF-8: it holds what the document's
    // window shows, each letter converted once (a stray byte stays the
    // byte it was), and opens as the same text.
    void addTplWritesTheTextTheWindowShows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::newRow("Latin-1") << QByteArray("caf\xe9\r\n") << QByteArray("caf\xc3\xa9\r\n\r\n");
        QTest::newRow("UTF-8 with a stray byte")
            << QByteArray("caf\xc3\xa9 \xff") << QByteArray("caf\xc3\xa9 \xff\r\n");
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe" "c\0a\0f\0\xe9\0", 10) << QByteArray("caf\xc3\xa9\r\n");
    }
    void addTplWritesTheTextTheWindowShows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, templateBytes);
        const QString page = m_dir->filePath("page.html");
        writeBytes(page, bytes);
        CDocument *document = w->open(page);
        QVERIFY(document);
        templateHolder::addTpl("Mine");
        QCOMPARE(ui().lastMessage().title, QString("Template added"));
        QCOMPARE(readBytes(templates() + "Mine.tpl"), templateBytes);
        CDocument *fromTemplate = w->open(templates() + "Mine.tpl", true);
        QVERIFY(fromTemplate);
        QCOMPARE(fromTemplate->SourceRTB()->toPlainText(), document->SourceRTB()->toPlainText() + "\n");
    }

    // Adding a template under a name that is taken says so and asks the
    // main window for another name.
    void addTplUnderATakenNameAsksAgain()
    {
        QVERIFY(w->openText("page.html", "<P>page</P>"));
        ui().clearRecords();
        w->calls.clear();
        templateHolder::addTpl("Blank");
        QCOMPARE(ui().log, QStringList({"beep", "msgbox Template file already exists."}));
        QCOMPARE(w->calls, QStringList({"mnuTools_CreateTemplate_Click"}));
        QCOMPARE(readBytes(templates() + "Blank.tpl"), QByteArray("<P>blank</P>\r\n"));
    }

    void templatesDialog()
    {
        // Edit opens the template file itself, titled, and it joins the recent files.
        withTemplatesDialog([](templateHolder *t) {
            QCOMPARE(t->lbxTemplates->count(), 2);
            QCOMPARE(t->lbxTemplates->currentRow(), 0);
            t->cmdEdit->click();
        });
        QCOMPARE(tabTexts(w->tabStrip1), QStringList({"Blank.tpl"}));
        QCOMPARE(w->calls, QStringList({"openDocument file", "updateOpenFileCollection", "enableMenuItems"}));
        QCOMPARE(w->recentCaptions, QStringList({templates() + "Blank.tpl"}));
        QCOMPARE(w->untitledCount, 1);
        QVERIFY(!TLForm::loadedForm("templateHolder"));

        withTemplatesDialog([this](templateHolder *t) {
            QListWidgetItem *blank = t->lbxTemplates->item(0);
            QListWidgetItem *def = t->lbxTemplates->item(1);
            auto rename = [&](QListWidgetItem *item, const QString &to) {
                t->lbxTemplates->setCurrentItem(item);
                item->setText(to);
            };
            rename(blank, "a.b");
            QCOMPARE(blank->text(), QString("Blank"));
            QCOMPARE(ui().lastMessage().text, QString("A template name cannot contain a period(.)."));
            rename(blank, "a:b");
            QCOMPARE(blank->text(), QString("Blank"));
            QCOMPARE(ui().lastMessage().title, QString("Illegal filename"));
            rename(blank, "Default Template");  // onto an existing template: refused
            QCOMPARE(blank->text(), QString("Blank"));
            QCOMPARE(ui().lastMessage().title, QString("Application Error"));
            QCOMPARE(readBytes(templates() + "Default Template.tpl"), QByteArray("<HTML>\r\n</HTML>\r\n"));
            rename(def, "Other");  // start-up needs it
            QCOMPARE(def->text(), QString("Default Template"));
            QVERIFY(QFile::exists(templates() + "Default Template.tpl"));
            rename(blank, "");
            QCOMPARE(blank->text(), QString("Blank"));
            rename(blank, "Plain");
            QCOMPARE(blank->text(), QString("Plain"));
            QVERIFY(QFile::exists(templates() + "Plain.tpl"));
            QVERIFY(!QFile::exists(templates() + "Blank.tpl"));

            // Delete: the default template is refused; No keeps; Yes deletes.
            ui().clearRecords();
            t->lbxTemplates->setCurrentItem(def);
            t->cmdDelete->click();
            QCOMPARE(ui().log, QStringList({"beep", "msgbox Template deletion error"}));
            QCOMPARE(ui().lastMessage().text, QString("You can not delete the default template.\r\nYou can open and "
                                                      "modify the default template with the editor."));
            QString asked;
            setHelpViewerHook([&](QWidget *, const QString &page) { asked = page; });
            t->cmdHelp->click();
            setHelpViewerHook(nullptr);
            QCOMPARE(asked, programFolder() + "/HTML Help/Tagloom HTML Help.chm::/38.html");

            t->lbxTemplates->setCurrentItem(blank);
            ui().msgAnswers.push_back(MsgAnswer::No);
            t->cmdDelete->click();
            QCOMPARE(ui().lastMessage().text, QString("Delete [Plain.tpl] template?"));
            QCOMPARE(ui().lastMessage().buttons, MsgButtons::YesNo);
            QCOMPARE(ui().lastMessage().defaultButton, 2);
            QVERIFY(QFile::exists(templates() + "Plain.tpl"));
            ui().msgAnswers.push_back(MsgAnswer::Yes);
            t->cmdDelete->click();
            QVERIFY(!QFile::exists(templates() + "Plain.tpl"));
            QCOMPARE(t->lbxTemplates->count(), 1);
            t->cmdClose->click();
        });
        QVERIFY(!TLForm::loadedForm("templateHolder"));
    }
};

QTEST_MAIN(TestTemplateHolder)
#include "test_template_holder.moc"
