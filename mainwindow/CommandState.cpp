// The main window's menus and the states of its commands: the menus, items
// and buttons built and connected from their tables, the no-document,
// source and preview states and the items that follow the selection.

#include "MDIForm1.h"
#include "CDocument.h"
#include "CommandState.h"
#include "DialogCommands.h"
#include "MenuTree.h"

#include "Common.h"
#include "DocumentWindows.h"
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
#include <QTabBar>
#include <QToolBar>
#include <functional>
#include <type_traits>

namespace {

// The items of the editor pop-up that need a selection, in order.
const char *const kRClickSelectionItems[] = {"mnuRClick_Cut",     "mnuRClick_Copy",    "mnuRClick_Center",
                                             "mnuRClick_Right",   "mnuRClick_Format",  "mnuRClick_Link",
                                             "mnuRClick_Comment", "mnuRClick_Name",    "mnuRClick_TextCase"};

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

QString indexedName(const QString &name, int index)
{
    return name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// A name the tables do not declare, or declare wrongly, is a mistake in the
// program, not in anything a user did: it stops a debug build at once, and
// the tests turn the warning into a failure.
void commandTableError(const char *problem, const QString &name)
{
    qWarning("Command table: %s \"%s\"", problem, qPrintable(name));
    Q_ASSERT_X(false, "command table", qPrintable(S(problem) + QLatin1Char(' ') + name));
}

} // namespace

const QList<CommandStateRow> &commandStateTable()
{
    using namespace StateSet;
    static const QList<CommandStateRow> table = {
    {{"Toolbar1.Image", "Toolbar1.Table", "Toolbar1.Save", "Toolbar1.Save As", "Toolbar1.Format", "Toolbar1.Find",
      "Toolbar1.Bold", "Toolbar1.Italics", "Toolbar1.Underline", "Toolbar1.Cut", "Toolbar1.Copy", "Toolbar1.Paste",
      "Toolbar1.Undo", "Toolbar1.Delete", "Toolbar1.Center", "Toolbar1.Right", "Toolbar1.Tags", "Toolbar1.findReplace",
      "Toolbar1.Special Chars", "Toolbar1.Quick Format", "Toolbar1.Scripts", "Toolbar1.para", "Toolbar1.color",
      "Toolbar1.BR"},
     Disable, Enable, Enable, Disable},
    {{"mnuFile_Close", "mnuFile_Save", "mnuFile_SaveAs", "mnuFile_CloseAll", "mnuFile_SaveAll"},
     Disable, Enable, Enable, Disable},
    {{"mnuTools_CreateTemplate", "mnuTools_ConvertSpec", "mnuInsert_Image", "mnuInsert_Scripts", "mnuInsert_TableWiz"},
     Disable, Enable, Enable, Disable},
    {{"mnuTools_Format"}, Disable, Enable | Show, Enable | Show, Disable},
    {{"mnuInsert_SpecialChars", "mnuInsert_Tags", "mnuView_dropDown"}, Disable, Enable, Enable, Disable},
    {{"mnuEdit", "mnuTools_FormatText", "mnuInsert_Link"}, Disable | Hide, Enable | Show, Enable | Show, Disable | Hide},
    {{"mnuWindow"}, Hide, Show, Show, Unchanged},
    {{"Combo1", "Combo2", "Combo3", "Combo4"}, Disable, Enable, Enable, Disable},
    {{"Toolbar3"}, Disable | Hide, Enable, Enable, Disable},
    {{"Toolbar3.*"}, Unchanged, Unchanged, Enable, Disable},
    {{"mnuToolBars_forms"}, Disable | Uncheck, Enable | Uncheck, Enable, Disable},
    {{"Toolbar4", "Toolbar4.Source", "Toolbar4.Preview", "Toolbar4.VDir", "Toolbar4.NoVDir"},
     Disable, Enable, Unchanged, Unchanged},
    {{"Toolbar4.Source"}, Unchanged, Unchanged, Check, Uncheck},
    {{"Toolbar4.Preview"}, Unchanged, Unchanged, Uncheck, Check},
    {{"mnuView_Source"}, Disable, Enable, Check, Uncheck},
    {{"mnuView_Preview"}, Disable, Enable, Uncheck, Check},
    {{"Picture2"}, Hide, Unchanged, Unchanged, Unchanged},
    };
    return table;
}

QAction *MDIForm1::action(const QString &name)
{
    if (QAction *a = m_actions.value(name))
        return a;
    commandTableError("no item, menu or button is declared as", name);
    return m_undeclaredAction;
}

QAction *MDIForm1::action(const QString &name, int index)
{
    return action(indexedName(name, index));
}

QAction *MDIForm1::button(const QString &toolbar, const QString &key)
{
    return action(toolbar + QLatin1Char('.') + key);
}

QMenu *MDIForm1::menu(const QString &name) const
{
    if (QMenu *m = m_menus.value(name))
        return m;
    commandTableError("no menu is declared as", name);
    return m_undeclaredMenu;
}

QAction *MDIForm1::declareAction(const QString &name)
{
    if (m_actions.contains(name))
        commandTableError("a second item or button is declared as", name);
    auto *a = new QAction(this);
    a->setObjectName(name);
    m_actions.insert(name, a);
    return a;
}

QStringList MDIForm1::unconnectedCommands() const
{
    return m_unconnected;
}

void MDIForm1::runMenuItem(const QString &item)
{
    const auto found = m_runners.constFind(item);
    if (found == m_runners.cend()) {
        commandTableError("no item is declared as", item);
        return;
    }
    if (*found)
        (*found)(0);
}

void MDIForm1::buildCommands()
{
    // What a lookup of an undeclared name gets in a release build: shown
    // nowhere, disabled and connected to nothing.
    m_undeclaredAction = new QAction(this);
    m_undeclaredAction->setEnabled(false);
    m_undeclaredAction->setVisible(false);
    m_undeclaredMenu = new QMenu(this);

    // Every item and button that can be chosen, with its command and the
    // size of its group, in the order declared.
    struct Declared {
        QString name;
        Command command;
        int count;
    };
    QList<Declared> declared;
    QHash<QString, Command> commands;

    for (const MenuEntry &entry : menuTree()) {
        const QString name = S(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        if (entry.flags & (MenuFlag::Menu | MenuFlag::Popup | MenuFlag::Submenu)) {
            auto *m = new QMenu(caption, this);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            if (m_menus.contains(name) || m_actions.contains(name))
                commandTableError("a second menu is declared as", name);
            m_menus.insert(name, m);
            m_actions.insert(name, m->menuAction());
            if (entry.flags & MenuFlag::Menu)
                menuBar()->addMenu(m);
            else if (entry.flags & MenuFlag::Submenu)
                menu(S(entry.parent))->addMenu(m);
            // A menu's command runs when it opens.
            if (entry.command.runs())
                connect(m, &QMenu::aboutToShow, this,
                        [this, command = entry.command] { guard([&] { command.run(*this, 0); }); });
            continue;
        }
        QMenu *parent = menu(S(entry.parent));
        const int count = entry.count > 0 ? entry.count : 1;
        for (int i = 0; i < count; ++i) {
            QAction *a = declareAction(entry.count > 0 ? indexedName(name, i) : name);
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
            if (entry.flags & (MenuFlag::Checked | MenuFlag::Checkable))
                a->setCheckable(true);
            if (entry.flags & MenuFlag::Checked)
                a->setChecked(true);
            parent->addAction(a);
        }
        if (!(entry.flags & MenuFlag::Separator)) {
            declared.append({name, entry.command, entry.count});
            commands.insert(name, entry.command);
        }
    }

    for (const ToolbarButton &b : toolbarButtons()) {
        if (b.style & ButtonStyle::Separator)
            continue;
        const QString key = S(b.key);
        const QString name = S(b.toolbar) + QLatin1Char('.') + key;
        QAction *a = declareAction(name);
        a->setProperty("Key", key);
        a->setToolTip(QString::fromUtf8(b.tooltip));
        a->setCheckable(b.style & (ButtonStyle::Check | ButtonStyle::Group));
        a->setChecked(b.style & ButtonStyle::Pressed);
        declared.append({name, b.command, 0});
        commands.insert(name, b.command);

        // A drop-down button's list: a menu named after the button.
        for (const ButtonMenuItem &item : buttonMenuItems()) {
            if (name != S(item.toolbar) + QLatin1Char('.') + S(item.button))
                continue;
            QMenu *list = m_menus.value(name);
            if (!list) {
                list = new QMenu(this);
                list->setObjectName(name);
                m_menus.insert(name, list);
                a->setMenu(list);
            }
            const QString itemName = name + QLatin1Char('.') + S(item.key);
            QAction *itemAction = declareAction(itemName);
            itemAction->setProperty("Key", S(item.key));
            itemAction->setText(QString::fromUtf8(item.text));
            list->addAction(itemAction);
            declared.append({itemName, item.command, 0});
            commands.insert(itemName, item.command);
        }
    }

    // The dialog and palette tables give commands to items that have none.
    QStringList tableItems;
    for (const DialogCommand &dialog : dialogCommands())
        tableItems << S(dialog.item);
    for (const PaletteSwitch &palette : paletteSwitches())
        tableItems << S(palette.item);
    for (const QString &item : std::as_const(tableItems)) {
        if (!commands.contains(item))
            commandTableError("a dialog or palette row names no item or button declared as", item);
        else if (!commands.value(item).isEmpty())
            commandTableError("a dialog or palette row names an item that has a command of its own:", item);
    }
    for (const PaletteSwitch &palette : paletteSwitches()) {
        if (qstrcmp(commands.value(S(palette.button)).sameAsItem(), palette.item) != 0)
            commandTableError("a palette row names a button that does not do its item's job:", S(palette.button));
        // Its check mark shows that the palette is open.
        if (palette.factory)
            action(S(palette.item))->setCheckable(true);
    }

    // What choosing an item runs: its handler, its dialog, or what the item
    // it does the job of runs. Nothing while that is still to come.
    auto resolve = [this, &commands](const QString &name) -> std::function<void(int)> {
        QString target = name;
        if (const char *other = commands.value(name).sameAsItem()) {
            target = S(other);
            if (!commands.contains(target) || commands.value(target).sameAsItem())
                commandTableError("an item does the job of no item with a command of its own:", name);
        }
        if (const DialogCommand *dialog = dialogCommand(target)) {
            if (!dialog->factory)
                return nullptr;
            return [this, dialog](int) { openDialog(*dialog, this); };
        }
        if (const PaletteSwitch *palette = paletteSwitch(target)) {
            if (!palette->factory)
                return nullptr;
            return [this, palette](int) {
                switchPalette(*palette, action(S(palette->item)), action(S(palette->button)), this);
            };
        }
        const Command command = commands.value(target);
        if (command.runs())
            return [this, command](int index) { command.run(*this, index); };
        return nullptr;
    };

    for (const Declared &item : std::as_const(declared)) {
        const std::function<void(int)> run = resolve(item.name);
        m_runners.insert(item.name, run);
        if (!run) {
            if (!item.command.doesNothing())
                m_unconnected << item.name;
            continue;
        }
        const int count = item.count > 0 ? item.count : 1;
        for (int i = 0; i < count; ++i) {
            QAction *a = item.count > 0 ? action(item.name, i) : action(item.name);
            connect(a, &QAction::triggered, this, [run, i] { guard([&] { run(i); }); });
        }
    }

    followCheckMarks(commands);

    mnuNoChild = menu(QStringLiteral("mnuNoChild"));
    mnuRClick = menu(QStringLiteral("mnuRClick"));
    mnuQuickOpen = menu(QStringLiteral("mnuQuickOpen"));
    mnuPreview = menu(QStringLiteral("mnuPreview"));
}

void MDIForm1::followCheckMarks(const QHash<QString, Command> &commands)
{
    // A check or group button doing the job of an item with a check mark
    // shows that mark, whoever sets it: a click on the button runs the
    // item's command and then takes the item's mark, not its own toggle
    // (a click on a button whose command has not come yet presses nothing).
    QList<QPair<QAction *, QAction *>> following;  // button, item
    for (const ToolbarButton &b : toolbarButtons()) {
        const char *item = b.command.sameAsItem();
        if (!item || !(b.style & (ButtonStyle::Check | ButtonStyle::Group)))
            continue;
        QAction *itemAction = m_actions.value(S(item));
        if (!itemAction || !commands.contains(S(item)) || !itemAction->isCheckable())
            continue;
        QAction *buttonAction = button(S(b.toolbar), S(b.key));
        connect(itemAction, &QAction::toggled, buttonAction, &QAction::setChecked);
        following.append(qMakePair(buttonAction, itemAction));
    }
    for (const QPair<QAction *, QAction *> &pair : std::as_const(following)) {
        // A group's click changes its other buttons too: all of them
        // take their items' marks again.
        connect(pair.first, &QAction::triggered, this, [following] {
            for (const QPair<QAction *, QAction *> &each : following)
                each.first->setChecked(each.second->isChecked());
        });
    }
}

void MDIForm1::connectCommands()
{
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

    // Whichever way a document tab becomes the selected one (a click, its
    // window brought forward, the tab before it closing), the commands
    // follow its mode. Without a document (the last tab going) or in the
    // no-document state, which only enableMenuItems leaves, there is
    // nothing to follow.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] {
        if (m_commandState != CommandState::NoDocument && currentDocument())
            guard([this] { TabStrip1_Click(); });
    });

    // The elements of the command-state table, found once.
    for (const CommandStateRow &row : commandStateTable()) {
        QList<QObject *> elements;
        for (const QString &name : row.elements)
            elements << stateElements(name);
        m_stateElements << elements;
    }
}

// ---- Command states ----

QList<QObject *> MDIForm1::stateElements(const QString &name)
{
    if (name.endsWith(QLatin1String(".*"))) {
        const QString toolbar = name.chopped(2);
        QList<QObject *> buttons;
        for (const ToolbarButton &b : toolbarButtons())
            if (toolbar == QLatin1String(b.toolbar) && !(b.style & ButtonStyle::Separator))
                buttons << button(toolbar, S(b.key));
        if (buttons.isEmpty())
            commandTableError("no buttons are declared for", toolbar);
        return buttons;
    }
    if (QAction *a = m_actions.value(name))
        return {a};
    if (auto *widget = findChild<QWidget *>(name))
        return {widget};
    commandTableError("the state table names nothing declared as", name);
    return {};
}

namespace {

template <typename Element>
void applySet(Element *element, unsigned set)
{
    if (set & StateSet::Enable)
        element->setEnabled(true);
    if (set & StateSet::Disable)
        element->setEnabled(false);
    if (set & StateSet::Show)
        element->setVisible(true);
    if (set & StateSet::Hide)
        element->setVisible(false);
    if constexpr (std::is_same_v<Element, QAction>) {
        if (set & StateSet::Check)
            element->setChecked(true);
        if (set & StateSet::Uncheck)
            element->setChecked(false);
    }
}

} // namespace

void MDIForm1::applyStateColumn(int column)
{
    const QList<CommandStateRow> &table = commandStateTable();
    for (int row = 0; row < table.size(); ++row) {
        const unsigned set = table.at(row).set[column];
        for (QObject *element : m_stateElements.value(row)) {
            if (auto *a = qobject_cast<QAction *>(element))
                applySet(a, set);
            else if (auto *widget = qobject_cast<QWidget *>(element))
                applySet(widget, set);
        }
    }
}

void MDIForm1::disableMenuItems()
{
    applyStateColumn(StateColumn::DisableMenuItems);
    m_commandState = CommandState::NoDocument;
}

void MDIForm1::enableMenuItems()
{
    // Only the no-document state has anything to leave.
    if (m_commandState != CommandState::NoDocument)
        return;
    applyStateColumn(StateColumn::EnableMenuItems);
    m_commandState = CommandState::Source;
}

void MDIForm1::ControlFunctionForMode(int iMode)
{
    if (iMode == ViewMode::Source) {
        applyStateColumn(StateColumn::Source);
        m_commandState = CommandState::Source;
    } else if (iMode == ViewMode::Preview) {
        applyStateColumn(StateColumn::Preview);
        m_commandState = CommandState::Preview;
    }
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
    case Arrange::Cascade:
        cascadeChildWindows(MDIClient);
        break;
    case Arrange::TileHorizontal:
        tileChildWindows(MDIClient, Qt::Vertical);  // one above the other
        break;
    case Arrange::TileVertical:
        tileChildWindows(MDIClient, Qt::Horizontal);  // side by side
        break;
    case Arrange::Icons: {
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
    // Each document window by its document's full path.
    QList<QPair<QMdiSubWindow *, QString>> windows;
    for (QMdiSubWindow *w : MDIClient->subWindowList())
        if (const CDocument *document = m_documentWindows->documentOf(w))
            windows.append({w, document->LongFileName()});
    if (windows.isEmpty())
        return;
    m_windowList << windowMenu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *w = windows.at(i).first;
        QAction *a = windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(windows.at(i).second));
        a->setCheckable(true);
        a->setChecked(w == MDIClient->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { MDIClient->setActiveSubWindow(w); });
        m_windowList << a;
    }
}
