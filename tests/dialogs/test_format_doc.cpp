/*
 * Tests the Format Document dialog through the main window fixture. Each test opens a page in an
 * editor, queues a driver for the next modal dialog, and triggers the Tools menu action. It then
 * checks the page text, messages, beeps, file dialogs and undo history recorded by the fixture.
 * init and cleanup set up and tear down the fixture around every test, and reset the font list.
 * Settings saved within a test, such as the user name, the prefill flags and LCase, change what
 * the dialog shows or writes.
 */
#include "CDocument.h"
#include "Common.h"
#include "HelpWindow.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "formatDoc.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// A page with every item in the dialog's own form, with CR LF line ends; a
// content and the onLoad hold ">", one META has no line break after it.
const QByteArray everything =
    "<HTML>\r\n<HEAD>\r\n"
    "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\r\n"
    "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=next.htm\">\r\n"
    "<META HTTP-EQUIV=\"Keywords\" CONTENT=\"a, b\">\r\n"
    "<META NAME=\"Generator\" CONTENT=\"Tagloom 32-bit HTML Editor\">\r\n"
    "<META HTTP-EQUIV=\"Description\" CONTENT=\"x > y\">\r\n"
    "<META NAME=\"Author\" CONTENT=\"Ann\"><TITLE>Page</TITLE>\r\n"
    "</HEAD>\r\n"
    "<BODY BACKGROUND=\"bg.gif\" TEXT=\"#000000\" LINK=\"#0000FF\" VLINK=\"#800080\" ALINK=\"#FF0000\" "
    "BGCOLOR=\"#FFFFFF\" onLoad=\"if (a > b) go()\" CLASS=\"main\">\r\n"
    "<BASEFONT FACE=\"Arial\" SIZE=\"3\">\r\n<P>Hi</P>\r\n</BODY>\r\n</HTML>\r\n";

} // namespace

class TestFormatDoc : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // This is a reference to the fixture's pointer, so it follows whatever window setUp assigns.
    MDIForm1 *&w = f.w;

    QPlainTextEdit *open(const QByteArray &text) { return f.openSelected("page.html", text, 0, 0); }

    // Tools > Format Document, worked by the driver while it is "modal".
    void withDialog(const std::function<void(formatDoc *)> &driver)
    {
        // The driver must be queued before the action fires. The checks after withDialog rely on
        // the dialog having run its driver and closed by the time trigger returns.
        driveNextModal<formatDoc>(f.ui(), driver);
        w->action("mnuTools_Format")->trigger();
    }

private slots:
    void init()
    {
        f.setUp();
        // Fixed font names are set before every test. The page's BASEFONT names "Arial", which is
        // in this list.
        fontNames = {"Helvetica", "Arial", "Verdana"};
    }
    void cleanup() { f.tearDown(); }

    // Reads every item from the page. A ">" inside a quoted content or onLoad value does not end
    // the tag.
    void showsWhatThePageHolds()
    {
        open(everything);
        withDialog([](formatDoc *d) {
            QCOMPARE(d->windowTitle(), QString("Format Document"));
            QCOMPARE(d->SSTab1->tabText(0), QString("&General"));
            QCOMPARE(d->SSTab1->tabText(1), QString("&Meta Data"));
            QCOMPARE(d->txtTitle->text(), QString("Page"));
            QCOMPARE(d->txtBgGraphic->text(), QString("bg.gif"));
            QCOMPARE(d->txtOnLoad->text(), QString("if (a > b) go()"));
            QCOMPARE(d->cboBaseFont->currentText(), QString("Arial"));
            QCOMPARE(d->cboBaseFont->itemText(0), QString("(n/a)"));
            const QStringList colors = {"#000000", "#0000FF", "#800080", "#FF0000", "#FFFFFF"};
            // The five color boxes follow the page's TEXT, LINK, VLINK, ALINK and BGCOLOR order.
            // Each box is named with its index in parentheses and painted with its own color.
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(d->txtColor[i]->objectName(), QString("txtColor(%1)").arg(i));
                QCOMPARE(d->txtColor[i]->text(), colors[i]);
                QCOMPARE(d->txtColor[i]->palette().color(QPalette::Window), QColor(colors[i]));
            }
            QCOMPARE(d->txtMetaA->text(), QString("Ann"));
            QCOMPARE(d->txtMetaG->text(), QString("Tagloom 32-bit HTML Editor"));
            QCOMPARE(d->txtMetaD->toPlainText(), QString("x > y"));
            QCOMPARE(d->txtMetaK->toPlainText(), QString("a, b"));
            QVERIFY(d->chkCache->isChecked());
            QCOMPARE(d->txtDelay->text(), QString("5"));
            QCOMPARE(d->txtTarget->text(), QString("next.htm"));
            // Ready to type a new title.
            QCOMPARE(d->focusWidget(), static_cast<QWidget *>(d->txtTitle));
        });
        // Exactly one dialog was shown, and no message appeared.
        QCOMPARE(f.ui().modalShown, QStringList({"formatDoc"}));
        QVERIFY(f.ui().messages.isEmpty());
    }

    // Finished with nothing changed writes every item back: the page stays
    // as it was, to the character, and so does the file it saves to.
    void finishedWithNothingChangedKeepsThePage()
    {
        QPlainTextEdit *text1 = open(everything);
        const QString before = sourceText(text1);
        withDialog([](formatDoc *d) { d->cmdFinished->click(); });
        QCOMPARE(sourceText(text1), before);
        // No undo step is recorded, so rewriting identical text leaves the editor's history
        // untouched.
        QVERIFY(!text1->document()->isUndoAvailable());
    }

    // An XHTML page opens: each tag ends at its own ">", "/" or not. A
    // typed quote is written as &quot; and comes back into the box as typed.
    void xhtmlPageAndATypedQuote()
    {
        QPlainTextEdit *text1 = open("<html><head><title>t</title>\r\n"
                                     "<meta name=\"author\" content=\"Ann\" />\r\n"
                                     "<link rel=\"stylesheet\" href=\"a.css\" />\r\n</head><body>\r\n</body></html>");
        withDialog([](formatDoc *d) {
            QCOMPARE(d->txtMetaA->text(), QString("Ann"));
            d->txtMetaA->setText("The \"best\"> page");
            d->txtMetaG->clear();
            d->cmdFinished->click();
        });
        QVERIFY(f.ui().messages.isEmpty());
        // Items the dialog writes come out in upper case (TITLE, META, BODY), while untouched tags
        // keep their case and their " />". The emptied generator box writes no generator META. The
        // quote becomes &quot; but ">" does not. Line ends read back as "\n".
        QCOMPARE(sourceText(text1), QString("<html><head><TITLE>t</TITLE>\n"
                                            "<META NAME=\"Author\" CONTENT=\"The &quot;best&quot;> page\" />\n"
                                            "<link rel=\"stylesheet\" href=\"a.css\" />\n</head><BODY>\n</body></html>"));
        // Reopening shows that &quot; is read back into the box as a plain quote.
        withDialog([](formatDoc *d) {
            QCOMPARE(d->txtMetaA->text(), QString("The \"best\"> page"));
            d->cmdCancel->click();
        });
        QVERIFY(f.ui().messages.isEmpty());
    }

    // A blank page with the default settings: the missing title is
    // reported, and Finished writes the generator, the title and BODY in
    // one undo step.
    void blankPage()
    {
        QPlainTextEdit *text1 = open("<HTML><HEAD></HEAD><BODY>x</BODY></HTML>");
        withDialog([](formatDoc *d) {
            QVERIFY(d->txtTitle->text().isEmpty());
            QCOMPARE(d->txtMetaG->text(), QString("Tagloom 32-bit HTML Editor"));
            QVERIFY(d->txtMetaA->text().isEmpty());
            QCOMPARE(d->txtBgGraphic->text(), QString("(none)"));
            QCOMPARE(d->txtOnLoad->text(), QString("(none)"));
            for (QLineEdit *box : d->txtColor)
                QCOMPARE(box->text(), QString("(n/a)"));
            d->txtTitle->setText("Hello");
            d->cmdFinished->click();
        });
        // One critical message and one beep report the missing title. The new title is still
        // inserted at the cursor, which sits at the start of the page.
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(f.ui().lastMessage().title, QString("Formatting error encountered"));
        QCOMPARE(f.ui().lastMessage().text,
                 QString("There are no <TITLE></TITLE> tags in this document.\r\nAll HTML files must have a title\r\n\r\n"
                         "Your new title will appear wherever your \r\ncursor is located at this time.  You will have to "
                         "cut \r\nand paste it into the <HEAD> section manually."));
        QCOMPARE(f.ui().beeps, 1);
        // The generator META goes just before "</HEAD>". The next lines show that a single undo
        // brings back the whole original page.
        QCOMPARE(sourceText(text1), QString("<TITLE>Hello</TITLE>\n<HTML><HEAD>\n<META NAME=\"Generator\" "
                                            "CONTENT=\"Tagloom 32-bit HTML Editor\"></HEAD><BODY>x</BODY></HTML>"));
        text1->undo();
        QCOMPARE(sourceText(text1), QString("<HTML><HEAD></HEAD><BODY>x</BODY></HTML>"));
    }

    // Author is filled with the saved user name only when prefillAuthor is exactly "True". The
    // generator is filled only when prefillProgram is not saved at all: "False" and "TRUE" both
    // leave it empty.
    void prefilledFromTheSettings_data()
    {
        QTest::addColumn<QString>("prefillAuthor");
        QTest::addColumn<QString>("prefillProgram");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("generator");
        QTest::newRow("defaults") << "" << "" << "" << "Tagloom 32-bit HTML Editor";
        QTest::newRow("author on") << "True" << "False" << "Zoe" << "";
        QTest::newRow("not exactly True") << "true" << "TRUE" << "" << "";
    }
    void prefilledFromTheSettings()
    {
        QFETCH(QString, prefillAuthor);
        QFETCH(QString, prefillProgram);
        QFETCH(QString, author);
        QFETCH(QString, generator);
        SettingsStore::saveSetting("User", "name", "Zoe");
        // An empty column means the setting is never saved, which is different from saving an
        // empty string.
        if (!prefillAuthor.isEmpty())
            SettingsStore::saveSetting("User", "prefillAuthor", prefillAuthor);
        if (!prefillProgram.isEmpty())
            SettingsStore::saveSetting("User", "prefillProgram", prefillProgram);
        open("<TITLE>t</TITLE>");
        withDialog([&](formatDoc *d) {
            QCOMPARE(d->txtMetaA->text(), author);
            QCOMPARE(d->txtMetaG->text(), generator);
        });
    }

    // An item that is not closed keeps the dialog from opening; every
    // item is still read and reported.
    void notClosedItemsStopTheDialog()
    {
        // Two unclosed items each get their own exclamation message and beep, in page order, and
        // the dialog is never shown. The META message quotes the tag up to its open CONTENT quote.
        QPlainTextEdit *text1 = open("<META NAME=\"Author\" CONTENT=\"Ann\n<TITLE>abc<B></TITLE><BODY>");
        bool shown = false;
        withDialog([&](formatDoc *) { shown = true; });
        QVERIFY(!shown);
        QVERIFY(!TLForm::loadedForm("formatDoc"));
        QVERIFY(!abortFormLoad);
        QStringList messages;
        for (const MessageRequest &m : f.ui().messages)
            messages << m.title + ": " + m.text;
        QCOMPARE(messages, QStringList({"Tag not closed: <META NAME=\"Author\" CONTENT=\" is not closed properly. Operation aborted",
                                        "Tag not closed: <TITLE> is not closed properly. Operation aborted"}));
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
        QCOMPARE(f.ui().beeps, 2);
        QVERIFY(!text1->document()->isUndoAvailable());
        // The driver was never used, so it is removed here rather than left queued for the next
        // dialog.
        f.ui().modalDrivers.clear();
    }

    // Finishing with only one redirect field filled keeps the dialog open on the Meta Data tab. It
    // shows "Incomplete values", puts focus on the empty field and leaves the page untouched.
    void redirectNeedsBothFields_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("focused");
        QTest::newRow("delay only") << "5" << "" << "txtTarget";
        QTest::newRow("target only") << "" << "a.htm" << "txtDelay";
    }
    void redirectNeedsBothFields()
    {
        QFETCH(QString, delay);
        QFETCH(QString, target);
        QFETCH(QString, focused);
        QPlainTextEdit *text1 = open("<TITLE>t</TITLE><BODY>");
        const QString before = sourceText(text1);
        withDialog([&](formatDoc *d) {
            d->txtDelay->setText(delay);
            d->txtTarget->setText(target);
            d->cmdFinished->click();
            QVERIFY(d->isFormLoaded());
            QCOMPARE(d->SSTab1->currentIndex(), 1);
            QCOMPARE(f.ui().lastMessage().title, QString("Incomplete values"));
            QCOMPARE(f.ui().lastMessage().text, QString("Both the target and the delay fields must contain values in "
                                                        "order to create a valid redirect."));
            QCOMPARE(d->focusWidget()->objectName(), focused);
            QCOMPARE(sourceText(text1), before);
            // Filled both: written.
            d->txtDelay->setText("5");
            d->txtTarget->setText("a.htm");
            d->cmdFinished->click();
            QVERIFY(!d->isFormLoaded());
        });
        // With no HEAD in the page, the Refresh META and then the generator META are placed at the
        // very top.
        QCOMPARE(sourceText(text1), QString("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=a.htm\">\n<META NAME=\"Generator\" "
                                            "CONTENT=\"Tagloom 32-bit HTML Editor\">\n<TITLE>t</TITLE><BODY>"));
    }

    // The delay takes digits; Backspace and Delete edit it as in any box.
    void delayTakesDigits()
    {
        open("<TITLE>t</TITLE>");
        withDialog([](formatDoc *d) {
            d->SSTab1->setCurrentIndex(1);
            d->txtDelay->setFocus();
            // Letters, spaces and semicolons are dropped as they are typed, so only "123" remains.
            QTest::keyClicks(d->txtDelay, "1a2 ;3");
            QCOMPARE(d->txtDelay->text(), QString("123"));
            QTest::keyClick(d->txtDelay, Qt::Key_Backspace);
            QCOMPARE(d->txtDelay->text(), QString("12"));
            QTest::keyClick(d->txtDelay, Qt::Key_Home);
            // Home then Delete removes the leading "1" of "12".
            QTest::keyClick(d->txtDelay, Qt::Key_Delete);
            QCOMPARE(d->txtDelay->text(), QString("2"));
        });
    }

    void colorsAndTheBackgroundByDoubleClick()
    {
        // With LCase set to "True", the chosen background path is written in lower case and
        // relative to the page's folder.
        SettingsStore::saveSetting("User", "LCase", "True");
        QVERIFY(QDir(f.dir.path()).mkpath("Pics"));
        const QString image = f.write("Pics/Back.GIF", "GIF89a");
        QPlainTextEdit *text1 = open("<TITLE>t</TITLE><BODY>");
        // Color answers are used in order, one per double-click. 0x0000FF is shown as "#FF0000",
        // so the picker's value holds red in its low byte while the HTML form puts red first.
        f.ui().colorAnswers.push_back(0x0000FFL);  // red
        // No answer means the pick was cancelled, so the TEXT box keeps "(n/a)" and writes
        // nothing.
        f.ui().colorAnswers.push_back(std::nullopt);  // cancelled
        f.ui().answerFiles({image});
        withDialog([](formatDoc *d) {
            QTest::mouseDClick(d->txtColor[4], Qt::LeftButton);
            QCOMPARE(d->txtColor[4]->text(), QString("#FF0000"));
            QCOMPARE(d->txtColor[4]->palette().color(QPalette::Window), QColor(255, 0, 0));
            QTest::mouseDClick(d->txtColor[0], Qt::LeftButton);
            QCOMPARE(d->txtColor[0]->text(), QString("(n/a)"));
            QTest::mouseDClick(d->txtBgGraphic, Qt::LeftButton);
            QCOMPARE(d->txtBgGraphic->text(), QString("pics/back.gif"));
            d->cmdFinished->click();
        });
        QVERIFY(f.ui().messages.isEmpty());
        QCOMPARE(f.ui().fileDialogs.size(), 1);
        QCOMPARE(f.ui().fileDialogs[0].title, QString("Select and image file"));
        // BODY receives BACKGROUND and then BGCOLOR. Boxes still at "(n/a)" add no attribute.
        QCOMPARE(sourceText(text1), QString("<META NAME=\"Generator\" CONTENT=\"Tagloom 32-bit HTML Editor\">\n"
                                            "<TITLE>t</TITLE><BODY BACKGROUND=\"pics/back.gif\" BGCOLOR=\"#FF0000\">"));
    }

    void cancelWritesNothing()
    {
        QPlainTextEdit *text1 = open("<TITLE>t</TITLE>x");
        withDialog([](formatDoc *d) {
            d->txtTitle->setText("New");
            // Cancel discards the title typed into the box.
            d->cmdCancel->click();
        });
        QCOMPARE(sourceText(text1), QString("<TITLE>t</TITLE>x"));
    }

    void helpOpensItsPage()
    {
        open("<TITLE>t</TITLE>");
        QStringList topics;
        // The hook keeps only the text after the last "::/", so just the page name is compared. It
        // is reset afterwards so that later tests use the default viewer.
        setHelpViewerHook([&topics](QWidget *, const QString &topic) { topics << topic.section("::/", -1); });
        withDialog([](formatDoc *d) { d->cmdHelp->click(); });
        setHelpViewerHook({});
        QCOMPARE(topics, QStringList({"25.html"}));
    }
};

// QTEST_MAIN creates an application object, which these widget-based tests need.
QTEST_MAIN(TestFormatDoc)
#include "test_format_doc.moc"
