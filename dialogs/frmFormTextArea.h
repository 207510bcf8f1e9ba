#pragma once
// The TEXTAREA element: its name, size in rows and columns, and the text
// it starts with.

#include "FormElementDialog.h"

class QLabel;
class QLineEdit;
class UpDown;

class frmFormTextArea : public FormElementDialog {
    Q_OBJECT
public:
    explicit frmFormTextArea(QWidget *parent = nullptr);

    QLabel *lblName = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *lblValue = nullptr;
    QLineEdit *txtValue = nullptr;
    QLabel *lblRows = nullptr;
    QLineEdit *txtRows = nullptr;
    UpDown *UpDown1 = nullptr;
    QLabel *lblCols = nullptr;
    QLineEdit *txtCols = nullptr;
    UpDown *UpDown2 = nullptr;

public slots:
    void cmdInsert_Click() override;
    void cmdHelp_Click() override;
};
