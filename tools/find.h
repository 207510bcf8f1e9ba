#pragma once
// The Find dialog: searches the active document's source text forward from
// where the last hit ended and leaves each hit selected in the document,
// the focus staying here. Its list holds the texts searched before, kept in
// the settings section Find_Hist (at most five).

#include "TLForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class find : public TLForm {
    Q_OBJECT
    // Emptied by name when a document window closes: the next search then
    // sets up its range on whatever document is active.
    Q_PROPERTY(QString theCurrentFile MEMBER theCurrentFile)
public:
    explicit find(QWidget *parent = nullptr);

    QLabel *lblFindText = nullptr;
    QComboBox *cboFindText = nullptr;
    QCheckBox *chkWord = nullptr;
    QCheckBox *chkCase = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

    // The caption of the document window the range was set up on; "" = none.
    QString theCurrentFile;
    int searchStart = 0;
    int searchEnd = 0;
    int foundPos = 0;

    void fillFindHist();
    void addFindToReg(const QString &text);
    bool IsInFindHist(const QString &text) const;

public slots:
    void cboFindText_Change();
    void cmdFind_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
};
