#pragma once
// The FORM element: its name, method and action, with the five most
// recent actions offered again (section formActions).

#include "FormElementDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

class frmFormOpen : public FormElementDialog {
    Q_OBJECT
public:
    explicit frmFormOpen(QWidget *parent = nullptr);

    QLabel *lblName = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *lblMethod = nullptr;
    QComboBox *cboMethod = nullptr;
    QLabel *lblAction = nullptr;
    QComboBox *cboAction = nullptr;

public slots:
    void cmdInsert_Click() override;
    void cmdHelp_Click() override;

protected:
    void Form_Load() override;

private:
    void fillLastActions();
    void writeActions();
    void writeOpenTag();
};
