#pragma once
// Adds an alternative browser to the Options dialog's list, or changes
// one: its label and its program (a path, or a name found on PATH). At most
// fifteen browsers: the dialog closes when the list is full.

#include "TLForm.h"

class QLineEdit;
class QPushButton;
class preferences;

class frmAddBrowser : public TLForm {
    Q_OBJECT
public:
    explicit frmAddBrowser(preferences *options);

    QLineEdit *Text1 = nullptr;  // the label
    QLineEdit *Text2 = nullptr;  // the program
    QPushButton *cmdAddList = nullptr;
    QPushButton *cmdClose = nullptr;

    // Edit mode: the boxes hold the browser of this label, the save button
    // says "&Save changes".
    void editEntry(const QString &label, const QString &path);
    // Writes every row of the list to section Browsers.
    void writeBrowsers();

public slots:
    void cmdAddList_Click();
    void cmdClose_Click();
    void Text2_DblClick();

protected:
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    preferences *m_options;
    QString m_editedLabel;
};
