// The text of a source box as its file holds it: positions between the box
// and the file across cuts, reading ranges, writing edits that keep every
// cut, and edits made one after the other taken as edits of the first text.

#include "DocumentText.h"
#include "LineBreakTracker.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QtTest>

namespace {

// A box showing `file` with a cut after each character position listed (a
// Wrap break: a line break of the box, none of the file).
void showWithCuts(QPlainTextEdit &box, const QString &file, const QList<int> &cutsAt)
{
    QString shown;
    LineBreaks breaks;
    int from = 0;
    for (const int cut : cutsAt) {
        const QString part = file.mid(from, cut - from);
        for (const QChar c : part)
            if (c == QLatin1Char('\n'))
                breaks.append(LineBreak::FileLineEnd);
        shown += part + QLatin1Char('\n');
        breaks.append(LineBreak::Wrap);
        from = cut;
    }
    for (const QChar c : file.mid(from))
        if (c == QLatin1Char('\n'))
            breaks.append(LineBreak::FileLineEnd);
    shown += file.mid(from);
    box.setPlainText(shown);
    auto *tracker = LineBreakTracker::of(box.document());
    if (!tracker)
        tracker = new LineBreakTracker(box.document());
    tracker->reset(breaks);
}

QString applied(QString text, const std::vector<FileEdit> &edits)
{
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        text.replace(edit->from, edit->to - edit->from, edit->text);
    return text;
}

} // namespace

class TestDocumentText : public QObject {
    Q_OBJECT

private slots:
    // Every position maps to the box and back; a range read from the box
    // is that range of the file's text.
    void positionsAndRanges()
    {
        const QString file = QStringLiteral("abcdef\nghij");
        QPlainTextEdit box;
        showWithCuts(box, file, {2, 4, 4, 9});  // two cuts at 4: an empty piece between them
        QCOMPARE(box.document()->blockCount(), 6);
        QCOMPARE(fileText(&box), file);
        QCOMPARE(fileTextLength(box.document()), file.size());
        const TextPositions positions(box.document());
        QCOMPARE(positions.fileLength(), file.size());
        for (int at = 0; at <= file.size(); ++at) {
            QCOMPARE(positions.toFile(positions.toBox(at, CutSide::Before)), qsizetype(at));
            QCOMPARE(positions.toFile(positions.toBox(at, CutSide::After)), qsizetype(at));
            for (int to = at; to <= file.size(); ++to)
                QCOMPARE(fileTextRange(box.document(), positions, at, to), file.mid(at, to - at));
        }
        // At a cut, before it is the end of a piece, after it the start of
        // the next.
        QCOMPARE(positions.toBox(2, CutSide::Before), qsizetype(2));
        QCOMPARE(positions.toBox(2, CutSide::After), qsizetype(3));
        QCOMPARE(positions.toBox(4, CutSide::Before), qsizetype(5));
        QCOMPARE(positions.toBox(4, CutSide::After), qsizetype(7));
        selectFileRange(&box, 1, 5);
        QCOMPARE(selectedFileText(&box), QStringLiteral("bcde"));
        QCOMPARE(fileSelection(&box).start, qsizetype(1));
        QCOMPARE(fileSelection(&box).end, qsizetype(5));
    }

    // A long range is read by several threads at once, in runs of whole
    // blocks: every range reads as the file holds it, whatever cuts, line
    // breaks and surrogate pairs lie at the seams between the runs.
    void longRangesReadInRuns()
    {
        QString file;
        QList<int> cuts;
        for (int line = 0; file.size() < 700000; ++line) {
            const int length = line % 7 == 0 ? 45000 : 30 + line % 90;
            const int start = int(file.size());
            for (int i = 0; i < length; ++i)
                file += i % 997 == 5 ? QStringLiteral("\U0001F600") : QString(QChar(u'a' + (start + i) % 26));
            for (int cut = start + 10000; cut < file.size(); cut += 10000) {
                if (file.at(cut).isLowSurrogate())
                    ++cut;
                cuts.append(cut);
            }
            file += QLatin1Char('\n');
        }
        QPlainTextEdit box;
        showWithCuts(box, file, cuts);
        QCOMPARE(fileText(&box), file);
        const TextPositions positions(box.document());
        QCOMPARE(positions.fileLength(), file.size());
        const QList<QPair<int, int>> ranges = {{0, int(file.size())},
                                               {cuts.first(), cuts.last()},
                                               {cuts.at(3) - 1, cuts.at(40) + 1},
                                               {7, int(file.size()) - 7},
                                               {123457, 123457 + 300001}};
        for (const auto &[from, to] : ranges)
            QCOMPARE(fileTextRange(box.document(), positions, from, to), file.mid(from, to - from));
    }

    // Edits keep every cut they span or touch, and undo brings back the
    // very text and cuts.
    void editsKeepTheCuts_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("across two cuts") << 1 << 5 << QStringLiteral("XY");
        QTest::newRow("at a cut") << 2 << 2 << QStringLiteral("X");
        QTest::newRow("ending at a cut") << 0 << 2 << QString();
        QTest::newRow("over a line end and a cut") << 5 << 10 << QStringLiteral("-\n-");
    }
    void editsKeepTheCuts()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        const QString file = QStringLiteral("abcdef\nghij");
        QPlainTextEdit box;
        showWithCuts(box, file, {2, 4, 9});
        const qsizetype cutsBefore = LineBreakTracker::of(box.document())->breaks().wrapCount();
        writeFileEdits(&box, {{from, to, text}});
        const QString expected = QString(file).replace(from, to - from, text);
        QCOMPARE(fileText(&box), expected);
        QCOMPARE(LineBreakTracker::of(box.document())->breaks().wrapCount(), cutsBefore);
        box.undo();
        QCOMPARE(fileText(&box), file);
        QCOMPARE(box.toPlainText(), QStringLiteral("ab\ncd\nef\ngh\nij"));
        box.redo();
        QCOMPARE(fileText(&box), expected);
    }

    // A line the edits make longer than the limit is cut again.
    void aGrownLineIsCutAgain()
    {
        QPlainTextEdit box;
        const QString file = QString(kDisplayLineLimit, QLatin1Char('a'));
        showWithCuts(box, file, {});
        writeFileEdits(&box, {{10, 10, QString(15000, QLatin1Char('b'))}});
        QCOMPARE(fileText(&box), QString(file).insert(10, QString(15000, QLatin1Char('b'))));
        QCOMPARE(box.document()->blockCount(), 3);
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() - 1 <= kDisplayLineLimit);
        box.undo();
        QCOMPARE(box.document()->blockCount(), 1);
        QCOMPARE(LineBreakTracker::of(box.document())->breaks().wrapCount(), 0);
    }

    // Changes made one after the other are the same as their edits of the
    // first text, made at once.
    void composedEditsMakeTheSameText()
    {
        QRandomGenerator random(7);
        for (int round = 0; round < 200; ++round) {
            const QString first = QStringLiteral("0123456789abcdefghij");
            QString text = first;
            std::vector<FileEdit> steps;
            for (int step = 0; step < 6; ++step) {
                const int from = int(random.bounded(int(text.size()) + 1));
                const int to = from + int(random.bounded(int(text.size()) - from + 1));
                const QString with = QString(int(random.bounded(4)), QChar(u'A' + step));
                steps.push_back({from, to, with});
                text.replace(from, to - from, with);
            }
            const std::vector<FileEdit> edits = composeEdits(steps);
            for (size_t i = 1; i < edits.size(); ++i)
                QVERIFY(edits[i - 1].to <= edits[i].from);
            QCOMPARE(applied(first, edits), text);
        }
    }
};

QTEST_MAIN(TestDocumentText)
#include "test_document_text.moc"
