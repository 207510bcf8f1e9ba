#include "PreviewBrowser.h"
#include "ProgramLauncher.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QLoggingCategory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWidget>

namespace {

Q_LOGGING_CATEGORY(previewConsole, "tagloom.preview.console", QtWarningMsg)

// How long a click or key counts as the user's wish for the navigation it
// sets off (the engine's own measure of a user's activation).
constexpr qint64 kUserActionMs = 5000;

QList<PreviewPage *> &livePages()
{
    static QList<PreviewPage *> pages;
    return pages;
}

// Every request of every preview passes here. The request names the
// top-level page it serves, which tells whose page it is; a page nobody
// shows reaches nothing beyond its own folder or server.
class PreviewGatekeeper : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QUrl topLevel = info.firstPartyUrl();
        QList<PreviewPage *> owners;
        for (PreviewPage *page : livePages())
            if (page->shows(topLevel))
                owners << page;
        bool allowed = false;
        if (owners.isEmpty()) {
            allowed = PreviewScope(topLevel).allows(url, info.resourceType());
        } else {
            for (const PreviewPage *page : owners)
                allowed = allowed || page->scope().allows(url, info.resourceType());
        }
        if (allowed)
            return;
        info.block(true);
        for (PreviewPage *page : owners)
            page->requestRefused(url);
    }
};

} // namespace

QWebEngineProfile *previewProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (profile)
        return profile;
    // No storage name: off the record.
    profile = new QWebEngineProfile(QCoreApplication::instance());
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Left on: off, the engine loads none of a file page's own stylesheets,
    // scripts and pictures either. The gatekeeper keeps a file page to its
    // folder and lets none of its scripts read a file.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    profile->setUrlRequestInterceptor(new PreviewGatekeeper(profile));
    return profile;
}

PreviewPage::PreviewPage(QObject *parent) : QWebEnginePage(previewProfile(), parent)
{
    livePages().append(this);
    connect(this, &QWebEnginePage::urlChanged, this, [this] { m_arriving.clear(); });
    connect(this, &QWebEnginePage::newWindowRequested, this, &PreviewPage::newWindow_Requested);
    // No camera, microphone, place, notification or screen for a page.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
}

PreviewPage::~PreviewPage()
{
    livePages().removeAll(this);
}

void PreviewPage::showDocument(const QUrl &address)
{
    m_scope = PreviewScope(address);
    setUrl(address);
}

bool PreviewPage::shows(const QUrl &topLevel) const
{
    return samePage(topLevel, url()) || samePage(topLevel, m_arriving) || samePage(topLevel, requestedUrl());
}

void PreviewPage::requestRefused(const QUrl &url)
{
    if (m_refusalNoted)
        return;
    m_refusalNoted = true;
    emit requestBlocked(url);
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    NavigationVerdict verdict = NavigationVerdict::Follow;
    if (!m_followOnce.isEmpty() && samePage(url, m_followOnce)) {
        m_followOnce.clear();
    } else {
        const bool byUser =
            (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted) && takeUserAction();
        verdict = judgeNavigation(m_scope, this->url(), url, type, isMainFrame, byUser);
    }
    if (verdict == NavigationVerdict::Follow && isMainFrame) {
        m_arriving = url;
        m_refusalNoted = false;
        emit arriving(url);
    }
    if (verdict == NavigationVerdict::HandToBrowser)
        openInBrowser(url.toString(QUrl::FullyEncoded));
    emit navigationJudged(url, verdict);
    return verdict == NavigationVerdict::Follow;
}

void PreviewPage::newWindow_Requested(QWebEngineNewWindowRequest &request)
{
    // A script gets no window; a link the user opens in one is followed as
    // any link the user clicks.
    if (!request.isUserInitiated())
        return;
    const QUrl target = request.requestedUrl();
    if (m_scope.contains(target)) {
        m_followOnce = target;
        load(target);
    } else {
        openInBrowser(target.toString(QUrl::FullyEncoded));
    }
}

void PreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                           const QString &sourceID)
{
    qCDebug(previewConsole, "%s:%d: %s", qPrintable(sourceID), lineNumber, qPrintable(message));
}

void PreviewPage::watchInputOf(QWidget *view)
{
    watch(view);
}

void PreviewPage::watch(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool PreviewPage::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // The engine puts its drawing widget into the view once the page
        // first shows.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_userAction.start();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            m_userAction.start();
        break;
    }
    default:
        break;
    }
    return QWebEnginePage::eventFilter(watched, event);
}

bool PreviewPage::takeUserAction()
{
    const bool acted = m_userAction.isValid() && m_userAction.elapsed() < kUserActionMs;
    m_userAction.invalidate();
    return acted;
}
