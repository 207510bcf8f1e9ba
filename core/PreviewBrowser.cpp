#include "PreviewBrowser.h"
#include "PreviewEngine.h"
#include "ProgramLauncher.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWidget>

namespace {

Q_LOGGING_CATEGORY(previewConsole, "tagloom.preview.console", QtWarningMsg)

// How long a click or key counts as the user's wish for the navigation it
// sets off (the engine's own measure of a user's activation).
constexpr qint64 kUserActionMs = 5000;
// The user's choices kept for the navigations they set off.
constexpr int kChoicesKept = 8;

QList<PreviewPage *> &livePages()
{
    static QList<PreviewPage *> pages;
    return pages;
}

// The sites shown now, by the host of their pages, with the documents shown
// in them (a document is part of its site, wherever a link may lead).
struct SiteEntry {
    PreviewSite site;
    QStringList documents;
};

QHash<QString, SiteEntry> &knownSites()
{
    static QHash<QString, SiteEntry> sites;
    return sites;
}

// The reach of a page nobody shows (a shared worker's, a page on its way
// out): the site or server at that address.
PreviewScope scopeOfAddress(const QUrl &address)
{
    if (address.scheme() == QLatin1String(kSiteScheme)) {
        const auto known = knownSites().constFind(address.host());
        return known == knownSites().constEnd() ? PreviewScope() : PreviewScope(known->site);
    }
    return PreviewScope(address);
}

// The requests for a site's files that the gatekeeper let through, not yet
// served: the site's files go only where it looked first. (A shared
// worker's requests pass by the gatekeeper.)
QHash<QUrl, int> &passedRequests()
{
    static QHash<QUrl, int> passed;
    return passed;
}
// Requests let through and then dropped by the engine are forgotten in the
// end.
constexpr int kPassedKept = 10000;

void notePassed(const QUrl &url)
{
    if (url.scheme() != QLatin1String(kSiteScheme))
        return;
    QHash<QUrl, int> &passed = passedRequests();
    if (passed.size() >= kPassedKept)
        passed.clear();
    ++passed[url];
}

bool takePassed(const QUrl &url)
{
    QHash<QUrl, int> &passed = passedRequests();
    const auto it = passed.find(url);
    if (it == passed.end())
        return false;
    if (--it.value() == 0)
        passed.erase(it);
    return true;
}

// Tells the pages of a site (by the host of its addresses) or of a server.
void notePagesAt(const QUrl &address, const QString &note)
{
    for (PreviewPage *page : livePages()) {
        const PreviewScope &scope = page->scope();
        const bool ofSite = address.scheme() == QLatin1String(kSiteScheme) && scope.site().isValid()
                            && scope.site().host() == address.host();
        if (ofSite || (scope.isServer() && scope.contains(address)))
            page->refuse(note);
    }
}

// Marks that tell the preview's own scripts from a page's: a page cannot
// know them, so it cannot speak for the user or for the preview.
QString newMark()
{
    return QString::number(QRandomGenerator::system()->generate64(), 36)
           + QString::number(QRandomGenerator::system()->generate64(), 36);
}
const QString &guardMark()
{
    static const QString mark = newMark();
    return mark;
}
const QString &choiceMark()
{
    static const QString mark = newMark();
    return mark;
}

// Runs in every frame of every preview before the page's own scripts: no
// WebRTC and no shared worker in it, nor in a frame the page reaches through
// its element, the frames list or document.write, and a window a script may
// not open said so. (The engine runs this in a new frame only after the
// script that made it: what that script takes from the frame at once, by
// its index or name, the engine's gate keeps from going out. Watching every
// insertion into the page instead would make building a page slower
// several times over.)
const char kGuardScript[] = R"JS((function () {
  'use strict';
  const mark = '@MARK@';
  const say = console.log.bind(console);
  const report = (what) => { try { say(mark + ' ' + what); } catch (e) {} };
  const { defineProperty, getOwnPropertyDescriptor, getOwnPropertyNames } = Object;
  const { apply, deleteProperty } = Reflect;
  const Address = URL, Failure = DOMException, text = String;
  const ours = new WeakSet();
  const guardedDocuments = new WeakSet();
  const absolute = (win, address) => {
    try { return new Address(text(address), win.document.baseURI).href; } catch (e) { return text(address); }
  };
  // Read through the getter as the engine made it, not as wrapped below.
  const lengthOf = ((get) => (win) => apply(get, win, []))(getOwnPropertyDescriptor(window, 'length').get);
  const guardFrames = (win) => {
    let count = 0;
    try { count = lengthOf(win); } catch (e) { return; }
    for (let i = 0; i < count; ++i) {
      let child;
      try { child = win[i]; child.document; } catch (e) { continue; }
      guard(child);
    }
  };
  const wrapGetter = (target, name, after) => {
    const d = target && getOwnPropertyDescriptor(target, name);
    if (!d || !d.get || ours.has(d.get)) return;
    const get = d.get;
    const wrapped = function () { const value = apply(get, this, []); after(value); return value; };
    ours.add(wrapped);
    defineProperty(target, name, { configurable: true, enumerable: d.enumerable, get: wrapped, set: d.set });
  };
  const wrapMethod = (target, name, after) => {
    const method = target && target[name];
    if (typeof method !== 'function' || ours.has(method)) return;
    const wrapped = function () { const value = apply(method, this, arguments); return after(value, arguments); };
    ours.add(wrapped);
    defineProperty(target, name, { configurable: true, writable: true, value: wrapped });
  };
  const refusing = (win, name, note) => {
    const stub = function () {
      report(note(arguments));
      throw new Failure(name + ' is not available in the preview', 'NotSupportedError');
    };
    try { defineProperty(win, name, { configurable: true, writable: true, value: stub }); } catch (e) {}
  };
  function guard(win) {
    try {
      const doc = win.document;
      if (guardedDocuments.has(doc)) {
        guardFrames(win);
        return;
      }
      guardedDocuments.add(doc);
      for (const name of getOwnPropertyNames(win))
        if (/^(webkit)?RTC/.test(name)) deleteProperty(win, name);
      refusing(win, 'RTCPeerConnection', () => 'webrtc');
      refusing(win, 'webkitRTCPeerConnection', () => 'webrtc');
      refusing(win, 'SharedWorker', (args) => 'sharedworker ' + absolute(win, args[0]));
      wrapMethod(win, 'open', (opened, args) => {
        if (!opened) report('window ' + absolute(win, args.length && args[0] ? args[0] : 'about:blank'));
        return opened;
      });
      const frames = () => guardFrames(win);
      for (const name of ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement']) {
        const prototype = win[name] && win[name].prototype;
        wrapGetter(prototype, 'contentWindow', frames);
        wrapGetter(prototype, 'contentDocument', frames);
      }
      for (const name of ['frames', 'length'])
        wrapGetter(win, name, frames);
      const documentPrototype = win.Document && win.Document.prototype;
      for (const name of ['write', 'writeln', 'open'])
        wrapMethod(documentPrototype, name, (value) => { frames(); return value; });
      frames();
    } catch (e) {}
  }
  guard(window);
})();)JS";

// Runs in every frame, in a world of its own that the page's scripts
// cannot reach: tells which link the user really clicked, or which form
// the user really sent, before the navigation it sets off.
const char kChoiceScript[] = R"JS((function () {
  'use strict';
  const mark = '@MARK@';
  const say = console.log.bind(console);
  const linkOf = (event) => {
    for (const node of event.composedPath()) {
      if (node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement)
        return node.href || null;
      if (node instanceof SVGAElement) {
        const href = node.href.animVal;
        return href ? new URL(href, node.baseURI).href : null;
      }
    }
    return null;
  };
  const clicked = (event) => {
    if (!event.isTrusted) return;
    const href = linkOf(event);
    if (href) say(mark + ' link ' + href);
  };
  addEventListener('click', clicked, true);
  addEventListener('auxclick', clicked, true);
  addEventListener('submit', (event) => {
    if (!event.isTrusted || !(event.target instanceof HTMLFormElement)) return;
    const form = event.target, by = event.submitter;
    const method = by && by.hasAttribute('formmethod') ? by.formMethod : form.method;
    const action = by && by.hasAttribute('formaction') ? by.formAction : form.action;
    say(mark + ' form ' + method + ' ' + action);
  }, true);
})();)JS";

QWebEngineScript previewScript(const char *name, const char *source, const QString &mark, quint32 world)
{
    QWebEngineScript script;
    script.setName(QString::fromLatin1(name));
    script.setSourceCode(QString::fromLatin1(source).replace(QStringLiteral("@MARK@"), mark));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    return script;
}

// What the engine refuses on its own, which only its console tells: a
// file address, or a fetch of a site's address.
const QRegularExpression &engineRefusal()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:Not allowed to load local resource: (\S+)|Fetch API cannot load (\S+)\. URL scheme "[^"]*" is not supported\.)$)"));
    return pattern;
}

// Every request of every preview passes here. The request names the
// top-level page it serves, which tells whose page it is; a page nobody
// shows reaches nothing beyond its own site or server.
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
            allowed = scopeOfAddress(topLevel).allows(url, info.resourceType());
        } else {
            for (const PreviewPage *page : owners)
                allowed = allowed || page->scope().allows(url, info.resourceType());
        }
        if (allowed) {
            notePassed(url);
            return;
        }
        info.block(true);
        const QString note = refusalNote(Refusal::Request, shownAddress(url));
        if (owners.isEmpty())
            notePagesAt(topLevel, note);
        for (PreviewPage *page : owners)
            page->refuse(note);
    }
};

// Serves the files of the sites shown: a file of the site (or a document
// shown in it) to the site's own pages when the gatekeeper let the request
// through, nothing to anyone else, nothing but ordinary files.
class SiteFiles : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        const QString path = previewedFile(url);
        const auto known = knownSites().constFind(url.host());
        // What the editor loads has no initiator; a page asks for its own
        // site's files only.
        const QUrl initiator = job->initiator();
        const bool fromItsSite = initiator.isEmpty()
                                 || (initiator.scheme() == QLatin1String(kSiteScheme) && initiator.host() == url.host());
        const bool ofSite = known != knownSites().constEnd()
                            && (known->documents.contains(path) || known->site.holds(path));
        // Ordinary files only: a folder has no page, and a named pipe or a
        // device would keep the window waiting on its opening.
        const QFileInfo file(path);
        if (!takePassed(url) || !fromItsSite || !ofSite || (file.exists() && !file.isFile())) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            notePagesAt(url, refusalNote(Refusal::Request, path));
            return;
        }
        auto *content = new QFile(path, job);
        if (!content->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(siteFileType(path), content);
    }
};

void registerSiteScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // A host per site makes a site one origin. Neither secure nor local:
    // a page of it gets no more of the engine than a page from the web.
    QWebEngineUrlScheme scheme(kSiteScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// A server of a page being previewed, the only place the engine connects to.
bool previewedServer(const QString &host, quint16 port)
{
    const QHostAddress address(host);
    for (const PreviewPage *page : livePages()) {
        const PreviewScope &scope = page->scope();
        if (!scope.isServer())
            continue;
        const QUrl server = scope.server();
        if (server.port(server.scheme() == QLatin1String("https") ? 443 : 80) != port)
            continue;
        const QHostAddress serverAddress(server.host());
        if (address.isNull() || serverAddress.isNull()
                ? server.host().compare(host, Qt::CaseInsensitive) == 0
                : address.isEqual(serverAddress))
            return true;
    }
    return false;
}

} // namespace

QWebEngineProfile *previewProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (profile)
        return profile;
    // Before the engine starts: it learns its schemes and switches then.
    registerSiteScheme();
    auto *gate = new PreviewGate(previewedServer, QCoreApplication::instance());
    QObject::connect(gate, &PreviewGate::refused, gate, [](const QString &destination) {
        for (PreviewPage *page : livePages())
            page->refuse(refusalNote(Refusal::Connection, destination));
    });
    // Should the gate not open, the engine's connections go to a port of
    // its that nothing answers: nothing gets out.
    gate->listen();
    startPreviewEngine(gate->port(), [] {
        // No storage name: off the record.
        profile = new QWebEngineProfile(QCoreApplication::instance());
    });
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // No page is shown from a file address: a site's files come through the
    // site's own address.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    // Every other scheme comes to the page's judgement, and is noted there
    // when refused.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    profile->scripts()->insert(previewScript("tagloom-preview-guard", kGuardScript, guardMark(),
                                             QWebEngineScript::MainWorld));
    profile->scripts()->insert(previewScript("tagloom-preview-choices", kChoiceScript, choiceMark(),
                                             QWebEngineScript::ApplicationWorld));
    profile->installUrlSchemeHandler(kSiteScheme, new SiteFiles(profile));
    profile->setUrlRequestInterceptor(new PreviewGatekeeper(profile));
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile, [](QWebEngineDownloadRequest *download) {
        // Nothing of a page is saved anywhere.
        if (auto *page = qobject_cast<PreviewPage *>(download->page()))
            page->refuse(refusalNote(Refusal::Download, shownAddress(download->url())));
        download->cancel();
    });
    return profile;
}

PreviewPage::PreviewPage(QObject *parent) : QWebEnginePage(previewProfile(), parent)
{
    livePages().append(this);
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        m_arriving.clear();
        if (!url.isEmpty())
            emit shown(shownAddress(url));
    });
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

void PreviewPage::showDocument(const QUrl &address, const QString &siteFolder)
{
    if (address.isLocalFile()) {
        const QString path = address.toLocalFile();
        m_scope = PreviewScope(path, previewSiteOf(path, siteFolder, SiteLandmarks::ofThisUser()));
        SiteEntry &entry = knownSites()[m_scope.site().host()];
        entry.site = m_scope.site();
        const QString document = previewedFile(m_scope.document());
        if (!entry.documents.contains(document))
            entry.documents << document;
    } else {
        m_scope = PreviewScope(address);
    }
    m_choices.clear();
    setUrl(m_scope.document().isEmpty() ? address : m_scope.document());
}

bool PreviewPage::shows(const QUrl &topLevel) const
{
    return samePage(topLevel, url()) || samePage(topLevel, m_arriving) || samePage(topLevel, requestedUrl());
}

void PreviewPage::refuse(const QString &note)
{
    emit refused(note);
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    NavigationVerdict verdict = NavigationVerdict::Follow;
    UserChoice choice = UserChoice::None;
    if (!m_followOnce.isEmpty() && samePage(url, m_followOnce)) {
        m_followOnce.clear();
    } else {
        choice = takeChoice(url);
        const bool userActed =
            (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted) && takeUserAction();
        verdict = judgeNavigation(m_scope, this->url(), url, type, isMainFrame, userActed, choice);
    }
    if (verdict == NavigationVerdict::Follow && isMainFrame) {
        m_arriving = url;
        emit arriving(url);
    }
    if (verdict == NavigationVerdict::HandToBrowser)
        openInBrowser(url.toString(QUrl::FullyEncoded));
    if (verdict == NavigationVerdict::Refuse)
        refuse(navigationNote(choice, url));
    emit navigationJudged(url, verdict);
    return verdict == NavigationVerdict::Follow;
}

void PreviewPage::newWindow_Requested(QWebEngineNewWindowRequest &request)
{
    // A script gets no window; a link the user opens in one is followed as
    // any link the user clicks.
    const QUrl target = request.requestedUrl();
    const UserChoice choice = takeChoice(target);
    const bool userActed = request.isUserInitiated() && takeUserAction();
    const NavigationVerdict verdict = judgeNavigation(m_scope, url(), target, NavigationTypeLinkClicked,
                                                      true, userActed, choice);
    if (verdict == NavigationVerdict::Follow) {
        m_followOnce = target;
        load(target);
    } else if (verdict == NavigationVerdict::HandToBrowser) {
        openInBrowser(target.toString(QUrl::FullyEncoded));
    } else {
        refuse(navigationNote(choice, target));
    }
}

void PreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                           int lineNumber, const QString &sourceID)
{
    const QString said = message.section(QLatin1Char(' '), 1);
    if (message.startsWith(choiceMark() + QLatin1Char(' '))) {
        // "link <address>" or "form <method> <address>"
        const QString kind = said.section(QLatin1Char(' '), 0, 0);
        Choice choice{UserChoice::Link, QUrl(said.section(QLatin1Char(' '), 1))};
        if (kind == QLatin1String("form")) {
            choice.kind = said.section(QLatin1Char(' '), 1, 1) == QLatin1String("post") ? UserChoice::PostForm
                                                                                        : UserChoice::GetForm;
            choice.target = QUrl(said.section(QLatin1Char(' '), 2));
        }
        m_choices.append(choice);
        while (m_choices.size() > kChoicesKept)
            m_choices.removeFirst();
        return;
    }
    if (message.startsWith(guardMark() + QLatin1Char(' '))) {
        const QString kind = said.section(QLatin1Char(' '), 0, 0);
        const QString what = said.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String("webrtc"))
            refuse(refusalNote(Refusal::PeerConnection));
        else if (kind == QLatin1String("sharedworker"))
            refuse(refusalNote(Refusal::SharedWorker, shownAddress(QUrl(what))));
        else if (kind == QLatin1String("window"))
            refuse(refusalNote(Refusal::Request, shownAddress(QUrl(what))));
        return;
    }
    if (level == ErrorMessageLevel) {
        const QRegularExpressionMatch refusal = engineRefusal().match(message);
        if (refusal.hasMatch()) {
            const QString address = refusal.captured(1).isEmpty() ? refusal.captured(2) : refusal.captured(1);
            refuse(refusalNote(Refusal::Request, shownAddress(QUrl(address))));
        }
    }
    qCDebug(previewConsole, "%s:%d: %s", qPrintable(sourceID), lineNumber, qPrintable(message));
}

UserChoice PreviewPage::takeChoice(const QUrl &target)
{
    const auto plain = [](const QUrl &url, QUrl::FormattingOptions drop) {
        return url.adjusted(drop | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    };
    for (int i = m_choices.size() - 1; i >= 0; --i) {
        const Choice &choice = m_choices.at(i);
        // A form sent with GET puts its fields in the query.
        const QUrl::FormattingOptions drop =
            choice.kind == UserChoice::GetForm ? QUrl::RemoveQuery : QUrl::FormattingOptions(QUrl::None);
        if (plain(choice.target, drop) == plain(target, drop)) {
            const UserChoice kind = choice.kind;
            m_choices.removeAt(i);
            return kind;
        }
    }
    return UserChoice::None;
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
