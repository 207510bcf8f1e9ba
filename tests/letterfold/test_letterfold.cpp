// Letterfold: recasing files on disk, the main window's list, buttons and
// status line, the about box and the program's error reporter.

#include "Form1.h"
#include "Letterfold.h"
#include "ProgramFolder.h"
#include "Recase.h"
#include "ScriptedUi.h"
#include "TestHomeFolder.h"
#include "WindowLook.h"
#include "frmAbout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace letterfold;

namespace {

// Succeeds only when the file opened and every byte was written; opening WriteOnly truncates an
// existing file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as the marker "<missing>", so a comparison fails visibly
// instead of matching an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Files and folders directly in dir, without dot entries, sorted by name. The sort is
// case-sensitive, which is why "Readme" comes before "already.txt" in the checks below.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Index of the first selected row, or -1 when nothing is selected.
int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> s = list->selectedItems();
    return s.isEmpty() ? -1 : list->row(s.first());
}

// Status-line prompts: the first is shown while the list is empty, the second once it has rows.
const QString kSelectFiles = QStringLiteral("Select Files Please...");
const QString kSelectCase = QStringLiteral("Select case option, click Rename to begin...");

} // namespace

class TestLetterfold : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recasedPath_data();
    void recasedPath();
    void recaseFilesOnDisk();
    void recaseKeepsFolders();
    void goneFileFails_data();
    void goneFileFails();
    void listedAgainAfterItsFileWasReplaced();

    void startState();
    void windowShowsItsTitleAndIcon();
    void checkButtonsInEachState();
    void addItemJoinsTheSelection_data();
    void addItemJoinsTheSelection();
    void addItemCancelled();
    void addItemStartsInTheHomeFolder();
    void removeItemRules_data();
    void removeItemRules();
    void clearList();
    void renameWithoutFailures();
    void renameWithFailures();
    void renameUpper();

    void errorReporterLines();
    void aboutBox();
    void exitClosesTheWindow();

private:
    // A fresh temporary folder used as the program folder in each test. cleanup checks that no
    // error log was written into it.
    QTemporaryDir *m_programDir = nullptr;
};

void TestLetterfold::init()
{
    m_programDir = new QTemporaryDir;
    // The variable is set before resetProgramFolder so the program folder is taken from this
    // test's temporary folder.
    qputenv("TAGLOOM_PROGRAM_DIR", m_programDir->path().toLocal8Bit());
    resetProgramFolder();
}

void TestLetterfold::cleanup()
{
    // Letterfold keeps no log, whatever happened.
    QVERIFY(!QFile::exists(m_programDir->path() + QStringLiteral("/errorlog.txt")));
    // The folder is deleted only after the log check. The variable is then unset and the program
    // folder reset, so the next test starts from a fresh folder.
    delete m_programDir;
    m_programDir = nullptr;
    qunsetenv("TAGLOOM_PROGRAM_DIR");
    resetProgramFolder();
}

void TestLetterfold::recasedPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("expected");
    // Only the last path part changes case; folder names keep theirs.
    QTest::newRow("lower: only the name") << QStringLiteral("/Home/Web/Index.HTML") << false
                                          << QStringLiteral("/Home/Web/index.html");
    QTest::newRow("upper: only the name") << QStringLiteral("/Home/Web/Index.html") << true
                                          << QStringLiteral("/Home/Web/INDEX.HTML");
    // Case mapping covers accented letters, not only ASCII.
    QTest::newRow("accented letters") << QStringLiteral("/d/Été Ñ.txt") << false
                                      << QStringLiteral("/d/été ñ.txt");
    // A file directly under the root keeps its single leading slash.
    QTest::newRow("file at the root") << QStringLiteral("/ReadMe") << true << QStringLiteral("/README");
}

void TestLetterfold::recasedPath()
{
    QFETCH(QString, path);
    QFETCH(bool, upper);
    QFETCH(QString, expected);
    QCOMPARE(letterfold::recasedPath(path, upper ? LetterCase::Upper : LetterCase::Lower), expected);
}

// Runs recaseFiles over a list that mixes a plain rename, a name already in case, a target taken
// by another file, a missing file and a file listed twice. It then checks the callback order, the
// failures and the folder contents.
void TestLetterfold::recaseFilesOnDisk()
{
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    QVERIFY(writeFile(d + "Mixed.TXT", "mixed"));
    QVERIFY(writeFile(d + "already.txt", "already"));
    QVERIFY(writeFile(d + "Readme", "old readme"));
    QVERIFY(writeFile(d + "readme", "other readme"));
    QVERIFY(writeFile(d + "Twice.Htm", "twice"));

    QStringList seen;
    const QStringList paths{d + "Mixed.TXT", d + "already.txt", d + "Readme", d + "Gone.txt",
                            d + "Twice.Htm", d + "Twice.Htm"};
    // The callback receives each path just before that row is tried.
    const QStringList failed = recaseFiles(paths, LetterCase::Lower,
                                           [&](const QString &p) { seen << p; });
    // Every row is tried, in order; only the taken name and the missing
    // file fail.
    QCOMPARE(seen, paths);
    QCOMPARE(failed, (QStringList{d + "Readme", d + "Gone.txt"}));
    // Readme stays because readme already exists. already.txt needs no rename and does not fail.
    // The second Twice.Htm row is no failure, although its file has become twice.htm.
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("Readme"), QStringLiteral("already.txt"),
                                               QStringLiteral("mixed.txt"), QStringLiteral("readme"),
                                               QStringLiteral("twice.htm")}));
    // Nothing was overwritten or lost.
    QCOMPARE(readFile(d + "mixed.txt"), QByteArray("mixed"));
    QCOMPARE(readFile(d + "Readme"), QByteArray("old readme"));
    QCOMPARE(readFile(d + "readme"), QByteArray("other readme"));
    QCOMPARE(readFile(d + "twice.htm"), QByteArray("twice"));

    // recaseFile has three outcomes: AlreadyInCase when the name already matches, Renamed, and
    // Failed when the file is gone.
    QCOMPARE(recaseFile(d + "already.txt", LetterCase::Lower), RecaseOutcome::AlreadyInCase);
    QCOMPARE(recaseFile(d + "mixed.txt", LetterCase::Upper), RecaseOutcome::Renamed);
    QCOMPARE(readFile(d + "MIXED.TXT"), QByteArray("mixed"));
    QCOMPARE(recaseFile(d + "Gone.txt", LetterCase::Upper), RecaseOutcome::Failed);
}

// Upper-casing a file in a subfolder renames only the file; "Sub Folder" keeps its mixed case.
void TestLetterfold::recaseKeepsFolders()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Sub Folder")));
    const QString file = dir.path() + QStringLiteral("/Sub Folder/Page.HTML");
    QVERIFY(writeFile(file, "page"));
    QCOMPARE(recaseFile(file, LetterCase::Upper), RecaseOutcome::Renamed);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Sub Folder")});
    QCOMPARE(readFile(dir.path() + QStringLiteral("/Sub Folder/PAGE.HTML")), QByteArray("page"));
}

void TestLetterfold::goneFileFails_data()
{
    // Columns: files created first (each holding its own name), the paths to recase, the case
    // wanted, the names expected to fail, and the folder listing afterwards.
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QStringList>("after");
    // A file that vanished is a failure, also when an unrelated file
    // already carries the name it was to get.
    QTest::newRow("gone, its lower-case twin stays")
        << QStringList{"readme.txt"} << QStringList{"ReadMe.txt"} << false << QStringList{"ReadMe.txt"}
        << QStringList{"readme.txt"};
    QTest::newRow("gone, its upper-case twin stays")
        << QStringList{"README.TXT"} << QStringList{"ReadMe.txt"} << true << QStringList{"ReadMe.txt"}
        << QStringList{"README.TXT"};
    QTest::newRow("gone, nothing beside it")
        << QStringList{} << QStringList{"Gone.txt"} << false << QStringList{"Gone.txt"} << QStringList{};
    // Each row naming the missing file fails on its own, so the path appears twice in the result.
    QTest::newRow("gone twice") << QStringList{"gone.txt"} << QStringList{"Gone.txt", "Gone.txt"} << false
                                << QStringList{"Gone.txt", "Gone.txt"} << QStringList{"gone.txt"};
    // Listed twice: the second row names the file the first one renamed.
    QTest::newRow("listed twice") << QStringList{"Twice.Htm"} << QStringList{"Twice.Htm", "Twice.Htm"} << false
                                  << QStringList{} << QStringList{"twice.htm"};
    // The rows need not be adjacent: the third row still finds ONE.TXT from the first row and does
    // not fail.
    QTest::newRow("listed twice, rows apart")
        << QStringList{"One.txt", "Two.txt"} << QStringList{"One.txt", "Two.txt", "One.txt"} << true
        << QStringList{} << QStringList{"ONE.TXT", "TWO.TXT"};
    // Two spellings of one name are two files here: the second is gone.
    QTest::newRow("another spelling of a renamed file")
        << QStringList{"Page.html"} << QStringList{"Page.html", "PAGE.html"} << false << QStringList{"PAGE.html"}
        << QStringList{"page.html"};
}

void TestLetterfold::goneFileFails()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, listed);
    QFETCH(bool, upper);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    // Each file holds its own name, so the check at the end can tell that no file was replaced by
    // another.
    for (const QString &name : onDisk)
        QVERIFY(writeFile(d + name, name.toUtf8()));
    QStringList paths, failedPaths;
    for (const QString &name : listed)
        paths << d + name;
    for (const QString &name : failed)
        failedPaths << d + name;
    QCOMPARE(recaseFiles(paths, upper ? LetterCase::Upper : LetterCase::Lower), failedPaths);
    QCOMPARE(entries(dir.path()), after);
    // With a single row, recaseFile on that path fails as well, matching what recaseFiles
    // reported.
    if (listed.size() == 1)
        QCOMPARE(recaseFile(paths.first(), upper ? LetterCase::Upper : LetterCase::Lower), RecaseOutcome::Failed);
    // Nothing that stood there was touched.
    for (const QString &name : onDisk)
        if (after.contains(name))
            QCOMPARE(readFile(d + name), name.toUtf8());
}

void TestLetterfold::listedAgainAfterItsFileWasReplaced()
{
    // Between the two rows another file took the new name: the second row's
    // file is gone, and that is a failure.
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    QVERIFY(writeFile(d + "Index.HTML", "mine"));
    // The callback runs before each row is tried. On the second call the first row has already
    // renamed Index.HTML to index.html, and that file is now replaced.
    int calls = 0;
    const QStringList failed = recaseFiles({d + "Index.HTML", d + "Index.HTML"}, LetterCase::Lower,
                                           [&](const QString &) {
                                               if (++calls != 2)
                                                   return;
                                               // The new file is written under another name and
                                               // then moved into place, so index.html becomes a
                                               // different file with other content.
                                               QVERIFY(writeFile(d + "other", "theirs"));
                                               QVERIFY(QFile::remove(d + "index.html"));
                                               QVERIFY(QFile::rename(d + "other", d + "index.html"));
                                           });
    // The second row fails, and the replacing file keeps its content.
    QCOMPARE(failed, QStringList{d + "Index.HTML"});
    QCOMPARE(readFile(d + "index.html"), QByteArray("theirs"));
}

void TestLetterfold::windowShowsItsTitleAndIcon()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // However narrow the user makes it, the title bar keeps the whole title,
    // and the list and buttons keep the room they need.
    form.resize(50, 50);
    QVERIFY(form.width() >= titleBarWidth(QStringLiteral("File Letterfold Tool")));
    QVERIFY(form.width() >= form.minimumSizeHint().width());
    QVERIFY(form.height() >= form.minimumSizeHint().height());
    // Icons are compared by rendering both at 32 pixels and comparing the images.
    QCOMPARE(form.windowIcon().pixmap(32).toImage(), programIcon().pixmap(32).toImage());

    frmAbout about(&form);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(about.width() >= titleBarWidth(QStringLiteral("About File Letterfold")));
    QCOMPARE(about.windowIcon().pixmap(32).toImage(), programIcon().pixmap(32).toImage());
}

void TestLetterfold::startState()
{
    Form1 form;
    // A new window has an empty list, Lower checked and the prompt for files. Command1 holds five
    // buttons, indexes 0 to 4: Add, Remove, Clear, Exit, Rename.
    QCOMPARE(form.windowTitle(), QStringLiteral("File Letterfold Tool"));
    QCOMPARE(form.statusText(), kSelectFiles);
    QCOMPARE(form.List1->count(), 0);
    QCOMPARE(form.Frame1->title(), QStringLiteral("Case Option"));
    QCOMPARE(form.Option1[0]->text(), QStringLiteral("&Lower"));
    QCOMPARE(form.Option1[1]->text(), QStringLiteral("U&pper"));
    QVERIFY(form.Option1[0]->isChecked());
    const QStringList captions{QStringLiteral("&Add Item"), QStringLiteral("&Remove Item"),
                               QStringLiteral("&Clear List"), QStringLiteral("&Exit"),
                               QStringLiteral("&Rename")};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(form.Command1[i]->text(), captions.at(i));
    QCOMPARE(form.cmdAbout->text(), QStringLiteral("&About"));
    // The status bar and list are also found by object name, so lookups by name reach these same
    // widgets.
    QCOMPARE(form.findChild<QStatusBar *>(QStringLiteral("StatusBar1")), form.StatusBar1);
    QVERIFY(form.findChild<QListWidget *>(QStringLiteral("List1")));
}

void TestLetterfold::checkButtonsInEachState()
{
    ScopedScriptedUi ui;
    Form1 form;
    // Builds one character per button, 1 for enabled: the five Command1 buttons, then About.
    // "100101" means only Add, Exit and About work on an empty list.
    auto state = [&form] {
        QString s;
        for (int i = 0; i < 5; ++i)
            s += form.Command1[i]->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s + (form.cmdAbout->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'));
    };
    // Add, Remove, Clear, Exit, Rename, About.
    QCOMPARE(state(), QStringLiteral("100101"));

    // Queues the files the next file dialog returns. Adding one row enables Remove, Clear and
    // Rename and switches the prompt.
    ui->answerFiles({QStringLiteral("/w/a.txt")});
    form.Command1[Form1::AddItem]->click();
    QCOMPARE(state(), QStringLiteral("111111"));
    QCOMPARE(form.statusText(), kSelectCase);

    // Removing the only row empties the list and brings back the prompt.
    form.Command1[Form1::RemoveItem]->click();
    QCOMPARE(form.List1->count(), 0);
    QCOMPARE(state(), QStringLiteral("100101"));
    QCOMPARE(form.statusText(), kSelectFiles);
    // No message box appeared at any step.
    QVERIFY(ui->messages.isEmpty());
}

void TestLetterfold::addItemJoinsTheSelection_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("one file") << QStringList{QStringLiteral("/home/u/One File.TXT")};
    QTest::newRow("several") << QStringList{QStringLiteral("/home/u/b.txt"), QStringLiteral("/home/u/A.txt"),
                                            QStringLiteral("/home/u/c")};
    QTest::newRow("at the root folder") << QStringList{QStringLiteral("/X.HTM"), QStringLiteral("/y.htm")};
}

void TestLetterfold::addItemJoinsTheSelection()
{
    QFETCH(QStringList, chosen);
    ScopedScriptedUi ui;
    Form1 form;
    ui->answerFiles(chosen);
    form.Command1[Form1::AddItem]->click();
    QCOMPARE(rows(form.List1), chosen);
    // After adding, row 0 is selected, even when several files were added at once.
    QCOMPARE(selectedRow(form.List1), 0);
    QCOMPARE(form.statusText(), kSelectCase);

    // The file dialog asked for several files, existing ones only, with no name filter.
    const FileDialogRequest &request = ui->fileDialogs.first();
    QCOMPARE(request.title, QStringLiteral("Select files (multiple selections allowed)"));
    QVERIFY(request.multiSelect);
    QVERIFY(request.fileMustExist);
    QVERIFY(request.nameFilters.isEmpty());

    // The same files again: listed twice, in order.
    ui->answerFiles(chosen);
    form.Command1[Form1::AddItem]->click();
    QCOMPARE(rows(form.List1), chosen + chosen);
    QVERIFY(ui->messages.isEmpty());
}

void TestLetterfold::addItemCancelled()
{
    ScopedScriptedUi ui;
    Form1 form;
    form.Command1[Form1::AddItem]->click();   // cancelled on an empty list
    QCOMPARE(form.List1->count(), 0);
    QCOMPARE(form.statusText(), kSelectFiles);
    QVERIFY(ui->messages.isEmpty());
    // Cancelling on an empty list does not beep either.
    QCOMPARE(ui->beeps, 0);

    ui->answerFiles({QStringLiteral("/a"), QStringLiteral("/b")});
    form.Command1[Form1::AddItem]->click();
    form.List1->setCurrentRow(1);
    // Cancelling with rows present selects row 0 again, even though row 1 was current.
    form.Command1[Form1::AddItem]->click();   // cancelled with rows: back to row 0
    QCOMPARE(form.List1->count(), 2);
    QCOMPARE(selectedRow(form.List1), 0);
    QCOMPARE(form.statusText(), kSelectCase);
    QVERIFY(ui->messages.isEmpty());
}

// Add Item's first dialog opens in the home folder, not in the folder the
// program was started in; later ones where files were chosen last.
void TestLetterfold::addItemStartsInTheHomeFolder()
{
    // home.path() is the folder the first dialogs must open in.
    const TestHomeFolder home(m_programDir->path());
    ScopedScriptedUi ui;
    Form1 form;
    form.Command1[Form1::AddItem]->click();   // cancelled
    ui->answerFiles({QStringLiteral("/srv/site/a.htm"), QStringLiteral("/srv/site/B.htm")});
    form.Command1[Form1::AddItem]->click();
    form.Command1[Form1::AddItem]->click();   // cancelled
    form.Command1[Form1::AddItem]->click();   // cancelled
    QStringList folders;
    for (const FileDialogRequest &request : ui->fileDialogs)
        folders << request.initDir;
    // Four dialogs: the two before any choice open at home, and the two after open in /srv/site,
    // the folder of the chosen files. Cancelling does not change it.
    QCOMPARE(folders, QStringList({home.path(), home.path(), QStringLiteral("/srv/site"), QStringLiteral("/srv/site")}));
    // Home and the working folder must differ, otherwise the first check could pass by chance.
    QVERIFY(home.path() != QDir::currentPath());
}

void TestLetterfold::removeItemRules_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");   // -1: none
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");
    // After removal the same row index stays selected, moving up one when the last row went.
    // Removing the only row leaves nothing selected.
    QTest::newRow("first of three") << 3 << 0 << QStringList{"/f1", "/f2"} << 0;
    QTest::newRow("middle of three") << 3 << 1 << QStringList{"/f0", "/f2"} << 1;
    QTest::newRow("last of three") << 3 << 2 << QStringList{"/f0", "/f1"} << 1;
    QTest::newRow("last of two") << 2 << 1 << QStringList{"/f0"} << 0;
    QTest::newRow("the only row") << 1 << 0 << QStringList{} << -1;
    // With no row selected, nothing is removed and nothing stays selected.
    QTest::newRow("none selected: nothing happens") << 3 << -1 << QStringList{"/f0", "/f1", "/f2"} << -1;
}

void TestLetterfold::removeItemRules()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);
    ScopedScriptedUi ui;
    Form1 form;
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << QStringLiteral("/f%1").arg(i);
    ui->answerFiles(files);
    form.Command1[Form1::AddItem]->click();
    // Both the selection and the current row are cleared, so no row counts as chosen.
    if (selected < 0) {
        form.List1->clearSelection();
        form.List1->setCurrentRow(-1);
    } else {
        form.List1->setCurrentRow(selected);
    }
    form.Command1[Form1::RemoveItem]->click();
    QCOMPARE(rows(form.List1), left);
    QCOMPARE(selectedRow(form.List1), selectedAfter);
    QVERIFY(ui->messages.isEmpty());
    // Remove stays enabled only while rows remain.
    QCOMPARE(form.Command1[Form1::RemoveItem]->isEnabled(), !left.isEmpty());
}

void TestLetterfold::clearList()
{
    ScopedScriptedUi ui;
    Form1 form;
    ui->answerFiles({QStringLiteral("/a"), QStringLiteral("/b")});
    form.Command1[Form1::AddItem]->click();
    form.Command1[Form1::ClearList]->click();
    QCOMPARE(form.List1->count(), 0);
    QCOMPARE(form.statusText(), kSelectFiles);
    // Clearing the list disables Clear and Rename again, as on an empty start.
    QVERIFY(!form.Command1[Form1::ClearList]->isEnabled());
    QVERIFY(!form.Command1[Form1::Rename]->isEnabled());
}

void TestLetterfold::renameWithoutFailures()
{
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    QVERIFY(writeFile(d + "One.HTML", "1"));
    QVERIFY(writeFile(d + "two.txt", "2"));
    ScopedScriptedUi ui;
    Form1 form;
    ui->answerFiles({d + "One.HTML", d + "two.txt"});
    form.Command1[Form1::AddItem]->click();
    // Records from adding are dropped, so the log below holds only what Rename did.
    ui->clearRecords();
    form.Command1[Form1::Rename]->click();

    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("one.html"), QStringLiteral("two.txt")}));
    QCOMPARE(readFile(d + "one.html"), QByteArray("1"));
    // Renamed rows leave the list. Both succeeded, so the list is empty, the prompt is back and
    // Rename is disabled.
    QCOMPARE(form.List1->count(), 0);
    QCOMPARE(ui->log, QStringList{QStringLiteral("msgbox Rename status")});   // no beep
    QCOMPARE(ui->lastMessage().text, QStringLiteral("Process complete"));
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Information);
    QCOMPARE(form.statusText(), kSelectFiles);
    // No override cursor remains once Rename has finished.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!form.Command1[Form1::Rename]->isEnabled());
}

void TestLetterfold::renameWithFailures()
{
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    QVERIFY(writeFile(d + "A.txt", "a"));
    QVERIFY(writeFile(d + "Taken", "mine"));
    QVERIFY(writeFile(d + "taken", "theirs"));
    QVERIFY(writeFile(d + "c.TXT", "c"));
    ScopedScriptedUi ui;
    Form1 form;
    // Taken fails because taken already exists, and Missing.txt is never written. d.txt is written
    // after the list is built but before Rename, so it is present and already lower case.
    const QStringList listed{d + "A.txt", d + "Taken", d + "c.TXT", d + "Missing.txt", d + "d.txt"};
    QVERIFY(writeFile(d + "d.txt", "d"));
    ui->answerFiles(listed);
    form.Command1[Form1::AddItem]->click();
    ui->clearRecords();
    form.Command1[Form1::Rename]->click();

    // Two of five failed: the list shows exactly those, nothing selected.
    QCOMPARE(rows(form.List1), (QStringList{d + "Taken", d + "Missing.txt"}));
    QCOMPARE(selectedRow(form.List1), -1);
    QCOMPARE(ui->log, QStringList{QStringLiteral("msgbox Rename status")});   // no beep
    QCOMPARE(ui->lastMessage().text,
             QStringLiteral("Process complete, the files shown were not rename due to errors."));
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Exclamation);
    // With failures, the status reads Finished and Rename stays enabled while failed rows remain.
    QCOMPARE(form.statusText(), QStringLiteral("Finished"));
    QVERIFY(form.Command1[Form1::Rename]->isEnabled());
    // Neither file of the clash changed, while A.txt and c.TXT were lowered with their content
    // kept.
    QCOMPARE(readFile(d + "Taken"), QByteArray("mine"));
    QCOMPARE(readFile(d + "taken"), QByteArray("theirs"));
    QCOMPARE(readFile(d + "a.txt"), QByteArray("a"));
    QCOMPARE(readFile(d + "c.txt"), QByteArray("c"));

    // With no row selected, Remove Item does nothing and says nothing.
    ui->clearRecords();
    form.Command1[Form1::RemoveItem]->click();
    QCOMPARE(form.List1->count(), 2);
    QVERIFY(ui->log.isEmpty());
}

void TestLetterfold::renameUpper()
{
    QTemporaryDir dir;
    const QString d = dir.path() + QLatin1Char('/');
    QVERIFY(writeFile(d + "index.html", "i"));
    ScopedScriptedUi ui;
    Form1 form;
    ui->answerFiles({d + "index.html", d + "index.html"});
    form.Command1[Form1::AddItem]->click();
    // Option1[1] selects upper case. The second row then finds the file already named INDEX.HTML,
    // so no failure is reported.
    form.Option1[1]->click();
    form.Command1[Form1::Rename]->click();
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("INDEX.HTML")});
    QCOMPARE(ui->lastMessage().text, QStringLiteral("Process complete"));
}

void TestLetterfold::errorReporterLines()
{
    ScopedScriptedUi ui;
    // An override cursor is set first, to show the reporter removes it before showing its box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The error number is passed as text and shown exactly as given.
    letterfold::reportError(QStringLiteral("380"), QStringLiteral("Invalid property value"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox Application Error")}));
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Critical);
    // Lines are joined with CRLF, with an empty line after the heading.
    QCOMPARE(ui->lastMessage().text.split(QStringLiteral("\r\n")),
             (QStringList{QStringLiteral("An application error has occured:"), QString(),
                          QStringLiteral("Error number: 380"),
                          QStringLiteral("Error description: Invalid property value")}));
}

void TestLetterfold::aboutBox()
{
    // The caption joins three version parts with dots; the second call shows that a two-digit part
    // is kept as it is.
    QCOMPARE(aboutNameCaption(1, 0, 6), QStringLiteral("File Letterfold version 1.0.6 was written by Velmor."));
    QCOMPARE(aboutNameCaption(2, 10, 0), QStringLiteral("File Letterfold version 2.10.0 was written by Velmor."));

    ScopedScriptedUi ui;
    Form1 form;
    QString shownCaption;
    QString shownTitle;
    // Each driver checks that the about box is modal, records its title and caption, and closes it
    // with Command1.
    auto driver = [&](QDialog *dialog) {
        auto *about = qobject_cast<frmAbout *>(dialog);
        QVERIFY(about);
        QVERIFY(about->isModal());
        shownTitle = about->windowTitle();
        shownCaption = about->lblName->text();
        about->Command1->click();
    };
    // One driver is queued per click, since each queued driver serves one modal dialog.
    ui->modalDrivers.push_back(driver);
    ui->modalDrivers.push_back(driver);
    form.cmdAbout->click();
    QCOMPARE(shownTitle, QStringLiteral("About File Letterfold"));
    QCOMPARE(shownCaption, QStringLiteral("File Letterfold version 1.0.6 was written by Velmor."));
    form.cmdAbout->click();
    // The second showing builds the same caption again.
    QCOMPARE(shownCaption, QStringLiteral("File Letterfold version 1.0.6 was written by Velmor."));
    QCOMPARE(ui->modalShown, (QStringList{QStringLiteral("frmAbout"), QStringLiteral("frmAbout")}));

    // The author's page opens from the label; a desktop without a browser
    // gets the box, spelled as this program spells it.
    frmAbout about;
    QCOMPARE(about.Command1->text(), QStringLiteral("&Close"));
    QVERIFY(about.lblWeb->text().contains(authorPage()));
    ui->clearRecords();
    // lblWeb_Click is called directly, and the scripted UI records the page it was asked to open.
    about.lblWeb_Click();
    QCOMPARE(ui->opened, QStringList{authorPage()});
    // The next open reports failure. The click then shows the no-browser box, owned by this about
    // box, after one beep.
    ui->openResults.push_back(false);
    about.lblWeb_Click();
    QCOMPARE(ui->lastMessage().title, QStringLiteral("No default browser found"));
    QCOMPARE(ui->lastMessage().text,
             QStringLiteral("An error occured while trying to access your default browser.  "
                            "Please ensure that you have a browser installed and try again."));
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Exclamation);
    QCOMPARE(ui->lastMessage().owner, &about);
    QCOMPARE(ui->beeps, 1);
}

void TestLetterfold::exitClosesTheWindow()
{
    Form1 form;
    form.show();
    QVERIFY(form.isVisible());
    // Exit hides the window.
    form.Command1[Form1::Exit]->click();
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestLetterfold)
#include "test_letterfold.moc"
