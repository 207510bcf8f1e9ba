/*
 * Builds a dialog that gathers description, value and default rows into a list and, on insert,
 * turns them into one of three option-group snippets chosen by the window caption, written over
 * the selection in activeText1(). Rows come from the two text fields and the default check box.
 * While a row marked Yes is in the list, the check box stays disabled, so the list holds at most
 * one default. checkButtons runs after each change to the list and keeps the two clear buttons and
 * the default box in step with whether any rows remain. optionRows reads the list back in display
 * order for the group builders.
 */
#include "frmFormSelect.h"

#include "Common.h"
#include "FormDialogParts.h"
#include "HtmlHelp.h"
#include "Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indexes into lvOptions; the header labels set in the constructor must stay in this same
// order.
enum OptionColumn { DescriptionColumn, ValueColumn, DefaultColumn };

// The Default column holds exactly these texts. optionRows counts only kYes as a default, so
// cmdAddOption and cmdClearOption must write and compare these same constants.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

} // namespace

frmFormSelect::frmFormSelect(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("frmFormSelect"));
    setWindowTitle(QStringLiteral("Select group"));

    txtControlName = formTextBox(this, "txtControlName");
    lblControlName = formLabel(this, "lblControlName", "Select Name:", txtControlName);
    txtDescripName = formTextBox(this, "txtDescripName");
    lblDescripName = formLabel(this, "lblDescripName", "Option Description:", txtDescripName);
    txtValue = formTextBox(this, "txtValue");
    lblValue = formLabel(this, "lblValue", "Option Value:", txtValue);
    chkDefault = new QCheckBox(QStringLiteral("Default selection:"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkDefault->setLayoutDirection(Qt::RightToLeft);  // the caption before the box, as the labels stand

    cmdAddOption = formButton(this, "cmdAddOption", "Add to list", [this] { cmdAddOption_Click(); });
    cmdClearOption = formButton(this, "cmdClearOption", "Clear Item", [this] { cmdClearOption_Click(); });
    cmdClearAll = formButton(this, "cmdClearAll", "Clear List", [this] { cmdClearAll_Click(); });
    // Both clear buttons start disabled because the list starts empty; checkButtons enables them
    // once the first row is added.
    cmdClearOption->setEnabled(false);
    cmdClearAll->setEnabled(false);

    // Each option is one top-level item with no children, so the root decoration would only add an
    // empty indent.
    lvOptions = new QTreeWidget(this);
    lvOptions->setObjectName(QStringLiteral("lvOptions"));
    lvOptions->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Value"), QStringLiteral("Default")});
    lvOptions->setRootIsDecorated(false);
    lvOptions->setUniformRowHeights(true);
    lvOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    lvOptions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvOptions->header()->setSectionsMovable(false);
    lvOptions->setMinimumSize(360, 140);

    QGridLayout *grid = formGrid();
    addFormRow(grid, 0, lblControlName, txtControlName);
    addFormRow(grid, 1, lblDescripName, txtDescripName);
    addFormRow(grid, 2, lblValue, txtValue);
    grid->addWidget(chkDefault, 3, 0, Qt::AlignLeft);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(cmdAddOption);
    listButtons->addWidget(cmdClearOption);
    listButtons->addWidget(cmdClearAll);
    listButtons->addStretch();

    // formDialogButtons creates the insert, cancel and help buttons already wired to these
    // handlers, together with their row layout; the pointers are kept in the members.
    FormDialogButtons buttons = formDialogButtons(
        this, "Command1", [this] { Command1_Click(); }, [this] { cmdCancel_Click(); }, [this] { cmdHelp_Click(); });
    Command1 = buttons.insert;
    cmdCancel = buttons.cancel;
    cmdHelp = buttons.help;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(listButtons);
    layout->addWidget(lvOptions, 1);
    layout->addLayout(buttons.row);

}

// A row's default flag is true only where its Default text equals kYes; "No" or any other text
// reads as false.
QList<OptionRow> frmFormSelect::optionRows() const
{
    QList<OptionRow> rows;
    for (int i = 0; i < lvOptions->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvOptions->topLevelItem(i);
        rows.append({item->text(DescriptionColumn), item->text(ValueColumn), item->text(DefaultColumn) == kYes});
    }
    return rows;
}

void frmFormSelect::cmdAddOption_Click()
{
    // Description and value are required, but the select name may be left empty. After a row is
    // added, both fields clear and focus returns to the description, ready for the next option.
    if (isTextEmpty(txtDescripName) || isTextEmpty(txtValue)) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("All fields must be filled in prior to insertion."),
               QStringLiteral("Empty fields"));
        return;
    }
    // Creating the item with lvOptions as its parent appends it at the end, so list order is the
    // order in which rows were added.
    auto *item = new QTreeWidgetItem(lvOptions);
    item->setText(DescriptionColumn, txtDescripName->text());
    item->setText(ValueColumn, txtValue->text());
    if (chkDefault->isChecked()) {
        item->setText(DefaultColumn, kYes);
        // One default per list: the box waits until that row is gone.
        chkDefault->setChecked(false);
        chkDefault->setEnabled(false);
    } else {
        item->setText(DefaultColumn, kNo);
    }
    txtDescripName->clear();
    txtValue->clear();
    txtDescripName->setFocus();
    checkButtons();
}

void frmFormSelect::cmdClearOption_Click()
{
    // Only a row the user chose goes: without a selection nothing is removed.
    const QList<QTreeWidgetItem *> selected = lvOptions->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.first();
    // Removing the default row frees the check box again, unchecked, so another row can become the
    // default.
    if (item->text(DefaultColumn) == kYes) {
        chkDefault->setEnabled(true);
        chkDefault->setChecked(false);
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree widget.
    delete item;
    checkButtons();
}

void frmFormSelect::cmdClearAll_Click()
{
    lvOptions->clear();
    checkButtons();
}

// With no rows left, no row can hold the default, so the box is re-enabled and unchecked. While
// rows remain, its state is left as add and remove set it.
void frmFormSelect::checkButtons()
{
    const bool hasRows = lvOptions->topLevelItemCount() > 0;
    if (!hasRows) {
        chkDefault->setEnabled(true);
        chkDefault->setChecked(false);
    }
    cmdClearAll->setEnabled(hasRows);
    cmdClearOption->setEnabled(hasRows);
}

// An empty list is refused and the dialog stays open. If the caption maps to no group, nothing is
// written but the dialog still unloads.
void frmFormSelect::Command1_Click()
{
    if (lvOptions->topLevelItemCount() == 0) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK,
               QStringLiteral("You must include some data for this form control."),
               QStringLiteral("Missing form control data"));
        return;
    }
    if (const std::optional<OptionGroup> group = optionGroupOfCaption(windowTitle())) {
        switch (*group) {
        case OptionGroup::Select: buildSelectGroup(); break;
        case OptionGroup::Checkbox: buildCBGroup(); break;
        case OptionGroup::Radio: buildRBGroup(); break;
        }
    }
    unloadForm();
}

// Each builder passes the select name and the rows to its group function and replaces the
// selection in activeText1() with the result.
void frmFormSelect::buildSelectGroup()
{
    replaceSelText(selectGroup(txtControlName->text(), optionRows()), activeText1());
}

void frmFormSelect::buildCBGroup()
{
    replaceSelText(checkboxGroup(txtControlName->text(), optionRows()), activeText1());
}

void frmFormSelect::buildRBGroup()
{
    replaceSelText(radioGroup(txtControlName->text(), optionRows()), activeText1());
}

void frmFormSelect::cmdCancel_Click()
{
    // Cancel closes the dialog without writing anything.
    unloadForm();
}

void frmFormSelect::cmdHelp_Click()
{
    // The help topic follows the caption, as insert does; a caption with no group shows no help.
    if (const std::optional<OptionGroup> group = optionGroupOfCaption(windowTitle()))
        showHelpTopic(this, optionGroupHelpTopic(*group));
}
