// The document manager's collection and the caret and character statistics
// in the main window's status panels.

#include "CRichTextBox.h"
#include "DocumentFixture.h"
#include "RuntimeError.h"

#include <QtTest>

class TestDocumentStats : public QObject {
    Q_OBJECT

    DocumentFixture f;

    // Returns the current text of the main window's status panel number n; the tests below check
    // panel 1 (saved state), 5 (column/line) and 6 (character count).
    QString panel(int n) { return f.mainWindow->statusPanel(n); }

private slots:
    // Runs before each test function, so every test starts from a fresh fixture and main window;
    // cleanup tears that setup down again after each one.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // ---- MyDocuments ----

    void collection_keysOrderAndErrors()
    {
        DocumentCollection docs;
        // Two distinct pointer values whose identity is what the checks below compare.
        auto *a = reinterpret_cast<CDocument *>(0x10);
        auto *b = reinterpret_cast<CDocument *>(0x20);
        docs.Add(a, "TABID0");
        docs.Add(b, "TABID1");
        QCOMPARE(docs.Count(), 2);
        QCOMPARE(docs.Item("TABID1"), b);
        // Keys match without regard to case: "tabid0" finds the entry added as "TABID0".
        QCOMPARE(docs.Item("tabid0"), a);
        // items() returns entries in the order they were added.
        QCOMPARE(docs.items(), (QList<CDocument *>{a, b}));
        try {
            // "tabID0" differs from the existing "TABID0" only in case, so it counts as taken and
            // Add throws error number 457.
            docs.Add(b, "tabID0");
            QFAIL("a taken key was accepted");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 457);
        }
        docs.Remove("TABID0");
        // Removing the first entry leaves the later one, still in order.
        QCOMPARE(docs.items(), QList<CDocument *>{b});
        QVERIFY(!docs.Contains("TABID0"));
        // Both looking up and removing a key that is gone throw error number 5; each step must
        // throw, or the QFAIL after it ends the test.
        for (const auto &step : {std::function<void()>([&] { docs.Item("TABID0"); }),
                                 std::function<void()>([&] { docs.Remove("TABID0"); })}) {
            try {
                step();
                QFAIL("a missing key was found");
            } catch (const RuntimeError &e) {
                QCOMPARE(e.number(), 5);
            }
        }
    }

    // ---- Panel 5: column/line ----

    void caretPanel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // The panel reads "column/line", both counted from 1; for "abc\r\ndefgh" the CR LF is a
        // single break in the box, so position 4 is the "d" and position 7 falls after "def",
        // giving 4/2.
        QTest::newRow("start of the document") << QByteArray("abc\r\ndefgh") << 0 << "1/1";
        QTest::newRow("after the third character of line 2") << QByteArray("abc\r\ndefgh") << 7 << "4/2";
        QTest::newRow("end of line 1") << QByteArray("abc\r\ndefgh") << 3 << "4/1";
        QTest::newRow("empty document") << QByteArray() << 0 << "1/1";
        // Position 4 in "a\nb\n" is after the final break, on the empty third line, so the column
        // is 1.
        QTest::newRow("empty last line") << QByteArray("a\nb\n") << 4 << "1/3";
    }
    void caretPanel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, position);
        QFETCH(QString, expected);
        CDocument *doc = f.open(f.write("a.html", bytes));
        moveCaret(doc->SourceRTB(), position);
        QCOMPARE(panel(5), expected);
        // The helper's LineNumber and CharacterPosition must agree with the panel: the text after
        // the slash is the line, the text before it the column.
        QCOMPARE(doc->objTLRichTextBox()->LineNumber(), long(expected.section('/', 1).toInt()));
        QCOMPARE(doc->objTLRichTextBox()->CharacterPosition(), long(expected.section('/', 0, 0).toInt()));
    }

    void caretPanel_keysMoveIt()
    {
        CDocument *doc = f.open(f.write("a.html", "abc\r\ndefgh\r\n"));
        QTest::keyClick(doc->SourceRTB(), Qt::Key_Down);
        QTest::keyClick(doc->SourceRTB(), Qt::Key_End);
        QCOMPARE(panel(5), QStringLiteral("6/2"));
        QTest::keyClick(doc->SourceRTB(), Qt::Key_Return);
        QCOMPARE(panel(5), QStringLiteral("1/3"));
    }

    void caretPanel_keepsItsTextWhileSelected()
    {
        CDocument *doc = f.open(f.write("a.html", "abc\r\ndefgh"));
        QPlainTextEdit *box = doc->SourceRTB();
        moveCaret(box, 1);
        QCOMPARE(panel(5), QStringLiteral("2/1"));
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(box->textCursor().hasSelection());
        // While a selection exists the panel keeps the text it had before the selection began.
        QCOMPARE(panel(5), QStringLiteral("2/1"));

        // Selecting with the mouse: press at the end of line 2, drag to its
        // start, release.
        QTextCursor end(box->document());
        end.setPosition(9);
        const QPoint from = box->cursorRect(end).center();
        const QPoint to = box->cursorRect(QTextCursor(box->document()->findBlockByNumber(1))).center();
        QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QCOMPARE(panel(5), QStringLiteral("6/2"));
        // The move event is built by hand with the left button held, so the viewport handles it as
        // a drag that extends the selection.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), box->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &move);
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(box->textCursor().hasSelection());
        QCOMPARE(panel(5), QStringLiteral("6/2"));

        // The first caret move without a selection updates it.
        QTest::keyClick(box, Qt::Key_Home);
        QVERIFY(!box->textCursor().hasSelection());
        QCOMPARE(panel(5), QStringLiteral("1/2"));
        QTest::keyClick(box, Qt::Key_Right);
        QCOMPARE(panel(5), QStringLiteral("2/2"));
    }

    // ---- Panel 6: characters ----

    void charactersPanel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << "Characters: 0 ";
        QTest::newRow("two lines joined by CR LF") << QByteArray("ab\r\nc") << "Characters: 5 ";
        // A line break counts as CR LF whatever the file's own line ends.
        QTest::newRow("LF file: a break counts two") << QByteArray("ab\nc") << "Characters: 5 ";
        // With each break counted as two, "a\n\n" gives 1 + 2 + 2 = 5.
        QTest::newRow("LF file: empty lines") << QByteArray("a\n\n") << "Characters: 5 ";
        QTest::newRow("one line") << QByteArray("abc") << "Characters: 3 ";
        QTest::newRow("empty lines") << QByteArray("a\r\n\r\n") << "Characters: 5 ";
        // The count is in decoded characters, not bytes.
        QTest::newRow("UTF-8 counts characters") << QByteArray("\xC3\xA9t\xC3\xA9") << "Characters: 3 ";
    }
    void charactersPanel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        CDocument *doc = f.open(f.write("a.html", bytes));
        // The panel is overwritten with a label first, so the check below proves the focus change
        // rewrote it.
        f.mainWindow->setStatusPanel(6, "Characters:");
        // Focus leaves the source box and comes back; the count is written when the box gains
        // focus.
        f.mainWindow->setFocus();
        doc->SourceRTB()->setFocus();
        QCOMPARE(panel(6), expected);
    }

    void change_marksUnsavedAndCounts()
    {
        CDocument *doc = f.open(f.write("a.html", "ab\r\nc"));
        QCOMPARE(panel(1), QStringLiteral("File Saved: Yes"));
        moveCaret(doc->SourceRTB(), 5);
        // Return adds a break counted as two, so 5 becomes 7; typing "de" makes 9 and Backspace
        // takes one back to 8.
        QTest::keyClick(doc->SourceRTB(), Qt::Key_Return);
        QCOMPARE(panel(1), QStringLiteral("File Saved: No"));
        QCOMPARE(panel(6), QStringLiteral("Characters: 7 "));
        QTest::keyClicks(doc->SourceRTB(), "de");
        QCOMPARE(panel(6), QStringLiteral("Characters: 9 "));
        QTest::keyClick(doc->SourceRTB(), Qt::Key_Backspace);
        QCOMPARE(panel(6), QStringLiteral("Characters: 8 "));
        QVERIFY(!doc->IsSaved());
    }

    void change_inAnLfFileCountsBreaksAsCrLf()
    {
        CDocument *doc = f.open(f.write("a.html", "ab\nc"));
        moveCaret(doc->SourceRTB(), 4);
        // In an LF file the new break still counts two (5 to 7), and deleting it subtracts two
        // again.
        QTest::keyClick(doc->SourceRTB(), Qt::Key_Return);
        QCOMPARE(panel(6), QStringLiteral("Characters: 7 "));
        QTest::keyClick(doc->SourceRTB(), Qt::Key_Backspace);
        QCOMPARE(panel(6), QStringLiteral("Characters: 5 "));
    }

    void change_suppressedDoesNotMarkUnsaved()
    {
        CDocument *doc = f.open(f.write("a.html", "abc"));
        f.mainWindow->setStatusPanel(6, "unchanged");
        // While the global flag is set, the insertion neither marks the document unsaved nor
        // rewrites panel 6; it is cleared at once so the flag does not stay set for the following
        // tests.
        suppressChangeEvents = true;
        doc->SourceRTB()->insertPlainText("xyz");
        suppressChangeEvents = false;
        QVERIFY(doc->IsSaved());
        QCOMPARE(panel(1), QStringLiteral("File Saved: Yes"));
        QCOMPARE(panel(6), QStringLiteral("unchanged"));
    }

    void focus_writesAllThreePanels_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("saved");
        QTest::newRow("saved") << false << "File Saved: Yes";
        QTest::newRow("edited") << true << "File Saved: No";
    }
    void focus_writesAllThreePanels()
    {
        QFETCH(bool, edited);
        QFETCH(QString, saved);
        CDocument *a = f.open(f.write("a.html", "abc\r\nde"));
        if (edited)
            typeInto(a->SourceRTB(), "x");
        moveCaret(a->SourceRTB(), edited ? 5 : 4);
        CDocument *b = f.open(f.write("b.html", "z"));
        // Focusing document b writes its three panels: one character, caret at 1/1, saved.
        b->SourceRTB()->setFocus();
        QCOMPARE(panel(1), QStringLiteral("File Saved: Yes"));
        QCOMPARE(panel(5), QStringLiteral("1/1"));
        QCOMPARE(panel(6), QStringLiteral("Characters: 1 "));

        // Activating a's window moves focus to a's source box, which rewrites all three panels
        // from a: 7 characters, or 8 with the typed "x".
        f.mainWindow->area->setActiveSubWindow(a->SourceForm()->subWindow());
        QCOMPARE(QApplication::focusWidget(), a->SourceRTB());
        QCOMPARE(panel(1), saved);
        QCOMPARE(panel(5), QStringLiteral("1/2"));
        QCOMPARE(panel(6), edited ? QStringLiteral("Characters: 8 ") : QStringLiteral("Characters: 7 "));
    }

    // ---- The caret helper's colours ----

    void richTextBox_colours()
    {
        QPlainTextEdit box;
        box.setPlainText("abc\ndef");
        moveCaret(&box, 6);
        CRichTextBox stats;
        stats.setHookedRichTextBox(&box);
        // The colour value has red in its lowest byte, so 0x00336699 gives red 0x99, green 0x66,
        // blue 0x33 in the box's text palette.
        userTextColor = 0x00336699;
        stats.setTextColor(userTextColor);
        QCOMPARE(stats.TextColor(), 0x00336699L);
        QCOMPARE(box.palette().color(QPalette::Text), QColor(0x99, 0x66, 0x33));
        // Setting the colour leaves the caret at 0 with nothing selected, although it was at 6
        // before.
        QCOMPARE(box.textCursor().position(), 0);
        QVERIFY(!box.textCursor().hasSelection());
        // 0x00FF0000 puts 0xFF in the byte that maps to blue, so the base colour is pure blue.
        stats.setBackColor(0x00FF0000);
        QCOMPARE(box.palette().color(QPalette::Base), QColor(0, 0, 0xFF));

        // Not set: the box's own colours come back.
        QPlainTextEdit plain;
        // A value of -1 means no colour is set, so both palette roles go back to those of a
        // default QPlainTextEdit.
        userTextColor = -1;
        stats.setTextColor(-1);
        stats.setBackColor(-1);
        QCOMPARE(box.palette().color(QPalette::Text), plain.palette().color(QPalette::Text));
        QCOMPARE(box.palette().color(QPalette::Base), plain.palette().color(QPalette::Base));
    }

    void richTextBox_withoutABoxThrows()
    {
        CRichTextBox stats;
        try {
            // With no hooked box, RefreshInformation throws error number 91.
            stats.RefreshInformation();
            QFAIL("no error without a box");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 91);
        }
    }
};

int main(int argc, char **argv)
{
    // Widgets and the main window need a QApplication, not a core application, before any test
    // runs.
    QApplication app(argc, argv);
    TestDocumentStats test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_document_stats.moc"
