/*
 * Tests the table that ties menu items and toolbar buttons to dialog forms, and the helpers that
 * open those dialogs and palettes. Probe forms stand in for the real dialogs, and the
 * `factoryCalls` list records each factory call in order. A scripted UI records which modals are
 * shown, what messages appear, and can drive each modal through queued callbacks. The global
 * `abortFormLoad` flag is preset to simulate a load failure left over from elsewhere, and every
 * path is expected to leave it cleared. `init` resets settings and `factoryCalls` before each
 * test, so records never carry over between tests.
 */
#include "Common.h"
#include "DialogCommands.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "StandInMainWindow.h"
#include "ScriptedUi.h"
#include "TLForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The dialog table as it must be: item|window|mode|abortFormLoad|factory.
const char kExpectedTable[] = R"(
mnuFile_New|templateHolder|1|clears|made
mnuInsert_Date|frmDateTime|1|keeps|made
mnuEdit_Find|find|2|clears|made
mnuEdit_FindReplace|findReplace|2|clears|made
mnuEdit_eFind|frmEfind|2|keeps|made
mnuTools_multi|multi|2|clears|made
mnuTools_ConvertSpec|convert|1|clears|made
mnuTools_ChangeLinks|frmCaseChange|1|keeps|made
mnuTools_Format|formatDoc|1|clears|made
mnuInsert_Image|frmImage|1|clears|made
mnuInsert_Links|linkman|2|clears|made
mnuInsert_Scripts|frmScripts|2|clears|made
mnuInsert_TableWiz|frmTableWiz|1|keeps|made
mnuFormatText_Quick|textFormat|1|clears|made
mnuFile_Pref|preferences|1|clears|made
mnuHelp_About|frmAbout|1|clears|made
mnuInsert_Link_LinkToName|namedLinks|1|clears|made
mnuInsert_Link_LinkToNameFile|nameAnchorFile|1|clears|made
Toolbar2.sp|frmScratchPad|2|clears|made
Toolbar3.form_open|frmFormOpen|1|keeps|made
Toolbar3.form_text|frmFormTextBox|1|keeps|made
Toolbar3.form_textarea|frmFormTextArea|1|keeps|made
Toolbar3.form_check|frmFormSelect|1|keeps|made
Toolbar3.form_radio|frmFormSelect|1|keeps|made
Toolbar3.form_select|frmFormSelect|1|keeps|made
Toolbar3.form_image|frmImage|1|keeps|made
Toolbar3.form_hidden|frmFormTextBox|1|keeps|made
Toolbar3.form_pw|frmFormTextBox|1|keeps|made
Toolbar3.form_reset|frmFormTextBox|1|keeps|made
Toolbar3.form_button|frmFormTextBox|1|keeps|made
Toolbar3.form_submit|frmFormTextBox|1|keeps|made
)";

// A plain form whose only role is to carry the object name the tests look it up by through
// `TLForm::loadedForm`.
class ProbeForm : public TLForm {
public:
    ProbeForm(QWidget *owner, const QString &name) : TLForm(owner) { setObjectName(name); }
};

// Shared record of factory calls, cleared in `init`. `makeFormElementProbe` also reads its first
// entry as the name to give its probe.
QStringList factoryCalls;

// Records "made" and names the form "probeForm", matching the form column of the probe rows.
TLForm *makeProbe(QWidget *owner)
{
    factoryCalls << "made";
    return new ProbeForm(owner, "probeForm");
}

// Records "declined" and makes nothing; `openDialog` and `switchPalette` must then show nothing
// and leave no form loaded.
TLForm *declineProbe(QWidget *)
{
    factoryCalls << "declined";
    return nullptr;
}

// Records nothing and names the form differently from its row, which
// `aRowMustNameTheWindowItMakes` expects to produce a warning.
TLForm *makeMisnamedProbe(QWidget *owner)
{
    return new ProbeForm(owner, "otherForm");
}

// A palette whose load cannot complete.
class FailingPalette : public TLForm {
public:
    explicit FailingPalette(QWidget *owner) : TLForm(owner) { setObjectName("probePalette"); }

protected:
    // Reports a load error from inside its load, so the palette never finishes opening; the test
    // expects a beep and a "Load error" message box.
    void Form_Load() override { reportLoadError(); }
};

// Records "made" and returns an ordinary probe named like `kProbePalette`'s form, so its load
// succeeds.
TLForm *makePalette(QWidget *owner)
{
    factoryCalls << "made";
    return new ProbeForm(owner, "probePalette");
}

TLForm *makeFailingPalette(QWidget *owner)
{
    return new FailingPalette(owner);
}

// Fields follow the order item, button, form, factory, as `paletteRowsAsDesigned` reads them back.
const PaletteSwitch kProbePalette = {"probeItem", "Toolbar1.Probe", "probePalette", makePalette};

// A View item and its toolbar button, each switching the palette when
// chosen (which flips its own check first, as a chosen check item does).
struct PaletteControls {
    // Owned by value, so both actions live exactly as long as the controls. The lambda holds
    // `palette` by reference, so the switch row must outlive this object.
    QAction item;
    QAction button;
    explicit PaletteControls(const PaletteSwitch &palette, QWidget *owner)
    {
        // Both actions are checkable, so `trigger()` flips the check before `triggered` fires.
        // `switchPalette` therefore sees the new check state. Using the action as the connection's
        // context ends the connection when the action goes.
        for (QAction *a : {&item, &button}) {
            a->setCheckable(true);
            QObject::connect(a, &QAction::triggered, a,
                             [this, &palette, owner] { switchPalette(palette, &item, &button, owner); });
        }
    }
    // True only when the item and the button both agree with `open`; a single stale check fails
    // it.
    bool checks(bool open) const { return item.isChecked() == open && button.isChecked() == open; }
};

// Lets forms that were unloaded go.
void settle()
{
    // Deletes forms scheduled for later deletion, so `QPointer`s to unloaded forms become null. It
    // then handles any events those deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Stands for the form-element dialogs: every control a set-up may change,
// placed by hand, with the design's captions. It notes its caption when it
// loads.
class FormElementProbe : public TLForm {
public:
    // Window title as it stood when `Form_Load` ran. Every expected row says "Textbox", which
    // shows the per-element set-up runs after loading.
    QString captionAtLoad;

    explicit FormElementProbe(QWidget *owner, const QString &name) : TLForm(owner)
    {
        setObjectName(name);
        setWindowTitle("Textbox");
        // Both `lblMaxLen` and `lblSize` sit at y 70, and `lblValue` at 40; the value row
        // therefore reads "40 42" as designed.
        const QList<QPair<const char *, int>> labels = {
            {"lblControlName", 100}, {"lblDescripName", 130}, {"lblName", 10}, {"lblValue", 40},
            {"lblMaxLen", 70}, {"lblSize", 70}};
        // Only three labels get design captions. Any other label shows its own object name,
        // through the `texts.value` default.
        const QMap<QString, QString> texts = {{"lblControlName", "Select Name:"},
                                              {"lblDescripName", "Option Description:"},
                                              {"lblValue", "Option Value:"}};
        for (const auto &[name, y] : labels) {
            auto *label = new QLabel(texts.value(name, name), this);
            label->setObjectName(name);
            label->move(5, y);
        }
        const QList<QPair<const char *, int>> boxes = {{"txtName", 12}, {"txtValue", 42}, {"txtMaxLen", 72},
                                                       {"txtSize", 72}, {"UpDown1", 72}, {"UpDown2", 72}};
        for (const auto &[name, y] : boxes) {
            auto *box = new QLineEdit(this);
            box->setObjectName(name);
            box->move(120, y);
        }
    }

protected:
    void Form_Load() override { captionAtLoad = windowTitle(); }
};

// Named after `factoryCalls[0]`, which each test sets to the row's form, so the probe carries the
// name its row expects. On an empty list, `value(0)` gives an empty name.
TLForm *makeFormElementProbe(QWidget *owner)
{
    return new FormElementProbe(owner, factoryCalls.value(0));
}

// What a form-element dialog shows while it is shown.
QString describeFormElement(QDialog *dialog)
{
    // Valid only because every modal a driver sees here comes from `makeFormElementProbe`.
    auto *probe = static_cast<FormElementProbe *>(dialog);
    QStringList hidden, disabled;
    // Only direct children are checked. Both lists are sorted, so the order in which controls were
    // created does not affect the text.
    for (QWidget *control : probe->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden())
            hidden << control->objectName();
        if (!control->isEnabled())
            disabled << control->objectName();
    }
    hidden.sort();
    disabled.sort();
    // Both lookups assume the named control exists; every name used is created in the probe's
    // constructor.
    auto text = [probe](const char *name) { return probe->findChild<QLabel *>(name)->text(); };
    auto top = [probe](const char *name) { return QString::number(probe->findChild<QWidget *>(name)->y()); };
    // Fields are joined with '|': title, three captions, hidden, disabled, value row, Tag, caption
    // at load. An untouched text box gives "Textbox|Select Name:|Option Description:|Option
    // Value:|hidden |disabled |value row at 40 42|Tag |loaded as Textbox".
    return QStringList({probe->windowTitle(), text("lblControlName"), text("lblDescripName"), text("lblValue"),
                        "hidden " + hidden.join(' '), "disabled " + disabled.join(' '),
                        "value row at " + top("lblValue") + " " + top("txtValue"),
                        "Tag " + probe->property("Tag").toString(), "loaded as " + probe->captionAtLoad})
        .join('|');
}

} // namespace

// The two temporary folders last for the whole run: one passed as the runtime folder, the other
// holding the settings file.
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
        // Each test gets a fresh settings file and an empty factory record, and table errors fail
        // the test instead of only warning.
        failOnCommandTableErrors();
        useTestSettings(m_dir.filePath("Tagloom.conf"));
        factoryCalls.clear();
    }

    // Each row is formatted like `kExpectedTable`, so a missing factory leaves an empty last
    // field. `SkipEmptyParts` drops the blank lines at both ends of the raw string.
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
        // Every item must exist as an action. It is left among the unconnected commands exactly
        // when its row has no factory.
        MDIForm1 w;
        const QStringList unconnected = w.unconnectedCommands();
        for (const DialogCommand &row : dialogCommands()) {
            QVERIFY2(w.action(row.item), row.item);
            QVERIFY2(unconnected.contains(row.item) == !row.factory, row.item);
        }
        // Lookup is by item name; an item with no row, such as `mnuFile_Open`, gives null.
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
        // A keeping row with a pending failure is still made, but is unloaded without being shown.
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
        StandInMainWindow link;
        link.show();
        // Simulates a load failure pending from elsewhere before the dialog opens.
        abortFormLoad = true;
        openDialog({"probeItem", "probeForm", makeProbe, mode, clears}, &link);
        // The factory runs once even when the form then goes unshown.
        QCOMPARE(factoryCalls, QStringList({"made"}));
        // `openDialog` leaves the flag cleared in all four cases, whether the row clears or keeps
        // it.
        QVERIFY(!abortFormLoad);
        QPointer<TLForm> form = TLForm::loadedForm("probeForm");
        if (mode == ShowModal || !shown) {
            // Closed by the scripted modal run, or unloaded unshown.
            QCOMPARE(ui->modalShown, shown ? QStringList({"probeForm"}) : QStringList());
            // Unloading may be deferred, so this polls until the form has left the loaded list.
            QTRY_VERIFY(!TLForm::loadedForm("probeForm"));
            return;
        }
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QCOMPARE(form->parentWidget(), &link);
        QVERIFY(ui->modalShown.isEmpty());
        // Unloaded here so no form stays loaded into the next test.
        form->unloadForm();
    }

    void aFactoryMayDecline()
    {
        ScopedScriptedUi ui;
        StandInMainWindow link;
        openDialog({"probeItem", "probeForm", declineProbe, ShowModal, ClearsAbortFormLoad}, &link);
        QCOMPARE(factoryCalls, QStringList({"declined"}));
        // A declined factory produces no message, no beep and no loaded form.
        QVERIFY(ui->log.isEmpty());
        QVERIFY(TLForm::loadedForms().isEmpty());
    }

    // Both palettes are made by their rows: their items and buttons are
    // connected and show with a check mark whether the palette is open.
    void paletteRowsAsDesigned()
    {
        QStringList rows;
        for (const PaletteSwitch &row : paletteSwitches())
            rows << QStringList({row.item, row.button, row.form, row.factory ? "made" : ""}).join('|');
        QCOMPARE(rows, QStringList({"mnuInsert_SpecialChars|Toolbar1.Special Chars|specialCharacterInsertion|made",
                                    "mnuInsert_Tags|Toolbar1.Tags|tags|made"}));
        MDIForm1 w;
        const QStringList unconnected = w.unconnectedCommands();
        for (const PaletteSwitch &row : paletteSwitches()) {
            QCOMPARE(unconnected.contains(row.item), !row.factory);
            QCOMPARE(unconnected.contains(row.button), !row.factory);
            // The item is checkable only when its row has a factory, while the button is checkable
            // in every case. Both rows here have factories.
            QCOMPARE(w.action(row.item)->isCheckable(), bool(row.factory));
            QVERIFY(w.action(row.button)->isCheckable());
        }
        QCOMPARE(paletteSwitch("mnuInsert_Tags")->form, "tags");
        QVERIFY(!paletteSwitch("mnuFile_Open"));
    }

    // The item and the button open and close the palette in turn, and
    // both follow it, whichever was used and however the palette went.
    void paletteSwitchesOnAndOff()
    {
        ScopedScriptedUi ui;
        StandInMainWindow link;
        link.show();
        PaletteControls controls(kProbePalette, &link);

        // Even a successful palette open must clear a leftover failure.
        abortFormLoad = true;  // a load failure left over from elsewhere
        controls.item.trigger();
        QPointer<TLForm> palette = TLForm::loadedForm("probePalette");
        QVERIFY(palette);
        QVERIFY(palette->isVisible());
        QVERIFY(!palette->isModal());
        QCOMPARE(palette->parentWidget(), &link);
        QVERIFY(controls.checks(true));
        QVERIFY(!abortFormLoad);

        // Whichever control is used, the two checks move together.
        controls.button.trigger();  // the button closes what the item opened
        QVERIFY(!TLForm::loadedForm("probePalette"));
        QVERIFY(controls.checks(false));
        // Opened again before the closed one has gone: the old one's going
        // leaves the new one's check alone.
        controls.button.trigger();
        QVERIFY(controls.checks(true));
        settle();
        QVERIFY(!palette);
        palette = TLForm::loadedForm("probePalette");
        QVERIFY(palette);
        QVERIFY(controls.checks(true));

        // Closed by its own window button: the check goes with it.
        palette->close();
        settle();
        QVERIFY(!palette);
        QVERIFY(controls.checks(false));
        controls.item.trigger();
        QVERIFY(controls.checks(true));
        // One "made" each for the opens at the item, the button and the item again.
        QCOMPARE(factoryCalls, QStringList({"made", "made", "made"}));
        QVERIFY(ui->log.isEmpty());
        TLForm::loadedForm("probePalette")->unloadForm();
        settle();
    }

    void aPaletteThatCannotLoadLeavesNoCheck()
    {
        ScopedScriptedUi ui;
        StandInMainWindow link;
        const PaletteSwitch failing = {"probeItem", "Toolbar1.Probe", "probePalette", makeFailingPalette};
        PaletteControls controls(failing, &link);
        controls.item.trigger();
        // The failed load beeps and shows its message; nothing stays loaded and the flag ends
        // cleared.
        QCOMPARE(ui->log, QStringList({"beep", "msgbox Load error"}));
        QVERIFY(!TLForm::loadedForm("probePalette"));
        settle();
        QVERIFY(controls.checks(false));
        QVERIFY(!abortFormLoad);

        const PaletteSwitch declining = {"probeItem", "Toolbar1.Probe", "probePalette", declineProbe};
        PaletteControls declined(declining, &link);
        // The button flips its own check on, and a declined factory must turn it back off.
        declined.button.trigger();
        QVERIFY(declined.checks(false));
        QCOMPARE(factoryCalls, QStringList({"declined"}));
    }

    void formElementSetUps_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shown");
        const QString design = "Select Name:|Option Description:|Option Value:";
        // The default outcome: nothing hidden or disabled, the value row at its design place, no
        // Tag, and "Textbox" at load. `noLengths` hides and disables the length and size controls.
        // `form_image` differs only by Tag 1, and `form_reset` also hides the name row and moves
        // the value row up to 10 12.
        const QString asDesigned = "hidden |disabled |value row at 40 42|Tag |loaded as Textbox";
        const QString noLengths = "hidden UpDown1 UpDown2 lblMaxLen lblSize txtMaxLen txtSize|"
                                  "disabled UpDown1 UpDown2 txtMaxLen txtSize|value row at 40 42|Tag |loaded as Textbox";
        QTest::newRow("form_open") << "Toolbar3.form_open" << "Textbox|" + design + "|" + asDesigned;
        QTest::newRow("form_text") << "Toolbar3.form_text" << "Textbox|" + design + "|" + asDesigned;
        QTest::newRow("form_textarea") << "Toolbar3.form_textarea" << "Textbox|" + design + "|" + asDesigned;
        QTest::newRow("form_check") << "Toolbar3.form_check"
                                    << "Checkbox group|Checkbox group name:|Checkbox description:|Checkbox value:|"
                                           + asDesigned;
        QTest::newRow("form_radio") << "Toolbar3.form_radio"
                                    << "Radio button group|Radio button group name:|Radio button description:|"
                                       "Radio button value:|" + asDesigned;
        QTest::newRow("form_select") << "Toolbar3.form_select" << "Textbox|" + design + "|" + asDesigned;
        QTest::newRow("form_image") << "Toolbar3.form_image"
                                    << "Textbox|" + design + "|hidden |disabled |value row at 40 42|Tag 1|"
                                                             "loaded as Textbox";
        QTest::newRow("form_hidden") << "Toolbar3.form_hidden" << "Hidden Field|" + design + "|" + noLengths;
        QTest::newRow("form_pw") << "Toolbar3.form_pw" << "Password Field|" + design + "|" + asDesigned;
        QTest::newRow("form_reset") << "Toolbar3.form_reset"
                                    << "Reset Button|" + design
                                           + "|hidden UpDown1 UpDown2 lblMaxLen lblName lblSize txtMaxLen txtName "
                                             "txtSize|disabled UpDown1 UpDown2 lblName txtMaxLen txtName txtSize|"
                                             "value row at 10 12|Tag |loaded as Textbox";
        QTest::newRow("form_button") << "Toolbar3.form_button" << "Button|" + design + "|" + noLengths;
        QTest::newRow("form_submit") << "Toolbar3.form_submit" << "Submit|" + design + "|" + noLengths;
    }
    // Each button's dialog, made by its factory and loaded, is set up for
    // its element before it shows; the next one starts from the design.
    void formElementSetUps()
    {
        QFETCH(QString, item);
        QFETCH(QString, shown);
        ScopedScriptedUi ui;
        StandInMainWindow link;
        const DialogCommand *row = dialogCommand(item);
        QVERIFY(row);
        // Makes the probe carry the row's form name, so the naming check stays silent.
        factoryCalls = QStringList({row->form});
        QString seen;
        // The driver runs when the modal shows, captures the set-up state, then rejects so
        // `openDialog` returns.
        ui->modalDrivers.push_back([&seen](QDialog *dialog) {
            seen = describeFormElement(dialog);
            dialog->reject();
        });
        // Keeps the row's mode and flag but replaces its factory with the probe.
        openDialog({row->item, row->form, makeFormElementProbe, row->mode, row->clearsAbortFormLoad}, &link);
        QCOMPARE(ui->modalShown, QStringList({row->form}));
        QCOMPARE(seen, shown);

        // A plain text box afterwards shows as designed again.
        ui->modalDrivers.push_back([&seen](QDialog *dialog) {
            seen = describeFormElement(dialog);
            dialog->reject();
        });
        // `form_text` has no set-up entry, so this second dialog must show the design values
        // unchanged.
        factoryCalls = QStringList({"frmFormTextBox"});
        openDialog({"Toolbar3.form_text", "frmFormTextBox", makeFormElementProbe, ShowModal, KeepsAbortFormLoad},
                   &link);
        QCOMPARE(seen, "Textbox|Select Name:|Option Description:|Option Value:|hidden |disabled |"
                       "value row at 40 42|Tag |loaded as Textbox");
    }

    void formElementSetUpsCoverTheirButtons()
    {
        QStringList items;
        // Qualified to reach the free function, because the test slot of the same name hides it
        // inside the class.
        for (const FormElementSetUp &setUp : ::formElementSetUps()) {
            items << setUp.item;
            QVERIFY2(dialogCommand(setUp.item), setUp.item);
        }
        QCOMPARE(items, QStringList({"Toolbar3.form_check", "Toolbar3.form_radio", "Toolbar3.form_image",
                                     "Toolbar3.form_hidden", "Toolbar3.form_pw", "Toolbar3.form_reset",
                                     "Toolbar3.form_button", "Toolbar3.form_submit"}));
        QVERIFY(!formElementSetUp("Toolbar3.form_text"));
    }

    void aSetUpNamingAMissingControlIsAProgrammingError()
    {
        // The widget has none of the controls a set-up names. Each missing caption label must
        // produce a warning rather than a failure, and the title is still set.
        QWidget bare;
        bare.setObjectName("bare");
        for (const char *control : {"lblControlName", "lblDescripName", "lblValue"})
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QString("Command table: the dialog \"bare\" has no control \"%1\"")
                                                .arg(control)));
        setUpFormElement(&bare, *formElementSetUp("Toolbar3.form_check"));
        QCOMPARE(bare.windowTitle(), QString("Checkbox group"));
    }

    void aRowMustNameTheWindowItMakes()
    {
        ScopedScriptedUi ui;
        StandInMainWindow link;
        // A name mismatch only warns; the form that was made is still shown under its own name.
        QTest::ignoreMessage(QtWarningMsg, "Command table: the dialog row of \"probeItem\" makes \"otherForm\"");
        openDialog({"probeItem", "probeForm", makeMisnamedProbe, ShowModal, ClearsAbortFormLoad}, &link);
        QCOMPARE(ui->modalShown, QStringList({"otherForm"}));
    }
};

// Supplies `main`, which runs every private slot as a test.
QTEST_MAIN(TestDialogCommands)
#include "test_dialog_commands.moc"
