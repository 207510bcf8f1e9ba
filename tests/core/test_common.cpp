/*
 * Tests the editor helpers for tag insertion into the current document or the Table Wizard cell,
 * selection replacement and reading, document counts, showing TLForm dialogs, and font combo
 * filling. MinimalLink gives a main window with the text1 box, another focusable widget and a
 * documents count. The program-wide currentWindow chooses where insertions go, and init resets the
 * program-wide values before each test. ScopedScriptedUi records beeps, boxes and modal dialogs,
 * and its modalDrivers act on a modal dialog while it is shown.
 */
#include "Common.h"
#include "MinimalLink.h"
#include "ScriptedUi.h"
#include "TLForm.h"

#include <QComboBox>
#include <QPointer>
#include <QtTest>

namespace {

// A dialog whose load step can be made to fail, recording its steps.
class ProbeForm : public TLForm {
public:
    // With failLoad set, Form_Load calls reportLoadError. steps belongs to the test and records
    // the order of the form's steps.
    explicit ProbeForm(bool failLoad, QStringList *steps) : m_fail(failLoad), m_steps(steps)
    {
        setObjectName("probeForm");
    }

protected:
    // "load" is recorded before failing, so an aborted load still shows the step.
    void Form_Load() override
    {
        *m_steps << "load";
        if (m_fail)
            reportLoadError();
    }
    void Form_Unload() override { *m_steps << "unload"; }

private:
    bool m_fail;
    QStringList *m_steps;
};

// The Table Wizard as far as insertions see it: a loaded window of that
// name holding the cell box.
class WizardProbe : public TLForm {
public:
    // Its names are those the insertion code looks for: window "frmTableWiz" and box
    // "txtCellText".
    WizardProbe()
    {
        setObjectName("frmTableWiz");
        cell = new QPlainTextEdit(this);
        cell->setObjectName("txtCellText");
    }
    QPlainTextEdit *cell;
};

// The anchor goes at start and the position at start + length, so the caret ends at the
// selection's end.
void select(QPlainTextEdit *box, int start, int length)
{
    QTextCursor c = box->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

} // namespace

class TestCommon : public QObject {
    Q_OBJECT

private slots:
    void init() { resetProgramWideValues(); }

    void insertTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("hasClose");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("newStart");
        // Selections are checked with start and length; the caret column is checked separately.
        QTest::addColumn<int>("newLength");  // -1: a caret, no selection
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("focused");

        // For "wrap selection", "abc" at 4 becomes "<B>abc</B>", selected from 4 for 3 + 3 + 4 =
        // 10, caret 14. In these rows a wrapped selection gives focus back to text1 and a bare
        // caret does not. With a caret only, it lands after everything inserted, at 11 in the
        // second row. Tags with CR LF count each break as one character: 5 + 2 + 6 = 13.
        QTest::newRow("wrap selection") << "0123abcdef" << 4 << 3 << "<B>" << true << "</B>"
                                        << "0123<B>abc</B>def" << 4 << 10 << 14 << true;
        QTest::newRow("tags at caret") << "0123abcdef" << 4 << 0 << "<B>" << true << "</B>"
                                       << "0123<B></B>abcdef" << 11 << -1 << 11 << false;
        QTest::newRow("open only at caret") << "abc" << 1 << 0 << "<BR>" << false << ""
                                            << "a<BR>bc" << 5 << -1 << 5 << false;
        QTest::newRow("open only before selection") << "abcdef" << 2 << 2 << "<P>" << false << ""
                                                    << "ab<P>cdef" << 2 << 5 << 7 << true;
        QTest::newRow("empty close still wraps") << "xy" << 0 << 2 << "<I>" << true << ""
                                                 << "<I>xy" << 0 << 5 << 5 << true;
        QTest::newRow("CR LF tags count one break") << "ab" << 0 << 2 << "<UL>\r\n" << true << "\r\n</UL>"
                                                    << "<UL>\nab\n</UL>" << 0 << 13 << 13 << true;
        QTest::newRow("selection over a line break") << "a\nb" << 0 << 3 << "<P>" << true << "</P>"
                                                     << "<P>a\nb</P>" << 0 << 10 << 10 << true;
    }
    void insertTag()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, open);
        QFETCH(bool, hasClose);
        QFETCH(QString, close);
        QFETCH(QString, result);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        QFETCH(int, caret);
        QFETCH(bool, focused);

        MinimalLink link;
        link.window.show();
        // The window must be active and focus moved to "other", so the result shows whether
        // insertTag moves focus back to text1.
        QVERIFY(QTest::qWaitForWindowActive(&link.window));
        currentWindow = "editWindow";
        link.text1->setPlainText(text);
        select(link.text1, selStart, selLength);
        link.other->setFocus();
        QTRY_VERIFY(link.other->hasFocus());

        if (hasClose)
            ::insertTag(open, close);
        else
            ::insertTag(open);

        QCOMPARE(link.text1->toPlainText(), result);
        const QTextCursor c = link.text1->textCursor();
        QCOMPARE(c.position(), caret);
        if (newLength < 0) {
            QVERIFY(!c.hasSelection());
        } else {
            QCOMPARE(c.selectionStart(), newStart);
            QCOMPARE(c.selectionEnd() - c.selectionStart(), newLength);
        }
        QCOMPARE(link.text1->hasFocus(), focused);
    }

    // With currentWindow "frmTableWiz" the wrap still edits text1, but focus stays on "other".
    void wrapInsideAnotherWindowKeepsFocus()
    {
        MinimalLink link;
        link.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&link.window));
        currentWindow = "frmTableWiz";
        link.text1->setPlainText("cell");
        select(link.text1, 0, 4);
        link.other->setFocus();
        QTRY_VERIFY(link.other->hasFocus());
        ::insertTag("<B>", QString("</B>"));
        QCOMPARE(link.text1->toPlainText(), QString("<B>cell</B>"));
        QVERIFY(link.other->hasFocus());
    }

    // With no document, insertTag throws RuntimeError number 91 instead of editing.
    void insertTagWithoutDocumentIsARuntimeError()
    {
        MinimalLink link;
        link.documents = 0;
        try {
            ::insertTag("<B>", QString("</B>"));
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 91);
        }
    }

    void replaceSelText()
    {
        QPlainTextEdit box;
        box.setPlainText("hello world");
        select(&box, 6, 5);
        ::replaceSelText("there\r\nfriend", &box);
        QCOMPARE(box.toPlainText(), QString("hello there\nfriend"));
        QCOMPARE(box.textCursor().position(), 18);
        ::replaceSelText("!", &box);  // empty selection: inserts at the caret
        QCOMPARE(box.toPlainText(), QString("hello there\nfriend!"));
        // One edit, one undo step.
        box.undo();
        QCOMPARE(box.toPlainText(), QString("hello there\nfriend"));
    }

    void selectAllAndEmpty()
    {
        // A single space already counts as text.
        QLineEdit line(" ");
        QVERIFY(!isTextEmpty(&line));
        line.setText("abc");
        selectAllText(&line);
        QCOMPARE(line.selectionStart(), 0);
        QCOMPARE(line.selectedText(), QString("abc"));
        line.clear();
        QVERIFY(isTextEmpty(&line));
        QPlainTextEdit box;
        QVERIFY(isTextEmpty(&box));
        box.setPlainText("a\nb");
        selectAllText(&box);
        // The selection is three characters: "a", the paragraph separator Qt uses for a line
        // break, and "b".
        QCOMPARE(box.textCursor().selectedText().size(), 3);
    }

    void docsOpen()
    {
        // Before any MinimalLink exists no document counts as open. isDocOpen needs at least one
        // document and multipleDocsOpen at least two.
        QVERIFY(!isDocOpen());
        MinimalLink link;
        link.documents = 0;
        QVERIFY(!isDocOpen());
        QVERIFY(!multipleDocsOpen());
        link.documents = 1;
        QVERIFY(isDocOpen());
        QVERIFY(!multipleDocsOpen());
        link.documents = 2;
        QVERIFY(multipleDocsOpen());
    }

    void showFormModalThenFocusReturns()
    {
        ScopedScriptedUi ui;
        MinimalLink link;
        link.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&link.window));
        currentWindow = "editWindow";
        link.other->setFocus();
        QStringList steps;
        QPointer<ProbeForm> form = new ProbeForm(false, &steps);
        // The driver runs while the dialog is shown, so "shown" falls between "load" and "unload".
        ui->modalDrivers.push_back([&](QDialog *d) {
            steps << "shown";
            QVERIFY(d->isModal());
            d->accept();
        });
        showForm(form, ShowModal);
        QCOMPARE(steps, QStringList({"load", "shown", "unload"}));
        QVERIFY(!abortFormLoad);
        // After the modal form closes, focus goes to the document box; the form's deletion may
        // happen later, hence QTRY.
        QTRY_VERIFY(link.text1->hasFocus());
        QTRY_VERIFY(form.isNull());
    }

    // Without a document the form is still shown modally, but focus is not moved back and stays on
    // "other".
    void showFormModalWithoutDocumentLeavesFocus()
    {
        ScopedScriptedUi ui;
        MinimalLink link;
        link.documents = 0;
        link.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&link.window));
        currentWindow = "editWindow";
        link.other->setFocus();
        QTRY_VERIFY(link.other->hasFocus());
        QStringList steps;
        showForm(new ProbeForm(false, &steps), ShowModal);
        QCOMPARE(ui->modalShown, QStringList({"probeForm"}));
        QVERIFY(link.other->hasFocus());
    }

    void showFormAbortedLoadUnloads_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("modal") << ShowModal;
        QTest::newRow("modeless") << ShowModeless;
    }
    // In both modes a failed load unloads the form without showing it. abortFormLoad ends up false
    // again, a beep and the "Load error" box follow, and the form is no longer listed as loaded.
    void showFormAbortedLoadUnloads()
    {
        QFETCH(int, mode);
        ScopedScriptedUi ui;
        MinimalLink link;
        QStringList steps;
        QPointer<ProbeForm> form = new ProbeForm(true, &steps);
        showForm(form, mode);
        QCOMPARE(steps, QStringList({"load", "unload"}));
        QVERIFY(!abortFormLoad);
        QVERIFY(ui->modalShown.isEmpty());
        QCOMPARE(ui->log, QStringList({"beep", "msgbox Load error"}));
        QCOMPARE(ui->lastMessage().text, QString("An error occurred while loading the form"));
        QTRY_VERIFY(form.isNull());
        QVERIFY(!TLForm::loadedForm("probeForm"));
    }

    // A modeless form is shown non-modal, parented to the main window, and found by object name
    // until unloadFormByName unloads it.
    void showFormModelessIsOwnedByMainWindow()
    {
        ScopedScriptedUi ui;
        MinimalLink link;
        link.window.show();
        QStringList steps;
        QPointer<ProbeForm> form = new ProbeForm(false, &steps);
        abortFormLoad = false;
        showForm(form, ShowModeless);
        QVERIFY(!abortFormLoad);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QCOMPARE(form->parentWidget(), &link.window);
        QCOMPARE(TLForm::loadedForm("probeForm"), form.data());
        TLForm::unloadFormByName("probeForm");
        QCOMPARE(steps, QStringList({"load", "unload"}));
        QTRY_VERIFY(form.isNull());
    }

    void fontSizeCombo_data()
    {
        QTest::addColumn<bool>("notApplicable");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("size") << false << "(Size)";
        QTest::newRow("n/a") << true << "(n/a)";
    }
    // Fifteen entries, -7 to +7, with the placeholder in place of zero at index 7 and selected.
    void fontSizeCombo()
    {
        QFETCH(bool, notApplicable);
        QFETCH(QString, placeholder);
        QComboBox combo;
        fillFontSizeCombo(&combo, notApplicable);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        QCOMPARE(items, QStringList({"-7", "-6", "-5", "-4", "-3", "-2", "-1", placeholder, "+1", "+2", "+3", "+4",
                                     "+5", "+6", "+7"}));
        QCOMPARE(combo.currentIndex(), 7);
    }

    void fontComboPlaceholderFirst()
    {
        // After the placeholder the names come sorted without regard to case: "arial" comes before
        // "Courier".
        fontNames = {"Zed", "#Glyphs", "arial", "!Bang", "Courier"};
        QComboBox combo;
        fillFontCombo(&combo, false);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        QCOMPARE(items.first(), QString("(Font Name)"));
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(items.mid(1), QStringList({"!Bang", "#Glyphs", "arial", "Courier", "Zed"}));
        QComboBox na;
        fillFontCombo(&na, true);
        QCOMPARE(na.itemText(0), QString("(n/a)"));
    }

    void loadFontListTakesTheScreenFonts()
    {
        loadFontList();
        // loadFontList fills fontNames with exactly the families QFontDatabase reports.
        QCOMPARE(fontNames, QFontDatabase::families());
    }

    // The wizard cell is the target only when currentWindow is "frmTableWiz" and the wizard is
    // loaded; otherwise that case is error 91. A loaded wizard does not divert "editWindow", and
    // other window names such as "nameAnchorFile" go to Text1. Without a document there is error
    // 91.
    void insertionTarget_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("wizardLoaded");
        QTest::addColumn<int>("documents");
        QTest::addColumn<QString>("target");  // "" for the "object not set" error

        QTest::newRow("document") << "editWindow" << false << 1 << "Text1";
        QTest::newRow("document, wizard loaded") << "editWindow" << true << 1 << "Text1";
        QTest::newRow("wizard") << "frmTableWiz" << true << 1 << "txtCellText";
        QTest::newRow("anchor-file window") << "nameAnchorFile" << false << 1 << "Text1";
        QTest::newRow("no document") << "editWindow" << false << 0 << "";
        QTest::newRow("wizard gone") << "frmTableWiz" << false << 1 << "";
    }
    void insertionTarget()
    {
        QFETCH(QString, window);
        QFETCH(bool, wizardLoaded);
        QFETCH(int, documents);
        QFETCH(QString, target);
        MinimalLink link;
        link.documents = documents;
        QPointer<WizardProbe> wizard = new WizardProbe;
        if (wizardLoaded)
            wizard->loadForm();
        currentWindow = window;
        try {
            QPlainTextEdit *box = ::insertionTarget();
            QCOMPARE(box->objectName(), target);
            // The box must belong to the main window for Text1, or to the wizard for the cell.
            QCOMPARE(box->window(), target == "Text1" ? &link.window : static_cast<QWidget *>(wizard.data()));
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 91);
            QVERIFY(target.isEmpty());
        }
        // The wizard is unloaded and its deletion awaited, so the next row starts without one.
        wizard->unloadForm();
        QTRY_VERIFY(wizard.isNull());
    }

    void selTextHasLineFeeds()
    {
        QPlainTextEdit box;
        box.setPlainText("one\ntwo\nthree");
        select(&box, 2, 7);
        // selText gives line feeds for the breaks; an empty selection gives an empty string.
        QCOMPARE(selText(&box), QString("e\ntwo\nt"));
        select(&box, 4, 0);
        QCOMPARE(selText(&box), QString());
    }

    void setCurrentWindowStores()
    {
        setCurrentWindow("frmTableWiz");
        QCOMPARE(currentWindow, QString("frmTableWiz"));
    }
};

QTEST_MAIN(TestCommon)
#include "test_common.moc"
