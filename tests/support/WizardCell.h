#pragma once
// Opens the Table Wizard from the main window's menu item and brings it to
// the cell page of a table of one cell, whose text box holds "[]" with the
// caret between the brackets; the driver then works the wizard, which is
// closed afterwards if the driver left it open.

#include "MDIForm1.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SourceBox.h"
#include "frmTableWiz.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

inline void withWizardCell(MainWindowFixture &f, const std::function<void(frmTableWiz *)> &driver)
{
    driveNextModal<frmTableWiz>(f.ui(), [driver](frmTableWiz *wiz) {
        wiz->txtCols->setText(QStringLiteral("1"));
        wiz->txtRows->setText(QStringLiteral("1"));
        wiz->Command1[0]->click();  // Next
        wiz->Command1[0]->click();
        wiz->txtCellText->setPlainText(QStringLiteral("[]"));
        MainWindowFixture::select(wiz->txtCellText, 1, 0);
        driver(wiz);
    });
    f.w->action(QStringLiteral("mnuInsert_TableWiz"))->trigger();
}
