#include "TableWizCellMenu.h"

#include "Common.h"
#include "TLForm.h"
#include "frmDateTime.h"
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

} // namespace

const QList<CellMenuItem> &tableWizCellMenu()
{
    static const QList<CellMenuItem> items = {
    {"Date and Time", {"mnuTableWiz_datetime", "frmDateTime", dateTimeForCell, ShowModal, ClearsAbortFormLoad}},
    {"Image Assistant", {"mnuTableWiz_image", "frmImage", nullptr, ShowModal, ClearsAbortFormLoad}},
    {"Link Manager", {"mnuTableWiz_link", "linkman", nullptr, ShowModal, ClearsAbortFormLoad}},
    {"Quick Text Format", {"mnuTableWiz_quick", "textFormat", quickTextForCell, ShowModal, ClearsAbortFormLoad}},
    {"Script Manager", {"mnuTableWiz_script", "frmScripts", nullptr, ShowModal, ClearsAbortFormLoad}},
    {"Special Characters", {"mnuTableWiz_special", "specialCharacterInsertion", nullptr, ShowModal, ClearsAbortFormLoad}},
    {"Tags", {"mnuTableWiz_tags", "tags", nullptr, ShowModal, ClearsAbortFormLoad}},
    };
    return items;
}
