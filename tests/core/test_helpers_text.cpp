/*
 * Qt Test cases for the text helpers: word casing, text between markers, splitting, hexadecimal
 * and colour conversion, finding quoted links and stripping HTML tags. Most tests are data driven
 * and call a plain function directly. The stripTags tests open a document in a StandInMainWindow
 * and check the edit box, its undo history, the scripted message log and whether the main window
 * widget ends up enabled. initTestCase points SettingsStore at a file in a temporary folder and
 * sets that folder as the program folder before any test runs.
 */
#include "CommonText.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "StandInMainWindow.h"
#include "editWindow.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using Deletions = QList<QPair<int, int>>;
// Lets a list of (position, length) pairs be a column in a data table; each pair is one deletion
// reported by stripTagsText.
Q_DECLARE_METATYPE(Deletions)

class TestHelpersText : public QObject {
    Q_OBJECT

private:
    // Holds the settings file and serves as the program folder for the whole run; QTemporaryDir
    // removes it when the object is destroyed.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Without a usable folder the settings would point nowhere, so the whole case stops here.
        QVERIFY(m_dir.isValid());
        SettingsStore::setFilePath(m_dir.filePath("Tagloom.conf"));
        qputenv("TAGLOOM_PROGRAM_DIR", m_dir.path().toLocal8Bit());
        // The reset comes after the variable is set, so it runs with the temporary folder already
        // in place.
        resetProgramFolder();
    }

    // ---- applyWordCase ----

    void applyWordCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        // Mode 2 raises the first letter of each word and lowers the rest; mode 1 lowers only the
        // first letters; any other mode leaves the text alone.
        QTest::newRow("mode 2 capitalises each word") << "hELLO wORLD" << " " << 2 << "Hello World";
        QTest::newRow("mode 1 lowers first letters only") << "HeLLo WoRLD" << " " << 1 << "heLLo woRLD";
        QTest::newRow("delimiter at the very end") << "ab " << " " << 2 << "Ab ";
        QTest::newRow("several blanks") << "a  b" << " " << 2 << "A  B";
        // The delimiter is matched with exact case, and in mode 2 after the text was lowered:
        // AXBXC becomes Axbxc because the lowered x no longer matches X, while mode 1 keeps the
        // text, so only B after X is lowered in AXBxC.
        QTest::newRow("delimiter compared exactly, mode 2") << "AXBXC" << "X" << 2 << "Axbxc";
        QTest::newRow("delimiter compared exactly, mode 1") << "AXBxC" << "X" << 1 << "aXbxC";
        QTest::newRow("longer delimiter") << "one--two--three" << "--" << 2 << "One--Two--Three";
        QTest::newRow("other mode changes nothing") << "hELLO wORLD" << " " << 3 << "hELLO wORLD";
        QTest::newRow("mode 0 changes nothing") << "Abc" << " " << 0 << "Abc";
        QTest::newRow("empty text") << "" << " " << 2 << "";
        // With an empty delimiter no later word start is found, so mode 2 raises only the first
        // letter.
        QTest::newRow("empty delimiter: first letter only") << "hELLO wORLD" << "" << 2 << "Hello world";
    }

    void applyWordCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        // The text is changed in place and also returned; both must equal the expected text.
        QString inPlace = text;
        QCOMPARE(::applyWordCase(inPlace, delimiter, mode), expected);
        QCOMPARE(inPlace, expected);
    }

    // A word starts at the start of the text and after any white space.
    void applyWordStartCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mode 2, blanks") << "hELLO wORLD" << 2 << "Hello World";
        // Tab, line end and the no-break space U+00A0 all count as white space, so each following
        // letter is raised.
        QTest::newRow("mode 2, tab, line end, no-break space")
            << QString::fromUtf8("ab\tcd\nef\u00a0gh") << 2 << QString::fromUtf8("Ab\tCd\nEf\u00a0Gh");
        QTest::newRow("mode 2, white space at both ends") << " ab\n" << 2 << " Ab\n";
        QTest::newRow("mode 2, a word after a run of white space") << "a \t\n b" << 2 << "A \t\n B";
        QTest::newRow("mode 2, not after a hyphen") << "two-three" << 2 << "Two-three";
        QTest::newRow("mode 1, rest kept") << "HeLLo\tWoRLD" << 1 << "heLLo\twoRLD";
        // A letter beyond U+FFFF is two UTF-16 units in QString; the row needs the whole pair
        // raised, while the second letter, not after white space, stays as it was.
        QTest::newRow("mode 2, a letter outside the first plane")
            << QString::fromUtf8("a \U00010428\U00010428") << 2 << QString::fromUtf8("A \U00010400\U00010428");
        QTest::newRow("other mode changes nothing") << "hELLO wORLD" << 3 << "hELLO wORLD";
        QTest::newRow("empty text") << "" << 2 << "";
    }
    void applyWordStartCase()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QString inPlace = text;
        QCOMPARE(::applyWordStartCase(inPlace, mode), expected);
        QCOMPARE(inPlace, expected);
    }

    // ---- extractBetween, listDelimitedValues, splitToCollection ----

    void extractBetween_data()
    {
        QTest::addColumn<QString>("startMarker");
        QTest::addColumn<QString>("endMarker");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Markers match without regard to case; the result runs from just after the first start
        // marker to the first end marker after it, or to the end when the end marker is empty or
        // absent; with no start marker it is empty.
        QTest::newRow("empty end marker: the whole rest") << "=" << "" << "a=b=c" << "b=c";
        QTest::newRow("start marker missing") << "zz" << "" << "abc" << "";
        QTest::newRow("start marker missing, end given") << "zz" << "c" << "abc" << "";
        QTest::newRow("markers without regard to case") << "<a " << ">" << "x<A HREF=y>z" << "HREF=y";
        // The quote in a"b comes before the start marker and is passed over, so x.html is
        // returned.
        QTest::newRow("first end marker after the start") << "=\"" << "\"" << "a\"b href=\"x.html\" c\"" << "x.html";
        QTest::newRow("description between > and </A>") << ">" << "</a>" << "<A HREF=\"x\">Home</A>" << "Home";
        QTest::newRow("end marker missing: the rest") << "=\"" << "\">" << "<A HREF=\"x.html" << "x.html";
        // An empty start marker begins at position 0: aabc up to the first b gives aa.
        QTest::newRow("empty start marker") << "" << "b" << "aabc" << "aa";
    }

    void extractBetween()
    {
        QFETCH(QString, startMarker);
        QFETCH(QString, endMarker);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::extractBetween(startMarker, endMarker, text), expected);
    }

    void listDelimitedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Values after <A NAME= up to the next > come back in order, NAME in any case, with at
        // most one quote taken off each end: ""q"" leaves "q".
        QTest::newRow("quoted and bare, any case")
            << "<A NAME=\"top\">x</A> <a name=bottom>y</a>" << QStringList{"top", "bottom"};
        QTest::newRow("one quote at one end only") << "<A NAME=\"half>" << QStringList{"half"};
        QTest::newRow("only one quote taken off each end") << "<A NAME=\"\"q\"\">" << QStringList{"\"q\""};
        QTest::newRow("end marker missing at the last") << "<A NAME=\"a\"> <A NAME=\"b" << QStringList{"a", "b"};
        QTest::newRow("empty value") << "<A NAME=>" << QStringList{""};
        QTest::newRow("none") << "<P>no anchors</P>" << QStringList{};
    }

    void listDelimitedValues()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(::listDelimitedValues("<A NAME=", ">", text), expected);
        // The helper must leave no override cursor set when it returns.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void listDelimitedValuesEmptyMarker()
    {
        // An empty start marker yields no values at all.
        QCOMPARE(::listDelimitedValues("", ">", "a>b"), QStringList{});
    }

    void splitToCollection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("expected");
        // The text is split at each delimiter found without regard to case; no delimiter, or an
        // empty one, gives an empty list, and a network path starts with two empty pieces.
        QTest::newRow("drive, folder, file") << "C:\\web\\a.html" << "\\" << QStringList{"C:", "web", "a.html"};
        QTest::newRow("no delimiter: no entries") << "a.html" << "\\" << QStringList{};
        QTest::newRow("empty last piece") << "a\\" << "\\" << QStringList{"a", ""};
        QTest::newRow("network path") << "\\\\srv\\x" << "\\" << QStringList{"", "", "srv", "x"};
        QTest::newRow("delimiter without regard to case") << "aXbxc" << "x" << QStringList{"a", "b", "c"};
        QTest::newRow("empty delimiter") << "abc" << "" << QStringList{};
    }

    void splitToCollection()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, expected);
        QCOMPARE(::splitToCollection(text, delimiter), expected);
    }

    // ---- Colours ----

    void hexToLong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("expected");
        // Digits are read in either case; any other character, even a leading #, gives -1, and
        // empty text gives 0.
        QTest::newRow("small letters") << "ff" << 255LL;
        QTest::newRow("not a digit") << "1G" << -1LL;
        QTest::newRow("not a digit at the start") << "#FF" << -1LL;
        QTest::newRow("empty") << "" << 0LL;
        QTest::newRow("six digits") << "A0B0C0" << 0xA0B0C0LL;
        // 7FFFFFFF is the largest value read; leading zeros do not count, so twelve digits ending
        // in FF still give 255.
        QTest::newRow("largest") << "7FFFFFFF" << 0x7FFFFFFFLL;
        QTest::newRow("leading zeros") << "0000000000FF" << 255LL;
    }

    void hexToLong()
    {
        QFETCH(QString, text);
        QFETCH(qlonglong, expected);
        QCOMPARE(qlonglong(::hexToLong(text)), expected);
    }

    void hexToLongOverflow()
    {
        // One past the largest value throws a RuntimeError numbered 6 with description Overflow
        // instead of returning.
        try {
            ::hexToLong("80000000");
            QFAIL("no overflow");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 6);
            QCOMPARE(e.description(), QString("Overflow"));
        }
    }

    void longToHex6_data()
    {
        QTest::addColumn<qlonglong>("number");
        QTest::addColumn<QString>("expected");
        // Every row yields six upper-case digits: shorter values get leading zeros and longer ones
        // keep their low 24 bits, so 0x1ABCDEF gives ABCDEF and -1 gives FFFFFF.
        QTest::newRow("zero") << 0LL << "000000";
        QTest::newRow("leading zeros") << 255LL << "0000FF";
        QTest::newRow("upper case") << 0xabcdefLL << "ABCDEF";
        QTest::newRow("beyond six digits keeps the low six") << 0x1ABCDEFLL << "ABCDEF";
        QTest::newRow("-1") << -1LL << "FFFFFF";
    }

    void longToHex6()
    {
        QFETCH(qlonglong, number);
        QFETCH(QString, expected);
        QCOMPARE(::longToHex6(long(number)), expected);
    }

    void colorToHex_data()
    {
        QTest::addColumn<qlonglong>("color");
        QTest::addColumn<QString>("expected");
        // Red sits in the low byte and blue in the third, and the text is written red first:
        // 0x123456 has red 56, green 34, blue 12, giving 563412; -1 gives white and the top byte
        // is dropped.
        QTest::newRow("pure red") << 255LL << "FF0000";
        QTest::newRow("pure blue") << 0xFF0000LL << "0000FF";
        QTest::newRow("pure green") << 0x00FF00LL << "00FF00";
        QTest::newRow("channels swapped into place") << 0x123456LL << "563412";
        QTest::newRow("black") << 0LL << "000000";
        QTest::newRow("not set gives white") << -1LL << "FFFFFF";
        QTest::newRow("high byte ignored") << 0x7F0000FFLL << "FF0000";
    }

    void colorToHex()
    {
        QFETCH(qlonglong, color);
        QFETCH(QString, expected);
        QCOMPARE(::colorToHex(long(color)), expected);
    }

    void showHexColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        // The text is read as pairs of hex digits from its second character on; (n/a), empty text,
        // bad digits or a colour name give white.
        QTest::newRow("(n/a) is white") << "(n/a)" << QColor(255, 255, 255);
        QTest::newRow("empty is white") << "" << QColor(255, 255, 255);
        QTest::newRow("red, green, blue") << "#FF8000" << QColor(255, 128, 0);
        QTest::newRow("small letters") << "#0a0b0c" << QColor(10, 11, 12);
        QTest::newRow("first character not looked at") << "X0000FF" << QColor(0, 0, 255);
        // In #FFF red is FF, the lone F gives green 15 and the empty blue pair counts as 0.
        QTest::newRow("missing pair counts 0") << "#FFF" << QColor(255, 15, 0);
        QTest::newRow("not hexadecimal is white") << "#GG0000" << QColor(255, 255, 255);
        QTest::newRow("colour name is white") << "blue" << QColor(255, 255, 255);
    }

    void showHexColor()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        QCOMPARE(::showHexColor(text), expected);
    }

    // ---- findLinks ----

    void findLinks()
    {
        // The middle value holds a <, so it is not returned but sets badLinks; the two other links
        // come back.
        const QString text = "<A HREF=\"a.html\">a</A>\n<a href=\"b<c.html\">b</a><A Href=\"C.HTML\">";
        bool badLinks = false;
        const QList<htmlLink> links = ::findLinks(text, "HREF=\"", badLinks);
        QCOMPARE(links.size(), 2);
        // linkStart is the opening quote and linkEnd the closing one, so the inclusive slice holds
        // both quotes.
        QCOMPARE(links.at(0).linkStart, int(text.indexOf("\"a.html")));
        QCOMPARE(links.at(0).linkEnd, int(text.indexOf("\">a<")));
        QCOMPARE(text.mid(links.at(1).linkStart, links.at(1).linkEnd - links.at(1).linkStart + 1),
                 QString("\"C.HTML\""));
        QVERIFY(badLinks);
    }

    void findLinksClearsBadLinks()
    {
        // badLinks starts each call as false, even when no link is found.
        bool badLinks = true;
        QCOMPARE(::findLinks("<IMG SRC=\"x.gif\">", "SRC=\"", badLinks).size(), 1);
        QVERIFY(!badLinks);
        badLinks = true;
        QVERIFY(::findLinks("no links", "SRC=\"", badLinks).isEmpty());
        QVERIFY(!badLinks);
    }

    void findLinksWithoutClosingQuote()
    {
        bool badLinks = false;
        // A value with no closing quote gives no link and sets badLinks.
        QVERIFY(::findLinks("<A HREF=\"a.html>", "HREF=\"", badLinks).isEmpty());
        QVERIFY(badLinks);
    }

    void findLinksEmptyAttribute()
    {
        bool badLinks = false;
        QVERIFY(::findLinks("a\"b\"", "", badLinks).isEmpty());
    }

    void findLinksInBox()
    {
        // Positions are the box's own, also past a no-break space.
        QPlainTextEdit box;
        // The positions are used directly in the box's document, so a mismatch after the no-break
        // space or line end would shift the selection below.
        box.setPlainText(QString("x\u00A0y\n<A HREF=\"p.html\">"));
        bool badLinks = true;
        const QList<htmlLink> links = ::findLinks(&box, "HREF=\"", badLinks);
        QCOMPARE(links.size(), 1);
        QTextCursor cursor(box.document());
        cursor.setPosition(links.at(0).linkStart);
        cursor.setPosition(links.at(0).linkEnd + 1, QTextCursor::KeepAnchor);
        QCOMPARE(cursor.selectedText(), QString("\"p.html\""));
        QVERIFY(!badLinks);
    }

    // ---- stripTags ----

    void stripTagsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedEnd");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<Deletions>("deletions");
        // Columns: the text, the stretch from start to end to strip, the stripped text, the new
        // end, whether invalid HTML was found, and the deletions in the order applied.
        QTest::newRow("no tags") << "no tags here" << 0 << 12 << "no tags here" << 12 << false << Deletions{};
        // The text from the lone < to the > of <B> is kept and marked invalid, while </B> is still
        // deleted: 14 minus 4 leaves the end at 10.
        QTest::newRow("a lone < before a bold tag")
            << "a < b <B>c</B>" << 0 << 14 << "a < b <B>c" << 10 << true << Deletions{{10, 4}};
        QTest::newRow("starts with < and has no >")
            << "<b no close" << 0 << 11 << "<b no close" << 11 << true << Deletions{};
        QTest::newRow("lone < later, no > at all") << "x<y" << 0 << 3 << "x<y" << 3 << false << Deletions{};
        QTest::newRow("whole text")
            << "<B>bold</B> text" << 0 << 16 << "bold text" << 9 << false << Deletions{{0, 3}, {4, 4}};
        // Only positions 8 to 16 are stripped: <b> at 8 goes first, then </b> has moved back to 9,
        // so each position applies to the text left by the deletions before it; 16 - 3 - 4 gives
        // end 9.
        QTest::newRow("within a stretch")
            << "<i>a</i><b>c</b>" << 8 << 16 << "<i>a</i>c" << 9 << false << Deletions{{8, 3}, {9, 4}};
        QTest::newRow("tag closing at the end position stays")
            << "<a>b<c>" << 0 << 6 << "b<c>" << 3 << false << Deletions{{0, 3}};
        // Removing <a> leaves <b with no > after it, which is reported as invalid.
        QTest::newRow("no > left after deleting")
            << "<a><b" << 0 << 5 << "<b" << 2 << true << Deletions{{0, 3}};
        // A tag may span a line end: from < at 1 through > at 10 is ten characters.
        QTest::newRow("tag across lines") << "x<a\nhref=y>z" << 0 << 12 << "xz" << 2 << false << Deletions{{1, 10}};
    }

    void stripTagsText()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        QFETCH(int, expectedEnd);
        QFETCH(bool, invalid);
        QFETCH(Deletions, deletions);
        int steps = 0;
        const StripTagsResult result = ::stripTagsText(text, start, end, [&steps] { ++steps; });
        QCOMPARE(result.text, expected);
        QCOMPARE(result.end, expectedEnd);
        QCOMPARE(result.invalid, invalid);
        QCOMPARE(result.deletions, deletions);
        // Replaying the deletions in order gives the same text.
        QString replayed = text;
        for (const auto &d : result.deletions)
            replayed.remove(d.first, d.second);
        QCOMPARE(replayed, expected);
        // The step callback must run at least once per deletion; more calls are allowed.
        QCOMPARE(steps >= deletions.size(), true);
    }

    void stripTagsInvalidBox()
    {
        ScopedScriptedUi scripted;
        StandInMainWindow link;
        QPlainTextEdit *text1 = link.openText("a.html", "a < b <B>c</B>")->SourceRTB();
        int start = 0;
        int end = 14;
        ::stripTags(start, end);
        QCOMPARE(text1->toPlainText(), QString("a < b <B>c"));
        QCOMPARE(end, 10);
        QCOMPARE(scripted->log, QStringList({"beep", "msgbox Invalid HTML"}));
        const MessageRequest &box = scripted->lastMessage();
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.buttons, MsgButtons::OK);
        QCOMPARE(box.text, QString("This document contains one or more invalid HTML tags or\r\n"
                                   "you have not properly converted the <> characters to\r\n"
                                   "their special character codes. All tags may not be stripped."));
        // The main window widget must be enabled again once the strip and its message are done.
        QVERIFY(link.widget()->isEnabled());
    }

    void stripTagsWholeDocumentIsOneUndoStep()
    {
        ScopedScriptedUi scripted;
        StandInMainWindow link;
        const QString original = QString("<P>one\u00A0<B>two</B></P>\n<I>three</I> & more");
        QPlainTextEdit *text1 = link.openText("a.html", original)->SourceRTB();
        int start = 0;
        // characterCount includes the final paragraph separator, so one less is the length of the
        // text.
        int end = int(text1->document()->characterCount() - 1);
        ::stripTags(start, end);
        // toRawText keeps the no-break space and shows the line end as U+2029, so this checks both
        // survive stripping.
        QCOMPARE(text1->document()->toRawText(), QString("one\u00A0two\u2029three & more"));
        // The new end is the length of the stripped text, where the no-break space and the line
        // end count as one character each.
        QCOMPARE(end, int(QString("one two\nthree & more").size()));
        QVERIFY(scripted->messages.isEmpty());
        QVERIFY(link.widget()->isEnabled());
        text1->undo();
        // toPlainText shows the no-break space as a plain blank, so the expected text is adjusted;
        // the raw check after it shows one undo restored the original exactly.
        QCOMPARE(text1->toPlainText(), QString(original).replace(QChar(0xA0), ' '));
        QCOMPARE(text1->document()->toRawText(), QString(original).replace('\n', QChar(0x2029)));
    }

    void stripTagsWithoutTagsChangesNothing()
    {
        ScopedScriptedUi scripted;
        StandInMainWindow link;
        QPlainTextEdit *text1 = link.openText("a.html", "plain text")->SourceRTB();
        int start = 0;
        int end = 10;
        ::stripTags(start, end);
        QCOMPARE(text1->toPlainText(), QString("plain text"));
        QCOMPARE(end, 10);
        // With nothing to strip no edit is made, so there is nothing to undo and no beep or
        // message.
        QVERIFY(!text1->document()->isUndoAvailable());
        QVERIFY(scripted->log.isEmpty());
        QVERIFY(link.widget()->isEnabled());
    }

    void stripTagsDocumentClosedDuringWalk()
    {
        // Pending events run while the tags are walked; one of them may
        // close the document. Nothing is then written, nothing shown, and
        // the main window is usable again.
        ScopedScriptedUi scripted;
        StandInMainWindow link;
        CDocument *document = link.openText("a.html", "a < b <B>c</B> <I>d</I>");
        QVERIFY(document);
        // QPointer becomes null once the subwindow is deleted, which the check after the strip
        // relies on.
        QPointer<QMdiSubWindow> window = document->SourceForm()->subWindow();
        QVERIFY(window);
        bool closed = false;
        // The timer fires when pending events run during the walk and deletes the document's
        // subwindow.
        QTimer::singleShot(0, &link, [&window, &closed] {
            delete window;
            closed = true;
        });
        int start = 0;
        int end = 23;
        ::stripTags(start, end);
        QVERIFY(closed);
        QVERIFY(!window);
        // end keeps 23 because nothing is written once the document is gone.
        QCOMPARE(end, 23);
        QVERIFY(scripted->log.isEmpty());
        QVERIFY(link.widget()->isEnabled());
    }

    void stripTagsWithoutDocument()
    {
        ScopedScriptedUi scripted;
        StandInMainWindow link;
        int start = 0;
        int end = 0;
        // With no document open, stripTags throws a RuntimeError.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ::stripTags(start, end));
    }
};

QTEST_MAIN(TestHelpersText)
#include "test_helpers_text.moc"
