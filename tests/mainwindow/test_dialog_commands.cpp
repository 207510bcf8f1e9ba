#include "Common.h"
#include "DialogCommands.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "MinimalLink.h"
#include "ScriptedUi.h"
#include "TLForm.h"

#include <QAction>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The dialog table as it must be: item|window|mode|abortFormLoad|factory.
const char kExpectedTable[] = R"(
mnuFile_New|templateHolder|1|clears|made
mnuEdit_Find|find|2|clears|made
mnuEdit_FindReplace|findReplace|2|clears|made
mnuEdit_eFind|frmEfind|2|keeps|
mnuTools_multi|multi|2|clears|
mnuTools_ConvertSpec|convert|1|clears|
mnuTools_ChangeLinks|frmCaseChange|1|keeps|
mnuTools_Format|formatDoc|1|clears|
mnuInsert_Image|frmImage|1|clears|
mnuInsert_Links|linkman|2|clears|
mnuInsert_Scripts|frmScripts|2|clears|
mnuInsert_TableWiz|frmTableWiz|1|keeps|
mnuFormatText_Quick|textFormat|1|clears|
mnuFile_Pref|preferences|1|clears|
mnuHelp_About|frmAbout|1|clears|
Toolbar2.sp|frmScratchPad|2|clears|
Toolbar3.form_open|frmFormOpen|1|keeps|
Toolbar3.form_text|frmFormTextBox|1|keeps|
Toolbar3.form_textarea|frmFormTextArea|1|keeps|
Toolbar3.form_check|frmFormSelect|1|keeps|
Toolbar3.form_radio|frmFormSelect|1|keeps|
Toolbar3.form_select|frmFormSelect|1|keeps|
Toolbar3.form_image|frmImage|1|keeps|
Toolbar3.form_hidden|frmFormTextBox|1|keeps|
Toolbar3.form_pw|frmFormTextBox|1|keeps|
Toolbar3.form_reset|frmFormTextBox|1|keeps|
Toolbar3.form_button|frmFormTextBox|1|keeps|
Toolbar3.form_submit|frmFormTextBox|1|keeps|
)";

class ProbeForm : public TLForm {
public:
    ProbeForm(QWidget *owner, const QString &name) : TLForm(owner) { setObjectName(name); }
};

QStringList factoryCalls;

TLForm *makeProbe(QWidget *owner)
{
    factoryCalls << "made";
    return new ProbeForm(owner, "probeForm");
}

TLForm *declineProbe(QWidget *)
{
    factoryCalls << "declined";
    return nullptr;
}

TLForm *makeMisnamedProbe(QWidget *owner)
{
    return new ProbeForm(owner, "otherForm");
}

} // namespace

class TestDialogCommands : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        useTestFolders(m_runtime.path(), m_dir.path());
    }
    void init()
    {
        failOnCommandTableErrors();
        useTestSettings(m_dir.filePath("Tagloom.conf"));
        factoryCalls.clear();
    }

    void tableAsDesigned()
    {
        QStringList rows;
        for (const DialogCommand &row : dialogCommands())
            rows << QStringList({row.item, row.form, QString::number(row.mode),
                                 row.clearsAbortFormLoad ? "clears" : "keeps", row.factory ? "made" : ""})
                        .join('|');
        QCOMPARE(rows, QString::fromUtf8(kExpectedTable).split('\n', Qt::SkipEmptyParts));
    }

    // A row with a factory connects its item; one without leaves it on the
    // list of items still to come.
    void rowsConnectTheirItems()
    {
        MDIForm1 w;
        const QStringList unconnected = w.unconnectedCommands();
        for (const DialogCommand &row : dialogCommands()) {
            QVERIFY2(w.action(row.item), row.item);
            QVERIFY2(unconnected.contains(row.item) == !row.factory, row.item);
        }
        QCOMPARE(dialogCommand("mnuInsert_TableWiz")->form, "frmTableWiz");
        QVERIFY(!dialogCommand("mnuFile_Open"));
    }

    void openDialogByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("clears");
        QTest::addColumn<bool>("shown");
        // A load failure is still pending from elsewhere in every case.
        QTest::newRow("modal, clearing") << ShowModal << true << true;
        QTest::newRow("modal, keeping") << ShowModal << false << false;
        QTest::newRow("modeless, clearing") << ShowModeless << true << true;
        QTest::newRow("modeless, keeping") << ShowModeless << false << false;
    }
    void openDialogByMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, clears);
        QFETCH(bool, shown);
        ScopedScriptedUi ui;
        MinimalLink link;
        link.window.show();
        abortFormLoad = true;
        openDialog({"probeItem", "probeForm", makeProbe, mode, clears}, &link.window);
        QCOMPARE(factoryCalls, QStringList({"made"}));
        QVERIFY(!abortFormLoad);
        QPointer<TLForm> form = TLForm::loadedForm("probeForm");
        if (mode == ShowModal || !shown) {
            // Closed by the scripted modal run, or unloaded unshown.
            QCOMPARE(ui->modalShown, shown ? QStringList({"probeForm"}) : QStringList());
            QTRY_VERIFY(!TLForm::loadedForm("probeForm"));
            return;
        }
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QCOMPARE(form->parentWidget(), &link.window);
        QVERIFY(ui->modalShown.isEmpty());
        form->unloadForm();
    }

    void aFactoryMayDecline()
    {
        ScopedScriptedUi ui;
        MinimalLink link;
        openDialog({"probeItem", "probeForm", declineProbe, ShowModal, ClearsAbortFormLoad}, &link.window);
        QCOMPARE(factoryCalls, QStringList({"declined"}));
        QVERIFY(ui->log.isEmpty());
        QVERIFY(TLForm::loadedForms().isEmpty());
    }

    void aRowMustNameTheWindowItMakes()
    {
        ScopedScriptedUi ui;
        MinimalLink link;
        QTest::ignoreMessage(QtWarningMsg, "Command table: the dialog row of \"probeItem\" makes \"otherForm\"");
        openDialog({"probeItem", "probeForm", makeMisnamedProbe, ShowModal, ClearsAbortFormLoad}, &link.window);
        QCOMPARE(ui->modalShown, QStringList({"otherForm"}));
    }
};

QTEST_MAIN(TestDialogCommands)
#include "test_dialog_commands.moc"
