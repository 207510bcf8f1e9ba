#pragma once
// The Special Characters palette: every character of the special-character
// table with its HTML entity; the chosen entity replaces the selection of
// the active document, or of the Table Wizard's cell box while the wizard
// is open.

#include "PaletteForm.h"

class specialCharacterInsertion : public PaletteForm {
    Q_OBJECT
public:
    explicit specialCharacterInsertion(QWidget *parent = nullptr);

    QTreeWidget *lstSpecChars = nullptr;

public slots:
    void lstSpecChars_DblClick();
    void cmdInsert_Click();

protected:
    void Form_Load() override;
    void listDoubleClicked() override { lstSpecChars_DblClick(); }
    void insertClicked() override { cmdInsert_Click(); }
};
