// The text of a source box as its file holds it: positions between the box
// and the file across cuts, reading ranges, writing edits that keep every
// cut, and edits made one after the other taken as edits of the first text.

#include "DocumentText.h"
#include "LineBreakTracker.h"
#include "SourceBox.h"

#include <QClipboard>
#include <QGuiApplication>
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

// The edits as "from-to:text", one after the other.
QString described(const std::vector<FileEdit> &edits)
{
    QStringList parts;
    for (const FileEdit &edit : edits)
        parts << QStringLiteral("%1-%2:%3").arg(edit.from).arg(edit.to).arg(edit.text);
    return parts.join(QLatin1String(" | "));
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

    // A changed copy of a text is written as the stretches that differ:
    // each line end the change keeps stays out of every edit.
    void changedStretches_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("at");  // where `before` starts in the file's text
        QTest::addColumn<QString>("edits");
        QTest::newRow("no change") << "ab\ncd" << "ab\ncd" << 0 << "";
        QTest::newRow("letters on two lines") << "ab\ncd" << "AB\nCd" << 0 << "0-2:AB | 3-4:C";
        QTest::newRow("where the selection starts") << "ab\ncd" << "AB\nCd" << 10 << "10-12:AB | 13-14:C";
        QTest::newRow("tags around two lines") << "a\nb" << "<B>a\nb</B>" << 0 << "0-0:<B> | 3-3:</B>";
        QTest::newRow("a line grown longer") << QString::fromUtf8("stra\u00dfe\nx") << "STRASSE\nX" << 0
                                            << "0-6:STRASSE | 7-8:X";
        QTest::newRow("tags around, a line added")
            << "x\ny\nz\nw" << "<B>x\ny\nNEW\nz\nw</B>" << 0 << "0-0:<B> | 4-4:NEW\n | 7-7:</B>";
        QTest::newRow("tags around, a line taken away")
            << "x\ny\nz\nw" << "<B>x\nz\nw</B>" << 0 << "0-0:<B> | 2-4: | 7-7:</B>";
        QTest::newRow("a line taken away") << "a\nb\nc" << "a\nc" << 0 << "2-4:";
        QTest::newRow("every line end taken away") << "a\nb\nc" << "abc" << 0 << "1-4:b";
        QTest::newRow("a pair kept whole") << QString::fromUtf8("x\U0001F600") << QString::fromUtf8("x\U0001F601")
                                           << 0 << QString::fromUtf8("1-3:\U0001F601");
        QTest::newRow("all new") << "abc" << "xyz" << 0 << "0-3:xyz";
        QTest::newRow("emptied") << "a\nb" << "" << 0 << "0-3:";
    }
    void changedStretches()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, at);
        QFETCH(QString, edits);
        const std::vector<FileEdit> stretches = ::changedStretches(before, after, at);
        QCOMPARE(described(stretches), edits);
        const QString padding(at, QLatin1Char('.'));
        QCOMPARE(applied(padding + before, stretches), padding + after);
    }

    // Whatever the change, its stretches make the changed text; when it
    // keeps the number of lines, no stretch takes in a line end.
    void changedStretchesMakeTheText()
    {
        QRandomGenerator random(11);
        const QString letters = QStringLiteral("ab\nB\U0001F600");
        for (int round = 0; round < 500; ++round) {
            QString before;
            for (int i = int(random.bounded(12)); i > 0; --i)
                before += letters.mid(int(random.bounded(int(letters.size()))), 1);
            QString after = before;
            const bool sameLines = round % 2 == 0;
            for (int change = int(random.bounded(4)); change > 0; --change) {
                if (sameLines) {
                    // Letter case only, as the text commands change it.
                    const int at = int(random.bounded(int(after.size()) + 1));
                    if (at < after.size() && after.at(at).isLetter())
                        after[at] = after.at(at).isUpper() ? after.at(at).toLower() : after.at(at).toUpper();
                } else {
                    const int at = int(random.bounded(int(after.size()) + 1));
                    after.insert(at, random.bounded(2) ? QStringLiteral("\n") : QStringLiteral("<i>"));
                }
            }
            const std::vector<FileEdit> stretches = ::changedStretches(before, after, 0);
            QCOMPARE(applied(before, stretches), after);
            for (size_t i = 1; i < stretches.size(); ++i)
                QVERIFY(stretches[i - 1].to <= stretches[i].from);
            if (sameLines) {
                for (const FileEdit &edit : stretches) {
                    QVERIFY(!edit.text.contains(QLatin1Char('\n')));
                    QVERIFY(!before.mid(edit.from, edit.to - edit.from).contains(QLatin1Char('\n')));
                }
            }
        }
    }

    // A box that shows a document's text takes a paste as an opened file
    // shows its text: a line longer than the limit in pieces, one undo
    // bringing back the text, its cuts and its line ends. A box without a
    // record takes the text as the toolkit does.
    void aPasteIsShownInPieces()
    {
        SourceBox box;
        const QString file = QString(kDisplayLineLimit, QLatin1Char('a')) + QStringLiteral("bc\nd");
        showWithCuts(box, file, {int(kDisplayLineLimit)});
        const QString pasted = QStringLiteral("1\r\n") + QString(25000, QLatin1Char('p')) + QStringLiteral("\r2");
        QGuiApplication::clipboard()->setText(pasted);
        selectFileRange(&box, 9998, 10003);  // across the cut and the line end
        box.paste();
        const QString expected = QString(file).replace(9998, 5, QStringLiteral("1\n") + QString(25000, 'p') + "\n2");
        QCOMPARE(fileText(&box), expected);
        QCOMPARE(fileSelection(&box).start, qsizetype(9998 + 25004));
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.length() - 1 <= kDisplayLineLimit, qPrintable(QString::number(block.length() - 1)));
        box.undo();
        QCOMPARE(fileText(&box), file);
        QCOMPARE(LineBreakTracker::of(box.document())->breaks().wrapCount(), 1);
        QCOMPARE(box.document()->blockCount(), 3);

        SourceBox plain;
        plain.setPlainText(QStringLiteral("xy"));
        selectFileRange(&plain, 1, 1);
        QGuiApplication::clipboard()->setText(QString(15000, QLatin1Char('p')));
        plain.paste();
        QCOMPARE(plain.document()->blockCount(), 1);
        QCOMPARE(plain.toPlainText(), QStringLiteral("x") + QString(15000, QLatin1Char('p')) + QStringLiteral("y"));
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
