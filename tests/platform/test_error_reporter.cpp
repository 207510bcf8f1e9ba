// The error reporter the three programs share: the box's lines, the log
// line and how it is appended, and the guard around a handler's body.

#include "ErrorReporter.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads a whole file for byte comparison; a file that cannot be opened gives an empty array, so a
// missing log compares as empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// True only if the file opened and every byte went out; used to seed a log in a known encoding and
// line end before appending.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Collects each report that guard passes on, as "number|description", so guardReports can check
// which throws were reported and in what order.
QStringList g_reported;
void recordReport(const QString &number, const QString &description)
{
    g_reported << number + QLatin1Char('|') + description;
}

} // namespace

class TestErrorReporter : public QObject {
    Q_OBJECT
private slots:
    void errorBoxLines();
    void reportErrorWithAndWithoutLog();
    void appendLineKeepsTheFilesForm_data();
    void appendLineKeepsTheFilesForm();
    void appendLineUnwritable();
    void guardReports();
};

// The box text is the heading, a blank line, then the number and description lines, joined with CR
// LF; splitting on "\r\n" must give exactly these four parts, so the text has no trailing break.
void TestErrorReporter::errorBoxLines()
{
    const QString text = errorBoxText(QStringLiteral("An application error has occured:"),
                                      QStringLiteral("53"), QStringLiteral("File not found"));
    QCOMPARE(text.split(QStringLiteral("\r\n")),
             (QStringList{QStringLiteral("An application error has occured:"), QString(),
                          QStringLiteral("Error number: 53"),
                          QStringLiteral("Error description: File not found")}));
    // An empty description still shows its label.
    QVERIFY(errorBoxText(QStringLiteral("H"), QStringLiteral("1"), QString())
                .endsWith(QStringLiteral("\r\nError description: ")));
}

// The program folder is pointed at a fresh temporary folder through the environment, and
// resetProgramFolder is called after the change so the log lands there.
void TestErrorReporter::reportErrorWithAndWithoutLog()
{
    QTemporaryDir dir;
    qputenv("TAGLOOM_PROGRAM_DIR", dir.path().toLocal8Bit());
    resetProgramFolder();
    const QString log = dir.path() + QStringLiteral("/errorlog.txt");

    ScopedScriptedUi ui;
    // Two override cursors are pushed; the check after reportError shows it leaves none at all,
    // not just one level fewer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With the second field false no log is written; the second call, with true, appends one line.
    reportError({QStringLiteral("Heading:"), false}, QStringLiteral("5"), QStringLiteral("Bad"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox Application Error")}));
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(ui->lastMessage().buttons, MsgButtons::OK);
    QVERIFY(!QFile::exists(log));

    reportError({QStringLiteral("Heading:"), true}, QStringLiteral("9"), QStringLiteral("Out of range"));
    // The log line is the system locale's long date, the number and the description, separated by
    // spaces and ended with CR LF.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    QCOMPARE(readAll(log), (date + QStringLiteral(" 9 Out of range\r\n")).toUtf8());
    // The variable is unset and the folder reset so later code does not keep a folder that
    // QTemporaryDir removes at scope end.
    qunsetenv("TAGLOOM_PROGRAM_DIR");
    resetProgramFolder();
}

void TestErrorReporter::appendLineKeepsTheFilesForm_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("after");
    // Each row gives the bytes already in the file, the line appended and the whole file expected
    // after: a new file gets UTF-8 and CR LF, an existing file keeps its line end and its Latin-1,
    // and a leading byte-order mark is not repeated. In the € row only the new line's bytes change
    // form; the earlier Latin-1 bytes stay as they were.
    QTest::newRow("new file: UTF-8, CR LF") << QByteArray() << QStringLiteral("d 1 é")
                                            << QByteArray("d 1 \xC3\xA9\r\n");
    QTest::newRow("LF file stays LF") << QByteArray("old\n") << QStringLiteral("d 2 x")
                                      << QByteArray("old\nd 2 x\n");
    QTest::newRow("Latin-1 file stays Latin-1") << QByteArray("caf\xE9\r\n") << QStringLiteral("d 3 é")
                                                << QByteArray("caf\xE9\r\nd 3 \xE9\r\n");
    QTest::newRow("Latin-1 file, character beyond it") << QByteArray("caf\xE9\r\n") << QStringLiteral("d 4 €")
                                                       << QByteArray("caf\xE9\r\nd 4 \xE2\x82\xAC\r\n");
    QTest::newRow("byte-order mark not written again")
        << QByteArray("\xEF\xBB\xBFold\r\n") << QStringLiteral("d 5 é")
        << QByteArray("\xEF\xBB\xBFold\r\nd 5 \xC3\xA9\r\n");
}

void TestErrorReporter::appendLineKeepsTheFilesForm()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, line);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/errorlog.txt");
    // An empty "before" means no file at all, so the first row checks that appendLine creates the
    // log.
    if (!before.isEmpty())
        QVERIFY(writeBytes(path, before));
    QVERIFY(appendLine(path, line));
    QCOMPARE(readAll(path), after);
}

void TestErrorReporter::appendLineUnwritable()
{
    QTemporaryDir dir;
    // appendLine reports failure instead of creating missing parent folders or writing over a
    // directory.
    QVERIFY(!appendLine(dir.path() + QStringLiteral("/missing/errorlog.txt"), QStringLiteral("x")));
    // A folder where the log should be.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("errorlog.txt")));
    QVERIFY(!appendLine(dir.path() + QStringLiteral("/errorlog.txt"), QStringLiteral("x")));
}

void TestErrorReporter::guardReports()
{
    g_reported.clear();
    // guard catches each throw: a RuntimeError is reported with its own number and text, the
    // cancel number is not reported, and a std::runtime_error is reported as number 5 with its
    // what() text. A body that throws nothing simply runs.
    guard(&recordReport, [] { throw RuntimeError(9, QStringLiteral("Subscript out of range")); });
    guard(&recordReport, [] { throw RuntimeError(ErrNo::CancelSelected, QStringLiteral("Cancel")); });
    guard(&recordReport, [] { throw std::runtime_error("boom"); });
    bool ran = false;
    guard(&recordReport, [&] { ran = true; });
    QVERIFY(ran);
    QCOMPARE(g_reported, (QStringList{QStringLiteral("9|Subscript out of range"), QStringLiteral("5|boom")}));
}

QTEST_MAIN(TestErrorReporter)
#include "test_error_reporter.moc"
