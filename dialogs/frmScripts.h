#pragma once
// The Script Assistant: lists the script files of a folder, previews the
// chosen one in an editable box and inserts it, bare or in a SCRIPT
// element, into the document or the Table Wizard's cell.

#include "TLForm.h"

#include <QList>
#include <memory>

class DirWalker;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class SourceBox;
class htmlkeys;

class frmScripts : public TLForm {
    Q_OBJECT
public:
    explicit frmScripts(QWidget *parent = nullptr);
    ~frmScripts() override;

    QTabWidget *SSTab1 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QTreeWidget *lstList = nullptr;
    QGroupBox *Frame1 = nullptr;
    SourceBox *rtbScript = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *cboFilter = nullptr;
    QCheckBox *chkSubDir = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lblFolder = nullptr;
    QGroupBox *frameWhere = nullptr;
    QList<QRadioButton *> optWhere;  // 0 "No tags", 1 "Use Tags"
    QLabel *Label1 = nullptr;
    QPushButton *cmdGather = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

public slots:
    void cmdGather_Click();
    void cmdInsert_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void lstList_DblClick();
    void lblFolder_DblClick();
    void SSTab1_Click(int tab);
    void objDirWalk_ItemFound(const QString &sPath, const QString &sFileName, bool &fCancel);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadScripts();
    void loadFilters();
    int getDefaultSL() const;

    std::unique_ptr<htmlkeys> m_keys;
    std::unique_ptr<DirWalker> objDirWalk;
};
