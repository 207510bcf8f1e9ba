#pragma once
// Multifile Find and Replace: an ordered list of find-and-replace pairs
// applied to every file of a list of files on disk. Each file is read once
// and, when a pair changed it, written once through a temporary file beside
// it; a file that cannot be changed is named in a box and the run goes on.

#include "TLForm.h"
#include "ToolControls.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class multi : public TLForm {
    Q_OBJECT
public:
    explicit multi(QWidget *parent = nullptr);

    QTabWidget *mfrTab = nullptr;
    // "Find and Replace Values"
    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtFind = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtReplace = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdClear = nullptr;
    QGroupBox *Frame3 = nullptr;
    QTreeWidget *lstSummary = nullptr;
    QPushButton *cmdRemoveItem = nullptr;
    QPushButton *cmdRemoveSummary = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Label4 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    // "Target Files"
    QGroupBox *Frame1 = nullptr;
    QListWidget *lbxTargetFiles = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdClearFiles = nullptr;
    // "Options"
    QGroupBox *Frame5 = nullptr;
    QCheckBox *chkCase = nullptr;
    QLabel *Label5 = nullptr;
    QGroupBox *Frame4 = nullptr;
    QRadioButton *Option1[2] = {};
    QLabel *Label3 = nullptr;
    QPushButton *cmdAddSC = nullptr;
    // Below the pages
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

    bool cancelVal = false;
    QStringList findItems;
    QStringList replaceItems;
    // The longest a run goes without letting window events run, in ms.
    int eventInterval = 40;

    // Appends the files to the target list as chosen files are appended
    // (a path already listed is listed again) and selects the first entry:
    // for windows that hand this dialog the files to work on.
    void addTargetFiles(const QStringList &paths);

    void checkStartButton();
    void fillFindAndReplaceCollections();
    void initGauges();
    void sortFindItems();
    bool checkForDupes();
    void disableControls();
    void enableControls();
    void findReplaceMulti();
    bool isRunning() const { return m_running; }

public slots:
    void cmdAdd_Click();
    void cmdClear_Click();
    void cmdRemoveItem_Click();
    void cmdRemoveSummary_Click();
    void Command1_Click();
    void cmdAddSC_Click();
    void mfrTab_Click();
    void cmdBrowse_Click();
    void cmdRemove_Click();
    void cmdClearFiles_Click();
    void cmdStart_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // The cancel question; true when answered Yes.
    bool askCancel();
    // One file of the run, its box when it is skipped.
    void processFile(const QString &path);
    // The pairs list emptied: what "Remove Item" and "Clear All" leave.
    void summaryEmptied();

    bool m_running = false;
    EventPacer m_events;
};
