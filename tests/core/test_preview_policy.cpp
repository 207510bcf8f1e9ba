// What a previewed page may reach, decided on addresses alone: the
// requests a page's browser lets through, where a navigation goes, the
// switches the browser engine starts with and what keeps it from starting.

#include "PreviewEngine.h"
#include "PreviewPolicy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(NavigationVerdict)

namespace {

using Type = QWebEngineUrlRequestInfo::ResourceType;
using Nav = QWebEnginePage::NavigationType;

// The fixture's folder written into an address: "%1" is the folder.
QUrl at(const QString &pattern, const QString &folder)
{
    const QString text = pattern.contains(QLatin1String("%1")) ? pattern.arg(folder) : pattern;
    return text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text);
}

} // namespace

class TestPreviewPolicy : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString folder() const { return m_dir.path(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(folder() + "/site/sub"));
        QVERIFY(QDir().mkpath(folder() + "/site-other"));
        QVERIFY(QDir().mkpath(folder() + "/outside"));
        for (const char *name : {"site/page.html", "site/style.css", "site/sub/frame.html", "outside/secret.txt",
                                 "site-other/x.css"}) {
            QFile file(folder() + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Files under the folder that lead out of it.
        QVERIFY(QFile::link(folder() + "/outside/secret.txt", folder() + "/site/secret-link.txt"));
        QVERIFY(QFile::link(folder() + "/outside", folder() + "/site/way-out"));
        // A document that is itself a link to a file elsewhere.
        QVERIFY(QFile::link(folder() + "/outside/secret.txt", folder() + "/site/linked.html"));
    }

    // The requests a page shown from a file, or through a mapped address,
    // may make; and those of a page nobody shows.
    void requests_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("allowed");
        const QString page = QStringLiteral("%1/site/page.html");
        auto row = [](const char *name, const QString &document, const QString &request, Type type, bool allowed) {
            QTest::newRow(name) << document << request << int(type) << allowed;
        };
        row("own stylesheet", page, "%1/site/style.css", Type::ResourceTypeStylesheet, true);
        row("own script", page, "%1/site/app.js", Type::ResourceTypeScript, true);
        row("own picture with a query", page, "file://%1/site/pic.png?v=2", Type::ResourceTypeImage, true);
        row("own font", page, "%1/site/font.woff", Type::ResourceTypeFontResource, true);
        row("own media", page, "%1/site/clip.ogg", Type::ResourceTypeMedia, true);
        row("frame in a sub-folder", page, "%1/site/sub/frame.html", Type::ResourceTypeSubFrame, true);
        row("file not there yet", page, "%1/site/missing/new.css", Type::ResourceTypeStylesheet, true);
        row("top-level page in the folder", page, "%1/site/sub/frame.html", Type::ResourceTypeMainFrame, true);
        row("inline data", page, "data:image/png;base64,AAAA", Type::ResourceTypeImage, true);
        row("frame of a file outside", page, "%1/outside/secret.txt", Type::ResourceTypeSubFrame, false);
        row("up and out", page, "file://%1/site/../outside/secret.txt", Type::ResourceTypeStylesheet, false);
        row("link to a file outside", page, "%1/site/secret-link.txt", Type::ResourceTypeSubFrame, false);
        row("through a linked folder", page, "%1/site/way-out/secret.txt", Type::ResourceTypeScript, false);
        row("folder of a similar name", page, "%1/site-other/x.css", Type::ResourceTypeStylesheet, false);
        row("fetch of its own file", page, "%1/site/style.css", Type::ResourceTypeXhr, false);
        row("fetch of /etc/passwd", page, "file:///etc/passwd", Type::ResourceTypeXhr, false);
        row("folder listing", page, "%1/", Type::ResourceTypeXhr, false);
        row("beacon", page, "%1/site/page.html", Type::ResourceTypePing, false);
        row("unknown kind", page, "%1/site/style.css", Type::ResourceTypeUnknown, false);
        row("file on another host", page, "file://elsewhere%1/site/style.css", Type::ResourceTypeStylesheet, false);
        row("remote picture", page, "http://127.0.0.1:8080/x.png", Type::ResourceTypeImage, false);
        row("remote stylesheet", page, "https://example.org/x.css", Type::ResourceTypeStylesheet, false);
        row("WebSocket", page, "ws://127.0.0.1:8080/", Type::ResourceTypeWebSocket, false);
        row("top-level page outside", page, "%1/outside/secret.txt", Type::ResourceTypeMainFrame, false);
        const QString linked = QStringLiteral("%1/site/linked.html");
        row("linked document: itself", linked, linked, Type::ResourceTypeMainFrame, true);
        row("linked document: its folder's files", linked, "%1/site/style.css", Type::ResourceTypeStylesheet, true);
        row("linked document: fetch of itself", linked, linked, Type::ResourceTypeXhr, false);
        row("linked document: the folder of its file", linked, "%1/outside/other.css", Type::ResourceTypeStylesheet,
            false);

        const QString server = QStringLiteral("http://127.0.0.1:8080/site/page.asp");
        row("server: stylesheet", server, "http://127.0.0.1:8080/style.css", Type::ResourceTypeStylesheet, true);
        row("server: its scripts reach it", server, "http://127.0.0.1:8080/api?q=1", Type::ResourceTypeXhr, true);
        row("server: other port", server, "http://127.0.0.1:8081/x.png", Type::ResourceTypeImage, false);
        row("server: other scheme", server, "https://127.0.0.1:8080/x.png", Type::ResourceTypeImage, false);
        row("server: other name", server, "http://localhost:8080/x.png", Type::ResourceTypeImage, false);
        row("server: a local file", server, "file:///etc/passwd", Type::ResourceTypeImage, false);
        row("server: WebSocket to it", server, "ws://127.0.0.1:8080/", Type::ResourceTypeWebSocket, false);
        row("server: secure WebSocket", server, "wss://127.0.0.1:8080/", Type::ResourceTypeWebSocket, false);
        row("server: default port written", "http://example.org/page.html", "http://example.org:80/x.css",
            Type::ResourceTypeStylesheet, true);

        row("nobody's page", "", "%1/site/style.css", Type::ResourceTypeStylesheet, false);
        row("an address of no kind", "mailto:a@example.org", "%1/site/style.css", Type::ResourceTypeStylesheet,
            false);
    }
    void requests()
    {
        QFETCH(QString, document);
        QFETCH(QString, request);
        QFETCH(int, type);
        QFETCH(bool, allowed);
        const PreviewScope scope(document.isEmpty() ? QUrl() : at(document, folder()));
        QCOMPARE(scope.allows(at(request, folder()), Type(type)), allowed);
    }

    // Where a navigation goes: the user's links within the reach stay in
    // the preview, those outside go to the default browser; what no user
    // asked for goes nowhere but to the document itself.
    void navigations_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<NavigationVerdict>("verdict");
        const QString page = QStringLiteral("%1/site/page.html");
        const QString next = QStringLiteral("%1/site/sub/frame.html");
        const auto follow = NavigationVerdict::Follow;
        const auto browser = NavigationVerdict::HandToBrowser;
        const auto refuse = NavigationVerdict::Refuse;
        auto row = [&](const char *name, const QString &document, const QString &target, Nav type, bool mainFrame,
                       bool byUser, NavigationVerdict verdict, const QString &shown = QString()) {
            QTest::newRow(name) << document << (shown.isEmpty() ? document : shown) << target << int(type)
                                << mainFrame << byUser << verdict;
        };
        row("the document, loaded by the editor", page, page, Nav::NavigationTypeTyped, true, false, follow);
        row("the document again, by a script", page, page, Nav::NavigationTypeLinkClicked, true, false, follow);
        row("a part of the document", page, "file://%1/site/page.html#part", Nav::NavigationTypeLinkClicked, true,
            false, follow);
        row("user's link in the folder", page, next, Nav::NavigationTypeLinkClicked, true, true, follow);
        row("user's form in the folder", page, next, Nav::NavigationTypeFormSubmitted, true, true, follow);
        row("script to a page in the folder", page, next, Nav::NavigationTypeLinkClicked, true, false, refuse);
        row("refresh to a page in the folder", page, next, Nav::NavigationTypeOther, true, false, refuse);
        row("typed elsewhere (a drop)", page, next, Nav::NavigationTypeTyped, true, true, refuse);
        row("user's link to /etc", page, "file:///etc/", Nav::NavigationTypeLinkClicked, true, true, browser);
        row("user's link to the web", page, "http://example.org/", Nav::NavigationTypeLinkClicked, true, true,
            browser);
        row("user's link in a frame to the web", page, "http://example.org/", Nav::NavigationTypeLinkClicked, false,
            true, browser);
        row("script to /etc", page, "file:///etc/", Nav::NavigationTypeLinkClicked, true, false, refuse);
        row("script to the web", page, "http://example.org/", Nav::NavigationTypeOther, true, false, refuse);
        row("script's form to the web", page, "http://example.org/", Nav::NavigationTypeFormSubmitted, true, false,
            refuse);
        row("own frame loading", page, next, Nav::NavigationTypeOther, false, false, follow);
        row("frame of a file outside", page, "%1/outside/secret.txt", Nav::NavigationTypeOther, false, false, refuse);
        row("blank frame", page, "about:blank", Nav::NavigationTypeOther, false, false, follow);
        row("blank page", page, "about:blank", Nav::NavigationTypeOther, true, false, refuse);
        row("back to a page in the folder", page, next, Nav::NavigationTypeBackForward, true, false, follow);
        row("back out of the folder", page, "file:///etc/", Nav::NavigationTypeBackForward, true, false, refuse);
        row("reload of the page followed", page, next, Nav::NavigationTypeReload, true, false, follow, next);
        row("reload to another page", page, "%1/site/other.html", Nav::NavigationTypeReload, true, false, refuse,
            next);

        const QString server = QStringLiteral("http://127.0.0.1:8080/site/page.asp");
        row("server: user's link on it", server, "http://127.0.0.1:8080/other.asp", Nav::NavigationTypeLinkClicked,
            true, true, follow);
        row("server: its redirect on it", server, "http://127.0.0.1:8080/site/", Nav::NavigationTypeRedirect, true,
            false, follow);
        row("server: redirect elsewhere", server, "http://example.org/", Nav::NavigationTypeRedirect, true, false,
            refuse);
        row("server: user's link to a file", server, "file:///etc/", Nav::NavigationTypeLinkClicked, true, true,
            browser);
    }
    void navigations()
    {
        QFETCH(QString, document);
        QFETCH(QString, shown);
        QFETCH(QString, target);
        QFETCH(int, type);
        QFETCH(bool, mainFrame);
        QFETCH(bool, byUser);
        QFETCH(NavigationVerdict, verdict);
        const PreviewScope scope(at(document, folder()));
        QCOMPARE(judgeNavigation(scope, at(shown, folder()), at(target, folder()), Nav(type), mainFrame, byUser),
                 verdict);
    }

    // The document as the editor asks for it and as the engine reports it
    // back (encoded) is the same page: its own navigation goes through.
    void documentAddressAsTheEngineWritesIt_data()
    {
        QTest::addColumn<QUrl>("asked");
        QTest::addColumn<QUrl>("reported");
        QTest::newRow("file with blanks") << QUrl::fromLocalFile("/tmp/a b/my page.html")
                                          << QUrl("file:///tmp/a%20b/my%20page.html");
        QTest::newRow("file with accents") << QUrl::fromLocalFile(QString::fromUtf8("/tmp/s\u00fcd/\u00e9t\u00e9.html"))
                                           << QUrl("file:///tmp/s%C3%BCd/%C3%A9t%C3%A9.html");
        QTest::newRow("mapped address with blanks") << QUrl::fromUserInput("http://127.0.0.1:9/site/my page.html")
                                                    << QUrl("http://127.0.0.1:9/site/my%20page.html");
        QTest::newRow("mapped address, host in capitals") << QUrl::fromUserInput("http://LocalHost:9/Site/a.html")
                                                          << QUrl("http://localhost:9/Site/a.html");
    }
    void documentAddressAsTheEngineWritesIt()
    {
        QFETCH(QUrl, asked);
        QFETCH(QUrl, reported);
        const PreviewScope scope(asked);
        QVERIFY(samePage(asked, reported));
        QCOMPARE(judgeNavigation(scope, QUrl(), reported, Nav::NavigationTypeTyped, true, false),
                 NavigationVerdict::Follow);
        QVERIFY(scope.allows(reported, Type::ResourceTypeMainFrame));
    }

    // As root the engine gets its no-sandbox switch, added to whatever the
    // user gives; its log is kept to fatal errors unless the user says
    // otherwise.
    void engineSwitches_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("switches");
        QTest::newRow("root, nothing given") << "" << true << "--no-sandbox --log-level=3";
        QTest::newRow("user, nothing given") << "" << false << "--log-level=3";
        QTest::newRow("root, switches given") << "--disable-gpu" << true << "--disable-gpu --no-sandbox --log-level=3";
        QTest::newRow("root, the switch given") << "--no-sandbox --disable-gpu" << true
                                                << "--no-sandbox --disable-gpu --log-level=3";
        QTest::newRow("user's own log level") << "--log-level=0" << false << "--log-level=0";
        QTest::newRow("user's own logging") << "--enable-logging=stderr --v=1" << true
                                            << "--enable-logging=stderr --v=1 --no-sandbox";
        QTest::newRow("blanks around") << "  --disable-gpu   " << false << "  --disable-gpu --log-level=3";
        QTest::newRow("blanks only") << "   " << true << "--no-sandbox --log-level=3";
        // The engine reads words between blanks: this is one word to it.
        QTest::newRow("a tab between") << "--disable-gpu\t--no-sandbox" << true
                                       << "--disable-gpu\t--no-sandbox --no-sandbox --log-level=3";
        QTest::newRow("a switch that only begins alike") << "--no-sandboxing" << true
                                                         << "--no-sandboxing --no-sandbox --log-level=3";
    }
    void engineSwitches()
    {
        QFETCH(QString, given);
        QFETCH(bool, root);
        QFETCH(QString, switches);
        QCOMPARE(previewEngineSwitches(given, root), switches);
    }

    // What keeps the engine from starting, told before it would end the
    // editor.
    void engineProblem_data()
    {
        QTest::addColumn<bool>("helperFound");
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("sandboxOff");
        QTest::addColumn<bool>("namespaces");
        QTest::addColumn<QString>("problem");
        const QString noHelper =
            QStringLiteral("The browser engine's helper program /opt/none/QtWebEngineProcess was not found.");
        const QString noNamespaces = QStringLiteral(
            "The browser engine needs user namespaces for its sandbox, and this system does not allow them.");
        QTest::newRow("all there") << true << false << false << true << "";
        QTest::newRow("no helper") << false << false << false << true << noHelper;
        QTest::newRow("no helper, as root") << false << true << true << true << noHelper;
        QTest::newRow("no namespaces") << true << false << false << false << noNamespaces;
        QTest::newRow("no namespaces, sandbox off") << true << false << true << false << "";
        QTest::newRow("no namespaces, as root") << true << true << false << false << "";
    }
    void engineProblem()
    {
        QFETCH(bool, helperFound);
        QFETCH(bool, root);
        QFETCH(bool, sandboxOff);
        QFETCH(bool, namespaces);
        QFETCH(QString, problem);
        PreviewEngineFacts facts;
        facts.helperFound = helperFound;
        facts.helperPath = QStringLiteral("/opt/none/QtWebEngineProcess");
        facts.runsAsRoot = root;
        facts.sandboxSwitchedOff = sandboxOff;
        facts.userNamespaces = namespaces;
        QCOMPARE(previewEngineProblem(facts), problem);
    }

    // The engine's helper is looked for where the engine looks: only the
    // variable's path when it is set.
    void engineProblemFollowsTheHelperVariable()
    {
        const QByteArray saved = qgetenv("QTWEBENGINEPROCESS_PATH");
        QVERIFY(previewEngineProblem().isEmpty());
        const QString missing = folder() + "/no/QtWebEngineProcess";
        qputenv("QTWEBENGINEPROCESS_PATH", missing.toLocal8Bit());
        const QString problem = previewEngineProblem();
        // A file that is no program is no helper either.
        qputenv("QTWEBENGINEPROCESS_PATH", QString(folder() + "/site/page.html").toLocal8Bit());
        const QString notAProgram = previewEngineProblem();
        if (saved.isNull())
            qunsetenv("QTWEBENGINEPROCESS_PATH");
        else
            qputenv("QTWEBENGINEPROCESS_PATH", saved);
        QCOMPARE(problem, "The browser engine's helper program " + missing + " was not found.");
        QVERIFY(notAProgram.contains("page.html was not found"));
    }
};


QTEST_GUILESS_MAIN(TestPreviewPolicy)
#include "test_preview_policy.moc"
