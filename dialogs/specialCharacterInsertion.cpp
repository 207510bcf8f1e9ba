/*
 * Shows the special characters in a two-column list, filled when the form loads with its first row
 * selected. A double-click or the Insert button puts the chosen row's HTML value over the
 * selection of the insertion target.
 */
#include "specialCharacterInsertion.h"

#include "Common.h"
#include "DocumentWindows.h"
#include "SpecialChars.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

specialCharacterInsertion::specialCharacterInsertion(QWidget *parent)
    : PaletteForm(parent, QStringLiteral("specialCharacterInsertion"), QStringLiteral("Special Characters"),
                  QStringLiteral("30.html"))
{
    lstSpecChars = new QTreeWidget(this);
    lstSpecChars->setObjectName(QStringLiteral("lstSpecChars"));
    lstSpecChars->setHeaderLabels({QStringLiteral("Character"), QStringLiteral("HTML Value")});
    lstSpecChars->setColumnWidth(0, 90);
    buildWindow(lstSpecChars);
    resize(260, 380);
}

void specialCharacterInsertion::Form_Load()
{
    fillSpecialCharList(lstSpecChars);
    selectFirstRow();
    sizeToList();
}

void specialCharacterInsertion::lstSpecChars_DblClick()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    QPlainTextEdit *target = insertionTarget();
    replaceSelText(row->text(1), target);
    // The wizard keeps its focus; a document takes the keyboard back for
    // typing on, its window activated as a click into it would.
    if (!insertsIntoTableWizard())
        giveKeyboardTo(target);
}

void specialCharacterInsertion::cmdInsert_Click()
{
    // Insert shares the double-click path, so both follow the table wizard's focus rule.
    lstSpecChars_DblClick();
}
