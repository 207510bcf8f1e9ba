/*
 * Tests the error reporting and the checks that warn the user: reportError shows a critical box
 * and only afterwards appends a line of system-locale long date, error number and description to
 * errorlog.txt in the program folder. The scripted UI records each beep and message box instead of
 * showing them, so the tests read their order and wording from it. guard runs a callable and
 * reports any RuntimeError or std exception it throws, except a cancel. The file name and
 * character checks beep and show a box only when they refuse.
 */
#include "ErrorReport.h"
#include "StandInMainWindow.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing log makes the comparison
// fail instead of throwing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The log line starts with today's date in the system locale's long format; the expected lines are
// built from this same text.
QString today()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
}

} // namespace

class TestErrorReport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString log() const { return m_dir.filePath("errorlog.txt"); }

private slots:
    void init()
    {
        // Points the program folder at this test's temporary folder and resets the program folder
        // lookup, so the log is written there; the old log is removed so each test starts with
        // none.
        qputenv("TAGLOOM_PROGRAM_DIR", m_dir.path().toLocal8Bit());
        resetProgramFolder();
        QFile::remove(log());
    }

    void reportShowsBoxThenLogs()
    {
        ScopedScriptedUi ui;
        // A disabled main window and two stacked wait cursors let the test check that reporting
        // re-enables the window and pops every override cursor.
        StandInMainWindow link;
        link.setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::WaitCursor);

        bool loggedBeforeBox = true;
        // Records whether the log already exists at the moment the box is shown; false afterwards
        // proves the log is written after the box.
        ui->onMessage = [&](const MessageRequest &) { loggedBeforeBox = QFile::exists(log()); };
        reportError("53", "File not found");
        QVERIFY(!loggedBeforeBox);

        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(link.isEnabled());
        // The beep comes before the message box.
        QCOMPARE(ui->log, QStringList({"beep", "msgbox Application Error"}));
        const MessageRequest &box = ui->lastMessage();
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(box.buttons, MsgButtons::OK);
        QCOMPARE(box.text, QString("An application error has occurred:\r\n\r\nError number: 53\r\n"
                                   "Error description: File not found"));
        QCOMPARE(readAll(log()), (today() + " 53 File not found\r\n").toUtf8());
    }

    void emptyDescriptionAndAppendToOldLog()
    {
        ScopedScriptedUi ui;
        {
            QFile f(log());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier run line\r\n");
        }
        // An empty description still gets its line: the number followed by a single space, then
        // the line end.
        reportError("91", "");
        reportError("5", "second");
        QCOMPARE(ui->lastMessage().text.endsWith("Error description: second"), true);
        QCOMPARE(ui->messages.first().text,
                 QString("An application error has occurred:\r\n\r\nError number: 91\r\nError description: "));
        QCOMPARE(readAll(log()),
                 ("earlier run line\r\n" + today() + " 91 \r\n" + today() + " 5 second\r\n").toUtf8());
    }

    void logKeepsItsOwnLineEnds()
    {
        ScopedScriptedUi ui;
        {
            QFile f(log());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old\n");
        }
        reportError("1", "x");
        // The new entry ends with the same line end the existing log uses, here LF rather than CR
        // LF.
        QCOMPARE(readAll(log()), ("old\n" + today() + " 1 x\n").toUtf8());
    }

    void unwritableLogIsIgnoredAfterTheBox()
    {
        ScopedScriptedUi ui;
        // A folder with the log's name makes opening the log fail; the box is still shown once and
        // no exception escapes.
        QVERIFY(QDir(m_dir.path()).mkdir("errorlog.txt"));  // a folder: cannot be opened as a file
        reportError("7", "Out of memory");
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->lastMessage().title, QString("Application Error"));
        // Removed again, since the next test's QFile::remove would not delete a folder.
        QVERIFY(QDir(m_dir.path()).rmdir("errorlog.txt"));
    }

    void guardReportsAndCancelIsSilent()
    {
        ScopedScriptedUi ui;
        // A cancel error is swallowed with no message; other RuntimeErrors and std exceptions each
        // give one box, the latter with its what() text as description.
        guard([] { throw RuntimeError(ErrNo::CancelSelected, "Cancel was selected."); });
        QVERIFY(ui->messages.isEmpty());
        guard([] { throw RuntimeError(62, "Input past end of file"); });
        QCOMPARE(ui->messages.size(), 1);
        QVERIFY(ui->lastMessage().text.contains("Error number: 62\r\nError description: Input past end of file"));
        guard([] { throw std::runtime_error("boom"); });
        QCOMPARE(ui->messages.size(), 2);
        QVERIFY(ui->lastMessage().text.endsWith("Error description: boom"));
    }

    void standardMessages_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("open") << 0 << int(MsgIcon::Critical) << "File open error"
                              << "An error occurred while opening /tmp/a b.html\r\nMake sure that the file is not "
                                 "already locked by another application.";
        QTest::newRow("save") << 1 << int(MsgIcon::Critical) << "File Save Error"
                              << "An error occured while saving the file [/tmp/a b.html].";
        QTest::newRow("not found") << 2 << int(MsgIcon::Exclamation) << "File not found"
                                   << "The file /tmp/a b.html does not exist";
    }
    void standardMessages()
    {
        QFETCH(int, which);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ScopedScriptedUi ui;
        const QString name = "/tmp/a b.html";
        // which selects the message: 0 open error, 1 save error, otherwise not found; the name is
        // shown as given, in brackets only for the save message.
        if (which == 0)
            fileOpenError(name);
        else if (which == 1)
            fileSaveError(name);
        else
            fileNotFoundMsg(name);
        QCOMPARE(ui->log.first(), QString("beep"));
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(int(ui->lastMessage().icon), icon);
        QCOMPARE(ui->lastMessage().buttons, MsgButtons::OK);
        QCOMPARE(ui->lastMessage().title, title);
        QCOMPARE(ui->lastMessage().text, text);
    }

    void isValidFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("blank inside") << "my page.html" << true;
        QTest::newRow("empty passes") << "" << true;
        QTest::newRow("leading blank passes") << " x" << true;
        QTest::newRow("period") << "a.b.c" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("drive colon") << "C:" << false;
        QTest::newRow("double quote") << "say\"hi" << false;
        QTest::newRow("star") << "*.htm" << false;
        QTest::newRow("question") << "a?" << false;
        QTest::newRow("less") << "<a" << false;
        QTest::newRow("greater") << "a>" << false;
        QTest::newRow("bar") << "a|b" << false;
    }
    void isValidFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        ScopedScriptedUi ui;
        QCOMPARE(::isValidFileName(name), valid);
        if (valid) {
            QVERIFY(ui->log.isEmpty());
        } else {
            QCOMPARE(ui->log, QStringList({"beep", "msgbox Illegal filename"}));
            QCOMPARE(ui->lastMessage().icon, MsgIcon::Critical);
            QCOMPARE(ui->lastMessage().text,
                     QString("A filename cannot contain any of the following characters:\r\n\\ / : * ? \" < > |"));
        }
    }

    void usableFileNameAlsoRefusesDotNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "page" << true;
        // isUsableFileName also refuses an empty name, "." and "..", showing one message, but
        // accepts a name that merely starts with a dot.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("hidden name") << ".page" << true;
        QTest::newRow("slash") << "a/b" << false;
    }
    void usableFileNameAlsoRefusesDotNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        ScopedScriptedUi ui;
        QCOMPARE(isUsableFileName(name), usable);
        QCOMPARE(ui->messages.size(), usable ? 0 : 1);
    }

    void hasIllegalChar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("found");
        QTest::newRow("comma present") << "a,b" << "," << true;
        QTest::newRow("comma absent") << "ab" << "," << false;
        // The search is case-sensitive: "B" is not found in "abc".
        QTest::newRow("case matters") << "abc" << "B" << false;
        QTest::newRow("pipe") << "x|y" << "|" << true;
    }
    void hasIllegalChar()
    {
        QFETCH(QString, text);
        QFETCH(QString, character);
        QFETCH(bool, found);
        ScopedScriptedUi ui;
        QLineEdit box(text);
        // A found character is named in the message; when none is found nothing is logged at all.
        QCOMPARE(::hasIllegalChar(&box, character), found);
        if (!found) {
            QVERIFY(ui->log.isEmpty());
            return;
        }
        QCOMPARE(ui->log, QStringList({"beep", "msgbox Illegal Character Found!"}));
        QCOMPARE(ui->lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(ui->lastMessage().text,
                 "You have used the " + character
                     + " character.  This is an illegal character, you must remove it before this operation can "
                       "be completed.");
    }
};

QTEST_MAIN(TestErrorReport)
#include "test_error_report.moc"
