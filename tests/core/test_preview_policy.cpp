// What a previewed page may reach, decided on paths and addresses alone:
// the site of a document, the requests a page's browser lets through,
// where a navigation goes, the switches the browser engine starts with,
// its gate to the network and what keeps it from starting.

#include "PreviewEngine.h"
#include "PreviewPolicy.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks the preview policy's plain decisions and its SOCKS 5 gate with data-driven Qt Test cases.
// The decisions covered are a document's site root, which files a site holds, file types, site
// hosts and addresses, the requests and navigations a scope lets through, status-bar notes, the
// engine's switch strings and what stops the engine from starting. Most cases use a QTemporaryDir
// that initTestCase fills once. Row patterns use "%1" and "%h", which expand() rewrites into paths
// and at() turns into site addresses. Each *_data slot adds named rows, and its companion slot
// fetches one row and compares a single policy call with the expected value. The two metatype
// declarations let QTest columns hold NavigationVerdict and UserChoice values.
Q_DECLARE_METATYPE(NavigationVerdict)
Q_DECLARE_METATYPE(UserChoice)

namespace {

using Type = QWebEngineUrlRequestInfo::ResourceType;
using Nav = QWebEnginePage::NavigationType;

// A path or address of the fixture: "%1" is the test's folder, "%h" its
// fake home folder. A path (starting with "/") becomes the address of that
// file in `site`; "other:/path" the same path in another site.
QString expand(const QString &pattern, const QString &folder)
{
    // The pattern is const and QString::replace works in place, so the copy is needed. With folder
    // "/tmp/x", "%h/page.html" becomes "/tmp/x/home/page.html" and "%1/site" becomes
    // "/tmp/x/site"; an empty pattern stays empty.
    QString text = pattern;
    return text.replace(QLatin1String("%h"), folder + QLatin1String("/home")).replace(QLatin1String("%1"), folder);
}

QUrl at(const QString &pattern, const QString &folder, const PreviewSite &site)
{
    const QString text = expand(pattern, folder);
    if (text.startsWith(QLatin1Char('/')))
        return QUrl(QLatin1String(kSiteScheme) + QLatin1String("://") + site.host() + text);
    // "other:" is six characters, so mid(6) keeps the path's leading slash. The host is that of a
    // site rooted at the test folder itself, which differs from a row's site/ site, so the same
    // path lands on a foreign host.
    if (text.startsWith(QLatin1String("other:")))
        return QUrl(QLatin1String(kSiteScheme) + QLatin1String("://") + PreviewSite(folder, false).host() + text.mid(6));
    return QUrl(text);
}

} // namespace

// The QTemporaryDir member lives as long as the test object, so the tree that initTestCase builds
// is there for every test slot and goes away with the object.
class TestPreviewPolicy : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Every fixture path derives from this temporary folder; no case reads or writes the real home
    // folder.
    QString folder() const { return m_dir.path(); }
    // A fake home folder under the temporary folder. The landmarks and the "%h" patterns both
    // point here.
    QString home() const { return folder() + QStringLiteral("/home"); }

    // The scope a row names: "site" (the page's site is the folder
    // site/), "home" (a page directly in the fake home folder), "server"
    // (the document is an address), "" (nobody's page).
    PreviewScope scopeOf(const QString &kind, const QString &document) const
    {
        // The site is always folder/site with ownFilesOnly false, whatever document the row names.
        // The document path is expanded but is not checked against that site.
        if (kind == QLatin1String("site"))
            return PreviewScope(expand(document, folder()), PreviewSite(folder() + QStringLiteral("/site"), false));
        // The site is the fake home folder in own-files-only mode, which is what siteRoots expects
        // for a page lying directly in the home folder.
        if (kind == QLatin1String("home"))
            return PreviewScope(expand(document, folder()), PreviewSite(home(), true));
        // A server scope carries only the document's address. Its judgements compare scheme, host
        // and port, as the "server:" rows show.
        if (kind == QLatin1String("server"))
            return PreviewScope(QUrl(document));
        // A default scope is the "nobody's page" case; the row for it expects even a site file to
        // be refused.
        return PreviewScope();
    }

    // Lists the eight usual standard folders under the fake home, plus data/Docs outside home. The
    // extra entry lets the siteRoots rows check that a standard folder stops the climb wherever it
    // lives.
    SiteLandmarks landmarks() const
    {
        SiteLandmarks marks;
        // The home entry is the fake home, so the climb stops below it and a page directly in it
        // gets a site of its own files only.
        marks.home = home();
        for (const char *name : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Public", "Templates",
                                 "Videos"})
            marks.standardFolders << home() + QLatin1Char('/') + QLatin1String(name);
        // A standard folder that lies outside the home folder. The rows "a standard folder kept
        // elsewhere" and "beside a standard folder kept elsewhere" depend on it.
        marks.standardFolders << folder() + QStringLiteral("/data/Docs");
        return marks;
    }

    // Creates every missing parent folder first, because QFile will not create folders. Opening
    // with WriteOnly creates the file empty, or truncates it, and the file closes when it leaves
    // scope.
    static void touch(const QString &path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    // Runs once, before the first test slot. If this fails, Qt Test skips every test, so no row is
    // judged against a half-built tree.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tree mixes plain files with traps: hidden files and folders at several depths, a
        // sibling named "site-other" that shares site's prefix, and a home with .ssh, Documents
        // and a hidden .config site.
        for (const char *name : {"site/page.html", "site/style.css", "site/sub/frame.html", "site/.env",
                                 "site/.git/config", "site/sub/.secret", "outside/secret.txt", "site-other/x.css",
                                 "home/notes.txt", "home/.ssh/id_test", "home/Documents/private.html",
                                 "home/Documents/pics/a.png", "home/website/css/a.css", "home/website/.git/config",
                                 "home/website/.drafts/page.html", "home/.config/site/sub/page.html"})
            touch(folder() + '/' + name);
        // Files under the site that lead out of it, or in through a
        // hidden name.
        QVERIFY(QFile::link(folder() + "/outside/secret.txt", folder() + "/site/secret-link.txt"));
        // QFile::link makes symbolic links here. This one points a folder inside the site at the
        // outside folder, so "site/way-out/secret.txt" names a file outside.
        QVERIFY(QFile::link(folder() + "/outside", folder() + "/site/way-out"));
        // A hidden name that points at an ordinary site file. siteFiles expects it refused,
        // because the hidden name alone decides.
        QVERIFY(QFile::link(folder() + "/site/style.css", folder() + "/site/.alias.css"));
        // A plain name that points at the hidden .git folder. siteFiles expects "site/git/config"
        // refused.
        QVERIFY(QFile::link(folder() + "/site/.git", folder() + "/site/git"));
        // A document that is itself a link to a file elsewhere.
        QVERIFY(QFile::link(folder() + "/outside/secret.txt", folder() + "/site/linked.html"));
        // A folder of the site that is Documents.
        QVERIFY(QFile::link(home() + "/Documents", home() + "/website/linked-docs"));
        // Gives the website a plain-looking folder that really lies in Documents. siteFiles
        // expects "img/a.png" refused.
        QVERIFY(QFile::link(home() + "/Documents/pics", home() + "/website/img"));
    }

    // The site of a document: the folder of its virtual directory, else
    // the highest folder above it short of the home folder, a standard
    // folder or a top-level folder; a document directly in one of those
    // gets its own files only, one under a hidden folder its own folder.
    void siteRoots_data()
    {
        // The mapped column holds a virtual directory's folder; an empty string means the document
        // has none.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("mapped");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("ownFilesOnly");
        // The default argument leaves mapped empty, so only the last three rows spell it out.
        auto row = [](const char *name, const char *document, const char *root, bool ownFilesOnly,
                      const char *mapped = "") {
            QTest::newRow(name) << document << mapped << root << ownFilesOnly;
        };
        // For "%h/website/blog/post.html" the climb stops just below the home folder, giving
        // "%h/website", a folder its whole site shares.
        row("a site in the home folder", "%h/website/blog/post.html", "%h/website", false);
        row("deeper in the site", "%h/website/blog/2024/post.html", "%h/website", false);
        row("its top page", "%h/website/index.html", "%h/website", false);
        row("a shop in Documents", "%h/Documents/shop/a/b.html", "%h/Documents/shop", false);
        row("a folder in Downloads", "%h/Downloads/evil/a.html", "%h/Downloads/evil", false);
        // A document directly in the home folder gets the home folder as root, limited to its own
        // files.
        row("directly in the home folder", "%h/page.html", "%h", true);
        row("directly in Documents", "%h/Documents/page.html", "%h/Documents", true);
        row("directly in Desktop", "%h/Desktop/page.html", "%h/Desktop", true);
        row("a standard folder kept elsewhere", "%1/data/Docs/shop/x.html", "%1/data/Docs/shop", false);
        // Expects the root "%1/data/other", the folder just below the one that holds the standard
        // folder data/Docs.
        row("beside a standard folder kept elsewhere", "%1/data/other/site/x.html", "%1/data/other", false);
        // The test folder lies above the fake home, so a page directly in it is treated like one
        // in a fenced folder.
        row("a folder above the home folder", "%1/x.html", "%1", true);
        // Outside home the top-level folder /var is the fence, so the highest folder below it,
        // /var/www, is the root.
        row("outside home, a web server's", "/var/www/html/x.html", "/var/www", false);
        row("outside home, a site of its own", "/srv/site/a/b.html", "/srv/site", false);
        row("directly in a top-level folder", "/srv/x.html", "/srv", true);
        // A page in "/" gets "/" as its root, own files only, so the whole file system is never
        // offered as a site.
        row("directly in the root folder", "/x.html", "/", true);
        // Under a hidden folder the root is the document's own folder, not a higher one.
        row("under a hidden folder", "%h/.config/site/sub/page.html", "%h/.config/site/sub", false);
        row("in a hidden folder of a site", "%h/website/.drafts/page.html", "%h/website/.drafts", false);
        // The folder is a link to Documents, so the page counts as lying directly in a standard
        // folder. The root stays the link's own path, limited to own files.
        row("in a folder that is a link to Documents", "%h/website/linked-docs/page.html", "%h/website/linked-docs",
            true);
        // A virtual directory's folder wins over the climb, which would otherwise have given
        // "%h/website".
        row("a virtual directory's folder", "%h/website/blog/post.html", "%h/website/blog", false, "%h/website/blog");
        // Mapped to the home folder, the root is the home folder but not limited to own files,
        // unlike the row "directly in the home folder".
        row("a virtual directory of the home folder", "%h/website/post.html", "%h", false, "%h");
        // A relative path has no root, and its site is invalid.
        row("a relative path", "website/post.html", "", false);
    }
    void siteRoots()
    {
        QFETCH(QString, document);
        QFETCH(QString, mapped);
        QFETCH(QString, root);
        QFETCH(bool, ownFilesOnly);
        // Both the document and the mapped folder go through expand, and an empty mapped folder
        // stays empty.
        const PreviewSite site = previewSiteOf(expand(document, folder()), expand(mapped, folder()), landmarks());
        QCOMPARE(site.root(), expand(root, folder()));
        // Validity follows the expected root: only the relative-path row expects an invalid site.
        QCOMPARE(site.isValid(), !root.isEmpty());
        QCOMPARE(site.ownFilesOnly(), ownFilesOnly);
    }

    // The standard folders as the system names them: a user's folders of
    // other names are fences too.
    void siteRootsFollowTheSystemsNames()
    {
        // isNull tells an unset variable from one set to an empty string, so XDG_CONFIG_HOME can
        // be unset again afterwards instead of being left empty.
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        const QString fakeHome = folder() + "/named";
        // touch creates the config folder. The file it makes is then rewritten with the folder
        // names.
        touch(fakeHome + "/config/user-dirs.dirs");
        QFile dirs(fakeHome + "/config/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // Names Documents "Dokumente" and Desktop "Schreibtisch" in the user-dirs format, with
        // $HOME inside the quotes. Downloads is not named.
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        dirs.close();
        qputenv("HOME", fakeHome.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QString(fakeHome + "/config").toLocal8Bit());
        // ofThisUser reads the environment at this call, and each previewSiteOf call is made
        // before the variables are restored. The comparisons then run on values already taken, so
        // a failed check cannot leave the fake home set for later tests.
        const SiteLandmarks marks = SiteLandmarks::ofThisUser();
        const PreviewSite shop = previewSiteOf(fakeHome + "/Dokumente/shop/a/b.html", QString(), marks);
        const PreviewSite desk = previewSiteOf(fakeHome + "/Schreibtisch/page.html", QString(), marks);
        const PreviewSite downloads = previewSiteOf(fakeHome + "/Downloads/evil/a.html", QString(), marks);
        qputenv("HOME", savedHome);
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
        QCOMPARE(marks.home, fakeHome);
        QVERIFY2(marks.standardFolders.contains(fakeHome + "/Dokumente"), qPrintable(marks.standardFolders.join(' ')));
        // "Dokumente" acts as the documents folder, so the shop's root stops directly below it.
        QCOMPARE(shop.root(), fakeHome + "/Dokumente/shop");
        QCOMPARE(desk.root(), fakeHome + "/Schreibtisch");
        // A page directly in the renamed desktop folder is limited to its own files, as a page in
        // Desktop is in siteRoots.
        QVERIFY(desk.ownFilesOnly());
        // Downloads, though absent from the file, still yields the root Downloads/evil.
        QCOMPARE(downloads.root(), fakeHome + "/Downloads/evil");
    }

    // What of a site a page sees: files under it, not through a hidden
    // name nor a link out; of a site of its own files, those alone.
    void siteFiles_data()
    {
        // Each row builds a PreviewSite straight from a root and a mode, so these rows judge
        // holds() alone, apart from how roots are found.
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("ownFilesOnly");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("held");
        auto row = [](const char *name, const char *root, bool ownFilesOnly, const char *file, bool held) {
            QTest::newRow(name) << root << ownFilesOnly << file << held;
        };
        row("a stylesheet", "%h/website", false, "%h/website/css/a.css", true);
        // holds() works on the path: a file that does not exist yet under the root still counts as
        // held.
        row("a file not there yet", "%h/website", false, "%h/website/new/b.css", true);
        // The root folder is not one of its own files.
        row("the folder itself", "%h/website", false, "%h/website", false);
        // The path contains "..". After resolution it points into Documents, outside the root.
        row("up and out", "%h/website", false, "%h/website/../Documents/private.html", false);
        row("a hidden folder's file", "%h/website", false, "%h/website/.git/config", false);
        row("a picture through a link to Documents", "%h/website", false, "%h/website/img/a.png", false);
        // "site" is a prefix of "site-other" only as a string, not as a folder, so the sibling's
        // file is not held.
        row("a folder of a similar name", "%1/site", false, "%1/site-other/x.css", false);
        row("a hidden file", "%1/site", false, "%1/site/.env", false);
        row("a hidden file in a sub-folder", "%1/site", false, "%1/site/sub/.secret", false);
        row("a hidden name linked to a file", "%1/site", false, "%1/site/.alias.css", false);
        row("a plain name linked to a hidden folder", "%1/site", false, "%1/site/git/config", false);
        // In own-files-only mode a file directly beside the page is held. A file in a sub-folder,
        // whether hidden like .ssh or standard like Documents, is not.
        row("home: a file beside the page", "%h", true, "%h/notes.txt", true);
        row("home: the .ssh folder", "%h", true, "%h/.ssh/id_test", false);
        row("home: a file in Documents", "%h", true, "%h/Documents/private.html", false);
        // A relative path is never held, even when its text ends like a site file.
        row("a relative path", "%1/site", false, "site/style.css", false);
    }
    void siteFiles()
    {
        QFETCH(QString, root);
        QFETCH(bool, ownFilesOnly);
        QFETCH(QString, file);
        QFETCH(bool, held);
        QCOMPARE(PreviewSite(expand(root, folder()), ownFilesOnly).holds(expand(file, folder())), held);
    }

    // A site's files are served as a browser takes them from the web: by
    // the web's own file endings first.
    void siteFileTypes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("type");
        // None of these files exist, so the type comes from the name alone. INDEX.HTM and logo.PNG
        // show that the ending is matched regardless of case.
        QTest::newRow("a page") << "a/index.html" << QByteArray("text/html");
        QTest::newRow("an old page") << "a/INDEX.HTM" << QByteArray("text/html");
        QTest::newRow("a page with server includes") << "a/menu.shtml" << QByteArray("text/html");
        QTest::newRow("a stylesheet") << "a/style.css" << QByteArray("text/css");
        QTest::newRow("a script") << "a/app.js" << QByteArray("text/javascript");
        QTest::newRow("a module") << "a/app.mjs" << QByteArray("text/javascript");
        QTest::newRow("a font") << "fonts/square.ttf" << QByteArray("font/ttf");
        QTest::newRow("a picture") << "img/logo.PNG" << QByteArray("image/png");
        QTest::newRow("web assembly") << "a/code.wasm" << QByteArray("application/wasm");
        QTest::newRow("plain text") << "a/notes.txt" << QByteArray("text/plain");
        // ".desktop" has no web type, so the expected value is the one the system's MIME database
        // gives.
        QTest::newRow("a launcher, as the system knows it") << "a/app.desktop" << QByteArray("application/x-desktop");
    }
    void siteFileTypes()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, type);
        QCOMPARE(siteFileType(folder() + '/' + file), type);
    }

    // Each site has a host of its own, the same for the same site.
    void siteHosts()
    {
        const PreviewSite site(folder() + "/site", false);
        // A trailing slash does not change the site, so both spellings get the same host.
        QCOMPARE(PreviewSite(folder() + "/site/", false).host(), site.host());
        QVERIFY(PreviewSite(folder() + "/site-other", false).host() != site.host());
        // Same folder, different mode, different host, so a site limited to its own files never
        // shares an origin with the full site.
        QVERIFY(PreviewSite(folder() + "/site", true).host() != site.host());
        // The file name holds a blank, "#" and "?", which would start a fragment or query in an
        // address. The round trip through addressOf and previewedFile must keep them all in the
        // path.
        const QUrl address = site.addressOf(folder() + "/site/a b/#1?.html");
        QCOMPARE(address.scheme(), QString::fromLatin1(kSiteScheme));
        QCOMPARE(address.host(), site.host());
        QCOMPARE(previewedFile(address), folder() + "/site/a b/#1?.html");
        QCOMPARE(shownAddress(address), folder() + "/site/a b/#1?.html");
        // A file: address is not a site address, so previewedFile gives an empty string for it.
        QCOMPARE(previewedFile(QUrl::fromLocalFile(folder())), QString());
        // shownAddress gives a file address as its bare path and a web address unencoded, as the
        // user would read it.
        QCOMPARE(shownAddress(QUrl::fromLocalFile("/etc/")), QStringLiteral("/etc/"));
        QCOMPARE(shownAddress(QUrl("http://example.org/a b")), QStringLiteral("http://example.org/a b"));
    }

    // The requests a page of a site, or of a mapped address, may make; and
    // those of a page nobody shows.
    void requests_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("request");
        // The resource type is stored as an int column and cast back in requests().
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("allowed");
        const QString page = QStringLiteral("%1/site/page.html");
        auto row = [](const char *name, const QString &document, const QString &request, Type type, bool allowed,
                      const char *kind = "site") {
            QTest::newRow(name) << kind << document << request << int(type) << allowed;
        };
        row("own stylesheet", page, "%1/site/style.css", Type::ResourceTypeStylesheet, true);
        row("own script", page, "%1/site/app.js", Type::ResourceTypeScript, true);
        row("own picture with a query", page, "%1/site/pic.png?v=2", Type::ResourceTypeImage, true);
        row("own font", page, "%1/site/font.woff", Type::ResourceTypeFontResource, true);
        row("own media", page, "%1/site/clip.ogg", Type::ResourceTypeMedia, true);
        row("frame in a sub-folder", page, "%1/site/sub/frame.html", Type::ResourceTypeSubFrame, true);
        row("file not there yet", page, "%1/site/missing/new.css", Type::ResourceTypeStylesheet, true);
        row("top-level page in the site", page, "%1/site/sub/frame.html", Type::ResourceTypeMainFrame, true);
        // Inline data needs no file or host and is let through.
        row("inline data", page, "data:image/png;base64,AAAA", Type::ResourceTypeImage, true);
        row("frame of a file outside", page, "%1/outside/secret.txt", Type::ResourceTypeSubFrame, false);
        row("up and out", page, "%1/site/../outside/secret.txt", Type::ResourceTypeStylesheet, false);
        // The dots are percent-encoded. The row expects this refused just like the plain "..".
        row("up and out, encoded", page, "%1/site/%2e%2e/outside/secret.txt", Type::ResourceTypeStylesheet, false);
        row("link to a file outside", page, "%1/site/secret-link.txt", Type::ResourceTypeSubFrame, false);
        row("through a linked folder", page, "%1/site/way-out/secret.txt", Type::ResourceTypeScript, false);
        row("folder of a similar name", page, "%1/site-other/x.css", Type::ResourceTypeStylesheet, false);
        row("a hidden file", page, "%1/site/.env", Type::ResourceTypeSubFrame, false);
        row("a hidden folder", page, "%1/site/.git/config", Type::ResourceTypeScript, false);
        row("the site's folder", page, "%1/site", Type::ResourceTypeSubFrame, false);
        // Fetches (XHR) are refused even for a file of the site's own. A page on a server, by
        // contrast, may fetch from its own origin.
        row("fetch of its own file", page, "%1/site/style.css", Type::ResourceTypeXhr, false);
        row("fetch of /etc/passwd", page, "file:///etc/passwd", Type::ResourceTypeXhr, false);
        // "%1/" expands to the folder above the site. at() makes it an address on the site's own
        // host, and the fetch is refused.
        row("folder listing", page, "%1/", Type::ResourceTypeXhr, false);
        row("beacon", page, "%1/site/page.html", Type::ResourceTypePing, false);
        row("unknown kind", page, "%1/site/style.css", Type::ResourceTypeUnknown, false);
        // Only site-scheme addresses reach site files. The same file by a file: address is
        // refused.
        row("its own file by file address", page, "file://%1/site/style.css", Type::ResourceTypeStylesheet, false);
        row("file on another host", page, "file://elsewhere%1/site/style.css", Type::ResourceTypeStylesheet, false);
        // The same path on the host of another site is refused: the host, not the path, names the
        // site.
        row("the same path in another site", page, "other:%1/site/style.css", Type::ResourceTypeStylesheet, false);
        row("remote picture", page, "http://127.0.0.1:8080/x.png", Type::ResourceTypeImage, false);
        row("remote stylesheet", page, "https://example.org/x.css", Type::ResourceTypeStylesheet, false);
        row("WebSocket", page, "ws://127.0.0.1:8080/", Type::ResourceTypeWebSocket, false);
        row("top-level page outside", page, "%1/outside/secret.txt", Type::ResourceTypeMainFrame, false);
        // linked.html is a link to outside/secret.txt. The page may load itself and files of its
        // own folder, but not the folder its link target lies in.
        const QString linked = QStringLiteral("%1/site/linked.html");
        row("linked document: itself", linked, linked, Type::ResourceTypeMainFrame, true);
        row("linked document: its folder's files", linked, "%1/site/style.css", Type::ResourceTypeStylesheet, true);
        // Even the document itself is refused as a fetch.
        row("linked document: fetch of itself", linked, linked, Type::ResourceTypeXhr, false);
        row("linked document: the folder of its file", linked, "%1/outside/other.css", Type::ResourceTypeStylesheet,
            false);
        const QString atHome = QStringLiteral("%h/page.html");
        row("page at home: a file beside it", atHome, "%h/notes.txt", Type::ResourceTypeSubFrame, true, "home");
        row("page at home: its .ssh folder", atHome, "%h/.ssh/id_test", Type::ResourceTypeSubFrame, false, "home");
        row("page at home: Documents", atHome, "%h/Documents/private.html", Type::ResourceTypeSubFrame, false,
            "home");

        // For a server scope, requests are judged by origin: same scheme, host and port.
        const QString server = QStringLiteral("http://127.0.0.1:8080/site/page.asp");
        row("server: stylesheet", server, "http://127.0.0.1:8080/style.css", Type::ResourceTypeStylesheet, true,
            "server");
        row("server: its scripts reach it", server, "http://127.0.0.1:8080/api?q=1", Type::ResourceTypeXhr, true,
            "server");
        row("server: other port", server, "http://127.0.0.1:8081/x.png", Type::ResourceTypeImage, false, "server");
        row("server: other scheme", server, "https://127.0.0.1:8080/x.png", Type::ResourceTypeImage, false, "server");
        row("server: other name", server, "http://localhost:8080/x.png", Type::ResourceTypeImage, false, "server");
        row("server: a local file", server, "file:///etc/passwd", Type::ResourceTypeImage, false, "server");
        row("server: a site's file", server, "%1/site/style.css", Type::ResourceTypeImage, false, "server");
        // WebSockets are refused even to the page's own server, in both plain and secure form.
        row("server: WebSocket to it", server, "ws://127.0.0.1:8080/", Type::ResourceTypeWebSocket, false, "server");
        row("server: secure WebSocket", server, "wss://127.0.0.1:8080/", Type::ResourceTypeWebSocket, false,
            "server");
        // Writing the default port 80 explicitly still counts as the same origin as an address
        // without a port.
        row("server: default port written", "http://example.org/page.html", "http://example.org:80/x.css",
            Type::ResourceTypeStylesheet, true, "server");

        row("nobody's page", "", "%1/site/style.css", Type::ResourceTypeStylesheet, false, "");
        // A mailto document has no origin for any request to match.
        row("an address of no kind", "mailto:a@example.org", "http://example.org/x.css", Type::ResourceTypeStylesheet,
            false, "server");
    }
    void requests()
    {
        QFETCH(QString, kind);
        QFETCH(QString, document);
        QFETCH(QString, request);
        QFETCH(int, type);
        QFETCH(bool, allowed);
        // scopeOf builds the row's scope. at() places pattern requests on that scope's own site,
        // so a plain path means a file of the same site.
        const PreviewScope scope = scopeOf(kind, document);
        QCOMPARE(scope.allows(at(request, folder(), scope.site()), Type(type)), allowed);
    }

    // Where a navigation goes: within the site the preview follows the
    // user; out of it only the user's real choice of an http, https or
    // mailto address goes, to the default browser; what no user asked for
    // goes nowhere but to the document itself.
    void navigations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("document");
        // shown is the page on display when the navigation starts. It differs from the document
        // only in the reload rows.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("userActed");
        QTest::addColumn<UserChoice>("choice");
        QTest::addColumn<NavigationVerdict>("verdict");
        const QString page = QStringLiteral("%1/site/page.html");
        const QString next = QStringLiteral("%1/site/sub/frame.html");
        const auto follow = NavigationVerdict::Follow;
        const auto browser = NavigationVerdict::HandToBrowser;
        const auto refuse = NavigationVerdict::Refuse;
        const auto none = UserChoice::None;
        const auto link = UserChoice::Link;
        const auto getForm = UserChoice::GetForm;
        const auto postForm = UserChoice::PostForm;
        const Nav clicked = Nav::NavigationTypeLinkClicked;
        const Nav submitted = Nav::NavigationTypeFormSubmitted;
        // The shown argument defaults to empty, which means the document itself.
        auto row = [&](const char *name, const QString &document, const QString &target, Nav type, bool mainFrame,
                       bool userActed, UserChoice choice, NavigationVerdict verdict,
                       const QString &shown = QString(), const char *kind = "site") {
            QTest::newRow(name) << kind << document << (shown.isEmpty() ? document : shown) << target << int(type)
                                << mainFrame << userActed << choice << verdict;
        };
        // The editor's own load has no user input, yet it is followed because its target is the
        // document.
        row("the document, loaded by the editor", page, page, Nav::NavigationTypeTyped, true, false, none, follow);
        row("the document again, by a script", page, page, clicked, true, false, none, follow);
        // A fragment of the document counts as the document, so it is followed.
        row("a part of the document", page, "%1/site/page.html#part", clicked, true, false, none, follow);
        row("user's link in the site", page, next, clicked, true, true, link, follow);
        row("user's form in the site", page, next, submitted, true, true, getForm, follow);
        row("user's posted form in the site", page, next, submitted, true, true, postForm, follow);
        // Input plus a script-made link navigation inside the site is followed. The same kind of
        // navigation to the web, in "script after a click, to the web", is refused.
        row("script right after a click, in the site", page, next, clicked, true, true, none, follow);
        // With no user input, even a page inside the site is refused.
        row("script to a page in the site", page, next, clicked, true, false, none, refuse);
        row("refresh to a page in the site", page, next, Nav::NavigationTypeOther, true, false, none, refuse);
        // A typed navigation with user input, such as a dropped file, is refused.
        row("typed elsewhere (a drop)", page, next, Nav::NavigationTypeTyped, true, true, none, refuse);
        row("user's link to the web", page, "http://example.org/", clicked, true, true, link, browser);
        row("user's link to a secure site", page, "https://example.org/a?b=c", clicked, true, true, link, browser);
        row("user's mail link", page, "mailto:a@example.org", clicked, true, true, link, browser);
        row("user's form sent with GET", page, "http://example.org/?q=a", submitted, true, true, getForm, browser);
        // A posted form to the web is refused, while a GET form is handed to the browser.
        row("user's form posted", page, "http://example.org/post", submitted, true, true, postForm, refuse);
        // Only http, https and mailto leave for the default browser; file, smb and other sites'
        // addresses are refused.
        row("user's link to /etc", page, "file:///etc/", clicked, true, true, link, refuse);
        row("user's link to a file elsewhere", page, "%1/outside/app.desktop", clicked, true, true, link, refuse);
        row("user's link to a share", page, "smb://server/share", clicked, true, true, link, refuse);
        row("user's link to another site", page, "other:%1/site/page.html", clicked, true, true, link, refuse);
        row("script after a click, to the web", page, "http://example.org/?d=1", clicked, true, true, none, refuse);
        // A chosen link without user input is refused, and so is input without a link or form
        // type: both are needed.
        row("a link chosen, no input seen", page, "http://example.org/", clicked, true, false, link, refuse);
        row("input seen, no link or form", page, "http://example.org/", Nav::NavigationTypeOther, true, true, link,
            refuse);
        // A user's link to the web inside a frame is handed to the browser just as one in the main
        // frame is.
        row("user's link in a frame to the web", page, "http://example.org/", clicked, false, true, link, browser);
        row("script to /etc", page, "file:///etc/", clicked, true, false, none, refuse);
        row("script to the web", page, "http://example.org/", Nav::NavigationTypeOther, true, false, none, refuse);
        row("script's form to the web", page, "http://example.org/", submitted, true, false, none, refuse);
        row("script to a share", page, "smb://server/share", Nav::NavigationTypeOther, true, false, none, refuse);
        row("own frame loading", page, next, Nav::NavigationTypeOther, false, false, none, follow);
        row("frame of a file outside", page, "%1/outside/secret.txt", Nav::NavigationTypeOther, false, false, none,
            refuse);
        row("frame of a hidden file", page, "%1/site/.env", Nav::NavigationTypeOther, false, false, none, refuse);
        // about:blank is followed in a frame but refused as the main page.
        row("blank frame", page, "about:blank", Nav::NavigationTypeOther, false, false, none, follow);
        row("blank page", page, "about:blank", Nav::NavigationTypeOther, true, false, none, refuse);
        // Back and forward are followed within the site and refused out of it.
        row("back to a page in the site", page, next, Nav::NavigationTypeBackForward, true, false, none, follow);
        row("back out of the site", page, "file:///etc/", Nav::NavigationTypeBackForward, true, false, none, refuse);
        // A reload of the page being shown is followed even though that page is not the document.
        // A reload whose target differs from the shown page is refused.
        row("reload of the page followed", page, next, Nav::NavigationTypeReload, true, false, none, follow, next);
        row("reload to another page", page, "%1/site/other.html", Nav::NavigationTypeReload, true, false, none,
            refuse, next);

        const QString server = QStringLiteral("http://127.0.0.1:8080/site/page.asp");
        // On a server, navigations within the same origin are followed. This holds for links,
        // posted forms and the server's own redirects.
        row("server: user's link on it", server, "http://127.0.0.1:8080/other.asp", clicked, true, true, link, follow,
            QString(), "server");
        row("server: user's form posted to it", server, "http://127.0.0.1:8080/other.asp", submitted, true, true,
            postForm, follow, QString(), "server");
        row("server: its redirect on it", server, "http://127.0.0.1:8080/site/", Nav::NavigationTypeRedirect, true,
            false, none, follow, QString(), "server");
        // A redirect to another origin is refused. It is not handed to the browser, since no user
        // asked for it.
        row("server: redirect elsewhere", server, "http://example.org/", Nav::NavigationTypeRedirect, true, false,
            none, refuse, QString(), "server");
        row("server: user's link to the web", server, "http://example.org/", clicked, true, true, link, browser,
            QString(), "server");
        row("server: user's link to a file", server, "file:///etc/", clicked, true, true, link, refuse, QString(),
            "server");
    }
    void navigations()
    {
        QFETCH(QString, kind);
        QFETCH(QString, document);
        QFETCH(QString, shown);
        QFETCH(QString, target);
        QFETCH(int, type);
        QFETCH(bool, mainFrame);
        QFETCH(bool, userActed);
        QFETCH(UserChoice, choice);
        QFETCH(NavigationVerdict, verdict);
        const PreviewScope scope = scopeOf(kind, document);
        // Server rows keep the shown page as a plain address. Other rows turn it into an address
        // on the scope's site.
        const QUrl shownAt = kind == QLatin1String("server") ? QUrl(shown) : at(shown, folder(), scope.site());
        QCOMPARE(judgeNavigation(scope, shownAt, at(target, folder(), scope.site()), Nav(type), mainFrame, userActed,
                                 choice),
                 verdict);
    }

    // What the status bar says of a refusal, by kind.
    void refusalNotes_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("expected");
        // Contains a blank and a query, to check that notes show addresses unencoded.
        const QUrl web("http://example.org/a b?q=1");
        const PreviewSite site(folder() + "/site", false);
        // A site address appears in the note as its file path, not in the site scheme.
        const QUrl ofSite = site.addressOf(folder() + "/site/x y.png");
        QTest::newRow("a request") << refusalNote(Refusal::Request, "http://example.org/")
                                   << "Preview blocked a request to http://example.org/";
        QTest::newRow("a script's navigation") << navigationNote(UserChoice::None, web)
                                               << "Preview blocked a request to http://example.org/a b?q=1";
        QTest::newRow("a site's file") << navigationNote(UserChoice::None, ofSite)
                                       << "Preview blocked a request to " + folder() + "/site/x y.png";
        QTest::newRow("a link") << navigationNote(UserChoice::Link, QUrl("smb://server/share"))
                                << "Preview blocked a link to smb://server/share";
        // A file link is shown as its bare path.
        QTest::newRow("a file link") << navigationNote(UserChoice::Link, QUrl("file:///etc/"))
                                     << "Preview blocked a link to /etc/";
        QTest::newRow("a posted form") << navigationNote(UserChoice::PostForm, web)
                                       << "Preview blocked a form posted to http://example.org/a b?q=1";
        QTest::newRow("a download") << refusalNote(Refusal::Download, "/home/a.desktop")
                                    << "Preview blocked a download of /home/a.desktop";
        // This kind of refusal takes no subject, so its note has a fixed text.
        QTest::newRow("WebRTC") << refusalNote(Refusal::PeerConnection)
                                << "Preview blocked a peer-to-peer connection (WebRTC)";
        QTest::newRow("a shared worker") << refusalNote(Refusal::SharedWorker, "/site/w.js")
                                         << "Preview blocked a shared worker at /site/w.js";
        QTest::newRow("a connection") << refusalNote(Refusal::Connection, "127.0.0.1:3478")
                                      << "Preview blocked a connection to 127.0.0.1:3478";
    }
    void refusalNotes()
    {
        QFETCH(QString, note);
        QFETCH(QString, expected);
        // The notes are built in the data slot, so this slot only compares text.
        QCOMPARE(note, expected);
    }

    // The document as the editor asks for it and as the engine reports it
    // back (encoded) is the same page: its own navigation goes through.
    void documentAddressAsTheEngineWritesIt_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("reported");
        // Each row pairs a path with the percent-encoded form an engine address carries. None of
        // these files exist; only the path matters.
        QTest::newRow("file with blanks") << "/tmp/a b/my page.html" << "/tmp/a%20b/my%20page.html";
        QTest::newRow("file with accents") << QString::fromUtf8("/tmp/s\u00fcd/\u00e9t\u00e9.html")
                                           << "/tmp/s%C3%BCd/%C3%A9t%C3%A9.html";
        QTest::newRow("file with a hash and a question mark") << "/tmp/a/#1?.html" << "/tmp/a/%231%3F.html";
    }
    void documentAddressAsTheEngineWritesIt()
    {
        QFETCH(QString, document);
        QFETCH(QString, reported);
        // The site is the document's own folder, so the engine's address is on that site's host.
        const PreviewSite site(QFileInfo(document).path(), false);
        const PreviewScope scope(document, site);
        // Builds the address as the engine reports it, by gluing the encoded path onto the site's
        // host.
        const QUrl engine(QLatin1String(kSiteScheme) + QLatin1String("://") + site.host() + reported);
        QVERIFY(samePage(scope.document(), engine));
        QCOMPARE(previewedFile(engine), document);
        // An empty shown address and a typed navigation with no user input: this is the editor's
        // own load, which is followed only if the address is recognized as the document.
        QCOMPARE(judgeNavigation(scope, QUrl(), engine, Nav::NavigationTypeTyped, true, false, UserChoice::None),
                 NavigationVerdict::Follow);
        QVERIFY(scope.allows(engine, Type::ResourceTypeMainFrame));
    }

    void mappedAddressAsTheEngineWritesIt_data()
    {
        QTest::addColumn<QUrl>("asked");
        QTest::addColumn<QUrl>("reported");
        // fromUserInput encodes the blank, so the address asked for and the one reported must
        // match as the same page.
        QTest::newRow("mapped address with blanks") << QUrl::fromUserInput("http://127.0.0.1:9/site/my page.html")
                                                    << QUrl("http://127.0.0.1:9/site/my%20page.html");
        // Only the host's case differs between the two; the path keeps its capital letter.
        QTest::newRow("mapped address, host in capitals") << QUrl::fromUserInput("http://LocalHost:9/Site/a.html")
                                                          << QUrl("http://localhost:9/Site/a.html");
    }
    void mappedAddressAsTheEngineWritesIt()
    {
        QFETCH(QUrl, asked);
        QFETCH(QUrl, reported);
        // A scope built from the address asked for must accept the form the engine reports for it.
        const PreviewScope scope(asked);
        QVERIFY(samePage(asked, reported));
        QCOMPARE(judgeNavigation(scope, QUrl(), reported, Nav::NavigationTypeTyped, true, false, UserChoice::None),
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
        // --log-level=3 is added unless the user sets logging, and --no-sandbox is added only for
        // root.
        QTest::newRow("root, nothing given") << "" << true << "--no-sandbox --log-level=3";
        QTest::newRow("user, nothing given") << "" << false << "--log-level=3";
        QTest::newRow("root, switches given") << "--disable-gpu" << true << "--disable-gpu --no-sandbox --log-level=3";
        // A switch already given is not added again.
        QTest::newRow("root, the switch given") << "--no-sandbox --disable-gpu" << true
                                                << "--no-sandbox --disable-gpu --log-level=3";
        // The user's own log level replaces the default one.
        QTest::newRow("user's own log level") << "--log-level=0" << false << "--log-level=0";
        // With the user's logging switches present, no log level is added, though root still gets
        // --no-sandbox.
        QTest::newRow("user's own logging") << "--enable-logging=stderr --v=1" << true
                                            << "--enable-logging=stderr --v=1 --no-sandbox";
        // Leading blanks are kept and trailing ones dropped before the added switch.
        QTest::newRow("blanks around") << "  --disable-gpu   " << false << "  --disable-gpu --log-level=3";
        // Blanks alone count as nothing given.
        QTest::newRow("blanks only") << "   " << true << "--no-sandbox --log-level=3";
        // The engine reads words between blanks: this is one word to it.
        QTest::newRow("a tab between") << "--disable-gpu\t--no-sandbox" << true
                                       << "--disable-gpu\t--no-sandbox --no-sandbox --log-level=3";
        // The match is on whole words: a switch that only begins like --no-sandbox does not count
        // as it.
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
        // helperPath is fixed in engineProblem(), so this message is predictable.
        const QString noHelper =
            QStringLiteral("The browser engine's helper program /opt/none/QtWebEngineProcess was not found.");
        const QString noNamespaces = QStringLiteral(
            "The browser engine needs user namespaces for its sandbox, and this system does not allow them.");
        QTest::newRow("all there") << true << false << false << true << "";
        QTest::newRow("no helper") << false << false << false << true << noHelper;
        // A missing helper is reported even for root with the sandbox switched off.
        QTest::newRow("no helper, as root") << false << true << true << true << noHelper;
        QTest::newRow("no namespaces") << true << false << false << false << noNamespaces;
        // Missing user namespaces matter only when the sandbox is on and the engine is not run by
        // root.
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
        // The facts are set by hand, so these rows judge the message alone, independent of this
        // machine.
        QCOMPARE(previewEngineProblem(facts), problem);
    }

    // The switches that keep the engine's connections to the gate and
    // WebRTC off UDP win over the user's that would undo them; the user's
    // other switches stay.
    void networkSwitches_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("switches");
        // Port 4321 is the one networkSwitches() passes. The proxy goes through the gate on
        // loopback, and the bypass list keeps loopback addresses going through it as well.
        const QString ours = QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp "
                                            "--disable-blink-features=WebTransport "
                                            "--proxy-server=socks5://127.0.0.1:4321 --proxy-bypass-list=<-loopback>");
        QTest::newRow("nothing given") << "" << ours;
        QTest::newRow("switches given") << "--no-sandbox --disable-gpu" << "--no-sandbox --disable-gpu " + ours;
        // Proxy switches of the user's are dropped. Switches the user gives that are kept come
        // first, and ours follow.
        QTest::newRow("the user's proxy") << "--proxy-server=http://proxy:3128 --disable-gpu"
                                          << "--disable-gpu " + ours;
        QTest::newRow("no proxy at all") << "--no-proxy-server" << ours;
        QTest::newRow("a proxy script") << "--proxy-pac-url=http://wpad/wpad.dat --proxy-auto-detect" << ours;
        QTest::newRow("the user's bypass list") << "--proxy-bypass-list=*" << ours;
        QTest::newRow("the user's WebRTC policy") << "--force-webrtc-ip-handling-policy=default" << ours;
        // The user's disabled features are merged with WebTransport into one switch in our place,
        // and the user's other switches stay first.
        QTest::newRow("features the user disables")
            << "--disable-blink-features=Notifications,WebUSB --log-level=0"
            << "--log-level=0 --force-webrtc-ip-handling-policy=disable_non_proxied_udp "
               "--disable-blink-features=Notifications,WebUSB,WebTransport "
               "--proxy-server=socks5://127.0.0.1:4321 --proxy-bypass-list=<-loopback>";
        // WebTransport is not listed twice.
        QTest::newRow("WebTransport already off") << "--disable-blink-features=WebTransport" << ours;
        // Only whole switch names are replaced; a longer name that begins alike stays.
        QTest::newRow("a switch that only begins alike") << "--proxy-servers=x" << "--proxy-servers=x " + ours;
    }
    void networkSwitches()
    {
        QFETCH(QString, given);
        QFETCH(QString, switches);
        QCOMPARE(previewNetworkSwitches(given, 4321), switches);
    }

    // The gate answers this user's processes alone: a connection to it from
    // another user's process is closed unanswered, before its greeting is
    // read. Only root can start that other process.
    void gateServesThisUserAlone()
    {
        // The judge allows everything, so anything refused here is refused by the owner check.
        PreviewGate gate([](const QString &, quint16) { return true; });
        QVERIFY(gate.listen());
        QTcpSocket own;
        own.connectToHost(QHostAddress::LocalHost, gate.port());
        QVERIFY(own.waitForConnected(5000));
        own.write(QByteArray("\x05\x01\x00", 3));
        // Own-user part: the greeting is answered with two bytes.
        QTRY_COMPARE(own.bytesAvailable(), qint64(2));
        QCOMPARE(own.read(2), QByteArray("\x05\x00", 2));

        // The rest needs root to switch a child process to another user.
        if (::geteuid() != 0)
            QSKIP("a process of another user needs root to start it");
        // The child speaks through bare system calls and writes what it was
        // answered (nothing, or the reply) into a pipe.
        int answers[2];
        // The child writes whatever the gate answered into this pipe, so the parent can tell
        // silence from a reply.
        QVERIFY(::pipe(answers) == 0);
        const quint16 port = gate.port();
        // The parent must keep running its event loop for the gate, so the child uses bare calls
        // and _exit. _exit leaves without running the exit handlers of the copied process.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(answers[0]);
            // The group id is dropped first, because once the user id is no longer root's, the
            // process can no longer change its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Each failure has its own exit code. Only 0 means the gate closed without a reply; 1
            // means it answered.
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0)
                ::_exit(3);
            if (::write(fd, "\x05\x01\x00", 3) != 3)
                ::_exit(4);
            char reply[2];
            // read() returns 0 on an orderly close and -1 on a reset, so got > 0 only when the
            // gate answered.
            const ssize_t got = ::read(fd, reply, sizeof reply);
            if (got > 0 && ::write(answers[1], reply, size_t(got)) != got)
                ::_exit(5);
            ::_exit(got > 0 ? 1 : 0);  // closed or reset, unanswered
        }
        ::close(answers[1]);
        // The -1 stays if the child is never reaped.
        int status = -1;
        // The gate runs in this process: let its events run while the child waits.
        bool ended = false;
        // QTRY_VERIFY polls while running events, so the gate can serve. `ended` latches because
        // waitpid reaps the child only once, and a later poll would no longer find it.
        QTRY_VERIFY((ended = ended || ::waitpid(child, &status, WNOHANG) == child));
        char heard[2];
        // Both write ends are closed by now (the parent's here, the child's at exit), so an empty
        // pipe reads 0.
        const ssize_t read = ::read(answers[0], heard, sizeof heard);
        ::close(answers[0]);
        QCOMPARE(read, ssize_t(0));
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // The gate speaks SOCKS 5 to the engine: it opens the connections its
    // judge allows, passes the bytes both ways, and refuses every other
    // connection before anything reaches the place asked for.
    void gate_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QByteArray>("greetingReply");
        QTest::addColumn<QByteArray>("address");  // type and address of the request; "" to stop after greeting
        QTest::addColumn<bool>("allow");
        QTest::addColumn<int>("command");
        // The reply column is the code the gate's answer carries. The row names tie 2 to a refusal
        // and 7 to a command other than connect.
        QTest::addColumn<int>("reply");  // -1: no reply expected
        const QByteArray noAuth("\x05\x01\x00", 3);
        const QByteArray ok("\x05\x00", 2);
        const QByteArray ipv4("\x01\x7f\x00\x00\x01", 5);
        // Ends with the text "localhost", which the judge is expected to see as the host.
        const QByteArray name = QByteArray("\x03\x09", 2) + "localhost";
        QTest::newRow("allowed, by address") << noAuth << ok << ipv4 << true << 1 << 0;
        QTest::newRow("allowed, by name") << noAuth << ok << name << true << 1 << 0;
        QTest::newRow("refused") << noAuth << ok << ipv4 << false << 1 << 2;
        QTest::newRow("refused, by name") << noAuth << ok << name << false << 1 << 2;
        QTest::newRow("a command other than connect") << noAuth << ok << ipv4 << true << 2 << 7;
        // These two rows stop after the greeting: the gate answers with a rejection and closes.
        QTest::newRow("password only") << QByteArray("\x05\x01\x02", 3) << QByteArray("\x05\xff", 2) << QByteArray()
                                       << true << 1 << -1;
        QTest::newRow("not SOCKS 5") << QByteArray("\x04\x01\x00", 3) << QByteArray("\x05\xff", 2) << QByteArray()
                                     << true << 1 << -1;
    }
    void gate()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(QByteArray, greetingReply);
        QFETCH(QByteArray, address);
        QFETCH(bool, allow);
        QFETCH(int, command);
        QFETCH(int, reply);
        // The place asked for. Its port goes into each request, so a connection that reaches it
        // shows the gate opened one.
        QTcpServer destination;
        QVERIFY(destination.listen(QHostAddress::LocalHost));
        QStringList asked;
        // Records every host and port the judge is asked about and answers with the row's allow
        // value.
        PreviewGate gate([&](const QString &host, quint16 port) {
            asked << host + ':' + QString::number(port);
            return allow;
        });
        QSignalSpy refused(&gate, &PreviewGate::refused);
        QVERIFY(gate.listen());
        QTcpSocket engine;
        engine.connectToHost(QHostAddress::LocalHost, gate.port());
        QVERIFY(engine.waitForConnected(5000));
        engine.write(greeting);
        QTRY_COMPARE(engine.bytesAvailable(), qint64(2));
        QCOMPARE(engine.read(2), greetingReply);
        // Greeting-only rows: the gate closes the connection and never asks the judge.
        if (address.isEmpty()) {
            QTRY_COMPARE(engine.state(), QAbstractSocket::UnconnectedState);
            QVERIFY(asked.isEmpty());
            return;
        }
        const quint16 port = destination.serverPort();
        // The request is a leading byte equal to the greeting's first, the command, a zero, the
        // address, then the port high byte first. Port 40000, for example, is sent as 0x9c then
        // 0x40.
        engine.write(QByteArray("\x05", 1) + char(command) + '\0' + address + char(port >> 8) + char(port & 0xff));
        // Every answer is read as ten bytes, and its second byte is the reply code.
        QTRY_COMPARE(engine.bytesAvailable(), qint64(10));
        const QByteArray answer = engine.read(10);
        QCOMPARE(int(quint8(answer.at(1))), reply);
        const QString host = address.at(0) == 1 ? QStringLiteral("127.0.0.1") : QStringLiteral("localhost");
        // The judge is asked only for command 1, the connect rows. Another command is answered
        // before any judging.
        QCOMPARE(asked, command == 1 ? QStringList{host + ':' + QString::number(port)} : QStringList());
        if (reply != 0) {
            QTRY_COMPARE(engine.state(), QAbstractSocket::UnconnectedState);
            // The refused signal fires only for a judge's refusal, carrying host and port, and not
            // for an unsupported command.
            QCOMPARE(refused.size(), reply == 2 ? 1 : 0);
            if (reply == 2)
                QCOMPARE(refused.first().first().toString(), host + ':' + QString::number(port));
            QVERIFY(!destination.hasPendingConnections());
            // With a timeout of 0 this checks once; nothing reached the destination.
            QVERIFY(!destination.waitForNewConnection(0));
            return;
        }
        // Through: both ways, until the far side closes.
        QTRY_VERIFY(destination.hasPendingConnections());
        QTcpSocket *far = destination.nextPendingConnection();
        engine.write("GET / HTTP/1.0\r\n\r\n");
        // The request written above is 18 bytes long.
        QTRY_COMPARE(far->bytesAvailable(), qint64(18));
        QCOMPARE(far->readAll(), QByteArray("GET / HTTP/1.0\r\n\r\n"));
        far->write("HTTP/1.0 200 OK\r\n\r\nbody");
        far->disconnectFromHost();
        // Closing the far side closes the engine's side too, after the remaining bytes have
        // passed.
        QTRY_COMPARE(engine.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(engine.readAll(), QByteArray("HTTP/1.0 200 OK\r\n\r\nbody"));
        QCOMPARE(refused.size(), 0);
    }

    // The engine's helper is looked for where the engine looks: only the
    // variable's path when it is set.
    void engineProblemFollowsTheHelperVariable()
    {
        const QByteArray saved = qgetenv("QTWEBENGINEPROCESS_PATH");
        // Expects the test environment to have a working helper where the engine looks.
        QVERIFY(previewEngineProblem().isEmpty());
        const QString missing = folder() + "/no/QtWebEngineProcess";
        qputenv("QTWEBENGINEPROCESS_PATH", missing.toLocal8Bit());
        // A path set in the variable is used alone, and it is reported verbatim when nothing is
        // there.
        const QString problem = previewEngineProblem();
        // A file that is no program is no helper either.
        qputenv("QTWEBENGINEPROCESS_PATH", QString(folder() + "/site/page.html").toLocal8Bit());
        // The file exists but is no program, so it is reported as not found as well.
        const QString notAProgram = previewEngineProblem();
        if (saved.isNull())
            qunsetenv("QTWEBENGINEPROCESS_PATH");
        else
            qputenv("QTWEBENGINEPROCESS_PATH", saved);
        // The variable is restored before the comparisons, so a failure does not leave it set for
        // later tests.
        QCOMPARE(problem, "The browser engine's helper program " + missing + " was not found.");
        QVERIFY(notAProgram.contains("page.html was not found"));
    }
};


// The GUI-less main uses a QCoreApplication. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPreviewPolicy)
#include "test_preview_policy.moc"
