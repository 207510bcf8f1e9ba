#include "TableWizCellMenu.h"

#include "Common.h"
#include "TLForm.h"
#include "frmDateTime.h"
#include "frmScripts.h"
#include "frmImage.h"
#include "linkman.h"
#include "specialCharacterInsertion.h"
#include "tags.h"
#include "textFormat.h"

namespace {

TLForm *dateTimeForCell(QWidget *owner)
{
    return frmDateTime::hookedTo(insertionTarget(), owner);
}

TLForm *quickTextForCell(QWidget *owner)
{
    return new textFormat(owner);
}

// A palette (or the Script Assistant) open beside the main window is
// closed (a palette's View item and button released) before the wizard
// shows its own copy: one instance, and never a modeless window shown
// modally.
template <typename Palette>
TLForm *paletteForCell(QWidget *owner)
{
    auto *palette = new Palette(owner);
    TLForm::unloadFormByName(palette->objectName());
    return palette;
}

} // namespace

const QList<CellMenuItem> &tableWizCellMenu()
{
    static const QList<CellMenuItem> items = {
    {"Date and Time", {"mnuTableWiz_datetime", "frmDateTime", dateTimeForCell, ShowModal, ClearsAbortFormLoad}},
    {"Image Assistant", {"mnuTableWiz_image", "frmImage", [](QWidget *owner) -> TLForm * { return new frmImage(owner); }, ShowModal, ClearsAbortFormLoad}},
    {"Link Manager", {"mnuTableWiz_link", "linkman", paletteForCell<linkman>, ShowModal, ClearsAbortFormLoad}},
    {"Quick Text Format", {"mnuTableWiz_quick", "textFormat", quickTextForCell, ShowModal, ClearsAbortFormLoad}},
    {"Script Manager", {"mnuTableWiz_script", "frmScripts", paletteForCell<frmScripts>, ShowModal, ClearsAbortFormLoad}},
    {"Special Characters", {"mnuTableWiz_special", "specialCharacterInsertion", paletteForCell<specialCharacterInsertion>, ShowModal, ClearsAbortFormLoad}},
    {"Tags", {"mnuTableWiz_tags", "tags", paletteForCell<tags>, ShowModal, ClearsAbortFormLoad}},
    };
    return items;
}
