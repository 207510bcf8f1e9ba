#include "DocumentWindows.h"
#include "CDocument.h"
#include "ErrorReport.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "WindowPlacement.h"
#include "editWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>

QMdiArea *getMDIClient()
{
    MainWindowLink *link = mainWindowLink();
    QMdiArea *area = link ? link->mdiArea() : nullptr;
    if (!area)
        throw objectNotSet();
    return area;
}

void nextWindow()
{
    getMDIClient()->activateNextSubWindow();
}

void previousWindow()
{
    getMDIClient()->activatePreviousSubWindow();
}

void giveKeyboardTo(QWidget *box)
{
    QWidget *window = box->window();
    for (QWidget *w = box->parentWidget(); w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
                sub->mdiArea()->setActiveSubWindow(sub);
            break;
        }
    }
    window->raise();
    window->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
}

DocumentWindows::DocumentWindows(QTabBar *tabStrip, QWidget *tabStripHolder, QMdiArea *area, QObject *parent)
    : QObject(parent), m_tabStrip(tabStrip), m_tabStripHolder(tabStripHolder), m_area(area)
{
    connect(m_tabStrip, &QTabBar::currentChanged, this, &DocumentWindows::tabStrip_Click);
    // A click on the tab that is already selected changes nothing on the
    // strip, yet still means "back to this document".
    connect(m_tabStrip, &QTabBar::tabBarClicked, this, &DocumentWindows::tabStrip_TabClicked);
    if (m_area)
        keepChildWindowsInside(m_area);
}

void DocumentWindows::follow(CDocument *document)
{
    m_documents.append(document);
    connect(document, &CDocument::opened, this, &DocumentWindows::document_Opened);
    connect(document, &CDocument::nameChanged, this, &DocumentWindows::document_NameChanged);
    connect(document, &CDocument::closing, this, &DocumentWindows::document_Closing);
    connect(document, &CDocument::closed, this, &DocumentWindows::document_Closed);
}

CDocument *DocumentWindows::documentOf(const QMdiSubWindow *window) const
{
    if (!window)
        return nullptr;
    for (const QPointer<CDocument> &document : m_documents)
        if (document && document->SourceForm() && document->SourceForm()->subWindow() == window)
            return document;
    return nullptr;
}

CDocument *DocumentWindows::activeDocument() const
{
    return m_area ? documentOf(m_area->currentSubWindow()) : nullptr;
}

int DocumentWindows::tabIndex(const QString &key) const
{
    if (!m_tabStrip || key.isEmpty())
        return -1;
    for (int i = 0; i < m_tabStrip->count(); ++i)
        if (m_tabStrip->tabData(i).toString() == key)
            return i;
    return -1;
}

CDocument *DocumentWindows::documentAt(int index) const
{
    if (!m_tabStrip || index < 0)
        return nullptr;
    const QString key = m_tabStrip->tabData(index).toString();
    for (const QPointer<CDocument> &document : m_documents)
        if (document && document->StrUniqueID() == key)
            return document;
    return nullptr;
}

void DocumentWindows::document_Opened(CDocument *document)
{
    if (!m_tabStrip || !m_area || !document->SourceForm())
        throw objectNotSet();
    if (m_tabStripHolder && m_tabStripHolder->isHidden())
        m_tabStripHolder->show();
    {
        // Whoever listens to the strip hears of the new tab only once it
        // carries its key.
        const QSignalBlocker blocker(m_tabStrip);
        const int index = m_tabStrip->addTab(document->ShortFileName());
        m_tabStrip->setTabData(index, document->StrUniqueID());
        m_withTab.append(document);
    }
    // A first tab became the selected one while the strip was silent.
    if (m_tabStrip->count() == 1)
        emit m_tabStrip->currentChanged(m_tabStrip->currentIndex());

    QMdiSubWindow *sub = document->SourceForm()->placeIn(m_area);
    // Its tab has its text already.
    showCaptions(document);
    QPointer<CDocument> shown = document;
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this, shown](Qt::WindowStates oldState, Qt::WindowStates newState) {
                if (shown && !(oldState & Qt::WindowActive) && (newState & Qt::WindowActive))
                    documentWindow_Activate(shown);
            });
    if (m_activatesNewWindows) {
        showNewChildWindow(sub);
        return;
    }
    // A window that comes up disabled leaves the activation where it is.
    sub->setEnabled(false);
    showNewChildWindow(sub);
    sub->setEnabled(true);
}

void DocumentWindows::document_NameChanged(CDocument *document)
{
    // A tab given its own text again lays out the whole strip again.
    if (m_withTab.contains(document))
        if (const int index = tabIndex(document->StrUniqueID());
            index >= 0 && m_tabStrip->tabText(index) != document->ShortFileName())
            m_tabStrip->setTabText(index, document->ShortFileName());
    showCaptions(document);
}

void DocumentWindows::showCaptions(CDocument *document)
{
    if (editWindow *window = document->SourceForm()) {
        window->setWindowTitle(document->LongFileName());
        if (QMdiSubWindow *sub = window->subWindow())
            sub->setWindowTitle(document->LongFileName());
    }
}

void DocumentWindows::document_Closing(CDocument *document)
{
    // A closing document takes no more commands, whatever its tab or
    // window still receive.
    m_documents.removeAll(document);
}

void DocumentWindows::document_Closed(CDocument *document)
{
    m_documents.removeAll(document);
    disconnect(document, nullptr, this, nullptr);
    // Only its own tab: a document that never opened may carry the key of
    // another one.
    if (m_withTab.removeAll(document) == 0)
        return;
    if (const int index = tabIndex(document->StrUniqueID()); index >= 0)
        m_tabStrip->removeTab(index);
}

void DocumentWindows::documentWindow_Activate(CDocument *document)
{
    if (!m_documents.contains(document))
        return;
    guard([this, document] {
        if (const int index = tabIndex(document->StrUniqueID()); index >= 0)
            m_tabStrip->setCurrentIndex(index);
        document->SetDocFocus();
    });
}

void DocumentWindows::tabStrip_TabClicked(int index)
{
    CDocument *document = documentAt(index);
    if (!document)
        return;
    // The user asked for this window by its tab: all of it comes into
    // view, wherever it was moved or however small it was made.
    guard([document] {
        if (QMdiSubWindow *sub = document->SourceForm() ? document->SourceForm()->subWindow() : nullptr)
            showWholeChildWindow(sub);
    });
    if (index == m_tabStrip->currentIndex())
        tabStrip_Click();
}

void DocumentWindows::tabStrip_Click()
{
    CDocument *document = documentAt(m_tabStrip ? m_tabStrip->currentIndex() : -1);
    if (!document)
        return;
    guard([document] {
        // Selecting the tab brings its window forward.
        if (QMdiSubWindow *sub = document->SourceForm() ? document->SourceForm()->subWindow() : nullptr) {
            if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
                sub->mdiArea()->setActiveSubWindow(sub);
        }
        if (QPlainTextEdit *box = document->SourceRTB())
            box->setFocus();
    });
}
