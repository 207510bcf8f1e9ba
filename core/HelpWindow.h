#pragma once
// The help viewer: the editor's own window that shows the pages of the help
// folder, with a contents list and Back, Forward and Home. There is one per
// program run; each request reuses it and brings it to the front.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QUrl;

// Shows the page that a "file" or "file::/topic" text names (see
// helpPagePath in HtmlHelp.h) in the help window, owned by the asking
// window. Nothing is reported back: a missing page is told inside the
// window.
void showHelpViewer(QWidget *owner, const QString &fileAndTopic);

// For tests: while a hook is set, showHelpViewer hands each request to it
// and shows no window. An empty hook restores the window.
using HelpViewerHook = std::function<void(QWidget *owner, const QString &fileAndTopic)>;
void setHelpViewerHook(HelpViewerHook hook);

// One line of the contents list.
struct HelpContentsEntry {
    QString fileName;  // "38.html"
    QString title;     // its <TITLE>, or the file name when it has none
};

// The pages of a help folder: "index.html" first, then the numbered pages
// in number order, then any others by name.
QList<HelpContentsEntry> helpContents(const QString &folder);
// The text of a page's <TITLE>, entities decoded and blanks simplified;
// empty when it has none.
QString helpPageTitle(const QString &html);
// What the window shows in place of a page that is not there.
QString missingHelpPageHtml(const QString &pagePath);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *owner = nullptr);
    ~HelpWindow() override;

    // The help window of this run, or nullptr when none is open.
    static HelpWindow *instance();

    // Shows a page file; the contents list follows the page's folder.
    void showPage(const QString &pagePath);
    // The local path of the page shown (also when it is missing).
    QString currentPage() const;

    QTextBrowser *browser() const { return brwHelp; }
    QListWidget *contents() const { return lstContents; }

protected:
    // Escape closes the window, as it closes the program's other windows.
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void cmdBack_Click();
    void cmdForward_Click();
    void cmdHome_Click();
    void lstContents_CurrentItemChanged(QListWidgetItem *current);
    void brwHelp_AnchorClicked(const QUrl &link);
    void brwHelp_SourceChanged(const QUrl &source);

private:
    void navigate(const QUrl &page);
    void fillContents(const QString &folder);
    // The contents list as wide as its longest title, the window widened
    // for it as far as the screen allows.
    void fitContents();

    QPushButton *cmdBack;
    QPushButton *cmdForward;
    QPushButton *cmdHome;
    QListWidget *lstContents;
    QTextBrowser *brwHelp;
    QSplitter *m_splitter;
    QString m_folder;
};
