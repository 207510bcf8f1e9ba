#include "PreviewPolicy.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

using Type = QWebEngineUrlRequestInfo::ResourceType;

// The path with its links followed as far as it exists: a link inside the
// folder that points out of it leads out of it. The part that does not
// exist (yet) is taken as written.
QString resolvedPath(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    QString existing = clean;
    QString rest;
    for (;;) {
        const QFileInfo info(existing);
        if (info.exists())
            return rest.isEmpty() ? info.canonicalFilePath()
                                  : QDir::cleanPath(info.canonicalFilePath() + QLatin1Char('/') + rest);
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return clean;
        rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + QLatin1Char('/') + rest;
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
}

bool isLocalFileUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String("file")
           && (url.host().isEmpty() || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0);
}

bool isWebUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Requests a page's scripts make: none of them may read a file.
bool isScriptRequest(Type type)
{
    switch (type) {
    case Type::ResourceTypeXhr:                   // fetch, XMLHttpRequest, EventSource
    case Type::ResourceTypePing:                  // sendBeacon, <a ping>
    case Type::ResourceTypeCspReport:
    case Type::ResourceTypeServiceWorker:
    case Type::ResourceTypeNavigationPreloadMainFrame:
    case Type::ResourceTypeNavigationPreloadSubFrame:
    case Type::ResourceTypePluginResource:
    case Type::ResourceTypeWebSocket:
    case Type::ResourceTypeUnknown:
        return true;
    default:
        return false;
    }
}

} // namespace

PreviewScope::PreviewScope(const QUrl &document) : m_document(document)
{
    if (isLocalFileUrl(document)) {
        m_kind = Kind::Folder;
        m_folder = resolvedPath(QFileInfo(QDir::cleanPath(document.toLocalFile())).path());
    } else if (isWebUrl(document) && !document.host().isEmpty()) {
        m_kind = Kind::Server;
        m_server = document.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                     | QUrl::RemoveUserInfo);
    }
}

bool PreviewScope::contains(const QUrl &url) const
{
    // The document itself, wherever a link in its folder may lead.
    if (m_kind != Kind::Nothing && samePage(url, m_document))
        return true;
    switch (m_kind) {
    case Kind::Nothing:
        return false;
    case Kind::Folder: {
        if (!isLocalFileUrl(url))
            return false;
        const QString path = resolvedPath(url.toLocalFile());
        if (m_folder == QLatin1String("/"))
            return path.startsWith(QLatin1Char('/'));
        return path == m_folder || path.startsWith(m_folder + QLatin1Char('/'));
    }
    case Kind::Server:
        return url.scheme() == m_server.scheme() && url.host() == m_server.host() && portOf(url) == portOf(m_server);
    }
    return false;
}

bool PreviewScope::allows(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type) const
{
    if (type == Type::ResourceTypeWebSocket || url.scheme() == QLatin1String("ws")
        || url.scheme() == QLatin1String("wss"))
        return false;
    // What the page makes itself (inline data, its own blobs) reaches
    // nothing outside it.
    if (m_kind != Kind::Nothing && (url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("blob")))
        return true;
    if (m_kind == Kind::Folder && isScriptRequest(type))
        return false;
    return contains(url);
}

bool samePage(const QUrl &a, const QUrl &b)
{
    return a.isValid() && b.isValid() && a.matches(b, QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}

NavigationVerdict judgeNavigation(const PreviewScope &scope, const QUrl &shown, const QUrl &target,
                                  QWebEnginePage::NavigationType type, bool isMainFrame, bool byUser)
{
    if (samePage(target, scope.document()))
        return NavigationVerdict::Follow;
    if (type == QWebEnginePage::NavigationTypeReload && samePage(target, shown))
        return NavigationVerdict::Follow;
    // Frames a page makes of its own text.
    const QString scheme = target.scheme();
    if (!isMainFrame
        && (scheme == QLatin1String("about") || scheme == QLatin1String("data") || scheme == QLatin1String("blob")))
        return NavigationVerdict::Follow;
    const bool userFollows = byUser
                             && (type == QWebEnginePage::NavigationTypeLinkClicked
                                 || type == QWebEnginePage::NavigationTypeFormSubmitted);
    if (scope.contains(target)) {
        if (userFollows)
            return NavigationVerdict::Follow;
        // Back to a page followed before; a server sending the page on to
        // another of its own.
        if (type == QWebEnginePage::NavigationTypeBackForward || type == QWebEnginePage::NavigationTypeRedirect)
            return NavigationVerdict::Follow;
        // The page's own frames loading.
        if (!isMainFrame && type != QWebEnginePage::NavigationTypeTyped)
            return NavigationVerdict::Follow;
        return NavigationVerdict::Refuse;
    }
    return userFollows ? NavigationVerdict::HandToBrowser : NavigationVerdict::Refuse;
}
