#pragma once
// Adds a user string to the Options dialog's list, or changes one: its
// label and its text (several lines, HTML shortcut keys at hand). A saved
// string reaches the settings, userStrings and the main window's combo at
// once; the dialog stays open for the next one.

#include "TLForm.h"

#include <memory>

class QLineEdit;
class QPushButton;
class SourceBox;
class htmlkeys;
class preferences;

class frmAddString : public TLForm {
    Q_OBJECT
public:
    explicit frmAddString(preferences *options);
    ~frmAddString() override;

    QLineEdit *Text1 = nullptr;  // the label
    SourceBox *Text2 = nullptr;  // the text
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdClose = nullptr;

    // Edit mode: the boxes hold the entry of this label, the save button
    // says "&Save changes".
    void editEntry(const QString &label, const QString &text);
    // Writes every row of the list to section UserStrings.
    void writeUS();

public slots:
    void cmdApply_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    preferences *m_options;
    QString m_editedLabel;
    std::unique_ptr<htmlkeys> m_keys;
};
