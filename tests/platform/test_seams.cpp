/*
 * Checks the layer between the editor's code and Qt: the common-dialog control, how its filter
 * strings and multiple selections are translated, message boxes and their width, the desktop
 * opener, the program folder, painted icons, and the text codec with its record of line breaks.
 * Most dialog checks run under ScopedScriptedUi, which records every request and hands back queued
 * answers; a dialog with nothing queued counts as cancelled. Codec checks go from bytes through
 * decodeText to text, a break record and a format, then back through encodeText, and expect the
 * very same bytes.
 */
#include "CommonDialog.h"
#include "DocumentFilter.h"
#include "ProgramFolder.h"
#include "QtUi.h"
#include "RuntimeError.h"
#include "ScriptedUi.h"
#include "TestHomeFolder.h"
#include "TextCodec.h"
#include "WindowLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// Registering LineBreak and TextEncoding with the meta-type system lets them serve as data columns
// and be read back with QFETCH.
Q_DECLARE_METATYPE(LineBreak)
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// The number of the run-time error the call throws; 0 when it throws none.
int errorNumber(const std::function<void()> &call)
{
    // Only RuntimeError is caught here; any other exception leaves the calling check.
    try {
        call();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TestSeams : public QObject {
    Q_OBJECT

private slots:
    // The filter index is one-based on the control and zero-based in the request: FilterIndex 2
    // asks for entry 1, and the scripted answer's filter 2 comes back as FilterIndex 3.
    void openDialogSetUpAndMultipleSelection()
    {
        ScopedScriptedUi ui;
        ui->answerFiles({"/docs/a.html", "/docs/b c.htm"}, 2);
        CommonDialog cd;
        cd.CancelError = true;
        // The filter alternates names and patterns separated by "|"; each pair becomes the name
        // followed by its patterns in parentheses, space-separated, with "*.*" turned into "*".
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
        // Several answers come back as the folder, then each file name, separated by NULs with no
        // NUL at the end.
        QCOMPARE(cd.FileName, QString("/docs") + QChar(0) + "a.html" + QChar(0) + "b c.htm");
        QCOMPARE(cd.FilterIndex, 3);
        QCOMPARE(::splitMultiSelection(cd.FileName), QStringList({"/docs/a.html", "/docs/b c.htm"}));

        // A multiple selection names no one file: the next dialog's name box stays empty.
        ui->answerFiles({"/docs/one.html"});
        // A multiple selection names no single file, so the save dialog is offered an empty name;
        // its own answer then replaces FileName.
        cd.ShowSave();
        QCOMPARE(ui->fileDialogs.last().fileName, QString());
        QCOMPARE(cd.FileName, QString("/docs/one.html"));
        // A cancel with the error on leaves the name for the next dialog.
        try {
            cd.ShowSave();
        } catch (const RuntimeError &) {
        }
        QCOMPARE(ui->fileDialogs.last().fileName, QString("/docs/one.html"));
        QCOMPARE(cd.FileName, QString("/docs/one.html"));
    }

    // Without a first folder of its own a dialog opens in the folder of
    // the control's last answer, before any in the home folder: never in
    // the folder the program was started in.
    void firstFolderWithoutOne()
    {
        // The home folder is pointed at a fresh temporary folder so the first folder a dialog
        // opens in is known.
        QTemporaryDir started;
        const TestHomeFolder home(started.path());
        ScopedScriptedUi ui;
        CommonDialog cd;
        cd.ShowOpen();                                    // cancelled
        ui->answerFiles({"/docs/a.html"});
        cd.ShowOpen();
        ui->answerFiles({"/srv/x/b.htm", "/srv/x/c.htm"});
        cd.ShowSave();
        cd.ShowOpen();                                    // cancelled
        cd.InitDir = "/set";
        ui->answerFiles({"/chosen/d.htm"});
        cd.ShowOpen();
        cd.InitDir.clear();
        cd.ShowOpen();                                    // cancelled
        QStringList folders;
        for (const FileDialogRequest &request : ui->fileDialogs)
            folders << request.initDir;
        // Traced: the first two opens have no earlier answer and start at home; the save starts in
        // /docs from a.html; the cancelled open keeps /srv/x from the multiple selection; InitDir
        // /set wins while it is set; once it is cleared, the answer given in /set's dialog,
        // /chosen, is the last one.
        QCOMPARE(folders, QStringList({home.path(), home.path(), "/docs", "/srv/x", "/set", "/chosen"}));
        // Another control has answers of its own.
        CommonDialog other;
        other.ShowOpen();
        // Remembered answers belong to each control instance, so a new control starts at home
        // again.
        QCOMPARE(ui->fileDialogs.last().initDir, home.path());
    }

    // Each row picks an entry of documentFileFilter by zero-based index and gives the name the
    // combo should show and the patterns the file model should filter by; the row named "empty
    // pattern dropped" shows an empty pattern leaving the list.
    void fileDialogShowsEachFilterNameOnce_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("patterns");
        QTest::newRow("all files") << 0 << "All Files (*.*)" << QStringList{"*"};
        QTest::newRow("empty pattern dropped") << 1 << "Active Server Pages (*.asp)" << QStringList{"*.asp"};
        QTest::newRow("html") << 3 << "HTML Files (*.html, *.htm, *.shtml)"
                              << QStringList{"*.html", "*.htm", "*.shtml"};
        QTest::newRow("last") << 7 << "Web Related (*.asp, *.js, *.vbs, *.tpl, *.cdf)"
                              << QStringList{"*.asp", "*.js", "*.vbs", "*.tpl", "*.cdf"};
    }

    void fileDialogShowsEachFilterNameOnce()
    {
        // The document filter, translated and handed to Qt's own dialog as
        // the editor shows it: every name once, as written, and the
        // patterns behind it in force.
        QFETCH(int, index);
        QFETCH(QString, shown);
        QFETCH(QStringList, patterns);
        FileDialogRequest request;
        request.nameFilters = qtNameFilters(documentFileFilter());
        request.filterIndex = index;
        QFileDialog dialog;
        // Qt's widget dialog, not the native one, is needed so its type combo and QFileSystemModel
        // exist and can be inspected.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        setUpFileDialog(dialog, request);

        // "fileTypeCombo" is the object name Qt gives the type list in its widget file dialog.
        auto *combo = dialog.findChild<QComboBox *>("fileTypeCombo");
        QVERIFY(combo);
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        QStringList expected;
        // The expected names are the filter's even-position parts, the names exactly as written,
        // so setUpFileDialog must show these rather than the "(patterns)" forms qtNameFilters
        // builds.
        const QStringList parts = documentFileFilter().split('|');
        for (int i = 0; i < parts.size(); i += 2)
            expected << parts.at(i);
        QCOMPARE(names, expected);
        QCOMPARE(combo->currentText(), shown);
        // chosenFilterIndex maps the combo's current entry back to a position in
        // request.nameFilters.
        QCOMPARE(chosenFilterIndex(dialog, request.nameFilters), index);
        const auto *model = dialog.findChild<QFileSystemModel *>();
        QVERIFY(model);
        QCOMPARE(model->nameFilters(), patterns);

        // The entry the user moves to is the one reported back.
        combo->setCurrentIndex(5);
        QCOMPARE(chosenFilterIndex(dialog, request.nameFilters), 5);
    }

    void nameFiltersKeepTheNameAndAddQtsPatterns()
    {
        // "*.*" becomes "*" and an empty pattern list also gives "(*)"; a name that already holds
        // its patterns in parentheses still gets Qt's own appended.
        QCOMPARE(qtNameFilters("HTML Files (*.html, *.htm, *.shtml)|*.html;*.htm;*.shtml|Any|*.*|None|"),
                 QStringList({"HTML Files (*.html, *.htm, *.shtml) (*.html *.htm *.shtml)", "Any (*)", "None (*)"}));
    }

    // Without a NUL the answer is one path, even with blanks in it; with NULs the first part is
    // the folder and each later part a file in it. The root folder gets no doubled slash, an empty
    // part ends the list, so the "y" after two NULs is lost, and trailing NULs add nothing.
    void splitMultiSelection_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("paths");
        const QChar nul(0);
        QTest::newRow("one path") << "/a/b.html" << QStringList({"/a/b.html"});
        QTest::newRow("root folder") << QString("/") + nul + "x" + nul + "y" << QStringList({"/x", "/y"});
        QTest::newRow("stops at empty part") << QString("/d/") + nul + "x" + nul + nul + "y"
                                             << QStringList({"/d/x"});
        QTest::newRow("one path with a blank, no splitting") << "/home/u/a b.txt" << QStringList({"/home/u/a b.txt"});
        QTest::newRow("several in a folder") << QString("/home/u") + nul + "a.txt" + nul + "B.TXT"
                                             << QStringList({"/home/u/a.txt", "/home/u/B.TXT"});
        QTest::newRow("trailing NULs") << QString("/d") + nul + "a" + nul + "b" + nul + nul
                                       << QStringList({"/d/a", "/d/b"});
    }
    void splitMultiSelection()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, paths);
        QCOMPARE(::splitMultiSelection(answer), paths);
    }

    // One file is its own path; several share their longest common folder, and a file in a deeper
    // folder keeps the rest of its path, so /a/x/1.htm and /a/y/2.htm become "/a", "x/1.htm" and
    // "y/2.htm".
    void multiSelectionText_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("text");
        const QChar nul(0);
        QTest::newRow("one file") << QStringList({"/a/b/c.txt"}) << "/a/b/c.txt";
        QTest::newRow("one folder") << QStringList({"/a/b/c.txt", "/a/b/D.txt"})
                                    << QString("/a/b") + nul + "c.txt" + nul + "D.txt";
        QTest::newRow("root") << QStringList({"/c.txt", "/d.txt"}) << QString("/") + nul + "c.txt" + nul + "d.txt";
        QTest::newRow("different folders keep their own files")
            << QStringList({"/a/x/1.htm", "/a/y/2.htm"}) << QString("/a") + nul + "x/1.htm" + nul + "y/2.htm";
    }
    void multiSelectionText()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, text);
        QCOMPARE(::multiSelectionText(files), text);
        // Whatever the dialog gave, splitting leads back to the same files.
        QCOMPARE(::splitMultiSelection(text), files);
    }

    void nameFilters()
    {
        // A trailing ";" leaves an empty pattern that is dropped, and an empty filter gives no
        // entries at all rather than one "(*)".
        QCOMPARE(qtNameFilters("HTML Files (*.html, *.htm)|*.html;*.htm"), QStringList({"HTML Files (*.html, *.htm) (*.html *.htm)"}));
        QCOMPARE(qtNameFilters("All Files|*.*"), QStringList({"All Files (*)"}));
        QCOMPARE(qtNameFilters("Pages (*.asp)|*.asp;"), QStringList({"Pages (*.asp) (*.asp)"}));
        QCOMPARE(qtNameFilters(QString()), QStringList());
    }

    void openAsksAndAnswersSeveralFiles()
    {
        ScopedScriptedUi ui;
        ui->answerFiles({"/w/a.htm", "/w/b.htm"});
        CommonDialog cd;
        // OpenExistingFiles alone is enough to ask for multiple selection and existing files in
        // the request.
        cd.Flags = CdlFlags::OpenExistingFiles;
        cd.Filter = "HTML Files (*.html, *.htm)|*.html;*.htm";
        cd.DialogTitle = "Pick";
        cd.MaxFileSize = 10240;
        cd.ShowOpen();
        QCOMPARE(cd.FileName, QString("/w") + QChar(0) + "a.htm" + QChar(0) + "b.htm");
        QCOMPARE(ui->fileDialogs.size(), 1);
        const FileDialogRequest &r = ui->fileDialogs.first();
        QCOMPARE(r.title, QString("Pick"));
        QVERIFY(r.multiSelect);
        QVERIFY(r.fileMustExist);
        QCOMPARE(r.nameFilters, QStringList({"HTML Files (*.html, *.htm) (*.html *.htm)"}));
    }

    void openCancelClearsTheNameWithoutTheError()
    {
        ScopedScriptedUi ui;
        CommonDialog cd;
        cd.FileName = "old";
        cd.CancelError = true;
        // The first cancel throws 32755; the second, without CancelError, returns normally but
        // empties FileName.
        QCOMPARE(errorNumber([&] { cd.ShowOpen(); }), 32755);
        cd.CancelError = false;
        QCOMPARE(errorNumber([&] { cd.ShowOpen(); }), 0);
        QVERIFY(cd.FileName.isEmpty());
    }

    void openAnswerLongerThanTheBuffer()
    {
        ScopedScriptedUi ui;
        CommonDialog cd;
        cd.FileName = "old";
        cd.MaxFileSize = 12;
        // "/w", NUL, "a", NUL, "bcdefg", NUL, NUL: 13 characters.
        ui->answerFiles({"/w/a", "/w/bcdefg"});
        // The 13 characters of the existing comment exceed 12, so the open fails with 20476 and
        // FileName is emptied; with 13 it fits, and FileName holds 11 characters because the two
        // closing NULs are not kept.
        QCOMPARE(errorNumber([&] { cd.ShowOpen(); }), 20476);
        QVERIFY(cd.FileName.isEmpty());
        cd.MaxFileSize = 13;
        ui->answerFiles({"/w/a", "/w/bcdefg"});
        cd.ShowOpen();
        QCOMPARE(cd.FileName.size(), 11);
        // One file takes its path and one NUL.
        cd.MaxFileSize = 5;
        ui->answerFiles({"/w/a"});
        // "/w/a" is 4 characters plus one NUL, 5, and fits; "/w/ab" needs 6 and fails.
        cd.ShowOpen();
        QCOMPARE(cd.FileName, QString("/w/a"));
        ui->answerFiles({"/w/ab"});
        QCOMPARE(errorNumber([&] { cd.ShowOpen(); }), 20476);
        // A save dialog names one path whatever its length.
        const QString longPath = "/" + QString(300, 'x') + ".html";
        cd.MaxFileSize = 260;
        ui->answerFiles({longPath});
        // The 306-character path exceeds MaxFileSize 260, yet the save dialog takes it.
        cd.ShowSave();
        QCOMPARE(cd.FileName, longPath);
    }

    void cancelRaisesOnlyWithCancelError()
    {
        ScopedScriptedUi ui;
        CommonDialog cd;
        cd.FileName = "old.html";
        // A cancel without CancelError does not throw but still empties FileName.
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
        // The color dialog follows the same cancel rule and takes its answers from a queue of its
        // own; the queued value is stored in Color as given.
        ui->colorAnswers.push_back(0x0000FFL);
        cd.ShowColor();
        QCOMPARE(cd.Color, 0x0000FFL);
    }

    void saveDialogAsksToOverwrite()
    {
        ScopedScriptedUi ui;
        ui->answerFiles({"/t/new.html"});
        CommonDialog cd;
        cd.Flags = CdlFlags::OverwritePrompt | CdlFlags::HideReadOnly;
        cd.ShowSave();
        QVERIFY(ui->fileDialogs.first().overwritePrompt);
        QCOMPARE(cd.FileName, QString("/t/new.html"));
        // FileTitle is the chosen path's last part, without its folder.
        QCOMPARE(cd.FileTitle, QString("new.html"));
    }

    void scriptedUiDefaults()
    {
        ScopedScriptedUi ui;
        // With no answer queued the scripted box returns the default button: 2 of Yes/No is No,
        // and with no default given the first, Yes; a queued answer overrides this.
        QCOMPARE(msgBox(MsgIcon::Question, MsgButtons::YesNo, "t", "x", 2), MsgAnswer::No);
        QCOMPARE(msgBox(MsgIcon::Question, MsgButtons::YesNoCancel, "t", "x"), MsgAnswer::Yes);
        ui->msgAnswers.push_back(MsgAnswer::Cancel);
        QCOMPARE(msgBox(MsgIcon::Question, MsgButtons::YesNoCancel, "t", "x"), MsgAnswer::Cancel);
        // The scripted program start keeps the arguments as a list, so "a b" and ";rm" are
        // recorded as two arguments, unsplit.
        QVERIFY(ui->startProgram("/bin/true", {"a b", ";rm"}));
        QCOMPARE(ui->started.first().arguments, QStringList({"a b", ";rm"}));
    }

    // The desktop's opener (xdg-open) gets the target as one argument; when
    // it ends by saying it found no program (3, 4), the caller hears of it.
    void watchedOpenHearsTheOpenersVerdict_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("noProgram");
        QTest::newRow("opened") << 0 << false;
        QTest::newRow("no tool for it") << 3 << true;
        QTest::newRow("the action failed") << 4 << true;
        QTest::newRow("the file is not there") << 2 << false;
    }
    void watchedOpenHearsTheOpenersVerdict()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, noProgram);
        QTemporaryDir dir;
        QFile opener(dir.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1/args'\nexit %2\n")
                         .arg(dir.path())
                         .arg(exitCode)
                         .toUtf8());
        opener.close();
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit() + ":" + oldPath);

        QtUi qtUi;
        int told = 0;
        const QString target = dir.filePath("my page.html");
        // shellOpenWatched returns once the opener has started; the callback comes later, if at
        // all, which is why the checks below wait with QTRY.
        QVERIFY(qtUi.shellOpenWatched(target, [&] { ++told; }));
        qputenv("PATH", oldPath);
        auto argumentsSeen = [&] {
            QFile args(dir.filePath("args"));
            return args.open(QIODevice::ReadOnly) ? QString::fromUtf8(args.readAll()) : QString();
        };
        // "1|" and the target show the path arrived as one argument, its blank not splitting it.
        QTRY_COMPARE(argumentsSeen(), "1|" + target);
        QTRY_COMPARE(told, noProgram ? 1 : 0);
        // The extra wait makes sure a late second call to the callback would still be seen.
        QTest::qWait(100);
        QCOMPARE(told, noProgram ? 1 : 0);
    }

    void programFolderFromEnvironment()
    {
        QTemporaryDir dir;
        // The variable ends in "/sub/..", which does not exist; programFolder still returns the
        // cleaned path with it collapsed away.
        qputenv("TAGLOOM_PROGRAM_DIR", dir.path().toLocal8Bit() + "/sub/..");
        resetProgramFolder();
        QCOMPARE(programFolder(), QDir::cleanPath(dir.path()));
        qunsetenv("TAGLOOM_PROGRAM_DIR");
        resetProgramFolder();
    }

    // What bytes are read as: UTF-16 by its byte-order mark, UTF-8 when
    // they are mostly UTF-8 (a stray byte stands for itself), else Latin-1;
    // whatever they are read as, they are written back as they were.
    void encodingOfTheBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("strays");
        // A byte that cannot be read as UTF-8 is held as one unit, 0xDC00 plus the byte, and
        // counted in strayBytes.
        const auto stray = [](uchar byte) { return QString(QChar(char16_t(0xDC00 | byte))); };
        const QString e = QString::fromUtf8("é");
        // Only multi-byte characters weigh against stray bytes: "abc" and one stray give Latin-1,
        // one é against one stray stays UTF-8, one against two tips to Latin-1, and the rows with
        // equal counts (2, 3 and 4) all stay UTF-8. A byte-order mark keeps UTF-8 with no letters
        // at all.
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << TextEncoding::Utf8 << false << "caf" + e << 0;
        QTest::newRow("ASCII and a stray byte: Latin-1")
            << QByteArray("abc\xff") << TextEncoding::Latin1 << false << QString::fromUtf8("abcÿ") << 0;
        QTest::newRow("a letter and a stray byte")
            << QByteArray("\xc3\xa9\xff") << TextEncoding::Utf8 << false << e + stray(0xFF) << 1;
        QTest::newRow("more stray bytes than letters: Latin-1")
            << QByteArray("\xc3\xa9\xff\xfe") << TextEncoding::Latin1 << false << QString::fromUtf8("Ã©ÿþ") << 0;
        QTest::newRow("byte-order mark, stray bytes only")
            << QByteArray("\xef\xbb\xbf\xff\xfe") << TextEncoding::Utf8 << true << stray(0xFF) + stray(0xFE) << 2;
        QTest::newRow("a character cut short at the end")
            << QByteArray("\xc3\xa9\xc3\xa9\xe2\x82") << TextEncoding::Utf8 << false
            << e + e + stray(0xE2) + stray(0x82) << 2;
        QTest::newRow("an overlong form") << QByteArray("\xc3\xa9\xc0\x80\xc3\xa9") << TextEncoding::Utf8 << false
                                          << e + stray(0xC0) + stray(0x80) + e << 2;
        QTest::newRow("a surrogate") << QByteArray("\xf0\x9f\x98\x80\xc3\xa9\xc3\xa9\xed\xa0\x80")
                                     << TextEncoding::Utf8 << false
                                     << QString::fromUtf8("😀éé") + stray(0xED) + stray(0xA0) + stray(0x80) << 3;
        QTest::newRow("past U+10FFFF") << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xf4\x90\x80\x80")
                                       << TextEncoding::Utf8 << false
                                       << e + e + e + e + stray(0xF4) + stray(0x90) + stray(0x80) + stray(0x80) << 4;
        // U+1F480 ends in the unit a stray byte 0x80 would be: a pair is
        // one character, the unit after it a byte of its own.
        QTest::newRow("a stray byte after a character ending in U+DC80")
            << QByteArray("\xf0\x9f\x92\x80\x80") << TextEncoding::Utf8 << false
            << QString::fromUtf8("💀") + stray(0x80) << 1;
        // UTF-16 needs its mark and an even length; its CR LF also reads as one "\n", lone
        // surrogates pass through as text, not stray bytes, and an odd length falls back to
        // Latin-1 with no mark.
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfeh\0i\0\r\0\n\0", 10) << TextEncoding::Utf16Le << true
                                   << "hi\n" << 0;
        QTest::newRow("UTF-16 BE") << QByteArray("\xfe\xff\0h\0i\0\n", 8) << TextEncoding::Utf16Be << true
                                   << "hi\n" << 0;
        QTest::newRow("UTF-16 LE, no text") << QByteArray("\xff\xfe") << TextEncoding::Utf16Le << true << "" << 0;
        QTest::newRow("UTF-16 LE, lone surrogates")
            << QByteArray("\xff\xfe\x3d\xd8" "a\0\x80\xdc", 8) << TextEncoding::Utf16Le << true
            << QString(QChar(0xD83D)) + "a" + QChar(0xDC80) << 0;
        QTest::newRow("UTF-16 mark, odd length: Latin-1")
            << QByteArray("\xff\xfeh") << TextEncoding::Latin1 << false << QString::fromUtf8("ÿþh") << 0;
    }
    void encodingOfTheBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(bool, bom);
        QFETCH(QString, text);
        QFETCH(int, strays);
        const DecodedText d = decodeText(bytes);
        QCOMPARE(d.format.encoding, encoding);
        QCOMPARE(d.format.bom, bom);
        QCOMPARE(d.text, text);
        QCOMPARE(d.strayBytes, qsizetype(strays));
        // Writing back with the decoded break record and format must give the original bytes in
        // every row, strays and mark included.
        QCOMPARE(encodeText(d.text, d.breaks, d.format), bytes);
    }

    // A stray byte is its byte in UTF-8 and Latin-1 alike, wherever it
    // came from; a text holding one still fits Latin-1.
    void strayBytesGoBackAsThemselves()
    {
        const QString strayFF(QChar(char16_t(0xDCFF)));
        QCOMPARE(encodeCharacters(QString("a") + strayFF + "b", TextEncoding::Utf8), QByteArray("a\xff" "b"));
        QCOMPARE(encodeCharacters(QString("a") + strayFF, TextEncoding::Latin1), QByteArray("a\xff"));
        QVERIFY(fitsLatin1(QString::fromUtf8("é") + strayFF));
        QVERIFY(!fitsLatin1(QString::fromUtf8("€")));
        // Pasted into a Latin-1 text, it stays Latin-1.
        DecodedText latin1 = decodeText(QByteArray("caf\xe9\n"));
        TextFormat used;
        QCOMPARE(encodeText(latin1.text + strayFF, latin1.breaks, latin1.format, &used), QByteArray("caf\xe9\n\xff"));
        QCOMPARE(used.encoding, TextEncoding::Latin1);
        // Other halves of pairs are written as the toolkit writes them.
        const QString lone = QString(QChar(0xDC00)) + "x" + QChar(0xD800);
        // 0xDC00 and 0xD800 are not taken as stray bytes here; only the stray unit becomes a raw
        // byte, and the rest is written as toUtf8 writes it.
        QCOMPARE(encodeCharacters(strayFF + lone, TextEncoding::Utf8), "\xff" + lone.toUtf8());
    }

    // Case changes leave stray bytes (and other halves of pairs) alone,
    // which QString's own would make U+FFFD.
    void caseChangesKeepStrayBytes()
    {
        const QString strayC3(QChar(char16_t(0xDCC3)));
        const QString text = QString::fromUtf8("été ") + strayC3 + QString::fromUtf8("ß😀") + QChar(0xD800);
        // ß becomes "SS" in capitals and "ss" back in small letters, so the round trip does not
        // restore ß; the emoji and the lone 0xD800 pass through both.
        QCOMPARE(textInCapitals(text), QString::fromUtf8("ÉTÉ ") + strayC3 + QString::fromUtf8("SS😀") + QChar(0xD800));
        QCOMPARE(textInSmallLetters(textInCapitals(text)),
                 QString::fromUtf8("été ") + strayC3 + QString::fromUtf8("ss😀") + QChar(0xD800));
        QCOMPARE(textInCapitals(QStringLiteral("abc")), QStringLiteral("ABC"));
        QCOMPARE(textInSmallLetters(QString()), QString());
    }

    void encodingNames()
    {
        QCOMPARE(encodingName(TextEncoding::Utf8), QString("UTF-8"));
        QCOMPARE(encodingName(TextEncoding::Latin1), QString("Latin-1"));
        QCOMPARE(encodingName(TextEncoding::Utf16Le), QString("UTF-16 LE"));
        QCOMPARE(encodingName(TextEncoding::Utf16Be), QString("UTF-16 BE"));
        // A default format with no stray bytes needs no note, so the note is empty.
        QCOMPARE(encodingNote(TextFormat(), 0), QString());
    }

    void textRoundTripsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<LineBreak>("lineEnd");
        // A text with no break, or no text at all, takes CR LF as its line end; bytes that are not
        // valid UTF-8 read as Latin-1, and a NUL byte passes through as a character.
        QTest::newRow("CR LF") << QByteArray("<P>a</P>\r\n<P>b</P>\r\n") << true << LineBreak::CrLf;
        QTest::newRow("LF") << QByteArray("<P>a</P>\n<P>b</P>\n") << true << LineBreak::Lf;
        QTest::newRow("CR") << QByteArray("<P>a</P>\r<P>b</P>\r") << true << LineBreak::Cr;
        QTest::newRow("CR at the very end") << QByteArray("<P>a</P>\r") << true << LineBreak::Cr;
        QTest::newRow("no break") << QByteArray("one line") << true << LineBreak::CrLf;
        QTest::newRow("empty") << QByteArray() << true << LineBreak::CrLf;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\r\n") << true << LineBreak::CrLf;
        QTest::newRow("invalid UTF-8") << QByteArray("caf\xE9 \xFF\xFE\r\n") << false << LineBreak::CrLf;
        QTest::newRow("invalid UTF-8, CR") << QByteArray("caf\xE9\r\xFF\r") << false << LineBreak::Cr;
        QTest::newRow("NUL byte") << QByteArray("a\0b\nc", 5) << true << LineBreak::Lf;
    }
    void textRoundTripsByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(LineBreak, lineEnd);
        const DecodedText d = decodeText(bytes);
        QCOMPARE(d.format.encoding == TextEncoding::Utf8, utf8);
        QCOMPARE(d.format.lineEnd, lineEnd);
        // Decoded text never holds a CR: every break is a single "\n", whatever it was in the
        // file.
        QVERIFY(!d.text.contains('\r'));
        // The form without a break record still gives the bytes back in these rows, where each
        // file uses one kind of line end throughout.
        QCOMPARE(encodeText(d.text, d.format), bytes);
    }

    // Each line break is one "\n" in the text and goes back to the file as
    // it came; a break added to the text takes the file's line end.
    void everyLineBreakGoesBackAsItCame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("withNewLine");  // "+\n" appended to the text
        // U+2029, U+FDD0 and U+FDD1 each count as a break and go back as their own bytes; a file
        // with no CR or LF takes CR LF for added breaks. Only the first byte-order mark is taken
        // as the mark; a second one stays in the text.
        QTest::newRow("mixed, CR LF first") << QByteArray("a\r\nb\nc\rd") << "a\nb\nc\nd"
                                            << QByteArray("a\r\nb\nc\rd+\r\n");
        QTest::newRow("CR, CR LF in an LF file") << QByteArray("a\nb\r\r\nc") << "a\nb\n\nc"
                                                 << QByteArray("a\nb\r\r\nc+\n");
        QTest::newRow("U+2029, U+FDD0, U+FDD1")
            << QByteArray("a\xE2\x80\xA9" "b\xEF\xB7\x90" "c\xEF\xB7\x91") << "a\nb\nc\n"
            << QByteArray("a\xE2\x80\xA9" "b\xEF\xB7\x90" "c\xEF\xB7\x91+\r\n");
        QTest::newRow("second byte-order mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a")
                                                << QString(QChar(0xFEFF)) + "a"
                                                << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a+\r\n");
        QTest::newRow("Latin-1 lone CR") << QByteArray("\xE9\rb") << QString::fromUtf8("é\nb")
                                         << QByteArray("\xE9\rb+\r");
        // The first line end, not the first LF, is the file's own.
        QTest::newRow("CR first, then CR LF and LF") << QByteArray("a\rb\r\nc\nd") << "a\nb\nc\nd"
                                                      << QByteArray("a\rb\r\nc\nd+\r");
        QTest::newRow("LF first, then CR") << QByteArray("a\nb\rc") << "a\nb\nc" << QByteArray("a\nb\rc+\n");
    }
    void everyLineBreakGoesBackAsItCame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QByteArray, withNewLine);
        DecodedText d = decodeText(bytes);
        QCOMPARE(d.text, text);
        QCOMPARE(d.breaks.count(), text.count('\n'));
        QCOMPARE(encodeText(d.text, d.breaks, d.format), bytes);
        // FileLineEnd means the file's own line end, taken from its first break, so the added
        // "+\n" goes out as CR LF, LF or CR to match.
        d.breaks.append(LineBreak::FileLineEnd);
        QCOMPARE(encodeText(d.text + "+\n", d.breaks, d.format), withNewLine);
    }

    // An edit replaces the breaks of the text it took away with new ones.
    void lineBreaksFollowAnEdit()
    {
        DecodedText d = decodeText(QByteArray("a\r\nb\rc\nd\re"));  // a CR LF file: CR LF, CR, LF, CR
        // Breaks 1 and 2 (CR and LF) are removed and one new break takes their place; as a
        // FileLineEnd it goes out as the file's CR LF, while the last CR stays.
        d.breaks.replace(1, 2, 1);  // "b\rc\nd" became "b\nd"
        QCOMPARE(encodeText(QStringLiteral("a\nb\nd\ne"), d.breaks, d.format), QByteArray("a\r\nb\r\nd\re"));
        // Two breaks inserted at index 0 come before the original CR LF, so "a" is followed by
        // three CR LFs in all.
        d.breaks.replace(0, 0, 2);  // two new lines before the first break
        QCOMPARE(encodeText(QStringLiteral("a\n\n\nb\nd\ne"), d.breaks, d.format),
                 QByteArray("a\r\n\r\n\r\nb\r\nd\re"));
    }

    // Several edits in one pass, one at a time or at once, and the edits it
    // gives back take the record back to the very kinds it had.
    void lineBreakEditsAndTheirUndo_data()
    {
        QTest::addColumn<QString>("kinds");  // one letter a break: F file's, L LF, C CR LF, R CR, W cut
        QTest::addColumn<QList<int>>("edits");  // first, removed, added, ... (added breaks: cuts when negative)
        QTest::addColumn<QString>("after");
        // Traced for "three edits": all indexes refer to the record before the batch; L at 0 is
        // removed, R at 2 becomes two file breaks, and W at 4 becomes two cuts, leaving C, F F, W,
        // W W, F.
        QTest::newRow("one edit over a cut") << "FLWRC" << QList<int>{1, 2, 1} << "FFRC";
        QTest::newRow("three edits") << "LCRWWF" << QList<int>{0, 1, 0, 2, 1, 2, 4, 1, -2} << "CFFWWWF";
        QTest::newRow("cuts into a uniform record") << "FFF" << QList<int>{1, 0, -1, 3, 0, 1} << "FWFFF";
        QTest::newRow("back to uniform") << "FWF" << QList<int>{1, 1, 1} << "FFF";
        QTest::newRow("all removed") << "WCL" << QList<int>{0, 3, 0} << "";
    }
    void lineBreakEditsAndTheirUndo()
    {
        QFETCH(QString, kinds);
        QFETCH(QList<int>, edits);
        QFETCH(QString, after);
        const QString letters = QStringLiteral("FLCRW");
        const LineBreak byLetter[] = {LineBreak::FileLineEnd, LineBreak::Lf, LineBreak::CrLf, LineBreak::Cr,
                                      LineBreak::Wrap};
        const auto record = [&](const QString &of) {
            LineBreaks breaks;
            for (const QChar c : of)
                breaks.append(byLetter[letters.indexOf(c)]);
            return breaks;
        };
        const auto lettersOf = [&](const LineBreaks &breaks) {
            QString out;
            std::vector<qsizetype> wraps;
            for (qsizetype i = 0; i < breaks.count(); ++i) {
                const LineBreak kind = breaks.at(i);
                out += letters.at(int(std::find(std::begin(byLetter), std::end(byLetter), kind) - byLetter));
                if (kind == LineBreak::Wrap)
                    wraps.push_back(i);
            }
            // The list of cuts follows the kinds.
            return wraps == breaks.wraps() && breaks.wrapCount() == qsizetype(wraps.size()) ? out : out + "?";
        };
        std::vector<BreakEdit> batch;
        for (int i = 0; i < edits.size(); i += 3) {
            BreakEdit edit;
            edit.first = edits[i];
            edit.removed = edits[i + 1];
            // A negative count adds that many Wrap kinds; a positive one adds that many
            // FileLineEnd kinds.
            edit.kinds.assign(size_t(qAbs(edits[i + 2])), edits[i + 2] < 0 ? LineBreak::Wrap : LineBreak::FileLineEnd);
            batch.push_back(edit);
        }
        LineBreaks together = record(kinds);
        // apply gives back the edits that undo the batch; applying them restores the letters of
        // kinds exactly.
        const std::vector<BreakEdit> undo = together.apply(batch);
        QCOMPARE(lettersOf(together), after);
        // One at a time, each in the indexes the ones before it left.
        LineBreaks oneByOne = record(kinds);
        qsizetype shift = 0;
        for (BreakEdit edit : batch) {
            edit.first += shift;
            // Each single edit is moved by the breaks the earlier ones added minus removed: in
            // "three edits" the second edit's first index 2 becomes 1, and the third's 4 becomes
            // 4.
            shift += qsizetype(edit.kinds.size()) - edit.removed;
            oneByOne.apply({edit});
        }
        QCOMPARE(lettersOf(oneByOne), after);
        together.apply(undo);
        QCOMPARE(lettersOf(together), kinds);
    }

    void latin1TextThatGrewBecomesUtf8()
    {
        DecodedText d = decodeText(QByteArray("caf\xE9\n"));
        QCOMPARE(d.format.encoding, TextEncoding::Latin1);
        TextFormat used;
        // ✓ is not in Latin-1, so the whole output switches to UTF-8, é included, and used reports
        // the change.
        const QByteArray out = encodeText(d.text + QString::fromUtf8("✓"), d.format, &used);
        QCOMPARE(used.encoding, TextEncoding::Utf8);
        QCOMPARE(QString::fromUtf8(out), QString::fromUtf8("café\n✓"));
    }

    void boxesAreWideEnoughForTheirTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("short text") << "Rename status" << "Process complete";
        QTest::newRow("title longer than the text") << "Minimum file limit error"
                                                    << "You must select 2 or more filenames.";
        QTest::newRow("one letter") << "No default browser found" << "x";
        QTest::newRow("long text") << "File open error"
                                   << "An error occured while opening the file(s).\r\nMake sure that "
                                      "the file is not already locked by another application.";
    }
    void boxesAreWideEnoughForTheirTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The title bar holds the title in bold, the window's icon and its
        // buttons: at the least four squares of a line's height beside the text.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        QVERIFY(titleBarWidth(title) >= metrics.horizontalAdvance(title) + 4 * metrics.height());
        // A doubled title must give a wider title bar, so the width follows the title.
        QVERIFY(titleBarWidth(title + title) > titleBarWidth(title));

        QMessageBox box;
        MessageRequest request;
        request.icon = MsgIcon::Information;
        request.buttons = MsgButtons::YesNo;
        // Default button 2 is the second button made, No in a Yes/No box.
        request.defaultButton = 2;
        request.title = title;
        request.text = text;
        const QList<QPushButton *> made = setUpMessageBox(box, request);
        QCOMPARE(made.size(), 2);
        QCOMPARE(box.defaultButton(), made.at(1));
        // The box is shown and exposed first so that its width comes from the real layout.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY2(box.width() >= titleBarWidth(title), qPrintable(QString::number(box.width())));
        QCOMPARE(box.windowTitle(), title);
        QCOMPARE(box.text(), text);
        // The text still decides when it is the wider.
        QMessageBox plain;
        plain.setText(text);
        plain.show();
        QVERIFY(box.width() >= plain.width());
    }

    void paintedIconSizes()
    {
        int calls = 0;
        // The paint function is called once for each of the six sizes, and the painter is scaled
        // so its 16-unit grid fills the image: the 8-by-16 rectangle covers the left half at every
        // size.
        const QIcon icon = paintedIcon([&](QPainter &p) {
            ++calls;
            p.fillRect(QRectF(0, 0, 8, 16), Qt::red);   // the left half of the grid
        });
        QCOMPARE(calls, 6);
        for (int size : {16, 22, 24, 32, 48, 64}) {
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            const QImage image = icon.pixmap(size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // The grid is scaled to the size: the left half painted, the right not.
            QCOMPARE(qAlpha(image.pixel(size / 4, size / 2)), 255);
            QCOMPARE(qAlpha(image.pixel(size * 3 / 4, size / 2)), 0);
        }
    }
};

QTEST_MAIN(TestSeams)
#include "test_seams.moc"
