#pragma once
// The browser side of the preview: one profile shared by every document's
// preview, and the page each preview shows its document in.
//
// The profile is off the record (nothing of a previewed page is kept on
// disk), lets no script open a window, read the clipboard or run a plugin,
// serves the pages of local sites itself (PreviewPolicy.h), passes every
// request of its pages through one gatekeeper that keeps each page to its
// site, takes WebRTC and shared workers from every frame, and reaches the
// network only through the gate (PreviewEngine.h). The page follows the
// links the user clicks within the site, hands the http, https and mailto
// links the user really clicks out of it to the default browser, refuses
// everything else, and says what it refused.

#include "PreviewPolicy.h"

#include <QElapsedTimer>
#include <QList>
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

    // Shows the document at this address: a saved file, as a page of its
    // site (`siteFolder`, the folder of the virtual directory holding the
    // file, when there is one), or a mapped address.
    void showDocument(const QUrl &address, const QString &siteFolder = QString());
    const PreviewScope &scope() const { return m_scope; }

    // Clicks and keys on this view (the one showing the page) are the
    // user's: a link followed right after one is followed by the user.
    void watchInputOf(QWidget *view);

    // Whether the page shows (or is about to show) this top-level address:
    // its requests then come from this page.
    bool shows(const QUrl &topLevel) const;
    // Something of this page was refused; the note says what.
    void refuse(const QString &note);

signals:
    // A page is on its way in: what was refused before concerns the page
    // that goes.
    void arriving(const QUrl &url);
    // Every refusal, as the window's status bar notes it.
    void refused(const QString &note);
    // The page now shown, as the status bar names it (a file's path).
    void shown(const QString &where);
    // Where a navigation of the page (or of one of its frames) went.
    void navigationJudged(const QUrl &url, NavigationVerdict verdict);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // A page's console is the page author's concern, not the terminal's;
    // the preview's own scripts report through it.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Choice {
        UserChoice kind;
        QUrl target;
    };

    void newWindow_Requested(QWebEngineNewWindowRequest &request);
    // Whether the user has just acted in the view; an action serves one
    // navigation only.
    bool takeUserAction();
    // What the user chose that leads to this address, taken once.
    UserChoice takeChoice(const QUrl &target);
    void watch(QObject *object);

    PreviewScope m_scope;
    // The top-level page last let through, until it shows.
    QUrl m_arriving;
    // A page the user asked for that the page itself loads.
    QUrl m_followOnce;
    QElapsedTimer m_userAction;
    // The links and forms the user really clicked and sent, newest last.
    QList<Choice> m_choices;
};
