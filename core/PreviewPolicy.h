#pragma once
// What a previewed page may reach, as plain decisions on addresses: which
// requests its browser lets through, and where a navigation goes.
//
// A page shown from a local file loads its stylesheets, scripts, pictures,
// fonts, media and frames from files under the document's own folder and
// from nowhere else; no script of it reads any file or opens a socket. A
// page shown through a virtual-directory address (http://...) loads from
// that server alone, and its scripts reach that server alone. No page opens
// a WebSocket.

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>

class PreviewScope {
public:
    // Reaches nothing.
    PreviewScope() = default;
    // The reach of the document shown at this address: a local file's
    // folder, or the server of an http(s) address.
    explicit PreviewScope(const QUrl &document);

    QUrl document() const { return m_document; }
    // The document, a file under the folder (its links followed, so that a
    // link out of the folder is out of it), or an address on the server.
    bool contains(const QUrl &url) const;
    // Whether a page of this document may make a request of this kind.
    bool allows(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type) const;

private:
    enum class Kind { Nothing, Folder, Server };
    Kind m_kind = Kind::Nothing;
    QUrl m_document;
    QString m_folder;
    QUrl m_server;
};

// The same page, whatever fragment ("#part") either address has.
bool samePage(const QUrl &a, const QUrl &b);

enum class NavigationVerdict {
    Follow,         // the preview goes there
    HandToBrowser,  // the default browser opens it; the preview stays
    Refuse          // nothing happens
};

// Where a navigation of a preview goes. `shown` is the page the preview
// shows now; `byUser` tells that the user has just clicked or pressed a key
// in the preview. A link the user follows stays in the preview within the
// scope and goes to the default browser outside it; a navigation that no
// user asked for (a script's, a refresh's) goes nowhere but to the document
// itself. Frames of the page load what lies within the scope.
NavigationVerdict judgeNavigation(const PreviewScope &scope, const QUrl &shown, const QUrl &target,
                                  QWebEnginePage::NavigationType type, bool isMainFrame, bool byUser);
