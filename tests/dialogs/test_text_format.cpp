/*
 * Drives the Quick Text Format dialog through a main-window fixture. Each test opens an HTML page
 * in a source box and usually selects all of it. It then queues a driver for the next modal dialog
 * and triggers the menu item, toolbar button or pop-up item that shows the dialog. The driver
 * checks the dialog's controls and clicks its buttons while the dialog is modal. Afterwards the
 * test compares the source box text with what Insert wrote. init rebuilds the fixture and the face
 * list before every test, and cleanup tears the fixture down.
 */
#include "CDocument.h"
#include "Common.h"
#include "HelpWindow.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SourceBox.h"
#include "textFormat.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Picks a face the way a user would. setCurrentIndex alone does not emit activated, so the signal
// is emitted by hand to run the dialog's handler that appends the face to the list box. A face
// missing from the combo fails the test, with the face as the message.
void chooseFace(QComboBox *combo, const QString &face)
{
    const int index = combo->findText(face);
    QVERIFY2(index >= 0, qPrintable(face));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

class TestTextFormat : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's window pointer, so it always names whatever window f.setUp
    // created for the current test.
    MDIForm1 *&w = f.w;

    // Opens page.html with the given bytes and returns its source box. A failed open stops the
    // whole run with qFatal, since no test can go on without a page. With selectAll false nothing
    // is selected here, so the dialog starts with an empty text box.
    QPlainTextEdit *open(const QByteArray &text, bool selectAll = true)
    {
        if (!f.open("page.html", text))
            qFatal("cannot open");
        QPlainTextEdit *text1 = w->activeSourceBox();
        if (selectAll)
            text1->selectAll();
        return text1;
    }

    // The item opens Quick Text Format, worked by the driver while it is
    // "modal".
    void withDialog(const std::function<void(textFormat *)> &driver,
                    const QString &item = "mnuFormatText_Quick")
    {
        // The driver is queued before the trigger because the trigger blocks inside the modal
        // dialog, and only the queued driver runs there.
        driveNextModal<textFormat>(f.ui(), driver);
        // An item with a dot names a toolbar and one of its buttons: "Toolbar1.Quick Format" gives
        // toolbar "Toolbar1" and button "Quick Format". Otherwise the item is an action name.
        if (item.contains('.'))
            w->button(item.section('.', 0, 0), item.section('.', 1))->trigger();
        else
            w->action(item)->trigger();
        // Checks that the first modal shown was this dialog, so a test whose driver never ran
        // cannot pass silently.
        QCOMPARE(f.ui().modalShown.value(0), QString("textFormat"));
    }

private slots:
    void init()
    {
        f.setUp();
        // Resets the list of face names before every test; the face checks below rely on exactly
        // these three names.
        fontNames = {"Helvetica", "Arial", "Verdana"};
    }
    void cleanup() { f.tearDown(); }

    void opensOnTheSelection()
    {
        open("Hi there");
        withDialog([](textFormat *d) {
            QCOMPARE(d->windowTitle(), QString("Quick Text Format"));
            QCOMPARE(d->rtbUserText->toPlainText(), QString("Hi there"));
            // Left alignment (button 0) is the default, and every check box starts unchecked;
            // "(n/a)" marks colour, size and face as not chosen.
            QVERIFY(d->optAlign[0]->isChecked());
            QCOMPARE(d->lblFontCol->text(), QString("(n/a)"));
            QCOMPARE(d->cboFontSize->count(), 15);
            QCOMPARE(d->cboFontSize->currentText(), QString("(n/a)"));
            QCOMPARE(d->cboFont->currentText(), QString("(n/a)"));
            QCOMPARE(d->cboFont->itemText(1), QString("Arial"));
            QVERIFY(d->txtFonts->text().isEmpty());
            for (QCheckBox *box : d->findChildren<QCheckBox *>())
                QVERIFY(!box->isChecked());
        });
    }

    void theWholeFormat()
    {
        QPlainTextEdit *text1 = open("Hi");
        // The answer the colour picker returns when Command1 is clicked; the label then reads
        // #FF0000 and the preview text is drawn in red.
        f.ui().colorAnswers.push_back(0x0000FFL);  // red
        withDialog([this](textFormat *d) {
            d->Command1->click();
            QCOMPARE(d->lblFontCol->text(), QString("#FF0000"));
            QCOMPARE(d->rtbUserText->palette().color(QPalette::Text), QColor(255, 0, 0));
            QCOMPARE(d->rtbUserText->toPlainText(), QString("Hi"));
            d->cboFontSize->setCurrentIndex(d->cboFontSize->findText("+2"));
            // Faces are appended in the order picked, joined by a comma and a space.
            chooseFace(d->cboFont, "Arial");
            chooseFace(d->cboFont, "Helvetica");
            QCOMPARE(d->txtFonts->text(), QString("Arial, Helvetica"));
            d->optAlign[1]->click();
            d->chkBold->click();
            d->chkItalic->click();
            d->cmdInsert->click();
            QVERIFY(!d->isFormLoaded());
        });
        QCOMPARE(sourceText(text1), QString("<I><B><CENTER><FONT COLOR=\"#FF0000\" SIZE=\"+2\" "
                                            "FACE=\"Arial, Helvetica\">Hi</FONT></CENTER></B></I>"));
    }

    void facesByHand_data()
    {
        QTest::addColumn<QStringList>("faces");  // picked in order; "" empties the box by hand
        QTest::addColumn<QString>("result");
        // Emptying the box by hand drops the picked face, so no FONT tag is written.
        QTest::newRow("picked then emptied") << QStringList{"Verdana", ""} << "Hi";
        // A face picked twice is listed twice; duplicates are not merged.
        QTest::newRow("picked twice") << QStringList{"Verdana", "Verdana"} << "<FONT FACE=\"Verdana, Verdana\">Hi</FONT>";
        // Picking (n/a) clears the faces already listed, and a face picked after it starts a fresh
        // list.
        QTest::newRow("(n/a) clears") << QStringList{"Arial", "(n/a)"} << "Hi";
        QTest::newRow("(n/a) then one") << QStringList{"Arial", "(n/a)", "Verdana"} << "<FONT FACE=\"Verdana\">Hi</FONT>";
    }
    void facesByHand()
    {
        QFETCH(QStringList, faces);
        QFETCH(QString, result);
        QPlainTextEdit *text1 = open("Hi");
        withDialog([&](textFormat *d) {
            for (const QString &face : faces) {
                if (face.isEmpty())
                    d->txtFonts->clear();
                else
                    chooseFace(d->cboFont, face);
            }
            d->cmdInsert->click();
        });
        QCOMPARE(sourceText(text1), result);
    }

    void noText_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("colour") << "Command1" << "Color change error";
        QTest::newRow("insert") << "cmdInsert" << "No text error";
    }
    // With nothing selected the text box is empty. Both Colour and Insert then refuse with a beep
    // and an exclamation box whose title depends on the button, and the dialog stays open.
    void noText()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QPlainTextEdit *text1 = open("abc", false);
        withDialog([&](textFormat *d) {
            QVERIFY(d->rtbUserText->toPlainText().isEmpty());
            // Focus is moved to Close first, so the check below shows that Insert's refusal itself
            // puts focus back in the text box.
            d->cmdClose->setFocus();
            d->findChild<QPushButton *>(button)->click();
            const QStringList log = f.ui().log;
            // Only the log after the dialog opened is compared, so exactly a beep followed by the
            // box must have happened.
            QCOMPARE(log.mid(log.indexOf("modal textFormat") + 1), QStringList({"beep", "msgbox " + title}));
            const MessageRequest &m = f.ui().lastMessage();
            QCOMPARE(m.text, QString("You must enter some text first."));
            QCOMPARE(m.icon, MsgIcon::Exclamation);
            QCOMPARE(m.buttons, MsgButtons::OK);
            QVERIFY(d->isFormLoaded());
            if (button == "cmdInsert")
                QCOMPARE(d->focusWidget(), static_cast<QWidget *>(d->rtbUserText));
            // Typed text, Insert goes through.
            QTest::keyClicks(d->rtbUserText, "new");
            d->cmdInsert->click();
        });
        // With no selection, the typed text goes in ahead of the page's existing abc.
        QCOMPARE(sourceText(text1), QString("newabc"));
    }

    // Close discards the chosen style: the page keeps its text unchanged.
    void closeInsertsNothing()
    {
        QPlainTextEdit *text1 = open("abc");
        withDialog([](textFormat *d) {
            d->chkBold->click();
            d->cmdClose->click();
        });
        QCOMPARE(sourceText(text1), QString("abc"));
    }

    // The toolbar button and the source box's pop-up item open the same dialog.
    void otherWaysIn_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("toolbar") << "Toolbar1.Quick Format";
        QTest::newRow("pop-up") << "mnuRClick_Fromat_Quick";
    }
    void otherWaysIn()
    {
        QFETCH(QString, item);
        QPlainTextEdit *text1 = open("word");
        withDialog([](textFormat *d) {
            d->chkUnderline->click();
            d->cmdInsert->click();
        }, item);
        QCOMPARE(sourceText(text1), QString("<U>word</U>"));
    }

    void helpOpensItsPage()
    {
        open("");
        QStringList topics;
        // The hook keeps only the part after "::/" of each requested topic. It is removed straight
        // afterwards so later tests open no help viewer.
        setHelpViewerHook([&topics](QWidget *, const QString &topic) { topics << topic.section("::/", -1); });
        withDialog([](textFormat *d) { d->cmdHelp->click(); });
        setHelpViewerHook({});
        QCOMPARE(topics, QStringList({"28.html"}));
    }
};

QTEST_MAIN(TestTextFormat)
#include "test_text_format.moc"
