#pragma once
// The browser side of the preview: one profile shared by every document's
// preview, and the page each preview shows its document in.
//
// The profile is off the record (nothing of a previewed page is kept on
// disk), lets no script open a window, read the clipboard or run a plugin,
// and passes every request of its pages through one gatekeeper that keeps
// each page to its document's reach (PreviewPolicy.h). The page follows
// the links the user clicks within that reach, hands the ones outside it
// to the default browser and refuses every navigation no user asked for.

#include "PreviewPolicy.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;
class QWidget;

// The preview profile, made the first time it is asked for (the browser
// engine starts then).
QWebEngineProfile *previewProfile();

class PreviewPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit PreviewPage(QObject *parent = nullptr);
    ~PreviewPage() override;

    // Shows the document at this address (a file or a mapped address); the
    // page's reach follows it.
    void showDocument(const QUrl &address);
    const PreviewScope &scope() const { return m_scope; }

    // Clicks and keys on this view (the one showing the page) are the
    // user's: a link followed right after one is followed by the user.
    void watchInputOf(QWidget *view);

    // Whether the page shows (or is about to show) this top-level address:
    // its requests then come from this page.
    bool shows(const QUrl &topLevel) const;
    // The gatekeeper refused a request of this page.
    void requestRefused(const QUrl &url);

signals:
    // A page is on its way in: what was refused before concerns the page
    // that goes.
    void arriving(const QUrl &url);
    // The first request refused since the page began to arrive.
    void requestBlocked(const QUrl &url);
    // Where a navigation of the page (or of one of its frames) went.
    void navigationJudged(const QUrl &url, NavigationVerdict verdict);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // A page's console is the page author's concern, not the terminal's.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newWindow_Requested(QWebEngineNewWindowRequest &request);
    // Whether the user has just acted in the view; an action serves one
    // navigation only.
    bool takeUserAction();
    void watch(QObject *object);

    PreviewScope m_scope;
    // The top-level page last let through, until it shows.
    QUrl m_arriving;
    // A page the user asked for that the page itself loads.
    QUrl m_followOnce;
    QElapsedTimer m_userAction;
    bool m_refusalNoted = false;
};
