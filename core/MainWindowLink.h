#pragma once
// What the document model and the shared procedures need of the main window.
// The main window implements it; core/ never sees the main window's class,
// so its tests run with a small stand-in of their own.

#include "EditorEnums.h"

#include <QString>

class CommonDialog;
class QMdiArea;
class QPlainTextEdit;
class QPoint;
class QTabBar;
class QWidget;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // The main window itself (enabled again by the error report, owner of
    // modeless dialogs).
    virtual QWidget *widget() = 0;
    // The multiple-document client area the document windows live in.
    virtual QMdiArea *mdiArea() = 0;
    // The source box Text1 of the active document window, or nullptr.
    virtual QPlainTextEdit *activeSourceBox() = 0;
    // How many document windows are loaded.
    virtual int documentWindowCount() = 0;

    // The document tabs (TabStrip1) and their holder (Picture2).
    virtual QTabBar *tabStrip() = 0;
    virtual QWidget *tabStripHolder() = 0;
    // The main status bar's panels, 1 to 6 in their order (StatusPanel).
    virtual void setStatusPanel(int panel, const QString &text) = 0;
    virtual QString statusPanel(int panel) = 0;
    // The common-dialog control CommonD1.
    virtual CommonDialog &commonDialog() = 0;
    // The counter every new document takes its number from.
    virtual int fileCount() = 0;
    virtual void setFileCount(int count) = 0;

    // Commands of the main window the document calls by name.
    virtual void disableMenuItems() = 0;
    virtual void unloadFixedForms() = 0;
    virtual void updateOpenFileCollection() = 0;
    virtual void checkSelText() = 0;
    // Pops up the source box's menu mnuRClick at a screen position.
    virtual void popUpRClickMenu(const QPoint &globalPos) = 0;
    // 0 paste, 1 cut, 2 copy, 3 select all, 4 undo (EditAction).
    virtual void Edit_Action(int action) = 0;
    // Runs what choosing the named menu item runs, whether or not the item
    // is enabled: for the keys that do a menu item's job. An item that has
    // no command yet runs nothing.
    virtual void runMenuItem(const QString &item) = 0;
};

// The main window in force (nullptr before it loads and after it unloads).
MainWindowLink *mainWindowLink();
void setMainWindowLink(MainWindowLink *link);
