#pragma once
// Link Manager: the user's saved hyperlinks (settings section Links, the
// label as key and the link HTML as value), built from a type, an address
// and a description; inserted with a double-click, edited, deleted and
// opened in the browser.

#include "TLForm.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class linkman : public TLForm {
    Q_OBJECT
public:
    explicit linkman(QWidget *parent = nullptr);

    QTabWidget *SSTab1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QComboBox *cboType = nullptr;
    QLineEdit *txtAddress = nullptr;
    QLineEdit *txtHTMLText = nullptr;
    QLineEdit *txtLabel = nullptr;
    QPushButton *cmdAdd = nullptr;
    QLabel *lblFullLink = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdClose = nullptr;
    QMenu *mnuLinkRClick = nullptr;
    QAction *mnuLinkRClick_delete = nullptr;
    QAction *mnuLinkRClick_edit = nullptr;
    QAction *mnuLinkRClick_go = nullptr;

    // The label of the entry being edited, taken when the edit page opens.
    QString editLinkLabel;

    void setUpLinks();
    void fillTypesCombo();
    void updatePreview();
    void resetAddLink();
    void setListViewSelection();
    void refillSelections(const QString &link, const QString &label);
    // The row of the label, found without regard to case, or nullptr.
    QTreeWidgetItem *rowOf(const QString &label) const;

public slots:
    void cboType_Click();
    void cmdAdd_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void lblFullLink_Click();
    void SSTab1_Click(int previousTab);
    void ListView1_DblClick();
    void ListView1_MouseDown(const QPoint &position);
    void mnuLinkRClick_delete_Click();
    void mnuLinkRClick_edit_Click();
    void mnuLinkRClick_go_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editing() const;
    QString chosenType() const;
    // The row for a stored link, placed by its label.
    void addRow(const QString &label, const QString &link);
    // Opens the address in the browser when it may go there; else says so.
    void launch(const QString &target);
    static void writeFailed();

    int m_page = 0;
};
