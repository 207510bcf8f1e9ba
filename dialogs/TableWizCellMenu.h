#pragma once
// The Table Wizard's cell menu mnuTableWiz: the insertion dialogs it opens
// over the cell box, in menu order. While the wizard is open these dialogs
// write into its cell box (insertionTarget() in Common.h answers so).
//
// An item whose dialog is not built yet has no factory, and the wizard
// shows it disabled. Connecting a dialog: fill the factory of its row here,
// e.g. [](QWidget *owner) -> TLForm * { return new frmImage(owner); }. The
// owner is the wizard.

#include "DialogCommands.h"

#include <QList>

struct CellMenuItem {
    const char *caption;
    DialogCommand command;  // its item is the menu item's name
};

const QList<CellMenuItem> &tableWizCellMenu();
