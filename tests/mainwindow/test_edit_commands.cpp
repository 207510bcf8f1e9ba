/*
 * Checks that editing keys and Edit commands reach the active document's source box and the status
 * bar: Ctrl+A and Ctrl+Z, menu shortcuts such as Ctrl+S typed in the box, Insert switching
 * overwrite mode, status panels updated during typing, and cut, paste, delete and copy between two
 * documents through the system clipboard. Each test opens documents through the fixture and works
 * on the box that is active after the open, and init and cleanup prepare and clear the fixture
 * around every test.
 */
#include "CDocument.h"
#include "MainWindowFixture.h"
#include "Common.h"
#include "MDIForm1.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

// Counts the layout passes a widget is asked for.
class LayoutRequestCounter : public QObject {
public:
    // Counts into the caller's int, which must outlive the counter; Qt removes the filter when the
    // counter is destroyed.
    LayoutRequestCounter(QWidget *watched, int *count) : m_count(count) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++*m_count;
        // Returning false lets every event go on to the widget, so counting never changes what the
        // window does.
        return false;
    }

private:
    int *m_count;
};

class TestEditCommands : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's pointer, so w always names the window the fixture currently
    // holds.
    MDIForm1 *&w = f.w;

    QPlainTextEdit *open(const QString &name, const QByteArray &text)
    {
        // Aborts the run instead of returning null, since every caller uses the returned box at
        // once.
        if (!f.open(name, text))
            qFatal("cannot open");
        return w->activeSourceBox();
    }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void ctrlKeysGoThroughTheEditCommands()
    {
        QPlainTextEdit *box = open("a.html", "first line\nsecond");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // selectedText() joins lines with U+2029, not '\n', so the expected text is built with
        // QChar::ParagraphSeparator.
        QCOMPARE(box->textCursor().selectedText(), QString("first line") + QChar::ParagraphSeparator + "second");

        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, "!");
        QCOMPARE(box->toPlainText(), QString("first line\nsecond!"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QString("first line\nsecond"));
        QVERIFY(box->hasFocus());
    }

    void menuShortcutsWorkFromTheSourceBox()
    {
        QPlainTextEdit *box = open("s.html", "<P>x</P>\r\n");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Ctrl+End puts the cursor after the final line break, so the file is expected to keep its
        // \r\n before the typed "more".
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, "more");
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        QFile saved(f.dir.filePath("s.html"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("<P>x</P>\r\nmore"));
    }

    void insertKeySwitchesOverwrite()
    {
        QPlainTextEdit *box = open("a.html", "abc");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Panel index 2 follows overwrite mode: it is disabled while inserting and enabled while
        // overwriting.
        QVERIFY(!w->StatusPanels[2]->isEnabled());
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Insert);
        QVERIFY(box->overwriteMode());
        QVERIFY(w->StatusPanels[2]->isEnabled());
        QTest::keyClicks(box, "X");
        QCOMPARE(box->toPlainText(), QString("Xbc"));
        QTest::keyClick(box, Qt::Key_Insert);
        QVERIFY(!box->overwriteMode());
        QVERIFY(!w->StatusPanels[2]->isEnabled());
    }

    // Typing sets the panels at every key; their labels show the last texts
    // once per turn of the event loop, and keys that leave every panel as
    // wide as it was ask the main window for no layout pass.
    void typing_panelsShowOncePerTurn()
    {
        QPlainTextEdit *box = open("a.html", "<p>1234567</p>\r\n");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        MainWindowFixture::select(box, 14, 0);
        QCoreApplication::processEvents();
        QLabel *line = w->StatusPanels[StatusPanel::Line - 1];
        QLabel *characters = w->StatusPanels[StatusPanel::Characters - 1];
        QCOMPARE(line->text(), QString("15/1"));
        QCOMPARE(characters->text(), QString("Characters: 16 "));

        // statusPanel() already returns the new texts, but the labels keep the old ones until the
        // event loop turns.
        QTest::keyClick(box, Qt::Key_X);
        QCOMPARE(w->statusPanel(StatusPanel::Line), QString("16/1"));
        QCOMPARE(w->statusPanel(StatusPanel::Characters), QString("Characters: 17 "));
        QCOMPARE(line->text(), QString("15/1"));
        QCOMPARE(characters->text(), QString("Characters: 16 "));
        QCoreApplication::processEvents();
        QCOMPARE(line->text(), QString("16/1"));
        QCOMPARE(characters->text(), QString("Characters: 17 "));

        // The first edits settle the rest of the window (undo, the saved state).
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(box, Qt::Key_W);
            QCoreApplication::processEvents();
        }
        // Installed only after the settling edits, so that only steady typing is counted.
        int layoutRequests = 0;
        LayoutRequestCounter counter(w, &layoutRequests);

        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(box, Qt::Key_Y);
            QCoreApplication::processEvents();
        }
        QCOMPARE(line->text(), QString("21/1"));
        QCOMPARE(characters->text(), QString("Characters: 22 "));
        // Typing takes the panels from "18/1" to "21/1" and from 19 to 22 characters, keeping each
        // panel's width, so no layout pass is asked for.
        QCOMPARE(layoutRequests, 0);
    }

    void cutInOneDocumentPasteInAnother()
    {
        QPlainTextEdit *one = open("one.html", "keep MOVE keep");
        QTextCursor c = one->textCursor();
        // Positions 5 to 9 select "MOVE" in "keep MOVE keep", leaving both spaces behind.
        c.setPosition(5);
        c.setPosition(9, QTextCursor::KeepAnchor);
        one->setTextCursor(c);
        w->action("mnuEdit_Cut")->trigger();
        QCOMPARE(one->toPlainText(), QString("keep  keep"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("MOVE"));

        QPlainTextEdit *two = open("two.html", "<P></P>");
        QTextCursor at = two->textCursor();
        // Position 3 falls between "<P>" and "</P>", where the pasted text is expected.
        at.setPosition(3);
        two->setTextCursor(at);
        // Action code 0 pastes into the now active second document and gives its box the focus.
        w->Edit_Action(0);
        QCOMPARE(two->toPlainText(), QString("<P>MOVE</P>"));
        QVERIFY(two->hasFocus());

        // Delete takes the selection and leaves the clipboard alone.
        two->selectAll();
        w->action("mnuEdit_Delete")->trigger();
        QCOMPARE(two->toPlainText(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("MOVE"));

        // Copy from the pop-up, and an action code that means nothing.
        // Copy from the pop-up works on the current document, the second one.
        two->setPlainText("copied");
        one->selectAll();
        two->selectAll();
        w->action("mnuRClick_Copy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("copied"));
        w->Edit_Action(7);  // means nothing
        // An unknown action code leaves the text unchanged.
        QCOMPARE(two->toPlainText(), QString("copied"));
    }
};

QTEST_MAIN(TestEditCommands)
#include "test_edit_commands.moc"
