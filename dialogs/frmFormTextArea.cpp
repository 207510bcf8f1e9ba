/*
 * Builds the textarea dialog from the shared form rows: formFieldRows supplies the name and value
 * rows plus two numeric rows, here captioned Rows and Columns, each a box with its spinner. On
 * insert the four texts go to textAreaElement, and the result replaces the selection in
 * activeText1() before the dialog unloads.
 */
#include "frmFormTextArea.h"

#include "Common.h"
#include "FormDialogParts.h"
#include "FormElementHtml.h"
#include "HtmlHelp.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

frmFormTextArea::frmFormTextArea(QWidget *parent) : FormElementDialog(parent)
{
    setObjectName(QStringLiteral("frmFormTextArea"));
    setWindowTitle(QStringLiteral("Textarea"));

    const FormFieldRows rows = formFieldRows(this, {"lblRows", "Rows:", "txtRows"}, {"lblCols", "Columns:", "txtCols"});
    lblName = rows.nameLabel;
    txtName = rows.name;
    lblValue = rows.valueLabel;
    txtValue = rows.value;
    lblRows = rows.first.label;
    txtRows = rows.first.box;
    UpDown1 = rows.first.spinner;
    lblCols = rows.second.label;
    txtCols = rows.second.box;
    UpDown2 = rows.second.spinner;
    setRows(rows.grid);
}

// Nothing is checked here; empty boxes go to textAreaElement as empty strings.
void frmFormTextArea::cmdInsert_Click()
{
    replaceSelText(textAreaElement(txtName->text(), txtRows->text(), txtCols->text(), txtValue->text()),
                   activeText1());
    unloadForm();
}

void frmFormTextArea::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("47.html"));
}
