#pragma once
// The Extended Find dialog: counts how often a text occurs in every file of
// a folder (and, if asked, of the folders below it) that matches a
// file-type filter, lists each file with its count, and opens chosen files
// of that list as documents. The search handles events as it goes, so that
// Cancel and the close box can stop it.

#include "LongOperation.h"
#include "TLForm.h"
#include "htmlkeys.h"

#include <QPointer>
#include <QStringList>
#include <QVector>
#include <memory>

class DirWalker;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class SourceBox;

class frmEfind : public TLForm {
    Q_OBJECT
public:
    explicit frmEfind(QWidget *parent = nullptr);
    ~frmEfind() override;

    QTabWidget *SSTab1 = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lblDirFolder = nullptr;
    QLabel *lblFilter = nullptr;
    QComboBox *cboFilter = nullptr;
    SourceBox *rtbFind = nullptr;
    QCheckBox *chkCase = nullptr;
    QCheckBox *chkSubDir = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QPushButton *cmdBegin = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;
    QMenu *mnuLV1 = nullptr;
    QAction *mnuLV1_open = nullptr;
    QAction *mnuLV1_line1 = nullptr;
    QAction *mnuLV1_Clear = nullptr;

    // The paths to search, in the order the walker gave them.
    QStringList fileList;
    // Per collected path: {path, count or "Error"}; rows not searched stay
    // empty.
    QVector<QStringList> searchResults;
    bool cancelRequested = false;
    // The longest the search goes without handling events, in ms.
    int eventInterval = PendingEvents::IntervalMs;

    void fillFilterCombo();
    void gatherFiles(const QStringList &patterns, QString folder);
    void findMatch();
    void buildResultsTable();
    void checkBegin();
    void resetControls();
    void disableControls();
    void openMulti();
    bool isSearching() const { return m_searching; }

public slots:
    void lblDirFolder_DblClick();
    void rtbFind_Change();
    void cmdBegin_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void ListView1_ColumnClick(int column);
    void ListView1_DblClick();
    void mnuLV1_open_Click();
    void mnuLV1_Clear_Click();
    void objDirWalk_ItemFound(const QString &sPath, const QString &sFileName, bool &fCancel);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // "Are you sure you want to cancel?": Yes sets cancelRequested, No
    // clears it; true on Yes.
    bool confirmCancel();
    // The main window closing while a search runs: the search's cancel
    // question first; the window closes once the search has stopped.
    bool mainWindowClosing();

    std::unique_ptr<htmlkeys> m_keys;
    std::unique_ptr<DirWalker> objDirWalk;
    std::unique_ptr<HourglassPointer> m_hourglass;
    QPointer<QWidget> m_mainWindow;
    bool m_searching = false;
    bool m_closeMainWindow = false;
};
