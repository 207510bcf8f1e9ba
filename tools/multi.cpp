/*
 * The multifile find-and-replace dialog: the user builds a list of find/replace pairs and a list
 * of target files, and Start rewrites each target file by applying every pair. Start stays enabled
 * only while both lists hold at least one entry. A run goes cmdStart_Click, disableControls,
 * fillFindAndReplaceCollections, initGauges, sortFindItems, checkForDupes, findReplaceMulti,
 * enableControls. The steps share the parallel lists findItems and replaceItems. While m_running
 * is set, Close, the close box and reject all call askCancel; the answer goes into cancelVal,
 * which the file loop checks before each file.
 */
#include "multi.h"

#include "Common.h"
#include "CommonDialog.h"
#include "DocumentFilter.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "MainWindowLink.h"
#include "MultiReplace.h"
#include "RunCloseGuard.h"
#include "RuntimeError.h"
#include "SearchTarget.h"
#include "SpecialChars.h"
#include "TextFileRewrite.h"
#include "ToolControls.h"
#include "Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The Close button swaps between these two labels: kCancel while a run is going, kClose otherwise.
const QString kClose = QStringLiteral("&Close");
const QString kCancel = QStringLiteral("&Cancel");
// Title of the message boxes that report files that could not be written.
const QString kRunTitle = QStringLiteral("Multifile Find and Replace");

// The box is owned by its parent. Its object name comes from the Latin-1 name, like the other
// make* helpers.
QLineEdit *makeLineEdit(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// 1440 twips make an inch, so the pixel count scales with the widget's logical DPI. For example,
// 2408 twips at 96 DPI gives 2408*96/1440 = 160.5, rounded to 161.
int twipsToPixels(const QWidget *w, int twips)
{
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

} // namespace

multi::multi(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("multi"));
    setWindowTitle(QStringLiteral("Mutlifile find and replace"));

    mfrTab = new QTabWidget(this);
    mfrTab->setObjectName(QStringLiteral("mfrTab"));

    // "Find and Replace Values"
    auto *valuesPage = new QWidget(mfrTab);
    Frame2 = makeFrame(valuesPage, "Frame2", QStringLiteral("Find and replace values"));
    Label1 = makeLabel(Frame2, "Label1", QStringLiteral("Find this text:"));
    txtFind = makeLineEdit(Frame2, "txtFind");
    Label2 = makeLabel(Frame2, "Label2", QStringLiteral("Replace with this text:"));
    txtReplace = makeLineEdit(Frame2, "txtReplace");
    cmdAdd = makeButton(Frame2, "cmdAdd", QStringLiteral("&Add to List"));
    cmdClear = makeButton(Frame2, "cmdClear", QStringLiteral("&Clear Fields"));
    auto *valuesLayout = new QGridLayout(Frame2);
    valuesLayout->addWidget(Label1, 0, 0);
    valuesLayout->addWidget(txtFind, 1, 0);
    valuesLayout->addWidget(cmdAdd, 1, 1);
    valuesLayout->addWidget(Label2, 2, 0);
    valuesLayout->addWidget(txtReplace, 3, 0);
    valuesLayout->addWidget(cmdClear, 3, 1);

    Frame3 = makeFrame(valuesPage, "Frame3", QStringLiteral("Find and replace value summary"));
    lstSummary = new QTreeWidget(Frame3);
    lstSummary->setObjectName(QStringLiteral("lstSummary"));
    lstSummary->setRootIsDecorated(false);
    lstSummary->setHeaderLabels({QStringLiteral("Original Text"), QStringLiteral("Replacement Text")});
    cmdRemoveItem = makeButton(Frame3, "cmdRemoveItem", QStringLiteral("Remove Item"));
    cmdRemoveSummary = makeButton(Frame3, "cmdRemoveSummary", QStringLiteral("Clear All"));
    Command1 = makeButton(Frame3, "Command1", QStringLiteral("Reset Columns"));
    cmdRemoveItem->setEnabled(false);
    cmdRemoveSummary->setEnabled(false);
    auto *summaryLayout = new QGridLayout(Frame3);
    summaryLayout->addWidget(lstSummary, 0, 0, 4, 1);
    summaryLayout->addWidget(cmdRemoveItem, 0, 1);
    summaryLayout->addWidget(cmdRemoveSummary, 1, 1);
    summaryLayout->addWidget(Command1, 2, 1);
    summaryLayout->setRowStretch(3, 1);

    Label4 = makeLabel(valuesPage, "Label4", QStringLiteral("Progress:"));
    ProgressBar1 = new QProgressBar(valuesPage);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A 0..1 range shows the bar empty until initGauges sets the real range for a run.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    auto *valuesPageLayout = new QVBoxLayout(valuesPage);
    valuesPageLayout->addWidget(Frame2);
    valuesPageLayout->addWidget(Frame3, 1);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(Label4);
    progressRow->addWidget(ProgressBar1, 1);
    valuesPageLayout->addLayout(progressRow);
    mfrTab->addTab(valuesPage, QStringLiteral("Find and Replace Values"));

    // "Target Files"
    auto *filesPage = new QWidget(mfrTab);
    Frame1 = makeFrame(filesPage, "Frame1", QStringLiteral("Select the target files"));
    lbxTargetFiles = new QListWidget(Frame1);
    lbxTargetFiles->setObjectName(QStringLiteral("lbxTargetFiles"));
    cmdBrowse = makeButton(Frame1, "cmdBrowse", QStringLiteral("&Browse"));
    cmdRemove = makeButton(Frame1, "cmdRemove", QStringLiteral("&Remove File"));
    cmdClearFiles = makeButton(Frame1, "cmdClearFiles", QStringLiteral("Clear List"));
    cmdRemove->setEnabled(false);
    cmdClearFiles->setEnabled(false);
    auto *filesLayout = new QGridLayout(Frame1);
    filesLayout->addWidget(lbxTargetFiles, 0, 0, 4, 1);
    filesLayout->addWidget(cmdBrowse, 0, 1);
    filesLayout->addWidget(cmdRemove, 1, 1);
    filesLayout->addWidget(cmdClearFiles, 2, 1);
    filesLayout->setRowStretch(3, 1);
    auto *filesPageLayout = new QVBoxLayout(filesPage);
    filesPageLayout->addWidget(Frame1);
    mfrTab->addTab(filesPage, QStringLiteral("Target Files"));

    // "Options"
    auto *optionsPage = new QWidget(mfrTab);
    Frame5 = makeFrame(optionsPage, "Frame5", QStringLiteral("Case Matching"));
    chkCase = makeCheckBox(Frame5, "chkCase", QStringLiteral("&Enable"));
    Label5 = makeLabel(Frame5, "Label5",
                       QStringLiteral("Allows for case matching in the target files.  Once enabled, this option "
                                      "applies to all the items on the source->target list.  It is not possible to "
                                      "apply the case option to individual items on the list."));
    Label5->setWordWrap(true);
    auto *caseLayout = new QVBoxLayout(Frame5);
    caseLayout->addWidget(chkCase);
    caseLayout->addWidget(Label5);
    Frame4 = makeFrame(optionsPage, "Frame4", QStringLiteral("Special characters"));
    Option1[0] = new QRadioButton(QStringLiteral("From real value to HTML value"), Frame4);
    Option1[1] = new QRadioButton(QStringLiteral("From HTML value to real value"), Frame4);
    // Both radio buttons carry the same object name, as a pair.
    for (QRadioButton *option : Option1)
        option->setObjectName(QStringLiteral("Option1"));
    // The default direction is real value to HTML value, so one option is always checked from the
    // start.
    Option1[0]->setChecked(true);
    Label3 = makeLabel(Frame4, "Label3",
                       QStringLiteral("Pre-fill the find and replace value summary with the special character set."));
    Label3->setWordWrap(true);
    cmdAddSC = makeButton(Frame4, "cmdAddSC", QStringLiteral("&Add now"));
    auto *specialLayout = new QVBoxLayout(Frame4);
    specialLayout->addWidget(Option1[0]);
    specialLayout->addWidget(Option1[1]);
    specialLayout->addWidget(Label3);
    specialLayout->addWidget(cmdAddSC, 0, Qt::AlignLeft);
    auto *optionsPageLayout = new QVBoxLayout(optionsPage);
    optionsPageLayout->addWidget(Frame5);
    optionsPageLayout->addWidget(Frame4);
    optionsPageLayout->addStretch();
    mfrTab->addTab(optionsPage, QStringLiteral("Options"));

    cmdStart = makeButton(this, "cmdStart", QStringLiteral("&Start"));
    // Start stays disabled until checkStartButton sees both a pair and a target file.
    cmdStart->setEnabled(false);
    cmdClose = makeButton(this, "cmdClose", kClose);
    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("&Help"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mfrTab, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);
    resize(560, 460);
    // Sets the initial column widths from twips. It needs this widget's DPI, so it runs after the
    // tree exists.
    Command1_Click();

    // Every button handler runs inside guard, so an exception thrown by a handler ends that
    // handler and is dealt with there rather than escaping the slot.
    const auto on = [this](QPushButton *button, void (multi::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { guard([this, handler] { (this->*handler)(); }); });
    };
    on(cmdAdd, &multi::cmdAdd_Click);
    on(cmdClear, &multi::cmdClear_Click);
    on(cmdRemoveItem, &multi::cmdRemoveItem_Click);
    on(cmdRemoveSummary, &multi::cmdRemoveSummary_Click);
    on(Command1, &multi::Command1_Click);
    on(cmdAddSC, &multi::cmdAddSC_Click);
    on(cmdBrowse, &multi::cmdBrowse_Click);
    on(cmdRemove, &multi::cmdRemove_Click);
    on(cmdClearFiles, &multi::cmdClearFiles_Click);
    on(cmdStart, &multi::cmdStart_Click);
    on(cmdClose, &multi::cmdClose_Click);
    on(cmdHelp, &multi::cmdHelp_Click);
    // Runs on every tab change; mfrTab_Click itself decides whether to act.
    connect(mfrTab, &QTabWidget::currentChanged, this, [this] { guard([this] { mfrTab_Click(); }); });
    // The filter selects all text when either field gains focus.
    txtFind->installEventFilter(this);
    txtReplace->installEventFilter(this);
}

void multi::Form_Load()
{
    // A fresh load starts with no cancel pending.
    cancelVal = false;
}

void multi::Form_Unload()
{
    focusActiveSourceBox();
}

bool multi::eventFilter(QObject *watched, QEvent *event)
{
    // The cast holds because only the two line edits pass the test. The event still goes on to the
    // base filter, so focus handling is not swallowed.
    if (event->type() == QEvent::FocusIn && (watched == txtFind || watched == txtReplace))
        selectAllText(static_cast<QLineEdit *>(watched));
    return TLForm::eventFilter(watched, event);
}

void multi::checkStartButton()
{
    // The rule behind Start: at least one summary row and at least one target file.
    cmdStart->setEnabled(lstSummary->topLevelItemCount() > 0 && lbxTargetFiles->count() > 0);
}

void multi::cmdAdd_Click()
{
    // Only the find text is required; the replacement may be empty.
    if (txtFind->text().isEmpty()) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("You must enter some text to be found."),
               QStringLiteral("Empty field"));
        txtFind->setFocus();
        return;
    }
    // Duplicate find texts are accepted here; they are checked only when Start is pressed.
    lstSummary->addTopLevelItem(new QTreeWidgetItem(QStringList{txtFind->text(), txtReplace->text()}));
    // Clearing the fields keeps mfrTab_Click from offering to add the same text again.
    cmdClear_Click();
    cmdRemoveItem->setEnabled(true);
    cmdRemoveSummary->setEnabled(true);
    checkStartButton();
    txtFind->setFocus();
}

void multi::cmdClear_Click()
{
    txtFind->clear();
    txtReplace->clear();
}

// Shared by the two ways the summary can become empty. It unlocks cmdAddSC and the case box, which
// cmdAddSC_Click locks, and it unchecks case matching.
void multi::summaryEmptied()
{
    cmdRemoveItem->setEnabled(false);
    cmdRemoveSummary->setEnabled(false);
    cmdAddSC->setEnabled(true);
    chkCase->setEnabled(true);
    chkCase->setChecked(false);
    checkStartButton();
}

void multi::cmdRemoveItem_Click()
{
    // Deleting the item removes it from the tree; with no current item nothing is removed.
    if (QTreeWidgetItem *row = lstSummary->currentItem())
        delete row;
    if (lstSummary->topLevelItemCount() == 0)
        summaryEmptied();
}

void multi::cmdRemoveSummary_Click()
{
    lstSummary->clear();
    summaryEmptied();
}

void multi::Command1_Click()
{
    // Together 4815 twips; at 96 DPI this gives 161 and 160 pixels.
    lstSummary->setColumnWidth(0, twipsToPixels(this, 2408));
    lstSummary->setColumnWidth(1, twipsToPixels(this, 2407));
}

void multi::cmdAddSC_Click()
{
    // The direction is passed as 0 for real-to-HTML, 1 for HTML-to-real, and -1 if neither option
    // is checked.
    addSpecialCharPairs(lstSummary, Option1[0]->isChecked() ? 0 : Option1[1]->isChecked() ? 1 : -1);
    checkStartButton();
    // Once the special-character set is in, case matching is forced on and locked, and cmdAddSC is
    // disabled so the set cannot be added twice. Only summaryEmptied undoes this.
    chkCase->setChecked(true);
    chkCase->setEnabled(false);
    cmdAddSC->setEnabled(false);
    cmdRemoveItem->setEnabled(true);
    cmdRemoveSummary->setEnabled(true);
}

void multi::mfrTab_Click()
{
    // Acts only when the user moves to the Target Files tab (index 1) with find text still typed
    // in. Yes goes through cmdAdd_Click, so its checks and its clearing apply.
    if (mfrTab->currentIndex() != 1 || txtFind->text().isEmpty())
        return;
    const MsgAnswer answer = msgBox(MsgIcon::Question, MsgButtons::YesNo,
                                    QStringLiteral("The find text input box has data in it that has not been added "
                                                   "to the summary.\r\nDo you want to add it now?"),
                                    QStringLiteral("Find text not added to summary"));
    if (answer == MsgAnswer::Yes)
        cmdAdd_Click();
}

void multi::cmdBrowse_Click()
{
    MainWindowLink *link = mainWindowLink();
    // Without a main window link there is no file dialog; the exception goes to the handler's
    // guard.
    if (!link)
        throw objectNotSet();
    CommonDialog &CommonD1 = link->commonDialog();
    CommonD1.CancelError = true;
    CommonD1.Filter = documentFileFilter();
    CommonD1.FilterIndex = documentFilterIndex();
    CommonD1.Flags = CdlFlags::OpenExistingFiles;
    CommonD1.DialogTitle = QStringLiteral("Select the target files (multiple selections allowed)");
    CommonD1.MaxFileSize = 10240;
    CommonD1.FileName.clear();
    CommonD1.InitDir = lastDirectory;
    // Cancelling throws the cancel error, which the handler's guard ends on
    // silently.
    CommonD1.ShowOpen(this);
    // The names chosen in the dialog become the paths appended to the target list.
    addTargetFiles(takeChosenFiles(CommonD1.FileName));
}

void multi::addTargetFiles(const QStringList &paths)
{
    // Paths are appended as given, with no check for duplicates. With the list still empty, the
    // buttons are left as they are.
    lbxTargetFiles->addItems(paths);
    if (lbxTargetFiles->count() == 0)
        return;
    cmdRemove->setEnabled(true);
    cmdClearFiles->setEnabled(true);
    // Selecting the first row gives Remove File a current item.
    lbxTargetFiles->setCurrentRow(0);
    checkStartButton();
}

void multi::cmdRemove_Click()
{
    if (QListWidgetItem *row = lbxTargetFiles->currentItem())
        delete row;
    // After a removal the selection goes back to the first row, so Remove File keeps a target; an
    // empty list disables both list buttons instead.
    if (lbxTargetFiles->count() > 0) {
        lbxTargetFiles->setCurrentRow(0);
    } else {
        cmdRemove->setEnabled(false);
        cmdClearFiles->setEnabled(false);
    }
    checkStartButton();
}

void multi::cmdClearFiles_Click()
{
    lbxTargetFiles->clear();
    cmdRemove->setEnabled(false);
    cmdClearFiles->setEnabled(false);
    checkStartButton();
}

void multi::fillFindAndReplaceCollections()
{
    // Rebuilt from scratch on each run, in summary order: column 0 gives the find texts and column
    // 1 the replacements, index for index.
    findItems.clear();
    replaceItems.clear();
    for (int i = 0; i < lstSummary->topLevelItemCount(); ++i) {
        findItems << lstSummary->topLevelItem(i)->text(0);
        replaceItems << lstSummary->topLevelItem(i)->text(1);
    }
}

void multi::initGauges()
{
    // qMax keeps the range from collapsing to 0..0. With 5 files the range is 0..5 and each file
    // adds 1.
    ProgressBar1->setRange(0, qMax(1, lbxTargetFiles->count()));
    ProgressBar1->setValue(0);
}

namespace {

// value(i) yields an empty string past the end of replaceItems, so a shorter replace list pairs
// with empty replacements.
QList<FindReplacePair> pairsOf(const QStringList &findItems, const QStringList &replaceItems)
{
    QList<FindReplacePair> pairs;
    for (qsizetype i = 0; i < findItems.size(); ++i)
        pairs.append({findItems[i], replaceItems.value(i)});
    return pairs;
}

} // namespace

void multi::sortFindItems()
{
    // The global-scope call reaches the free function, not this member. The sorted pairs are
    // written back so both lists stay aligned index for index.
    const QList<FindReplacePair> sorted = ::sortFindItems(pairsOf(findItems, replaceItems));
    findItems.clear();
    replaceItems.clear();
    for (const FindReplacePair &pair : sorted) {
        findItems << pair.find;
        replaceItems << pair.replace;
    }
}

bool multi::checkForDupes()
{
    // The case box decides whether find texts differing only in case count as duplicates.
    return ::checkForDupes(pairsOf(findItems, replaceItems),
                           chkCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void multi::disableControls()
{
    // The wait cursor is pushed here and popped in enableControls, only while m_running is set, so
    // pushes and pops stay balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mfrTab->setEnabled(false);
    cancelVal = false;
    // Disabling the tab widget also covers the browse and option controls. cmdClose stays enabled,
    // becomes the default button and is relabelled Cancel.
    for (QPushButton *button : {cmdAdd, cmdClear, cmdRemoveItem, cmdRemoveSummary, Command1, cmdStart})
        button->setEnabled(false);
    cmdClose->setDefault(true);
    cmdClose->setText(kCancel);
    m_running = true;
    // Event pacing restarts from now with this dialog's interval before the first events are let
    // through.
    m_events.intervalMs = eventInterval;
    m_events.restart();
    m_events.letRun();
}

void multi::enableControls()
{
    if (m_running)
        QApplication::restoreOverrideCursor();
    m_running = false;
    mfrTab->setEnabled(true);
    for (QPushButton *button : {cmdAdd, cmdClear, cmdRemoveItem, cmdRemoveSummary, Command1, cmdStart})
        button->setEnabled(true);
    ProgressBar1->setValue(0);
    cmdClose->setText(kClose);
    // Case matching goes back to unchecked and unlocked after every run, and the special-character
    // button is usable again.
    chkCase->setChecked(false);
    chkCase->setEnabled(true);
    cmdAddSC->setEnabled(true);
    // Lets the restored controls repaint before control returns.
    QCoreApplication::processEvents();
}

void multi::cmdStart_Click()
{
    // The progress bar is on the first page, so the run shows that page.
    mfrTab->setCurrentIndex(0);
    disableControls();
    // Events are handled during the run, so the dialog may be destroyed before an exception
    // reaches here; the pointer tells whether enableControls can still be called.
    QPointer<multi> alive(this);
    try {
        fillFindAndReplaceCollections();
        initGauges();
        // Paints the disabled controls and the new progress range before the sort and the
        // duplicate check.
        QCoreApplication::processEvents();
        sortFindItems();
        if (checkForDupes()) {
            beep();
            const MsgAnswer answer =
                msgBox(MsgIcon::Question, MsgButtons::YesNo,
                       QStringLiteral("You have selected a non case sensitive find and replace.")
                           + QStringLiteral(" You have duplicate entries withing the items which you wish to find.")
                           + QStringLiteral(" Please note that if you do not remove these items, you may experience")
                           + QStringLiteral(" incorrect results.") + QStringLiteral("\r\n\r\n")
                           + QStringLiteral("Abort operation now?"),
                       QStringLiteral("Duplicate find items found"));
            // Yes aborts the run and restores the controls; No goes on with the duplicates in
            // place.
            if (answer == MsgAnswer::Yes) {
                enableControls();
                return;
            }
        }
        findReplaceMulti();
    } catch (...) {
        // The guard reports the error; the dialog is idle again first.
        if (alive)
            enableControls();
        // Rethrown so the button's guard reports the error.
        throw;
    }
}

void multi::findReplaceMulti()
{
    // Case sensitivity is read once, before the loop, and applies to every pair in every file.
    const Qt::CaseSensitivity cs = chkCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QList<FindReplacePair> pairs = pairsOf(findItems, replaceItems);
    // The list cannot change during the run (the pages are disabled), but
    // it is read once so that nothing in the loop depends on it.
    QStringList paths;
    for (int i = 0; i < lbxTargetFiles->count(); ++i)
        paths << lbxTargetFiles->item(i)->text();
    // The box of a skipped file, and on its second line why it was skipped.
    const auto couldNotWrite = [](const QString &path, const QString &why) {
        beep();
        msgBox(MsgIcon::Critical, MsgButtons::OK,
               QStringLiteral("Could not write to ") + path + QStringLiteral(" skipping file.")
                   + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
               kRunTitle);
    };
    {
        // For the length of this block, a close during the run is answered by askCancel. The guard
        // is gone before enableControls runs.
        RunCloseGuard closeGuard([this] { return askCancel(); });
        // The files reach the disk together after the last one (or the
        // cancel): waiting for the disk once a file is most of a run.
        TextFileRewrites rewrites(
            [&couldNotWrite, &rewrites](const QString &path, bool written) {
                if (!written)
                    couldNotWrite(path, rewrites.whyNotWritten());
            },
            [this] { m_events.letRun(); });
        for (qsizetype i = 0; i < paths.size(); ++i) {
            m_events.letRun();
            // Cancel is checked before each file, so a Yes given during a file takes effect before
            // the next one. Files already processed are still committed below, because the break
            // leads to commit.
            if (cancelVal)
                break;
            QString why;
            const RewriteOutcome outcome = rewrites.rewrite(
                paths[i], [&pairs, cs](QString &text) { return applyPairs(text, pairs, cs); }, &why);
            // Any outcome other than Written or Unchanged is reported at once and the loop moves
            // on to the next file.
            if (outcome != RewriteOutcome::Written && outcome != RewriteOutcome::Unchanged)
                couldNotWrite(paths[i], why);
            // The value is the count of files done; after the third file of 5 the bar shows 3 of
            // 5.
            ProgressBar1->setValue(int(i + 1));
            m_events.letRun();
        }
        rewrites.commit();
    }
    enableControls();
}

bool multi::askCancel()
{
    const MsgAnswer answer =
        msgBox(MsgIcon::Question, MsgButtons::YesNo, QStringLiteral("Are you sure that you want to cancel?"),
               QStringLiteral("Cancel multifile find and replace"));
    // Yes sets cancelVal and No clears it, so a No also undoes an earlier Yes that has not yet
    // been acted on.
    cancelVal = answer == MsgAnswer::Yes;
    return cancelVal;
}

void multi::cmdClose_Click()
{
    // During a run Close acts as Cancel; otherwise it unloads the dialog.
    if (m_running)
        askCancel();
    else
        unloadForm();
}

void multi::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        askCancel();
        // The window stays open even on Yes; the run stops at its next check and the dialog can be
        // closed afterwards.
        event->ignore();
        return;
    }
    TLForm::closeEvent(event);
}

void multi::reject()
{
    // As with the close box, reject during a run only asks whether to cancel and leaves the dialog
    // open.
    if (m_running) {
        askCancel();
        return;
    }
    TLForm::reject();
}

void multi::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("27.html"));
}
