#include "FormElementDialog.h"

#include "FormDialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FormElementDialog::FormElementDialog(QWidget *parent) : TLForm(parent) {}

void FormElementDialog::setRows(QLayout *rows)
{
    // Made after the rows, so that the focus starts in the first box and
    // Tab reaches the buttons last.
    const FormDialogButtons buttons = formDialogButtons(
        this, "cmdInsert", [this] { cmdInsert_Click(); }, [this] { cmdCancel_Click(); }, [this] { cmdHelp_Click(); });
    cmdInsert = buttons.insert;
    cmdCancel = buttons.cancel;
    cmdHelp = buttons.help;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch();
    layout->addLayout(buttons.row);
}

void FormElementDialog::cmdCancel_Click()
{
    unloadForm();
}
