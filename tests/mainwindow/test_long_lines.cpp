// A line the source box shows cut into pieces of 10,000 characters is one
// line to every command: each command, run as the user runs it on a
// one-line file of 25,000 characters with its text across a cut and at both
// ends, saves exactly the intended change, and one undo saves the file as
// it was. The same commands on a file of mixed line ends bring back every
// line end they did not write.

#include "CDocument.h"
#include "Common.h"
#include "DocumentText.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SearchTarget.h"
#include "TLForm.h"
#include "convert.h"
#include "find.h"
#include "findReplace.h"
#include "formatDoc.h"
#include "frmCaseChange.h"
#include "frmScratchPad.h"
#include "SourceBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QtTest>

namespace {

// The commands of the table, as the user starts them.
enum LongLineCommand {
    // The data tables store these values as int and runCommand casts them back, so a new command
    // needs both a value here and a case in the switch.
    ReplaceAll,
    ReplaceOne,
    ConvertToEntities,
    ConvertToLetters,
    CaseChanger,
    FormatDocument,
    Bold,
    UpperCase,
    StripTags,
    TypeOverSelection,
    CutSelection,
    DeleteSelection,
};

// 25,000 characters on one line, in UTF-8: `piece` at the start, across
// the first cut (it starts `beforeCut` characters before character 10,000)
// and at the end, the rest `x`.
QByteArray oneLine(const QByteArray &piece, int beforeCut = 2)
{
    // Lengths count QString characters, not UTF-8 bytes, so a piece of multibyte letters still
    // lands at the intended character positions.
    const QString p = QString::fromUtf8(piece);
    QString line = p;
    // Pads up to the piece's second place; for "abc" with beforeCut 2 the line reaches 3 + 9995 =
    // 9998 characters, so the piece fills 9998 to 10000 and crosses the cut at 10000.
    line += QString(10000 - beforeCut - line.size(), QLatin1Char('x'));
    line += p;
    // Pads so the last piece ends the line; for "abc" that is 25000 - 3 - 10001 = 14996 more,
    // leaving the third piece at 24997.
    line += QString(25000 - p.size() - line.size(), QLatin1Char('x'));
    line += p;
    // Returned as UTF-8, so for multibyte pieces byte offsets in the result differ from the
    // character offsets used above.
    return line.toUtf8();
}

// bytes is taken by value, so the caller's array stays untouched; replace changes every
// occurrence, not just the first.
QByteArray replaced(QByteArray bytes, const QByteArray &what, const QByteArray &with)
{
    return bytes.replace(what, with);
}

} // namespace

class TestLongLines : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's own pointer, so it follows whatever window the fixture's setUp
    // creates.
    MDIForm1 *&w = f.w;

    // Every check compares these bytes, so line ends and encoding count as well as the text shown.
    QByteArray saved() { return f.savedBytes(); }

    // Selects [from, to) of the file's text in the active box.
    void selectInFile(qsizetype from, qsizetype to) { selectFileRange(w->activeSourceBox(), from, to); }

    // Only the selecting commands use at, and FormatDocument uses with as the new title; the
    // dialog commands queue their driver before the action is triggered, because the dialog runs
    // modally inside trigger().
    void runCommand(LongLineCommand command, const QByteArray &what, const QByteArray &with, qsizetype at)
    {
        QPlainTextEdit *box = w->activeSourceBox();
        switch (command) {
        case ReplaceAll:
        case ReplaceOne: {
            w->action("mnuEdit_FindReplace")->trigger();
            auto *d = qobject_cast<findReplace *>(TLForm::loadedForm("findReplace"));
            QVERIFY(d);
            d->txtFindText->setPlainText(QString::fromUtf8(what));
            d->txtReplace->setPlainText(QString::fromUtf8(with));
            // The answers go after any already queued, so the Yes, Yes, Cancel that
            // commandsSeeTheLineWhole sets for Replace One are used first.
            for (int i = 0; i < 3; ++i)
                f.ui().msgAnswers.push_back(MsgAnswer::Yes);
            (command == ReplaceAll ? d->cmdReplaceAll : d->cmdReplaceOne)->click();
            // The form is unloaded so a later command loads it fresh.
            d->unloadForm();
            break;
        }
        case ConvertToEntities:
        case ConvertToLetters:
            f.ui().modalDrivers.push_back([command](QDialog *dialog) {
                auto *d = qobject_cast<convert *>(dialog);
                QVERIFY(d);
                // The first option button turns letters into entities and the second does the
                // reverse, as the expected rows show.
                d->optType[command == ConvertToEntities ? 0 : 1]->setChecked(true);
                d->cmdConvert->click();
            });
            w->action("mnuTools_ConvertSpec")->trigger();
            break;
        case CaseChanger:
            f.ui().modalDrivers.push_back([](QDialog *dialog) {
                auto *d = qobject_cast<frmCaseChange *>(dialog);
                QVERIFY(d);
                // Shown first so the mouse clicks reach visible widgets the way a user's clicks
                // would.
                d->show();
                // With these choices the expected rows show each quoted HREF value in upper case.
                QTest::mouseClick(d->chkVal[0], Qt::LeftButton);
                QTest::mouseClick(d->optCase[1], Qt::LeftButton);
                QTest::mouseClick(d->cmdApply, Qt::LeftButton);
                QTest::mouseClick(d->cmdClose, Qt::LeftButton);
            });
            w->action("mnuTools_ChangeLinks")->trigger();
            break;
        case FormatDocument:
            driveNextModal<formatDoc>(f.ui(), [with](formatDoc *d) {
                d->txtTitle->setText(QString::fromUtf8(with));
                d->cmdFinished->click();
            });
            w->action("mnuTools_Format")->trigger();
            break;
        case Bold:
        case UpperCase:
            // The selection is in file characters; what.size() counts bytes, which equals the
            // character count for the ASCII pieces the selecting rows use.
            selectInFile(at, at + what.size());
            w->action(command == Bold ? "mnuTools_FormatText_Bold" : "mnuTools_FormatText_Case_Upper")->trigger();
            break;
        case StripTags:
            // Nothing is selected, so the command works on the whole file.
            w->action("mnuTools_StripTags")->trigger();
            break;
        case TypeOverSelection:
            selectInFile(at, at + what.size());
            // Focus is needed so the typed keys go into the box.
            box->setFocus();
            QTest::keyClicks(box, QString::fromUtf8(with));
            break;
        case CutSelection:
            selectInFile(at, at + what.size());
            w->action("mnuEdit_Cut")->trigger();
            break;
        case DeleteSelection:
            selectInFile(at, at + what.size());
            w->action("mnuEdit_Delete")->trigger();
            break;
        }
    }

private slots:
    void init() { f.setUp({"Arial"}); }
    void cleanup() { f.tearDown(); }

    void commandsSeeTheLineWhole_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("what");  // the command's text
        QTest::addColumn<QByteArray>("with");
        QTest::addColumn<int>("at");  // where a selecting command selects `what`
        QTest::addColumn<QByteArray>("expected");

        const QByteArray abc = oneLine("abc");
        QTest::newRow("Replace All, longer") << int(ReplaceAll) << abc << QByteArray("abc") << QByteArray("ABCD") << 0
                                             << replaced(abc, "abc", "ABCD");
        QTest::newRow("Replace All, deleting") << int(ReplaceAll) << abc << QByteArray("abc") << QByteArray() << 0
                                               << replaced(abc, "abc", "");
        QTest::newRow("Replace All, a line end") << int(ReplaceAll) << abc << QByteArray("abc") << QByteArray("\n")
                                                 << 0 << replaced(abc, "abc", "\r\n");
        // Replace One answered Yes at the first two hits, then Cancel: the
        // scripted box answers the rest with its default.
        QTest::newRow("Replace One") << int(ReplaceOne) << abc << QByteArray("abc") << QByteArray("Z") << 0
                                     << replaced(abc, "abc", "Z");
        // This piece starts one character before the cut.
        const QByteArray letters = oneLine("\xC3\xA9\xC3\xA9", 1);
        QTest::newRow("Convert to entities") << int(ConvertToEntities) << letters << QByteArray() << QByteArray()
                                             << 0 << replaced(letters, "\xC3\xA9", "&eacute;");
        // The eight-character entity starts four characters before the cut, so half of it lies on
        // each side.
        const QByteArray entities = oneLine("&eacute;", 4);
        QTest::newRow("Convert to letters") << int(ConvertToLetters) << entities << QByteArray() << QByteArray()
                                            << 0 << replaced(entities, "&eacute;", "\xC3\xA9");
        // The fourteen-character tag starts ten characters before the cut, so its quoted value
        // lies past it.
        const QByteArray links = oneLine("<A HREF=\"abc\">", 10);
        QTest::newRow("case changer") << int(CaseChanger) << links << QByteArray() << QByteArray() << 0
                                      << replaced(links, "\"abc\"", "\"ABC\"");
        // The title runs across the cut.
        const QByteArray title = "<HTML><HEAD><TITLE>" + QByteArray(9990, 't') + "</TITLE>";
        // The title is 19 + 9990 + 8 = 10017 characters, its text running from 19 to 10009 across
        // the cut; 14983 x's bring the page to 25000.
        const QByteArray page = title + QByteArray(25000 - title.size(), 'x');
        // The x's after the title keep their count; only the head of the page is rewritten.
        const QByteArray formatted = "<BODY>\r\n<HTML><HEAD>\r\n<META NAME=\"Generator\" CONTENT=\"Tagloom 32-bit HTML "
                                     "Editor\"><TITLE>new</TITLE>"
                                     + QByteArray(25000 - title.size(), 'x');
        QTest::newRow("Format Document") << int(FormatDocument) << page << QByteArray() << QByteArray("new") << 0
                                         << formatted;
        // The three characters at 9998 to 10000 straddle the cut; mid(10001) keeps everything
        // after them.
        QTest::newRow("Bold, across the cut") << int(Bold) << abc << QByteArray("abc") << QByteArray() << 9998
                                              << abc.left(9998) + "<B>abc</B>" + abc.mid(10001);
        // 24997 is where the last piece starts, so the tags close at the very end of the file.
        QTest::newRow("Bold, at the end") << int(Bold) << abc << QByteArray("abc") << QByteArray() << 24997
                                          << abc.left(24997) + "<B>abc</B>";
        QTest::newRow("Upper Case") << int(UpperCase) << abc << QByteArray("abc") << QByteArray() << 9998
                                    << abc.left(9998) + "ABC" + abc.mid(10001);
        const QByteArray tags = oneLine("<b>");
        QTest::newRow("Strip Tags") << int(StripTags) << tags << QByteArray() << QByteArray() << 0
                                    << replaced(tags, "<b>", "");
        QTest::newRow("typing over a selection") << int(TypeOverSelection) << abc << QByteArray("abc")
                                                 << QByteArray("Z") << 9998 << abc.left(9998) + "Z" + abc.mid(10001);
        QTest::newRow("Cut") << int(CutSelection) << abc << QByteArray("abc") << QByteArray() << 9998
                             << abc.left(9998) + abc.mid(10001);
        QTest::newRow("Delete") << int(DeleteSelection) << abc << QByteArray("abc") << QByteArray() << 9998
                                << abc.left(9998) + abc.mid(10001);
    }
    void commandsSeeTheLineWhole()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, what);
        QFETCH(QByteArray, with);
        QFETCH(int, at);
        QFETCH(QByteArray, expected);
        // After the first hit at 0 becomes "Z", the line is two characters shorter, so the second
        // hit, at 9998 in the file, sits at 9996 in expected.
        if (command == ReplaceOne) {
            // Yes, Yes, then Cancel: the third hit stays.
            expected = file;
            expected.replace(0, 3, "Z");
            expected.replace(9998 - 2, 3, "Z");
        }
        f.openText("page.html", file);
        // More than one block shows that the box cut the line, so every row really runs across a
        // cut.
        QVERIFY(w->activeSourceBox()->document()->blockCount() > 1);
        if (command == ReplaceOne)
            f.ui().msgAnswers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Cancel};
        runCommand(LongLineCommand(command), what, with, at);
        QCOMPARE(saved(), expected);
        // Every piece the box shows stays short.
        for (QTextBlock b = w->activeSourceBox()->document()->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.length() - 1 <= kDisplayLineLimit, qPrintable(QString::number(b.length())));
        // Replace One makes each replacement an edit of its own.
        for (int undo = command == ReplaceOne ? 2 : 1; undo > 0; --undo)
            w->action("mnuEdit_Undo")->trigger();
        QCOMPARE(saved(), file);
    }

    // Find and the count of a run see every hit a plain search of the
    // file's bytes sees, across the cuts too.
    void searchesSeeEveryHit_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("what");
        QTest::newRow("across the first cut") << oneLine("abc") << QByteArray("abc");
        // 19999 x's put "ab" at 19999 to 20000, across the second cut, and the 4999 x's after it
        // bring the file to 25000.
        QTest::newRow("across the second cut")
            << QByteArray(19999, 'x') + "ab" + QByteArray(4999, 'x') << QByteArray("ab");
        // A 10500-character search finds hits at 0 and 10500, the first crossing the cut at 10000
        // and the second the one at 20000.
        QTest::newRow("two cuts in two hits") << QByteArray(25000, 'x') << QByteArray(10500, 'x');
    }
    void searchesSeeEveryHit()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, what);
        QList<int> plain;
        // Each search starts after the last hit, so hits never overlap, as in the third row.
        for (qsizetype at = file.indexOf(what); at >= 0; at = file.indexOf(what, at + what.size()))
            plain << int(at);
        QPlainTextEdit *box = f.openText("page.html", file);
        // More than two blocks shows the file was cut at least twice.
        QVERIFY(box->document()->blockCount() > 2);

        w->action("mnuEdit_Find")->trigger();
        auto *d = qobject_cast<find *>(TLForm::loadedForm("find"));
        QVERIFY(d);
        d->cboFindText->setEditText(QString::fromLatin1(what));
        QList<int> found;
        // One click more than there are hits, so the last click must find nothing and show the
        // not-found message.
        for (int i = 0; i <= plain.size(); ++i) {
            d->cmdFind->click();
            if (d->foundPos >= 0) {
                QCOMPARE(selectedFileText(box), QString::fromLatin1(what));
                // The start is taken as a file offset, so it can be compared with the plain byte
                // search.
                found << int(fileSelection(box).start);
            }
        }
        QCOMPARE(found, plain);
        QCOMPARE(f.ui().messages.last().text, QStringLiteral("Search string not found."));
        d->unloadForm();

        // Replace All counts the same hits.
        w->action("mnuEdit_FindReplace")->trigger();
        auto *r = qobject_cast<findReplace *>(TLForm::loadedForm("findReplace"));
        r->txtFindText->setPlainText(QString::fromLatin1(what));
        r->txtReplace->setPlainText(QStringLiteral("-"));
        r->cmdReplaceAll->click();
        // The replacement count must equal the number of plain hits.
        QCOMPARE(f.ui().messages.last().text, QString::number(plain.size()) + " replacements made.");
    }

    // What the box gives out, and the panels, count the file's one line.
    void readingsSeeTheLineWhole()
    {
        const QByteArray file = oneLine("abc");
        QPlainTextEdit *box = f.openText("page.html", file);
        // The selection runs from 9998 to 10000 in the file, across the first cut.
        selectFileRange(box, 9998, 10001);
        w->action("mnuEdit_Copy")->trigger();
        // The copied text has no separator from the cut inside it.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
        QCOMPARE(selText(box), QStringLiteral("abc"));
        w->action("mnuRClick_SendSP")->trigger();
        auto *pad = qobject_cast<frmScratchPad *>(TLForm::loadedForm("frmScratchPad"));
        QVERIFY(pad);
        // The sent text must arrive in the scratch pad without a break from the cut.
        QVERIFY2(pad->spRTF1->toPlainText().endsWith("\nabc"), qPrintable(pad->spRTF1->toPlainText().right(8)));
        pad->unloadForm();

        // The first number is the file offset plus one and the second stays 1, because the file
        // has one line however many pieces the box shows.
        selectFileRange(box, 10002, 10002);
        QCOMPARE(w->statusPanel(StatusPanel::Line), QStringLiteral("10003/1"));
        selectFileRange(box, 24000, 24000);
        QCOMPARE(w->statusPanel(StatusPanel::Line), QStringLiteral("24001/1"));
        // The count is the file's 25000 characters; the box's cuts add none.
        QCOMPARE(w->statusPanel(StatusPanel::Characters), QStringLiteral("Characters: 25000 "));
    }

    // Backspace and Delete at a cut take a character of the file; Return
    // there writes one line end; each undoes to the file as it was.
    void keysAtACut_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("afterCut");  // the caret at the start of the piece after the cut
        QTest::addColumn<QByteArray>("expected");
        const QByteArray file = QByteArray(10000, 'a') + QByteArray(15000, 'b');
        QTest::newRow("Backspace after the cut") << int(Qt::Key_Backspace) << true
                                                 << QByteArray(9999, 'a') + QByteArray(15000, 'b');
        QTest::newRow("Delete before the cut") << int(Qt::Key_Delete) << false
                                               << QByteArray(10000, 'a') + QByteArray(14999, 'b');
        QTest::newRow("Return after the cut") << int(Qt::Key_Return) << true
                                              << QByteArray(10000, 'a') + "\r\n" + QByteArray(15000, 'b');
        QTest::newRow("Return before the cut") << int(Qt::Key_Return) << false
                                               << QByteArray(10000, 'a') + "\r\n" + QByteArray(15000, 'b');
    }
    void keysAtACut()
    {
        QFETCH(int, key);
        QFETCH(bool, afterCut);
        QFETCH(QByteArray, expected);
        // In the box, position 10000 ends the first piece and 10001 starts the second, because the
        // cut takes one position the file does not have.
        const QByteArray file = QByteArray(10000, 'a') + QByteArray(15000, 'b');
        QPlainTextEdit *box = f.openText("page.html", file);
        QTextCursor caret = box->textCursor();
        caret.setPosition(afterCut ? 10001 : 10000);
        box->setTextCursor(caret);
        box->setFocus();
        QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(saved(), expected);
        w->action("mnuEdit_Undo")->trigger();
        QCOMPARE(saved(), file);
    }

    // A command that writes several changes brings back every line end
    // between them as the file had it, and so does its undo.
    void mixedLineEndsKept_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QByteArray>("with");
        QTest::addColumn<QByteArray>("expected");
        // Line ends here mix \r\n, \n and lone \r, so each kind must come back where it was.
        const QByteArray letters("\xC3\xA9\r\nx\ny\r\nz\rw\r\n\xC3\xA9\r\n");
        QTest::newRow("Convert to entities") << int(ConvertToEntities) << letters << QByteArray() << QByteArray()
                                             << QByteArray("&eacute;\r\nx\ny\r\nz\rw\r\n&eacute;\r\n");
        QTest::newRow("Convert to letters") << int(ConvertToLetters)
                                            << QByteArray("&eacute;\r\nx\ny\r\nz\rw\r\n&eacute;\r\n")
                                            << QByteArray() << QByteArray() << letters;
        QTest::newRow("Replace All") << int(ReplaceAll) << QByteArray("a\r\nx\ny\r\nz\rw\r\na\n") << QByteArray("a")
                                     << QByteArray("bb") << QByteArray("bb\r\nx\ny\r\nz\rw\r\nbb\n");
        // The \r\n after the first "a" matches the \n searched for, and the \n written comes out
        // as \r\n; the lone \r after "c" stays as it was.
        QTest::newRow("Replace All, a line end in and out")
            << int(ReplaceAll) << QByteArray("a\r\nb\nc\ra\r\n") << QByteArray("a\n") << QByteArray("\n-")
            << QByteArray("\r\n-b\nc\r\r\n-");
        QTest::newRow("case changer") << int(CaseChanger) << QByteArray("<A HREF=\"a\">\nx\r\ny\r<A HREF=\"b\">\n")
                                      << QByteArray() << QByteArray()
                                      << QByteArray("<A HREF=\"A\">\nx\r\ny\r<A HREF=\"B\">\n");
        QTest::newRow("Format Document")
            << int(FormatDocument) << QByteArray("<HTML><HEAD>\n<TITLE>t</TITLE>\r\nx\ry\r\n</HEAD><BODY>\n")
            << QByteArray() << QByteArray("new")
            << QByteArray("<HTML><HEAD>\n<META NAME=\"Generator\" CONTENT=\"Tagloom 32-bit HTML Editor\">\n"
                          "<TITLE>new</TITLE>\r\nx\ry\r\n</HEAD><BODY>\n");
        QTest::newRow("Strip Tags") << int(StripTags) << QByteArray("<b>\r\nx\ny\rz</b>\r\n") << QByteArray()
                                    << QByteArray() << QByteArray("\r\nx\ny\rz\r\n");
    }
    void mixedLineEndsKept()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, what);
        QFETCH(QByteArray, with);
        QFETCH(QByteArray, expected);
        f.openText("page.html", file);
        runCommand(LongLineCommand(command), what, with, 0);
        QCOMPARE(saved(), expected);
        w->action("mnuEdit_Undo")->trigger();
        QCOMPARE(saved(), file);
        // Redo brings the change back exactly.
        w->activeSourceBox()->redo();
        QCOMPARE(saved(), expected);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestLongLines)
#include "test_long_lines.moc"
