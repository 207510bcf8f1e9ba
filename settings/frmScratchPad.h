#pragma once
// The Scratch Pad: a window beside the documents for notes and pieces of
// source. Its text is not kept between runs; it can be saved to a file, and
// it asks before its changed text is lost.

#include "TLForm.h"

#include <memory>

class htmlkeys;
class QAction;
class QMenu;
class QPushButton;
class SourceBox;

class frmScratchPad : public TLForm {
    Q_OBJECT
public:
    explicit frmScratchPad(QWidget *parent = nullptr);
    ~frmScratchPad() override;

    SourceBox *spRTF1 = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdHelp = nullptr;
    QMenu *mnusp = nullptr;
    QAction *mnusp_cut = nullptr;
    QAction *mnusp_copy = nullptr;
    QAction *mnusp_paste = nullptr;
    QAction *mnusp_selAll = nullptr;
    QAction *mnusp_clear = nullptr;
    QAction *mnusp_save = nullptr;

    // Set by every change of the pad's text, cleared by a save that worked.
    bool contentsChanged = false;

    // "Save contents" is enabled exactly when the pad holds some text.
    void checkSave();
    // The save dialog, then the pad's text written to the chosen file.
    // False when the user cancelled; a failure is thrown.
    bool saveContents();
    // What "Send to Scratch Pad" does with a document's selection: the
    // pad's text becomes its old text, two line ends and the selection.
    void receiveSelection(const QString &selection);

    // The closing question (when the text changed), and a save on Yes.
    bool askBeforeClose() override;
    void forgetCloseAnswer() override { m_closeAnswered = false; }

public slots:
    void cmdEdit_Click();
    void cmdHelp_Click();
    void spRTF1_Change();
    void spRTF1_MouseDown(Qt::MouseButton button, const QPoint &globalPos);
    void mnusp_cut_Click();
    void mnusp_copy_Click();
    void mnusp_paste_Click();
    void mnusp_selAll_Click();
    void mnusp_clear_Click();
    void mnusp_save_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    // Asks to save changed text; the window stays open unless the text was
    // saved or the user chose not to.
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the pad as its close button does, question included.
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<htmlkeys> keyMonitor;
    bool m_closeAnswered = false;
};

// Shows the pad (loading it when it is not open) and sends it the active
// document's selection.
void mnuRClick_SendSP_Click();
