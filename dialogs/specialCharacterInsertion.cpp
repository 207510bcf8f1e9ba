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
    const QString entity = row->text(1);
    if (insertsIntoTableWizard()) {
        replaceSelText(entity, tableWizardCellBox());
        return;
    }
    QPlainTextEdit *text1 = activeText1();
    replaceSelText(entity, text1);
    text1->setFocus();
}

void specialCharacterInsertion::cmdInsert_Click()
{
    lstSpecChars_DblClick();
}
