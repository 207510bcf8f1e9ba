// The main window's menus and the states of its commands: the no-document,
// source and preview states and the items that follow the selection.

#include "MDIForm1.h"
#include "MenuTree.h"

#include "Common.h"
#include "CommonPaths.h"
#include "ErrorReport.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>

namespace {

const char *const kToolbar1StateKeys[] = {
    "Image", "Table", "Save", "Save As", "Format", "Find", "Bold", "Italics", "Underline", "Cut", "Copy", "Paste",
    "Undo", "Delete", "Center", "Right", "Tags", "findReplace", "Special Chars", "Quick Format", "Scripts", "para",
    "color", "BR"};

const char *const kFileStateItems[] = {"mnuFile_Close", "mnuFile_Save", "mnuFile_SaveAs", "mnuFile_CloseAll",
                                       "mnuFile_SaveAll"};

const char *const kToolStateItems[] = {"mnuTools_CreateTemplate", "mnuTools_ConvertSpec", "mnuInsert_Image",
                                       "mnuInsert_Scripts", "mnuInsert_TableWiz", "mnuInsert_SpecialChars",
                                       "mnuInsert_Tags", "mnuView_dropDown"};

const char *const kSelectionMenus[] = {"mnuEdit", "mnuTools_FormatText", "mnuInsert_Link"};

const char *const kViewModeButtons[] = {"Source", "Preview", "VDir", "NoVDir"};

// The items of the editor pop-up that need a selection, in order.
const char *const kRClickSelectionItems[] = {"mnuRClick_Cut",     "mnuRClick_Copy",    "mnuRClick_Center",
                                             "mnuRClick_Right",   "mnuRClick_Format",  "mnuRClick_Link",
                                             "mnuRClick_Comment", "mnuRClick_Name",    "mnuRClick_TextCase"};

// Items whose check mark means something.
const char *const kCheckable[] = {"mnuToolbars_Main",   "mnuToolBars_helpers", "mnuToolBars_forms",
                                  "mnuView_dropDown",   "mnuView_QuickFile",   "mnuView_DocumentAssistant",
                                  "mnuView_Source",     "mnuView_Preview",     "mnuPreview_AlignLeft",
                                  "mnuPreview_AlignRight"};

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

QAction *MDIForm1::action(const QString &name, int index)
{
    return action(name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')'));
}

QAction *MDIForm1::button(const QString &toolbar, const QString &key)
{
    QAction *a = action(toolbar + QLatin1Char('.') + key);
    a->setProperty("Key", key);
    return a;
}

QMenu *MDIForm1::menu(const QString &name) const
{
    return m_menus.value(name);
}

void MDIForm1::buildMenus()
{
    for (const MenuEntry &entry : menuTree()) {
        const QString name = S(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        if (entry.flags & (MenuFlag::Menu | MenuFlag::Popup | MenuFlag::Submenu)) {
            auto *m = new QMenu(caption, this);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            m_menus.insert(name, m);
            m_actions.insert(name, m->menuAction());
            if (entry.flags & MenuFlag::Menu)
                menuBar()->addMenu(m);
            else if (entry.flags & MenuFlag::Submenu)
                m_menus.value(S(entry.parent))->addMenu(m);
            continue;
        }
        QMenu *parent = m_menus.value(S(entry.parent));
        const int count = entry.count > 0 ? entry.count : 1;
        for (int i = 0; i < count; ++i) {
            QAction *a = entry.count > 0 ? action(name, i) : action(name);
            a->setParent(this);
            if (entry.flags & MenuFlag::Separator) {
                a->setSeparator(true);
            } else {
                QString text = caption;
                text.replace(QStringLiteral("%n"), QString::number(i + 1));
                a->setText(text);
                if (*entry.shortcut)
                    a->setShortcut(QKeySequence(S(entry.shortcut)));
            }
            a->setEnabled(!(entry.flags & MenuFlag::Disabled));
            a->setVisible(!(entry.flags & MenuFlag::Hidden));
            if (entry.flags & MenuFlag::Checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            parent->addAction(a);
        }
    }
    for (const char *name : kCheckable)
        action(S(name))->setCheckable(true);
    for (const char *key : kViewModeButtons)
        button(QStringLiteral("Toolbar4"), S(key))->setCheckable(true);
    button(QStringLiteral("Toolbar2"), QStringLiteral("quick_file"))->setCheckable(true);
    button(QStringLiteral("Toolbar2"), QStringLiteral("DocumentAssistant"))->setCheckable(true);

    mnuNoChild = menu(QStringLiteral("mnuNoChild"));
    mnuRClick = menu(QStringLiteral("mnuRClick"));
    mnuQuickOpen = menu(QStringLiteral("mnuQuickOpen"));
    mnuPreview = menu(QStringLiteral("mnuPreview"));
}

void MDIForm1::connectCommands()
{
    auto on = [this](const char *name, void (MDIForm1::*handler)()) {
        connect(action(S(name)), &QAction::triggered, this, [this, handler] { guard([&] { (this->*handler)(); }); });
    };
    // The file commands, with the pop-up items and toolbar buttons that
    // forward to them.
    const struct {
        const char *item;
        void (MDIForm1::*handler)();
    } fileCommands[] = {
        {"mnuFile_New", &MDIForm1::mnuFile_New_Click},
        {"mnuNoChild_New", &MDIForm1::mnuFile_New_Click},
        {"mnuRClick_New", &MDIForm1::mnuFile_New_Click},
        {"Toolbar1.New", &MDIForm1::mnuFile_New_Click},
        {"mnuFile_Open", &MDIForm1::mnuFile_Open_Click},
        {"mnuNoChild_OpenFile", &MDIForm1::mnuFile_Open_Click},
        {"mnuRClick_Open", &MDIForm1::mnuFile_Open_Click},
        {"Toolbar1.Open", &MDIForm1::mnuFile_Open_Click},
        {"mnuFile_Close", &MDIForm1::mnuFile_Close_Click},
        {"mnuRClick_Close", &MDIForm1::mnuFile_Close_Click},
        {"mnuFile_CloseAll", &MDIForm1::mnuFile_CloseAll_Click},
        {"mnuFile_Save", &MDIForm1::mnuFile_Save_Click},
        {"Toolbar1.Save", &MDIForm1::mnuFile_Save_Click},
        {"mnuFile_SaveAs", &MDIForm1::mnuFile_SaveAs_Click},
        {"Toolbar1.Save As", &MDIForm1::mnuFile_SaveAs_Click},
        {"mnuFile_SaveAll", &MDIForm1::mnuFile_SaveAll_Click},
        {"mnuFile_Exit", &MDIForm1::mnuFile_Exit_Click},
        {"mnuNoChild_Exit", &MDIForm1::mnuFile_Exit_Click},
        {"Toolbar1.Exit", &MDIForm1::mnuFile_Exit_Click},
        {"mnuTools_CreateTemplate", &MDIForm1::mnuTools_CreateTemplate_Click},
    };
    for (const auto &command : fileCommands)
        on(command.item, command.handler);

    const struct {
        const char *item;
        void (MDIForm1::*handler)();
    } editCommands[] = {
        {"mnuEdit_Copy", &MDIForm1::mnuEdit_Copy_Click},       {"mnuRClick_Copy", &MDIForm1::mnuEdit_Copy_Click},
        {"Toolbar1.Copy", &MDIForm1::mnuEdit_Copy_Click},      {"mnuEdit_Cut", &MDIForm1::mnuEdit_Cut_Click},
        {"mnuRClick_Cut", &MDIForm1::mnuEdit_Cut_Click},       {"Toolbar1.Cut", &MDIForm1::mnuEdit_Cut_Click},
        {"mnuEdit_Paste", &MDIForm1::mnuEdit_Paste_Click},     {"mnuRClick_Paste", &MDIForm1::mnuEdit_Paste_Click},
        {"Toolbar1.Paste", &MDIForm1::mnuEdit_Paste_Click},    {"mnuEdit_SelectAll", &MDIForm1::mnuEdit_SelectAll_Click},
        {"mnuRClick_SelectAll", &MDIForm1::mnuEdit_SelectAll_Click}, {"mnuEdit_Undo", &MDIForm1::mnuEdit_Undo_Click},
        {"Toolbar1.Undo", &MDIForm1::mnuEdit_Undo_Click},      {"mnuEdit_Delete", &MDIForm1::mnuEdit_Delete_Click},
        {"Toolbar1.Delete", &MDIForm1::mnuEdit_Delete_Click},
    };
    for (const auto &command : editCommands)
        on(command.item, command.handler);
    for (int i = 0; i < 5; ++i)
        connect(action(QStringLiteral("mnuFile_RecentFiles"), i), &QAction::triggered, this,
                [this, i] { guard([this, i] { mnuFile_RecentFiles_Click(i); }); });

    on("mnuToolbars_Main", &MDIForm1::mnuToolbars_Main_Click);
    on("mnuToolBars_helpers", &MDIForm1::mnuToolBars_helpers_Click);
    on("mnuToolBars_forms", &MDIForm1::mnuToolBars_forms_Click);
    on("mnuView_dropDown", &MDIForm1::mnuView_dropDown_Click);
    on("mnuView_QuickFile", &MDIForm1::mnuView_QuickFile_Click);
    on("mnuView_DocumentAssistant", &MDIForm1::mnuView_DocumentAssistant_Click);
    on("mnuPreview_AlignLeft", &MDIForm1::mnuPreview_AlignLeft_Click);
    on("mnuPreview_AlignRight", &MDIForm1::mnuPreview_AlignRight_Click);
    on("mnuPreview_Close", &MDIForm1::mnuPreview_Close_Click);
    connect(button(QStringLiteral("Toolbar2"), QStringLiteral("quick_file")), &QAction::triggered, this,
            [this] { guard([this] { mnuView_QuickFile_Click(); }); });
    connect(button(QStringLiteral("Toolbar2"), QStringLiteral("DocumentAssistant")), &QAction::triggered, this,
            [this] { guard([this] { mnuView_DocumentAssistant_Click(); }); });

    const char *const arrange[] = {"mnuWindow_Cascade", "mnuWindow_TileH", "mnuWindow_TileV",
                                   "mnuWindow_ArrangeIcons"};
    for (int i = 0; i < 4; ++i)
        connect(action(S(arrange[i])), &QAction::triggered, this,
                [this, i] { guard([this, i] { mnuWindow_Arrange(i); }); });

    connect(action(QStringLiteral("mnuWindow_NextWindow")), &QAction::triggered, this, [] { guard(nextWindow); });
    connect(action(QStringLiteral("mnuWindow_PreviousWindow")), &QAction::triggered, this,
            [] { guard(previousWindow); });

    // Ctrl+F4 closes the active document window, through its save
    // question, wherever the focus is in the main window. A document
    // window's own menu would close on the platform's Close keys: Ctrl+W
    // alone on X11 (Next Window here), Ctrl+F4 elsewhere. It gives those
    // and Ctrl+Q (Previous Window) up, so that each key has one meaning.
    auto *closeDocumentWindow = new QAction(this);
    closeDocumentWindow->setObjectName(QStringLiteral("closeDocumentWindow"));
    closeDocumentWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    addAction(closeDocumentWindow);
    connect(closeDocumentWindow, &QAction::triggered, this, [this] {
        guard([this] {
            if (QMdiSubWindow *sub = MDIClient->currentSubWindow())
                sub->close();
        });
    });
    connect(MDIClient, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *sub) {
        if (!sub || !sub->systemMenu())
            return;
        const QKeySequence taken[] = {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q),
                                      QKeySequence(Qt::CTRL | Qt::Key_F4)};
        for (QAction *a : sub->systemMenu()->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            qsizetype removed = 0;
            for (const QKeySequence &key : taken)
                removed += keys.removeAll(key);
            if (removed)
                a->setShortcuts(keys);
        }
    });

    connect(menu(QStringLiteral("mnuEdit")), &QMenu::aboutToShow, this, [this] { guard([this] { mnuEdit_Click(); }); });
    connect(menu(QStringLiteral("mnuTools_FormatText")), &QMenu::aboutToShow, this,
            [this] { guard([this] { mnuTools_FormatText_Click(); }); });
    connect(mnuRClick, &QMenu::aboutToShow, this, [this] { guard([this] { mnuRClick_Click(); }); });
    connect(menu(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this, [this] { guard([this] { fillWindowList(); }); });
}

// ---- Command states ----

void MDIForm1::disableMenuItems()
{
    for (const char *key : kToolbar1StateKeys)
        button(QStringLiteral("Toolbar1"), S(key))->setEnabled(false);
    for (const char *name : kFileStateItems)
        action(S(name))->setEnabled(false);
    for (const char *name : kToolStateItems)
        action(S(name))->setEnabled(false);
    action(QStringLiteral("mnuTools_Format"))->setEnabled(false);
    for (const char *name : kSelectionMenus) {
        action(S(name))->setEnabled(false);
        action(S(name))->setVisible(false);
    }
    action(QStringLiteral("mnuWindow"))->setVisible(false);
    for (QComboBox *combo : {Combo1, Combo2, Combo3, Combo4})
        combo->setEnabled(false);
    Toolbar3->setEnabled(false);
    Toolbar3->setVisible(false);
    action(QStringLiteral("mnuToolBars_forms"))->setChecked(false);
    action(QStringLiteral("mnuToolBars_forms"))->setEnabled(false);
    Toolbar4->setEnabled(false);
    for (const char *key : kViewModeButtons)
        button(QStringLiteral("Toolbar4"), S(key))->setEnabled(false);
    action(QStringLiteral("mnuView_Source"))->setEnabled(false);
    action(QStringLiteral("mnuView_Preview"))->setEnabled(false);
    Picture2->setVisible(false);
}

void MDIForm1::enableMenuItems()
{
    // Only the no-document state hides the Window menu.
    if (action(QStringLiteral("mnuWindow"))->isVisible())
        return;
    for (const char *key : kToolbar1StateKeys)
        button(QStringLiteral("Toolbar1"), S(key))->setEnabled(true);
    for (const char *name : kFileStateItems)
        action(S(name))->setEnabled(true);
    for (const char *name : kToolStateItems)
        action(S(name))->setEnabled(true);
    action(QStringLiteral("mnuTools_Format"))->setEnabled(true);
    action(QStringLiteral("mnuTools_Format"))->setVisible(true);
    for (const char *name : kSelectionMenus) {
        action(S(name))->setEnabled(true);
        action(S(name))->setVisible(true);
    }
    action(QStringLiteral("mnuWindow"))->setVisible(true);
    for (QComboBox *combo : {Combo1, Combo2, Combo3, Combo4})
        combo->setEnabled(true);
    Toolbar3->setEnabled(true);
    action(QStringLiteral("mnuToolBars_forms"))->setChecked(false);
    action(QStringLiteral("mnuToolBars_forms"))->setEnabled(true);
    Toolbar4->setEnabled(true);
    for (const char *key : kViewModeButtons)
        button(QStringLiteral("Toolbar4"), S(key))->setEnabled(true);
    action(QStringLiteral("mnuView_Source"))->setEnabled(true);
    action(QStringLiteral("mnuView_Preview"))->setEnabled(true);
}

void MDIForm1::ControlFunctionForMode(int iMode)
{
    if (iMode != 1 && iMode != 2)
        return;
    const bool source = iMode == 1;
    for (const char *key : kToolbar1StateKeys)
        button(QStringLiteral("Toolbar1"), S(key))->setEnabled(source);
    for (const char *name : kFileStateItems)
        action(S(name))->setEnabled(source);
    for (const char *name : kToolStateItems)
        action(S(name))->setEnabled(source);
    action(QStringLiteral("mnuTools_Format"))->setEnabled(source);
    if (source)
        action(QStringLiteral("mnuTools_Format"))->setVisible(true);
    for (const char *name : kSelectionMenus) {
        action(S(name))->setEnabled(source);
        action(S(name))->setVisible(source);
    }
    if (source)
        action(QStringLiteral("mnuWindow"))->setVisible(true);
    for (QComboBox *combo : {Combo1, Combo2, Combo3, Combo4})
        combo->setEnabled(source);
    Toolbar3->setEnabled(source);
    for (QAction *a : Toolbar3->actions())
        a->setEnabled(source);
    action(QStringLiteral("mnuToolBars_forms"))->setEnabled(source);
    button(QStringLiteral("Toolbar4"), QStringLiteral("Source"))->setChecked(source);
    button(QStringLiteral("Toolbar4"), QStringLiteral("Preview"))->setChecked(!source);
    action(QStringLiteral("mnuView_Source"))->setChecked(source);
    action(QStringLiteral("mnuView_Preview"))->setChecked(!source);
}

bool MDIForm1::activeHasSelection()
{
    QPlainTextEdit *box = activeSourceBox();
    return box && box->textCursor().hasSelection();
}

void MDIForm1::checkSelText()
{
    if (activeHasSelection())
        enableRClickItems();
    else
        disableRClickItems();
}

void MDIForm1::disableRClickItems()
{
    for (const char *name : kRClickSelectionItems)
        action(S(name))->setEnabled(false);
}

void MDIForm1::enableRClickItems()
{
    for (const char *name : kRClickSelectionItems)
        action(S(name))->setEnabled(true);
}

void MDIForm1::mnuEdit_Click()
{
    action(QStringLiteral("mnuEdit_StripSel"))->setEnabled(activeHasSelection());
}

void MDIForm1::mnuTools_FormatText_Click()
{
    action(QStringLiteral("mnuTools_FormatText_Case"))->setEnabled(activeHasSelection());
}

void MDIForm1::mnuRClick_Click()
{
    action(QStringLiteral("mnuRClick_SendSP"))->setEnabled(activeHasSelection());
}

void MDIForm1::popUpRClickMenu(const QPoint &globalPos)
{
    mnuRClick->popup(globalPos);
}

// ---- Switches of bars and panes ----

namespace {
void toggleBar(QToolBar *bar, QAction *item)
{
    // The bar's visibility decides, not the check mark.
    const bool show = bar->isHidden();
    bar->setVisible(show);
    item->setChecked(show);
}
}

void MDIForm1::mnuToolbars_Main_Click()
{
    toggleBar(Toolbar1, action(QStringLiteral("mnuToolbars_Main")));
}

void MDIForm1::mnuToolBars_helpers_Click()
{
    toggleBar(Toolbar2, action(QStringLiteral("mnuToolBars_helpers")));
}

void MDIForm1::mnuToolBars_forms_Click()
{
    toggleBar(Toolbar3, action(QStringLiteral("mnuToolBars_forms")));
}

void MDIForm1::mnuView_dropDown_Click()
{
    // A checkable action has already reversed its check when triggered.
    Picture1->setVisible(action(QStringLiteral("mnuView_dropDown"))->isChecked());
}

void MDIForm1::mnuView_QuickFile_Click()
{
    // Triggering has already flipped the item or the button; the pane's
    // visibility says which state we came from.
    const bool show = CoolBar1->isHidden();
    action(QStringLiteral("mnuView_QuickFile"))->setChecked(show);
    button(QStringLiteral("Toolbar2"), QStringLiteral("quick_file"))->setChecked(show);
    CoolBar1->setVisible(show);
}

void MDIForm1::mnuView_DocumentAssistant_Click()
{
    // Triggering has already flipped the item's check: the bar tells which
    // state we came from.
    ToggleDocumentAssistant(CoolBar2->isHidden());
}

void MDIForm1::mnuPreview_Close_Click()
{
    mnuView_DocumentAssistant_Click();
}

void MDIForm1::mnuWindow_Arrange(int arrangement)
{
    switch (arrangement) {
    case 0:
        cascadeChildWindows(MDIClient);
        break;
    case 1:
        tileChildWindows(MDIClient, Qt::Vertical);  // one above the other
        break;
    case 2:
        tileChildWindows(MDIClient, Qt::Horizontal);  // side by side
        break;
    case 3: {
        // Only minimised windows move: side by side along the bottom edge.
        const QRect area = MDIClient->viewport()->rect();
        int x = 0;
        int y = area.bottom();
        for (QMdiSubWindow *w : MDIClient->subWindowList(QMdiArea::CreationOrder)) {
            if (!w->isMinimized())
                continue;
            const QSize size = w->size();
            if (x > 0 && x + size.width() > area.width()) {
                x = 0;
                y -= size.height();
            }
            w->move(x, y - size.height() + 1);
            x += size.width();
        }
        break;
    }
    }
}

void MDIForm1::fillWindowList()
{
    QMenu *windowMenu = menu(QStringLiteral("mnuWindow"));
    for (QAction *a : std::as_const(m_windowList)) {
        windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowList.clear();
    const QList<QMdiSubWindow *> windows = MDIClient->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowList << windowMenu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *w = windows.at(i);
        QAction *a = windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == MDIClient->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { MDIClient->setActiveSubWindow(w); });
        m_windowList << a;
    }
}
