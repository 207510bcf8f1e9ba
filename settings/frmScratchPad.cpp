/*
 * Runs the Scratch Pad window: a SourceBox, an Edit menu opened from a button or a right click,
 * and a save of the text to a file. Form_Load hooks an htmlkeys to the box. Form_Unload drops it
 * and gives focus back to the active document's source box. Each text change sets contentsChanged,
 * and only saveContents clears it. askBeforeClose reads that flag and stores an answer that let
 * the window close in m_closeAnswered, which stays set until forgetCloseAnswer clears it.
 * mnuRClick_SendSP_Click opens the pad through the dialog command table and appends the document's
 * selection to it.
 */
#include "frmScratchPad.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonDialog.h"
#include "DialogCommands.h"
#include "DocumentFilter.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "SourceBox.h"
#include "TextCodec.h"
#include "Ui.h"
#include "htmlkeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

frmScratchPad::frmScratchPad(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("frmScratchPad"));
    setWindowTitle(QStringLiteral("Scratch Pad"));

    spRTF1 = new SourceBox(this);
    spRTF1->setObjectName(QStringLiteral("spRTF1"));
    spRTF1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The right-click menu comes through customContextMenuRequested, so the box's own built-in
    // menu never shows.
    spRTF1->setContextMenuPolicy(Qt::CustomContextMenu);
    cmdEdit = new QPushButton(QStringLiteral("&Edit"), this);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    cmdEdit->setAutoDefault(false);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);

    mnusp = new QMenu(this);
    mnusp->setObjectName(QStringLiteral("mnusp"));
    auto item = [this](const char *name, const char *caption) {
        QAction *a = mnusp->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnusp_cut = item("mnusp_cut", "Cut");
    mnusp_copy = item("mnusp_copy", "Copy");
    mnusp_paste = item("mnusp_paste", "Paste");
    mnusp->addSeparator();
    mnusp_selAll = item("mnusp_selAll", "Select all");
    mnusp->addSeparator();
    mnusp_clear = item("mnusp_clear", "Clear contents");
    mnusp->addSeparator();
    mnusp_save = item("mnusp_save", "Save contents");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdEdit);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(spRTF1, 1);
    layout->addLayout(buttons);
    resize(480, 360);

    // handle wraps a member slot in a lambda that runs it through guard. Each button and menu item
    // below is connected through it.
    auto handle = [this](auto slot) { return [this, slot] { guard([this, slot] { (this->*slot)(); }); }; };
    connect(cmdEdit, &QPushButton::clicked, this, handle(&frmScratchPad::cmdEdit_Click));
    connect(cmdHelp, &QPushButton::clicked, this, handle(&frmScratchPad::cmdHelp_Click));
    // Connected directly, without guard, because spRTF1_Change only sets a flag.
    connect(spRTF1, &QPlainTextEdit::textChanged, this, &frmScratchPad::spRTF1_Change);
    connect(spRTF1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // pos is in viewport coordinates, so it is mapped to the screen before the popup.
        guard([&] { spRTF1_MouseDown(Qt::RightButton, spRTF1->viewport()->mapToGlobal(pos)); });
    });
    connect(mnusp_cut, &QAction::triggered, this, handle(&frmScratchPad::mnusp_cut_Click));
    connect(mnusp_copy, &QAction::triggered, this, handle(&frmScratchPad::mnusp_copy_Click));
    connect(mnusp_paste, &QAction::triggered, this, handle(&frmScratchPad::mnusp_paste_Click));
    connect(mnusp_selAll, &QAction::triggered, this, handle(&frmScratchPad::mnusp_selAll_Click));
    connect(mnusp_clear, &QAction::triggered, this, handle(&frmScratchPad::mnusp_clear_Click));
    connect(mnusp_save, &QAction::triggered, this, handle(&frmScratchPad::mnusp_save_Click));
}

frmScratchPad::~frmScratchPad() = default;

void frmScratchPad::Form_Load()
{
    keyMonitor = std::make_unique<htmlkeys>();
    keyMonitor->setFileSystem(false);
    keyMonitor->setHookedRTB(spRTF1);
}

void frmScratchPad::Form_Unload()
{
    keyMonitor.reset();
    // Focus goes back to the document's source box only when a document is open and it has one.
    if (isDocOpen()) {
        if (CDocument *document = activeDocument(); document && document->SourceRTB())
            document->SourceRTB()->setFocus();
    }
}

void frmScratchPad::checkSave()
{
    // Called just before each popup, so the item matches the text at that moment. The text-change
    // signal does not update it.
    mnusp_save->setEnabled(!spRTF1->document()->isEmpty());
}

void frmScratchPad::spRTF1_Change()
{
    // Any edit counts here, including an undo back to the saved text and text appended by
    // receiveSelection.
    contentsChanged = true;
}

void frmScratchPad::spRTF1_MouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    // Only the right button opens the menu.
    if (button != Qt::RightButton)
        return;
    checkSave();
    mnusp->popup(globalPos);
}

void frmScratchPad::cmdEdit_Click()
{
    checkSave();
    // Just left of the button's left edge, a little above its bottom: 15
    // and 8 twips (1440 to the inch).
    const double pixelsPerTwip = logicalDpiY() / 1440.0;
    // At 96 dpi a twip is 96 / 1440 ≈ 0.067 px. The menu then opens 1 px left of the button (15 ×
    // 0.067 = 1.0) and at its height minus 1 px (8 × 0.067 ≈ 0.53, which rounds to 1).
    const QPoint corner(-qRound(15 * pixelsPerTwip), cmdEdit->height() - qRound(8 * pixelsPerTwip));
    mnusp->popup(cmdEdit->mapToGlobal(corner));
}

void frmScratchPad::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("39.html"));
}

void frmScratchPad::mnusp_cut_Click()
{
    spRTF1->cut();
}

void frmScratchPad::mnusp_copy_Click()
{
    spRTF1->copy();
}

void frmScratchPad::mnusp_paste_Click()
{
    spRTF1->paste();
}

void frmScratchPad::mnusp_selAll_Click()
{
    spRTF1->selectAll();
    // Focus goes back to the box, which the menu or the Edit button had taken.
    spRTF1->setFocus();
}

void frmScratchPad::mnusp_clear_Click()
{
    spRTF1->clear();
    // Clearing an empty pad is a change too: the question still comes.
    contentsChanged = true;
}

void frmScratchPad::mnusp_save_Click()
{
    // The result is dropped. A cancel leaves contentsChanged as it was, so the closing question
    // still comes.
    saveContents();
}

bool frmScratchPad::saveContents()
{
    MainWindowLink *link = mainWindowLink();
    // Without a main window there is no common dialog to show, and that is reported as
    // objectNotSet.
    if (!link)
        throw objectNotSet();
    CommonDialog &CommonD1 = link->commonDialog();
    QString chosen;
    try {
        // A cancel arrives as a RuntimeError with CancelSelected and is turned into false. Any
        // other error goes on to the caller.
        chosen = showDocumentSaveDialog(CommonD1, CdlFlags::OverwritePrompt | CdlFlags::HideReadOnly, this);
    } catch (const RuntimeError &e) {
        if (e.number() == ErrNo::CancelSelected)
            return false;
        throw;
    }
    // The folder is remembered before the write, so a failed write still keeps it.
    lastDirectory = QFileInfo(chosen).absolutePath();
    // Written as a new document is: UTF-8 with CR LF line ends.
    if (!saveWholeFile(chosen, encodeText(sourceText(spRTF1), TextFormat{})))
        throw RuntimeError(75, QStringLiteral("Path/File access error"));
    // Cleared only after a write that worked, so a failed one keeps the pad marked as changed.
    contentsChanged = false;
    return true;
}

void frmScratchPad::receiveSelection(const QString &selection)
{
    // Added at the end as one edit: the pad's text stays as it was (its
    // no-break spaces too) and the pad's undo keeps its steps.
    QTextCursor cursor(spRTF1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("\n\n") + toBoxText(selection));
    cursor.endEditBlock();
    // The box's own cursor moves to the end, after the new text.
    spRTF1->setTextCursor(cursor);
}

bool frmScratchPad::askBeforeClose()
{
    // No change, or an earlier answer that let the close go, means no question. A close repeated
    // within the same closing therefore asks only once, until forgetCloseAnswer resets the flag.
    if (!contentsChanged || m_closeAnswered)
        return true;
    const MsgAnswer answer =
        msgBox(MsgIcon::Question, MsgButtons::YesNoCancel,
               QStringLiteral("The scratch pad contents have changed. Would you like to save before closing?"),
               QStringLiteral("Text Changed"));
    // Cancel leaves mayClose false and keeps the window open. So does a Yes whose save fails or is
    // cancelled.
    bool mayClose = answer == MsgAnswer::No;
    // Only a save that worked lets the text go.
    if (answer == MsgAnswer::Yes)
        guard([&] { mayClose = saveContents(); });
    // Only an answer that allows the close is remembered. A refusal asks again on the next close.
    m_closeAnswered = mayClose;
    return mayClose;
}

void frmScratchPad::closeEvent(QCloseEvent *event)
{
    if (!askBeforeClose()) {
        event->ignore();
        return;
    }
    TLForm::closeEvent(event);
}

void frmScratchPad::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes the pad. With a modifier the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TLForm::keyPressEvent(event);
}

void mnuRClick_SendSP_Click()
{
    const QString selection = selText(activeText1());
    const DialogCommand *pad = dialogCommand(QStringLiteral("Toolbar2.sp"));
    MainWindowLink *link = mainWindowLink();
    // A missing command or factory is reported as objectNotSet. A missing main window is not: the
    // pad then opens with no parent.
    if (!pad || !pad->factory)
        throw objectNotSet();
    openDialog(*pad, link ? link->widget() : nullptr);
    // loadedForm finds the pad whether or not it was already open. If the cast fails, nothing is
    // sent.
    if (auto *form = qobject_cast<frmScratchPad *>(TLForm::loadedForm(QStringLiteral("frmScratchPad"))))
        form->receiveSelection(selection);
}
