#include "specialCharacterInsertion.h"

#include "Common.h"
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
}

void specialCharacterInsertion::lstSpecChars_DblClick()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    QPlainTextEdit *target = insertionTarget();
    replaceSelText(row->text(1), target);
    // The wizard keeps its focus; a document takes it back for typing on.
    if (!insertsIntoTableWizard())
        target->setFocus();
}

void specialCharacterInsertion::cmdInsert_Click()
{
    lstSpecChars_DblClick();
}
