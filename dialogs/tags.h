#pragma once
// The Tags palette: the tags listed in the program folder's tags.txt; the
// chosen tag goes around the selection of the active document, or of the
// Table Wizard's cell box while the wizard is open.

#include "PaletteForm.h"

class tags : public PaletteForm {
    Q_OBJECT
public:
    explicit tags(QWidget *parent = nullptr);

    QTreeWidget *ListView1 = nullptr;
    QFrame *frmDivider = nullptr;

public slots:
    void ListView1_DblClick();
    void cmdInsert_Click();

protected:
    void Form_Load() override;
    void listDoubleClicked() override;
    void insertClicked() override { cmdInsert_Click(); }

private:
    // Fills ListView1 from tags.txt, read afresh at every load.
    void loadTags();
};
