// Pathglass: the navigation buttons' rules, stepping through a chosen set
// of files with the opened paths read back from the seam, the refusals and
// failure boxes, and the line the error reporter appends to the log.

#include "Common.h"
#include "Form1.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"
#include "TestHomeFolder.h"
#include "ToolbarIcons.h"
#include "WindowLook.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using namespace pathglass;

// Registers std::optional<NavButtons> with the meta-type system, which QTest::addColumn and QFETCH
// need before a data column can carry that type.
Q_DECLARE_METATYPE(std::optional<pathglass::NavButtons>)

namespace {

// Reports success only when the file opens for writing and every byte is written, so a short write
// counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns the marker text "<missing>" instead of an empty array when the file cannot be opened, so
// a comparison with expected content fails visibly rather than matching an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// "open home back next last about" as 1 (enabled) and 0.
QString buttonState(Form1 &form)
{
    // Builds one character per toolbar action in toolbar order, so the string only means "open
    // home back next last about" while windowAndToolbar's order check holds.
    QString s;
    for (QAction *a : form.Toolbar1->actions())
        s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void click(Form1 &form, const char *key)
{
    // Clicks the on-screen button behind the action rather than triggering the action, so the
    // enabled state is honoured exactly as for a user.
    QAction *action = toolbarButton(form.Toolbar1, QString::fromLatin1(key));
    auto *button = qobject_cast<QToolButton *>(form.Toolbar1->widgetForAction(action));
    QVERIFY(button);
    button->click();   // a disabled button does nothing, as on screen
}

const QString kMinimum = QStringLiteral("You must select 2 or more filenames.");

} // namespace

// Each test works on the shared globals fileList and position through a real Form1, with the user
// interface scripted and recorded by ScopedScriptedUi wherever dialogs, boxes or desktop opens
// occur.
class TestPathglass : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void navButtons_data();
    void navButtons();
    void windowAndToolbar();
    void nextThreeTimes();
    void lastAtOnce();
    void newSetAfterPositionTwo();
    void twoFiles();
    void oneFileRefused();
    void cancelAndFailedDialog();
    void openStartsInTheHomeFolder();
    void missingFileOrNoBrowser();
    void aboutBox();
    void reportErrorAppendsToTheLog();
    void unwritableLogIsIgnored();
    void icons();
    void closingEndsTheProgram();

private:
    QStringList makeFiles(const QStringList &names);
    void load(Form1 &form, ScopedScriptedUi &ui, const QStringList &files);

    // Both folders are created fresh in init and deleted in cleanup, so no test sees another's
    // files or error log.
    QTemporaryDir *m_programDir = nullptr;
    QTemporaryDir *m_pages = nullptr;
};

void TestPathglass::init()
{
    m_programDir = new QTemporaryDir;
    m_pages = new QTemporaryDir;
    // Points the program folder at a private temporary directory, so error-log writes land there
    // and not beside the test binary.
    qputenv("TAGLOOM_PROGRAM_DIR", m_programDir->path().toLocal8Bit());
    resetProgramFolder();
    // fileList and position are globals that outlive any Form1, so they must be cleared here or
    // one test's list would leak into the next.
    fileList.clear();
    position = 0;
}

void TestPathglass::cleanup()
{
    // The folders are deleted before the variable is unset and the program folder reset, leaving
    // no stale path behind for the next test.
    delete m_programDir;
    delete m_pages;
    m_programDir = m_pages = nullptr;
    qunsetenv("TAGLOOM_PROGRAM_DIR");
    resetProgramFolder();
}

// Writes a minimal HTML page for each name into the pages folder and returns the full paths in the
// given order, which the tests then compare against fileList and the opened paths.
QStringList TestPathglass::makeFiles(const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names) {
        const QString path = m_pages->path() + QLatin1Char('/') + name;
        writeFile(path, "<HTML></HTML>");
        paths << path;
    }
    return paths;
}

void TestPathglass::load(Form1 &form, ScopedScriptedUi &ui, const QStringList &files)
{
    // The answer must be scripted before the click, because the click is what shows the file
    // dialog that consumes it.
    ui->answerFiles(files);
    click(form, "open");
}

// Each row gives a list length and a position, and the expected home/back/next/last flags, or an
// empty optional when the buttons must be left as they were.
void TestPathglass::navButtons_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pos");
    QTest::addColumn<std::optional<NavButtons>>("expected");
    using O = std::optional<NavButtons>;
    //                 home   back   next   last
    const O nextLast = NavButtons{false, false, true, true};
    const O homeBack = NavButtons{true, true, false, false};
    const O all = NavButtons{true, true, true, true};
    // With no list, and with a position past the end such as 4 of 3, navButtonsFor gives no answer
    // and setNavButtons must leave the toolbar untouched.
    QTest::newRow("no list: no change") << 0 << 0 << O();
    // Position 0 means a list is loaded but nothing has been opened yet, which is treated like
    // standing on the first file: only next and last are on.
    QTest::newRow("loaded, nothing opened") << 3 << 0 << nextLast;
    QTest::newRow("first of three") << 3 << 1 << nextLast;
    QTest::newRow("middle of three") << 3 << 2 << all;
    QTest::newRow("last of three") << 3 << 3 << homeBack;
    QTest::newRow("two: first") << 2 << 1 << nextLast;
    QTest::newRow("two: last") << 2 << 2 << homeBack;
    // With one file, position 1 is both first and last, and the expected flags show that the
    // last-file rule decides.
    QTest::newRow("one: the last rule wins over the first-file rule") << 1 << 1 << homeBack;
    QTest::newRow("second of five") << 5 << 2 << all;
    QTest::newRow("fourth of five") << 5 << 4 << all;
    QTest::newRow("past the end: no change") << 3 << 4 << O();
}

void TestPathglass::navButtons()
{
    QFETCH(int, count);
    QFETCH(int, pos);
    QFETCH(std::optional<NavButtons>, expected);
    QCOMPARE(navButtonsFor(count, pos), expected);

    // The toolbar follows, and "open" and "about" stay usable.
    Form1 form;
    // Builds a dummy list of count paths such as "/p0.htm" and "/p1.htm"; the paths are never
    // opened, only counted.
    fileList.clear();
    for (int i = 0; i < count; ++i)
        fileList << QStringLiteral("/p%1.htm").arg(i);
    position = pos;
    const QString before = buttonState(form);
    setNavButtons(form.Toolbar1);
    if (expected) {
        const NavButtons &b = *expected;
        auto bit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
        // The expected string wraps the four flags in a '1' for open and a '1' for about. For
        // example, the middle of three gives "1" + "1111" + "1" = "111111".
        QCOMPARE(buttonState(form),
                 QString(QLatin1Char('1')) + bit(b.home) + bit(b.back) + bit(b.next) + bit(b.last) + QLatin1Char('1'));
    } else {
        QCOMPARE(buttonState(form), before);
    }
}

void TestPathglass::windowAndToolbar()
{
    Form1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Pathglass"));
    const Qt::WindowFlags flags = form.windowFlags();
    // Masking with Qt::WindowType_Mask isolates the window type from the hint bits, so the
    // comparison checks for a tool window regardless of which hints are set.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    // The tips must show while the browser has the focus and this window
    // merely stays on top of it.
    QVERIFY(form.testAttribute(Qt::WA_AlwaysShowToolTips));

    // 8550, 510 twips from the corner of the screen it is on; at least
    // 2415 by 390 twips (more when the toolbar needs it).
    const QScreen *screen = form.screen();
    QVERIFY(screen);
    // Twips are 1/1440 inch, so pixels are twips × dpi / 1440, rounded. At 96 dpi, 8550 twips
    // gives 570 px and 510 twips gives 34 px.
    auto px = [](int twips, qreal dpi) { return int(std::lround(twips * dpi / 1440.0)); };
    const qreal dpiX = screen->logicalDotsPerInchX();
    const qreal dpiY = screen->logicalDotsPerInchY();
    QCOMPARE(form.pos(), screen->geometry().topLeft() + QPoint(px(8550, dpiX), px(510, dpiY)));
    QVERIFY(form.width() >= px(2415, dpiX));
    QVERIFY(form.height() >= px(390, dpiY));
    // Wider than that: the title bar shows the whole title.
    QVERIFY(form.width() >= titleBarWidth(form.windowTitle()));
    // A window icon of the program's own.
    QCOMPARE(form.windowIcon().pixmap(32).toImage(), programIcon().pixmap(32).toImage());

    QStringList keys;
    QStringList tips;
    for (QAction *a : form.Toolbar1->actions()) {
        keys << a->objectName();
        tips << a->toolTip();
        QVERIFY(!a->icon().isNull());
    }
    // The order checked here is the order that buttonState's characters follow.
    QCOMPARE(keys, (QStringList{"open", "home", "back", "next", "last", "about"}));
    QCOMPARE(tips, (QStringList{"Select files for preview", "First URL", "Previous URL", "Next URL",
                                "Last URL", "About Pathglass"}));
    // Nothing to step through before a list is loaded.
    QCOMPARE(buttonState(form), QStringLiteral("100001"));
    // No file has been opened yet, so both the position and the step buttons are at their starting
    // state.
    QCOMPARE(position, 0);
}

void TestPathglass::nextThreeTimes()
{
    ScopedScriptedUi ui;
    Form1 form;
    const QStringList files = makeFiles({"a.html", "b.htm", "c.html"});
    load(form, ui, files);
    QCOMPARE(fileList, files);
    QCOMPARE(position, 0);
    QVERIFY(ui->opened.isEmpty());   // loading opens nothing
    QCOMPARE(buttonState(form), QStringLiteral("100111"));

    // The state after each step of three: at 1 home and back are off (100111), at 2 all are on
    // (111111), and at 3 next and last are off (111001).
    const QStringList states{QStringLiteral("100111"), QStringLiteral("111111"), QStringLiteral("111001")};
    for (int i = 0; i < 3; ++i) {
        click(form, "next");
        QCOMPARE(position, i + 1);
        QCOMPARE(buttonState(form), states.at(i));
    }
    // Each step opened exactly one file, in list order.
    QCOMPARE(ui->opened, files);
    QVERIFY(ui->messages.isEmpty());

    const FileDialogRequest &request = ui->fileDialogs.first();
    QCOMPARE(request.title, QStringLiteral("Select HTML files"));
    // The filter's text part repeats the patterns inside it, and the test pins that exact string.
    QCOMPARE(request.nameFilters, QStringList{QStringLiteral("HTML Files (*.html, *.htm) (*.html *.htm)")});
    QVERIFY(request.multiSelect);
    QVERIFY(request.fileMustExist);
    QCOMPARE(request.owner, &form);
}

// Last jumps straight from position 0 to 3 and opens only the third file. Back, home and next then
// move 3→2→1→2, opening files 2, 1 and 2 in turn.
void TestPathglass::lastAtOnce()
{
    ScopedScriptedUi ui;
    Form1 form;
    const QStringList files = makeFiles({"1.htm", "2.htm", "3.htm"});
    load(form, ui, files);
    click(form, "last");
    QCOMPARE(ui->opened, QStringList{files.at(2)});
    QCOMPARE(position, 3);
    QCOMPARE(buttonState(form), QStringLiteral("111001"));
    click(form, "back");
    click(form, "home");
    click(form, "next");
    QCOMPARE(ui->opened, (QStringList{files.at(2), files.at(1), files.at(0), files.at(1)}));
    QCOMPARE(buttonState(form), QStringLiteral("111111"));
}

// A new set replaces the list and resets the position to 0 even mid-way through the old one.
void TestPathglass::newSetAfterPositionTwo()
{
    ScopedScriptedUi ui;
    Form1 form;
    const QStringList first = makeFiles({"a1.htm", "a2.htm", "a3.htm"});
    const QStringList second = makeFiles({"b1.html", "b2.html"});
    load(form, ui, first);
    click(form, "next");
    click(form, "next");
    QCOMPARE(position, 2);
    load(form, ui, second);
    QCOMPARE(fileList, second);
    QCOMPARE(position, 0);
    QCOMPARE(buttonState(form), QStringLiteral("100111"));
    click(form, "next");
    // ui->opened keeps accumulating across loads, so it holds the two pages from the first set
    // followed by the first page of the second.
    QCOMPARE(ui->opened, (QStringList{first.at(0), first.at(1), second.at(0)}));
}

void TestPathglass::twoFiles()
{
    ScopedScriptedUi ui;
    Form1 form;
    const QStringList files = makeFiles({"x.htm", "y.htm"});
    load(form, ui, files);
    click(form, "next");
    QCOMPARE(buttonState(form), QStringLiteral("100111"));   // at 1: back and home off
    click(form, "next");
    QCOMPARE(buttonState(form), QStringLiteral("111001"));   // at 2: next and last off
    click(form, "back");
    QCOMPARE(position, 1);
    QCOMPARE(buttonState(form), QStringLiteral("100111"));
    QCOMPARE(ui->opened, (QStringList{files.at(0), files.at(1), files.at(0)}));
}

void TestPathglass::oneFileRefused()
{
    ScopedScriptedUi ui;
    Form1 form;
    const QStringList files = makeFiles({"a.htm", "b.htm", "c.htm"});
    load(form, ui, files);
    click(form, "next");
    click(form, "next");
    // Dropping the earlier records leaves only what the refused load produced: the dialog, a beep
    // and the box.
    ui->clearRecords();
    load(form, ui, makeFiles({"lonely.htm"}));
    QCOMPARE(ui->log, (QStringList{QStringLiteral("file Select HTML files"), QStringLiteral("beep"),
                                   QStringLiteral("msgbox Minimum file limit error")}));
    QCOMPARE(ui->lastMessage().text, kMinimum);
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Exclamation);
    // The old list stays usable where it was.
    QCOMPARE(fileList, files);
    // The refusal leaves both the list and the position untouched. The next click therefore moves
    // from 2 to 3 and opens the old third file.
    QCOMPARE(position, 2);
    QCOMPARE(buttonState(form), QStringLiteral("111111"));
    click(form, "next");
    QCOMPARE(ui->opened, QStringList{files.at(2)});

    // Refused on an empty list too, and nothing becomes usable.
    fileList.clear();
    // A fresh form over cleared globals checks that a refusal on an empty list enables no step
    // buttons.
    position = 0;
    Form1 fresh;
    ui->clearRecords();
    load(fresh, ui, makeFiles({"one.htm"}));
    QCOMPARE(ui->lastMessage().title, QStringLiteral("Minimum file limit error"));
    QVERIFY(fileList.isEmpty());
    QCOMPARE(buttonState(fresh), QStringLiteral("100001"));
}

void TestPathglass::cancelAndFailedDialog()
{
    ScopedScriptedUi ui;
    Form1 form;
    const QStringList files = makeFiles({"a.htm", "b.htm"});
    load(form, ui, files);
    click(form, "next");
    ui->clearRecords();
    // Nothing is scripted for this dialog, so it returns no files. The only record is the dialog
    // itself, with no beep and no box.
    click(form, "open");   // cancelled: silent, list kept
    QCOMPARE(ui->log, QStringList{QStringLiteral("file Select HTML files")});
    QCOMPARE(fileList, files);
    QCOMPARE(position, 1);

    // More names than the dialog's answer can hold.
    QStringList many;
    // Each of the 300 names is 46 to 48 characters long, about 14,000 in all, which the scripted
    // dialog treats as too many to return. The result is the open-error box, and the list and
    // position stay unchanged.
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("/srv/www/a-rather-long-page-name-number-%1.html").arg(i);
    ui->clearRecords();
    load(form, ui, many);
    QCOMPARE(ui->log, (QStringList{QStringLiteral("file Select HTML files"), QStringLiteral("beep"),
                                   QStringLiteral("msgbox File open error")}));
    QCOMPARE(ui->lastMessage().text,
             QStringLiteral("An error occured while opening the file(s).\r\n"
                            "Make sure that the file is not already locked by another application."));
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(fileList, files);
    QCOMPARE(position, 1);
}

// The open button's first dialog opens in the home folder, not in the
// folder the program was started in; later ones where files were chosen
// last.
void TestPathglass::openStartsInTheHomeFolder()
{
    // home.path() is the folder the first dialogs are expected to start in. The check that it
    // differs from the current directory makes the test able to tell the two apart.
    const TestHomeFolder home(m_programDir->path());
    ScopedScriptedUi ui;
    Form1 form;
    click(form, "open");   // cancelled
    const QStringList files = makeFiles({"a.htm", "b.htm"});
    load(form, ui, files);
    click(form, "open");   // cancelled
    click(form, "open");   // cancelled
    QStringList folders;
    for (const FileDialogRequest &request : ui->fileDialogs)
        folders << request.initDir;
    // There are four dialogs: the first cancel and the first load start at home; the two later
    // cancels start in the pages folder, where files were last chosen.
    QCOMPARE(folders, QStringList({home.path(), home.path(), m_pages->path(), m_pages->path()}));
    QVERIFY(home.path() != QDir::currentPath());
    QVERIFY(ui->messages.isEmpty());
}

void TestPathglass::missingFileOrNoBrowser()
{
    ScopedScriptedUi ui;
    Form1 form;
    const QStringList files = makeFiles({"a.htm", "b.htm", "c.htm"});
    load(form, ui, files);
    // Removing the first page makes the next step hit a missing file.
    QVERIFY(QFile::remove(files.at(0)));
    ui->clearRecords();
    click(form, "next");
    // The file is gone: the box says so, nothing goes to the desktop, and
    // the position moves on as for any step.
    QVERIFY(ui->opened.isEmpty());
    QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox No default browser found")}));
    QCOMPARE(ui->lastMessage().text,
             QStringLiteral("An error occured while trying to access your default browser.  "
                            "Please ensure that you have a browser installed and try again."));
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Exclamation);
    QCOMPARE(ui->lastMessage().owner, &form);
    QCOMPARE(position, 1);

    ui->clearRecords();
    // Scripts the next desktop open to fail. This time the log shows the open attempt before the
    // beep and box, and the position still advances to 2.
    ui->openResults.push_back(false);
    click(form, "next");
    QCOMPARE(ui->log, (QStringList{QStringLiteral("open ") + files.at(1), QStringLiteral("beep"),
                                   QStringLiteral("msgbox No default browser found")}));
    QCOMPARE(position, 2);
    QCOMPARE(buttonState(form), QStringLiteral("111111"));
}

void TestPathglass::aboutBox()
{
    ScopedScriptedUi ui;
    Form1 form;
    // About must not change any button state.
    const QString before = buttonState(form);
    click(form, "about");
    QCOMPARE(ui->log, QStringList{QStringLiteral("msgbox About Pathglass")});
    QCOMPARE(ui->lastMessage().icon, MsgIcon::Information);
    const QStringList lines = ui->lastMessage().text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(0), QStringLiteral("Pathglass"));
    QCOMPARE(lines.at(1), QString());
    QCOMPARE(lines.at(2), QStringLiteral("Written by Velmor."));
    QCOMPARE(lines.at(3), QString());
    QVERIFY(!lines.at(4).isEmpty() && !lines.at(5).isEmpty());
    QCOMPARE(lines.at(6), QString());
    QVERIFY(!lines.at(7).isEmpty());
    QCOMPARE(buttonState(form), before);
}

void TestPathglass::reportErrorAppendsToTheLog()
{
    const QString log = m_programDir->path() + QStringLiteral("/errorlog.txt");
    // The existing line must survive, which shows that the reporter appends instead of truncating.
    QVERIFY(writeFile(log, "earlier line\r\n"));
    ScopedScriptedUi ui;
    pathglass::reportError(QStringLiteral("9"), QStringLiteral("Subscript out of range"));
    // An empty description still produces a log entry: date, number, a space and CRLF, as in "5
    // \r\n".
    pathglass::reportError(QStringLiteral("5"), QString());
    QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox Application Error"),
                                   QStringLiteral("beep"), QStringLiteral("msgbox Application Error")}));
    QCOMPARE(ui->messages.first().icon, MsgIcon::Critical);
    QCOMPARE(ui->messages.first().text.split(QStringLiteral("\r\n")),
             (QStringList{QStringLiteral("An application error has occurred:"), QString(),
                          QStringLiteral("Error number: 9"),
                          QStringLiteral("Error description: Subscript out of range")}));
    // The expected date comes from the system locale's long format, the same form the reporter is
    // checked to write before each number.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    QCOMPARE(readFile(log), QByteArray("earlier line\r\n")
                                + (date + QStringLiteral(" 9 Subscript out of range\r\n")
                                   + date + QStringLiteral(" 5 \r\n")).toUtf8());

    // A step past the list's end (never possible from the buttons) is a
    // reported run-time error, not a crash.
    ui->clearRecords();
    Form1 form;
    fileList = makeFiles({"a.htm", "b.htm"});
    position = 2;
    // Calling the handler directly bypasses the disabled next button. Position 2 of 2 steps past
    // the end and is reported as error 9 with nothing opened.
    form.Toolbar1_ButtonClick(toolbarButton(form.Toolbar1, QStringLiteral("next")));
    QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox Application Error")}));
    QVERIFY(ui->opened.isEmpty());
    QVERIFY(readFile(log).endsWith((date + QStringLiteral(" 9 Subscript out of range\r\n")).toUtf8()));
}

void TestPathglass::unwritableLogIsIgnored()
{
    // The program folder holds a folder where the log should be.
    QVERIFY(QDir(m_programDir->path()).mkdir(QStringLiteral("errorlog.txt")));
    ScopedScriptedUi ui;
    pathglass::reportError(QStringLiteral("9"), QStringLiteral("Subscript out of range"));
    // The failed log write is silent: the beep and box are the same as when the log works.
    QCOMPARE(ui->log, (QStringList{QStringLiteral("beep"), QStringLiteral("msgbox Application Error")}));
}

void TestPathglass::icons()
{
    // Each drawn icon is checked at 16 by 16 for at least one pixel with nonzero alpha. The scan
    // stops at the first one, so a fully transparent image fails.
    for (const char *key : {"open", "home", "back", "next", "last", "about"}) {
        const QIcon drawn = drawnIcon(QString::fromLatin1(key));
        QVERIFY2(!drawn.isNull(), key);
        const QImage image = drawn.pixmap(16, 16).toImage();
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(painted, key);
        QVERIFY(!toolbarIcon(QString::fromLatin1(key)).isNull());
    }
    // The program's icon is none of the buttons'.
    const QImage program = programIcon().pixmap(16).toImage();
    // The program icon is compared with each button's drawn icon at 16 pixels, and must differ
    // from every one.
    for (const char *key : {"open", "home", "back", "next", "last", "about"})
        QVERIFY2(program != drawnIcon(QString::fromLatin1(key)).pixmap(16).toImage(), key);
}

void TestPathglass::closingEndsTheProgram()
{
    // Run the program's own event loop: closing the window must end it
    // (a tool window does not do that by itself).
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The close is queued with a zero delay so that it runs only after exec has started the event
    // loop.
    QTimer::singleShot(0, &form, [&form] { form.close(); });
    // This is a fallback if closing does not end the loop: after 3 seconds exec returns 3, which
    // makes the comparison fail instead of hanging the run.
    QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(3); });
    // A return of 0 means closing the form ended the event loop by itself, before the 3-second
    // fallback fired.
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestPathglass)
#include "test_pathglass.moc"
