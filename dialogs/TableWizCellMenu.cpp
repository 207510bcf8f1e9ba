#include "TableWizCellMenu.h"

#include "Common.h"
#include "TLForm.h"
#include "frmDateTime.h"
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

// A palette open beside the main window is closed (its View item and
// button released) before the wizard shows its own copy: one instance.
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
    {"Script Manager", {"mnuTableWiz_script", "frmScripts", nullptr, ShowModal, ClearsAbortFormLoad}},
    {"Special Characters", {"mnuTableWiz_special", "specialCharacterInsertion", paletteForCell<specialCharacterInsertion>, ShowModal, ClearsAbortFormLoad}},
    {"Tags", {"mnuTableWiz_tags", "tags", paletteForCell<tags>, ShowModal, ClearsAbortFormLoad}},
    };
    return items;
}
