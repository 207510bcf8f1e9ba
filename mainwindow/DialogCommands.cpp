#include "DialogCommands.h"

#include "Common.h"
#include "CommonFiles.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "TLForm.h"
#include "Ui.h"
#include "convert.h"
#include "specialCharacterInsertion.h"
#include "tags.h"
#include "frmDateTime.h"
#include "frmTableWiz.h"
#include "templateHolder.h"
#include "textFormat.h"

#include <QAction>
#include <QPointer>
#include <QString>

namespace {

// File > New offers the templates; without any it says where they belong.
TLForm *templatesForNewFile(QWidget *owner)
{
    if (!getTemplateNames().isEmpty())
        return new templateHolder(owner);
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("The template directory does not exist or is empty.\r\n\r\n"
                          "To correct this problem ensure that a subdirectory")
               + QStringLiteral(" called Templates exists underneath the Tagloom program directory.  Copy")
               + QStringLiteral(" an html file into the new directory and rename it Default Template.tpl.\r\n\r\n"
                                "Re-installing Tagloom will also correct this problem"),
           QStringLiteral("Template directory missing or empty"));
    return nullptr;
}

// Edit > Insert Date and Time writes into the active document.
TLForm *dateTimeForDocument(QWidget *owner)
{
    return frmDateTime::hookedTo(activeText1(), owner);
}

} // namespace

const QList<DialogCommand> &dialogCommands()
{
    static const QList<DialogCommand> table = {
    {"mnuFile_New", "templateHolder", templatesForNewFile, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Date", "frmDateTime", dateTimeForDocument, ShowModal, KeepsAbortFormLoad},
    {"mnuEdit_Find", "find", nullptr, ShowModeless, ClearsAbortFormLoad},
    {"mnuEdit_FindReplace", "findReplace", nullptr, ShowModeless, ClearsAbortFormLoad},
    {"mnuEdit_eFind", "frmEfind", nullptr, ShowModeless, KeepsAbortFormLoad},
    {"mnuTools_multi", "multi", nullptr, ShowModeless, ClearsAbortFormLoad},
    {"mnuTools_ConvertSpec", "convert", [](QWidget *owner) -> TLForm * { return new convert(owner); }, ShowModal, ClearsAbortFormLoad},
    {"mnuTools_ChangeLinks", "frmCaseChange", nullptr, ShowModal, KeepsAbortFormLoad},
    {"mnuTools_Format", "formatDoc", nullptr, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Image", "frmImage", nullptr, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Links", "linkman", nullptr, ShowModeless, ClearsAbortFormLoad},
    {"mnuInsert_Scripts", "frmScripts", nullptr, ShowModeless, ClearsAbortFormLoad},
    {"mnuInsert_TableWiz", "frmTableWiz", [](QWidget *owner) -> TLForm * { return new frmTableWiz(owner); }, ShowModal, KeepsAbortFormLoad},
    {"mnuFormatText_Quick", "textFormat", [](QWidget *owner) -> TLForm * { return new textFormat(owner); }, ShowModal, ClearsAbortFormLoad},
    {"mnuFile_Pref", "preferences", nullptr, ShowModal, ClearsAbortFormLoad},
    {"mnuHelp_About", "frmAbout", nullptr, ShowModal, ClearsAbortFormLoad},
    {"Toolbar2.sp", "frmScratchPad", nullptr, ShowModeless, ClearsAbortFormLoad},
    // The form-element buttons: each factory sets its dialog up for the
    // element before it is shown.
    {"Toolbar3.form_open", "frmFormOpen", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_text", "frmFormTextBox", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_textarea", "frmFormTextArea", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_check", "frmFormSelect", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_radio", "frmFormSelect", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_select", "frmFormSelect", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_image", "frmImage", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_hidden", "frmFormTextBox", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_pw", "frmFormTextBox", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_reset", "frmFormTextBox", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_button", "frmFormTextBox", nullptr, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_submit", "frmFormTextBox", nullptr, ShowModal, KeepsAbortFormLoad},
    };
    return table;
}

namespace {

// The row of a table that names this item, or nullptr.
template <typename Row>
const Row *rowOf(const QList<Row> &table, const QString &item)
{
    for (const Row &row : table)
        if (item == QLatin1String(row.item))
            return &row;
    return nullptr;
}

} // namespace

const DialogCommand *dialogCommand(const QString &item)
{
    return rowOf(dialogCommands(), item);
}

void openDialog(const DialogCommand &command, QWidget *owner)
{
    TLForm *form = command.factory(owner);
    if (!form)
        return;
    if (form->objectName() != QLatin1String(command.form))
        qWarning("Command table: the dialog row of \"%s\" makes \"%s\"", command.item, qPrintable(form->objectName()));
    if (command.clearsAbortFormLoad)
        abortFormLoad = false;
    showForm(form, command.mode);
}

const QList<PaletteSwitch> &paletteSwitches()
{
    static const QList<PaletteSwitch> table = {
    {"mnuInsert_SpecialChars", "Toolbar1.Special Chars", "specialCharacterInsertion",
     [](QWidget *owner) -> TLForm * { return new specialCharacterInsertion(owner); }},
    {"mnuInsert_Tags", "Toolbar1.Tags", "tags", [](QWidget *owner) -> TLForm * { return new tags(owner); }},
    };
    return table;
}

const PaletteSwitch *paletteSwitch(const QString &item)
{
    return rowOf(paletteSwitches(), item);
}

void switchPalette(const PaletteSwitch &palette, QAction *item, QAction *button, QWidget *owner)
{
    const QString name = QLatin1String(palette.form);
    auto follow = [item, button = QPointer<QAction>(button)](bool open) {
        item->setChecked(open);
        if (button)
            button->setChecked(open);
    };
    // Whether the palette is open decides, not the check mark: choosing the
    // item or the button has flipped its own check already.
    if (TLForm *open = TLForm::loadedForm(name)) {
        follow(false);
        open->unloadForm();
        return;
    }
    TLForm *form = palette.factory(owner);
    if (!form) {
        follow(false);
        return;
    }
    if (form->objectName() != name)
        qWarning("Command table: the palette row of \"%s\" makes \"%s\"", palette.item, qPrintable(form->objectName()));
    follow(true);
    // However the palette goes (its own close button, a failed load), the
    // check goes with it; unless the palette is open again by then.
    QObject::connect(form, &TLForm::unloaded, item, [follow, name] {
        if (!TLForm::loadedForm(name))
            follow(false);
    });
    abortFormLoad = false;
    showForm(form, ShowModeless);
}
