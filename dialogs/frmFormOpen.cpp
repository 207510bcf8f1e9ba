#include "frmFormOpen.h"

#include "Common.h"
#include "DocumentText.h"
#include "FormBoxes.h"
#include "FormDialogParts.h"
#include "FormElementHtml.h"
#include "HtmlHelp.h"
#include "SettingsStore.h"
#include "Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

frmFormOpen::frmFormOpen(QWidget *parent) : FormElementDialog(parent)
{
    setObjectName(QStringLiteral("frmFormOpen"));
    setWindowTitle(QStringLiteral("Form declaration tag"));

    txtName = formTextBox(this, "txtName");
    cboMethod = new QComboBox(this);
    cboMethod->setObjectName(QStringLiteral("cboMethod"));
    cboAction = new QComboBox(this);
    cboAction->setObjectName(QStringLiteral("cboAction"));
    cboAction->setEditable(true);
    // The list is the history alone: Enter in the box does not add to it.
    cboAction->setInsertPolicy(QComboBox::NoInsert);
    lblName = formLabel(this, "lblName", "Name:", txtName);
    lblMethod = formLabel(this, "lblMethod", "Method:", cboMethod);
    lblAction = formLabel(this, "lblAction", "Action:", cboAction);
    selectAllOnFocus(cboAction);

    QGridLayout *grid = formGrid();
    addFormRow(grid, 0, lblName, txtName);
    addFormRow(grid, 1, lblMethod, cboMethod);
    addFormRow(grid, 2, lblAction, cboAction);

    setRows(grid);
}

void frmFormOpen::Form_Load()
{
    cboMethod->addItems({QStringLiteral("POST"), QStringLiteral("GET")});
    cboMethod->setCurrentIndex(0);
    fillLastActions();
}

void frmFormOpen::fillLastActions()
{
    cboAction->addItems(formActionList(SettingsStore::getAllSettings(formActionsSection())));
    // The box starts empty; the history is in its list.
    cboAction->setCurrentIndex(-1);
}

void frmFormOpen::writeActions()
{
    QStringList listed;
    for (int i = 1; i < cboAction->count(); ++i)
        listed << cboAction->itemText(i);
    // One write, of exactly the kept keys: keys added to the section by hand
    // go with it.
    SettingsStore::replaceSection(formActionsSection(), formActionEntries(listed, cboAction->itemText(0)));
}

void frmFormOpen::writeOpenTag()
{
    QPlainTextEdit *text1 = activeText1();
    replaceSelText(formElement(txtName->text(), cboMethod->currentText(), cboAction->itemText(0)), text1);
    // Back over the closing line, to the start of the empty middle line. The
    // text holds "\n" line breaks, so the way back is measured in it.
    const qsizetype at = fileSelection(text1).end - toBoxText(formElementTail()).size();
    selectFileRange(text1, at, at);
}

void frmFormOpen::cmdInsert_Click()
{
    const QString action = cboAction->currentText();
    if (action.isEmpty()) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("The form must have an action."),
               QStringLiteral("Empty action field"));
        cboAction->setFocus();
        return;
    }
    // Listed again even when it is there already: the history shows what was
    // used, most recent first.
    cboAction->insertItem(0, action);
    writeActions();
    writeOpenTag();
    unloadForm();
}

void frmFormOpen::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("45.html"));
}
