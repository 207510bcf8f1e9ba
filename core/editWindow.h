#pragma once
// The child window of one document: the source box Text1, the preview
// browser WebBrowser1 and a status bar whose text names the address being
// previewed. Its document handles its events; the window only lays out its
// controls and shows one view or the other.

#include "SourceBox.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class PreviewPage;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStackedLayout;
class QStatusBar;
class QWebEngineView;

class editWindow : public QWidget {
    Q_OBJECT
public:
    explicit editWindow(QWidget *parent = nullptr);
    ~editWindow() override;

    SourceBox *const Text1;
    QStatusBar *const StatusBar1;

    // The preview browser, or nullptr until the document first previews:
    // opening a document starts no browser.
    QWebEngineView *WebBrowser1() const;
    QWebEngineView *createWebBrowser1();
    // The page the preview browser shows, on the preview profile; nullptr
    // until the browser is made.
    PreviewPage *previewPage() const;

    // Beside the address on the status bar: what the preview refused of the
    // page shown, every refusal in its turn; the newest shows on the bar
    // (with how many came before it), the last ones whole in the bar's
    // tooltip, previewNote(). Each note is kept to 2000 characters.
    void notePreview(const QString &note);
    void clearPreviewNote();
    QString previewNote() const;
    QStringList previewNotes() const { return m_notes; }

    // Above the source box: what the document says of the encoding its
    // file was read in (see encodingNote); none for plain UTF-8.
    void setEncodingNote(const QString &note);
    QString encodingNote() const;

    // The source box fills the window (below its encoding note); the
    // preview shows the browser with the status bar under it. The view not
    // shown is hidden, so that it takes no keys.
    void showSource();
    void showPreview();

    // The sub-window of the main window's document area that holds this
    // window, once it has been placed there.
    QMdiSubWindow *subWindow() const;
    QMdiSubWindow *placeIn(QMdiArea *area);

private:
    QStackedLayout *const m_views;
    QLabel *const m_previewNote;
    QLabel *const m_encodingNote;
    QStringList m_notes;
    QPointer<QWebEngineView> m_webBrowser1;
    QPointer<QMdiSubWindow> m_subWindow;
};
