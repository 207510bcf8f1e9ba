// The search and Replace All as plain functions on a box's text.

#include "ClearOfHit.h"
#include "FindText.h"
#include "ReplaceAll.h"
#include "SearchTarget.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {
constexpr int Word = FindOption::WholeWord;
constexpr int Case = FindOption::MatchCase;
}

// QtTest runs each private slot as a test; a slot whose name ends in _data fills the rows that the
// slot of the same name reads with QFETCH, once per row.
class TestFindText : public QObject {
    Q_OBJECT

private slots:
    void optionValues()
    {
        // findOptions turns two booleans into a flag value; each sets its own bit, so both
        // together give the sum, 2 + 4 = 6.
        QCOMPARE(findOptions(false, false), 0);
        QCOMPARE(findOptions(true, false), 2);
        QCOMPARE(findOptions(false, true), 4);
        QCOMPARE(findOptions(true, true), 6);
    }

    // Each row gives the text, the search, the range start and end, the options, and the first
    // hit's index or -1. A hit must lie wholly inside the range: in "abcabc" from 2 to 5, "bc" at
    // 4 would run to 6, so none is found. A start past the end or an empty search finds nothing. A
    // negative start counts from 0, and an end past the text stops at the text's end.
    void nextHit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("hit");
        QTest::newRow("first") << "ab ab ab" << "ab" << 0 << 8 << 0 << 0;
        QTest::newRow("after the first") << "ab ab ab" << "ab" << 2 << 8 << 0 << 3;
        QTest::newRow("past the last") << "ab ab ab" << "ab" << 8 << 8 << 0 << -1;
        // A hit may begin right at the start, even where an earlier hit ended: "aaaa" from 2 finds
        // "aa" at 2.
        QTest::newRow("right after a hit") << "aaaa" << "aa" << 2 << 4 << 0 << 2;
        QTest::newRow("no hit left") << "aaaa" << "aa" << 4 << 4 << 0 << -1;
        QTest::newRow("any case") << "Cat cat" << "cAT" << 0 << 7 << 0 << 0;
        QTest::newRow("match case") << "Cat cat" << "cat" << 0 << 7 << Case << 4;
        QTest::newRow("match case, none") << "Cat CAT" << "cat" << 0 << 7 << Case << -1;
        QTest::newRow("accents in any case") << "x \u00c4RGER" << "\u00e4rger" << 0 << 7 << 0 << 2;
        QTest::newRow("whole word") << "concat cat" << "cat" << 0 << 10 << Word << 7;
        QTest::newRow("part of a word") << "concat cat" << "cat" << 0 << 10 << 0 << 3;
        QTest::newRow("a digit joins a word") << "cat9 cat" << "cat" << 0 << 8 << Word << 5;
        QTest::newRow("punctuation does not") << "_cat_ (cat)" << "cat" << 0 << 11 << Word << 1;
        // Whole word looks at text outside the range too: the x before index 1 joins "cat" into
        // one word.
        QTest::newRow("letters beyond the range count") << "xcat" << "cat" << 1 << 4 << Word << -1;
        // The letter before is two UTF-16 units, so the first "cat" sits at 2 and is joined to it;
        // the second, after a space, is at 6.
        QTest::newRow("a letter outside the basic plane") << "\U0001D400cat cat" << "cat" << 0 << 9 << Word << 6;
        QTest::newRow("whole word and case") << "Cat cat" << "cat" << 0 << 7 << Word + Case << 4;
        QTest::newRow("a hit across the range end") << "abcabc" << "bc" << 2 << 5 << 0 << -1;
        QTest::newRow("range end past the text") << "abc" << "c" << 0 << 100 << 0 << 2;
        QTest::newRow("start past the end") << "abc" << "a" << 5 << 3 << 0 << -1;
        QTest::newRow("negative start") << "abc" << "a" << -3 << 3 << 0 << 0;
        QTest::newRow("nothing to find") << "abc" << "" << 0 << 3 << 0 << -1;
        // A search may span a line break, and any case applies across it.
        QTest::newRow("several lines") << "one\ntwo\nthree" << "TWO\nthr" << 0 << 13 << 0 << 4;
        QTest::newRow("a line break is no letter") << "end\ncat\n" << "cat" << 0 << 8 << Word << 4;
    }
    void nextHit()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, options);
        QFETCH(int, hit);
        // findText returns a qsizetype, so the row's int is widened to match.
        QCOMPARE(findText(text, what, start, end, options), qsizetype(hit));
    }

    // Match case looks at many places at once: on texts of few letters,
    // full of near hits, every hit is the one a plain search finds, from
    // every start and with every range end, hits at the very end included.
    void matchCaseFindsWhatAPlainSearchFinds()
    {
        // A fixed seed makes each run try the same texts, so a failure can be repeated.
        QRandomGenerator random(1215);
        // Five UTF-16 units, the last two the halves of one pair; each pick takes a single unit,
        // so texts can hold halves alone or out of order.
        const QString letters = QStringLiteral("ab\u00e9\U0001F600");
        for (int round = 0; round < 300; ++round) {
            QString text;
            const int size = int(random.bounded(60));
            while (text.size() < size)
                text += letters.at(int(random.bounded(int(letters.size()))));
            // from lies in [0, size - 1), or is 0 for a text of 0 or 1 units. length is 1 to 12
            // and at most one past what is left, so mid may return fewer units.
            const int from = int(random.bounded(qMax(1, int(text.size()) - 1)));
            const int length = 1 + int(random.bounded(qMin(12, int(text.size()) - from + 1)));
            // Mostly a piece of the text itself; now and then with its last
            // unit changed, to be found nowhere or elsewhere.
            QString what = text.mid(from, length);
            // An empty text gives an empty piece, so a unit is added and the search is never
            // empty.
            if (what.isEmpty() || random.bounded(4) == 0)
                what += letters.at(int(random.bounded(int(letters.size()))));
            // Ends step by 1 to 7 units from 0 up to the text's size, and every start up to that
            // end is tried.
            for (int end = 0; end <= text.size(); end += 1 + int(random.bounded(7))) {
                for (int start = 0; start <= end; ++start) {
                    // The reference is a case-sensitive indexOf on the text cut at end. A hit
                    // running past end is not found, and start == end gives -1.
                    const qsizetype plain = QStringView(text).first(end).indexOf(what, start);
                    QCOMPARE(findText(text, what, start, end, Case), plain);
                }
            }
        }
    }

    // Each row gives the text, the range, the options, what to replace and its replacement, the
    // text after Replace All, and how many hits were replaced.
    void replaceAllOverARange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");  // -1: to the end of the text
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        // The search goes on after each inserted text, so each of the three a's becomes "aa" once
        // and no more.
        QTest::newRow("inserted text is not searched again")
            << "aaa" << 0 << -1 << 0 << "a" << "aa" << "aaaaaa" << 3;
        QTest::newRow("an empty replacement deletes") << "a-b-c" << 0 << -1 << 0 << "-" << "" << "abc" << 2;
        // From 2 to 7, the hits at 2 and 5 are replaced; the one at 8 lies outside.
        QTest::newRow("within, longer") << "x ab ab ab x" << 2 << 7 << 0 << "ab" << "long"
                                        << "x long long ab x" << 2;
        QTest::newRow("within, shorter") << "x ab ab ab x" << 2 << 7 << 0 << "ab" << "z" << "x z z ab x" << 2;
        QTest::newRow("a hit across the range end stays") << "abab" << 0 << 3 << 0 << "ab" << "X" << "Xab" << 1;
        QTest::newRow("whole word") << "cat concat cat." << 0 << -1 << Word << "cat" << "dog"
                                    << "dog concat dog." << 2;
        QTest::newRow("match case") << "Cat cat CAT" << 0 << -1 << Case << "cat" << "dog" << "Cat dog CAT" << 1;
        QTest::newRow("any case") << "Cat cat CAT" << 0 << -1 << 0 << "cat" << "dog" << "dog dog dog" << 3;
        QTest::newRow("two lines") << "a\nb\na\nb\n" << 0 << -1 << 0 << "a\nb" << "c" << "c\nc\n" << 2;
        QTest::newRow("lines brought in") << "a b" << 0 << -1 << 0 << " " << "\n" << "a\nb" << 1;
        // A whole word is judged on the text as it is when it is found:
        // right after a replacement, the replacement stands before it.
        QTest::newRow("the replacement before the next hit") << ".." << 0 << -1 << Word << "." << "a" << "a." << 1;
        // In the original text the second "-a" follows a letter. Once the first is deleted, a
        // space stands before it, so both go and " " is left.
        QTest::newRow("a deleted hit before the next") << " -a-a" << 0 << -1 << Word << "-a" << "" << " " << 2;
        QTest::newRow("nothing found") << "abc" << 0 << -1 << 0 << "z" << "y" << "abc" << 0;
        QTest::newRow("range end past the text") << "aXa" << 0 << 50 << 0 << "a" << "b" << "bXb" << 2;
        QTest::newRow("hits on several lines") << "ab ab\nab x\n\nab" << 0 << -1 << 0 << "ab" << "c"
                                               << "c c\nc x\n\nc" << 4;
        QTest::newRow("a letter outside the basic plane")
            << "\U0001D400\U0001D400" << 0 << -1 << 0 << "\U0001D400" << "A" << "AA" << 2;
    }
    void replaceAllOverARange()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, options);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QFETCH(int, count);
        // -1 in a row stands for the text's size.
        const qsizetype rangeEnd = end < 0 ? text.size() : end;
        const ReplaceAllResult run = replaceAll(text, what, with, start, rangeEnd, options);
        QCOMPARE(run.appliedTo(text), result);
        QCOMPARE(run.count, count);
        // stoppedAt stays -1 when no check stopped the run.
        QCOMPARE(run.stoppedAt, qsizetype(-1));
        // The range end moves with the text. For "within, longer" it is 7 + 2 × (4 - 2) = 11. An
        // end past the text is first cut to its size, as 50 becomes 3 for "aXa".
        QCOMPARE(run.rangeEnd, qMin(rangeEnd, text.size()) + count * (with.size() - what.size()));
        // Read stretch by stretch, the run gives its replacements as edits
        // that make the same text, a line's close ones taken into one, and
        // no line break of the text in an edit but those of its hits.
        const TextReader read = [&text](qsizetype from, qsizetype to) { return text.mid(from, to - from); };
        const ReplaceAllResult asEdits =
            replaceAll(text.size(), read, what, with, start, rangeEnd, options, {}, 4 * what.size(), false);
        QString applied = text;
        // Edits are applied from last to first, so each edit's offsets in the original text still
        // hold: only text after it has changed.
        for (auto edit = asEdits.edits.rbegin(); edit != asEdits.edits.rend(); ++edit)
            applied.replace(edit->from, edit->to - edit->from, edit->text);
        QCOMPARE(applied, result);
        QCOMPARE(asEdits.count, count);
        // Close hits merged into one edit make fewer edits than hits, never more.
        QVERIFY(qsizetype(asEdits.edits.size()) <= count);
        qsizetype breaksInHits = 0;
        // Hits are places in the original text, so each is read there with the search's length.
        for (const qsizetype hit : asEdits.hits)
            breaksInHits += text.mid(hit, what.size()).count(QLatin1Char('\n'));
        qsizetype breaksInEdits = 0;
        for (const FileEdit &edit : asEdits.edits)
            breaksInEdits += text.mid(edit.from, edit.to - edit.from).count(QLatin1Char('\n'));
        QCOMPARE(breaksInEdits, breaksInHits);
        // The changed stretch is all that changed.
        if (count > 0) {
            // spanStart and spanEnd are places in the original text; what lies before the first
            // and after the second must match at both ends of the result.
            QCOMPARE(text.left(run.spanStart), result.left(run.spanStart));
            QCOMPARE(text.mid(run.spanEnd), result.right(text.size() - run.spanEnd));
        } else {
            // With nothing replaced there is no changed stretch, and -1 marks that.
            QCOMPARE(run.spanStart, qsizetype(-1));
        }
    }

    // The check is asked at each hit with its place in the original text;
    // false stops there, and the hit at hand stays.
    void theCheckStopsTheRun()
    {
        QList<qsizetype> asked;
        const QString text = QStringLiteral("a a a a");
        // The check gets hits 0 and 2 and answers true, then 4 and answers false. Two hits become
        // "bb", the run stops at 4, and the range end is 7 + 2 × (2 - 1) = 9.
        const ReplaceAllResult run = replaceAll(text, "a", "bb", 0, text.size(), 0, [&](qsizetype hit) {
            asked << hit;
            return asked.size() < 3;
        });
        QCOMPARE(asked, QList<qsizetype>({0, 2, 4}));
        QCOMPARE(run.count, 2);
        QCOMPARE(run.stoppedAt, qsizetype(4));
        QCOMPARE(run.appliedTo(text), QStringLiteral("bb bb a a"));
        QCOMPARE(run.rangeEnd, text.size() + 2);
    }

    // A box's text read and searched piece by piece finds and replaces
    // what a search of the whole text does, hits across the pieces' ends
    // included.
    void searchingABoxPieceByPiece()
    {
        // The box's own piece size is used, so the planted hits land on piece ends.
        const int piece = kSourceTextPiece;
        QString text(piece * 3 + 10, QLatin1Char('x'));
        // " ab " starts two units before the first piece end, which puts "ab" at piece - 1 and
        // piece, across that end.
        text.replace(piece - 2, 4, QStringLiteral(" ab "));
        // A second "ab" lies across the end of the second piece, with an x before it for "xab".
        text.replace(2 * piece - 1, 2, QStringLiteral("ab"));
        // Line breaks give "x\nx" at piece + 4 and at 3 × piece - 1; the check below shows the box
        // returns them as '\n'.
        text[piece + 5] = QLatin1Char('\n');
        text[3 * piece] = QLatin1Char('\n');
        QPlainTextEdit box;
        box.setPlainText(text);
        QCOMPARE(sourceTextRange(&box, piece + 4, piece + 7), QStringLiteral("x\nx"));
        const TextReader fromTheBox = [&box](qsizetype from, qsizetype to) {
            return sourceTextRange(&box, int(from), int(to));
        };

        // With match case, the upper-case search finds nothing, since the text holds only
        // lower-case letters.
        const QList<QPair<QString, int>> searches = {
            {"ab", 0}, {"ab", FindOption::WholeWord}, {"xab", 0}, {"x\nx", 0}, {"X\nX", FindOption::MatchCase}};
        for (const auto &search : searches) {
            const TextFinder finder(search.first, search.second);
            // Starts lie before, on and after the first piece end, and at the text's end; with the
            // end piece + 1, some starts lie past it.
            for (int start : {0, piece - 5, piece - 1, piece, piece + 3, 2 * piece, 3 * piece + 10}) {
                // piece + 1 ends just after the first "ab", so that hit only just fits.
                for (int end : {int(text.size()), 2 * piece, piece + 1}) {
                    const QByteArray where = QStringLiteral("%1 from %2 to %3")
                                                 .arg(QString(search.first).replace('\n', "\\n"))
                                                 .arg(start)
                                                 .arg(end)
                                                 .toLatin1();
                    // findInSourceBox reads the box, and the finder run on the whole text is the
                    // reference.
                    QVERIFY2(findInSourceBox(&box, finder, start, end) == int(finder.next(text, start, end)),
                             where.constData());
                    // Replace All reading the box stretch by stretch changes
                    // what it changes in the whole text.
                    const ReplaceAllResult whole = replaceAll(text, search.first, "[]", start, end, search.second);
                    // Reading the box in stretches of piece units puts stretch ends right through
                    // the planted hits.
                    const ReplaceAllResult read = replaceAll(text.size(), fromTheBox, search.first, "[]", start, end,
                                                             search.second, {}, piece);
                    QVERIFY2(read.appliedTo(text) == whole.appliedTo(text), where.constData());
                    QVERIFY2(read.count == whole.count && read.spanStart == whole.spanStart
                                 && read.spanEnd == whole.spanEnd,
                             where.constData());
                }
            }
        }
    }

    // Long stretches without a hit are searched piece by piece, the check
    // asked between them; a hit across two pieces is found.
    void longStretchesWithoutHits()
    {
        // The hit "ab" starts one unit before the end of the second stretch, so it lies across two
        // stretches.
        const qsizetype across = kReplaceAllStretch * 2 - 1;
        QString text(kReplaceAllStretch * 3, QLatin1Char('x'));
        text.replace(across, 2, QStringLiteral("ab"));
        QList<qsizetype> asked;
        const ReplaceAllResult run = replaceAll(text, "ab", "--", 0, text.size(), 0, [&](qsizetype hit) {
            asked << hit;
            return true;
        });
        QCOMPARE(run.count, 1);
        QCOMPARE(run.spanStart, across);
        // The hit across two stretches is given to the check once, not once for each stretch.
        QCOMPARE(asked.count(across), 1);
        // Between stretches with no hit, the check is also called, with -1.
        QVERIFY(asked.count(-1) >= 2);
        QCOMPARE(run.appliedTo(text).indexOf(QStringLiteral("--")), across);
    }

    // Off the hit, on the screen, by the shortest move: below, above, or
    // beside it. Screen 1000 x 800; the window 300 x 200 unless said.
    void clearOfHit_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("hit");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("not over the hit: stays") << QRect(100, 100, 300, 200) << QRect(500, 500, 40, 16)
                                                 << QPoint(100, 100);
        QTest::newRow("over it: just below") << QRect(100, 100, 300, 200) << QRect(150, 150, 40, 16)
                                             << QPoint(100, 174);
        // Below would need 724 + 200 > 800, so the window goes above instead: 700 - 8 - 200 = 492.
        QTest::newRow("no room below: just above") << QRect(100, 520, 300, 200) << QRect(150, 700, 40, 16)
                                                   << QPoint(100, 492);
        // Below would be 304, a move of 204; above is 72, a move of 28.
        QTest::newRow("above is the shorter move") << QRect(100, 100, 300, 200) << QRect(150, 280, 40, 16)
                                                   << QPoint(100, 72);
        // No room above or below, so the window moves right of the hit: 150 + 40 + 8 = 198.
        QTest::newRow("as tall as the screen: beside") << QRect(100, 0, 300, 800) << QRect(150, 400, 40, 16)
                                                       << QPoint(198, 0);
        // Right of the hit would leave the screen, so the window goes left: 860 - 8 - 300 = 552.
        QTest::newRow("beside, on the left") << QRect(600, 0, 300, 800) << QRect(860, 400, 30, 16)
                                             << QPoint(552, 0);
        // The window is moved onto the screen at x 0 and below the hit, at 120 + 16 + 8 = 144.
        QTest::newRow("partly off the screen: below and onto it") << QRect(-50, 100, 300, 200)
                                                                   << QRect(10, 120, 40, 16) << QPoint(0, 144);
        QTest::newRow("as large as the screen: stays on it") << QRect(0, 0, 1000, 800) << QRect(500, 400, 40, 16)
                                                             << QPoint(0, 0);
        QTest::newRow("no hit shown") << QRect(100, 100, 300, 200) << QRect() << QPoint(100, 100);
    }
    void clearOfHit()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, hit);
        QFETCH(QPoint, expected);
        const QRect screen(0, 0, 1000, 800);
        const QPoint at = ::clearOfHit(window, hit, screen);
        QCOMPARE(at, expected);
        // The general rules apply only to a shown hit and a window that fits on, and is smaller
        // than, the screen. Then the new place neither covers the hit nor leaves the screen.
        if (!hit.isEmpty() && screen.contains(window) && window.size() != screen.size()) {
            QVERIFY(!QRect(at, window.size()).intersects(hit));
            QVERIFY(screen.contains(QRect(at, window.size())));
        }
    }

    // The frame a window is taken to have: its own where the window
    // manager has framed it, and no edge narrower than its owner's. The
    // window's inside is 100,100 300 x 200; the owner's frame has edges of
    // 2 and a title bar of 24.
    void likelyFrame_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QMargins>("owner");
        QTest::addColumn<QRect>("expected");
        // The edges in order are left, top, right, bottom.
        const QMargins owner(2, 24, 2, 2);
        QTest::newRow("framed") << QRect(98, 76, 304, 226) << owner << QRect(98, 76, 304, 226);
        QTest::newRow("not framed yet: the inside alone") << QRect(100, 100, 300, 200) << owner
                                                          << QRect(98, 76, 304, 226);
        // A one-pixel frame gives no edge as wide as the owner's, so the result is the inside
        // grown by the owner's edges.
        QTest::newRow("not framed yet: a single pixel") << QRect(100, 100, 1, 1) << owner << QRect(98, 76, 304, 226);
        // The frame's own edges are 0, 0, 4 and 26. Each is raised to at least the owner's, giving
        // 2, 24, 4 and 26. The result is at 98,76, sized 300 + 2 + 4 = 306 by 200 + 24 + 26 = 250.
        QTest::newRow("not placed yet: the frame's size at the inside's place")
            << QRect(100, 100, 304, 226) << owner << QRect(98, 76, 306, 250);
        // Its edges of 5, 30, 5 and 5 all exceed the owner's, so the frame stays as it is.
        QTest::newRow("a wider frame of its own") << QRect(95, 70, 310, 235) << owner << QRect(95, 70, 310, 235);
        QTest::newRow("no owner") << QRect(100, 100, 300, 200) << QMargins() << QRect(100, 100, 300, 200);
    }
    void likelyFrame()
    {
        QFETCH(QRect, frame);
        QFETCH(QMargins, owner);
        QFETCH(QRect, expected);
        QCOMPARE(::likelyFrame(QRect(100, 100, 300, 200), frame, owner), expected);
    }
};

// QTEST_MAIN supplies main; with widgets in use, it also makes the QApplication that the
// QPlainTextEdit above needs.
QTEST_MAIN(TestFindText)
#include "test_find_text.moc"
