#pragma once
// A list of options built into a SELECT element, a group of checkboxes or
// a group of radio buttons. The caption chooses which ("Select group", the
// design, "Checkbox group" or "Radio button group"); the opener sets it and
// the three label captions before the dialog is shown.

#include "OptionGroupHtml.h"
#include "TLForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class frmFormSelect : public TLForm {
    Q_OBJECT
public:
    explicit frmFormSelect(QWidget *parent = nullptr);

    // The rows of lvOptions, in list order.
    QList<OptionRow> optionRows() const;

    QLabel *lblControlName = nullptr;
    QLineEdit *txtControlName = nullptr;
    QLabel *lblDescripName = nullptr;
    QLineEdit *txtDescripName = nullptr;
    QLabel *lblValue = nullptr;
    QLineEdit *txtValue = nullptr;
    QCheckBox *chkDefault = nullptr;
    QPushButton *cmdAddOption = nullptr;
    QPushButton *cmdClearOption = nullptr;
    QPushButton *cmdClearAll = nullptr;
    QTreeWidget *lvOptions = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;

public slots:
    void cmdAddOption_Click();
    void cmdClearOption_Click();
    void cmdClearAll_Click();
    void Command1_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

private:
    void checkButtons();
    void buildSelectGroup();
    void buildCBGroup();
    void buildRBGroup();
};
