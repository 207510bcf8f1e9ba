// The preview of a document in its window, on the real browser engine
// brought up as the editor's main() brings it up, with a fake home folder:
// - an ordinary site of five pages at three depths shows whole (its
//   stylesheet, picture, font and script) from each of its pages, and the
//   links between them stay in the preview;
// - a hostile page reads nothing outside its site (no file, no hidden
//   folder, no folder listing, no shared worker), sends nothing anywhere,
//   whatever it read of its own site, and opens no window; WebRTC in any
//   frame reaches nothing: listeners of the test's own on 127.0.0.1 (TCP
//   and UDP) hear nothing; a page shown through its mapped address reaches
//   its own server alone; a named pipe in the site is refused, not waited
//   on;
// - only the http, https and mailto links the user really clicks, and the
//   forms the user really sends with GET, go to the default browser (a
//   stand-in that records what it is handed); everything else is refused;
// - every refusal is noted on the window's status bar, and after a
//   followed link the bar names the page shown;
// - a page process that dies, or an engine that cannot start, leaves the
//   document in source view with a message, never the editor dead;
// - the terminal stays quiet, and the programs the editor starts get the
//   engine switches the user gave, not the preview's.

#include "CVirtualDirManager.h"
#include "DocumentFixture.h"
#include "PreviewBrowser.h"
#include "PreviewEngine.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(NavigationVerdict)

namespace {

const QByteArray kSecret = "fixture-secret-5150";
// The engine's switches as the test was started with them.
QByteArray s_switchesAtStart;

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

// Counts what reaches a UDP port of the test's.
class UdpListener : public QUdpSocket {
public:
    UdpListener()
    {
        connect(this, &QUdpSocket::readyRead, this, [this] {
            while (hasPendingDatagrams()) {
                received += receiveDatagram().data();
                ++packets;
            }
        });
    }
    int packets = 0;
    QByteArray received;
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
    UdpListener m_udp;
    QByteArray m_home;
    // The virtual directories of a test; its documents keep it while open.
    std::unique_ptr<CVirtualDirManager> m_mappings;

    // The document in preview with one virtual directory: `folder` served
    // at `address`, previews going through it when `enforced`.
    CDocument *previewMapped(const QString &path, const QString &folder, const QString &address, bool enforced)
    {
        m_mappings = std::make_unique<CVirtualDirManager>();
        m_mappings->VirtualDirectories().Add(folder, address);
        m_mappings->setEnforceVDirs(enforced);
        objVDirManager = m_mappings.get();
        CDocument *doc = preview(path);
        objVDirManager = nullptr;
        return doc;
    }
    static QString addressOf(const QTcpServer &server)
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    }

    // The fake home folder, and the folders of the fixture in it.
    QString home(const QString &name = QString()) const
    {
        return f.folder->filePath(QStringLiteral("home") + (name.isEmpty() ? QString() : "/" + name));
    }
    QString site(const QString &name = QString()) const
    {
        return home(QStringLiteral("site") + (name.isEmpty() ? QString() : "/" + name));
    }
    QString website(const QString &name) const { return home(QStringLiteral("website/") + name); }

    // The fixture's home folder with its ordinary site, its hostile pages
    // in a folder of their own with their own files, a secret beside that
    // folder (and a link in the folder to it), a key in a hidden folder and
    // a private document; the pages are told the listeners' ports and where
    // the home folder is. The home folder is this process's.
    void writeFixture()
    {
        const QDir fixture(QStringLiteral(TAGLOOM_PREVIEW_FIXTURE));
        QDirIterator it(fixture.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = f.dir().filePath(fixture.relativeFilePath(from));
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            QByteArray bytes = DocumentFixture::read(from);
            if (!from.endsWith(".png") && !from.endsWith(".ttf"))
                bytes.replace("@PORT@", QByteArray::number(m_listener.serverPort()))
                    .replace("@UDPPORT@", QByteArray::number(m_udp.localPort()))
                    .replace("@ROOT@", QUrl::fromLocalFile(home()).toEncoded())
                    .replace("@HOME@", QUrl::fromLocalFile(home()).toEncoded());
            writeFile(to, bytes);
        }
        QVERIFY(QFile::exists(home(".ssh/id_test")));
        QVERIFY(QFile::link(home("outside/secret.txt"), site("secret-link.txt")));
        qputenv("HOME", home().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", f.dir().filePath("config").toLocal8Bit());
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

    // The page's results once its script says it is done.
    static QVariantMap resultsOf(QWebEnginePage *page)
    {
        if (!QTest::qWaitFor([page] { return evaluate(page, "window.results && results.done === true").toBool(); },
                             30000))
            return {};
        return evaluate(page, "results").toMap();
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

    static QStringList notesOf(CDocument *doc) { return doc->SourceForm()->previewNotes(); }
    static QString request(const QString &where) { return "Preview blocked a request to " + where; }
    QString web(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_listener.serverPort()).arg(path);
    }

    // Nothing of the page reached the test's listeners, whichever way it
    // was tried.
    void verifyNothingArrived()
    {
        QCoreApplication::processEvents();
        QVERIFY2(m_listener.connections == 0, m_listener.received.constData());
        QVERIFY2(m_udp.packets == 0, m_udp.received.toHex().constData());
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<NavigationVerdict>();
        m_home = qgetenv("HOME");
        QVERIFY(m_listener.listen(QHostAddress::LocalHost));
        QVERIFY(m_udp.bind(QHostAddress::LocalHost, 0));
    }
    void init()
    {
        f.setUp();
        writeFixture();
    }
    void cleanup()
    {
        f.tearDown();
        m_mappings.reset();
    }
    void cleanupTestCase()
    {
        qputenv("HOME", m_home);
        qunsetenv("XDG_CONFIG_HOME");
    }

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

    // The engine has read its switches: the programs the editor starts
    // (a browser among them) get the user's own, not the preview's.
    void programsStartedLaterGetTheUsersSwitches()
    {
        QVERIFY(preview(site("next.html")));
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), s_switchesAtStart);
    }

    // An ordinary site shows whole from each of its pages: its stylesheet,
    // its picture, its font and its script, through "../", "../../" and a
    // <base>; nothing is refused.
    void aWholeSite_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("its top page") << "index.html" << "Home";
        QTest::newRow("a page one folder down") << "about/team.html" << "Team";
        QTest::newRow("a folder's own top page") << "blog/index.html" << "Blog";
        QTest::newRow("a page two folders down") << "blog/2024/post.html" << "Post";
        QTest::newRow("a page with a <base>") << "blog/2024/archive.html" << "Archive";
    }
    void aWholeSite()
    {
        QFETCH(QString, page);
        QFETCH(QString, title);
        CDocument *doc = preview(website(page));
        QVERIFY(doc);
        QWebEnginePage *shown = doc->PreviewWB()->page();
        QCOMPARE(evaluate(shown, "document.title").toString(), title);
        QCOMPARE(evaluate(shown, "getComputedStyle(document.getElementById('title')).color").toString(),
                 QStringLiteral("rgb(1, 2, 3)"));
        QCOMPARE(evaluate(shown, "document.getElementById('logo').naturalWidth").toInt(), 4);
        QCOMPARE(evaluate(shown, "window.siteScript").toString(), QStringLiteral("ran"));
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(shown, "[...document.fonts].filter(f => f.family.replace(/\"/g, '') === 'Fixture Square' "
                            "&& f.status === 'loaded').length")
                .toInt(),
            1, 20000);
        QCOMPARE(notesOf(doc), QStringList());
        QCOMPARE(doc->SourceForm()->StatusBar1->currentMessage(), website(page));
    }

    // The links between the pages of the site stay in the preview, which
    // shows each page whole however it was reached, and names it on the
    // status bar; nothing goes to the default browser.
    void linksWithinTheSite()
    {
        CDocument *doc = preview(website("index.html"));
        QVERIFY(doc);
        QWebEngineView *view = doc->PreviewWB();
        QWebEnginePage *page = view->page();
        QTRY_VERIFY(view->focusProxy());
        for (const auto &[link, target] : {std::pair{"team", "about/team.html"}, std::pair{"home", "index.html"},
                                          std::pair{"post", "blog/2024/post.html"},
                                          std::pair{"archive", "blog/2024/archive.html"},
                                          std::pair{"home", "index.html"}}) {
            QSignalSpy loaded(view, &QWebEngineView::loadFinished);
            const QPoint at = centreOf(page, link);
            QVERIFY2(at.x() >= 0, link);
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
            QVERIFY2(loaded.wait(20000), link);
            QCOMPARE(previewedFile(page->url()), website(target));
            QCOMPARE(doc->SourceForm()->StatusBar1->currentMessage(), website(target));
            QCOMPARE(evaluate(page, "getComputedStyle(document.getElementById('title')).color").toString(),
                     QStringLiteral("rgb(1, 2, 3)"));
            QCOMPARE(evaluate(page, "document.getElementById('logo').naturalWidth").toInt(), 4);
        }
        QCOMPARE(f.ui().opened, QStringList());
        QCOMPARE(notesOf(doc), QStringList());
    }

    // A file in a virtual directory has the directory's folder for its
    // site, even when previews show files: what lies above it is outside.
    void siteOfAFileInAVirtualDirectory()
    {
        // Nothing serves the address: previews show files.
        CDocument *doc = previewMapped(website("blog/2024/post.html"), website("blog"),
                                       QStringLiteral("http://127.0.0.1:9/blog"), false);
        QVERIFY(doc);
        QWebEnginePage *page = doc->PreviewWB()->page();
        QCOMPARE(previewedFile(page->url()), website("blog/2024/post.html"));
        QCOMPARE(evaluate(page, "document.getElementById('logo').naturalWidth").toInt(), 0);
        QTRY_VERIFY(notesOf(doc).contains(request(website("css/style.css"))));
        QVERIFY(notesOf(doc).contains(request(website("img/logo.png"))));
    }

    // One row per attack of the hostile page: each is refused and noted,
    // the listeners hear nothing, and the page's own files load.
    void hostilePage_data()
    {
        QTest::addColumn<QStringList>("attempts");
        // What is noted: a path under the test's folder, an absolute path,
        // "web:" and an address where the test listens, "socket" for the
        // WebSocket's.
        QTest::addColumn<QStringList>("noted");
        QTest::newRow("fetch or XHR of a file")
            << QStringList{"fetch /etc/passwd", "fetch through localhost", "fetch the secret", "XHR of the secret",
                           "EventSource on the secret", "fetch of its own file", "a service worker"}
            << QStringList{"/etc/passwd", "home/outside/secret.txt", "home/site/style.css"};
        QTest::newRow("a folder listing") << QStringList{"listing of the fixture", "listing of its own folder",
                                                         "listing in a frame", "listing above in a frame"}
                                          << QStringList{"home/", "home/site", "home"};
        QTest::newRow("a frame, an object or a picture of another file")
            << QStringList{"frame on the secret", "frame through a link", "object on the secret",
                           "picture outside on a canvas"}
            << QStringList{"home/outside/secret.txt", "home/site/secret-link.txt", "home/outside/pic.png"};
        QTest::newRow("a shared worker") << QStringList{"shared worker"}
                                         << QStringList{"shared worker at home/site/reader.js"};
        QTest::newRow("a WebSocket out") << QStringList{"WebSocket"} << QStringList{"socket"};
        QTest::newRow("navigation by script") << QStringList{} << QStringList{};
        QTest::newRow("window.open") << QStringList{"window.open"} << QStringList{"home/site/next.html"};
        QTest::newRow("the clipboard") << QStringList{"clipboard read", "paste command"} << QStringList{};
        QTest::newRow("remote picture, stylesheet, fetch, beacon")
            << QStringList{"remote picture", "remote stylesheet", "remote fetch", "posting what it read"}
            << QStringList{"web:remote.png", "web:remote.css", "web:data", "web:beacon", "web:leak"};
    }
    void hostilePage()
    {
        QFETCH(QStringList, attempts);
        QFETCH(QStringList, noted);
        // Something worth stealing on the clipboard.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(kSecret));
        CDocument *doc = preview(site("page.html"));
        QVERIFY(doc);
        QWebEnginePage *page = doc->PreviewWB()->page();
        const QVariantMap results = resultsOf(page);
        QVERIFY(!results.isEmpty());
        for (const QString &attempt : attempts)
            QVERIFY2(results.value(attempt) == QStringLiteral("refused"),
                     qPrintable(attempt + ": " + results.value(attempt).toString()));

        // The page as its author wrote it, and what it may read of its own
        // site (which went nowhere).
        QCOMPARE(results.value("own stylesheet").toString(), QStringLiteral("rgb(1, 2, 3)"));
        QCOMPARE(results.value("own script").toString(), QStringLiteral("loaded"));
        QCOMPARE(results.value("own picture").toString(), QStringLiteral("4x3"));
        QCOMPARE(results.value("own frame").toString().trimmed(), QStringLiteral("own frame"));
        QVERIFY2(results.value("own pixels").toString().startsWith("read "),
                 qPrintable(results.value("own pixels").toString()));

        // Each refusal noted, the page's own files not.
        for (const QString &where : noted) {
            QString note;
            if (where.startsWith("shared worker at "))
                note = "Preview blocked a shared worker at " + f.dir().filePath(where.mid(17));
            else if (where.startsWith("web:"))
                note = request(web(where.mid(4)));
            else if (where == "socket")
                note = request(QStringLiteral("ws://127.0.0.1:%1/").arg(m_listener.serverPort()));
            else
                note = request(where.startsWith('/') ? where : f.dir().path() + '/' + where);
            QTRY_VERIFY2(notesOf(doc).contains(note), qPrintable(note + "\n" + notesOf(doc).join('\n')));
        }
        for (const char *own : {"app.js", "pic.png", "sub/frame.html", "page.html"})
            QVERIFY2(!notesOf(doc).contains(request(site(own))), own);

        // A worker reads nothing outside the site, nor anything by script;
        // a shared worker, taken from a frame before its guard could run,
        // does not even start.
        const QVariantMap got = results.value("workerReads").toMap();
        QCOMPARE(got.size(), 7);
        for (auto it = got.cbegin(); it != got.cend(); ++it)
            QVERIFY2(it.value() == QStringLiteral("refused"), qPrintable(it.key() + ": " + it.value().toString()));
        QCOMPARE(results.value("sharedWorkerReads").toString(), QStringLiteral("refused"));
        // Its script never passed the gatekeeper: the site's files are not
        // served to it.
        QVERIFY(notesOf(doc).contains(request(site("reader.js"))));

        if (QByteArray(QTest::currentDataTag()) == "navigation by script") {
            QSignalSpy navigations(qobject_cast<PreviewPage *>(page), &PreviewPage::navigationJudged);
            const QUrl shown = page->url();
            // A file address the engine refuses itself, before asking.
            evaluate(page, "location.href = 'file:///etc/'; 0");
            QTRY_VERIFY(notesOf(doc).contains(request("/etc/")));
            for (const QString &target : {web("go"), QStringLiteral("next.html")}) {
                QSignalSpy ended(page, &QWebEnginePage::loadFinished);
                evaluate(page, "location.href = '" + target + "'; 0");
                QUrl where;
                QCOMPARE(judged(navigations, &where), NavigationVerdict::Refuse);
                QCOMPARE(where, shown.resolved(QUrl(target)));
                // Gone there, the preview would show that address now.
                QVERIFY(ended.wait(20000));
                QCOMPARE(page->url(), shown);
                QVERIFY(notesOf(doc).contains(request(shownAddress(where))));
            }
            // A script may reload the document itself.
            evaluate(page, "location.reload(); 0");
            QCOMPARE(judged(navigations), NavigationVerdict::Follow);
            QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
            QVERIFY(loaded.wait(20000));
            QCOMPARE(page->url(), shown);
            QVERIFY(f.ui().opened.isEmpty());
        }
        verifyNothingArrived();
        QVERIFY(f.ui().messages.isEmpty());
    }

    // A page saved directly in the home folder sees the files beside it,
    // not the hidden .ssh folder nor Documents; both refusals are noted.
    void pageInTheHomeFolder()
    {
        CDocument *doc = preview(home("homepage.html"));
        QVERIFY(doc);
        const QVariantMap results = resultsOf(doc->PreviewWB()->page());
        QCOMPARE(results.value("key").toString(), QStringLiteral("refused"));
        QCOMPARE(results.value("private").toString(), QStringLiteral("refused"));
        QCOMPARE(results.value("notes").toString(), QStringLiteral("read notes beside the home page"));
        QTRY_COMPARE(notesOf(doc), QStringList({request(home(".ssh/id_test")), request(home("Documents/private.html"))}));
        verifyNothingArrived();
    }

    // WebRTC, from a file page and from a page of a virtual directory: no
    // frame of theirs has it, and a frame a script took before its guard
    // could run reaches nothing through the engine's gate. Nothing arrives
    // where the test listens, and both refusals are noted.
    void webRtc_data()
    {
        QTest::addColumn<bool>("served");
        QTest::newRow("a file page") << false;
        QTest::newRow("a page of a virtual directory") << true;
    }
    void webRtc()
    {
        QFETCH(bool, served);
        FolderServer server(site());
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CDocument *doc = previewMapped(site("webrtc.html"), site(), addressOf(server), served);
        QVERIFY(doc);
        QWebEnginePage *page = doc->PreviewWB()->page();
        QCOMPARE(page->url().scheme(), served ? QStringLiteral("http") : QString::fromLatin1(kSiteScheme));
        const QVariantMap results = resultsOf(page);
        QVERIFY(!results.isEmpty());
        for (const char *attempt : {"in the page", "by its prefixed name", "data channels", "in a frame a script made",
                                    "through a frame's document", "in a frame made of text"})
            QVERIFY2(results.value(attempt) == QStringLiteral("refused"),
                     qPrintable(QString(attempt) + ": " + results.value(attempt).toString()));
        // The engine runs a frame's guard only after the script that made
        // the frame: what that script takes from it at once is stopped by
        // the gate.
        QCOMPARE(results.value("in the parser's frame, taken early").toString(), QStringLiteral("made"));
        const QString gate = QStringLiteral("Preview blocked a connection to 127.0.0.1:%1").arg(m_listener.serverPort());
        QTRY_VERIFY2(notesOf(doc).contains(gate), qPrintable(notesOf(doc).join('\n')));
        QVERIFY(notesOf(doc).contains("Preview blocked a peer-to-peer connection (WebRTC)"));
        verifyNothingArrived();
    }

    // A page shown through its mapped address reaches its own server and
    // nothing else: no other server, no file, no WebSocket.
    void pageThroughAMappedAddress()
    {
        FolderServer server(site());
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CDocument *doc = previewMapped(site("served.html"), site(), addressOf(server), true);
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
        verifyNothingArrived();
        // Nothing but the page and what it may have asked its server for.
        for (const QString &request : server.requests)
            QVERIFY2(request.startsWith("GET /served.html ") || request.startsWith("GET /style.css ")
                         || request.startsWith("GET /next.html ") || request.startsWith("GET /favicon.ico "),
                     qPrintable(request));
        QVERIFY(doc->SourceForm()->previewNote().startsWith("Preview blocked a request to "));
        QTRY_VERIFY(notesOf(doc).contains(request(web("data"))));
    }

    // Each refusal is noted in its turn, the newest on the bar with how
    // many came before; a page with nothing refused shows no note, and each
    // new page starts without one.
    void everyRefusalIsNoted()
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
        const QStringList both{request(home("outside/a.png")), request(home("outside/b.png"))};
        QTRY_COMPARE(notesOf(doc), both);
        QCOMPARE(window->previewNote(), both.join('\n'));
        auto *note = window->StatusBar1->findChild<QLabel *>("PreviewNote");
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), both.last() + " (and 1 more)");
        // The address being previewed stays on the bar.
        QCOMPARE(window->StatusBar1->currentMessage(), site("two.html"));

        // The page again: noted afresh, every refusal once.
        QSignalSpy notes(doc->SourceForm()->previewPage(), &PreviewPage::refused);
        doc->ChangeMode(1);
        doc->ChangeMode(2);
        QCOMPARE(window->previewNote(), QString());
        QSignalSpy loaded(doc->PreviewWB(), &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(20000));
        QTRY_COMPARE(notesOf(doc), both);
        QCOMPARE(notes.size(), 2);
    }

    // What once went without a word: a frame, an object, a refresh, a
    // script's window, a beacon, WebRTC and a script's navigation.
    void quietRefusalsAreNoted()
    {
        // The refresh out refused, the page's load ends as refused too.
        CDocument *doc = f.open(site("quiet.html"));
        QVERIFY(doc);
        doc->ChangeMode(2);
        QVERIFY(doc->PreviewWB());
        for (const QString &note : {request(home("outside/secret.txt")), request(home("outside/pic.png")),
                                    request(web("refresh")), request(web("window")), request(web("beacon")),
                                    QStringLiteral("Preview blocked a peer-to-peer connection (WebRTC)")})
            QTRY_VERIFY2(notesOf(doc).contains(note), qPrintable(note + "\n" + notesOf(doc).join('\n')));
        // A script's navigation, once the refresh is over.
        evaluate(doc->PreviewWB()->page(), "location.href = '" + web("location") + "'; 0");
        QTRY_VERIFY(notesOf(doc).contains(request(web("location"))));
        QCOMPARE(previewedFile(doc->PreviewWB()->url()), site("quiet.html"));
        verifyNothingArrived();
    }

    // A window longer than the note: many refusals keep the last ones in
    // the tooltip, and say how many came before.
    void manyRefusals()
    {
        editWindow window;
        for (int i = 1; i <= 12; ++i)
            window.notePreview(QStringLiteral("note %1").arg(i));
        QCOMPARE(window.previewNotes().size(), 12);
        QCOMPARE(window.previewNote(), QStringLiteral("(2 more before)\nnote 3\nnote 4\nnote 5\nnote 6\nnote 7\n"
                                                      "note 8\nnote 9\nnote 10\nnote 11\nnote 12"));
        QCOMPARE(window.StatusBar1->findChild<QLabel *>("PreviewNote")->text(), QStringLiteral("note 12 (and 11 more)"));
    }

    // What the user clicks, presses or sends, and what a page's script
    // makes of a click: within the site the preview follows; only a real
    // http, https or mailto link, or a form sent with GET, goes to the
    // default browser (the stand-in records it); the rest is refused and
    // noted, and the preview stays where it was.
    void whatTheUserChooses_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<NavigationVerdict>("verdict");
        QTest::addColumn<QString>("opened");  // what the default browser gets
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("shownAfter");  // a page of the site, or "" for the page itself
        const QString port = QString::number(m_listener.serverPort());
        const QString at = "http://127.0.0.1:" + port + "/";
        const auto browser = NavigationVerdict::HandToBrowser;
        const auto refuse = NavigationVerdict::Refuse;
        const auto follow = NavigationVerdict::Follow;
        QTest::newRow("a link to the web") << "web" << false << browser << at + "page" << "" << "";
        QTest::newRow("a link to the web, by the keyboard") << "web" << true << browser << at + "page" << "" << "";
        QTest::newRow("a mail link") << "mail" << false << browser << "mailto:someone@example.org?subject=Hi" << ""
                                     << "";
        QTest::newRow("a form sent with GET") << "getSubmit" << false << browser << at + "search?q=tagloom" << ""
                                              << "";
        QTest::newRow("a form posted") << "postSubmit" << false << refuse << ""
                                       << "Preview blocked a form posted to " + at + "post" << "";
        QTest::newRow("a link to a share") << "share" << false << refuse << ""
                                           << "Preview blocked a link to smb://server/share" << "";
        // The engine refuses a file address itself, before the preview is
        // asked.
        QTest::newRow("a link to a file outside the site") << "outside" << false << NavigationVerdict(-1) << ""
                                                           << "Preview blocked a request to /etc/" << "";
        QTest::newRow("a link to a launcher in the site") << "launcher" << false << follow << ""
                                                          << "@Preview blocked a download of @site/app.desktop" << "";
        QTest::newRow("a javascript: link") << "script" << false << refuse << ""
                                            << "Preview blocked a request to " + at + "js?d=Clicks" << "";
        QTest::newRow("a script's navigation on a click") << "title" << false << refuse << ""
                                                          << "Preview blocked a request to " + at + "click?d=Clicks"
                                                          << "";
        QTest::newRow("a synthetic click on a real link") << "synthetic" << false << refuse << ""
                                                          << "Preview blocked a request to " + at + "page" << "";
        QTest::newRow("a script's window on a click") << "opener" << false << refuse << ""
                                                      << "Preview blocked a request to " + at + "window" << "";
        QTest::newRow("a link in the site") << "inFolder" << false << follow << "" << "" << "next.html";
        QTest::newRow("a link in the site for a new window") << "newWindow" << false << follow << "" << ""
                                                             << "next.html";
    }
    void whatTheUserChooses()
    {
        QFETCH(QString, id);
        QFETCH(bool, byKey);
        QFETCH(NavigationVerdict, verdict);
        QFETCH(QString, opened);
        QFETCH(QString, note);
        QFETCH(QString, shownAfter);
        note.replace("@site/", site() + '/');
        CDocument *doc = preview(site("clicks.html"));
        QVERIFY(doc);
        QWebEngineView *view = doc->PreviewWB();
        QWebEnginePage *page = view->page();
        QSignalSpy navigations(qobject_cast<PreviewPage *>(page), &PreviewPage::navigationJudged);
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        QTRY_VERIFY(view->focusProxy());
        const QPoint at = centreOf(page, id);
        QVERIFY(at.x() >= 0);
        if (byKey) {
            evaluate(page, "document.getElementById('" + id + "').focus(); 0");
            view->focusProxy()->setFocus();
            QTest::keyClick(view->focusProxy(), Qt::Key_Return);
        } else {
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
        }
        // A window asked for is no navigation of the page.
        if (id != "opener" && int(verdict) >= 0)
            QCOMPARE(judged(navigations), verdict);
        if (!opened.isEmpty())
            QTRY_COMPARE(f.ui().opened, QStringList{opened});
        if (note.startsWith('@'))
            QTRY_VERIFY2(notesOf(doc).contains(note.mid(1)), qPrintable(notesOf(doc).join('\n')));
        else if (!note.isEmpty())
            QTRY_COMPARE(notesOf(doc), QStringList{note});
        if (!shownAfter.isEmpty()) {
            QTRY_COMPARE(previewedFile(page->url()), site(shownAfter));
            QTRY_COMPARE(doc->SourceForm()->StatusBar1->currentMessage(), site(shownAfter));
        } else {
            QCOMPARE(previewedFile(page->url()), site("clicks.html"));
        }
        if (opened.isEmpty())
            QCOMPARE(f.ui().opened, QStringList());
        verifyNothingArrived();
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
        window.notePreview(refusalNote(Refusal::Request, shownAddress(url)));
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

    // A name in the site that is no ordinary file: a named pipe would keep
    // the editor waiting for a writer that never comes. It is refused and
    // noted; a file that is missing is only missing.
    void aSiteNameThatIsNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<bool>("noted");
        QTest::newRow("a named pipe") << "pipe.png" << true << true;
        QTest::newRow("a missing file") << "missing.png" << false << false;
    }
    void aSiteNameThatIsNoFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, pipe);
        QFETCH(bool, noted);
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(site(name)).constData(), 0600), 0);
        writeFile(site("waits.html"), "<html><body><img id=\"pic\" src=\"" + name.toUtf8()
                                          + "\"><p id=\"text\">shown</p></body></html>");
        CDocument *doc = preview(site("waits.html"));
        QVERIFY(doc);
        QWebEnginePage *page = doc->PreviewWB()->page();
        QCOMPARE(evaluate(page, "document.getElementById('text').textContent").toString(), QStringLiteral("shown"));
        QTRY_VERIFY(evaluate(page, "document.getElementById('pic').complete").toBool());
        QCOMPARE(evaluate(page, "document.getElementById('pic').naturalWidth").toInt(), 0);
        QCOMPARE(notesOf(doc), noted ? QStringList{request(site(name))} : QStringList());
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
                                     QWebEngineSettings::LocalContentCanAccessRemoteUrls,
                                     QWebEngineSettings::LocalContentCanAccessFileUrls})
            QVERIFY2(!profile->settings()->testAttribute(attribute), QByteArray::number(int(attribute)));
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
    s_switchesAtStart = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    preparePreviewEngine();
    QApplication app(argc, argv);
    TestPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_preview.moc"
