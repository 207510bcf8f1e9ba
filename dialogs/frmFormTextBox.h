#pragma once
// One INPUT element. The caption is the mode: "Textbox" (the design),
// "Password Field", "Hidden Field", "Button", "Submit" or "Reset Button";
// the opener sets it, and hides the rows the mode has no use for, before
// the dialog is shown.

#include "FormElementHtml.h"
#include "FormElementDialog.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class UpDown;

class frmFormTextBox : public FormElementDialog {
    Q_OBJECT
public:
    explicit frmFormTextBox(QWidget *parent = nullptr);

    // Set-up by the opener. The Maximum Length and Size rows hidden and
    // disabled, labels, boxes and spinners.
    void hideLengthFields();
    // The Value row put where the Name row stands, and the Name row hidden
    // and disabled.
    void moveValueRowUp();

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

    QGridLayout *m_grid = nullptr;
};
