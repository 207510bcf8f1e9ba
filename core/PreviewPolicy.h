#pragma once
// What a previewed page may reach, as plain decisions on paths and
// addresses. One rule: a previewed page sees its own site, and nothing it
// sees can leave the preview.
//
// The site of a saved file is a folder (see previewSiteOf). Its pages are
// shown under an address of their own (kSiteScheme, one host per site), so
// that the whole site is one origin to the browser engine: its stylesheets,
// scripts, pictures, fonts, media and frames load from anywhere in it, and
// its pages may read one another. No page reads a file outside its site, and
// no script of it asks for a file at all. A page shown through a
// virtual-directory address (http://...) has its server for a site. What a
// page sees goes nowhere: no request leaves the site, no page opens a
// WebSocket, and only a link the user really clicks (or a form the user
// really sends with GET) is handed to the default browser, and only for
// http:, https: and mailto:.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>

// The scheme the pages of a local site are shown under.
extern const char kSiteScheme[];

// The folders a site never spreads over: the home folder and the desktop's
// standard folders (Desktop, Documents, Downloads, Music, Pictures, Public,
// Templates, Videos, as the system names them).
struct SiteLandmarks {
    QString home;
    QStringList standardFolders;
    // This user's, as the system names them now.
    static SiteLandmarks ofThisUser();
};

// A folder and what of it a page may see: the files under it (the folder's
// own files only, for a home or standard folder), never through a hidden
// name (one that starts with "."), and never through a link that leads out
// of it.
class PreviewSite {
public:
    PreviewSite() = default;
    // `root` as the document's path names it; `ownFilesOnly` keeps the site
    // to the files directly in it.
    PreviewSite(const QString &root, bool ownFilesOnly);

    bool isValid() const { return !m_root.isEmpty(); }
    QString root() const { return m_root; }
    bool ownFilesOnly() const { return m_ownFilesOnly; }
    // Whether the file at this absolute path is part of the site.
    bool holds(const QString &path) const;
    // The host of the site's pages: the same for the same site within a
    // run, unguessable from outside it.
    QString host() const { return m_host; }
    // The address of a file of the site.
    QUrl addressOf(const QString &path) const;

private:
    QString m_root;           // as written
    QString m_canonicalRoot;  // its links followed
    bool m_ownFilesOnly = false;
    QString m_host;

    static QString hostOf(const QString &root, const QString &canonicalRoot, bool ownFilesOnly);
};

// The site of a saved document: the folder of the virtual directory that
// holds it (`mappedFolder`) when there is one. Otherwise the highest folder
// above the document that is neither the home folder nor a standard folder
// nor above one of them (outside the home folder: the highest folder below a
// top-level folder, such as /var/www or /srv/site); a document directly in
// the home folder, a standard folder or a top-level folder gets that
// folder's own files only. A document under a hidden folder keeps to its
// own folder.
PreviewSite previewSiteOf(const QString &documentPath, const QString &mappedFolder, const SiteLandmarks &landmarks);

class PreviewScope {
public:
    // Reaches nothing.
    PreviewScope() = default;
    // A saved file shown as a page of its site.
    PreviewScope(const QString &documentPath, const PreviewSite &site);
    // A page shown at a mapped address: its server is its site.
    explicit PreviewScope(const QUrl &serverDocument);
    // Any page of the site (its document unknown).
    explicit PreviewScope(const PreviewSite &site);
    // The address the preview loads the document at.
    QUrl document() const { return m_document; }
    const PreviewSite &site() const { return m_site; }
    bool isServer() const { return m_kind == Kind::Server; }
    QUrl server() const { return m_server; }
    // The document, a file of the site (its address names the site's host)
    // or an address on the server.
    bool contains(const QUrl &url) const;
    // Whether a page of this document may make a request of this kind.
    bool allows(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type) const;

private:
    enum class Kind { Nothing, Site, Server };
    Kind m_kind = Kind::Nothing;
    QUrl m_document;
    PreviewSite m_site;
    QUrl m_server;
};

// The type a site's file is served as: the web's own file endings as
// browsers know them (an .shtml page is HTML, an .mjs file a script), else
// what the system knows of the file.
QByteArray siteFileType(const QString &path);

// The file a page address of a site names ("" for any other address).
QString previewedFile(const QUrl &address);
// The address as the status bar shows it: a file's path, or the address.
QString shownAddress(const QUrl &address);

// The same page, whatever fragment ("#part") either address has.
bool samePage(const QUrl &a, const QUrl &b);

enum class NavigationVerdict {
    Follow,         // the preview goes there
    HandToBrowser,  // the default browser opens it; the preview stays
    Refuse          // nothing happens, and the window says so
};

// What the user did that a navigation may come of, as the page itself saw
// it: a real click on a real link to exactly that address, or a real submit
// of a form to it.
enum class UserChoice { None, Link, GetForm, PostForm };

// Where a navigation of a preview goes. `shown` is the page the preview
// shows now. `userActed`: the user has just clicked or pressed a key in the
// preview; `choice`: what that click or key chose, when it led to this very
// address. Within the site a link (or a navigation right after the user's
// click) is followed; a navigation no user asked for goes nowhere but to
// the document itself. Out of the site only the user's real choice goes
// out, to the default browser, and only to http:, https: and mailto: (a
// form only when it sends with GET). Frames of the page load what lies
// within the site.
NavigationVerdict judgeNavigation(const PreviewScope &scope, const QUrl &shown, const QUrl &target,
                                  QWebEnginePage::NavigationType type, bool isMainFrame, bool userActed,
                                  UserChoice choice);

// Why something was refused, for the note on the window's status bar.
enum class Refusal {
    Request,     // a request, frame or navigation of the page
    Link,        // a link the user followed that the preview does not open
    PostedForm,  // a form that sends its data (POST)
    Download,
    PeerConnection,  // WebRTC
    SharedWorker,
    Connection   // a network connection of the engine
};
QString refusalNote(Refusal refusal, const QString &what = QString());
// The note for a navigation refused: by the user's choice and the target.
QString navigationNote(UserChoice choice, const QUrl &target);
