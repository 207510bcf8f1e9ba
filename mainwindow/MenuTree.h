#pragma once
// The main window's commands as data: every menu, item, separator and pop-up
// with its name, caption, shortcut, parent, state at design and command, in
// display order; and every toolbar button with its key, tooltip, style and
// command. The main window builds its QMenus and QActions from them and
// connects every item that has a command (the dialogs' items through the
// dialog table of DialogCommands.h).

#include <QList>

class MDIForm1;

namespace MenuFlag {
enum : unsigned {
    Menu = 1u << 0,       // a menu of the menu bar
    Popup = 1u << 1,      // a hidden pop-up menu, shown by code
    Submenu = 1u << 2,    // an item that opens a submenu
    Separator = 1u << 3,
    Disabled = 1u << 4,
    Hidden = 1u << 5,
    Checked = 1u << 6,
    Checkable = 1u << 7,  // its check mark means something, checked or not
};
}

// What an item runs when it is chosen; for a menu, what runs when it opens.
// Empty: not connected yet.
class Command {
public:
    // An item of an indexed group passes its own index.
    static constexpr int ItemIndex = -1;

    constexpr Command() = default;
    constexpr Command(void (MDIForm1::*handler)()) : m_handler(handler) {}
    constexpr Command(void (MDIForm1::*handler)(int), int argument = ItemIndex)
        : m_handlerWithArgument(handler), m_argument(argument)
    {
    }
    constexpr Command(void (*function)()) : m_function(function) {}

    // Runs what the named item runs: a pop-up item or toolbar button that
    // does the job of a menu item, and stays unconnected while it is.
    static constexpr Command sameAs(const char *item)
    {
        Command command;
        command.m_sameAs = item;
        return command;
    }
    // An item that does nothing by design; it is no command still to come.
    static constexpr Command nothing()
    {
        Command command;
        command.m_nothing = true;
        return command;
    }

    bool isEmpty() const
    {
        return !m_handler && !m_handlerWithArgument && !m_function && !m_sameAs && !m_nothing;
    }
    bool doesNothing() const { return m_nothing; }
    const char *sameAsItem() const { return m_sameAs; }
    // False for an empty command, one that does nothing and one that runs
    // another item's command (resolve that item instead).
    bool runs() const { return m_handler || m_handlerWithArgument || m_function; }
    void run(MDIForm1 &form, int index) const;

private:
    void (MDIForm1::*m_handler)() = nullptr;
    void (MDIForm1::*m_handlerWithArgument)(int) = nullptr;
    int m_argument = ItemIndex;
    void (*m_function)() = nullptr;
    const char *m_sameAs = nullptr;
    bool m_nothing = false;
};

struct MenuEntry {
    const char *name;
    const char *caption;   // "%n" in a caption is the item's index + 1
    const char *shortcut;
    const char *parent;    // "" for the menu bar's menus and the pop-ups
    unsigned flags;
    int count;             // > 0: an indexed group of that many items
    Command command = {};
};

const QList<MenuEntry> &menuTree();

namespace ButtonStyle {
enum : unsigned {
    Plain = 0,
    Check = 1u << 0,     // stays pressed until clicked again
    Group = 1u << 1,     // one pressed button of its group: the group
                         // buttons between two separators
    DropDown = 1u << 2,  // a plain button with a list of items
    Pressed = 1u << 3,   // a check or group button pressed at design
    Separator = 1u << 4, // no button: the gap between two
};
}

// A toolbar button, left to right on its toolbar (top to bottom on the
// vertical one), or a separator; a button is found as the action
// "toolbar.key" (button() of the main window). A check or group button that
// does the job of a menu item with a check mark follows that mark. The
// pictures are ToolbarIcons.h's.
struct ToolbarButton {
    const char *toolbar;
    const char *key;
    const char *tooltip;
    unsigned style;
    Command command = {};
};

const QList<ToolbarButton> &toolbarButtons();

// An item of a drop-down button's list, in the list's order, found as the
// action "toolbar.button.key".
struct ButtonMenuItem {
    const char *toolbar;
    const char *button;
    const char *key;
    const char *text;
    Command command = {};
};

const QList<ButtonMenuItem> &buttonMenuItems();
