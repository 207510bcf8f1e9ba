#pragma once
// The main window's document windows: moving between them, and keeping
// their tabs, places and captions in step with what their documents report.

#include <QList>
#include <QObject>
#include <QPointer>

class CDocument;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QWidget;

// The main window's multiple-document area; throws the "object not set"
// error when there is no main window.
QMdiArea *getMDIClient();
// Activates the next (previous) document window of the main window.
void nextWindow();
void previousWindow();
// Gives the keyboard to a box, as a click on it would: its window becomes
// the active one (and, in the document area, its document window the
// area's active one), and the box takes the focus.
void giveKeyboardTo(QWidget *box);

// Gives each document it follows a tab on the strip, keyed by its
// StrUniqueID and captioned with its ShortFileName, and a window in the
// area captioned with its LongFileName. The strip and the area follow each
// other: selecting a tab brings its document's window forward and gives its
// source box the focus; a window coming forward selects its tab.
class DocumentWindows : public QObject {
    Q_OBJECT
public:
    // The strip lies in its holder, which is shown with the first tab.
    DocumentWindows(QTabBar *tabStrip, QWidget *tabStripHolder, QMdiArea *area, QObject *parent = nullptr);

    // Follows what the document reports from now on (before it opens).
    void follow(CDocument *document);
    // Whether a new document's window becomes the area's active one as it
    // comes up (it does unless told otherwise). Activating a window touches
    // every other window of the area: File > Open of many files activates
    // only the last one, at its end.
    void setActivatesNewWindows(bool activates) { m_activatesNewWindows = activates; }
    // The document whose window is the area's current one (it stays
    // current while a dialog is in front), or nullptr.
    CDocument *activeDocument() const;
    // The open document shown in the window, or nullptr.
    CDocument *documentOf(const QMdiSubWindow *window) const;

private:
    void document_Opened(CDocument *document);
    void document_NameChanged(CDocument *document);
    // The document's window captioned with its LongFileName.
    void showCaptions(CDocument *document);
    void document_Closing(CDocument *document);
    void document_Closed(CDocument *document);
    void documentWindow_Activate(CDocument *document);
    void tabStrip_Click();
    void tabStrip_TabClicked(int index);

    int tabIndex(const QString &key) const;
    // The open document under the tab, or nullptr.
    CDocument *documentAt(int index) const;

    QPointer<QTabBar> m_tabStrip;
    QPointer<QWidget> m_tabStripHolder;
    QPointer<QMdiArea> m_area;
    // The documents followed that have not begun to close.
    QList<QPointer<CDocument>> m_documents;
    // The documents given a tab, by identity: one may be on its way out.
    QList<const CDocument *> m_withTab;
    bool m_activatesNewWindows = true;
};
