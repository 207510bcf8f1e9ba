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

    txtName = formTextBox(this, "txtName");
    lblName = formLabel(this, "lblName", "Name:", txtName);
    txtValue = formTextBox(this, "txtValue");
    lblValue = formLabel(this, "lblValue", "Value:", txtValue);
    const FormNumberRow rows = formNumberRow(this, "lblRows", "Rows:", "txtRows", "UpDown1");
    lblRows = rows.label;
    txtRows = rows.box;
    UpDown1 = rows.spinner;
    const FormNumberRow cols = formNumberRow(this, "lblCols", "Columns:", "txtCols", "UpDown2");
    lblCols = cols.label;
    txtCols = cols.box;
    UpDown2 = cols.spinner;

    QGridLayout *grid = formGrid();
    addFormRow(grid, 0, lblName, txtName);
    addFormRow(grid, 1, lblValue, txtValue);
    addFormRow(grid, 2, rows);
    addFormRow(grid, 3, cols);

    setRows(grid);
}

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
