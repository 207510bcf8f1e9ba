/*
 * Drives the Table Wizard dialog end to end inside a test main window and checks both its controls
 * and the HTML it writes into the open document. Each test opens a page through MainWindowFixture,
 * registers a driver with driveNextModal and then triggers the Insert menu action; the driver runs
 * while the wizard is shown modally, clicks through its pages and closes it with Finish or Cancel.
 * The fixture's ui() takes queued answers for message boxes and the colour dialog and records what
 * was shown, in the messages, modalShown and log lists checked afterwards. Expected documents are
 * built from CR LF-joined lines passed through toBoxText.
 */
#include "CDocument.h"
#include "Common.h"
#include "DialogControls.h"
#include "HelpWindow.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SelectText.h"
#include "SourceBox.h"
#include "CommonText.h"
#include "TableWizCellMenu.h"
#include "frmDateTime.h"
#include "frmTableWiz.h"
#include "textFormat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Indexes into Command1, the wizard's array of buttons.
enum { Next = 0, Back = 1, Cancel = 2, Finish = 3 };

// Clearing first and then typing key by key sends each character through the box's input handling,
// the way a user's keystrokes would.
void type(QLineEdit *box, const QString &text)
{
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
}

// Pasting through the clipboard delivers the whole string in one edit, so the box's filtering of
// pasted text is what gets checked; it overwrites the system clipboard.
void paste(QLineEdit *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    box->paste();
}

void setCounts(frmTableWiz *wiz, const QString &cols, const QString &rows)
{
    type(wiz->txtCols, cols);
    type(wiz->txtRows, rows);
}

void click(frmTableWiz *wiz, int button)
{
    // A disabled button would ignore click(), so the check fails first, naming the button by its
    // text.
    QVERIFY2(wiz->Command1[button]->isEnabled(), qPrintable(wiz->Command1[button]->text()));
    wiz->Command1[button]->click();
}

// The page shown, -1 for none or more than one.
int pageShown(frmTableWiz *wiz)
{
    // shown becomes -2 once a second visible page is found and stays negative after that, so both
    // no page and several pages return -1.
    int shown = -1;
    for (int i = 0; i < wiz->Frame2.size(); ++i)
        if (wiz->Frame2[i]->isVisible())
            shown = shown == -1 ? i : -2;
    return shown < 0 ? -1 : shown;
}

void selectCell(frmTableWiz *wiz, int row, int col)
{
    // setCurrentCell alone does not emit cellClicked, so the signal is emitted by hand to run the
    // wizard's click handling.
    wiz->grid1->setCurrentCell(row, col);
    emit wiz->grid1->cellClicked(row, col);
}

QString table(const QStringList &lines)
{
    // The same CR LF joining as the generated table text, which has no break after its last line.
    return lines.join("\r\n");
}

// The opening tag written when border, spacing and padding stay at their defaults and no width or
// colour is set.
const QString plain = "<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">";

} // namespace

class TestTableWizard : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's pointer, so it follows the window the fixture creates in each
    // setUp.
    MDIForm1 *&w = f.w;

    QPlainTextEdit *open(const QByteArray &text = "")
    {
        // Without a document there is nothing for the wizard to write into, so the whole run
        // stops.
        if (!f.open("page.html", text))
            qFatal("cannot open");
        return w->activeSourceBox();
    }

    // Tools > Table Wizard, worked by the driver while it is "modal"; the
    // wizard is closed afterwards if the driver left it open.
    void withWizard(const std::function<void(frmTableWiz *)> &driver)
    {
        // The driver must be registered before the menu action fires, because the wizard runs it
        // while it is shown modally inside trigger().
        driveNextModal<frmTableWiz>(f.ui(), driver);
        w->action("mnuInsert_TableWiz")->trigger();
        // value(0) gives an empty string on an empty list, so the check fails rather than crashes
        // when no dialog appeared.
        QCOMPARE(f.ui().modalShown.value(0), QString("frmTableWiz"));
    }

    QString documentText() { return sourceText(w->activeSourceBox()); }

private slots:
    // Each test gets a fresh window and fixture state, torn down after it.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void opensOnTheFirstPage()
    {
        open();
        withWizard([this](frmTableWiz *wiz) {
            QCOMPARE(wiz->windowTitle(), QString("Table Wizard"));
            QCOMPARE(pageShown(wiz), 0);
            // While the wizard is open currentWindow names it; once it closes, the name is the
            // editor's again.
            QCOMPARE(currentWindow, QString("frmTableWiz"));
            QVERIFY(wiz->txtCols->text().isEmpty());
            QVERIFY(wiz->txtRows->text().isEmpty());
            QVERIFY(!wiz->Command1[Next]->isEnabled());
            QVERIFY(!wiz->Command1[Finish]->isEnabled());
            QVERIFY(!wiz->Command1[Back]->isEnabled());
            QVERIFY(wiz->Command1[Finish]->isDefault());
            QVERIFY(wiz->optTW[2]->isChecked());
            QVERIFY(!wiz->txtTableWidth->isEnabled());
            QVERIFY(!wiz->UpDown1->isEnabled());
            // Helpers that insert text are aimed at the cell text box while the wizard is open.
            QCOMPARE(insertionTarget(), static_cast<QPlainTextEdit *>(wiz->txtCellText));
        });
        QCOMPARE(currentWindow, QString("editWindow"));
        QVERIFY(!TLForm::loadedForm("frmTableWiz"));
    }

    void countBoxes_data()
    {
        // Row data: typed text, optional pasted text applied after typing, the text the box must
        // then show, and whether Next and Finish are enabled.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        // Counts above 250 are cut to 250.
        QTest::newRow("300") << "300" << "" << "250" << true;
        QTest::newRow("250") << "250" << "" << "250" << true;
        QTest::newRow("12") << "12" << "" << "12" << true;
        // A zero, with or without leading zeros, is shown as typed but keeps Next and Finish
        // disabled.
        QTest::newRow("0") << "0" << "" << "0" << false;
        QTest::newRow("05") << "05" << "" << "05" << false;
        QTest::newRow("empty") << "" << "" << "" << false;
        QTest::newRow("a lone dot") << "." << "" << "" << false;
        QTest::newRow("letters") << "ab" << "" << "" << false;
        QTest::newRow("pasted letters") << "" << "ab" << "" << false;
        // Pasted text keeps only its digits, so "1x2.5" becomes "125"; a pasted number far too big
        // still ends at 250.
        QTest::newRow("pasted mixed") << "" << "1x2.5" << "125" << true;
        QTest::newRow("pasted huge") << "" << "99999999999999999999" << "250" << true;
    }
    void countBoxes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        open();
        withWizard([&](frmTableWiz *wiz) {
            // Columns get 3 first, so that while the row box is checked only the value under test
            // decides the buttons.
            type(wiz->txtCols, "3");
            // Rows are checked first; by the time columns are checked, both boxes hold the tested
            // value.
            for (QLineEdit *box : {wiz->txtRows, wiz->txtCols}) {
                type(box, typed);
                if (!pasted.isEmpty())
                    paste(box, pasted);
                QCOMPARE(box->text(), shown);
                QCOMPARE(wiz->Command1[Next]->isEnabled(), enabled);
                QCOMPARE(wiz->Command1[Finish]->isEnabled(), enabled);
            }
        });
        // Bad input is refused without any message being shown.
        QVERIFY2(f.ui().messages.isEmpty(), "no box, no Application Error");
    }

    void numberBoxesOfPage1_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("border") << "txtBorderSize" << "4" << "4" << "BORDER=\"4\"";
        // Border values above 32767 are cut to 32767.
        QTest::newRow("border too big") << "txtBorderSize" << "40000" << "32767" << "BORDER=\"32767\"";
        QTest::newRow("spacing") << "txtCellSpacing" << "12" << "12" << "CELLSPACING=\"12\"";
        QTest::newRow("padding pasted letters") << "txtCellPadding" << "x7y" << "7" << "CELLPADDING=\"7\"";
        // An emptied border box still yields BORDER="0" in the output.
        QTest::newRow("emptied keeps the last") << "txtBorderSize" << "" << "" << "BORDER=\"0\"";
    }
    void numberBoxesOfPage1()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, attribute);
        open();
        withWizard([&](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            QCOMPARE(pageShown(wiz), 1);
            // The box is found by the object name given in the data row.
            auto *number = wiz->findChild<QLineEdit *>(box);
            number->selectAll();
            number->del();
            paste(number, typed);
            QCOMPARE(number->text(), shown);
            click(wiz, Finish);
        });
        QVERIFY2(documentText().contains(attribute), qPrintable(documentText()));
        QVERIFY(f.ui().messages.isEmpty());
    }

    void widthOptions()
    {
        open();
        withWizard([](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            wiz->optTW[1]->click();  // Pixels
            QVERIFY(wiz->txtTableWidth->isEnabled());
            QVERIFY(wiz->UpDown1->isEnabled());
            // In pixels the range tops out at 2000, and typed values above it are cut to it.
            QCOMPARE(wiz->UpDown1->maximum(), 2000);
            type(wiz->txtTableWidth, "3000");
            QCOMPARE(wiz->txtTableWidth->text(), QString("2000"));
            type(wiz->txtTableWidth, "640");
            QCOMPARE(wiz->table.width, 640);
            // The widthMode numbers, as these checks show: 1 for percentage, 2 for pixels.
            QCOMPARE(wiz->table.widthMode, 2);
            wiz->optTW[0]->click();  // Percentage
            // Switching to percentage resets the width to 100 and lowers the range to match.
            QCOMPARE(wiz->txtTableWidth->text(), QString("100"));
            QCOMPARE(wiz->table.width, 100);
            QCOMPARE(wiz->table.widthMode, 1);
            QCOMPARE(wiz->UpDown1->maximum(), 100);
            // At the maximum, the up button leaves the value at 100.
            wiz->UpDown1->upButton->click();
            QCOMPARE(wiz->txtTableWidth->text(), QString("100"));
            wiz->UpDown1->downButton->click();
            QCOMPARE(wiz->txtTableWidth->text(), QString("99"));
            type(wiz->txtTableWidth, "101");
            QCOMPARE(wiz->txtTableWidth->text(), QString("100"));
            type(wiz->txtTableWidth, "80");
            click(wiz, Finish);
        });
        // Only the last value, 80 percent, reaches the document.
        QCOMPARE(documentText(),
                 toBoxText(table({"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" WIDTH=\"80%\">", "<TR>",
                                  "\t<TD></TD>", "</TR>", "</TABLE>"})));
    }

    void ignoreWritesNoWidth()
    {
        open();
        withWizard([](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            // A pixel width is set here and then dropped by choosing optTW[2].
            wiz->optTW[1]->click();
            type(wiz->txtTableWidth, "640");
            wiz->optTW[2]->click();
            QVERIFY(!wiz->txtTableWidth->isEnabled());
            QVERIFY(!wiz->UpDown1->isEnabled());
            wiz->chkTblCenter->click();
            // One click raises the border from 0 to 1, as the expected tag shows.
            wiz->UpDown4->upButton->click();
            click(wiz, Finish);
        });
        QCOMPARE(documentText(),
                 toBoxText(table({"<CENTER><TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>",
                                  "\t<TD></TD>", "</TR>", "</TABLE>", "</CENTER>"})));
    }

    void tableColour_data()
    {
        QTest::addColumn<QString>("typed");
        // Any negative value skips the colour dialog, since the test opens it only for chosen >=
        // 0.
        QTest::addColumn<long>("chosen");  // -1: typed only
        QTest::addColumn<QString>("attribute");
        // Each case overwrites "red" typed first, so an emptied box must remove BGCOLOR
        // altogether.
        QTest::newRow("typed") << "#FFCC00" << -1L << " BGCOLOR=\"#FFCC00\"";
        QTest::newRow("typed with blanks") << "  silver " << -1L << " BGCOLOR=\"silver\"";
        QTest::newRow("typed, then emptied") << "" << -1L << "";
        // The chosen number is written with its low byte first: 0x3366FF comes out as #FF6633.
        QTest::newRow("chosen") << "" << 0x3366FFL << " BGCOLOR=\"#FF6633\"";
        // A colour chosen in the dialog replaces whatever was typed.
        QTest::newRow("chosen over typed") << "#000000" << 0xFFFFFFL << " BGCOLOR=\"#FFFFFF\"";
    }
    void tableColour()
    {
        QFETCH(QString, typed);
        QFETCH(long, chosen);
        QFETCH(QString, attribute);
        open();
        withWizard([&](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            type(wiz->txtBgColor, "red");
            type(wiz->txtBgColor, typed);
            if (chosen >= 0) {
                f.ui().colorAnswers.push_back(chosen);
                // A double-click on the colour box opens the colour dialog, which takes the queued
                // answer.
                QTest::mouseDClick(wiz->txtBgColor, Qt::LeftButton);
                // The box background is painted in the colour its text names.
                QVERIFY(wiz->txtBgColor->palette().color(QPalette::Base) == showHexColor(wiz->txtBgColor->text()));
            }
            click(wiz, Finish);
        });
        // Only the first line, the opening TABLE tag, is compared.
        QCOMPARE(documentText().section('\n', 0, 0),
                 "<TABLE" + attribute + " BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">");
    }

    void cancellingTheColourDialogChangesNothing()
    {
        open();
        withWizard([this](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            type(wiz->txtBgColor, "#123456");
            QTest::mouseDClick(wiz->txtBgColor, Qt::LeftButton);  // no answer: cancelled
            QCOMPARE(wiz->txtBgColor->text(), QString("#123456"));
            const QStringList log = f.ui().log;
            // After the wizard opened, the only recorded event is the colour request, so no
            // message box or other dialog followed.
            QCOMPARE(log.mid(log.indexOf("modal frmTableWiz")), QStringList({"modal frmTableWiz", "color"}));
            click(wiz, Cancel);
        });
        // Cancel leaves the empty document empty.
        QCOMPARE(documentText(), QString());
    }

    // Back on page 0 with new counts: the question, by its answer.
    void destroyCellsQuestion_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("answer");  // 0: no question expected
        QTest::addColumn<QString>("rowsShown");
        QTest::addColumn<QString>("colsShown");
        QTest::addColumn<bool>("cellsKept");
        QTest::addColumn<bool>("finishOnPage0");
        // Each case runs twice: once leaving page 0 with Next, once with Finish.
        for (bool finishOnPage0 : {false, true}) {
            const char *how = finishOnPage0 ? "Finish" : "Next";
            // Yes makes the 3 rows take effect and starts all cells over; No puts the counts back
            // to 2 by 2 and keeps the cells; unchanged counts ask nothing.
            QTest::addRow("%s, Yes", how) << "3" << int(MsgAnswer::Yes) << "3" << "2" << false << finishOnPage0;
            QTest::addRow("%s, No", how) << "3" << int(MsgAnswer::No) << "2" << "2" << true << finishOnPage0;
            QTest::addRow("%s, unchanged", how) << "2" << 0 << "2" << "2" << true << finishOnPage0;
        }
    }
    void destroyCellsQuestion()
    {
        QFETCH(QString, rows);
        QFETCH(int, answer);
        QFETCH(QString, rowsShown);
        QFETCH(QString, colsShown);
        QFETCH(bool, cellsKept);
        QFETCH(bool, finishOnPage0);
        open();
        // Queued before the wizard opens, since the question is asked from inside it.
        if (answer)
            f.ui().msgAnswers.push_back(MsgAnswer(answer));
        withWizard([&](frmTableWiz *wiz) {
            setCounts(wiz, "2", "2");
            click(wiz, Next);
            // The border is set so it can be checked to survive the question.
            type(wiz->txtBorderSize, "1");
            click(wiz, Next);
            QCOMPARE(pageShown(wiz), 2);
            selectCell(wiz, 1, 1);
            // Cell (1, 1) carries text, so the output shows whether the cells were kept.
            wiz->txtCellText->setPlainText("kept");
            click(wiz, Back);
            click(wiz, Back);
            QCOMPARE(pageShown(wiz), 0);
            QCOMPARE(wiz->Command1[Finish]->isEnabled(), true);
            type(wiz->txtRows, rows);
            // Typing a new count asks nothing yet; the question comes only when page 0 is left.
            QVERIFY(f.ui().messages.isEmpty());
            if (finishOnPage0) {
                click(wiz, Finish);
                return;
            }
            click(wiz, Next);
            QCOMPARE(pageShown(wiz), 1);
            QCOMPARE(wiz->txtRows->text(), rowsShown);
            QCOMPARE(wiz->txtCols->text(), colsShown);
            // The table record follows the answer, not only the text box.
            QCOMPARE(wiz->table.rows, rowsShown.toInt());
            QCOMPARE(wiz->table.border, 1);  // the other fields stay
            click(wiz, Finish);
        });
        if (answer) {
            QCOMPARE(f.ui().messages.size(), 1);
            const MessageRequest &m = f.ui().messages.first();
            QCOMPARE(m.title, QString("Destroy Cells Confirmation"));
            QCOMPARE(m.text, QString("Assigning new row or column values will destroy the existing table cell "
                                     "data.\r\nDo you wish to continue?"));
            QCOMPARE(m.icon, MsgIcon::Question);
            QCOMPARE(m.buttons, MsgButtons::YesNo);
            const QStringList log = f.ui().log;
            // A beep comes just before the message box, and nothing else is recorded after the
            // wizard opened.
            QCOMPARE(log.mid(log.indexOf("modal frmTableWiz") + 1),
                     QStringList({"beep", "msgbox Destroy Cells Confirmation"}));
        } else {
            QVERIFY(f.ui().messages.isEmpty());
        }
        QStringList lines = {"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\">"};
        // Every row has two cells; only the second cell of row 1 can carry "kept", and only when
        // the cells were kept.
        for (int r = 0; r < rowsShown.toInt(); ++r)
            lines << "<TR>" << "\t<TD></TD>" << (cellsKept && r == 1 ? "\t<TD>kept</TD>" : "\t<TD></TD>") << "</TR>";
        lines << "</TABLE>";
        QCOMPARE(documentText(), toBoxText(table(lines)));
    }

    void finishOnPage0WritesDefaultCells()
    {
        open();
        withWizard([](frmTableWiz *wiz) {
            // One column and two rows, so the table has two rows of one cell each.
            setCounts(wiz, "1", "2");
            // Finish on page 0 writes default cells without the other pages being visited.
            click(wiz, Finish);
        });
        QCOMPARE(documentText(), toBoxText(table({plain, "<TR>", "\t<TD></TD>", "</TR>", "<TR>", "\t<TD></TD>",
                                                  "</TR>", "</TABLE>"})));
        QVERIFY(!TLForm::loadedForm("frmTableWiz"));
        QCOMPARE(currentWindow, QString("editWindow"));
        QVERIFY(f.ui().messages.isEmpty());
    }

    void tableReplacesTheSelectionInOneStep()
    {
        QPlainTextEdit *text1 = open("before SELECTED after");
        // Selects the 8 characters of "SELECTED", starting right after "before ".
        selectText(text1, 7, 8);
        withWizard([](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Finish);
        });
        QCOMPARE(documentText(), toBoxText("before " + table({plain, "<TR>", "\t<TD></TD>", "</TR>", "</TABLE>"})
                                           + " after"));
        // One undo brings the selected text back, so the replacement is a single edit step.
        text1->undo();
        QCOMPARE(documentText(), QString("before SELECTED after"));
    }

    void cancelWritesNothing()
    {
        open("text");
        withWizard([](frmTableWiz *wiz) {
            setCounts(wiz, "3", "3");
            click(wiz, Next);
            click(wiz, Cancel);
            // Cancel unloads the wizard.
            QVERIFY(!wiz->isFormLoaded());
        });
        QCOMPARE(documentText(), QString("text"));
        QCOMPARE(currentWindow, QString("editWindow"));
    }

    void cellPage()
    {
        open();
        withWizard([this](frmTableWiz *wiz) {
            // Three columns by two rows gives a grid of 2 rows and 3 columns.
            setCounts(wiz, "3", "2");
            click(wiz, Next);
            click(wiz, Next);
            QCOMPARE(pageShown(wiz), 2);
            QVERIFY(!wiz->Command1[Next]->isEnabled());
            QVERIFY(wiz->Command1[Back]->isEnabled());
            QCOMPARE(wiz->grid1->rowCount(), 2);
            QCOMPARE(wiz->grid1->columnCount(), 3);
            // The label names the column first, then the row, both counted from 1.
            QCOMPARE(wiz->lblActiveCell->text(), QString("C1 : R1"));
            QCOMPARE(wiz->cboAlign->currentText(), QString("LEFT"));
            QCOMPARE(wiz->cboValign->currentText(), QString("MIDDLE"));
            QCOMPARE(wiz->focusWidget(), static_cast<QWidget *>(wiz->txtCellText));

            selectCell(wiz, 0, 1);
            QCOMPARE(wiz->lblActiveCell->text(), QString("C2 : R1"));
            // These indexes select CENTER and TOP, as the return to this cell shows.
            wiz->cboAlign->setCurrentIndex(1);
            wiz->cboValign->setCurrentIndex(0);
            wiz->txtCellText->setPlainText("  two\nlines  ");
            // The grid item shows the text exactly as typed, blanks included.
            QCOMPARE(wiz->grid1->item(0, 1)->text(), QString("  two\nlines  "));

            selectCell(wiz, 1, 2);
            QCOMPARE(wiz->lblActiveCell->text(), QString("C3 : R2"));
            QVERIFY(wiz->txtCellText->toPlainText().isEmpty());
            f.ui().colorAnswers.push_back(0L);  // black
            QTest::mouseDClick(wiz->txtCellBgColor, Qt::LeftButton);
            QCOMPARE(wiz->txtCellBgColor->text(), QString("#000000"));
            // The chosen colour also paints the grid cell.
            QCOMPARE(wiz->grid1->item(1, 2)->background().color(), QColor(Qt::black));
            // Index 2 in both lists gives RIGHT and BOTTOM in the output.
            wiz->cboAlign->setCurrentIndex(2);
            wiz->cboValign->setCurrentIndex(2);

            // Back on a cell, its values come back.
            selectCell(wiz, 0, 1);
            QCOMPARE(wiz->cboAlign->currentText(), QString("CENTER"));
            QCOMPARE(wiz->cboValign->currentText(), QString("TOP"));
            // Coming back, the trailing blanks have gone while the leading ones stay.
            QCOMPARE(wiz->txtCellText->toPlainText(), QString("  two\nlines"));
            // "  two", the break and "lines" make 11 characters, so the whole text is selected.
            QCOMPARE(wiz->txtCellText->textCursor().selectedText().size(), 11);  // all selected
            QVERIFY(wiz->txtCellBgColor->text().isEmpty());
            click(wiz, Finish);
        });
        // The line break inside the cell is written as CR LF.
        QCOMPARE(documentText(), toBoxText(table({plain, "<TR>", "\t<TD></TD>",
                                                  "\t<TD ALIGN=\"CENTER\" VALIGN=\"TOP\">  two\r\nlines</TD>",
                                                  "\t<TD></TD>", "</TR>", "<TR>", "\t<TD></TD>", "\t<TD></TD>",
                                                  "\t<TD ALIGN=\"RIGHT\" VALIGN=\"BOTTOM\" BGCOLOR=\"#000000\"></TD>",
                                                  "</TR>", "</TABLE>"})));
    }

    // The cell box selects its text when the user moves into it, not when
    // the focus comes back from the cell menu or from a dialog it opened.
    // The keyboard starts in each page's first box: the counts, then after
    // a click on Next the width option chosen, after Back the counts again,
    // and on the cell page the cell box.
    void pagesStartAtTheirFirstBox()
    {
        open();
        withWizard([](frmTableWiz *wiz) {
            // Lets the wizard become active and take focus before the checks.
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), wiz);
            QCOMPARE(QApplication::focusWidget(), wiz->txtCols);
            typeText("2");
            // Tab moves from the column box to the row box.
            pressKey(Qt::Key_Tab);
            typeText("3");
            QCOMPARE(wiz->txtCols->text(), QString("2"));
            QCOMPARE(wiz->txtRows->text(), QString("3"));

            QTest::mouseClick(wiz->Command1[Next], Qt::LeftButton);
            QCOMPARE(pageShown(wiz), 1);
            QCOMPARE(QApplication::focusWidget(), wiz->optTW[2]);
            QTest::mouseClick(wiz->Command1[Back], Qt::LeftButton);
            QCOMPARE(pageShown(wiz), 0);
            QCOMPARE(QApplication::focusWidget(), wiz->txtCols);

            QTest::mouseClick(wiz->Command1[Next], Qt::LeftButton);
            // Two Left presses move the choice from optTW[2] to optTW[0].
            pressKey(Qt::Key_Left);
            pressKey(Qt::Key_Left);
            QVERIFY(wiz->optTW[0]->isChecked());
            QTest::mouseClick(wiz->Command1[Next], Qt::LeftButton);
            QCOMPARE(pageShown(wiz), 2);
            QCOMPARE(QApplication::focusWidget(), wiz->txtCellText);
            typeText("cell");
            // Typed text reaches tableCells at once, without the box being left.
            QCOMPARE(wiz->tableCells.at(0, 0).text, QString("cell"));
            QTest::mouseClick(wiz->Command1[Back], Qt::LeftButton);
            QCOMPARE(pageShown(wiz), 1);
            // Going Back from the cells lands on the width option now chosen, not on optTW[2].
            QCOMPARE(QApplication::focusWidget(), wiz->optTW[0]);
        });
    }

    void cellBoxSelectsAllOnlyOnAMove_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("selectsAll");
        // Tab and click count as moves into the box; returns from a popup or from another window
        // do not.
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("click") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("back from the menu") << int(Qt::PopupFocusReason) << false;
        QTest::newRow("back from a dialog") << int(Qt::ActiveWindowFocusReason) << false;
    }
    void cellBoxSelectsAllOnlyOnAMove()
    {
        QFETCH(int, reason);
        QFETCH(bool, selectsAll);
        open();
        withWizard([&](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            click(wiz, Next);
            wiz->txtCellText->setPlainText("Today is ");
            // The cursor goes to the end so there is no selection before the event.
            wiz->txtCellText->moveCursor(QTextCursor::End);
            // A focus-in event with the given reason is sent straight to the box, without moving
            // real focus.
            QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
            QCoreApplication::sendEvent(wiz->txtCellText, &in);
            QCOMPARE(wiz->txtCellText->textCursor().hasSelection(), selectsAll);
        });
    }

    void cellBoxHasTheHtmlKeys()
    {
        open();
        withWizard([](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            click(wiz, Next);
            wiz->txtCellText->setPlainText("word");
            wiz->txtCellText->selectAll();
            // Ctrl+B wraps the selected text in B tags, and the stored cell value follows.
            QTest::keyClick(wiz->txtCellText, Qt::Key_B, Qt::ControlModifier);
            QCOMPARE(wiz->txtCellText->toPlainText(), QString("<B>word</B>"));
            QCOMPARE(wiz->tableCells.at(0, 0).text, QString("<B>word</B>"));
        });
    }

    void keysMoveThroughTheCells()
    {
        open();
        withWizard([](frmTableWiz *wiz) {
            setCounts(wiz, "2", "1");
            click(wiz, Next);
            click(wiz, Next);
            wiz->txtCellText->setPlainText("first");
            // Focus goes to the grid so that the arrow key moves the current cell.
            wiz->grid1->setFocus();
            QTest::keyClick(wiz->grid1, Qt::Key_Right);
            QCOMPARE(wiz->lblActiveCell->text(), QString("C2 : R1"));
            // Moving on stores "first" in the old cell and loads the empty second one.
            QVERIFY(wiz->txtCellText->toPlainText().isEmpty());
            wiz->txtCellText->setPlainText("second");
            click(wiz, Finish);
        });
        QCOMPARE(documentText(), toBoxText(table({plain, "<TR>", "\t<TD>first</TD>", "\t<TD>second</TD>", "</TR>",
                                                  "</TABLE>"})));
    }

    void cellTextIsWrittenWhole()
    {
        open();
        // 600 characters followed by three trailing blanks.
        const QString text = QString("abcdefghij").repeated(60) + "   ";
        withWizard([&](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            click(wiz, Next);
            wiz->txtCellText->setPlainText(text);
            click(wiz, Finish);
        });
        // The text is written uncut, with only the trailing blanks removed.
        QCOMPARE(documentText(), toBoxText(table({plain, "<TR>", "\t<TD>" + text.trimmed() + "</TD>", "</TR>",
                                                  "</TABLE>"})));
    }

    // The cell menu: every item in order, the dialogs not built yet disabled.
    void cellMenu()
    {
        open();
        withWizard([](frmTableWiz *wiz) {
            QStringList items;
            // Each action as name, text and on or off, compared in menu order.
            for (QAction *a : wiz->mnuTableWiz->actions())
                items << QString("%1|%2|%3").arg(a->objectName(), a->text(), a->isEnabled() ? "on" : "off");
            QCOMPARE(items, QStringList({"mnuTableWiz_datetime|Date and Time|on",
                                         "mnuTableWiz_image|Image Assistant|on",
                                         "mnuTableWiz_link|Link Manager|on",
                                         "mnuTableWiz_quick|Quick Text Format|on",
                                         "mnuTableWiz_script|Script Manager|on",
                                         "mnuTableWiz_special|Special Characters|on",
                                         "mnuTableWiz_tags|Tags|on"}));
            // The cell box uses a custom context menu, so a right-click goes to the wizard's
            // handler rather than the box's default menu.
            QCOMPARE(wiz->txtCellText->contextMenuPolicy(), Qt::CustomContextMenu);
        });
        // Every item shows its dialog modally, a pending load failure cleared first.
        for (const CellMenuItem &item : tableWizCellMenu())
            QVERIFY(item.command.mode == ShowModal && item.command.clearsAbortFormLoad);
    }

    void cellTextFromTheDateDialog()
    {
        open("untouched");
        QString inserted;
        withWizard([&](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            click(wiz, Next);
            wiz->txtCellText->setPlainText("Date: X");
            // Selects the "X" after "Date: ", which the inserted date must replace.
            selectText(wiz->txtCellText, 6, 1);
            driveNextModal<frmDateTime>(f.ui(), [&](frmDateTime *date) {
                // The date dialog is aimed at the cell box, not at the document.
                QCOMPARE(date->HookedRTB(), static_cast<QPlainTextEdit *>(wiz->txtCellText));
                // Row 1 is chosen; its text is what must replace the selection.
                date->lstDates->setCurrentRow(1);
                inserted = date->lstDates->currentItem()->text();
                date->cmdInsert->click();
            });
            wiz->mnuTableWiz->findChild<QAction *>("mnuTableWiz_datetime")->trigger();
            QCOMPARE(wiz->txtCellText->toPlainText(), "Date: " + inserted);
            QCOMPARE(wiz->tableCells.at(0, 0).text, "Date: " + inserted);
            // The dialog wrote only into the cell: the document is unchanged and the wizard is
            // still the current window.
            QCOMPARE(documentText(), QString("untouched"));
            QCOMPARE(currentWindow, QString("frmTableWiz"));
            click(wiz, Finish);
        });
        // The date dialog opened as a second modal, after the wizard.
        QCOMPARE(f.ui().modalShown, QStringList({"frmTableWiz", "frmDateTime"}));
        QVERIFY(!inserted.isEmpty());
        // The table is written before "untouched", where the cursor was, with no break between
        // them.
        QCOMPARE(documentText(), toBoxText(table({plain, "<TR>", "\t<TD>Date: " + inserted + "</TD>", "</TR>",
                                                  "</TABLE>"}))
                                     + "untouched");
    }

    void cellTextFromQuickTextFormat()
    {
        open("untouched");
        withWizard([this](frmTableWiz *wiz) {
            setCounts(wiz, "1", "1");
            click(wiz, Next);
            click(wiz, Next);
            wiz->txtCellText->setPlainText("Hi");
            wiz->txtCellText->selectAll();
            driveNextModal<textFormat>(f.ui(), [](textFormat *quick) {
                // The quick format dialog receives the selected cell text.
                QCOMPARE(quick->rtbUserText->toPlainText(), QString("Hi"));
                quick->chkBold->setChecked(true);
                // optAlign[2] adds a right-aligned DIV, which ends up inside the B tags.
                quick->optAlign[2]->setChecked(true);
                quick->cmdInsert->click();
            });
            wiz->mnuTableWiz->findChild<QAction *>("mnuTableWiz_quick")->trigger();
            QCOMPARE(wiz->txtCellText->toPlainText(), QString("<B><DIV ALIGN=\"RIGHT\">Hi</DIV></B>"));
            QCOMPARE(documentText(), QString("untouched"));
            click(wiz, Finish);
        });
        QCOMPARE(documentText(), toBoxText(table({plain, "<TR>", "\t<TD><B><DIV ALIGN=\"RIGHT\">Hi</DIV></B></TD>",
                                                  "</TR>", "</TABLE>"}))
                                     + "untouched");
    }

    void helpOpensItsPage()
    {
        open();
        QStringList topics;
        // Keeps only the part after "::/" of each help request.
        setHelpViewerHook([&topics](QWidget *, const QString &topic) { topics << topic.section("::/", -1); });
        withWizard([](frmTableWiz *wiz) { wiz->cmdHelp->click(); });
        // The hook is cleared right away so later tests record no help requests.
        setHelpViewerHook({});
        QCOMPARE(topics, QStringList({"31.html"}));
        // The requested page must exist among the help files under the source directory named by
        // TAGLOOM_TEST_SOURCE_DIR.
        QVERIFY(QFile::exists(QString::fromLocal8Bit(qgetenv("TAGLOOM_TEST_SOURCE_DIR")) + "/data/HTML Help/31.html"));
    }
};

QTEST_MAIN(TestTableWizard)
#include "test_table_wizard.moc"
