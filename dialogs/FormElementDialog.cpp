#include "FormElementDialog.h"

#include "FormDialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FormElementDialog::FormElementDialog(QWidget *parent) : TLForm(parent)
{
    const FormDialogButtons buttons = formDialogButtons(
        this, "cmdInsert", [this] { cmdInsert_Click(); }, [this] { cmdCancel_Click(); }, [this] { cmdHelp_Click(); });
    cmdInsert = buttons.insert;
    cmdCancel = buttons.cancel;
    cmdHelp = buttons.help;
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(buttons.row);
}

void FormElementDialog::setRows(QLayout *rows)
{
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, rows);
}

void FormElementDialog::cmdCancel_Click()
{
    unloadForm();
}
