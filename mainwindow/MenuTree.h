#pragma once
// The main window's menus as data: every menu, item, separator and pop-up
// with its name, caption, shortcut, parent and state at design, in display
// order. The main window builds its QMenus and QActions from it.

#include <QList>

namespace MenuFlag {
enum : unsigned {
    Menu = 1u << 0,       // a menu of the menu bar
    Popup = 1u << 1,      // a hidden pop-up menu, shown by code
    Submenu = 1u << 2,    // an item that opens a submenu
    Separator = 1u << 3,
    Disabled = 1u << 4,
    Hidden = 1u << 5,
    Checked = 1u << 6,
};
}

struct MenuEntry {
    const char *name;
    const char *caption;   // "%n" in a caption is the item's index + 1
    const char *shortcut;
    const char *parent;    // "" for the menu bar's menus and the pop-ups
    unsigned flags;
    int count;             // > 0: an indexed group of that many items
};

const QList<MenuEntry> &menuTree();
