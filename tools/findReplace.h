#pragma once
// The Find and Replace dialog: replaces a text in the active document, all
// at once (Replace All) or hit by hit after a question (Replace One), in the
// whole text or within the selected range. While a run goes on the main
// window is disabled and this dialog stays usable, so that Cancel and the
// close box can stop a Replace All.

#include "TLForm.h"
#include "htmlkeys.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SourceBox;
class WaitCursor;

class findReplace : public TLForm {
    Q_OBJECT
    // Emptied by name when a document window closes.
    Q_PROPERTY(QString theCurrentFile2 MEMBER theCurrentFile2)
public:
    explicit findReplace(QWidget *parent = nullptr);

    QLabel *lblFindText = nullptr;
    SourceBox *txtFindText = nullptr;
    QLabel *lblReplace = nullptr;
    SourceBox *txtReplace = nullptr;
    QCheckBox *chkWithin = nullptr;
    QCheckBox *chkWord = nullptr;
    QCheckBox *chkCase = nullptr;
    QPushButton *cmdReplaceOne = nullptr;
    QPushButton *cmdReplaceAll = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

    // The caption of the document window of the last run; "" = none.
    QString theCurrentFile2;
    bool replaceOne = false;
    bool cancelRequested = false;
    int searchStart = 0;
    int foundPos = 0;

    // The longest a Replace All goes without handling events, in ms.
    int eventInterval = 30;

    // The run both replace buttons start.
    void replace();
    // Busy and idle states.
    void disableC();
    void enableC();
    bool isRunning() const { return m_running; }

public slots:
    void chkWithin_Click();
    void txtFindText_Change();
    void cmdReplaceOne_Click();
    void cmdReplaceAll_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // The run once the busy state is on; the number of replacements.
    void run(const QString &what, WaitCursor &wait);
    int runReplaceOne(QPlainTextEdit *box, const QString &what, const QString &with, int searchEnd, int options,
                      WaitCursor &wait);
    int runReplaceAll(QPlainTextEdit *box, const QString &what, const QString &with, int searchEnd, int options,
                      WaitCursor &wait);
    // The close box or Esc while a run goes on.
    void requestCancel();

    bool m_running = false;
    // The HTML shortcut keys in both boxes, without the document commands.
    std::unique_ptr<htmlkeys> m_findKeys;
    std::unique_ptr<htmlkeys> m_replaceKeys;
};
