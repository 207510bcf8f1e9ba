#pragma once
// The editor's main window: a multiple-document frame with its toolbars,
// combo bar, document tabs, the quick-file pane and view-mode bar at the
// left, and the status bar; its start-up, its right-click pop-up on the
// empty frame and its shut-down.

#include "CommandState.h"
#include "CommonDialog.h"
#include "MainWindowLink.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class CDocument;
class DocumentWindows;
class FileRunProgress;
class StatusPanelTexts;
class Command;
class QComboBox;
class QDockWidget;
class QLabel;
class QLockFile;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QTabBar;
class QToolBar;
class QuickFilePane;

// The arrangements of the Window menu's items, as mnuWindow_Arrange takes them.
namespace Arrange {
constexpr int Cascade = 0;
constexpr int TileHorizontal = 1;
constexpr int TileVertical = 2;
constexpr int Icons = 3;
}

class MDIForm1 : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;

    // Public values other windows read and write by name.
    qint16 UntitledCount = 1;

    // Runs the start-up steps in their order. False when the program must
    // end (a second instance, or a start-up step failed).
    bool MDIForm_Load();
    // Once the window is shown, so that its boxes have an owner: offers what
    // saves in place that never finished left behind, and removes the
    // temporary files of the program's processes that are gone.
    void recoverInterruptedWrites();

    void grabReg();
    void firstTimeUser();
    void loadComboBoxes();
    void initVDirs();
    void checkNewFile();
    void ToggleDocumentAssistant(bool bUse);

    // ---- The quick-file pane ----
    // Fills the pattern box, restores the stored pattern and points the
    // pane at lastDirectory.
    void initQuickView();
    // Points the pane's drive and folder lists at lastDirectory.
    void SetQuickView() override;
    // Opens the pane's selected files as documents, in list order.
    void QuickOpenFiles();

    // The declared command (menu item, menu or toolbar button) with this
    // object name. Items of an indexed group are named "name(index)". A
    // name nothing declares is a programming error: a failed check in a
    // debug build, else a logged warning and a disabled stand-in that is
    // shown nowhere.
    QAction *action(const QString &name);
    QAction *action(const QString &name, int index);
    // A toolbar button by its key: "Toolbar1", "Save".
    QAction *button(const QString &toolbar, const QString &key);
    // A menu, submenu or pop-up by name.
    QMenu *menu(const QString &name) const;
    // The items and buttons (a group by its name) that have no command
    // yet, in the order declared.
    QStringList unconnectedCommands() const;

    // ---- File commands ----
    // The one creator of documents: opens the file (as a new untitled
    // document when bTemplate) and answers whether a document was opened.
    // A file over 100 MB shows how far its reading has come, with a Cancel
    // button; a Cancel leaves no document and raises the cancel error
    // (32755), which ends the calling command silently.
    bool fileOpen(const QString &theFileName, bool bTemplate);
    void fileSave(CDocument *theDoc);
    void saveFile(CDocument *theDoc);
    void fileSaveAs(CDocument *theDoc, const QString &theFileName);
    void cmdSaveAs();
    void increaseUntitledCount() override;
    // The recent files: oldest first, at most five.
    void addOpenFile(const QString &openFileName);
    void recentFileMenu();
    void registerOpenFiles();
    void getRegistered_OpenFiles();
    QStringList openFiles() const { return openFileCollection; }
    // The document the file commands work on: the active one.
    CDocument *currentDocument() { return activeDocument(); }
    // The active document's source box Text1, or nullptr.
    QPlainTextEdit *activeSourceBox();

    // ---- View modes and preview of the selected document ----
    // 1 source, 2 preview (after the save question); the commands follow
    // the mode the document ends in.
    void ChangeViewMode(int iMode);
    void InLinePreview(CDocument *theDoc);
    // The saved file in the default program for it, or in the alternative
    // browser stored under the label regKey in section Browsers.
    void previewDefault();
    void previewAlternate(const QString &regKey);
    // The editor pop-up's browser slots, from section Browsers.
    void setUpBrowsers() override;

    // ---- Inline HTML commands ----
    // Loads the user strings into userStrings and their labels into Combo4.
    void setUpUStrings();
    // The colour dialog, then 1 COLOR=, 2 BGCOLOR= or 3 a FONT COLOR element.
    void doColor(int textMode);
    // Asks for a link of one scheme (linkType, "http://") showing an example
    // address, and wraps the selection in it.
    void rClickLink(const QString &linkType, const QString &message);
    // A link to a local file chosen in the open dialog.
    void linkFileSys();
    void nameAnchor();
    void blankAnchor();

    // Command states: no-document, its end, source (1) and preview (2),
    // each one column of the command-state table.
    void enableMenuItems() override;
    void ControlFunctionForMode(int iMode);
    CommandState commandState() const { return m_commandState; }
    void disableRClickItems();
    void enableRClickItems();

    // Controls, named as elsewhere in the program.
    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar2 = nullptr;
    QToolBar *Toolbar3 = nullptr;
    QToolBar *Picture1 = nullptr;   // the combo bar
    QComboBox *Combo1 = nullptr;
    QComboBox *Combo2 = nullptr;
    QComboBox *Combo3 = nullptr;
    QComboBox *Combo4 = nullptr;
    QToolBar *Picture2 = nullptr;   // holds the document tabs
    QTabBar *TabStrip1 = nullptr;
    QDockWidget *CoolBar1 = nullptr;  // the quick-file pane
    QuickFilePane *quickFilePane = nullptr;  // its drive, folder, pattern and file lists
    QDockWidget *CoolBar2 = nullptr;  // holds the view-mode bar
    QToolBar *Toolbar4 = nullptr;
    QLabel *StatusPanels[StatusPanel::Count] = {};  // panel n at n - 1
    QMdiArea *MDIClient = nullptr;
    CommonDialog CommonD1{this};
    QMenu *mnuNoChild = nullptr;
    QMenu *mnuRClick = nullptr;
    QMenu *mnuQuickOpen = nullptr;
    QMenu *mnuPreview = nullptr;

    // MainWindowLink
    QWidget *widget() override { return this; }
    QMdiArea *mdiArea() override { return MDIClient; }
    CDocument *activeDocument() override;
    int documentWindowCount() override;
    bool openDocument(const QString &path, bool asTemplate) override { return fileOpen(path, asTemplate); }
    void setStatusPanel(int panel, const QString &text) override;
    QString statusPanel(int panel) override;
    CommonDialog &commonDialog() override { return CommonD1; }
    // fileCount: given to each new document as its number; only grows.
    int fileCount() override { return m_fileCount; }
    void setFileCount(int count) override { m_fileCount = qint16(count); }
    void disableMenuItems() override;
    void unloadFixedForms() override;
    void updateOpenFileCollection() override;
    void checkSelText() override;
    void popUpRClickMenu(const QPoint &globalPos) override;
    void Edit_Action(int action) override;
    void runMenuItem(const QString &item) override;
    void addUserStringLabel(const QString &label) override;
    void removeUserStringLabel(const QString &label) override;

    // The lock that keeps a second editor from starting; held until exit.
    static bool anotherInstanceRunning();

public slots:
    void MDIForm_MouseDown(Qt::MouseButton button, const QPoint &globalPos);
    void MDIForm_Resize();
    void mnuFile_Open_Click();
    void mnuFile_Close_Click();
    void mnuFile_CloseAll_Click();
    void mnuFile_Save_Click();
    void mnuFile_SaveAs_Click();
    void mnuFile_SaveAll_Click();
    void mnuFile_Exit_Click();
    void mnuFile_RecentFiles_Click(int index);
    void mnuTools_CreateTemplate_Click() override;
    void mnuQuickOpen_Open_Click();
    void mnuEdit_Copy_Click();
    void mnuEdit_Cut_Click();
    void mnuEdit_Paste_Click();
    void mnuEdit_SelectAll_Click();
    void mnuEdit_Undo_Click();
    void mnuEdit_Delete_Click();
    void mnuPreview_AlignLeft_Click();
    void mnuPreview_AlignRight_Click();
    void mnuPreview_Close_Click();
    void mnuView_DocumentAssistant_Click();
    void mnuView_QuickFile_Click();
    void mnuToolbars_Main_Click();
    void mnuToolBars_helpers_Click();
    void mnuToolBars_forms_Click();
    void mnuView_dropDown_Click();
    void mnuWindow_Arrange(int arrangement);
    void mnuView_Source_Click();
    void mnuView_Preview_Click();
    void mnuRClick_Preview_Default_Click();
    void mnuRClick_Preview_altb_Click(int index);
    // The user selected a document tab: the view-mode buttons and the
    // commands follow that document's mode.
    void TabStrip1_Click();
    void mnuFormatText_Tag_Click(int tag);          // FormatTag
    void mnuFormatText_Case_Click(int textCase);    // TextCase
    void mnuFormat_QuickColor_color_Click();
    void mnuInsert_Link_Scheme_Click(int scheme);   // Scheme
    void mnuTools_StripTags_Click();
    void mnuEdit_StripSel_Click();
    void Toolbar1_BR_Click();
    void Toolbar4_MouseDown(Qt::MouseButton button, const QPoint &globalPos);
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();
    void Combo4_Click();
    // Run when their menus open.
    void mnuEdit_Click();
    void mnuTools_FormatText_Click();
    void mnuRClick_Click();
    void fillWindowList();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildStatusBar();
    // Puts the declared buttons on the four toolbars, with their pictures,
    // groups and drop-down lists, and connects the combo bar.
    void buildToolbars();
    // Builds the menus and the toolbar buttons' actions from the tables of
    // MenuTree.h and connects each item to its command or its dialog.
    void buildCommands();
    QAction *declareAction(const QString &name);
    void followCheckMarks(const QHash<QString, Command> &commands);
    void connectCommands();
    QList<QObject *> stateElements(const QString &name);
    void applyStateColumn(int column);
    bool activeHasSelection();
    void MDIForm_Unload();
    void alignDocumentAssistant(Qt::DockWidgetArea area);
    void showInsertIndicator();
    void showLockIndicators();

    // Asks for the Save As name of an untitled document; "" when cancelled
    // (the cancel error is raised when the dialog raises it).
    QString askSaveAsName();
    // The document of the selected tab; none is a run-time error.
    CDocument *selectedDocument();
    // Every preview needs a titled document whose text is saved: asks to
    // save when it is not. True when the preview may go on.
    bool saveBeforePreview(CDocument *document);
    // The Save As dialog for the document, then fileSaveAs.
    void cmdSaveAs(CDocument *theDoc);
    void focusActiveSourceBox();
    // Makes the new document the active one, showing its source.
    void bringForward(CDocument *document, bool previewState);
    // The active source box; the object error when there is none.
    QPlainTextEdit *requiredSourceBox();

    QStringList openFileCollection;
    // Keeps the tab strip and the document windows in step with the
    // documents.
    DocumentWindows *m_documentWindows = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QAction *m_undeclaredAction = nullptr;
    QMenu *m_undeclaredMenu = nullptr;
    QStringList m_unconnected;
    // What choosing each declared item runs (nothing while it has no command).
    QHash<QString, std::function<void(int)>> m_runners;
    // The elements of each row of the command-state table.
    QList<QList<QObject *>> m_stateElements;
    CommandState m_commandState = CommandState::Source;
    // What the status panels say; the labels follow once per turn.
    QPointer<StatusPanelTexts> m_panelTexts;
    QList<QAction *> m_windowList;
    // The progress of File > Open of several files while it runs: each
    // file's reading moves it on.
    FileRunProgress *m_openRun = nullptr;
    // The last document that run opened, which comes forward at its end.
    QPointer<CDocument> m_openedInRun;
    qint16 m_fileCount = 0;
    bool m_unloaded = false;
};
