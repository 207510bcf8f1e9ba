#pragma once
// What the Special Characters and Tags palettes share: a list whose selected
// row a double click or Insert puts into the text, Close and Help buttons,
// where the focus goes when the palette becomes active and when it closes,
// and where its text goes: the active document, or the Table Wizard's cell
// box while the wizard is open.

#include "TLForm.h"

class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class PaletteForm : public TLForm {
    Q_OBJECT
public:
    // Shows the palette modally for the Table Wizard's cell box. A palette
    // of the same kind open beside the main window is closed first (its
    // View item and button released), so there is only ever one.
    static void showForTableWizard(PaletteForm *palette);

    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

public slots:
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    PaletteForm(QWidget *parent, const QString &name, const QString &caption, const QString &helpTopic);
    // Lays out the list, an optional divider and the buttons, and makes a
    // double click (or Enter) on a row and Insert run their handlers.
    void buildWindow(QTreeWidget *list, QFrame *divider = nullptr);
    virtual void listDoubleClicked() = 0;
    virtual void insertClicked() = 0;

    // The selected row, or nullptr (an empty list has none).
    QTreeWidgetItem *selectedRow() const;
    void selectFirstRow();
    // Each column as wide as its widest text and its header, and the
    // window wide enough to show them all, as far as the screen allows.
    void sizeToList();
    // True while the Table Wizard's cell box takes what the palettes
    // insert (insertionTarget() is then that box).
    static bool insertsIntoTableWizard();

    void Form_Unload() override;
    void changeEvent(QEvent *event) override;

private:
    QTreeWidget *m_list = nullptr;
    QString m_helpTopic;
};
