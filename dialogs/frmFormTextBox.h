#pragma once
// One INPUT element. The caption is the mode: "Textbox" (the design),
// "Password Field", "Hidden Field", "Button", "Submit" or "Reset Button";
// the opener sets it, and hides the rows the mode has no use for, before
// the dialog is shown. The rows stand in a grid that closes up over hidden
// rows, so with the Name row hidden the Value row is the first.

#include "FormElementHtml.h"
#include "FormElementDialog.h"

class QLabel;
class QLineEdit;
class UpDown;

class frmFormTextBox : public FormElementDialog {
    Q_OBJECT
public:
    explicit frmFormTextBox(QWidget *parent = nullptr);

    QLabel *lblName = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *lblValue = nullptr;
    QLineEdit *txtValue = nullptr;
    QLabel *lblMaxLen = nullptr;
    QLineEdit *txtMaxLen = nullptr;
    UpDown *UpDown1 = nullptr;
    QLabel *lblSize = nullptr;
    QLineEdit *txtSize = nullptr;
    UpDown *UpDown2 = nullptr;

public slots:
    void cmdInsert_Click() override;
    void cmdHelp_Click() override;

private:
    void buildTB();
    void buildPW();
    void buildHF();
    void buildBut();
    void buildSubmit();
    void buildRB();
    void insertInput(InputMode mode);
};
