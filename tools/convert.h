#pragma once
// The Convert Special Characters dialog: chooses whether the accented
// letters of the active document become their HTML entities or the entities
// their letters, runs the conversion over the whole text and shows how far
// it has got. The conversion closes the dialog when it is done.

#include "TLForm.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class convert : public TLForm {
    Q_OBJECT
public:
    explicit convert(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    QRadioButton *optType[2] = {};
    QLabel *lblStart = nullptr;
    QLabel *lblStartString = nullptr;
    QLabel *lblFinish = nullptr;
    QLabel *lblFinishString = nullptr;
    QLabel *lblProgress = nullptr;
    QProgressBar *progBar1 = nullptr;
    QPushButton *cmdConvert = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

public slots:
    void optType_Click(int index);
    void cmdConvert_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_converting = false;
};

// Converts the whole source text of the active document in the direction the
// dialog's options choose, as one edit of the box (one undo step; none when
// nothing was replaced), moving the dialog's progress bar and labels; then
// tells how many replacements were made and unloads the dialog.
void convertSpecialChars(convert &dialog);
