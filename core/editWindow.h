#pragma once
// The child window of one document: the source box Text1, the preview
// browser WebBrowser1 and a status bar whose text names the address being
// previewed. It has no behaviour of its own; its document handles its
// events and lays it out.

#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QStatusBar;
class QWebEngineView;

class editWindow : public QWidget {
    Q_OBJECT
public:
    explicit editWindow(QWidget *parent = nullptr);
    ~editWindow() override;

    QPlainTextEdit *const Text1;
    QStatusBar *const StatusBar1;

    // The preview browser, or nullptr until the document first previews:
    // opening a document starts no browser.
    QWebEngineView *WebBrowser1() const;
    QWebEngineView *createWebBrowser1();

    // The sub-window of the main window's document area that holds this
    // window, once it has been placed there.
    QMdiSubWindow *subWindow() const;
    QMdiSubWindow *placeIn(QMdiArea *area);

private:
    QPointer<QWebEngineView> m_webBrowser1;
    QPointer<QMdiSubWindow> m_subWindow;
};
