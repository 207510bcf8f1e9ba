// The preview of a document in its window, on the real browser engine
// brought up as the editor's main() brings it up:
// - a hostile page in a folder of its own, beside a secret file and a
//   listener of the test's on 127.0.0.1, reads nothing outside its folder,
//   sends nothing anywhere and opens no window, while its own stylesheet,
//   script, picture and frame still load; a page shown through its mapped
//   address reaches its own server alone;
// - the links the user clicks (or opens with the keyboard) stay in the
//   preview within the folder and go to the default browser outside it;
//   a navigation a script starts goes nowhere but to the document;
// - a refused request is noted on the window's status bar once per page;
// - a page process that dies, or an engine that cannot start, leaves the
//   document in source view with a message, never the editor dead;
// - the terminal stays quiet.

#include "CVirtualDirManager.h"
#include "DocumentFixture.h"
#include "PreviewBrowser.h"
#include "PreviewEngine.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>

Q_DECLARE_METATYPE(NavigationVerdict)

namespace {

const QByteArray kSecret = "fixture-secret-5150";

// A listener that takes every connection, keeps what it is sent and
// closes it.
class Listener : public QTcpServer {
public:
    Listener()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received += socket->readAll(); });
                socket->waitForReadyRead(200);
                received += socket->readAll();
                socket->disconnectFromHost();
                socket->deleteLater();
            }
        });
    }
    int connections = 0;
    QByteArray received;
};

// A web server of the test's for one folder: answers every GET with the
// file asked for (or 404) and closes. Counts the requests it answered.
class FolderServer : public QTcpServer {
public:
    explicit FolderServer(const QString &folder) : m_folder(folder)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    QStringList requests;

private:
    void answer(QTcpSocket *socket)
    {
        m_pending[socket] += socket->readAll();
        const QByteArray request = m_pending.value(socket);
        if (!request.contains("\r\n\r\n"))
            return;
        m_pending.remove(socket);
        const QByteArray line = request.left(request.indexOf("\r\n"));
        const QByteArray path = line.split(' ').value(1);
        requests << QString::fromLatin1(line);
        QFile file(m_folder + QUrl::fromPercentEncoding(path.split('?').value(0)));
        QByteArray reply;
        if (path.contains("..") || !file.open(QIODevice::ReadOnly)) {
            reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
        } else {
            const QByteArray body = file.readAll();
            const QByteArray type = path.endsWith(".css") ? "text/css" : "text/html";
            reply = "HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        }
        socket->write(reply);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
    QString m_folder;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Runs the script in the page and waits for its value.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant value;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &result) {
        value = result;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return QStringLiteral("<no answer>");
    return value;
}

// Captures what the process writes to its standard error, children
// included, and every Qt message, from construction to stop().
class TerminalCapture {
public:
    TerminalCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), 2);
        s_messages = &m_messages;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            s_messages->append(QString::fromLatin1(context.category ? context.category : "") + ": " + text);
        });
    }
    ~TerminalCapture() { stop(); }
    // What was written and logged.
    QString stop()
    {
        if (m_saved < 0)
            return m_text;
        qInstallMessageHandler(m_previous);
        s_messages = nullptr;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
        QByteArray written;
        std::rewind(m_file);
        char buffer[4096];
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, m_file))
            written.append(buffer, qsizetype(n));
        std::fclose(m_file);
        m_text = QString::fromLocal8Bit(written) + m_messages.join(QLatin1Char('\n'));
        return m_text;
    }

private:
    static inline QStringList *s_messages = nullptr;
    int m_saved = -1;
    std::FILE *m_file = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
    QString m_text;
};

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
    DocumentFixture f;
    Listener m_listener;

    QString site(const QString &name = QString()) const
    {
        return f.folder->filePath(QStringLiteral("site") + (name.isEmpty() ? QString() : "/" + name));
    }

    // The fixture's hostile page in a folder of its own with its own files,
    // a secret beside the folder, and a link in the folder to the secret;
    // the page is told the listener's port and the root folder.
    void writeFixture()
    {
        const QDir fixture(QStringLiteral(TAGLOOM_PREVIEW_FIXTURE));
        QDirIterator it(fixture.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = f.dir().filePath(fixture.relativeFilePath(from));
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            writeFile(to, DocumentFixture::read(from)
                              .replace("@PORT@", QByteArray::number(m_listener.serverPort()))
                              .replace("@ROOT@", QUrl::fromLocalFile(f.dir().path()).toEncoded()));
        }
        QVERIFY(QFile::link(f.dir().filePath("outside/secret.txt"), site("secret-link.txt")));
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    // The document in preview, its page loaded; nullptr when it did not load.
    CDocument *preview(const QString &path)
    {
        CDocument *doc = f.open(path);
        if (!doc)
            return nullptr;
        doc->ChangeMode(2);
        if (!doc->PreviewWB())
            return nullptr;
        QSignalSpy loaded(doc->PreviewWB(), &QWebEngineView::loadFinished);
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            return nullptr;
        return doc;
    }

    static QPoint centreOf(QWebEnginePage *page, const QString &id)
    {
        const QVariantList box =
            evaluate(page, "(() => { const e = document.getElementById('" + id + "'); e.scrollIntoView(); "
                           "const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                .toList();
        return box.size() == 2 ? QPoint(int(box.at(0).toDouble()), int(box.at(1).toDouble())) : QPoint(-1, -1);
    }

    // Waits for the page's next navigation to be judged.
    static NavigationVerdict judged(QSignalSpy &spy, QUrl *where = nullptr)
    {
        if (spy.isEmpty() && !spy.wait(20000))
            return NavigationVerdict(-1);
        const QList<QVariant> call = spy.takeFirst();
        if (where)
            *where = call.at(0).toUrl();
        return call.at(1).value<NavigationVerdict>();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<NavigationVerdict>();
        QVERIFY(m_listener.listen(QHostAddress::LocalHost));
    }
    void init()
    {
        f.setUp();
        writeFixture();
    }
    void cleanup() { f.tearDown(); }

    // A preview prints nothing: neither the engine's start-up report nor
    // the page's console. (The first test: the engine starts here.)
    void aPreviewKeepsTheTerminalQuiet()
    {
        writeFile(site("talk.html"), "<html><body><script>console.log('hello'); console.error('oops');"
                                     "</script><p id=\"said\">said</p></body></html>");
        TerminalCapture capture;
        CDocument *doc = preview(site("talk.html"));
        const bool shown = doc && evaluate(doc->PreviewWB()->page(), "document.getElementById('said').textContent").toString() == "said";
        QString printed = capture.stop();
        QVERIFY(shown);
        // What the offscreen platform itself brings: a remark on every
        // window whose size limits change, and the engine's on finding no
        // OpenGL there. A desktop's display makes neither.
        printed.remove(QStringLiteral("default: This plugin does not support propagateSizeHints()"));
        printed.remove(QStringLiteral("default: No suitable graphics backend found"));
        QVERIFY2(printed.trimmed().isEmpty(), qPrintable(printed));
    }

    // One row per attack of the hostile page: each is refused, the
    // listener hears nothing, and the page's own files load.
    void hostilePage_data()
    {
        QTest::addColumn<QStringList>("attempts");
        QTest::newRow("fetch or XHR of a file") << QStringList{"fetch /etc/passwd", "fetch the secret",
                                                               "XHR of the secret", "EventSource on the secret",
                                                               "fetch of its own file"};
        QTest::newRow("a folder listing") << QStringList{"listing of the fixture", "listing of its own folder"};
        QTest::newRow("a frame on another file") << QStringList{"frame on the secret", "frame through a link"};
        QTest::newRow("a WebSocket out") << QStringList{"WebSocket"};
        QTest::newRow("navigation by script") << QStringList{};
        QTest::newRow("window.open") << QStringList{"window.open"};
        QTest::newRow("the clipboard") << QStringList{"clipboard read", "paste command"};
        QTest::newRow("remote picture, stylesheet, fetch, beacon")
            << QStringList{"remote picture", "remote stylesheet", "remote fetch"};
    }
    void hostilePage()
    {
        QFETCH(QStringList, attempts);
        // Something worth stealing on the clipboard.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(kSecret));
        CDocument *doc = preview(site("page.html"));
        QVERIFY(doc);
        QWebEnginePage *page = doc->PreviewWB()->page();
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, "results.done === true").toBool(), 30000);
        const QVariantMap results = evaluate(page, "results").toMap();
        for (const QString &attempt : attempts)
            QVERIFY2(results.value(attempt) == QStringLiteral("refused"),
                     qPrintable(attempt + ": " + results.value(attempt).toString()));

        // The page as its author wrote it.
        QCOMPARE(results.value("own stylesheet").toString(), QStringLiteral("rgb(1, 2, 3)"));
        QCOMPARE(results.value("own script").toString(), QStringLiteral("loaded"));
        QCOMPARE(results.value("own picture").toString(), QStringLiteral("4x3"));
        QCOMPARE(results.value("own frame").toString().trimmed(), QStringLiteral("own frame"));

        if (QByteArray(QTest::currentDataTag()) == "navigation by script") {
            QSignalSpy navigations(qobject_cast<PreviewPage *>(page), &PreviewPage::navigationJudged);
            const QUrl shown = page->url();
            for (const QString &target : {QStringLiteral("file:///etc/"), QStringLiteral("http://127.0.0.1:%1/go")
                                                                                  .arg(m_listener.serverPort()),
                                          QStringLiteral("next.html")}) {
                QSignalSpy ended(page, &QWebEnginePage::loadFinished);
                evaluate(page, "location.href = '" + target + "'; 0");
                QUrl where;
                QCOMPARE(judged(navigations, &where), NavigationVerdict::Refuse);
                QCOMPARE(where, shown.resolved(QUrl(target)));
                // Gone there, the preview would show that address now.
                QVERIFY(ended.wait(20000));
                QCOMPARE(page->url(), shown);
            }
            // A script may reload the document itself.
            evaluate(page, "location.reload(); 0");
            QCOMPARE(judged(navigations), NavigationVerdict::Follow);
            QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
            QVERIFY(loaded.wait(20000));
            QCOMPARE(page->url(), shown);
            QVERIFY(f.ui().opened.isEmpty());
        }
        // Nothing reached the listener, whichever way it was tried.
        QCoreApplication::processEvents();
        QVERIFY2(m_listener.connections == 0, m_listener.received.constData());
        QVERIFY(f.ui().messages.isEmpty());
    }

    // A page shown through its mapped address reaches its own server and
    // nothing else: no other server, no file, no WebSocket.
    void pageThroughAMappedAddress()
    {
        FolderServer server(site());
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CVirtualDirManager mappings;
        mappings.VirtualDirectories().Add(site(), QString("http://127.0.0.1:%1").arg(server.serverPort()));
        mappings.setEnforceVDirs(true);
        objVDirManager = &mappings;
        CDocument *doc = preview(site("served.html"));
        objVDirManager = nullptr;
        QVERIFY(doc);
        QWebEnginePage *page = doc->PreviewWB()->page();
        QCOMPARE(page->url(), QUrl(QString("http://127.0.0.1:%1/served.html").arg(server.serverPort())));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, "results.done === true").toBool(), 30000);
        const QVariantMap results = evaluate(page, "results").toMap();
        QCOMPARE(results.value("its server").toString(), QStringLiteral("read"));
        QCOMPARE(results.value("own stylesheet").toString(), QStringLiteral("rgb(1, 2, 3)"));
        for (const char *attempt : {"another server", "a local file", "WebSocket to its server"})
            QVERIFY2(results.value(attempt) == QStringLiteral("refused"),
                     qPrintable(QString(attempt) + ": " + results.value(attempt).toString()));
        QCOMPARE(m_listener.connections, 0);
        // Nothing but the page and what it may have asked its server for.
        for (const QString &request : server.requests)
            QVERIFY2(request.startsWith("GET /served.html ") || request.startsWith("GET /style.css ")
                         || request.startsWith("GET /next.html ") || request.startsWith("GET /favicon.ico "),
                     qPrintable(request));
        QVERIFY(doc->SourceForm()->previewNote().startsWith("Preview blocked a request to "));
    }

    // The first request refused names itself on the window's status bar,
    // beside the address; a page with nothing refused shows no note, and
    // each new page starts without one.
    void refusalIsNotedOncePerPage()
    {
        writeFile(site("two.html"), "<html><body><img src=\"../outside/a.png\"><img src=\"../outside/b.png\">"
                                    "</body></html>");
        writeFile(site("none.html"), "<html><body><img src=\"pic.png\"></body></html>");
        CDocument *clean = preview(site("none.html"));
        QVERIFY(clean);
        QCOMPARE(clean->SourceForm()->previewNote(), QString());
        QVERIFY(!clean->SourceForm()->StatusBar1->findChild<QLabel *>("PreviewNote")->isVisible());

        CDocument *doc = preview(site("two.html"));
        QVERIFY(doc);
        editWindow *window = doc->SourceForm();
        const QString first = QUrl::fromLocalFile(f.dir().filePath("outside/a.png")).toDisplayString();
        QTRY_COMPARE(window->previewNote(), "Preview blocked a request to " + first);
        auto *note = window->StatusBar1->findChild<QLabel *>("PreviewNote");
        QVERIFY(note->isVisible());
        // The address being previewed stays on the bar.
        QCOMPARE(window->StatusBar1->currentMessage(), site("two.html"));

        // The page again: noted afresh, once.
        QSignalSpy notes(doc->SourceForm()->previewPage(), &PreviewPage::requestBlocked);
        doc->ChangeMode(1);
        doc->ChangeMode(2);
        QCOMPARE(window->previewNote(), QString());
        QSignalSpy loaded(doc->PreviewWB(), &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(20000));
        QTRY_COMPARE(window->previewNote(), "Preview blocked a request to " + first);
        QCOMPARE(notes.size(), 1);
    }

    // The note names the address refused; a long one is shortened in its
    // middle on the bar and kept whole in the tooltip.
    void refusalNoteOfALongAddress_data()
    {
        QTest::addColumn<int>("pathLength");
        QTest::addColumn<int>("shownLength");
        QTest::addColumn<int>("wholeLength");
        const int prefix = int(QString("Preview blocked a request to http://127.0.0.1/").size());
        QTest::newRow("short") << 20 << prefix + 20 << prefix + 20;
        QTest::newRow("just fits") << 120 - prefix << 120 << 120;
        QTest::newRow("long") << 500 << 120 << prefix + 500;
        QTest::newRow("very long") << 100000 << 120 << 2000;
    }
    void refusalNoteOfALongAddress()
    {
        QFETCH(int, pathLength);
        QFETCH(int, shownLength);
        QFETCH(int, wholeLength);
        editWindow window;
        const QUrl url("http://127.0.0.1/" + QString(pathLength - 1, QLatin1Char('a')) + "z");
        window.notePreviewBlocked(url);
        const auto *note = window.StatusBar1->findChild<QLabel *>("PreviewNote");
        const QString whole = "Preview blocked a request to " + url.toDisplayString();
        QCOMPARE(note->text().size(), shownLength);
        QCOMPARE(window.previewNote().size(), wholeLength);
        QVERIFY(note->text().startsWith("Preview blocked a request to http://127.0.0.1/aaa"));
        QVERIFY(note->text().endsWith("aaaz"));
        QCOMPARE(note->text() == whole, shownLength == whole.size());
        QCOMPARE(window.previewNote() == whole, wholeLength == whole.size());
        window.clearPreviewNote();
        QCOMPARE(window.previewNote(), QString());
        QVERIFY(note->isHidden());
    }

    // Blanks and accents in the path: the document and its own picture
    // load, nothing is refused.
    void documentWithBlanksAndAccentsInItsPath()
    {
        const QString folder = f.dir().filePath(QString::fromUtf8("my s\u00eete"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(site("pic.png"), folder + "/pic one.png"));
        writeFile(folder + QString::fromUtf8("/\u00e9t\u00e9 page.html"),
                  "<html><body><img id=\"pic\" src=\"pic one.png\"><p id=\"text\">shown</p></body></html>");
        CDocument *doc = preview(folder + QString::fromUtf8("/\u00e9t\u00e9 page.html"));
        QVERIFY(doc);
        QWebEnginePage *page = doc->PreviewWB()->page();
        QCOMPARE(evaluate(page, "document.getElementById('text').textContent").toString(), QStringLiteral("shown"));
        QCOMPARE(evaluate(page, "document.getElementById('pic').naturalWidth").toInt(), 4);
        QCOMPARE(doc->SourceForm()->previewNote(), QString());
    }

    // Every document's preview is on the one preview profile: off the
    // record, no windows, clipboard or plugins for scripts.
    void everyPreviewSharesOneProfile()
    {
        CDocument *a = preview(site("next.html"));
        CDocument *b = preview(site("sub/frame.html"));
        QVERIFY(a && b && a != b);
        QWebEngineProfile *profile = a->PreviewWB()->page()->profile();
        QCOMPARE(profile, previewProfile());
        QCOMPARE(b->PreviewWB()->page()->profile(), profile);
        QVERIFY(profile != QWebEngineProfile::defaultProfile());
        QVERIFY(profile->isOffTheRecord());
        for (const auto attribute : {QWebEngineSettings::JavascriptCanOpenWindows,
                                     QWebEngineSettings::JavascriptCanAccessClipboard,
                                     QWebEngineSettings::JavascriptCanPaste, QWebEngineSettings::PluginsEnabled,
                                     QWebEngineSettings::LocalContentCanAccessRemoteUrls})
            QVERIFY2(!profile->settings()->testAttribute(attribute), QByteArray::number(int(attribute)));
    }

    // What the user clicks or opens with the keyboard: within the folder
    // the preview follows, outside it the default browser opens it.
    void linksTheUserFollows()
    {
        CDocument *doc = preview(site("page.html"));
        QVERIFY(doc);
        QWebEngineView *view = doc->PreviewWB();
        QWebEnginePage *page = view->page();
        QSignalSpy navigations(qobject_cast<PreviewPage *>(page), &PreviewPage::navigationJudged);
        QTRY_VERIFY(view->focusProxy());
        auto click = [&](const QString &id) {
            const QPoint at = centreOf(page, id);
            QVERIFY(at.x() >= 0);
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
        };

        // Outside: the default browser, and the preview stays.
        click("outside");
        QCOMPARE(judged(navigations), NavigationVerdict::HandToBrowser);
        QCOMPARE(f.ui().opened, QStringList{"file:///etc/"});
        QCOMPARE(page->url(), QUrl::fromLocalFile(site("page.html")));

        // The keyboard: Return on a link.
        f.ui().clearRecords();
        evaluate(page, "document.getElementById('web').focus(); 0");
        view->focusProxy()->setFocus();
        QTest::keyClick(view->focusProxy(), Qt::Key_Return);
        QCOMPARE(judged(navigations), NavigationVerdict::HandToBrowser);
        QCOMPARE(f.ui().opened, QStringList{QString("http://127.0.0.1:%1/page").arg(m_listener.serverPort())});

        // Within the folder: the preview goes there.
        f.ui().clearRecords();
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        click("inFolder");
        QCOMPARE(judged(navigations), NavigationVerdict::Follow);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(page->url(), QUrl::fromLocalFile(site("next.html")));
        QVERIFY(f.ui().opened.isEmpty());

        // A link meant for a new window, within the folder: followed here.
        doc->ChangeMode(1);
        doc->ChangeMode(2);
        QVERIFY(loaded.wait(20000));
        navigations.clear();
        click("newWindow");
        QTRY_COMPARE_WITH_TIMEOUT(page->url(), QUrl::fromLocalFile(site("next.html")), 20000);
        QVERIFY(f.ui().opened.isEmpty());
        QCOMPARE(m_listener.connections, 0);
    }

    // The page process dies (killed, out of memory): the document goes
    // back to source view and the user is told; the next preview works.
    void previewStopsWhenItsPageProcessDies()
    {
        CDocument *doc = preview(site("next.html"));
        QVERIFY(doc);
        QSignalSpy back(doc, &CDocument::viewModeChanged);
        const qint64 pid = doc->PreviewWB()->page()->renderProcessPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.ui().messages.size(), 1, 20000);
        const MessageRequest &message = f.ui().lastMessage();
        QCOMPARE(message.icon, MsgIcon::Critical);
        QCOMPARE(message.title, QStringLiteral("Preview stopped"));
        QCOMPARE(message.text, "The browser showing the preview of [" + site("next.html")
                                   + "] has stopped.\r\nThe document is back in source view; its text is as it was.");
        QCOMPARE(f.ui().log, QStringList({"beep", "msgbox Preview stopped"}));
        QCOMPARE(doc->ViewMode(), 1);
        QCOMPARE(back.size(), 1);
        QVERIFY(doc->SourceRTB()->isVisible());
        QVERIFY(!doc->PreviewWB()->isVisible());

        doc->ChangeMode(2);
        QSignalSpy loaded(doc->PreviewWB(), &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(evaluate(doc->PreviewWB()->page(), "document.body.textContent").toString().trimmed(), QStringLiteral("next page"));
        QCOMPARE(f.ui().messages.size(), 1);
    }

    // An engine that cannot start would end the editor: the document stays
    // in source view, no browser is made and the user is told why.
    void previewOfAnEngineThatCannotStart()
    {
        const QByteArray saved = qgetenv("QTWEBENGINEPROCESS_PATH");
        const QString missing = f.dir().filePath("no/QtWebEngineProcess");
        qputenv("QTWEBENGINEPROCESS_PATH", missing.toLocal8Bit());
        CDocument *doc = f.open(site("next.html"));
        doc->ChangeMode(2);
        if (saved.isNull())
            qunsetenv("QTWEBENGINEPROCESS_PATH");
        else
            qputenv("QTWEBENGINEPROCESS_PATH", saved);
        QCOMPARE(doc->ViewMode(), 1);
        QVERIFY(!doc->PreviewWB());
        QVERIFY(doc->SourceRTB()->isVisible());
        QCOMPARE(f.ui().log, QStringList({"beep", "msgbox Preview unavailable"}));
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(f.ui().lastMessage().text, "The preview cannot be shown. The browser engine's helper program "
                                                + missing + " was not found.\r\nThe document stays in source view.");

        // Where it can start, the preview comes.
        doc->ChangeMode(2);
        QCOMPARE(doc->ViewMode(), 2);
        QVERIFY(doc->PreviewWB());
        QCOMPARE(f.ui().messages.size(), 1);
    }
};

// As the editor's main() does: the engine is prepared before the
// application exists.
int main(int argc, char *argv[])
{
    preparePreviewEngine();
    QApplication app(argc, argv);
    TestPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_preview.moc"
