#pragma once
// The Options dialog: the general settings of section User, the user
// strings, the alternative browsers and the virtual-directory mappings.
// Only Apply writes the General page; the two lists are stored as they are
// edited, and the mappings change in memory until Apply writes VDirs.txt.

#include "TLForm.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class preferences : public TLForm {
    Q_OBJECT
public:
    explicit preferences(QWidget *parent = nullptr);

    // The limit of the browser list.
    static constexpr int BrowserLimit = 15;
    // The pages of SSTab1.
    enum Page { GeneralPage, UserStringsPage, BrowsersPage, VirtualDirectoriesPage };

    QTabWidget *SSTab1 = nullptr;
    QPushButton *Command1 = nullptr;  // Help
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdApply = nullptr;
    QMenu *mnuPref_helpmen = nullptr;

    // General
    QListWidget *List1 = nullptr;
    QList<QRadioButton *> optSL;  // JavaScript, VBScript
    QLineEdit *txtUserName = nullptr;
    QLabel *lblInitDir = nullptr;
    QComboBox *cboDFilter = nullptr;
    QPushButton *cmdBGColor = nullptr;
    QPushButton *cmdTextColor = nullptr;
    QLabel *lblBGColorExample = nullptr;

    // User Strings
    QTreeWidget *ListView1 = nullptr;
    QPushButton *cmdAddString = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QMenu *mnuPref_rClick = nullptr;

    // Browsers
    QLabel *Label5 = nullptr;
    QTreeWidget *ListView2 = nullptr;
    QPushButton *cmdAddb = nullptr;
    QPushButton *cmdEditb = nullptr;
    QPushButton *cmdDelb = nullptr;
    QMenu *mnuPref2 = nullptr;

    // Virtual Directories
    QCheckBox *chkVirtual = nullptr;
    QTreeWidget *lstVDir = nullptr;
    QPushButton *cmdAddVDir = nullptr;
    QPushButton *cmdEditVDir = nullptr;
    QPushButton *cmdDelVDir = nullptr;

    void fillRegItems();
    void setUpValues();
    void fill_default_filter();
    void SetExampleColors();
    // The colour chosen in the colour dialog; -1 when the user cancelled.
    long GetColorCode();
    void listUStrings();
    void fillBrowsers();
    // Says so and disables "Add a browser" when the list is full.
    bool browserMax();
    void setupVDirs();
    void CheckVDirButtons();

    // The colours the example shows, 0x00BBGGRR; -1 while not set.
    long exampleBackColor() const { return m_backColor; }
    long exampleTextColor() const { return m_textColor; }

    // The selected row of a list, or nullptr.
    static QTreeWidgetItem *selectedRow(QTreeWidget *list);
    // The labels (first column) of a list's rows, in row order.
    static QStringList rowLabels(QTreeWidget *list);
    // Appends a row to a sorted list without sorting in between, then
    // sorts it again.
    static void appendRow(QTreeWidget *list, const QString &label, const QString &value);
    // The buttons side by side, at the left or at the right of their row.
    static QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons, bool atTheRight);
    // Removes the row of this label (letter case aside), if there is one.
    static void removeRow(QTreeWidget *list, const QString &label);
    // Makes the settings section hold exactly the list's rows (key = label).
    static void writeRows(QTreeWidget *list, const QString &section);
    // After a save in an entry dialog: the page's Edit and Delete buttons.
    void entrySaved(QTreeWidget *list);

public slots:
    void cmdApply_Click();
    void cmdClose_Click();
    void Command1_Click();
    void mnuPref_help_Click(int index);
    void cmdBGColor_Click();
    void cmdTextColor_Click();
    void lblInitDir_DblClick();
    void SSTab1_Click(int page);
    void cmdAddString_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdAddb_Click();
    void cmdEditb_Click();
    void cmdDelb_Click();
    void chkVirtual_Click();
    void cmdAddVDir_Click();
    void cmdEditVDir_Click();
    void cmdDelVDir_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildUserStringsPage();
    QWidget *buildBrowsersPage();
    QWidget *buildVirtualDirectoriesPage();
    void showExampleColors();
    void enableStringButtons();
    void enableBrowserButtons();
    // The folder and address of a new or edited mapping, checked: empty
    // folder when the command ends (a cancelled picker, an empty address
    // or a refused mapping). editedFolder is left out of the duplicate test.
    struct Mapping {
        QString folder;
        QString address;
        bool folderChosen = false;
    };
    Mapping askMapping(const QString &editedFolder);

    long m_backColor = -1;
    long m_textColor = -1;
};
