#pragma once
// What the FORM, INPUT and TEXTAREA dialogs share: their rows above the
// Insert, Cancel and Help buttons. Cancel unloads the dialog without
// inserting, and unloading releases it, so every opening starts from the
// design.

#include "TLForm.h"

class QLayout;
class QPushButton;

class FormElementDialog : public TLForm {
    Q_OBJECT
public:
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;

public slots:
    virtual void cmdInsert_Click() = 0;
    void cmdCancel_Click();
    virtual void cmdHelp_Click() = 0;

protected:
    explicit FormElementDialog(QWidget *parent);
    // Lays the dialog out, once its rows are made: the rows, then the
    // buttons at the foot.
    void setRows(QLayout *rows);
};
