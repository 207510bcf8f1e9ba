#pragma once
// The Templates dialog: the *.tpl files of the program folder's Templates
// folder, to open one as a new untitled document, open the template file
// itself, rename it in place or delete it. addTpl saves the active
// document as a new template.

#include "TLForm.h"

class QFrame;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class templateHolder : public TLForm {
    Q_OBJECT
public:
    explicit templateHolder(QWidget *parent = nullptr);

    void populateTemplateBox();
    void deleteTemplate();
    // Saves the active document's text as the template of that name.
    static void addTpl(const QString &newTPLName);
    // The Templates folder, with its trailing "/".
    static QString templateFolder();

    QListWidget *lbxTemplates = nullptr;
    QPushButton *cmdOpen = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;
    QFrame *frmDivider = nullptr;
    QString oldTemplatePath;

public slots:
    void cmdOpen_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void changeEvent(QEvent *event) override;

private:
    void lbxTemplates_BeforeLabelEdit(QListWidgetItem *item);
    void lbxTemplates_AfterLabelEdit(QListWidgetItem *item);
    QString selectedName() const;
    // Puts the row's name back without running the rename again.
    void restoreName(QListWidgetItem *item, const QString &name);
};
