#pragma once
// What the document model, the shared procedures and the dialogs need of
// the main window: operations, not its widgets. The main window implements
// it; nothing outside the main window sees the main window's class, so
// core/ and the dialogs are tested with a stand-in of their own.

#include "EditorEnums.h"

#include <QString>

class CDocument;
class CommonDialog;
class QMdiArea;
class QPoint;
class QWidget;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // The main window itself (enabled again by the error report, owner of
    // modeless dialogs).
    virtual QWidget *widget() = 0;
    // The multiple-document client area the document windows live in.
    virtual QMdiArea *mdiArea() = 0;

    // The document every command works on: the one whose window is in
    // front in the document area (its tab is the selected one), also while
    // a dialog is in front. nullptr when no document is open.
    virtual CDocument *activeDocument() = 0;
    // How many document windows are loaded.
    virtual int documentWindowCount() = 0;
    // Opens the file as a new document (a new untitled one from a
    // template); false, after any message, when no document was opened.
    // The user's Cancel of a big file's reading raises the cancel error
    // (32755) instead, which ends the calling command silently.
    virtual bool openDocument(const QString &path, bool asTemplate) = 0;

    // The main status bar's panels, by StatusPanel name.
    virtual void setStatusPanel(int panel, const QString &text) = 0;
    virtual QString statusPanel(int panel) = 0;
    // The common-dialog control CommonD1.
    virtual CommonDialog &commonDialog() = 0;
    // The counter every new document takes its number from.
    virtual int fileCount() = 0;
    virtual void setFileCount(int count) = 0;

    // Commands of the main window that documents and dialogs call by name.
    virtual void disableMenuItems() = 0;
    virtual void enableMenuItems() = 0;
    virtual void unloadFixedForms() = 0;
    virtual void updateOpenFileCollection() = 0;
    virtual void increaseUntitledCount() = 0;
    virtual void mnuTools_CreateTemplate_Click() = 0;
    virtual void checkSelText() = 0;
    // Pops up the source box's menu mnuRClick at a screen position.
    virtual void popUpRClickMenu(const QPoint &globalPos) = 0;
    // 0 paste, 1 cut, 2 copy, 3 select all, 4 undo (EditAction).
    virtual void Edit_Action(int action) = 0;
    // Runs what choosing the named menu item runs, whether or not the item
    // is enabled: for the keys that do a menu item's job. An item that has
    // no command yet runs nothing.
    virtual void runMenuItem(const QString &item) = 0;
    // The editor pop-up's browser slots, from section Browsers again.
    virtual void setUpBrowsers() = 0;
    // The user-strings combo Combo4: a label added in its sorted place, and
    // the entry of a label removed (found by its text, letter case aside;
    // the placeholder is never removed).
    virtual void addUserStringLabel(const QString &label) = 0;
    virtual void removeUserStringLabel(const QString &label) = 0;
    // Points the quick-file pane at lastDirectory.
    virtual void SetQuickView() = 0;
};

// The main window in force (nullptr before it loads and after it unloads).
MainWindowLink *mainWindowLink();
// The same; the "object not set" error when there is none.
MainWindowLink &requiredMainWindowLink();
void setMainWindowLink(MainWindowLink *link);
