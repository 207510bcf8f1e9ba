#pragma once
// Image Assistant: picks a picture, shows it, and writes one image tag (or,
// with Tag "1", a form image button) at the insertion target.

#include "ImageHtml.h"
#include "TLForm.h"

#include <QList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class UpDown;

class frmImage : public TLForm {
    Q_OBJECT
public:
    explicit frmImage(QWidget *parent = nullptr);

    QLineEdit *txtImageName = nullptr;
    QPushButton *cmbBrowse = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtAlt = nullptr;
    QComboBox *cboAlign = nullptr;
    QLineEdit *txtBorder = nullptr;
    UpDown *UpDown1 = nullptr;
    QLineEdit *txtVspace = nullptr;
    UpDown *UpDown3 = nullptr;
    QLineEdit *txtHspace = nullptr;
    UpDown *UpDown2 = nullptr;
    QGroupBox *widthFrame = nullptr;
    QList<QRadioButton *> Option1;  // Pixles, Percent
    QLineEdit *txtWidth = nullptr;
    UpDown *UpDown4 = nullptr;
    QGroupBox *heightFrame = nullptr;
    QList<QRadioButton *> Option2;  // Pixles, Percent
    QLineEdit *txtHeight = nullptr;
    UpDown *UpDown5 = nullptr;
    QLabel *lblValue = nullptr;
    QLineEdit *txtValue = nullptr;
    QScrollArea *picFrame = nullptr;
    QLabel *Picture1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QFrame *frmDivider = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

    // The loaded picture's size in pixels; 0 until one is loaded.
    int picHeight = 0;
    int picWidth = 0;

    void populateListBox();
    QString buildImageString() const;
    bool verifyFilename();
    void setPicAttributes();

public slots:
    void cmbBrowse_Click();
    void cmdInsert_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void Option1_Click(int index);
    void Option2_Click(int index);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool formImageMode() const;
    // Shows the Value box in form image mode.
    void showModeControls();
    // A unit option chosen for one dimension.
    void unitChosen(QLineEdit *box, UpDown *spinner, bool percent, int pictureSize);
    bool percent(const QList<QRadioButton *> &options) const;
};
