/*
 * Builds the INPUT dialog from the same shared rows, here captioned Maximum Length and Size. On
 * insert the caption is mapped to an InputMode. A mode that needs a value is refused while the
 * Value box is empty. Otherwise the mode's build method passes all four field texts to
 * inputElement and writes the result over the selection in activeText1().
 */
#include "frmFormTextBox.h"

#include "Common.h"
#include "FormDialogParts.h"
#include "HtmlHelp.h"
#include "Ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

frmFormTextBox::frmFormTextBox(QWidget *parent) : FormElementDialog(parent)
{
    setObjectName(QStringLiteral("frmFormTextBox"));
    setWindowTitle(QStringLiteral("Textbox"));

    const FormFieldRows rows = formFieldRows(this, {"lblMaxLen", "Maximum Length:", "txtMaxLen"}, {"lblSize", "Size:", "txtSize"});
    lblName = rows.nameLabel;
    txtName = rows.name;
    lblValue = rows.valueLabel;
    txtValue = rows.value;
    lblMaxLen = rows.first.label;
    txtMaxLen = rows.first.box;
    UpDown1 = rows.first.spinner;
    lblSize = rows.second.label;
    txtSize = rows.second.box;
    UpDown2 = rows.second.spinner;
    setRows(rows.grid);
}

void frmFormTextBox::cmdInsert_Click()
{
    // If the caption maps to no mode, neither the value check nor any build runs, yet the dialog
    // still unloads below.
    const std::optional<InputMode> mode = inputModeOfCaption(windowTitle());
    if (mode && inputNeedsValue(*mode) && isTextEmpty(txtValue)) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("All fields must be filled in prior to insertion."),
               QStringLiteral("Empty fields"));
        return;
    }
    if (mode) {
        switch (*mode) {
        case InputMode::Textbox: buildTB(); break;
        case InputMode::PasswordField: buildPW(); break;
        case InputMode::HiddenField: buildHF(); break;
        case InputMode::Button: buildBut(); break;
        case InputMode::Submit: buildSubmit(); break;
        case InputMode::ResetButton: buildRB(); break;
        }
    }
    unloadForm();
}

// The six builders differ only in the mode they pass. Each reads all four boxes, including rows
// the opener hid, and hands them to inputElement.
void frmFormTextBox::buildTB() { insertInput(InputMode::Textbox); }
void frmFormTextBox::buildPW() { insertInput(InputMode::PasswordField); }
void frmFormTextBox::buildHF() { insertInput(InputMode::HiddenField); }
void frmFormTextBox::buildBut() { insertInput(InputMode::Button); }
void frmFormTextBox::buildSubmit() { insertInput(InputMode::Submit); }
void frmFormTextBox::buildRB() { insertInput(InputMode::ResetButton); }

void frmFormTextBox::insertInput(InputMode mode)
{
    const InputFields fields{txtName->text(), txtValue->text(), txtMaxLen->text(), txtSize->text()};
    replaceSelText(inputElement(mode, fields), activeText1());
}

void frmFormTextBox::cmdHelp_Click()
{
    // The help topic comes from the same caption mapping; an unknown caption shows no help.
    if (const std::optional<InputMode> mode = inputModeOfCaption(windowTitle()))
        showHelpTopic(this, inputHelpTopic(*mode));
}
