#pragma once
// Quick Text Format: wraps the text selected at the insertion target in a
// FONT tag, an alignment and text styles, and writes it back in its place.

#include "QuickTextHtml.h"
#include "TLForm.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SourceBox;

class textFormat : public TLForm {
    Q_OBJECT
public:
    explicit textFormat(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    SourceBox *rtbUserText = nullptr;
    QGroupBox *Frame2 = nullptr;
    QList<QRadioButton *> optAlign;  // Left, Center, Right
    QGroupBox *Frame3 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *lblFontCol = nullptr;
    QComboBox *cboFontSize = nullptr;
    QComboBox *cboFont = nullptr;
    QLineEdit *txtFonts = nullptr;
    QGroupBox *Frame4 = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QCheckBox *chkBlink = nullptr;
    QCheckBox *chkSuperscript = nullptr;
    QCheckBox *chkSubscript = nullptr;
    QCheckBox *chkBig = nullptr;
    QCheckBox *chkSmall = nullptr;
    QCheckBox *chkStruck = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

    void fillComboBoxes();
    // What the controls say, as the formatter takes it.
    QuickTextFormat chosenFormat() const;
    // Writes the formatted text over the target's selection and unloads.
    void buildFormattedString();

public slots:
    void Command1_Click();
    void cboFont_Click();
    void cmdInsert_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The style boxes in the order their tags wrap the text.
    QList<QCheckBox *> styleBoxes() const;
    // Beeps and says that there is no text yet, under the title.
    void noTextYet(const QString &title);
};
