#include "DialogCommands.h"

#include "Common.h"
#include "CommonFiles.h"
#include "TLForm.h"
#include "Ui.h"
#include "find.h"
#include "findReplace.h"
#include "templateHolder.h"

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

// A dialog that has one instance: shown again when it is already loaded.
template <typename Form>
TLForm *theOneInstance(QWidget *owner)
{
    if (TLForm *loaded = TLForm::loadedForm(QString::fromLatin1(Form::staticMetaObject.className())))
        return loaded;
    return new Form(owner);
}

} // namespace

const QList<DialogCommand> &dialogCommands()
{
    static const QList<DialogCommand> table = {
    {"mnuFile_New", "templateHolder", templatesForNewFile, ShowModal, ClearsAbortFormLoad},
    {"mnuEdit_Find", "find", theOneInstance<find>, ShowModeless, ClearsAbortFormLoad},
    {"mnuEdit_FindReplace", "findReplace", theOneInstance<findReplace>, ShowModeless, ClearsAbortFormLoad},
    {"mnuEdit_eFind", "frmEfind", nullptr, ShowModeless, KeepsAbortFormLoad},
    {"mnuTools_multi", "multi", nullptr, ShowModeless, ClearsAbortFormLoad},
    {"mnuTools_ConvertSpec", "convert", nullptr, ShowModal, ClearsAbortFormLoad},
    {"mnuTools_ChangeLinks", "frmCaseChange", nullptr, ShowModal, KeepsAbortFormLoad},
    {"mnuTools_Format", "formatDoc", nullptr, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Image", "frmImage", nullptr, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Links", "linkman", nullptr, ShowModeless, ClearsAbortFormLoad},
    {"mnuInsert_Scripts", "frmScripts", nullptr, ShowModeless, ClearsAbortFormLoad},
    {"mnuInsert_TableWiz", "frmTableWiz", nullptr, ShowModal, KeepsAbortFormLoad},
    {"mnuFormatText_Quick", "textFormat", nullptr, ShowModal, ClearsAbortFormLoad},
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

const DialogCommand *dialogCommand(const QString &item)
{
    for (const DialogCommand &command : dialogCommands())
        if (item == QLatin1String(command.item))
            return &command;
    return nullptr;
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
