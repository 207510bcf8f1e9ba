#pragma once
// The File/URL Reference Case Changer: the double-quoted values of chosen
// attributes (HREF=", SRC=", ...) in lower or upper case, in the active
// document, in a list of files or in every matching file of a folder, so
// that references follow file names whose case was changed. Each file is
// read once and, when a value changed, written once; each file and
// attribute gets a row telling whether the file could be worked on.

#include "TLForm.h"
#include "ToolControls.h"

#include <QIcon>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class frmCaseChange : public TLForm {
    Q_OBJECT
public:
    explicit frmCaseChange(QWidget *parent = nullptr);

    static const QString kNoFolder;

    QTabWidget *SSTab1 = nullptr;
    // "Files"
    QRadioButton *optWhere[3] = {};
    QGroupBox *Frame2 = nullptr;
    QLabel *Label3 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QListWidget *lstFiles = nullptr;
    QPushButton *cmdAddFiles = nullptr;
    QPushButton *cmdRemoveOne = nullptr;
    QPushButton *cmdClear = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *lblStartDir = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *cboFilter = nullptr;
    QCheckBox *chkSubDir = nullptr;
    // "Options"
    QGroupBox *Frame4 = nullptr;
    QCheckBox *chkVal[8] = {};
    QGroupBox *Frame5 = nullptr;
    QRadioButton *optCase[2] = {};
    // "Results": column 0's Qt::UserRole holds the row's image number
    // (1 processed, 2 file error).
    QTreeWidget *ListView1 = nullptr;
    QIcon ImageList1[2];
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

    // Set by every scan for links when it passed a value over.
    bool badLinks = false;
    // The longest a run goes without letting window events run, in ms.
    int eventInterval = 40;

    bool isRunning() const { return m_running; }

public slots:
    void optWhere_Click(int index);
    void chkVal_Click();
    void lblStartDir_DblClick();
    void cmdAddFiles_Click();
    void cmdRemoveOne_Click();
    void cmdClear_Click();
    void cmdApply_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void fillFilterCombo();
    // One entry (a path, or the active document's caption) with every
    // attribute; false when the file could not be worked on.
    bool changeLinks(const QString &entry, const QStringList &attributes, int mode);
    bool changeDocumentLinks(const QStringList &attributes, int mode);
    QStringList getReplaceValues() const;
    void checkButtons();
    void browseForFiles();
    void checkApplyButton();
    void setGroup(int group, bool enabled);
    // The files of the folder source; empty after the "No files to
    // search" box.
    QStringList gatherFolder();
    // The run from its busy state on.
    void run();
    void startRun();
    void endRun();
    bool askCancel();

    bool m_running = false;
    bool m_cancel = false;
    bool m_sourceChosen = false;
    EventPacer m_events;
};
