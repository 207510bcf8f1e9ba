// The form element dialogs as the form-elements toolbar opens them, on a
// real document: how each button sets its dialog up, what each inserts and
// where the caret ends, the refusals, the list of options, and the history
// of FORM actions.

#include "Common.h"
#include "DialogCommands.h"
#include "HelpWindow.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "ProgramFolder.h"
#include "SelectText.h"
#include "SettingsStore.h"
#include "DialogControls.h"
#include "frmFormOpen.h"
#include "frmFormSelect.h"
#include "frmFormTextArea.h"
#include "frmFormTextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

namespace {

using Entries = QList<QPair<QString, QString>>;

const QStringList kInputRows = {"lblName", "txtName", "lblValue", "txtValue", "lblMaxLen",
                                "txtMaxLen", "UpDown1", "lblSize", "txtSize", "UpDown2"};

QStringList shownOf(QWidget *dialog, const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names) {
        auto *widget = dialog->findChild<QWidget *>(name);
        if (!widget)
            return {"no " + name};
        if (widget->isVisible())
            shown << name;
    }
    return shown;
}

Entries storedActions()
{
    return SettingsStore::getAllSettings("formActions");
}

Entries actionEntries(const QStringList &values)
{
    Entries entries;
    for (int i = 0; i < values.size(); ++i)
        entries.append({"action" + QString::number(i), values.at(i)});
    return entries;
}

} // namespace

class TestFormDialogs : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    MDIForm1 *&w = f.w;

    QPlainTextEdit *open(const QByteArray &text)
    {
        if (!f.open("page.html", text))
            qFatal("cannot open the document");
        return w->activeSourceBox();
    }

    // Clicks a form-elements button; the driver runs while its dialog is
    // shown, on the dialog as the button set it up.
    template <typename Dialog>
    void click(const QString &key, const std::function<void(Dialog *)> &driver)
    {
        f.ui().clearRecords();
        driveNextModal<Dialog>(f.ui(), driver);
        QAction *button = w->button("Toolbar3", key);
        QVERIFY(button->isEnabled());
        button->trigger();
        QCOMPARE(f.ui().modalShown, QStringList({dialogCommand("Toolbar3." + key)->form}));
    }

    // Inserts a FORM element with this action at the caret.
    void insertForm(const QString &action)
    {
        click<frmFormOpen>("form_open", [action](frmFormOpen *d) {
            d->cboAction->setEditText(action);
            d->cmdInsert->click();
        });
    }

private slots:
    void init() { f.setUp(); }
    void cleanup()
    {
        setHelpViewerHook(nullptr);
        f.tearDown();
    }

    // Each button: the dialog's caption and the rows it shows, its labels,
    // and the help page its Help button asks for.
    void setUpPerButton_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("help");
        const QStringList selectLabels = {"lblControlName", "lblDescripName", "lblValue"};
        QTest::newRow("form_open") << "form_open" << "Form declaration tag"
                                   << QStringList({"txtName", "cboMethod", "cboAction"})
                                   << QStringList({"Name:", "Method:", "Action:"}) << "45.html";
        QTest::newRow("form_text") << "form_text" << "Textbox" << kInputRows
                                   << QStringList({"Name:", "Value:", "Maximum Length:", "Size:"}) << "46.html";
        QTest::newRow("form_textarea")
            << "form_textarea" << "Textarea"
            << QStringList({"lblName", "txtName", "lblValue", "txtValue", "lblRows", "txtRows", "UpDown1", "lblCols",
                            "txtCols", "UpDown2"})
            << QStringList({"Name:", "Value:", "Rows:", "Columns:"}) << "47.html";
        QTest::newRow("form_check") << "form_check" << "Checkbox group" << selectLabels
                                    << QStringList({"Checkbox group name:", "Checkbox description:", "Checkbox value:"})
                                    << "48.html";
        QTest::newRow("form_radio")
            << "form_radio" << "Radio button group" << selectLabels
            << QStringList({"Radio button group name:", "Radio button description:", "Radio button value:"})
            << "49.html";
        QTest::newRow("form_select") << "form_select" << "Select group" << selectLabels
                                     << QStringList({"Select Name:", "Option Description:", "Option Value:"})
                                     << "50.html";
        QTest::newRow("form_hidden") << "form_hidden" << "Hidden Field"
                                     << QStringList({"lblName", "txtName", "lblValue", "txtValue"})
                                     << QStringList({"Name:", "Value:"}) << "52.html";
        QTest::newRow("form_pw") << "form_pw" << "Password Field" << kInputRows
                                 << QStringList({"Name:", "Value:", "Maximum Length:", "Size:"}) << "53.html";
        QTest::newRow("form_reset") << "form_reset" << "Reset Button" << QStringList({"lblValue", "txtValue"})
                                    << QStringList({"Value:"}) << "54.html";
        QTest::newRow("form_button") << "form_button" << "Button"
                                     << QStringList({"lblName", "txtName", "lblValue", "txtValue"})
                                     << QStringList({"Name:", "Value:"}) << "55.html";
        QTest::newRow("form_submit") << "form_submit" << "Submit"
                                     << QStringList({"lblName", "txtName", "lblValue", "txtValue"})
                                     << QStringList({"Name:", "Value:"}) << "56.html";
    }
    void setUpPerButton()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, labels);
        QFETCH(QString, help);
        open("<P>x</P>");
        QString asked;
        setHelpViewerHook([&](QWidget *, const QString &page) { asked = page; });
        click<TLForm>(key, [&](TLForm *d) {
            QCOMPARE(d->objectName(), QString(dialogCommand("Toolbar3." + key)->form));
            QCOMPARE(d->windowTitle(), caption);
            QStringList shownLabels;
            for (QLabel *label : d->findChildren<QLabel *>())
                if (label->isVisible())
                    shownLabels << label->text();
            QCOMPARE(shownLabels, labels);
            if (qobject_cast<frmFormTextBox *>(d)) {
                QCOMPARE(shownOf(d, kInputRows), shown);
                // What is hidden is disabled too (the labels aside).
                for (const QString &name : kInputRows)
                    if (!name.startsWith("lbl"))
                        QCOMPARE(d->findChild<QWidget *>(name)->isEnabled(), shown.contains(name));
            } else {
                QCOMPARE(shownOf(d, shown), shown);
            }
            d->findChild<QPushButton *>("cmdHelp")->click();
            d->findChild<QPushButton *>("cmdCancel")->click();
        });
        QCOMPARE(asked, programFolder() + "/HTML Help/Tagloom HTML Help.chm::/" + help);
        // The page is shipped, and the contents page links it.
        const QString shipped = qEnvironmentVariable("TAGLOOM_TEST_SOURCE_DIR") + "/data/HTML Help/";
        QVERIFY(QFile::exists(shipped + help));
        QFile index(shipped + "index.html");
        QVERIFY(index.open(QIODevice::ReadOnly));
        QVERIFY(index.readAll().contains("href=\"" + help.toLatin1() + "\""));
        QVERIFY(!TLForm::loadedForm(dialogCommand("Toolbar3." + key)->form));
        QCOMPARE(w->activeSourceBox()->toPlainText(), QString("<P>x</P>"));
    }

    // The Reset button's value row takes the place of the name row, and the
    // next opening starts from the design again.
    void resetMovesTheValueRowUpForOneOpening()
    {
        open("");
        int designTop = -1;
        int designLabelTop = -1;
        click<frmFormTextBox>("form_text", [&](frmFormTextBox *d) {
            designTop = d->txtName->geometry().top();
            designLabelTop = d->lblName->geometry().top();
            QVERIFY(d->txtValue->geometry().top() > designTop);
            d->cmdCancel->click();
        });
        click<frmFormTextBox>("form_reset", [&](frmFormTextBox *d) {
            QCOMPARE(d->txtValue->geometry().top(), designTop);
            QCOMPARE(d->lblValue->geometry().top(), designLabelTop);
            d->cmdCancel->click();
        });
        click<frmFormTextBox>("form_text", [&](frmFormTextBox *d) {
            QCOMPARE(d->windowTitle(), QString("Textbox"));
            QCOMPARE(shownOf(d, kInputRows), kInputRows);
            QCOMPARE(d->txtName->geometry().top(), designTop);
            QVERIFY(d->txtValue->geometry().top() > designTop);
            d->cmdCancel->click();
        });
        click<frmFormSelect>("form_check", [](frmFormSelect *d) { d->cmdCancel->click(); });
        click<frmFormSelect>("form_select", [](frmFormSelect *d) {
            QCOMPARE(d->windowTitle(), QString("Select group"));
            QCOMPARE(d->lblControlName->text(), QString("Select Name:"));
            d->cmdCancel->click();
        });
    }

    // The FORM element replaces the selection; the caret stands at the
    // start of the empty middle line, so typing lands between the tags.
    void formPutsTheCaretBetweenItsTags()
    {
        QPlainTextEdit *box = open("<BODY>\r\nold\r\n</BODY>\r\n");
        selectText(box, 7, 3);
        click<frmFormOpen>("form_open", [](frmFormOpen *d) {
            QCOMPARE(d->cboMethod->count(), 2);
            QCOMPARE(d->cboMethod->itemText(0), QString("POST"));
            QCOMPARE(d->cboMethod->itemText(1), QString("GET"));
            QCOMPARE(d->cboMethod->currentText(), QString("POST"));
            QVERIFY(d->cboAction->isEditable());
            QCOMPARE(d->cboAction->currentText(), QString());
            d->txtName->setText("mail");
            d->cboMethod->setCurrentIndex(1);
            d->cboAction->setEditText("/cgi-bin/mail.pl");
            d->cmdInsert->click();
        });
        QVERIFY(!TLForm::loadedForm("frmFormOpen"));
        QTest::keyClicks(box, "typed");
        QCOMPARE(box->toPlainText(),
                 QString("<BODY>\n<FORM NAME=\"mail\" METHOD=\"GET\" ACTION=\"/cgi-bin/mail.pl\">\ntyped\n</FORM>\n"
                         "</BODY>\n"));
    }

    void formWithoutAnActionIsRefused()
    {
        QPlainTextEdit *box = open("<P>x</P>");
        click<frmFormOpen>("form_open", [this](frmFormOpen *d) {
            d->txtName->setText("n");
            d->cmdInsert->click();
            QCOMPARE(f.ui().log, QStringList({"modal frmFormOpen", "beep", "msgbox Empty action field"}));
            QCOMPARE(f.ui().lastMessage().text, QString("The form must have an action."));
            QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
            QCOMPARE(d->focusWidget(), d->cboAction);
            QVERIFY(TLForm::loadedForm("frmFormOpen"));
            QCOMPARE(d->cboAction->count(), 0);
            d->cmdCancel->click();
        });
        QCOMPARE(box->toPlainText(), QString("<P>x</P>"));
        QVERIFY(storedActions().isEmpty());
    }

    // Section formActions after each insert, and the list it gives the next
    // opening.
    void formActionsHistory()
    {
        open("");
        insertForm("x");
        QCOMPARE(storedActions(), actionEntries({"x", "", "", "", ""}));
        insertForm("x");
        QCOMPARE(storedActions(), actionEntries({"x", "x", "", "", ""}));
        for (const char *action : {"a", "b", "c", "d", "e", "f"})
            insertForm(action);
        QCOMPARE(storedActions(), actionEntries({"f", "e", "d", "c", "b"}));
        QStringList listed;
        click<frmFormOpen>("form_open", [&](frmFormOpen *d) {
            for (int i = 0; i < d->cboAction->count(); ++i)
                listed << d->cboAction->itemText(i);
            QCOMPARE(d->cboAction->currentText(), QString());
            d->cmdCancel->click();
        });
        QCOMPARE(listed, QStringList({"f", "e", "d", "c", "b"}));
    }

    // Keys added to the section by hand are offered, and the next insert
    // leaves only the five it keeps.
    void formActionsEditedByHand()
    {
        SettingsStore::replaceSection("formActions", {{"action0", "a"}, {"action1", ""}, {"action2", "b"},
                                                      {"action9", "c"}, {"action12", "d"}, {"other", "e"}});
        open("");
        QStringList listed;
        click<frmFormOpen>("form_open", [&](frmFormOpen *d) {
            for (int i = 0; i < d->cboAction->count(); ++i)
                listed << d->cboAction->itemText(i);
            d->cboAction->setCurrentIndex(2);
            d->cmdInsert->click();
        });
        QCOMPARE(listed, QStringList({"a", "b", "c", "d", "e"}));
        QCOMPARE(storedActions(), actionEntries({"c", "a", "b", "c", "d"}));
        QCOMPARE(w->activeSourceBox()->toPlainText(), QString("<FORM METHOD=\"POST\" ACTION=\"c\">\n\n</FORM>"));
    }

    // Every INPUT button with its boxes filled through the widgets.
    void inputThroughEachButton_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("html");
        QTest::newRow("form_text") << "form_text"
                                   << "<INPUT TYPE=\"TEXT\" NAME=\"q\" VALUE=\"x\" MAXLENGTH=\"3\" SIZE=\"1.5\">";
        QTest::newRow("form_pw") << "form_pw"
                                 << "<INPUT TYPE=\"PASSWORD\" NAME=\"q\" VALUE=\"x\" MAXLENGTH=\"3\" SIZE=\"1.5\">";
        QTest::newRow("form_hidden") << "form_hidden" << "<INPUT TYPE=\"HIDDEN\" NAME=\"q\" VALUE=\"x\">";
        QTest::newRow("form_button") << "form_button" << "<INPUT TYPE=\"BUTTON\" NAME=\"q\" VALUE=\"x\">";
        QTest::newRow("form_submit") << "form_submit" << "<INPUT TYPE=\"SUBMIT\" NAME=\"q\" VALUE=\"x\">";
        QTest::newRow("form_reset") << "form_reset" << "<INPUT TYPE=\"RESET\" VALUE=\"x\">";
    }
    void inputThroughEachButton()
    {
        QFETCH(QString, key);
        QFETCH(QString, html);
        QPlainTextEdit *box = open("ab");
        selectText(box, 1, 0);
        click<frmFormTextBox>(key, [](frmFormTextBox *d) {
            // The hidden boxes hold numbers too: their modes never write them.
            d->txtName->setText("q");
            d->txtValue->setText("x");
            QCOMPARE(d->txtMaxLen->text(), QString("0"));
            if (d->txtMaxLen->isEnabled()) {
                for (int i = 0; i < 3; ++i)
                    d->UpDown1->upButton->click();
                d->txtSize->clear();
                QTest::keyClicks(d->txtSize, "1a.5 ");
            } else {
                d->txtMaxLen->setText("3");
                d->txtSize->setText("1.5");
            }
            QCOMPARE(d->txtMaxLen->text(), QString("3"));
            QCOMPARE(d->txtSize->text(), QString("1.5"));
            d->cmdInsert->click();
        });
        QCOMPARE(box->toPlainText(), "a" + html + "b");
        QCOMPARE(box->textCursor().position(), 1 + html.size());
        QVERIFY(!TLForm::loadedForm("frmFormTextBox"));
    }

    // Submit and Reset Button need a value; the other modes need nothing.
    void submitAndResetNeedAValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("html");
        QTest::newRow("form_submit") << "form_submit" << "<INPUT TYPE=\"SUBMIT\" NAME=\"n\" VALUE=\"v\">";
        QTest::newRow("form_reset") << "form_reset" << "<INPUT TYPE=\"RESET\" VALUE=\"v\">";
    }
    void submitAndResetNeedAValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, html);
        QPlainTextEdit *box = open("");
        click<frmFormTextBox>(key, [this](frmFormTextBox *d) {
            d->txtName->setText("n");
            d->cmdInsert->click();
            QCOMPARE(f.ui().log, QStringList({"modal frmFormTextBox", "beep", "msgbox Empty fields"}));
            QCOMPARE(f.ui().lastMessage().text, QString("All fields must be filled in prior to insertion."));
            QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
            QVERIFY(TLForm::loadedForm("frmFormTextBox"));
            d->txtValue->setText("v");
            d->cmdInsert->click();
        });
        QCOMPARE(box->toPlainText(), html);
        click<frmFormTextBox>("form_text", [](frmFormTextBox *d) { d->cmdInsert->click(); });
        QCOMPARE(box->toPlainText(), html + "<INPUT TYPE=\"TEXT\">");
        QVERIFY(f.ui().messages.isEmpty());
    }

    void textAreaInserts()
    {
        QPlainTextEdit *box = open("<P></P>");
        selectText(box, 3, 0);
        click<frmFormTextArea>("form_textarea", [](frmFormTextArea *d) {
            QCOMPARE(d->txtRows->text(), QString("0"));
            QCOMPARE(d->UpDown1->maximum(), 250);
            QCOMPARE(d->UpDown2->minimum(), 0);
            d->txtRows->setText("5");
            d->txtCols->setText("249");
            d->UpDown2->upButton->click();
            d->UpDown2->upButton->click();
            d->txtValue->setText("hello");
            d->cmdInsert->click();
        });
        QCOMPARE(box->toPlainText(), QString("<P><TEXTAREA ROWS=\"5\" COLS=\"250\">hello</TEXTAREA></P>"));
        click<frmFormTextArea>("form_textarea", [](frmFormTextArea *d) {
            d->UpDown1->downButton->click();
            QCOMPARE(d->txtRows->text(), QString("0"));
            d->cmdCancel->click();
        });
        QCOMPARE(box->toPlainText(), QString("<P><TEXTAREA ROWS=\"5\" COLS=\"250\">hello</TEXTAREA></P>"));
    }

    // A spinner moves the number in its box by one, a fraction too, within
    // its range of 0 to 250; a box that holds no number starts from 0.
    void spinnersStepTheNumberInTheBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("result");
        QTest::newRow("whole up") << "7" << 1 << "8";
        QTest::newRow("whole down") << "7" << -1 << "6";
        QTest::newRow("fraction up") << "1.5" << 1 << "2.5";
        QTest::newRow("longer fraction up") << "12.5" << 1 << "13.5";
        QTest::newRow("fraction down") << "1.5" << -1 << "0.5";
        QTest::newRow("fraction digits as typed") << "2.50" << 1 << "3.50";
        QTest::newRow("below 0") << "0.5" << -1 << "0";
        QTest::newRow("past the top") << "249.5" << 1 << "250";
        QTest::newRow("at the top") << "250" << 1 << "250";
        QTest::newRow("fraction without whole part") << ".5" << 1 << "1.5";
        QTest::newRow("full stop last") << "1." << 1 << "2";
        QTest::newRow("empty") << "" << 1 << "1";
        QTest::newRow("full stop alone") << "." << 1 << "1";
    }
    void spinnersStepTheNumberInTheBox()
    {
        QFETCH(QString, text);
        QFETCH(int, step);
        QFETCH(QString, result);
        open("");
        click<frmFormTextArea>("form_textarea", [&](frmFormTextArea *d) {
            d->txtCols->setText(text);
            (step > 0 ? d->UpDown2->upButton : d->UpDown2->downButton)->click();
            QCOMPARE(d->txtCols->text(), result);
            d->cmdCancel->click();
        });
    }

    // The number boxes take digits, "." and Backspace; other keys and
    // pasted text holding anything else are dropped.
    void numberBoxesTakeDigits()
    {
        open("");
        click<frmFormTextBox>("form_text", [](frmFormTextBox *d) {
            d->txtMaxLen->clear();
            QTest::keyClicks(d->txtMaxLen, "2x-0,.5");
            QCOMPARE(d->txtMaxLen->text(), QString("20.5"));
            QTest::keyClick(d->txtMaxLen, Qt::Key_Backspace);
            QCOMPARE(d->txtMaxLen->text(), QString("20."));
            d->txtMaxLen->insert("9a");
            QCOMPARE(d->txtMaxLen->text(), QString("20."));
            QTest::keyClicks(d->txtValue, "any text");
            QCOMPARE(d->txtValue->text(), QString("any text"));
            d->cmdCancel->click();
        });
    }

    // The focus starts in the first box shown; every box selects its text
    // when it gets the focus.
    void boxesSelectTheirTextOnFocus()
    {
        open("");
        click<frmFormOpen>("form_open", [](frmFormOpen *d) {
            // The focus starts in the first box.
            QTRY_COMPARE(d->focusWidget(), d->txtName);
            d->txtName->setText("name");
            d->cboAction->setEditText("/a.pl");
            d->txtName->setFocus();
            QTRY_COMPARE(d->txtName->selectedText(), QString("name"));
            d->cboAction->setFocus();
            QTRY_COMPARE(d->cboAction->lineEdit()->selectedText(), QString("/a.pl"));
            d->cmdCancel->click();
        });
        click<frmFormTextBox>("form_reset", [](frmFormTextBox *d) {
            QTRY_COMPARE(d->focusWidget(), d->txtValue);
        });
        click<frmFormTextBox>("form_pw", [](frmFormTextBox *d) {
            QTRY_COMPARE(d->focusWidget(), d->txtName);
            d->txtSize->setText("12");
            d->txtSize->setFocus();
            QTRY_COMPARE(d->txtSize->selectedText(), QString("12"));
            d->cmdCancel->click();
        });
    }

    // The default check box follows the list through Add, Clear Item and
    // Clear List.
    void optionListAndItsDefault()
    {
        open("");
        click<frmFormSelect>("form_select", [this](frmFormSelect *d) {
            QVERIFY(d->chkDefault->isEnabled());
            QVERIFY(!d->cmdClearOption->isEnabled());
            QVERIFY(!d->cmdClearAll->isEnabled());
            QCOMPARE(d->lvOptions->headerItem()->text(0), QString("Description"));
            QCOMPARE(d->lvOptions->headerItem()->text(1), QString("Value"));
            QCOMPARE(d->lvOptions->headerItem()->text(2), QString("Default"));
            auto add = [d](const QString &description, const QString &value, bool isDefault) {
                d->txtDescripName->setText(description);
                d->txtValue->setText(value);
                if (isDefault)
                    d->chkDefault->setChecked(true);
                d->cmdAddOption->click();
            };
            auto rows = [d] {
                QStringList list;
                for (const OptionRow &row : d->optionRows())
                    list << row.description + "," + row.value + (row.isDefault ? ",Yes" : ",No");
                return list;
            };

            // Both boxes are needed; the list is left alone.
            add("Small", "", false);
            add("", "s", false);
            QCOMPARE(f.ui().log, QStringList({"modal frmFormSelect", "beep", "msgbox Empty fields", "beep",
                                              "msgbox Empty fields"}));
            QCOMPARE(f.ui().lastMessage().text, QString("All fields must be filled in prior to insertion."));
            QCOMPARE(d->lvOptions->topLevelItemCount(), 0);

            add("Small", "s", false);
            QCOMPARE(d->txtDescripName->text(), QString());
            QCOMPARE(d->txtValue->text(), QString());
            QVERIFY(d->cmdClearOption->isEnabled());
            QVERIFY(d->cmdClearAll->isEnabled());
            add("Medium", "m", true);
            QVERIFY(!d->chkDefault->isEnabled());
            QVERIFY(!d->chkDefault->isChecked());
            add("Large", "l", false);
            QCOMPARE(rows(), QStringList({"Small,s,No", "Medium,m,Yes", "Large,l,No"}));
            QCOMPARE(d->lvOptions->topLevelItem(1)->text(2), QString("Yes"));

            // Without a selection Clear Item removes nothing.
            d->lvOptions->clearSelection();
            d->cmdClearOption->click();
            QCOMPARE(rows().size(), 3);
            // Removing another row leaves the box disabled; the default row
            // gives it back.
            d->lvOptions->topLevelItem(2)->setSelected(true);
            d->cmdClearOption->click();
            QCOMPARE(rows(), QStringList({"Small,s,No", "Medium,m,Yes"}));
            QVERIFY(!d->chkDefault->isEnabled());
            d->lvOptions->topLevelItem(1)->setSelected(true);
            d->cmdClearOption->click();
            QCOMPARE(rows(), QStringList({"Small,s,No"}));
            QVERIFY(d->chkDefault->isEnabled());
            QVERIFY(!d->chkDefault->isChecked());
            QVERIFY(d->cmdClearAll->isEnabled());

            // Clear List with a default row.
            add("Tiny", "t", true);
            QVERIFY(!d->chkDefault->isEnabled());
            d->cmdClearAll->click();
            QCOMPARE(rows(), QStringList());
            QVERIFY(d->chkDefault->isEnabled());
            QVERIFY(!d->chkDefault->isChecked());
            QVERIFY(!d->cmdClearOption->isEnabled());
            QVERIFY(!d->cmdClearAll->isEnabled());
            d->cmdCancel->click();
        });
        QCOMPARE(w->activeSourceBox()->toPlainText(), QString());
    }

    void emptyOptionListIsRefused()
    {
        QPlainTextEdit *box = open("<P>");
        click<frmFormSelect>("form_check", [this](frmFormSelect *d) {
            d->txtControlName->setText("c");
            d->Command1->click();
            QCOMPARE(f.ui().log, QStringList({"modal frmFormSelect", "beep", "msgbox Missing form control data"}));
            QCOMPARE(f.ui().lastMessage().text, QString("You must include some data for this form control."));
            QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
            QVERIFY(TLForm::loadedForm("frmFormSelect"));
            d->cmdCancel->click();
        });
        QCOMPARE(box->toPlainText(), QString("<P>"));
    }

    // Each group button inserts its construct at the caret.
    void groupsThroughTheirButtons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("form_select") << "form_select" << "size"
                                     << "<SELECT NAME=\"size\">\n\t<OPTION SELECTED VALUE=\"s\">Small</OPTION>\n"
                                        "\t<OPTION VALUE=\"l\">Large</OPTION>\n</SELECT>";
        QTest::newRow("form_radio") << "form_radio" << ""
                                    << "<INPUT TYPE=\"RADIO\" CHECKED VALUE=\"s\">Small</INPUT>\n"
                                       "<INPUT TYPE=\"RADIO\" VALUE=\"l\">Large</INPUT>\n";
        QTest::newRow("form_check") << "form_check" << "size"
                                    << "<INPUT NAME=\"size\" TYPE=\"CHECKBOX\" CHECKED VALUE=\"s\">Small</INPUT>\n"
                                       "<INPUT NAME=\"size\" TYPE=\"CHECKBOX\" VALUE=\"l\">Large</INPUT>\n";
    }
    void groupsThroughTheirButtons()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QPlainTextEdit *box = open("[]");
        selectText(box, 1, 0);
        click<frmFormSelect>(key, [name](frmFormSelect *d) {
            d->txtControlName->setText(name);
            d->txtDescripName->setText("Small");
            d->txtValue->setText("s");
            d->chkDefault->setChecked(true);
            d->cmdAddOption->click();
            d->txtDescripName->setText("Large");
            d->txtValue->setText("l");
            d->cmdAddOption->click();
            d->Command1->click();
        });
        QCOMPARE(box->toPlainText(), "[" + text + "]");
        QCOMPARE(box->textCursor().position(), 1 + text.size());
        QVERIFY(!TLForm::loadedForm("frmFormSelect"));
    }
};

QTEST_MAIN(TestFormDialogs)
#include "test_form_dialogs.moc"
