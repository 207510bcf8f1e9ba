/*
 * Gives the MainWindowLink interface a small implementation for tests: an 800 x 600 widget with a
 * tab bar above a QMdiArea, where each document window holds a QPlainTextEdit. The constructor
 * registers the object through setMainWindowLink. The destructor clears that registration even if
 * another instance registered in between. The status panels and the file count are only stored and
 * read back, and the menu and form hooks do nothing, so tests see only the document windows and
 * these values.
 */
#pragma once
// A main window for the shared procedures' tests: a real QMdiArea holding
// document windows, each with a source box, and nothing else.

#include "CommonDialog.h"
#include "MainWindowLink.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

class StandInMainWindowLink : public MainWindowLink {
public:
    StandInMainWindowLink()
    {
        // The tab bar and the MDI area are children of m_window, which owns and deletes them; the
        // two pointers below never own anything.
        m_window.resize(800, 600);
        auto *layout = new QVBoxLayout(&m_window);
        m_tabs = new QTabBar(&m_window);
        m_area = new QMdiArea(&m_window);
        layout->addWidget(m_tabs);
        layout->addWidget(m_area);
        // Registration comes last, once the widgets exist, so code reached through the link never
        // finds an empty window.
        setMainWindowLink(this);
    }
    ~StandInMainWindowLink() override { setMainWindowLink(nullptr); }

    // Adds a document window titled `title` holding `text`; it becomes active.
    QPlainTextEdit *addDocument(const QString &title, const QString &text = QString())
    {
        // The box has no parent until addSubWindow puts it inside the new sub-window, which then
        // owns it.
        auto *box = new QPlainTextEdit;
        box->setObjectName(QStringLiteral("Text1"));
        box->setPlainText(text);
        QMdiSubWindow *sub = m_area->addSubWindow(box);
        sub->setWindowTitle(title);
        sub->show();
        // Making the new window active is what lets activeSourceBox return this box straight away.
        m_area->setActiveSubWindow(sub);
        return box;
    }

    QWidget *widget() override { return &m_window; }
    QMdiArea *mdiArea() override { return m_area; }
    QPlainTextEdit *activeSourceBox() override
    {
        QMdiSubWindow *sub = m_area->activeSubWindow();
        // Null when no window is active, or when the active window holds something other than a
        // QPlainTextEdit.
        return sub ? qobject_cast<QPlainTextEdit *>(sub->widget()) : nullptr;
    }
    int documentWindowCount() override { return int(m_area->subWindowList().size()); }
    QTabBar *tabStrip() override { return m_tabs; }
    QWidget *tabStripHolder() override { return m_tabs; }
    // Panels are numbered 1 to 6, and numbers outside that range are clamped instead of rejected:
    // panel 0 writes panel 1, and panel 9 writes panel 6.
    void setStatusPanel(int panel, const QString &text) override { m_panels[qBound(1, panel, 6) - 1] = text; }
    QString statusPanel(int panel) override { return m_panels[qBound(1, panel, 6) - 1]; }
    CommonDialog &commonDialog() override { return m_dialog; }
    int fileCount() override { return m_fileCount; }
    void setFileCount(int count) override { m_fileCount = count; }
    void disableMenuItems() override {}
    void unloadFixedForms() override {}
    void updateOpenFileCollection() override {}
    void checkSelText() override {}
    void popUpRClickMenu(const QPoint &) override {}
    void Edit_Action(int) override {}
    void runMenuItem(const QString &) override {}

    // Public so tests can show, resize or inspect the window that holds the tab bar and the MDI
    // area.
    QWidget m_window;

private:
    QTabBar *m_tabs = nullptr;
    QMdiArea *m_area = nullptr;
    QString m_panels[6];
    CommonDialog m_dialog;
    int m_fileCount = 0;
};
