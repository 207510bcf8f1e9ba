/*
 * Checks the seams where this code meets the user and the disk: the common file and color dialogs,
 * message boxes and program starts as answered by a scripted UI, the program folder taken from the
 * environment, and the text codec. Each dialog test queues answers on a ScopedScriptedUi, calls a
 * CommonDialog method, and then compares both the request the UI recorded and the properties the
 * dialog wrote back. The codec tests decode bytes into text, a format and a list of line breaks,
 * and check that encoding them again gives the same bytes, with the file's own line end for breaks
 * added later.
 */
#include "CommonDialog.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "ScriptedUi.h"
#include "TextCodec.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestSeams : public QObject {
    Q_OBJECT

private slots:
    // The filter string pairs each description with its patterns, all separated by '|'. The test
    // expects each pair to become one name filter, ';' between patterns to become a blank, and
    // "*.*" to become "*". FilterIndex counts from 1 on the dialog and from 0 in the request, so 2
    // goes out as 1.
    void openDialogSetUpAndMultipleSelection()
    {
        ScopedScriptedUi ui;
        // The 2 is the filter chosen in the answer, counted from 0, which is why FilterIndex reads
        // 3 afterwards.
        ui->answerFiles({"/docs/a.html", "/docs/b c.htm"}, 2);
        CommonDialog cd;
        cd.CancelError = true;
        cd.Filter = "All Files (*.*)|*.*|HTML Files (*.html, *.htm)|*.html;*.htm|Text (*.txt)|*.txt";
        cd.FilterIndex = 2;
        cd.Flags = CdlFlags::AllowMultiselect | CdlFlags::FileMustExist | CdlFlags::Explorer;
        cd.DialogTitle = "Open HTML file (multiple selections allowed)";
        cd.InitDir = "/docs";
        cd.ShowOpen();
        const FileDialogRequest &asked = ui->fileDialogs.first();
        QCOMPARE(asked.kind, FileDialogKind::Open);
        QCOMPARE(asked.title, QString("Open HTML file (multiple selections allowed)"));
        QCOMPARE(asked.initDir, QString("/docs"));
        QVERIFY(asked.multiSelect);
        QVERIFY(asked.fileMustExist);
        QCOMPARE(asked.filterIndex, 1);
        QCOMPARE(asked.nameFilters,
                 QStringList({"All Files (*.*) (*)", "HTML Files (*.html, *.htm) (*.html *.htm)", "Text (*.txt) (*.txt)"}));
        // A multiple selection comes back as the folder followed by each name, all joined by NUL
        // characters. splitMultiSelection turns that back into full paths.
        QCOMPARE(cd.FileName, QString("/docs") + QChar(0) + "a.html" + QChar(0) + "b c.htm");
        QCOMPARE(cd.FilterIndex, 3);
        QCOMPARE(::splitMultiSelection(cd.FileName), QStringList({"/docs/a.html", "/docs/b c.htm"}));

        // A multiple selection names no one file: the next dialog's name box stays empty.
        ui->answerFiles({"/docs/one.html"});
        cd.ShowSave();
        QCOMPARE(ui->fileDialogs.last().fileName, QString());
        QCOMPARE(cd.FileName, QString("/docs/one.html"));
        // A cancel with the error on leaves the name for the next dialog.
        try {
            // No answer is queued, so this dialog is cancelled and, with CancelError on, throws.
            // The empty catch lets the test go on to check what the cancel left behind.
            cd.ShowSave();
        } catch (const RuntimeError &) {
        }
        // The request shows that the name from the earlier save was offered to this dialog.
        QCOMPARE(ui->fileDialogs.last().fileName, QString("/docs/one.html"));
        QCOMPARE(cd.FileName, QString("/docs/one.html"));
    }

    void splitMultiSelection_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("paths");
        const QChar nul(0);
        QTest::newRow("one path") << "/a/b.html" << QStringList({"/a/b.html"});
        // With the root folder "/", no second slash is added, so the paths are "/x", not "//x".
        QTest::newRow("root folder") << QString("/") + nul + "x" + nul + "y" << QStringList({"/x", "/y"});
        // The empty part between two NULs ends the list, so the "y" after it is dropped. The
        // folder's own trailing slash is not doubled either.
        QTest::newRow("stops at empty part") << QString("/d/") + nul + "x" + nul + nul + "y"
                                             << QStringList({"/d/x"});
    }
    void splitMultiSelection()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, paths);
        QCOMPARE(::splitMultiSelection(answer), paths);
    }

    // Unlike the cancel in the first test, a cancel without CancelError clears FileName. With
    // CancelError on, the file and color dialogs both throw RuntimeError with number 32755.
    void cancelRaisesOnlyWithCancelError()
    {
        ScopedScriptedUi ui;
        CommonDialog cd;
        cd.FileName = "old.html";
        cd.ShowSave();  // no answer queued: cancelled, no error asked for
        QCOMPARE(cd.FileName, QString());
        cd.CancelError = true;
        try {
            cd.ShowSave();
            QFAIL("no cancel error");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 32755);
        }
        try {
            cd.ShowColor();
            QFAIL("no cancel error");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 32755);
        }
        // A queued color answer ends the color dialog normally, and its value lands in Color.
        ui->colorAnswers.push_back(0x0000FFL);
        cd.ShowColor();
        QCOMPARE(cd.Color, 0x0000FFL);
    }

    // OverwritePrompt is passed on to the request, and FileTitle is the chosen file's name without
    // its folder.
    void saveDialogAsksToOverwrite()
    {
        ScopedScriptedUi ui;
        ui->answerFiles({"/t/new.html"});
        CommonDialog cd;
        cd.Flags = CdlFlags::OverwritePrompt | CdlFlags::HideReadOnly;
        cd.ShowSave();
        QVERIFY(ui->fileDialogs.first().overwritePrompt);
        QCOMPARE(cd.FileName, QString("/t/new.html"));
        QCOMPARE(cd.FileTitle, QString("new.html"));
    }

    // With nothing queued, msgBox answers with the default button: the last argument, 2, picks No,
    // the second of Yes and No. Without that argument the first button, Yes, is the answer. A
    // queued answer takes the place of the default. startProgram records each argument whole, with
    // its blanks and semicolon.
    void scriptedUiDefaults()
    {
        ScopedScriptedUi ui;
        QCOMPARE(msgBox(MsgIcon::Question, MsgButtons::YesNo, "t", "x", 2), MsgAnswer::No);
        QCOMPARE(msgBox(MsgIcon::Question, MsgButtons::YesNoCancel, "t", "x"), MsgAnswer::Yes);
        ui->msgAnswers.push_back(MsgAnswer::Cancel);
        QCOMPARE(msgBox(MsgIcon::Question, MsgButtons::YesNoCancel, "t", "x"), MsgAnswer::Cancel);
        QVERIFY(ui->startProgram("/bin/true", {"a b", ";rm"}));
        QCOMPARE(ui->started.first().arguments, QStringList({"a b", ";rm"}));
    }

    void programFolderFromEnvironment()
    {
        QTemporaryDir dir;
        // The path ends in "/sub/.."; programFolder is expected to give back the cleaned path of
        // the temporary folder.
        qputenv("TAGLOOM_PROGRAM_DIR", dir.path().toLocal8Bit() + "/sub/..");
        // A reset follows each change of the variable so that programFolder takes the change up.
        // The last reset keeps later tests from seeing this folder.
        resetProgramFolder();
        QCOMPARE(programFolder(), QDir::cleanPath(dir.path()));
        qunsetenv("TAGLOOM_PROGRAM_DIR");
        resetProgramFolder();
    }

    // Rows give the file bytes and the format decodeText should find: UTF-8 or not, and CR LF or
    // LF line ends. A text with no line break counts as CR LF, and bytes that are not valid UTF-8
    // make the format non-UTF-8.
    void textRoundTripsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("crlf");
        QTest::newRow("CR LF") << QByteArray("<P>a</P>\r\n<P>b</P>\r\n") << true << true;
        QTest::newRow("LF") << QByteArray("<P>a</P>\n<P>b</P>\n") << true << false;
        QTest::newRow("no break") << QByteArray("one line") << true << true;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\r\n") << true << true;
        QTest::newRow("invalid UTF-8") << QByteArray("caf\xE9 \xFF\xFE\r\n") << false << true;
        // The length is given because the literal holds a NUL, where a plain char pointer would
        // end.
        QTest::newRow("NUL byte") << QByteArray("a\0b\nc", 5) << true << false;
    }
    void textRoundTripsByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(bool, crlf);
        const DecodedText d = decodeText(bytes);
        QCOMPARE(d.format.utf8, utf8);
        QCOMPARE(d.format.crlf, crlf);
        // Every CR is taken out of the decoded text, so the text itself only ever holds "\n" line
        // ends.
        QVERIFY(!d.text.contains('\r'));
        QCOMPARE(encodeText(d.text, d.format), bytes);
    }

    // Each line break is one "\n" in the text and goes back to the file as
    // it came; a break added to the text takes the file's line end.
    void everyLineBreakGoesBackAsItCame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("withNewLine");  // "+\n" appended to the text
        // The first break is CR LF, so the added line takes CR LF, while the LF and the lone CR go
        // back unchanged.
        QTest::newRow("mixed, CR LF first") << QByteArray("a\r\nb\nc\rd") << "a\nb\nc\nd"
                                            << QByteArray("a\r\nb\nc\rd+\r\n");
        // A CR followed by CR LF counts as two breaks. The file's first break is LF, so the added
        // line gets LF.
        QTest::newRow("CR, CR LF in an LF file") << QByteArray("a\nb\r\r\nc") << "a\nb\n\nc"
                                                 << QByteArray("a\nb\r\r\nc+\n");
        // Each of these three characters counts as a line break and goes back as its own bytes.
        // With no CR or LF in the file, the added line takes CR LF.
        QTest::newRow("U+2029, U+FDD0, U+FDD1")
            << QByteArray("a\xE2\x80\xA9" "b\xEF\xB7\x90" "c\xEF\xB7\x91") << "a\nb\nc\n"
            << QByteArray("a\xE2\x80\xA9" "b\xEF\xB7\x90" "c\xEF\xB7\x91+\r\n");
        // Only the first byte-order mark is taken as one; the second stays in the text as U+FEFF.
        QTest::newRow("second byte-order mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a")
                                                << QString(QChar(0xFEFF)) + "a"
                                                << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a+\r\n");
        // A non-UTF-8 file whose only break is a lone CR still gets CR LF for an added line.
        QTest::newRow("Latin-1 lone CR") << QByteArray("\xE9\rb") << QString::fromUtf8("é\nb")
                                         << QByteArray("\xE9\rb+\r\n");
    }
    void everyLineBreakGoesBackAsItCame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QByteArray, withNewLine);
        DecodedText d = decodeText(bytes);
        QCOMPARE(d.text, text);
        // breaks holds one entry for each "\n" in the text, in the same order.
        QCOMPARE(d.breaks.count(), text.count('\n'));
        QCOMPARE(encodeText(d.text, d.breaks, d.format), bytes);
        // FileLineEnd marks a break the user added; on encoding it takes the file's line end.
        d.breaks.append(LineBreak::FileLineEnd);
        QCOMPARE(encodeText(d.text + "+\n", d.breaks, d.format), withNewLine);
    }

    // An edit replaces the breaks of the text it took away with new ones.
    void lineBreaksFollowAnEdit()
    {
        DecodedText d = decodeText(QByteArray("a\rb\r\nc\nd\re"));  // a CR LF file: CR, CR LF, LF, CR
        // replace(1, 2, 1) drops the breaks at indexes 1 and 2 (CR LF and LF) and puts one new
        // break in their place. The list then reads CR, new, CR, and the new break is written as
        // CR LF.
        d.breaks.replace(1, 2, 1);  // "b\r\nc\nd" became "b\nd"
        QCOMPARE(encodeText(QStringLiteral("a\nb\nd\ne"), d.breaks, d.format), QByteArray("a\rb\r\nd\re"));
        // Two new breaks go in at index 0 without removing any, giving new, new, CR, new, CR. The
        // bytes therefore gain two CR LF pairs before the old CR.
        d.breaks.replace(0, 0, 2);  // two new lines before the first break
        QCOMPARE(encodeText(QStringLiteral("a\n\n\nb\nd\ne"), d.breaks, d.format),
                 QByteArray("a\r\n\r\n\rb\r\nd\re"));
    }

    // The decoded file is not UTF-8. Appending a character its encoding cannot hold makes
    // encodeText write UTF-8 instead, and it reports this through the used format.
    void latin1TextThatGrewBecomesUtf8()
    {
        DecodedText d = decodeText(QByteArray("caf\xE9\n"));
        QVERIFY(!d.format.utf8);
        TextFormat used;
        const QByteArray out = encodeText(d.text + QString::fromUtf8("✓"), d.format, &used);
        QVERIFY(used.utf8);
        QCOMPARE(QString::fromUtf8(out), QString::fromUtf8("café\n✓"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot once for every row its
// _data slot adds.
QTEST_MAIN(TestSeams)
#include "test_seams.moc"
