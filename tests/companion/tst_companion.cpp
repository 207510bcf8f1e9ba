// The library Letterfold and Pathglass share: joining a multiple
// selection, the open-file dialog's answer, the error reporter and its
// log, the browser launcher and the program folder.

#include "BrowserLauncher.h"
#include "ErrorReporter.h"
#include "FileOpenDialog.h"
#include "ProgramFolder.h"
#include "QtCompanionUi.h"
#include "RunError.h"
#include "ScriptedCompanionUi.h"
#include "WindowLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace companion;

namespace {

// A one-character string holding U+0000, the separator between the folder and the names in a
// multiple selection.
QString nul() { return QString(QChar(0)); }

// An unreadable or missing file yields an empty array, so it compares equal to an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Writes the whole array, truncating any earlier file; true only if it opened and every byte was
// written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Collects what recordReport receives. It is a global because guard takes a plain function
// pointer, and guardReports clears it first.
QStringList g_reported;
// Joins number and description with a bar, so a single string comparison checks both.
void recordReport(const QString &number, const QString &description)
{
    g_reported << number + QLatin1Char('|') + description;
}

} // namespace

// Each private slot is one test case; a slot with a _data partner runs once per row added there.
class TestCompanion : public QObject {
    Q_OBJECT
private slots:
    void joinMultiSelection_data();
    void joinMultiSelection();
    void multiSelectionText_data();
    void multiSelectionText();
    void nameFilters();
    void dialogShowsEachFilterNameOnce();
    void boxesAreWideEnoughForTheirTitles_data();
    void boxesAreWideEnoughForTheirTitles();
    void paintedIconSizes();
    void showOpenAsksAndAnswers();
    void showOpenCancel();
    void showOpenBufferTooSmall();
    void errorBoxLines();
    void reportErrorWithAndWithoutLog();
    void appendLogLineKeepsTheFilesForm_data();
    void appendLogLineKeepsTheFilesForm();
    void appendLogLineUnwritable();
    void guardReports();
    void openInBrowser();
    void programFolderFromEnvironment();
};

// An answer without NUL is one path, returned unsplit even with spaces. Otherwise the first part
// is the folder and each later part a name joined to it with one slash. "/d", NUL, "a", NUL, NUL,
// "b" gives only "/d/a", because the empty name ends the list.
void TestCompanion::joinMultiSelection_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("one file, no splitting") << QStringLiteral("/home/u/a b.txt")
                                            << QStringList{QStringLiteral("/home/u/a b.txt")};
    QTest::newRow("several in a folder")
        << QStringLiteral("/home/u") + nul() + QStringLiteral("a.txt") + nul() + QStringLiteral("B.TXT")
        << QStringList{QStringLiteral("/home/u/a.txt"), QStringLiteral("/home/u/B.TXT")};
    QTest::newRow("root folder: one slash")
        << QStringLiteral("/") + nul() + QStringLiteral("x.htm") + nul() + QStringLiteral("y.htm")
        << QStringList{QStringLiteral("/x.htm"), QStringLiteral("/y.htm")};
    QTest::newRow("folder already ends in a slash")
        << QStringLiteral("/srv/") + nul() + QStringLiteral("a") + nul() + QStringLiteral("b")
        << QStringList{QStringLiteral("/srv/a"), QStringLiteral("/srv/b")};
    QTest::newRow("stops at an empty name")
        << QStringLiteral("/d") + nul() + QStringLiteral("a") + nul() + nul() + QStringLiteral("b")
        << QStringList{QStringLiteral("/d/a")};
    QTest::newRow("trailing NULs")
        << QStringLiteral("/d") + nul() + QStringLiteral("a") + nul() + QStringLiteral("b") + nul() + nul()
        << QStringList{QStringLiteral("/d/a"), QStringLiteral("/d/b")};
}

// Each row is fetched by column name and compared as a whole list.
void TestCompanion::joinMultiSelection()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, paths);
    QCOMPARE(companion::joinMultiSelection(answer), paths);
}

// The reverse direction: the folder written first is the parent the files share, and each name
// keeps the rest of its path. "/a/x/1.htm" and "/a/y/2.htm" share "/a", leaving "x/1.htm" and
// "y/2.htm".
void TestCompanion::multiSelectionText_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("text");
    QTest::newRow("one file") << QStringList{QStringLiteral("/a/b/c.txt")} << QStringLiteral("/a/b/c.txt");
    QTest::newRow("one folder")
        << QStringList{QStringLiteral("/a/b/c.txt"), QStringLiteral("/a/b/D.txt")}
        << QStringLiteral("/a/b") + nul() + QStringLiteral("c.txt") + nul() + QStringLiteral("D.txt");
    QTest::newRow("root")
        << QStringList{QStringLiteral("/c.txt"), QStringLiteral("/d.txt")}
        << QStringLiteral("/") + nul() + QStringLiteral("c.txt") + nul() + QStringLiteral("d.txt");
    QTest::newRow("different folders keep their own files")
        << QStringList{QStringLiteral("/a/x/1.htm"), QStringLiteral("/a/y/2.htm")}
        << QStringLiteral("/a") + nul() + QStringLiteral("x/1.htm") + nul() + QStringLiteral("y/2.htm");
}

// Each row is checked in both directions, so the two functions must agree on the root and the
// trailing-slash cases.
void TestCompanion::multiSelectionText()
{
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    QCOMPARE(companion::multiSelectionText(files), text);
    // Whatever the dialog gave, joining leads back to the same files.
    QCOMPARE(companion::joinMultiSelection(text), files);
}

// Each "name|patterns" pair becomes one Qt filter: the name stays as written and the patterns
// follow in parentheses, separated by spaces. "*.*" becomes "*". An empty string gives no filters
// at all.
void TestCompanion::nameFilters()
{
    QCOMPARE(qtNameFilters(QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm")),
             QStringList{QStringLiteral("HTML Files (*.html, *.htm) (*.html *.htm)")});
    QCOMPARE(qtNameFilters(QStringLiteral("All Files|*.*")), QStringList{QStringLiteral("All Files (*)")});
    QCOMPARE(qtNameFilters(QString()), QStringList());
}

void TestCompanion::dialogShowsEachFilterNameOnce()
{
    // Pathglass's filter, translated and handed to Qt's own dialog as the
    // programs show it: the name once, as written, and its patterns in force.
    OpenFilesRequest request;
    request.title = QStringLiteral("Select HTML files");
    request.nameFilters = qtNameFilters(QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm|All Files (*.*)|*.*"));
    request.multiSelect = true;
    QFileDialog dialog;
    // Qt's own dialog is used so that its type combo box and file model can be found as child
    // objects.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    setUpOpenFilesDialog(dialog, request);
    QCOMPARE(dialog.windowTitle(), request.title);
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFiles);
    const auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(combo);
    // Two pairs give two entries. Each shows only its name, without the patterns qtNameFilters
    // appended.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("HTML Files (*.html, *.htm)"));
    QCOMPARE(combo->itemText(1), QStringLiteral("All Files (*.*)"));
    const auto *model = dialog.findChild<QFileSystemModel *>();
    QVERIFY(model);
    // The first filter is in force, so the model lists only the two HTML patterns.
    QCOMPARE(model->nameFilters(), (QStringList{QStringLiteral("*.html"), QStringLiteral("*.htm")}));
}

// The rows cover a title shorter and longer than the text, a one-letter text, and a long text with
// a CR LF break.
void TestCompanion::boxesAreWideEnoughForTheirTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("short text") << QStringLiteral("Rename status") << QStringLiteral("Process complete");
    QTest::newRow("title longer than the text") << QStringLiteral("Minimum file limit error")
                                                << QStringLiteral("You must select 2 or more filenames.");
    QTest::newRow("one letter") << QStringLiteral("No default browser found") << QStringLiteral("x");
    QTest::newRow("long text") << QStringLiteral("File open error")
                               << QStringLiteral("An error occured while opening the file(s).\r\nMake sure that "
                                                 "the file is not already locked by another application.");
}

void TestCompanion::boxesAreWideEnoughForTheirTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The title bar holds the title in bold, the window's icon and its
    // buttons: at the least four squares of a line's height beside the text.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The width must also grow with the title, so doubling the title must give a wider result.
    QVERIFY(titleBarWidth(title) >= metrics.horizontalAdvance(title) + 4 * metrics.height());
    QVERIFY(titleBarWidth(title + title) > titleBarWidth(title));

    // The box is shown and exposed before its width is read, so the width is the laid-out one.
    QMessageBox box;
    setUpMessageBox(box, MessageRequest{MsgIcon::Information, title, text, nullptr});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY2(box.width() >= titleBarWidth(title), qPrintable(QString::number(box.width())));
    QCOMPARE(box.windowTitle(), title);
    QCOMPARE(box.text(), text);
    // The text still decides when it is the wider.
    QMessageBox plain;
    plain.setText(text);
    plain.show();
    // A box holding only the text is the lower bound; setting the title must not make the box
    // narrower than that.
    QVERIFY(box.width() >= plain.width());
}

// The painter is called once per size, and the shown code always draws on a 16 by 16 grid. The 8
// by 16 red rect covers its left half. At size 24 the pixel at (6, 12) must be opaque and the one
// at (18, 12) clear.
void TestCompanion::paintedIconSizes()
{
    int calls = 0;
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

void TestCompanion::showOpenAsksAndAnswers()
{
    // The scripted answer holds two full paths; ShowOpen must turn them into the joined NUL form.
    ScopedScriptedCompanionUi ui;
    ui->fileAnswers.push_back({QStringLiteral("/w/a.htm"), QStringLiteral("/w/b.htm")});
    CommonDialog cd;
    // As the request checked below shows, this Flags value turns on multiple selection and files
    // that must exist.
    cd.Flags = 561668;
    cd.Filter = QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm");
    cd.DialogTitle = QStringLiteral("Pick");
    // MaxFileSize caps the length of the joined answer; 10240 leaves ample room here.
    cd.MaxFileSize = 10240;
    cd.ShowOpen();
    QCOMPARE(cd.FileName, QStringLiteral("/w") + nul() + QStringLiteral("a.htm") + nul() + QStringLiteral("b.htm"));
    QCOMPARE(ui->fileDialogs.size(), 1);
    const OpenFilesRequest &r = ui->fileDialogs.first();
    QCOMPARE(r.title, QStringLiteral("Pick"));
    QVERIFY(r.multiSelect);
    QVERIFY(r.fileMustExist);
    QCOMPARE(r.nameFilters, QStringList{QStringLiteral("HTML Files (*.html, *.htm) (*.html *.htm)")});
}

void TestCompanion::showOpenCancel()
{
    // No answer is queued, so the dialog returns as cancelled.
    ScopedScriptedCompanionUi ui;
    CommonDialog cd;
    cd.FileName = QStringLiteral("old");
    cd.CancelError = true;
    try {
        cd.ShowOpen();
        QFAIL("a cancel must raise the cancel error");
    } catch (const RunError &e) {
        QCOMPARE(e.number(), 32755);
    }
    cd.CancelError = false;
    cd.ShowOpen();   // no error without CancelError
    // Without CancelError a cancel still clears FileName, from "old" to empty, rather than keeping
    // the previous answer.
    QVERIFY(cd.FileName.isEmpty());
}

void TestCompanion::showOpenBufferTooSmall()
{
    ScopedScriptedCompanionUi ui;
    CommonDialog cd;
    cd.MaxFileSize = 12;
    // "/w", NUL, "a", NUL, "bcdefg", NUL, NUL: 13 characters.
    ui->fileAnswers.push_back({QStringLiteral("/w/a"), QStringLiteral("/w/bcdefg")});
    try {
        cd.ShowOpen();
        QFAIL("an answer longer than the buffer must fail");
    } catch (const RunError &e) {
        QCOMPARE(e.number(), 20476);
    }
    // At 13 the answer fits. The stored FileName has 11 characters, 2 + 1 + 1 + 1 + 6, so the two
    // closing NULs count against the limit but are not kept.
    cd.MaxFileSize = 13;
    ui->fileAnswers.push_back({QStringLiteral("/w/a"), QStringLiteral("/w/bcdefg")});
    cd.ShowOpen();
    QCOMPARE(cd.FileName.size(), 11);
}

// The box text is the heading, a blank line, the number line and the description line, joined by
// CR LF.
void TestCompanion::errorBoxLines()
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

void TestCompanion::reportErrorWithAndWithoutLog()
{
    QTemporaryDir dir;
    // The program folder is taken from this variable, and resetProgramFolder makes it be read
    // again instead of reusing the earlier folder.
    qputenv("TAGLOOM_PROGRAM_DIR", dir.path().toLocal8Bit());
    resetProgramFolder();
    const QString log = dir.path() + QStringLiteral("/errorlog.txt");

    ScopedScriptedCompanionUi ui;
    // Two override cursors are pushed; after reportError none remain, so every pushed cursor is
    // removed, not just one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reportError({QStringLiteral("Heading:"), false}, QStringLiteral("5"), QStringLiteral("Bad"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox Application Error")}));
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Critical);
    QVERIFY(!QFile::exists(log));

    // With logging on, one line "date number description" with CR LF is appended to errorlog.txt
    // in the program folder. The date uses the system locale's long format.
    reportError({QStringLiteral("Heading:"), true}, QStringLiteral("9"), QStringLiteral("Out of range"));
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    QCOMPARE(readAll(log), (date + QStringLiteral(" 9 Out of range\r\n")).toUtf8());
    // Unset and reset again, so later tests see the default program folder.
    qunsetenv("TAGLOOM_PROGRAM_DIR");
    resetProgramFolder();
}

// A new file gets UTF-8 and CR LF. An existing file keeps its line ending, and Latin-1 when the
// line fits in it. A character outside Latin-1, the euro sign, is written as UTF-8 even into the
// Latin-1 file.
void TestCompanion::appendLogLineKeepsTheFilesForm_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file: UTF-8, CR LF") << QByteArray() << QStringLiteral("d 1 é")
                                            << QByteArray("d 1 \xC3\xA9\r\n");
    QTest::newRow("LF file stays LF") << QByteArray("old\n") << QStringLiteral("d 2 x")
                                      << QByteArray("old\nd 2 x\n");
    QTest::newRow("Latin-1 file stays Latin-1") << QByteArray("caf\xE9\r\n") << QStringLiteral("d 3 é")
                                                << QByteArray("caf\xE9\r\nd 3 \xE9\r\n");
    QTest::newRow("Latin-1 file, character beyond it") << QByteArray("caf\xE9\r\n") << QStringLiteral("d 4 €")
                                                       << QByteArray("caf\xE9\r\nd 4 \xE2\x82\xAC\r\n");
}

void TestCompanion::appendLogLineKeepsTheFilesForm()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, line);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/errorlog.txt");
    // An empty "before" means that no file exists yet, not an empty file.
    if (!before.isEmpty())
        QVERIFY(writeBytes(path, before));
    QVERIFY(appendLogLine(path, line));
    QCOMPARE(readAll(path), after);
}

void TestCompanion::appendLogLineUnwritable()
{
    QTemporaryDir dir;
    // Both failures return false: a missing parent folder, and a folder with the log's name.
    QVERIFY(!appendLogLine(dir.path() + QStringLiteral("/missing/errorlog.txt"), QStringLiteral("x")));
    // A folder where the log should be.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("errorlog.txt")));
    QVERIFY(!appendLogLine(dir.path() + QStringLiteral("/errorlog.txt"), QStringLiteral("x")));
}

// guard runs the body and passes errors to the callback. A RunError gives its own number and
// description, the cancel error gives nothing, and another std exception gives number 5 with its
// what() text. A body that does not throw runs and reports nothing.
void TestCompanion::guardReports()
{
    g_reported.clear();
    guard(&recordReport, [] { throw RunError(9, QStringLiteral("Subscript out of range")); });
    guard(&recordReport, [] { throw RunError(ErrNo::CancelSelected, QStringLiteral("Cancel")); });
    guard(&recordReport, [] { throw std::runtime_error("boom"); });
    bool ran = false;
    guard(&recordReport, [&] { ran = true; });
    QVERIFY(ran);
    QCOMPARE(g_reported, (QStringList{QStringLiteral("9|Subscript out of range"), QStringLiteral("5|boom")}));
}

// The same three cases as the browser test with the plain scripted UI: an existing page and a URL,
// a refused open, and a missing file.
void TestCompanion::openInBrowser()
{
    QTemporaryDir dir;
    const QString page = dir.path() + QStringLiteral("/a.html");
    QVERIFY(writeBytes(page, "<html></html>"));
    const QString failure = QStringLiteral("An error occured while trying to access your default browser.  "
                                           "Please ensure that you have a browser installed and try again.");
    {
        ScopedScriptedCompanionUi ui;
        companion::openInBrowser(page, nullptr);
        companion::openInBrowser(QStringLiteral("https://www.example.com/"), nullptr);
        QCOMPARE(ui->opened, (QStringList{page, QStringLiteral("https://www.example.com/")}));
        QVERIFY(ui->messages.isEmpty());
    }
    {
        ScopedScriptedCompanionUi ui;
        ui->openResults.push_back(false);
        companion::openInBrowser(page, nullptr);
        QCOMPARE(ui->log, (QStringList{QStringLiteral("open ") + page, QStringLiteral("beep"),
                                       QStringLiteral("msgbox No default browser found")}));
        QCOMPARE(ui->lastMessage().text, failure);
        QCOMPARE(ui->lastMessage().icon, MsgIcon::Exclamation);
    }
    {
        // A file that is gone is not handed to the desktop at all.
        ScopedScriptedCompanionUi ui;
        companion::openInBrowser(dir.path() + QStringLiteral("/gone.html"), nullptr);
        QVERIFY(ui->opened.isEmpty());
        QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox No default browser found")}));
        QCOMPARE(ui->lastMessage().text, failure);
    }
}

void TestCompanion::programFolderFromEnvironment()
{
    QTemporaryDir dir;
    // "/sub/.." is cleaned away by text alone, so "sub" need not exist; programFolder returns the
    // cleaned folder.
    qputenv("TAGLOOM_PROGRAM_DIR", (dir.path() + QStringLiteral("/sub/..")).toLocal8Bit());
    resetProgramFolder();
    QCOMPARE(programFolder(), QDir::cleanPath(dir.path()));
    qunsetenv("TAGLOOM_PROGRAM_DIR");
    resetProgramFolder();
}

QTEST_MAIN(TestCompanion)
#include "tst_companion.moc"
