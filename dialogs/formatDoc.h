#pragma once
// Format Document: edits the head and body settings of the active document
// in place (title, METAs, redirect, never-cache, BODY colours and
// attributes, base font). Reading and rewriting live in DocumentFormat.h.

#include "DocumentFormat.h"
#include "TLForm.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class SourceBox;

class formatDoc : public TLForm {
    Q_OBJECT
public:
    explicit formatDoc(QWidget *parent = nullptr);

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtTitle = nullptr;
    QLineEdit *txtBgGraphic = nullptr;
    QLineEdit *txtOnLoad = nullptr;
    QComboBox *cboBaseFont = nullptr;
    QGroupBox *frmColors = nullptr;
    QList<QLineEdit *> txtColor;  // by BodyColor index
    SourceBox *txtMetaK = nullptr;
    QLineEdit *txtMetaA = nullptr;
    QLineEdit *txtMetaG = nullptr;
    SourceBox *txtMetaD = nullptr;
    QCheckBox *chkCache = nullptr;
    QLineEdit *txtDelay = nullptr;
    QLineEdit *txtTarget = nullptr;
    QPushButton *cmdFinished = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;

    // What the boxes say.
    DocumentFormat shownValues() const;

public slots:
    void cmdFinished_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void txtColor_DblClick(int index);
    void txtBgGraphic_DblClick();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValues(const DocumentFormat &values);
    // Selected on arriving focus: the text boxes of both pages.
    bool selectsAllOnFocus(QObject *box) const;
};
