/*
 * Qt Test cases for the program helpers: openInBrowser, runProgram and the calculator, text editor
 * and file manager starters. Each test runs under a ScopedScriptedUi, which records opened paths,
 * started programs with their arguments, beeps and message boxes in its lists and log. Queued
 * false values in openResults or startResults make the next open or start fail. PATH is saved once
 * and put back before each test and at the end, so tests that point PATH at a folder of programs
 * they wrote do not affect each other.
 */
#include "ProgramLauncher.h"
#include "HelperTestFolder.h"
#include "ScriptedUi.h"

class TestHelpersPrograms : public QObject {
    Q_OBJECT

private:
    HelperTestFolder m_folder;
    // PATH as it stood when the test case began.
    QByteArray m_savedPath;

    QString path(const QString &name) const { return m_folder.path(name); }

private slots:
    void initTestCase() { m_savedPath = qgetenv("PATH"); }

    // Undoes the qputenv of the previous test before each new one.
    void init() { qputenv("PATH", m_savedPath); }

    void cleanupTestCase() { qputenv("PATH", m_savedPath); }

    // ---- Opening and starting ----

    void openInBrowser()
    {
        ScopedScriptedUi scripted;
        ::openInBrowser("/web/index.html");
        // With no queued open result the path is opened once, unchanged, and no message follows.
        QCOMPARE(scripted->opened, QStringList{"/web/index.html"});
        QVERIFY(scripted->messages.isEmpty());
    }

    void openInBrowserFails()
    {
        ScopedScriptedUi scripted;
        // A queued false makes this open fail; the log gives the order: the open attempt, a beep,
        // then the box titled No default browser found.
        scripted->openResults.push_back(false);
        ::openInBrowser("https://example.com/");
        QCOMPARE(scripted->log, QStringList({"open https://example.com/", "beep", "msgbox No default browser found"}));
        const MessageRequest &box = scripted->lastMessage();
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.text, QString("An error occurred while trying to access your default browser.  Please ensure "
                                   "that you have a browser installed and try again."));
    }

    void runProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("commandLine");
        // runProgram rewrites the command as program, one blank and the arguments joined by
        // blanks, so no arguments leaves a trailing blank; the process itself still gets the
        // arguments as a list, keeping my file.txt as one argument.
        QTest::newRow("no arguments: path and one blank") << QStringList{} << "%1 ";
        QTest::newRow("one argument") << QStringList{"/tmp/errorlog.txt"} << "%1 /tmp/errorlog.txt";
        QTest::newRow("arguments kept apart") << QStringList{"my file.txt", "-x"} << "%1 my file.txt -x";
    }

    void runProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, commandLine);
        const QString program = path("program/letterfold");
        writeProgram(program);
        ScopedScriptedUi scripted;
        // runProgram writes the command line back through its first parameter, so a local copy is
        // passed and compared afterwards.
        QString command = program;
        ::runProgram(command, arguments);
        QCOMPARE(command, commandLine.arg(program));
        QCOMPARE(scripted->started.size(), 1);
        QCOMPARE(scripted->started.at(0).program, program);
        QCOMPARE(scripted->started.at(0).arguments, arguments);
        QVERIFY(scripted->messages.isEmpty());
    }

    // A bare name is looked up in PATH, and the full path found there is what gets started.
    void runProgramOnPath()
    {
        const QString bin = path("bin");
        QDir().mkpath(bin);
        writeProgram(bin + "/mytool");
        // PATH holds only this folder, so nothing else can match mytool.
        qputenv("PATH", bin.toLocal8Bit());
        ScopedScriptedUi scripted;
        ::runProgram(QString("mytool"), {"a"});
        QCOMPARE(scripted->started.size(), 1);
        QCOMPARE(scripted->started.at(0).program, bin + "/mytool");
        QCOMPARE(scripted->started.at(0).arguments, QStringList{"a"});
    }

    void runProgramMissing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        // Each row names a command that cannot start: a missing file, a name absent from PATH, a
        // folder, or nothing at all; shown is the command line the box must quote, a single blank
        // for the empty command.
        QTest::newRow("missing path") << path("program/pathglass") << QStringList{} << path("program/pathglass") + " ";
        QTest::newRow("missing name") << "no-such-program-here" << QStringList{"x y"} << "no-such-program-here x y";
        QTest::newRow("a folder is no program") << path("program") << QStringList{} << path("program") + " ";
        QTest::newRow("empty command") << "" << QStringList{} << " ";
    }

    void runProgramMissing()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        ScopedScriptedUi scripted;
        ::runProgram(command, arguments);
        // Nothing starts; the user gets a beep and a critical File not found box quoting the full
        // command line.
        QVERIFY(scripted->started.isEmpty());
        QCOMPARE(scripted->log, QStringList({"beep", "msgbox File not found"}));
        const MessageRequest &box = scripted->lastMessage();
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(box.text, "The executable file required can not be found.\r\n\r\nFile: " + shown);
    }

    // The file exists but is plain text, so the box is titled Application Error rather than File
    // not found.
    void runProgramNotExecutable()
    {
        const QString file = path("program/notes.txt");
        writeFile(file, "text");
        ScopedScriptedUi scripted;
        ::runProgram(file);
        QVERIFY(scripted->started.isEmpty());
        QCOMPARE(scripted->lastMessage().title, QString("Application Error"));
    }

    void runProgramStartFails()
    {
        const QString program = path("program/letterfold");
        writeProgram(program);
        ScopedScriptedUi scripted;
        // The queued false makes the start itself fail after the program was found, so one start
        // is recorded and the box follows.
        scripted->startResults.push_back(false);
        ::runProgram(program);
        QCOMPARE(scripted->started.size(), 1);
        QCOMPARE(scripted->lastMessage().title, QString("Application Error"));
    }

    void systemPrograms()
    {
        const QString bin = path("bin2");
        QDir().mkpath(bin);
        writeProgram(bin + "/kcalc");
        writeProgram(bin + "/xcalc");
        writeProgram(bin + "/mousepad");
        writeProgram(bin + "/xdg-open");
        qputenv("PATH", bin.toLocal8Bit());
        ScopedScriptedUi scripted;
        // Four calls give three starts, because the file manager goes through the open route and
        // lands in the opened list.
        startCalculator();
        startTextEditor();
        // With a file to open, the text editor starter runs xdg-open with the file as its argument
        // instead of an editor.
        startTextEditor("/prog/errorlog.txt");
        startFileManager("/home/u/web");
        QCOMPARE(scripted->started.size(), 3);
        QCOMPARE(scripted->started.at(0).program, bin + "/kcalc");   // first of the list found
        QCOMPARE(scripted->started.at(0).arguments, QStringList{});
        QCOMPARE(scripted->started.at(1).program, bin + "/mousepad");
        QCOMPARE(scripted->started.at(2).program, bin + "/xdg-open");
        QCOMPARE(scripted->started.at(2).arguments, QStringList{"/prog/errorlog.txt"});
        QCOMPARE(scripted->opened, QStringList{"/home/u/web"});
        QVERIFY(scripted->messages.isEmpty());
    }

    void systemProgramsMissing()
    {
        const QString empty = path("emptybin");
        QDir().mkpath(empty);
        // An empty folder as PATH lets none of the starters find a program.
        qputenv("PATH", empty.toLocal8Bit());
        ScopedScriptedUi scripted;
        scripted->openResults.push_back(false);
        startCalculator();
        startTextEditor();
        startTextEditor("/prog/errorlog.txt");
        // Without a folder the file manager opens the home folder; the queued false makes that
        // fail, which also ends in a File not found box.
        startFileManager();
        QVERIFY(scripted->started.isEmpty());
        QCOMPARE(scripted->opened, QStringList{QDir::homePath()});
        QCOMPARE(scripted->messages.size(), 4);
        const QString lead = "The executable file required can not be found.\r\n\r\nFile: ";
        // With nothing found, each box quotes the first candidate of its list, or xdg-open with
        // the file, followed by the arguments or a trailing blank.
        QCOMPARE(scripted->messages.at(0).text, lead + calculatorCandidates().first() + " ");
        QCOMPARE(scripted->messages.at(1).text, lead + textEditorCandidates().first() + " ");
        QCOMPARE(scripted->messages.at(2).text, lead + "xdg-open /prog/errorlog.txt");
        QCOMPARE(scripted->messages.at(3).text, lead + QDir::homePath() + " ");
        for (const MessageRequest &box : scripted->messages)
            QCOMPARE(box.title, QString("File not found"));
        // One beep goes with each of the four boxes.
        QCOMPARE(scripted->beeps, 4);
    }
};

QTEST_MAIN(TestHelpersPrograms)
#include "test_helpers_programs.moc"
