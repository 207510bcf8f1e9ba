#include "PreviewPolicy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QStandardPaths>

const char kSiteScheme[] = "tagloom-site";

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

// Whether `path` is `folder` or lies under it; `rest` gets the part below.
bool within(const QString &path, const QString &folder, QString *rest)
{
    if (path == folder) {
        rest->clear();
        return true;
    }
    const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return false;
    *rest = path.mid(prefix.size());
    return true;
}

// A relative path through a name that starts with "." (a hidden folder or
// file).
bool throughHidden(const QString &relative)
{
    const QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &name : names)
        if (name.startsWith(QLatin1Char('.')))
            return true;
    return false;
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

// A secret of this run, so that no page can name another site's host.
const QByteArray &siteSalt()
{
    static const QByteArray salt = [] {
        QByteArray bytes(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
        return bytes;
    }();
    return salt;
}

} // namespace

SiteLandmarks SiteLandmarks::ofThisUser()
{
    SiteLandmarks landmarks;
    landmarks.home = QDir::homePath();
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                                QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                                QStandardPaths::PicturesLocation, QStandardPaths::PublicShareLocation,
                                QStandardPaths::TemplatesLocation, QStandardPaths::MoviesLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty())
            landmarks.standardFolders << folder;
    }
    return landmarks;
}

PreviewSite::PreviewSite(const QString &root, bool ownFilesOnly)
    : m_root(QDir::cleanPath(root)), m_canonicalRoot(resolvedPath(root)), m_ownFilesOnly(ownFilesOnly)
{
    if (!QDir::isAbsolutePath(m_root))
        m_root.clear();
    else
        m_host = hostOf(m_root, m_canonicalRoot, m_ownFilesOnly);
}

bool PreviewSite::holds(const QString &path) const
{
    const QString written = QDir::cleanPath(path);
    if (!isValid() || !QDir::isAbsolutePath(written))
        return false;
    // Where it really is decides: a link in the site that leads out of it
    // leads out of it.
    QString rest;
    if (!within(resolvedPath(written), m_canonicalRoot, &rest) || rest.isEmpty() || throughHidden(rest)
        || (m_ownFilesOnly && rest.contains(QLatin1Char('/'))))
        return false;
    // And the way there: a hidden name, or a sub-folder of a site of its
    // own files, leading back in is no way in.
    if (within(written, m_root, &rest)
        && (throughHidden(rest) || (m_ownFilesOnly && rest.contains(QLatin1Char('/')))))
        return false;
    return true;
}

QString PreviewSite::hostOf(const QString &root, const QString &canonicalRoot, bool ownFilesOnly)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(siteSalt());
    hash.addData(QByteArrayView(ownFilesOnly ? "1" : "0"));
    hash.addData(root.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(canonicalRoot.toUtf8());
    // Letters first: a host of digits alone would read as an IP address.
    return QStringLiteral("site") + QString::fromLatin1(hash.result().toHex().left(32));
}

QUrl PreviewSite::addressOf(const QString &path) const
{
    QUrl address;
    address.setScheme(QLatin1String(kSiteScheme));
    address.setHost(m_host);
    address.setPath(QDir::cleanPath(path), QUrl::DecodedMode);
    return address;
}

PreviewSite previewSiteOf(const QString &documentPath, const QString &mappedFolder, const SiteLandmarks &landmarks)
{
    const QString document = QDir::cleanPath(documentPath);
    if (!QDir::isAbsolutePath(document))
        return PreviewSite();
    if (!mappedFolder.isEmpty())
        return PreviewSite(mappedFolder, false);

    QStringList landmarkFolders = landmarks.standardFolders;
    landmarkFolders << landmarks.home;
    QStringList fences;
    for (const QString &landmark : std::as_const(landmarkFolders))
        if (!landmark.isEmpty())
            fences << resolvedPath(landmark);
    // The root, a top-level folder, the home folder, a standard folder or a
    // folder above one of them: no site spreads over it.
    const auto isFence = [&fences](const QString &folder) {
        const QString real = resolvedPath(folder);
        if (real == QLatin1String("/") || real.count(QLatin1Char('/')) == 1)
            return true;
        for (const QString &fence : fences)
            if (fence == real || fence.startsWith(real + QLatin1Char('/')))
                return true;
        return false;
    };

    // Walked up as the document's path names it, which is how the engine
    // resolves "../" in the page's addresses.
    const QString folder = QFileInfo(document).path();
    if (isFence(folder))
        return PreviewSite(folder, true);
    if (throughHidden(folder) || throughHidden(resolvedPath(folder)))
        return PreviewSite(folder, false);
    QString root = folder;
    for (;;) {
        const QString parent = QFileInfo(root).path();
        if (parent == root || isFence(parent))
            break;
        root = parent;
    }
    return PreviewSite(root, false);
}

PreviewScope::PreviewScope(const QString &documentPath, const PreviewSite &site)
{
    if (!site.isValid() || !QDir::isAbsolutePath(documentPath))
        return;
    m_kind = Kind::Site;
    m_site = site;
    m_document = site.addressOf(documentPath);
}

PreviewScope::PreviewScope(const QUrl &serverDocument)
{
    if (isWebUrl(serverDocument) && !serverDocument.host().isEmpty()) {
        m_kind = Kind::Server;
        m_document = serverDocument;
        m_server = serverDocument.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                           | QUrl::RemoveUserInfo);
    }
}

PreviewScope::PreviewScope(const PreviewSite &site)
{
    if (site.isValid()) {
        m_kind = Kind::Site;
        m_site = site;
    }
}

bool PreviewScope::contains(const QUrl &url) const
{
    // The document itself, wherever a link in its folder may lead.
    if (m_kind != Kind::Nothing && !m_document.isEmpty() && samePage(url, m_document))
        return true;
    switch (m_kind) {
    case Kind::Nothing:
        return false;
    case Kind::Site:
        return url.scheme() == QLatin1String(kSiteScheme) && url.host() == m_site.host()
               && m_site.holds(url.path(QUrl::FullyDecoded));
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
    if (m_kind == Kind::Site && isScriptRequest(type))
        return false;
    return contains(url);
}

QByteArray siteFileType(const QString &path)
{
    static const QHash<QString, QByteArray> web = [] {
        QHash<QString, QByteArray> types;
        const std::pair<const char *, const char *> table[] = {
            {"text/html", "html htm shtml shtm"},     {"application/xhtml+xml", "xhtml xht xhtm"},
            {"text/css", "css"},                       {"text/javascript", "js mjs"},
            {"application/json", "json"},              {"text/xml", "xml"},
            {"application/wasm", "wasm"},              {"image/svg+xml", "svg svgz"},
            {"image/png", "png"},                      {"image/gif", "gif"},
            {"image/jpeg", "jpg jpeg"},                {"image/webp", "webp"},
            {"image/avif", "avif"},                    {"image/x-icon", "ico"},
            {"image/bmp", "bmp"},                      {"font/woff", "woff"},
            {"font/woff2", "woff2"},                   {"font/ttf", "ttf"},
            {"font/otf", "otf"},                       {"audio/mpeg", "mp3"},
            {"audio/ogg", "ogg oga opus"},             {"audio/wav", "wav"},
            {"audio/flac", "flac"},                    {"audio/webm", "weba"},
            {"video/mp4", "mp4 m4v"},                  {"video/webm", "webm"},
            {"video/ogg", "ogv"},                      {"text/plain", "txt"}};
        for (const auto &[type, endings] : table)
            for (const QString &ending : QString::fromLatin1(endings).split(QLatin1Char(' ')))
                types.insert(ending, QByteArray(type));
        return types;
    }();
    const QString ending = QFileInfo(path).suffix().toLower();
    const auto known = web.constFind(ending);
    if (known != web.constEnd())
        return *known;
    static const QMimeDatabase system;
    return system.mimeTypeForFile(path).name().toLatin1();
}

QString previewedFile(const QUrl &address)
{
    if (address.scheme() != QLatin1String(kSiteScheme))
        return QString();
    return QDir::cleanPath(address.path(QUrl::FullyDecoded));
}

QString shownAddress(const QUrl &address)
{
    const QString file = previewedFile(address);
    if (!file.isEmpty())
        return file;
    if (isLocalFileUrl(address))
        return address.toLocalFile();
    return address.toDisplayString();
}

bool samePage(const QUrl &a, const QUrl &b)
{
    return a.isValid() && b.isValid() && a.matches(b, QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}

NavigationVerdict judgeNavigation(const PreviewScope &scope, const QUrl &shown, const QUrl &target,
                                  QWebEnginePage::NavigationType type, bool isMainFrame, bool userActed,
                                  UserChoice choice)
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
    const bool clicked =
        type == QWebEnginePage::NavigationTypeLinkClicked || type == QWebEnginePage::NavigationTypeFormSubmitted;
    if (scope.contains(target)) {
        // Nothing leaves the site: a script's navigation right after the
        // user's click (a menu written as a script) is followed too.
        if (clicked && (userActed || choice != UserChoice::None))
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
    // Out of the site only what the user chose goes, and only where a
    // browser or mail program takes it without sending anything of the
    // page's but the address.
    if (!clicked || !userActed || choice == UserChoice::None || choice == UserChoice::PostForm)
        return NavigationVerdict::Refuse;
    if (isWebUrl(target) || scheme == QLatin1String("mailto"))
        return NavigationVerdict::HandToBrowser;
    return NavigationVerdict::Refuse;
}

QString refusalNote(Refusal refusal, const QString &what)
{
    switch (refusal) {
    case Refusal::Request:
        return QStringLiteral("Preview blocked a request to ") + what;
    case Refusal::Link:
        return QStringLiteral("Preview blocked a link to ") + what;
    case Refusal::PostedForm:
        return QStringLiteral("Preview blocked a form posted to ") + what;
    case Refusal::Download:
        return QStringLiteral("Preview blocked a download of ") + what;
    case Refusal::PeerConnection:
        return QStringLiteral("Preview blocked a peer-to-peer connection (WebRTC)");
    case Refusal::SharedWorker:
        return what.isEmpty() ? QStringLiteral("Preview blocked a shared worker")
                              : QStringLiteral("Preview blocked a shared worker at ") + what;
    case Refusal::Connection:
        return QStringLiteral("Preview blocked a connection to ") + what;
    }
    return QString();
}

QString navigationNote(UserChoice choice, const QUrl &target)
{
    const QString where = shownAddress(target);
    switch (choice) {
    case UserChoice::None:
        return refusalNote(Refusal::Request, where);
    case UserChoice::PostForm:
        return refusalNote(Refusal::PostedForm, where);
    case UserChoice::Link:
    case UserChoice::GetForm:
        return refusalNote(Refusal::Link, where);
    }
    return QString();
}
