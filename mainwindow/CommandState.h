#pragma once
// The command states as data: for each of the four state procedures
// (disableMenuItems, enableMenuItems, ControlFunctionForMode 1 and 2), what
// it does to each item, button, combo and bar: enable or disable, show or
// hide, check or uncheck, or leave it as it is. Everything the table does
// not name keeps its state in all four.

#include <QList>
#include <QStringList>

// The state the main window's commands are in. As designed, before any
// procedure has run, every command is on: the source state.
enum class CommandState { NoDocument, Source, Preview };

// The table's columns, one per procedure.
namespace StateColumn {
enum : int { DisableMenuItems, EnableMenuItems, Source, Preview, Count };
}

namespace StateSet {
enum : unsigned {
    Unchanged = 0,
    Enable = 1u << 0,
    Disable = 1u << 1,
    Show = 1u << 2,
    Hide = 1u << 3,
    Check = 1u << 4,
    Uncheck = 1u << 5,
};
}

struct CommandStateRow {
    // Menu items and menus by name, toolbar buttons as "Toolbar1.Save"
    // ("Toolbar3.*": every button of Toolbar3), combos and bars by their
    // object names.
    QStringList elements;
    unsigned set[StateColumn::Count];
};

const QList<CommandStateRow> &commandStateTable();
