/*
 * Tests the help subsystem. HtmlHelp objects and the showHelpTopic/showHelpHome helpers build a
 * request string of the form "file::/topic". That string is either captured by a viewer hook or
 * mapped to a help folder and page that the single HelpWindow shows. initTestCase builds a
 * temporary program folder with a few small pages and names it through TAGLOOM_PROGRAM_DIR,
 * calling resetProgramFolder after each change of that variable; later tests read the pages kept
 * under TAGLOOM_TEST_SOURCE_DIR instead. ScopedScriptedUi records message boxes, beeps and opened
 * links for the checks to compare, and cleanup deletes the window so each test starts without one.
 */
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "Keyboard.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

namespace {

// One captured viewer call: the widget given as owner and the whole request string, for example
// kHelpFile + "::/36.html".
struct HelpRequest {
    QWidget *owner;
    QString fileAndTopic;
};

// Records what the viewer is asked to show instead of showing it.
class RecordedRequests {
public:
    RecordedRequests()
    {
        // The lambda captures this, so the hook has to be cleared before the object goes away; the
        // destructor does that, and cleanup clears it again after every test.
        setHelpViewerHook([this](QWidget *owner, const QString &text) { list.append({owner, text}); });
    }
    ~RecordedRequests() { setHelpViewerHook({}); }
    QList<HelpRequest> list;
};

// Truncates any earlier content; a failed QVERIFY2 only returns from this helper, so the calling
// test goes on and fails at its own later checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// The title bytes are inserted as given, so an entity such as &amp; stays encoded for
// helpPageTitle to decode.
QByteArray page(const QByteArray &title, const QByteArray &body)
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<HTML><HEAD><TITLE>" + title
        + "</TITLE></HEAD>\n<BODY>" + body + "</BODY></HTML>\n";
}

// No file exists at this path; tests that use it only compare request strings and the paths
// derived from them.
const QString kHelpFile = QStringLiteral("/opt/tl/HTML Help/Tagloom HTML Help.chm");
const QString kBoxText = QStringLiteral("The HTML Help file cannot be loaded, an error was encountered.");
const QString kBoxTitle = QStringLiteral("HTML Help file error");

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private:
    // Serves as the program folder for most tests; it and its pages are removed when the test
    // object is destroyed.
    QTemporaryDir m_programDir;
    QString m_helpDir;

    // The help pages kept in the source tree; if the variable is unset, the result is the
    // relative-looking "/data/HTML Help".
    QString shippedHelpDir() const
    {
        return qEnvironmentVariable("TAGLOOM_TEST_SOURCE_DIR") + "/data/HTML Help";
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_programDir.isValid());
        qputenv("TAGLOOM_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
        // The variable is set first so that resetting the program folder picks up the new path.
        resetProgramFolder();
        m_helpDir = m_programDir.path() + "/HTML Help";
        QVERIFY(QDir().mkpath(m_helpDir));
        // The index page links one local page and one web address for the link tests, and its
        // title holds an entity.
        writeFile(m_helpDir + "/index.html",
                  page("Home &amp; Start", "<P>Home page.</P><P><A href=\"38.html\">Templates</A>"
                                           " <A href=\"http://example.com/x?a=1\">site</A></P>"));
        writeFile(m_helpDir + "/38.html",
                  page("Templates", "<P>Templates page.</P><P><A href=\"index.html\">home</A></P>"));
        // The title spans lines with extra spaces; contentsOrderAndTitles expects them collapsed
        // to "Nine lines".
        writeFile(m_helpDir + "/9.html", page("\n  Nine\n  lines  ", "<P>Nine.</P>"));
        // Has no TITLE, so its contents entry falls back to the file name.
        writeFile(m_helpDir + "/notes.html", "<HTML><BODY><P>No title.</P></BODY></HTML>");
        // Not an .html file, so it never appears in the contents, which hold four entries.
        writeFile(m_helpDir + "/readme.txt", "not a page");
    }

    void cleanup()
    {
        setHelpViewerHook({});
        // Deleting a null instance does nothing; deleting a live one makes the next request build
        // a fresh window.
        delete HelpWindow::instance();
    }

    // The viewer is asked for the stored name with "::/" and the topic.
    void topicOnFreshObject()
    {
        ScopedScriptedUi ui;
        RecordedRequests requests;
        QWidget caller;
        HtmlHelp help;
        help.set_caller_hwnd(&caller);
        help.set_help_file_name(kHelpFile);
        // The topic is appended to the stored name with "::/", and the owner is the widget given
        // to set_caller_hwnd.
        help.help_topic("36.html");
        QCOMPARE(requests.list.size(), 1);
        QCOMPARE(requests.list[0].fileAndTopic, kHelpFile + "::/36.html");
        QCOMPARE(requests.list[0].owner, &caller);
        QVERIFY(!help.HelpError());
        QCOMPARE(ui->messages.size(), 0);
        QCOMPARE(ui->beeps, 0);
    }

    // The stored name keeps each topic, so a second call carries two; the
    // page shown is the last one.
    void twoTopicsOnOneObject()
    {
        ScopedScriptedUi ui;
        RecordedRequests requests;
        HtmlHelp help;
        help.set_help_file_name(kHelpFile);
        help.help_topic("36.html");
        // Both topics stay in the stored name, giving "...chm::/36.html::/38.html"; helpPagePath
        // resolves that string to the last topic.
        help.help_topic("38.html");
        QCOMPARE(requests.list.size(), 2);
        QCOMPARE(requests.list[1].fileAndTopic, kHelpFile + "::/36.html::/38.html");
        QCOMPARE(helpPagePath(requests.list[1].fileAndTopic), QString("/opt/tl/HTML Help/38.html"));
        QCOMPARE(ui->messages.size(), 0);
    }

    void homeAfterGoodProperties_data()
    {
        QTest::addColumn<bool>("withCaller");
        QTest::addColumn<bool>("callerFirst");
        QTest::newRow("caller, then file") << true << true;
        QTest::newRow("file, then caller") << true << false;
        QTest::newRow("no caller window") << false << false;
    }
    // Whatever the order of the two setters, help_home passes the bare file name and the owner as
    // set; a null owner is passed on as null.
    void homeAfterGoodProperties()
    {
        QFETCH(bool, withCaller);
        QFETCH(bool, callerFirst);
        ScopedScriptedUi ui;
        RecordedRequests requests;
        QWidget caller;
        QWidget *owner = withCaller ? &caller : nullptr;
        HtmlHelp help;
        if (callerFirst)
            help.set_caller_hwnd(owner);
        help.set_help_file_name(kHelpFile);
        if (!callerFirst)
            help.set_caller_hwnd(owner);
        help.help_home();
        // A second home call still sends the bare name, so home adds nothing to the stored name
        // the way help_topic does.
        help.help_home();
        QCOMPARE(ui->messages.size(), 0);
        QCOMPARE(ui->beeps, 0);
        QCOMPARE(requests.list.size(), 2);
        QCOMPARE(requests.list[1].fileAndTopic, kHelpFile);
        QCOMPARE(requests.list[1].owner, owner);
    }

    // A file name that names no file fails its setter silently; the display
    // calls then show the error box (home with a beep, a topic without) and
    // ask the viewer for nothing. A good name set later does not clear it.
    void helpError_data()
    {
        QTest::addColumn<QString>("badName");
        QTest::addColumn<bool>("topic");
        QTest::addColumn<bool>("goodNameAfter");
        QTest::addColumn<QStringList>("log");
        const QStringList withBeep{"beep", "msgbox " + kBoxTitle};
        const QStringList withoutBeep{"msgbox " + kBoxTitle};
        QTest::newRow("empty name, home") << QString() << false << false << withBeep;
        QTest::newRow("empty name, topic") << QString() << true << false << withoutBeep;
        // A NUL at the end or at the start of the name makes the setter fail just as an empty name
        // does.
        QTest::newRow("NUL in name, home") << (kHelpFile + QChar(0)) << false << false << withBeep;
        QTest::newRow("NUL in name, topic") << (QChar(0) + kHelpFile) << true << false << withoutBeep;
        QTest::newRow("good name after, home") << QString() << false << true << withBeep;
        QTest::newRow("good name after, topic") << QString() << true << true << withoutBeep;
    }
    void helpError()
    {
        QFETCH(QString, badName);
        QFETCH(bool, topic);
        QFETCH(bool, goodNameAfter);
        QFETCH(QStringList, log);
        ScopedScriptedUi ui;
        RecordedRequests requests;
        QWidget caller;
        HtmlHelp help;
        help.set_caller_hwnd(&caller);
        QVERIFY(!help.HelpError());
        help.set_help_file_name(badName);  // must not throw
        // The failure sets an error flag that later setters do not clear, as the goodNameAfter
        // rows show.
        QVERIFY(help.HelpError());
        if (goodNameAfter)
            help.set_help_file_name(kHelpFile);
        QVERIFY(help.HelpError());
        if (topic)
            help.help_topic("38.html");
        else
            help.help_home();
        // For home the log holds the beep before the box; for a topic it holds only the box.
        QCOMPARE(ui->log, log);
        QCOMPARE(ui->beeps, topic ? 0 : 1);
        const MessageRequest &box = ui->lastMessage();
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(box.buttons, MsgButtons::OK);
        QCOMPARE(box.title, kBoxTitle);
        QCOMPARE(box.text, kBoxText);
        // While the error flag is set, the viewer hook is never reached.
        QCOMPARE(requests.list.size(), 0);
    }

    // The one-line helpers of the Help buttons and help commands.
    void helpersNameTheProgramsHelpFile()
    {
        ScopedScriptedUi ui;
        RecordedRequests requests;
        QDialog dialog;
        // The help file name is the program folder plus "/HTML Help/Tagloom HTML Help.chm", even
        // though no such file exists.
        const QString file = m_programDir.path() + "/HTML Help/Tagloom HTML Help.chm";
        QCOMPARE(helpFilePath(), file);
        showHelpTopic(&dialog, "38.html");
        showHelpHome(&dialog);
        QCOMPARE(requests.list.size(), 2);
        QCOMPARE(requests.list[0].fileAndTopic, file + "::/38.html");
        QCOMPARE(requests.list[0].owner, &dialog);
        QCOMPARE(requests.list[1].fileAndTopic, file);
        QCOMPARE(helpPagePath(requests.list[0].fileAndTopic), m_helpDir + "/38.html");
        // A request without a topic maps to index.html in the folder that holds the named file.
        QCOMPARE(helpPagePath(requests.list[1].fileAndTopic), m_helpDir + "/index.html");
        QCOMPARE(ui->messages.size(), 0);
    }

    void folderMapping_data()
    {
        QTest::addColumn<QString>("fileAndTopic");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("page");
        const QString dir = "/opt/tl/HTML Help";
        // "@help" stands for m_helpDir and is substituted in folderMapping. A named file, whether
        // .chm or index.html, maps to its own folder, while a folder path maps to itself. Only the
        // last "::/" topic counts, and an empty topic falls back to index.html; for example,
        // kHelpFile + "::/36.html::/38.html" gives the folder "/opt/tl/HTML Help" and the page
        // "38.html".
        QTest::newRow("file: home") << kHelpFile << dir << "index.html";
        QTest::newRow("topic") << kHelpFile + "::/38.html" << dir << "38.html";
        QTest::newRow("two topics: the last") << kHelpFile + "::/36.html::/38.html" << dir << "38.html";
        QTest::newRow("empty topic: home") << kHelpFile + "::/" << dir << "index.html";
        QTest::newRow("index file named") << dir + "/index.html" << dir << "index.html";
        QTest::newRow("index file and topic") << dir + "/index.html::/20.html" << dir << "20.html";
        QTest::newRow("folder itself") << "@help" << "@help" << "index.html";
        QTest::newRow("folder and topic") << "@help::/26.html" << "@help" << "26.html";
    }
    void folderMapping()
    {
        QFETCH(QString, fileAndTopic);
        QFETCH(QString, folder);
        QFETCH(QString, page);
        fileAndTopic.replace("@help", m_helpDir);
        folder.replace("@help", m_helpDir);
        QCOMPARE(helpFolderOf(fileAndTopic), folder);
        QCOMPARE(helpPageOf(fileAndTopic), page);
        // For every row, the page path is just folder + "/" + page.
        QCOMPARE(helpPagePath(fileAndTopic), folder + "/" + page);
    }

    void contentsOrderAndTitles()
    {
        // index.html comes first and 9.html comes before 38.html, so numeric names are ordered by
        // value rather than as text; notes.html follows, and readme.txt is left out.
        const QList<HelpContentsEntry> entries = helpContents(m_helpDir);
        QStringList names;
        QStringList titles;
        for (const HelpContentsEntry &e : entries) {
            names << e.fileName;
            titles << e.title;
        }
        QCOMPARE(names, QStringList({"index.html", "9.html", "38.html", "notes.html"}));
        // The entity is decoded, the whitespace collapsed, and a page without a title gets its
        // file name.
        QCOMPARE(titles, QStringList({"Home & Start", "Nine lines", "Templates", "notes.html"}));
        // A folder that does not exist gives an empty list rather than an error.
        QCOMPARE(helpContents(m_helpDir + "/missing").size(), 0);
        // The tag is matched regardless of case and may carry attributes; with no title tag the
        // result is an empty string.
        QCOMPARE(helpPageTitle("<html><Title lang=\"en\">A &lt;b&gt;</TITLE>"), QString("A <b>"));
        QCOMPARE(helpPageTitle("<html><body>none</body></html>"), QString());
    }

    void missingPageMessage()
    {
        const QString html = missingHelpPageHtml("/a/HTML Help/99.html");
        QVERIFY(html.contains("The help page /a/HTML Help/99.html could not be found."));
        // The path is HTML-escaped before it is put into the message page.
        QVERIFY(missingHelpPageHtml("/a/<b>.html").contains("The help page /a/&lt;b&gt;.html could not be found."));
    }

    // The window shows the requested page, keeps one instance, follows
    // links and moves through its history.
    void windowShowsRequestedPages()
    {
        ScopedScriptedUi ui;
        QWidget caller;
        showHelpHome(&caller);
        QPointer<HelpWindow> window = HelpWindow::instance();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->currentPage(), m_helpDir + "/index.html");
        QVERIFY(window->browser()->toPlainText().contains("Home page."));
        QListWidget *list = window->contents();
        // The list holds the same four entries helpContents returns for m_helpDir.
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(0)->text(), QString("Home & Start"));
        QCOMPARE(list->currentRow(), 0);

        showHelpTopic(&caller, "38.html");
        QCOMPARE(HelpWindow::instance(), window.data());
        QCOMPARE(window->currentPage(), m_helpDir + "/38.html");
        QVERIFY(window->browser()->toPlainText().contains("Templates page."));
        // The contents selection follows the page shown.
        QCOMPARE(list->currentItem()->text(), QString("Templates"));

        // A page that is not there is told inside the window.
        showHelpTopic(&caller, "99.html");
        QCOMPARE(window->currentPage(), m_helpDir + "/99.html");
        QVERIFY(window->browser()->toPlainText().contains(
            "The help page " + m_helpDir + "/99.html could not be found."));
        // A page that is missing has no contents entry, so the list selection is cleared.
        QCOMPARE(list->currentItem(), nullptr);
        QCOMPARE(ui->messages.size(), 0);

        auto *back = window->findChild<QPushButton *>("cmdBack");
        auto *forward = window->findChild<QPushButton *>("cmdForward");
        auto *home = window->findChild<QPushButton *>("cmdHome");
        QVERIFY(back && forward && home);
        // After three pages the history allows going back but not forward.
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        back->click();
        QCOMPARE(window->currentPage(), m_helpDir + "/38.html");
        QVERIFY(window->browser()->toPlainText().contains("Templates page."));
        QVERIFY(forward->isEnabled());
        forward->click();
        QCOMPARE(window->currentPage(), m_helpDir + "/99.html");
        home->click();
        QCOMPARE(window->currentPage(), m_helpDir + "/index.html");
        // Home reselects the first entry, which is index.html.
        QCOMPARE(list->currentRow(), 0);

        // The contents list opens the page chosen in it.
        list->setCurrentRow(1);
        QCOMPARE(window->currentPage(), m_helpDir + "/9.html");
        QVERIFY(window->browser()->toPlainText().contains("Nine."));

        // Links: pages of the folder open here, web addresses on the desktop.
        emit window->browser()->anchorClicked(QUrl("38.html"));
        QCOMPARE(window->currentPage(), m_helpDir + "/38.html");
        emit window->browser()->anchorClicked(QUrl("index.html"));
        QCOMPARE(window->currentPage(), m_helpDir + "/index.html");
        emit window->browser()->anchorClicked(QUrl("http://example.com/x?a=1"));
        QCOMPARE(ui->opened, QStringList({"http://example.com/x?a=1"}));
        // A web address goes to the scripted desktop opener and leaves the current page unchanged.
        QCOMPARE(window->currentPage(), m_helpDir + "/index.html");
    }

    // The window belongs to the window that asked (a modal dialog blocks all
    // others), goes with it, and is made anew at the next request.
    void windowFollowsItsOwner()
    {
        ScopedScriptedUi ui;
        QWidget mainWindow;
        showHelpHome(&mainWindow);
        QPointer<HelpWindow> window = HelpWindow::instance();
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), &mainWindow);
        // Although it has a parent, the help window stays a separate top-level window.
        QVERIFY(window->isWindow());

        auto *dialog = new QDialog(&mainWindow);
        auto *button = new QPushButton("Help", dialog);
        // The request comes from a button inside the dialog, yet the window is reparented to the
        // dialog, which is the button's window.
        showHelpTopic(button, "38.html");
        QCOMPARE(HelpWindow::instance(), window.data());
        QCOMPARE(window->parentWidget(), dialog);
        QVERIFY(window->isWindow());
        QVERIFY(window->isVisible());
        QCOMPARE(window->currentPage(), m_helpDir + "/38.html");

        // Deleting the dialog deletes its child help window too, which clears both the QPointer
        // and instance().
        delete dialog;
        QVERIFY(!window);
        QCOMPARE(HelpWindow::instance(), nullptr);
        showHelpTopic(&mainWindow, "38.html");
        QVERIFY(HelpWindow::instance());
        QCOMPARE(HelpWindow::instance()->currentPage(), m_helpDir + "/38.html");
    }

    // A help folder that is not there at all still gives the window and its
    // message, never an error box.
    void missingHelpFolder()
    {
        ScopedScriptedUi ui;
        QWidget caller;
        HtmlHelp help;
        help.set_caller_hwnd(&caller);
        // A folder that does not exist still gives a valid name, so HelpError stays false, unlike
        // the empty or NUL names above.
        help.set_help_file_name(m_programDir.path() + "/nowhere/Tagloom HTML Help.chm");
        help.help_home();
        HelpWindow *window = HelpWindow::instance();
        QVERIFY(window);
        // The contents are empty, and the message names index.html in the missing folder.
        QCOMPARE(window->contents()->count(), 0);
        QVERIFY(window->browser()->toPlainText().contains(
            "The help page " + m_programDir.path() + "/nowhere/index.html could not be found."));
        QCOMPARE(ui->messages.size(), 0);
        QCOMPARE(ui->beeps, 0);
    }

    // The pages the program ships: a home page that links every topic page,
    // every page titled, every link inside the folder leading to a page.
    void shippedPages()
    {
        const QDir dir(shippedHelpDir());
        QVERIFY2(dir.exists("index.html"), qPrintable(dir.path()));
        QVERIFY(dir.exists("38.html"));
        // Captures the href value of each A tag; the match ignores case and allows other
        // attributes before href.
        static const QRegularExpression href("<A\\s[^>]*href=\"([^\"]*)\"",
                                              QRegularExpression::CaseInsensitiveOption);
        QStringList linkedFromIndex;
        const QStringList pages = dir.entryList({"*.html"}, QDir::Files);
        for (const QString &name : pages) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            QVERIFY2(!helpPageTitle(html).isEmpty(), qPrintable(name));
            QVERIFY2(html.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01"), qPrintable(name));
            auto it = href.globalMatch(html);
            while (it.hasNext()) {
                const QUrl link(it.next().captured(1));
                // Links with a scheme, such as web addresses, are skipped; only links inside the
                // folder are checked.
                if (!link.isRelative())
                    continue;
                // path() drops any query or fragment, so "38.html#x" is checked as 38.html.
                const QString target = link.path();
                QVERIFY2(dir.exists(target), qPrintable(name + " links to " + target));
                if (name == "index.html")
                    linkedFromIndex << target;
            }
        }
        // Each page other than index.html must be the target of a link in index.html.
        for (const QString &name : pages) {
            if (name != "index.html")
                QVERIFY2(linkedFromIndex.contains(name), qPrintable("index.html does not link " + name));
        }
    }

    // Every title in the contents list reads whole: the list is as wide as
    // the longest one, without a scroll bar across.
    void contentsListShowsWholeTitles()
    {
        // Points the program folder at the parent of the shipped help folder; the scope guard
        // restores the temporary folder even when a failed check returns early.
        qputenv("TAGLOOM_PROGRAM_DIR", QFileInfo(shippedHelpDir()).path().toLocal8Bit());
        resetProgramFolder();
        const auto back = qScopeGuard([this] {
            qputenv("TAGLOOM_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
            resetProgramFolder();
        });
        ScopedScriptedUi ui;
        QWidget caller;
        showHelpTopic(&caller, "38.html");
        HelpWindow *window = HelpWindow::instance();
        QVERIFY(window && window->isVisible());
        // Processing pending events lets the layout settle so the widths read below are final.
        QCoreApplication::processEvents();
        QListWidget *list = window->contents();
        QVERIFY(list->count() > 20);
        const QFontMetrics metrics(list->font());
        int longest = 0;
        for (int row = 0; row < list->count(); ++row)
            longest = qMax(longest, metrics.horizontalAdvance(list->item(row)->text()));
        // The viewport must be wider than the widest title measured in the list's own font; the
        // failure message prints both numbers.
        QVERIFY2(list->viewport()->width() > longest,
                 qPrintable(QString("%1 %2").arg(list->viewport()->width()).arg(longest)));
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QVERIFY(window->browser()->width() >= 280);
    }

    // Escape closes the help window from wherever its keyboard is; the
    // next request shows it again.
    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("contents list") << "lstContents";
        QTest::newRow("page") << "brwHelp";
        QTest::newRow("Home button") << "cmdHome";
    }
    void escapeClosesTheWindow()
    {
        QFETCH(QString, focus);
        ScopedScriptedUi ui;
        QWidget caller;
        showHelpTopic(&caller, "38.html");
        HelpWindow *window = HelpWindow::instance();
        QVERIFY(window && window->isVisible());
        QCoreApplication::processEvents();
        // The help window has to be active for the key press to reach the focused child.
        QCOMPARE(QApplication::activeWindow(), window);
        window->findChild<QWidget *>(focus)->setFocus();
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        pressKey(Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        // Escape hides the window rather than deleting it: the same instance comes back visible on
        // the next request.
        showHelpTopic(&caller, "9.html");
        QCOMPARE(HelpWindow::instance(), window);
        QVERIFY(window->isVisible());
    }

    // A second topic on one object: the window shows the page named last.
    void twoTopicsOnOneObjectInTheWindow()
    {
        ScopedScriptedUi ui;
        QWidget caller;
        HtmlHelp help;
        help.set_caller_hwnd(&caller);
        // Only the folder of this name exists; the .chm file itself is never created.
        help.set_help_file_name(m_helpDir + "/Tagloom HTML Help.chm");
        help.help_topic("9.html");
        HelpWindow *window = HelpWindow::instance();
        QVERIFY(window);
        QCOMPARE(window->currentPage(), m_helpDir + "/9.html");
        // The stored name now reads "...chm::/9.html::/38.html", and the window takes the last
        // topic.
        help.help_topic("38.html");
        QCOMPARE(HelpWindow::instance(), window);
        QCOMPARE(window->currentPage(), m_helpDir + "/38.html");
        QVERIFY(window->browser()->toPlainText().contains("Templates page."));
        QCOMPARE(ui->messages.size(), 0);
    }

    // Every page the Help menu and the windows name is there, with its
    // title and the shared style sheet.
    void shippedTopicPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("home") << "index.html" << "Tagloom Help";
        QTest::newRow("Letterfold") << "20.html" << "Letterfold";
        QTest::newRow("Pathglass") << "26.html" << "Pathglass";
        QTest::newRow("shortcut keys") << "33.html" << "Shortcut Keys";
        QTest::newRow("Templates") << "38.html" << "Templates";
        QTest::newRow("virtual directories") << "67.html" << "Virtual Directories";
        QTest::newRow("source and preview") << "preview.html" << "Source and Preview";
    }
    void shippedTopicPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, title);
        QFile file(shippedHelpDir() + "/" + page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
        const QString html = QString::fromUtf8(file.readAll());
        QCOMPARE(helpPageTitle(html), title);
        // The exact LINK tag text is required, attribute order and case included.
        QVERIFY(html.contains("<LINK rel=\"stylesheet\" type=\"text/css\" href=\"help.css\">"));
        QVERIFY(QFile::exists(shippedHelpDir() + "/help.css"));
    }

    // The shortcut-key page names every key that inserts HTML or runs a
    // document command.
    void shortcutPageNamesEveryKey()
    {
        QFile file(shippedHelpDir() + "/33.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QStringList keys = {"Ctrl+B", "Ctrl+I", "Ctrl+U", "Ctrl+Shift+Space"};
        // Fourteen Ctrl+Shift letters plus the four keys above make eighteen keys, each of which
        // must appear inside KBD tags.
        for (const char *letter : {"1", "6", "Q", "I", "A", "N", "K", "C", "P", "B", "D", "L", "W", "S"})
            keys << QString("Ctrl+Shift+") + letter;
        for (const QString &key : keys)
            QVERIFY2(html.contains("<KBD>" + key + "</KBD>"), qPrintable(key));
    }

    // The Templates dialog's page as the program folder holds it.
    void shippedTemplatesPageInTheWindow()
    {
        ScopedScriptedUi ui;
        // With the program folder at the source data folder, the help folder becomes
        // shippedHelpDir.
        qputenv("TAGLOOM_PROGRAM_DIR", qEnvironmentVariable("TAGLOOM_TEST_SOURCE_DIR").toLocal8Bit() + "/data");
        resetProgramFolder();
        QWidget caller;
        showHelpTopic(&caller, "38.html");
        // The temporary folder is restored right after the request; the window keeps the page it
        // has already loaded.
        qputenv("TAGLOOM_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
        resetProgramFolder();
        HelpWindow *window = HelpWindow::instance();
        QVERIFY(window);
        // The expected path is cleaned, because the window's page path is compared in cleaned
        // form.
        QCOMPARE(window->currentPage(), QDir::cleanPath(shippedHelpDir() + "/38.html"));
        QCOMPARE(window->browser()->documentTitle(), QString("Templates"));
        QVERIFY(window->browser()->toPlainText().contains("Default Template"));
        // The first entry is index.html's title, so index.html comes first in the shipped contents
        // as well.
        QCOMPARE(window->contents()->item(0)->text(), QString("Tagloom Help"));
        QCOMPARE(window->contents()->currentItem()->text(), QString("Templates"));
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
