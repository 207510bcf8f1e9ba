// The Find and Replace dialog on a real main window and real documents.

#include "CDocument.h"
#include "ClearOfHit.h"
#include "HelpWindow.h"
#include "Keyboard.h"
#include "SearchDialogFixture.h"
#include "SearchTarget.h"
#include "SourceBox.h"
#include "TLForm.h"
#include "SourceBox.h"
#include "findReplace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>
#include <functional>

// Registers MsgAnswer as a metatype so QTest data columns and QFETCH can carry it, as
// replaceOne_data and cancelDuringReplaceAll_data do.
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

// "controls on|&Close on|main on": the replace controls (all on, all off,
// or mixed), the close button's caption and state, the main window's.
QString stateOf(findReplace *d, QWidget *main)
{
    // Counts the enabled controls in the list of eight: 8 gives "on", 0 gives "off" and anything
    // between gives "mixed", so a test can tell a partly disabled dialog from a wholly idle or
    // wholly busy one.
    int on = 0;
    // cmdClose is left out of this list because its caption and state are reported on their own;
    // during a run it reads "&Cancel" and stays enabled while these go off.
    const QList<QWidget *> controls = {d->txtFindText, d->txtReplace, d->chkWithin, d->chkWord,
                                       d->chkCase,     d->cmdReplaceOne, d->cmdReplaceAll, d->cmdHelp};
    for (QWidget *control : controls)
        on += control->isEnabled();
    const QString controlState = on == controls.size() ? "on" : on == 0 ? "off" : "mixed";
    // An idle dialog on an enabled main window gives "controls on|&Close on|main on".
    return QStringLiteral("controls %1|%2 %3|main %4")
        .arg(controlState, d->cmdClose->text(), d->cmdClose->isEnabled() ? "on" : "off",
             main->isEnabled() ? "on" : "off");
}

} // namespace

// Every test works on the fixture f, set up fresh by init and torn down by cleanup; tests click
// real buttons, script the answers to message boxes through msgAnswers and onMessage, and then
// read the boxes that were shown from messages and log.
class TestFindReplace : public QObject {
    Q_OBJECT
    SearchDialogFixture f;

    // Edit > Find and Replace, as the user opens it.
    findReplace *showDialog()
    {
        // Goes through the main window's menu action and finds the dialog by its object name, so
        // the dialog is opened by the same route a user takes.
        return f.showFromMenu<findReplace>("mnuEdit_FindReplace", "findReplace");
    }

    // Sets the anchor at start and moves the position to start + length, so the selection runs
    // forward; select(box, 3, 5) on "ab ab ab ab" covers the middle "ab ab".
    static void select(QPlainTextEdit *box, int start, int length)
    {
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }

    // The count box's text, or "" when there was none.
    QString countBox()
    {
        // Scans every recorded message rather than only the last, because a run can show other
        // boxes, such as the cancel question, before the count; the first match wins.
        for (const MessageRequest &m : f.ui().messages)
            if (m.text.endsWith(" replacements made."))
                return m.text;
        return {};
    }

    // Clicks Cancel on the running dialog the nth time events are handled.
    struct MidRun {
        // With an interval of 0 the timer fires each time the event loop gets to run, so ticks
        // counts how often the running dialog let events through.
        QTimer timer;
        int ticks = 0;
        // Keeps stateOf's result as seen inside the action, because by the time the run ends the
        // dialog is idle again.
        QString stateSeen;
    };
    void atTick(MidRun &midRun, int tick, const std::function<void()> &action)
    {
        // The connected lambda holds midRun by reference, so midRun must outlive the run; the
        // tests meet this by declaring it on the stack and clicking synchronously.
        midRun.timer.setInterval(0);
        connect(&midRun.timer, &QTimer::timeout, this, [&midRun, tick, action] {
            // The timer stops before the action, so a nested event loop started by the action (a
            // message box, a click) cannot fire it again and run the action twice.
            if (++midRun.ticks == tick) {
                midRun.timer.stop();
                action();
            }
        });
        midRun.timer.start();
    }

private slots:
    void init() { f.setUp(); }
    void cleanup()
    {
        f.tearDown();
        // Every test, including those that end in cancel or error, must leave no override cursor
        // set.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void replaceAll_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("selStart");  // -1: no range
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        // Each of the three "a" becomes "aa" once and the search carries on after the inserted
        // text, so the result is six a's, not an endless run.
        QTest::newRow("inserted text is not searched again")
            << QByteArray("aaa") << -1 << 0 << false << false << "a" << "aa" << "aaaaaa" << 3;
        QTest::newRow("an empty replacement deletes")
            << QByteArray("<B>x</B><B>y</B>") << -1 << 0 << false << false << "<B>" << "" << "x</B>y</B>" << 2;
        // The selection 3..8 covers the second and third "ab"; the hits at 0 and 9 lie outside it
        // and stay.
        QTest::newRow("within a selection, longer") << QByteArray("ab ab ab ab") << 3 << 5 << false << false << "ab"
                                                    << "long" << "ab long long ab" << 2;
        QTest::newRow("within a selection, shorter") << QByteArray("ab ab ab ab") << 3 << 5 << false << false
                                                     << "ab" << "z" << "ab z z ab" << 2;
        // The selection 2..5 covers "aba"; the hit at 2 lies wholly inside and becomes X, while
        // the hit at 4 runs past the end at 5 and stays, giving "ab" + "X" + "abab".
        QTest::newRow("a hit across the selection's end stays")
            << QByteArray("abababab") << 2 << 3 << false << false << "ab" << "X" << "abXabab" << 1;
        QTest::newRow("whole word") << QByteArray("cat concat cat") << -1 << 0 << true << false << "cat" << "dog"
                                    << "dog concat dog" << 2;
        QTest::newRow("match case") << QByteArray("Cat cat") << -1 << 0 << false << true << "cat" << "dog"
                                    << "Cat dog" << 1;
        QTest::newRow("any case") << QByteArray("Cat cat") << -1 << 0 << false << false << "cat" << "dog"
                                  << "dog dog" << 2;
        // The box shows CR LF as one "\n", so a find text with "\n" matches across the line break,
        // and both lines become one "c".
        QTest::newRow("two lines of a CR LF file") << QByteArray("a\r\nb\r\na\r\nb\r\n") << -1 << 0 << false
                                                   << false << "a\nb" << "c" << "c\nc\n" << 2;
        QTest::newRow("nothing found") << QByteArray("abc") << -1 << 0 << false << false << "z" << "y" << "abc" << 0;
    }
    void replaceAll()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QFETCH(int, count);
        QPlainTextEdit *box = f.openDocument(text);
        findReplace *dialog = showDialog();
        // A selStart of -1 leaves "within" unchecked, so the whole document is searched.
        if (selStart >= 0) {
            select(box, selStart, selLength);
            dialog->chkWithin->setChecked(true);
        }
        dialog->chkWord->setChecked(wholeWord);
        dialog->chkCase->setChecked(matchCase);
        dialog->txtFindText->setPlainText(what);
        dialog->txtReplace->setPlainText(with);
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        QCOMPARE(sourceText(box), result);
        // Only one message box was shown, the count, so no beep and no other question came.
        QCOMPARE(f.ui().log, QStringList({"msgbox Find and Replace"}));
        const MessageRequest &message = f.ui().lastMessage();
        QCOMPARE(message.text, QString::number(count) + " replacements made.");
        QCOMPARE(message.icon, MsgIcon::Information);
        QCOMPARE(stateOf(dialog, f.w), QString("controls on|&Close on|main on"));
        // After Replace All no hit is left selected and foundPos is back at -1.
        QVERIFY(!box->textCursor().hasSelection());
        QCOMPARE(dialog->foundPos, -1);
    }

    // Replacements bring the file's own line ends; the rest keep theirs.
    void theFileKeepsItsLineEnds()
    {
        // The box shows only "\n"; on save each line end, including those that came from "2\n2",
        // is written as CR LF.
        QPlainTextEdit *box = f.openDocument("one two\r\nthree two\r\n");
        findReplace *dialog = showDialog();
        dialog->txtFindText->setPlainText("two");
        dialog->txtReplace->setPlainText("2\n2");
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        QCOMPARE(sourceText(box), QString("one 2\n2\nthree 2\n2\n"));
        // Saves through the menu action; the first document opened by the fixture is saved as
        // doc1.html in its directory.
        f.w->action("mnuFile_Save")->trigger();
        QFile saved(f.dir.filePath("doc1.html"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("one 2\r\n2\r\nthree 2\r\n2\r\n"));
    }

    void oneUndoUndoesTheRun()
    {
        QByteArray text;
        // Builds 300 lines with one "the" each; the replacement adds a line break per hit, so the
        // run makes 300 edits and 300 new lines.
        for (int i = 0; i < 300; ++i)
            text += "the line " + QByteArray::number(i) + "\n";
        QPlainTextEdit *box = f.openDocument(text);
        findReplace *dialog = showDialog();
        dialog->txtFindText->setPlainText("the");
        dialog->txtReplace->setPlainText("THE\n");
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        QCOMPARE(countBox(), QString("300 replacements made."));
        QCOMPARE(sourceText(box), QString::fromLatin1(text).replace("the", "THE\n"));
        // Closing the dialog should return focus to the document; QTRY waits for that, because the
        // focus change comes through the event loop.
        dialog->cmdClose->click();
        QTRY_VERIFY(box->hasFocus());
        // A single Ctrl+Z must restore the whole original text and leave nothing more to undo, so
        // the run counts as one undo step.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(sourceText(box), QString::fromLatin1(text));
        QVERIFY(!box->document()->isUndoAvailable());
    }

    void replaceOne_data()
    {
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("asked");  // where the hit was selected at each question
        using A = MsgAnswer;
        // After "a" at 0 becomes "bb" the later hits move on by one, from 2 and 4 to 3 and 5;
        // after No the third hit is still at 5.
        QTest::newRow("yes, no, yes") << QList<A>{A::Yes, A::No, A::Yes} << "bb a bb" << 2 << QList<int>{0, 3, 5};
        // With no replacements the hits stay at 0, 2 and 4.
        QTest::newRow("no at every hit") << QList<A>{A::No, A::No, A::No} << "a a a" << 0 << QList<int>{0, 2, 4};
        // Cancel at the first question ends the run at once, yet a count box with 0 is still
        // shown.
        QTest::newRow("cancel at the first") << QList<A>{A::Cancel} << "a a a" << 0 << QList<int>{0};
        QTest::newRow("yes, then cancel") << QList<A>{A::Yes, A::Cancel} << "bb a a" << 1 << QList<int>{0, 3};
    }
    void replaceOne()
    {
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(QString, result);
        QFETCH(int, count);
        QFETCH(QList<int>, asked);
        QPlainTextEdit *box = f.openDocument("a a a");
        findReplace *dialog = showDialog();
        dialog->txtFindText->setPlainText("a");
        dialog->txtReplace->setPlainText("bb");
        // The fixture gives these answers in order, one for each message box.
        for (MsgAnswer answer : answers)
            f.ui().msgAnswers.push_back(answer);
        QList<int> seen;
        // Called for every message box; only the replace question is checked, and at each one the
        // hit must be selected, the dialog, its close button and the main window disabled, and no
        // busy cursor shown while the user is asked.
        f.ui().onMessage = [&](const MessageRequest &m) {
            if (m.text != "Replace this instance?")
                return;
            QCOMPARE(m.icon, MsgIcon::Question);
            QCOMPARE(m.buttons, MsgButtons::YesNoCancel);
            QCOMPARE(m.title, QString("Find and Replace"));
            QCOMPARE(box->textCursor().selectedText(), QString("a"));
            QCOMPARE(stateOf(dialog, f.w), QString("controls off|&Close off|main off"));
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            seen << box->textCursor().selectionStart();
        };
        QTest::mouseClick(dialog->cmdReplaceOne, Qt::LeftButton);
        QCOMPARE(seen, asked);
        QCOMPARE(sourceText(box), result);
        QCOMPARE(countBox(), QString::number(count) + " replacements made.");
        QCOMPARE(stateOf(dialog, f.w), QString("controls on|&Close on|main on"));
    }

    // At each question the window stands off the hit it asks about, on
    // the screen.
    void replaceOneAsksWithTheHitInView()
    {
        // The first "word" is on the second line, where the dialog is placed below, so it must
        // move aside before the first question.
        QPlainTextEdit *box = f.openDocument("first line\nsecond line, a word\nthird line, a word");
        findReplace *dialog = showDialog();
        // Lets the dialog and the box lay out before cursorRect and mapToGlobal are measured.
        QCoreApplication::processEvents();
        QTextCursor second(box->document()->findBlockByNumber(1));
        // Puts the dialog's top left 20 pixels above and left of the second line's start, so it
        // covers that line.
        dialog->move(box->viewport()->mapToGlobal(box->cursorRect(second).topLeft()) - QPoint(20, 20));
        QCoreApplication::processEvents();
        dialog->txtFindText->setPlainText("word");
        dialog->txtReplace->setPlainText("WORD");
        // No to the hit on line two, Yes to the one on line three.
        f.ui().msgAnswers = {MsgAnswer::No, MsgAnswer::Yes};
        int asked = 0;
        f.ui().onMessage = [&](const MessageRequest &m) {
            if (m.text != "Replace this instance?")
                return;
            ++asked;
            // The selection's rectangle as given by shownSelection must not be empty, must not
            // meet the dialog's frame, and the frame must stay within the screen's available area.
            const QRect hit = shownSelection(box);
            QVERIFY(!hit.isEmpty());
            QVERIFY(!dialog->frameGeometry().intersects(hit));
            QVERIFY(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
        };
        QTest::mouseClick(dialog->cmdReplaceOne, Qt::LeftButton);
        QCOMPARE(asked, 2);
        QCOMPARE(sourceText(box), QString("first line\nsecond line, a word\nthird line, a WORD"));
    }

    // Cancel clicked while Replace All runs: the question comes at the next
    // hit; No runs on to the end, Yes keeps what was replaced so far.
    void cancelDuringReplaceAll_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("no: runs on") << MsgAnswer::No;
        QTest::newRow("yes: stops") << MsgAnswer::Yes;
    }
    void cancelDuringReplaceAll()
    {
        QFETCH(MsgAnswer, answer);
        const QString text = QString("a ").repeated(200);
        QPlainTextEdit *box = f.openDocument(text.toLatin1());
        findReplace *dialog = showDialog();
        // Set to 0 before the run, as in each test that clicks during a run, so its zero-interval
        // timer gets a turn while the run works.
        dialog->eventInterval = 0;
        dialog->txtFindText->setPlainText("a");
        dialog->txtReplace->setPlainText("b");
        f.ui().msgAnswers.push_back(answer);
        MidRun midRun;
        // On the fifth tick records the busy state (controls off, Close captioned &Cancel and
        // still enabled, main window off) and then clicks that button.
        atTick(midRun, 5, [&] {
            midRun.stateSeen = stateOf(dialog, f.w);
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
        });
        QString selectedAtQuestion;
        int questionAt = -1;
        // Records what is selected when the cancel question shows, which is the hit the run had
        // reached.
        f.ui().onMessage = [&](const MessageRequest &m) {
            if (m.title == "Confirm cancel") {
                selectedAtQuestion = box->textCursor().selectedText();
                questionAt = box->textCursor().selectionStart();
            }
        };
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        QCOMPARE(midRun.stateSeen, QString("controls off|&Cancel on|main off"));
        QCOMPARE(f.ui().messages.first().text, QString("Cancel find and replace?"));
        QCOMPARE(f.ui().messages.first().title, QString("Confirm cancel"));
        QCOMPARE(f.ui().messages.first().icon, MsgIcon::Question);
        QCOMPARE(f.ui().messages.first().buttons, MsgButtons::YesNo);
        QCOMPARE(selectedAtQuestion, QString("a"));
        const QString after = sourceText(box);
        // Each replaced "a" becomes one "b", so counting b's counts replacements; with Yes and,
        // say, 7 replaced, the text is "b " times 7 then "a " times 193, and the question was at
        // 14, since each pair is two characters.
        const int replaced = int(after.count('b'));
        if (answer == MsgAnswer::No) {
            QCOMPARE(replaced, 200);
        } else {
            QVERIFY(replaced > 0 && replaced < 200);
            QCOMPARE(after, QString("b ").repeated(replaced) + QString("a ").repeated(200 - replaced));
            // The hit asked about is the first one left.
            QCOMPARE(questionAt, 2 * replaced);
        }
        QCOMPARE(countBox(), QString::number(replaced) + " replacements made.");
        // Exactly two boxes: the cancel question and the count.
        QCOMPARE(f.ui().messages.size(), 2);
        QCOMPARE(stateOf(dialog, f.w), QString("controls on|&Close on|main on"));
    }

    // A text read in many pieces: the question comes at the hit after the
    // click, that hit stays, and nothing else is lost or doubled; also when
    // Cancel is clicked once the first replacements show in the box.
    void cancelInALargeText_data()
    {
        QTest::addColumn<bool>("onceChanged");
        QTest::newRow("halfway through the hits") << false;
        QTest::newRow("once replacements show") << true;
    }
    void cancelInALargeText()
    {
        QFETCH(bool, onceChanged);
        const QString line = "<P>the roses in the garden grow near the old wall, and the path leads there.</P>\n";
        // Repeats whole lines only, so the text is at most twice kReplaceInBoxStretch characters
        // long.
        const QString text = line.repeated(2 * kReplaceInBoxStretch / int(line.size()));
        QPlainTextEdit *box = f.openDocument(text.toLatin1());
        findReplace *dialog = showDialog();
        dialog->eventInterval = 0;
        dialog->txtFindText->setPlainText("the");
        dialog->txtReplace->setPlainText("THE");
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        int questionAt = -1;
        f.ui().onMessage = [&](const MessageRequest &m) {
            if (m.title == "Confirm cancel")
                questionAt = box->textCursor().selectionStart();
        };
        MidRun midRun;
        const auto clickCancel = [&] { QTest::mouseClick(dialog->cmdClose, Qt::LeftButton); };
        // In the first mode Cancel is clicked on the first tick where the box's document reports a
        // change, that is once replacements have been written to it.
        if (onceChanged) {
            midRun.timer.setInterval(0);
            connect(&midRun.timer, &QTimer::timeout, this, [&] {
                if (box->document()->isModified()) {
                    midRun.timer.stop();
                    clickCancel();
                }
            });
            midRun.timer.start();
        } else {
            // count("the") also counts the "the" in "there", matching the search, which is not for
            // whole words; Cancel comes at the tick equal to half that count.
            atTick(midRun, int(text.count("the")) / 2, clickCancel);
        }
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        const QString after = sourceText(box);
        QVERIFY(questionAt > 0);
        // The first "the" left must be the hit that was asked about, every hit before it replaced,
        // and the text from it on unchanged.
        QCOMPARE(after.indexOf("the"), questionAt);
        QCOMPARE(after.left(questionAt), text.left(questionAt).replace("the", "THE"));
        QCOMPARE(after.mid(questionAt), text.mid(questionAt));
        // The count box reports exactly the hits that became "THE".
        QCOMPARE(countBox(), QString::number(after.count("THE")) + " replacements made.");
    }

    // Keys typed into the document while a run writes it are refused: the
    // run places its edits by where they were when it read the text, and a
    // character typed in between would send every later edit to the wrong
    // place. After the run the document takes keys again.
    void typingDuringARun()
    {
        const QString line = "<P>the roses in the garden grow near the old wall, and the path leads there.</P>\n";
        const QString text = line.repeated(3 * kReplaceInBoxStretch / int(line.size()));
        QPlainTextEdit *box = f.openDocument(text.toLatin1());
        findReplace *dialog = showDialog();
        dialog->eventInterval = 0;
        dialog->txtFindText->setPlainText("the");
        dialog->txtReplace->setPlainText("THE");
        bool typed = false;
        QTimer timer;
        timer.setInterval(0);
        // Waits until the run has begun changing the document, then types at the very start, ahead
        // of every edit still to come.
        connect(&timer, &QTimer::timeout, this, [&] {
            if (!box->document()->isModified())
                return;
            timer.stop();
            QTextCursor start(box->document());
            box->setTextCursor(start);
            QTest::keyClicks(box, "zz");
            typed = true;
        });
        timer.start();
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        QVERIFY(typed);
        QString expected = text;
        expected.replace("the", "THE");
        // The text equals a plain replace of the original, so neither "z" got in.
        QCOMPARE(sourceText(box), expected);
        QCOMPARE(countBox(), QString::number(text.count("the")) + " replacements made.");
        QTest::keyClicks(box, "q");
        // Only the size is checked, one more character, because where the caret stands after the
        // run is not pinned down.
        QCOMPARE(sourceText(box).size(), expected.size() + 1);
    }

    // The close box asks the run to stop and leaves the window open.
    void theCloseBoxDuringARun()
    {
        f.openDocument(QString("a ").repeated(100).toLatin1());
        findReplace *dialog = showDialog();
        dialog->eventInterval = 0;
        dialog->txtFindText->setPlainText("a");
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        MidRun midRun;
        // On the third tick asks the dialog to close, which, like Cancel, brings the cancel
        // question; it is answered Yes.
        atTick(midRun, 3, [&] { dialog->close(); });
        // The guard becomes null once the dialog object is destroyed, which tells a hidden dialog
        // from a deleted one.
        QPointer<findReplace> guard(dialog);
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        QCOMPARE(f.ui().messages.first().text, QString("Cancel find and replace?"));
        QVERIFY(guard && dialog->isVisible());
        // After the run it closes as usual.
        dialog->close();
        // After the second close the dialog object is destroyed; QTRY waits for that.
        QTRY_VERIFY(!guard);
    }

    void anErrorInARunRestoresTheIdleState_data()
    {
        QTest::addColumn<bool>("one");
        QTest::newRow("Replace One") << true;
        QTest::newRow("Replace All") << false;
    }
    // The run's document goes in the middle of the run: the run ends in the
    // error report, and the dialog and the main window are usable again.
    void anErrorInARunRestoresTheIdleState()
    {
        QFETCH(bool, one);
        // A second document is opened first, so that one window is left when the run's window
        // closes, and its text can be checked afterwards.
        f.openDocument("other");
        f.openDocument(QString("a ").repeated(50).toLatin1());
        // The window opened last is the active one and the one the run works in.
        QMdiSubWindow *running = f.w->MDIClient->activeSubWindow();
        findReplace *dialog = showDialog();
        dialog->eventInterval = 0;
        dialog->txtFindText->setPlainText("a");
        MidRun midRun;
        // Replace One closes the window from inside its first question; Replace All closes it on
        // the third tick.
        if (one)
            f.ui().onMessage = [&](const MessageRequest &m) {
                if (m.text == "Replace this instance?")
                    running->close();
            };
        else
            atTick(midRun, 3, [&] { running->close(); });
        QTest::mouseClick(one ? dialog->cmdReplaceOne : dialog->cmdReplaceAll, Qt::LeftButton);
        QCOMPARE(f.ui().lastMessage().title, QString("Application Error"));
        QVERIFY(f.ui().lastMessage().text.contains("Object variable or With block variable not set"));
        // The run ends in the error report, with no count box.
        QCOMPARE(countBox(), QString());
        QCOMPARE(stateOf(dialog, f.w), QString("controls on|&Close on|main on"));
        QVERIFY(!dialog->isRunning());
        QTRY_COMPARE(f.w->MDIClient->subWindowList().size(), 1);
        QCOMPARE(sourceText(f.w->MDIClient->subWindowList().first()->findChild<QPlainTextEdit *>("Text1")),
                 QString("other"));
    }

    void emptyFindTextIsRefused()
    {
        f.openDocument("abc");
        findReplace *dialog = showDialog();
        // Focus starts in the replace box, so the check at the end shows that the refusal moves it
        // to the find box.
        dialog->txtReplace->setFocus();
        QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
        // First a beep, then a box titled "Find text error", and nothing else.
        QCOMPARE(f.ui().log, QStringList({"beep", "msgbox Find text error"}));
        QCOMPARE(f.ui().lastMessage().text, QString("You must enter some text to find!"));
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
        QCOMPARE(stateOf(dialog, f.w), QString("controls on|&Close on|main on"));
        QTRY_VERIFY(dialog->txtFindText->hasFocus());
    }

    // Both boxes take the HTML shortcut keys; the document's text is not
    // touched by them.
    void bothBoxesHaveTheHtmlKeys()
    {
        QPlainTextEdit *box = f.openDocument("abc");
        findReplace *dialog = showDialog();
        // Both are cast to QPlainTextEdit so the braced list has a single element type for the
        // loop.
        for (QPlainTextEdit *entry : {static_cast<QPlainTextEdit *>(dialog->txtFindText),
                                      static_cast<QPlainTextEdit *>(dialog->txtReplace)}) {
            entry->setPlainText("word");
            entry->selectAll();
            // Ctrl+B wraps the selected text in bold tags inside the box itself.
            QTest::keyClick(entry, Qt::Key_B, Qt::ControlModifier);
            QCOMPARE(sourceText(entry), QString("<B>word</B>"));
        }
        QCOMPARE(sourceText(box), QString("abc"));
    }

    // Each box selects its whole text whenever it gets the focus, by every
    // route, so that what is typed replaces it; a further click places
    // the caret.
    void boxesSelectTheirTextOnFocus_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("route");
        // One row per box and per focus route from the fixture, named like "txtFindText, " plus
        // the route.
        for (const char *box : {"txtFindText", "txtReplace"})
            for (const QString &route : SearchDialogFixture::focusRoutes())
                QTest::newRow(qPrintable(QString(box) + ", " + route)) << QString(box) << route;
    }
    void boxesSelectTheirTextOnFocus()
    {
        QFETCH(QString, box);
        QFETCH(QString, route);
        f.openDocument("say old here");
        findReplace *dialog = showDialog();
        SourceBox *entry = box == "txtFindText" ? dialog->txtFindText : dialog->txtReplace;
        entry->setPlainText("old");
        // Tab and Shift+Tab come from the controls either side of the box.
        QWidget *before = box == "txtFindText" ? static_cast<QWidget *>(dialog->cmdHelp) : dialog->txtFindText;
        QWidget *after = box == "txtFindText" ? static_cast<QWidget *>(dialog->txtReplace) : dialog->chkWithin;
        // The callback clears the box's selection but keeps the caret, so the selection checked
        // below has to come from getting the focus.
        f.focusSearchBox(route, dialog, entry, entry->viewport(), before, after, [entry] {
            QTextCursor caret = entry->textCursor();
            caret.clearSelection();
            entry->setTextCursor(caret);
        });
        QCOMPARE(QApplication::focusWidget(), entry);
        QCOMPARE(entry->textCursor().selectedText(), QString("old"));
        typeText("new");
        QCOMPARE(sourceText(entry), QString("new"));

        // A click near the end places the caret without selecting, so the "!" is added rather than
        // replacing the text.
        SearchDialogFixture::clickNearTheEnd(entry->viewport());
        typeText("!");
        QCOMPARE(sourceText(entry), QString("new!"));
    }

    // The selection is the text to find, unless it is the range to work in.
    void withinTheSelection()
    {
        QPlainTextEdit *box = f.openDocument("one two three");
        // Selects "two", at 4..7, before the dialog opens, so the dialog takes it as the text to
        // find.
        select(box, 4, 3);
        findReplace *dialog = showDialog();
        QCOMPARE(sourceText(dialog->txtFindText), QString("two"));
        // Checking "within" turns the selection into the range to work in, so the find box is
        // emptied and given the focus; unchecking puts "two" back.
        dialog->chkWithin->setChecked(true);
        QCOMPARE(sourceText(dialog->txtFindText), QString());
        QCOMPARE(dialog->focusWidget(), dialog->txtFindText);
        dialog->chkWithin->setChecked(false);
        QCOMPARE(sourceText(dialog->txtFindText), QString("two"));
    }

    void controlsAndCaptions()
    {
        f.openDocument("x");
        findReplace *dialog = showDialog();
        QCOMPARE(dialog->windowTitle(), QString("Find and Replace"));
        QCOMPARE(dialog->lblFindText->text(), QString("Enter the text you wish to find:"));
        QCOMPARE(dialog->lblReplace->text(), QString("Enter the replacement text."));
        QCOMPARE(dialog->chkWithin->text(), QString("Replace within &selected range."));
        QCOMPARE(dialog->chkWord->text(), QString("&Whole Word"));
        QCOMPARE(dialog->chkCase->text(), QString("&Match Case"));
        QCOMPARE(dialog->cmdReplaceOne->text(), QString("Replace &One"));
        QCOMPARE(dialog->cmdReplaceAll->text(), QString("Replace &All"));
        QCOMPARE(dialog->cmdHelp->text(), QString("&Help"));
        QCOMPARE(stateOf(dialog, f.w), QString("controls on|&Close on|main on"));
        // Both boxes are found by object name and must be SourceBox, the type that gives them the
        // HTML keys.
        QVERIFY(qobject_cast<SourceBox *>(dialog->findChild<QPlainTextEdit *>("txtFindText")));
        QVERIFY(qobject_cast<SourceBox *>(dialog->findChild<QPlainTextEdit *>("txtReplace")));
        // Help must open the help window on page 37.html of the HTML Help folder.
        QTest::mouseClick(dialog->cmdHelp, Qt::LeftButton);
        QVERIFY(HelpWindow::instance());
        QVERIFY(HelpWindow::instance()->currentPage().endsWith("/HTML Help/37.html"));
        HelpWindow::instance()->close();
    }

    void theDocumentClearsTheCaptionByName()
    {
        f.openDocument("ab");
        f.openDocument("cd");
        findReplace *dialog = showDialog();
        // Showing the dialog over an open document fills theCurrentFile2; closing the active
        // document must empty it again.
        QVERIFY(!dialog->theCurrentFile2.isEmpty());
        f.w->MDIClient->activeSubWindow()->close();
        QCOMPARE(dialog->theCurrentFile2, QString());
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init and cleanup
// around each; the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFindReplace)
#include "test_find_replace.moc"
