// The Scratch Pad: what "Send to Scratch Pad" puts in it, its menu, saving
// its text, and the question that keeps its text from being lost.

#include "CDocument.h"
#include "Common.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "TLForm.h"
#include "frmScratchPad.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Tests the Scratch Pad window through a main-window fixture whose scripted UI records every
// message box and file dialog and answers them from queued answers. Each test starts with
// t.setUp() and ends with t.tearDown(). The pad is opened by the helpers toolbar button and found
// again through TLForm::loadedForm, so a test can check that there is only ever one pad. The tests
// cover text sent from a document, the Edit menu, saving, and the close question raised by the
// close button, Escape and the main window's exit. The metatype declarations let MsgAnswer and
// lists of it be data columns.
Q_DECLARE_METATYPE(MsgAnswer)
Q_DECLARE_METATYPE(QList<MsgAnswer>)

namespace {

// Exact text of the pad's close question, so tests can tell it apart from a document's question.
const QString closeQuestion =
    QStringLiteral("The scratch pad contents have changed. Would you like to save before closing?");

// Gives null when no form of that name is loaded, so tests use it both to find the pad and to
// prove it closed.
frmScratchPad *loadedPad()
{
    return qobject_cast<frmScratchPad *>(TLForm::loadedForm("frmScratchPad"));
}

} // namespace

// Every private slot is one test case; t owns the main window w, the temporary folder t.dir and
// the scripted UI records.
class TestScratchPad : public QObject {
    Q_OBJECT
    MainWindowFixture t;

    // The pad as the helpers toolbar's button opens it.
    frmScratchPad *openPad()
    {
        // Triggering the "sp" action opens the pad, or returns to the one already open.
        t.w->button("Toolbar2", "sp")->trigger();
        frmScratchPad *pad = loadedPad();
        // Stops the whole run, because every test that calls this goes on to use the pad.
        if (!pad)
            qFatal("the scratch pad did not open");
        return pad;
    }
    // Text is set directly rather than typed; cancelledSaveChangesNothing shows that this alone
    // leaves contentsChanged set. Clearing the records afterwards means later checks see only
    // messages from the action under test.
    frmScratchPad *padHolding(const QString &text)
    {
        frmScratchPad *pad = openPad();
        pad->spRTF1->setPlainText(text);
        t.ui().clearRecords();
        return pad;
    }

private slots:
    void init() { t.setUp(); }
    // Removes any help hook a test installed, so it cannot catch help requests in a later test.
    void cleanup()
    {
        setHelpViewerHook({});
        t.tearDown();
    }

    void opensModelessAndOnce()
    {
        frmScratchPad *pad = openPad();
        QCOMPARE(pad->windowTitle(), QString("Scratch Pad"));
        QVERIFY(pad->isVisible());
        QVERIFY(!pad->isModal());
        QCOMPARE(pad->parentWidget(), static_cast<QWidget *>(t.w));
        QVERIFY(pad->spRTF1->toPlainText().isEmpty());
        QCOMPARE(pad->cmdEdit->text(), QString("&Edit"));
        pad->spRTF1->setPlainText("kept");
        // A second trigger must bring back the same pad and keep its text, not open a new one.
        t.w->button("Toolbar2", "sp")->trigger();
        QCOMPARE(loadedPad(), pad);
        QCOMPARE(pad->spRTF1->toPlainText(), QString("kept"));
        QStringList items;
        // Separators become "-" and other entries "objectName=text", so one comparison checks
        // order, names and captions.
        for (QAction *a : pad->mnusp->actions())
            items << (a->isSeparator() ? QString("-") : a->objectName() + "=" + a->text());
        QCOMPARE(items, QStringList({"mnusp_cut=Cut", "mnusp_copy=Copy", "mnusp_paste=Paste", "-",
                                     "mnusp_selAll=Select all", "-", "mnusp_clear=Clear contents", "-",
                                     "mnusp_save=Save contents"}));
    }

    void twoSendsIntoAnEmptyPad()
    {
        // Positions 0 to 5 select "first". A send into an empty pad still adds a blank-line break
        // first, giving "\n\nfirst".
        QPlainTextEdit *box = t.openSelected("doc.htm", "first line\r\nsecond\r\nthird", 0, 5);
        t.w->runMenuItem("mnuRClick_SendSP");
        frmScratchPad *pad = loadedPad();
        QVERIFY(pad);
        QCOMPARE(pad->spRTF1->toPlainText(), QString("\n\nfirst"));
        // A selection over a line end comes as it stands.
        MainWindowFixture::select(box, 11, 12);
        t.w->runMenuItem("mnuRClick_SendSP");
        QCOMPARE(loadedPad(), pad);
        // The second send follows the first with its own blank-line break.
        QCOMPARE(pad->spRTF1->toPlainText(), QString("\n\nfirst\n\nsecond\nthird"));
        // The document is left as it was.
        QCOMPARE(box->toPlainText(), QString("first line\nsecond\nthird"));
        // A send counts as a change, so closing now would ask.
        QVERIFY(pad->contentsChanged);
    }

    // The pad's text stays as it is: a send is added as one edit, which
    // one undo takes back, and no-break spaces are kept, in the pad and in
    // the file Save contents writes.
    void sendKeepsThePadAsItIs()
    {
        // Comparisons go through sourceText so the no-break space is checked as itself.
        const QString nbsp(QChar(0x00A0));
        frmScratchPad *pad = openPad();
        QTest::keyClicks(pad->spRTF1, "a" + nbsp + "b");
        QTest::keyClick(pad->spRTF1, Qt::Key_Return);
        QTest::keyClicks(pad->spRTF1, "x");
        const QString typed = "a" + nbsp + "b\nx";
        QCOMPARE(sourceText(pad->spRTF1), typed);
        // The bytes are UTF-8, so positions 0 to 3 cover "c", the no-break space and "d", and
        // nothing of " rest".
        t.openSelected("doc.htm", "c\xc2\xa0" "d rest", 0, 3);
        t.w->runMenuItem("mnuRClick_SendSP");
        QCOMPARE(loadedPad(), pad);
        QCOMPARE(sourceText(pad->spRTF1), typed + "\n\nc" + nbsp + "d");
        // After a send the cursor sits at the end of the pad's text.
        QCOMPARE(pad->spRTF1->textCursor().position(), int(sourceText(pad->spRTF1).size()));

        const QString target = t.dir.filePath("pad.txt");
        // Queues the path the next save dialog returns.
        t.ui().answerFiles({target});
        pad->mnusp_save->trigger();
        // Line ends are written as CRLF, and the no-break space as its UTF-8 bytes c2 a0.
        QCOMPARE(readBytes(target), QByteArray("a\xc2\xa0" "b\r\nx\r\n\r\nc\xc2\xa0" "d"));

        // A single undo takes back the whole send but not the typing before it.
        pad->spRTF1->undo();
        QCOMPARE(sourceText(pad->spRTF1), typed);
        QVERIFY(pad->spRTF1->document()->isUndoAvailable());  // the typing is still there to undo
    }

    void saveContentsNeedsText()
    {
        frmScratchPad *pad = openPad();
        // With the pad empty, the Edit button's menu has Save contents disabled.
        QTest::mouseClick(pad->cmdEdit, Qt::LeftButton);
        QVERIFY(!pad->mnusp_save->isEnabled());
        // The menu is hidden before typing so the keys reach the text box.
        pad->mnusp->hide();
        QTest::keyClicks(pad->spRTF1, "x");
        QTest::mouseClick(pad->cmdEdit, Qt::LeftButton);
        QVERIFY(pad->mnusp_save->isEnabled());
        // QTRY waits for the popup to show after the click.
        QTRY_VERIFY(pad->mnusp->isVisible());
        pad->mnusp->hide();
    }

    void saveWritesTheText()
    {
        SettingsStore::saveSetting("User", "DFilter", "3");
        // The é is written as UTF-8 c3 a9, and "\n" becomes "\r\n".
        frmScratchPad *pad = padHolding("one\ntwo \u00e9");
        const QString target = t.dir.filePath("notes/pad.txt");
        QDir().mkpath(t.dir.filePath("notes"));
        // An existing file is replaced, not added to.
        writeBytes(target, "old text that is replaced");
        t.ui().answerFiles({target});
        pad->mnusp_save->trigger();
        QCOMPARE(readBytes(target), QByteArray("one\r\ntwo \xc3\xa9"));
        QVERIFY(!pad->contentsChanged);
        // After a save, lastDirectory is the folder of the saved file.
        QCOMPARE(lastDirectory, t.dir.filePath("notes"));
        const FileDialogRequest &asked = t.ui().fileDialogs.last();
        QCOMPARE(asked.kind, FileDialogKind::Save);
        QCOMPARE(asked.title, QString("Save HTML file as"));
        QVERIFY(asked.overwritePrompt);
        QCOMPARE(asked.filterIndex, 3);  // entry DFilter + 1 of the list: 3 counted from 0
        // Closing right after the save asks nothing.
        QPointer<frmScratchPad> guardPad(pad);
        QVERIFY(pad->close());
        QVERIFY(t.ui().messages.isEmpty());
        QTRY_VERIFY(!guardPad);
    }

    void cancelledSaveChangesNothing()
    {
        frmScratchPad *pad = padHolding("text");
        // Makes the next file dialog come back cancelled.
        t.ui().cancelFileDialog();
        const QString before = lastDirectory;
        pad->mnusp_save->trigger();
        QVERIFY(pad->contentsChanged);
        QCOMPARE(lastDirectory, before);
        QVERIFY(t.ui().messages.isEmpty());
    }

    void closingWithChangedText_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<QString>("saveTo");  // "" cancels the save dialog
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("Yes, saved") << MsgAnswer::Yes << "saved.txt" << true << true;
        QTest::newRow("Yes, save cancelled") << MsgAnswer::Yes << "" << false << false;
        // The folder is never created, so the write fails and the failure is reported as a second
        // message.
        QTest::newRow("Yes, save failed") << MsgAnswer::Yes << "no such folder/saved.txt" << false << false;
        QTest::newRow("No") << MsgAnswer::No << "" << true << false;
        QTest::newRow("Cancel") << MsgAnswer::Cancel << "" << false << false;
    }
    void closingWithChangedText()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        frmScratchPad *pad = openPad();
        QTest::keyClicks(pad->spRTF1, "notes");
        t.ui().clearRecords();
        t.ui().msgAnswers.push_back(answer);
        // With saveTo empty this is the temporary folder itself, which exists; that is why the
        // written check also needs a non-empty saveTo.
        const QString target = t.dir.filePath(saveTo);
        if (answer == MsgAnswer::Yes) {
            if (saveTo.isEmpty())
                t.ui().cancelFileDialog();
            else
                t.ui().answerFiles({target});
        }
        // Tracks whether the pad is deleted after a close that succeeds.
        QPointer<frmScratchPad> still(pad);
        QCOMPARE(pad->close(), closes);

        // The first recorded message is always the pad's close question, whatever the answer.
        const MessageRequest &asked = t.ui().messages.first();
        QCOMPARE(asked.text, closeQuestion);
        QCOMPARE(asked.title, QString("Text Changed"));
        QCOMPARE(asked.buttons, MsgButtons::YesNoCancel);
        QCOMPARE(asked.icon, MsgIcon::Question);
        // The message box is the first log entry, so no beep comes before the question.
        QCOMPARE(t.ui().log.first(), QString("msgbox Text Changed"));  // no beep before it
        QCOMPARE(QFile::exists(target) && !saveTo.isEmpty(), written);
        if (written)
            QCOMPARE(readBytes(target), QByteArray("notes"));
        if (saveTo.contains("no such folder"))
            QCOMPARE(t.ui().messages.size(), 2);  // the failure is reported
        else
            QCOMPARE(t.ui().messages.size(), 1);
        if (closes) {
            QVERIFY(!loadedPad());
            QTRY_VERIFY(!still);
        } else {
            QCOMPARE(loadedPad(), pad);
            QVERIFY(pad->isVisible());
            QCOMPARE(pad->spRTF1->toPlainText(), QString("notes"));
            QVERIFY(pad->contentsChanged);
        }
    }

    // The pad is empty after Clear contents, yet closing still asks.
    void clearedPadStillAsks()
    {
        frmScratchPad *pad = openPad();
        t.ui().clearRecords();
        pad->mnusp_clear->trigger();
        t.ui().msgAnswers.push_back(MsgAnswer::Cancel);
        QVERIFY(!pad->close());
        QCOMPARE(t.ui().messages.size(), 1);
        QCOMPARE(t.ui().lastMessage().text, closeQuestion);
    }

    void escapeAsksToo()
    {
        frmScratchPad *pad = padHolding("x");
        // Set directly so the question depends only on the flag.
        pad->contentsChanged = true;
        t.ui().msgAnswers.push_back(MsgAnswer::Cancel);
        QTest::keyClick(pad, Qt::Key_Escape);
        QCOMPARE(t.ui().messages.size(), 1);
        QCOMPARE(loadedPad(), pad);
    }

    // Escape typed in the pad itself goes through the closing question:
    // No closes the pad, Cancel keeps it with its text.
    void escapeFromThePadsTextAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("No") << int(MsgAnswer::No) << true;
        QTest::newRow("Cancel") << int(MsgAnswer::Cancel) << false;
    }
    void escapeFromThePadsTextAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        frmScratchPad *pad = openPad();
        // Lets activation and focus settle, because typeText and pressKey send to whatever widget
        // has focus.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), pad);
        QCOMPARE(QApplication::focusWidget(), pad->spRTF1);
        typeText("notes");
        t.ui().clearRecords();
        t.ui().msgAnswers.push_back(MsgAnswer(answer));
        pressKey(Qt::Key_Escape);
        QCOMPARE(t.ui().messages.size(), 1);
        QCOMPARE(t.ui().lastMessage().title, QString("Text Changed"));
        if (closes) {
            QVERIFY(!loadedPad());
        } else {
            QCOMPARE(loadedPad(), pad);
            QCOMPARE(pad->spRTF1->toPlainText(), QString("notes"));
        }
    }

    // One changed document plus a changed pad: the document's question comes first, then the
    // pad's.
    void shutDownAsksAfterTheDocuments()
    {
        QPlainTextEdit *box = t.openText("doc.htm", "text");
        QTest::keyClicks(box, "more ");
        frmScratchPad *pad = openPad();
        QTest::keyClicks(pad->spRTF1, "notes");
        t.ui().clearRecords();
        // No to the document's question, Cancel to the pad's.
        t.ui().msgAnswers = {MsgAnswer::No, MsgAnswer::Cancel};
        // close() returns false as soon as any question ends in Cancel.
        QVERIFY(!t.w->close());
        QCOMPARE(t.ui().messages.size(), 2);
        QVERIFY(t.ui().messages.at(0).title != QString("Text Changed"));
        QCOMPARE(t.ui().messages.at(1).title, QString("Text Changed"));
        QVERIFY(t.w->isVisible());
        QCOMPARE(loadedPad(), pad);
        QVERIFY(mainWindowLink());  // the main window did not unload
        // Nothing closed: the document answered No is still open, changed.
        QCOMPARE(t.w->MDIClient->subWindowList().size(), 1);
        QCOMPARE(t.w->activeSourceBox(), box);
        QCOMPARE(box->toPlainText(), QString("more text"));

        // The next exit asks again. A Yes whose save is cancelled stops it
        // too; No lets it end.
        t.ui().clearRecords();
        // No to the document and Yes to the pad; the pad's save dialog is cancelled, which stops
        // the exit again.
        t.ui().msgAnswers = {MsgAnswer::No, MsgAnswer::Yes};
        t.ui().cancelFileDialog();
        QVERIFY(!t.w->close());
        QCOMPARE(t.ui().messages.size(), 2);
        QCOMPARE(loadedPad(), pad);
        QCOMPARE(t.w->MDIClient->subWindowList().size(), 1);
        t.ui().msgAnswers = {MsgAnswer::No, MsgAnswer::No};
        QVERIFY(t.w->close());
        QVERIFY(!loadedPad());
        // The document was always answered No, so its file still holds the original text.
        QCOMPARE(readBytes(t.dir.filePath("doc.htm")), QByteArray("text"));
    }

    // Every question of the exit comes before anything closes: the
    // documents' in the order they were opened, then the pad's. A Cancel
    // anywhere leaves every window as it was, and the next exit asks all
    // again.
    void exitAsksEveryQuestionBeforeClosingAnything_data()
    {
        QTest::addColumn<QList<MsgAnswer>>("answers");  // first, third document, pad
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("firstSaved");
        // asked is how many questions come before the Cancel ends the exit; later answers in a row
        // are never used.
        QTest::newRow("Cancel at the second document")
            << QList<MsgAnswer>{MsgAnswer::No, MsgAnswer::Cancel} << 2 << false;
        QTest::newRow("Cancel at the pad") << QList<MsgAnswer>{MsgAnswer::No, MsgAnswer::No, MsgAnswer::Cancel} << 3
                                           << false;
        QTest::newRow("a document saved, Cancel at the pad")
            << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel} << 3 << true;
        QTest::newRow("Cancel at the first document") << QList<MsgAnswer>{MsgAnswer::Cancel} << 1 << false;
    }
    void exitAsksEveryQuestionBeforeClosingAnything()
    {
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(int, asked);
        QFETCH(bool, firstSaved);
        QPlainTextEdit *first = t.openText("first.htm", "one");
        QTest::keyClicks(first, "1");
        QPlainTextEdit *second = t.openText("second.htm", "two");  // unchanged: no question
        QPlainTextEdit *third = t.openText("third.htm", "three");
        QTest::keyClicks(third, "3");
        frmScratchPad *pad = openPad();
        QTest::keyClicks(pad->spRTF1, "notes");
        t.ui().clearRecords();
        // Copies the row's answers into the scripted UI's answer queue.
        t.ui().msgAnswers = {answers.begin(), answers.end()};

        QVERIFY(!t.w->close());
        QStringList titles;
        for (const MessageRequest &m : std::as_const(t.ui().messages))
            titles << (m.title == "Text Changed" ? QString("pad") : m.text.section('[', 1).section(']', 0, 0));
        const QStringList order = {t.dir.filePath("first.htm"), t.dir.filePath("third.htm"), "pad"};
        // The questions asked must be the first asked entries of the full order.
        QCOMPARE(titles, order.mid(0, asked));
        // Nothing closed, nothing lost.
        QCOMPARE(t.w->MDIClient->subWindowList().size(), 3);
        QVERIFY(mainWindowLink());
        QCOMPARE(loadedPad(), pad);
        QCOMPARE(pad->spRTF1->toPlainText(), QString("notes"));
        QCOMPARE(first->toPlainText(), QString("1one"));
        QCOMPARE(second->toPlainText(), QString("two"));
        QCOMPARE(third->toPlainText(), QString("3three"));
        // Yes to the first document saves it as "1one" even though the exit was then cancelled.
        QCOMPARE(readBytes(t.dir.filePath("first.htm")), firstSaved ? QByteArray("1one") : QByteArray("one"));
        QCOMPARE(readBytes(t.dir.filePath("third.htm")), QByteArray("three"));

        // The next exit asks every question again; No to all ends it.
        t.ui().clearRecords();
        t.ui().msgAnswers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
        QVERIFY(t.w->close());
        // A document saved in the first round asks no more, leaving two questions and one No still
        // queued.
        QCOMPARE(t.ui().messages.size(), firstSaved ? 2 : 3);
        QVERIFY(t.ui().msgAnswers.empty() == !firstSaved);
        QVERIFY(!loadedPad());
        // After a full exit the main window link is gone.
        QVERIFY(!mainWindowLink());
        QCOMPARE(readBytes(t.dir.filePath("third.htm")), QByteArray("three"));
    }

    void menuItemsWorkOnThePad()
    {
        frmScratchPad *pad = padHolding("alpha beta");
        pad->mnusp_selAll->trigger();
        QCOMPARE(pad->spRTF1->textCursor().selectedText(), QString("alpha beta"));
        // Cut empties the pad; each of the two pastes inserts the cut text again.
        pad->mnusp_cut->trigger();
        QCOMPARE(pad->spRTF1->toPlainText(), QString());
        pad->mnusp_paste->trigger();
        pad->mnusp_paste->trigger();
        QCOMPARE(pad->spRTF1->toPlainText(), QString("alpha betaalpha beta"));
    }

    void helpOpensItsPage()
    {
        QString asked;
        // The hook records the requested file-and-topic string instead of showing help.
        setHelpViewerHook([&](QWidget *, const QString &fileAndTopic) { asked = fileAndTopic; });
        frmScratchPad *pad = openPad();
        QTest::mouseClick(pad->cmdHelp, Qt::LeftButton);
        QCOMPARE(helpPageOf(asked), QString("39.html"));
        // The help page the button names must exist in the source tree's help data.
        QVERIFY(QFile::exists(QString::fromLocal8Bit(qgetenv("TAGLOOM_TEST_SOURCE_DIR")) + "/data/HTML Help/39.html"));
    }
};

QTEST_MAIN(TestScratchPad)
#include "test_scratch_pad.moc"
