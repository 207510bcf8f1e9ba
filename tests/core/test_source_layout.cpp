// The layout of a document's source box: lines laid out as Qt lays them
// out, a horizontal scroll range that follows the widest line, and keys
// that cost the same in a long text as in a short one.

#include "DocumentFixture.h"
#include "SourceLayout.h"
#include "editWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

// Every allocation of the program is counted while `counting` is on: how
// many objects a key makes tells whether it walks the whole text.
namespace {
// Relaxed atomics are enough: the test switches counting on and off around one key on the main
// thread, and only the total is read afterwards.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// A zero size asks malloc for one byte, so a null from malloc can only mean failure, and that
// failure throws bad_alloc as operator new must. The count goes up before malloc, so a failed
// request is counted too.
void *allocate(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Replacing the global operators sends every allocation in the process, Qt's own included, through
// allocate, so the count covers whatever the layout code makes.
void *operator new(std::size_t size)
{
    return allocate(size);
}
void *operator new[](std::size_t size)
{
    return allocate(size);
}
// The nothrow forms share the same counting and turn the bad_alloc from allocate into a null
// pointer instead.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// Every block came from malloc in allocate, so each delete form returns it to free; the sized
// forms ignore the size.
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using Edit = std::function<void(QPlainTextEdit *)>;

// A shown box as a document window has it: no wrapping, the fixed font.
void setUpBox(QPlainTextEdit &box)
{
    // Without wrapping, each block is one laid-out line, and its width alone decides the
    // horizontal scroll range.
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box.resize(420, 300);
    box.show();
}

void settle()
{
    // Several rounds, so that events posted while earlier ones were handled, such as layout and
    // scroll bar updates, are handled as well.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void keys(QPlainTextEdit *box, const QString &text)
{
    for (const QChar c : text) {
        // A newline is sent as the Return key, so the box splits the block as it would for a
        // pressed key, not as an inserted character.
        if (c == QLatin1Char('\n'))
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::keyClicks(box, QString(c));
        // Events run after each key, so layout and scroll bars update between keys as they do
        // while someone types.
        QCoreApplication::processEvents();
    }
}

void moveTo(QPlainTextEdit *box, int block, int column)
{
    // The column counts characters from the start of the block; a column past its end lands in a
    // later block.
    QTextCursor cursor(box->document()->findBlockByNumber(block));
    cursor.setPosition(cursor.position() + column);
    box->setTextCursor(cursor);
}

// The width Qt gives the widest line laid out so far: its text and the
// document's margin on either side.
qreal widestLaidOutLine(const QPlainTextEdit *box)
{
    const qreal margins = 2 * box->document()->documentMargin();
    qreal widest = 0;
    // Blocks Qt has not laid out yet have no lines and add nothing, so the result can be narrower
    // than the whole text.
    for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next())
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            widest = qMax(widest, b.layout()->lineAt(i).naturalTextWidth() + margins);
    return widest;
}

int expectedScrollRange(const QPlainTextEdit *box)
{
    // The scrollable width is what the widest line sticks out past the viewport, truncated to
    // whole pixels and never negative: a widest line of 600.7 in a 400 wide viewport gives 200.
    return qMax(0, int(widestLaidOutLine(box)) - box->viewport()->width());
}

QString lines(int count, int width)
{
    QString text;
    // Each line is width copies of one letter, the letters cycling from a to z, and each ends with
    // a newline: lines(2, 3) gives "aaa\nbbb\n", leaving an empty last block.
    for (int i = 0; i < count; ++i)
        text += QString(width, QLatin1Char('a' + i % 26)) + QLatin1Char('\n');
    return text;
}

// The geometry of every line laid out, block by block, as text.
QStringList layoutOf(const QPlainTextEdit *box)
{
    QStringList out;
    const QAbstractTextDocumentLayout *layout = box->document()->documentLayout();
    for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next()) {
        const QTextLayout *lines = b.layout();
        // Blocks with no lines were never laid out; skipping them means the two boxes match only
        // if both laid out the same blocks.
        if (lines->lineCount() == 0)
            continue;
        // An entry reads like "block 4, 1 lines, rect 4,64 300x16", followed by the start, length,
        // position, widths and height of each line.
        QString entry = QStringLiteral("block %1, %2 lines, rect").arg(b.blockNumber()).arg(b.lineCount());
        const QRectF rect = layout->blockBoundingRect(b);
        entry += QStringLiteral(" %1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            entry += QStringLiteral(" | line %1-%2 at %3,%4 width %5 text %6 height %7")
                         .arg(line.textStart())
                         .arg(line.textLength())
                         .arg(line.position().x())
                         .arg(line.position().y())
                         .arg(line.width())
                         .arg(line.naturalTextWidth())
                         .arg(line.height());
        }
        out << entry;
    }
    return out;
}

} // namespace

// Runs the same edits on a plain box and on a box with SourceLayout installed and compares their
// layouts, and checks the horizontal scroll range of a document window and how many objects one
// key makes in a short text and in a long one.
class TestSourceLayout : public QObject {
    Q_OBJECT

private slots:
    // A blinking caret makes Qt lay out lines near it whenever its timer
    // fires: the two boxes compared would differ by when that was.
    void initTestCase() { QApplication::setCursorFlashTime(0); }

    // ---- Lines as Qt lays them out ----

    void linesLaidOutAsQtDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Edit>("edit");

        // Forty lines of 30 characters, a line with a tab, and a last line without a newline.
        const QString page = lines(40, 30) + QStringLiteral("\tone tab\nlast line");
        QTest::newRow("letters typed") << page << Edit([](QPlainTextEdit *box) {
            moveTo(box, 2, 5);
            keys(box, QStringLiteral("typed"));
        });
        QTest::newRow("lines typed at the start") << page << Edit([](QPlainTextEdit *box) {
            moveTo(box, 0, 0);
            keys(box, QStringLiteral("lorem ipsum dolor sit amet consectetur\nsecond\n"));
        });
        QTest::newRow("Return, Backspace and Delete") << page << Edit([](QPlainTextEdit *box) {
            moveTo(box, 3, 10);
            keys(box, QStringLiteral("\n\n"));
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClick(box, Qt::Key_Delete);
            settle();
        });
        QTest::newRow("lines pasted, a selection deleted, undo and redo") << page << Edit([](QPlainTextEdit *box) {
            moveTo(box, 5, 3);
            // inserttext puts the three lines in as one edit, the way a paste does, instead of key
            // by key.
            box->textCursor().insertText(QStringLiteral("one\ntwo two two two two two two two two two two two\nthree"));
            settle();
            QTextCursor cursor = box->textCursor();
            // The selection from 20 to 200 spans several blocks, so Delete joins lines.
            cursor.setPosition(20);
            cursor.setPosition(200, QTextCursor::KeepAnchor);
            box->setTextCursor(cursor);
            QTest::keyClick(box, Qt::Key_Delete);
            settle();
            // The first undo brings the deleted selection back, the second removes the inserted
            // lines; redo inserts them again.
            box->undo();
            settle();
            box->undo();
            settle();
            box->redo();
            settle();
        });
        QTest::newRow("right-to-left and wide characters") << page << Edit([](QPlainTextEdit *box) {
            moveTo(box, 1, 0);
            box->textCursor().insertText(QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD\n"
                                                        "\u65E5\u672C\u8A9E\u306E\u6587\u7AE0 caf\u00E9\n"));
            settle();
            keys(box, QStringLiteral("x\n"));
        });
        QTest::newRow("the text replaced, then scrolled") << page << Edit([](QPlainTextEdit *box) {
            // 300 short lines and one of 200 characters, then scrolled down and sideways, so lines
            // far from the top are laid out and compared.
            box->setPlainText(lines(300, 12) + QString(200, QLatin1Char('w')));
            settle();
            box->verticalScrollBar()->setValue(150);
            settle();
            box->horizontalScrollBar()->setValue(50);
            settle();
        });
        QTest::newRow("the box made narrower") << page << Edit([](QPlainTextEdit *box) {
            // Narrower than the 420 it was set to, so the viewport width changes under the same
            // text.
            box->resize(260, 300);
            settle();
            moveTo(box, 7, 0);
            keys(box, QStringLiteral("k\n"));
        });
    }

    void linesLaidOutAsQtDoes()
    {
        QFETCH(QString, text);
        QFETCH(Edit, edit);
        QPlainTextEdit qt;
        QPlainTextEdit ours;
        // Installing must replace the document's layout; the check below fails if it did not.
        SourceLayout::install(&ours);
        QVERIFY(qobject_cast<SourceLayout *>(ours.document()->documentLayout()));
        // Both boxes get exactly the same steps, so any difference left comes from the layout
        // alone.
        for (QPlainTextEdit *box : {&qt, &ours}) {
            setUpBox(*box);
            box->setPlainText(text);
            settle();
            box->setFocus();
            edit(box);
            settle();
            // Losing the focus hides the caret, which lays out lines near it.
            box->clearFocus();
            settle();
        }
        QCOMPARE(ours.toPlainText(), qt.toPlainText());
        const QStringList laidOut = layoutOf(&ours);
        // More than five laid-out blocks, so the comparison below has real content.
        QVERIFY(laidOut.size() > 5);
        QCOMPARE(laidOut, layoutOf(&qt));
        QCOMPARE(ours.document()->documentLayout()->documentSize().height(),
                 qt.document()->documentLayout()->documentSize().height());
        QCOMPARE(ours.verticalScrollBar()->maximum(), qt.verticalScrollBar()->maximum());
        QCOMPARE(ours.verticalScrollBar()->value(), qt.verticalScrollBar()->value());
        QCOMPARE(ours.horizontalScrollBar()->value(), qt.horizontalScrollBar()->value());
        // The horizontal maximum is held to the widest line laid out rather than to the plain
        // box's maximum.
        QCOMPARE(ours.horizontalScrollBar()->maximum(), expectedScrollRange(&ours));
        QCOMPARE(ours.cursorRect(), qt.cursorRect());
    }

    // ---- The horizontal scroll range ----

    void scrollRangeFollowsTheWidestLine_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("change");  // -1 narrower, 0 the same, 1 wider

        // Line 3 is the widest (90 characters), line 6 the next (70).
        QTest::newRow("a line widened past the widest") << Edit([](QPlainTextEdit *box) {
            // Block 1 grows from 40 to 120 characters, past the 90 of block 3, so the range
            // widens.
            moveTo(box, 1, 0);
            keys(box, QString(80, QLatin1Char('w')));
        }) << 1;
        QTest::newRow("the widest widened") << Edit([](QPlainTextEdit *box) {
            moveTo(box, 3, 90);
            keys(box, QStringLiteral("wider"));
        }) << 1;
        QTest::newRow("a narrower line typed on") << Edit([](QPlainTextEdit *box) {
            moveTo(box, 0, 0);
            // Block 0 grows from 40 to 44 characters, still narrower than 90, so the range stays.
            keys(box, QStringLiteral("more"));
        }) << 0;
        QTest::newRow("Return splitting the widest") << Edit([](QPlainTextEdit *box) {
            // Block 3 splits into two lines of 45; the 70 of block 6 becomes the widest, so the
            // range narrows.
            moveTo(box, 3, 45);
            keys(box, QStringLiteral("\n"));
        }) << -1;
        QTest::newRow("Backspace on the widest") << Edit([](QPlainTextEdit *box) {
            moveTo(box, 3, 90);
            // Thirty Backspaces leave block 3 at 60 characters, under the 70 of block 6.
            for (int i = 0; i < 30; ++i)
                QTest::keyClick(box, Qt::Key_Backspace);
            settle();
        }) << -1;
        QTest::newRow("the widest line deleted") << Edit([](QPlainTextEdit *box) {
            // Selecting from the start of block 3 to the start of block 4 takes the line with its
            // newline.
            QTextCursor cursor(box->document()->findBlockByNumber(3));
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            box->setTextCursor(cursor);
            QTest::keyClick(box, Qt::Key_Delete);
            settle();
        }) << -1;
        QTest::newRow("the split undone") << Edit([](QPlainTextEdit *box) {
            moveTo(box, 3, 45);
            keys(box, QStringLiteral("\n"));
            box->undo();
            settle();
        }) << 0;
        QTest::newRow("all the text replaced by short lines") << Edit([](QPlainTextEdit *box) {
            // Five lines of three characters; the range may drop to zero.
            box->setPlainText(lines(5, 3));
            settle();
        }) << -1;
    }

    void scrollRangeFollowsTheWidestLine()
    {
        QFETCH(Edit, edit);
        QFETCH(int, change);
        editWindow window;
        QPlainTextEdit *box = window.Text1;
        window.resize(420, 300);
        window.show();
        // Blocks 0 to 2 have 40 characters, block 3 has 90, blocks 4 and 5 have 20, block 6 has
        // 70, then 30 lines of 10 and an empty last block.
        box->setPlainText(lines(3, 40) + QString(90, QLatin1Char('W')) + QLatin1Char('\n') + lines(2, 20)
                          + QString(70, QLatin1Char('N')) + QLatin1Char('\n') + lines(30, 10));
        settle();
        box->setFocus();
        const int before = box->horizontalScrollBar()->maximum();
        // The text must already stick out past the viewport, or a narrowing edit could not lower
        // the range.
        QVERIFY(before > 0);
        QCOMPARE(before, expectedScrollRange(box));
        edit(box);
        settle();
        const int after = box->horizontalScrollBar()->maximum();
        QCOMPARE(after, expectedScrollRange(box));
        // The sign of the change is compared, not its size, since pixel widths depend on the font.
        QCOMPARE(after > before ? 1 : after < before ? -1 : 0, change);
    }

    // ---- Keys cost the same in any size of text ----

    // Qt's own layout, once the widest line gets narrower, measures every
    // line of the text again, making a layout object for each line it has
    // not laid out yet: the first such key in a long text makes one for
    // every line of it.
    void splittingTheWidestLineWorksAsInAShortText()
    {
        // Opens a file whose first line is the widest and splits that line, returning the objects
        // made between the key and the first round of events.
        const auto objectsMadeByTheSplit = [](int lineCount) {
            DocumentFixture f;
            f.setUp();
            const QString path = f.write(QStringLiteral("page.html"),
                                         QByteArray(300, 'W') + "\r\n" + lines(lineCount, 20).toLatin1());
            CDocument *document = f.open(path);
            QPlainTextEdit *box = document->SourceRTB();
            settle();
            box->setFocus();
            // Column 150 is the middle of the 300-character line, so both halves are 150 wide,
            // much wider than any other line.
            moveTo(box, 0, 150);
            settle();
            const int before = box->horizontalScrollBar()->maximum();
            // Counting covers only the key and one round of events, not setup, settling or
            // teardown.
            allocations = 0;
            counting = true;
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            counting = false;
            settle();
            const int after = box->horizontalScrollBar()->maximum();
            // A No answer is queued before teardown, since the split has changed the document.
            f.ui().msgAnswers.push_back(MsgAnswer::No);
            f.tearDown();
            // Without a narrowing the count would not measure the case being tested, so the run
            // stops rather than pass on a cheap key.
            if (before == 0 || after >= before)
                qFatal("the split did not narrow the text");
            return long(allocations);
        };
        const long shortText = objectsMadeByTheSplit(50);
        const long longText = objectsMadeByTheSplit(20000);
        // A walk over the whole text would add about one object per line, some 20000 here; the 100
        // only allows for small differences between runs.
        QVERIFY2(longText < shortText + 100,
                 qPrintable(QStringLiteral("%1 objects in a long text, %2 in a short one").arg(longText).arg(shortText)));
    }
};

QTEST_MAIN(TestSourceLayout)
#include "test_source_layout.moc"
