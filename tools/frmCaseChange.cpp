/*
 * Recases the double-quoted values of chosen attributes in the active document, in a list of
 * files, or in the files of a folder that match a filter. The optWhere radio buttons pick the
 * source, setGroup enables only that source's frame, and checkApplyButton enables Apply only when
 * the source has something to work on and at least one attribute is ticked. cmdApply_Click wraps
 * run() between startRun and endRun, which disable the main window, turn Close into Cancel and
 * show the Results tab. run collects the entries, calls changeLinks on each, adds one result row
 * per attribute, and lets events through m_events between files so that Cancel, Esc or the close
 * box can reach askCancel and set m_cancel.
 */
#include "frmCaseChange.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonDialog.h"
#include "DirWalker.h"
#include "DocumentFilter.h"
#include "ErrorReport.h"
#include "FolderPicker.h"
#include "HtmlHelp.h"
#include "LinkCase.h"
#include "MainWindowLink.h"
#include "RunCloseGuard.h"
#include "RuntimeError.h"
#include "SearchTarget.h"
#include "TextFileRewrite.h"
#include "ToolControls.h"
#include "Ui.h"
#include "editWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

// Also works as the "no folder chosen" marker: checkApplyButton compares the label's text with it,
// so the folder source becomes usable only once a folder replaces this text.
const QString frmCaseChange::kNoFolder = QStringLiteral("(double click to select folder)");

namespace {

const QString kClose = QStringLiteral("&Close");
const QString kCancel = QStringLiteral("&Cancel");
// The constructor builds chkVal[i] from kAttributes[i] with =" appended, and getReplaceValues
// returns those captions, so the box text itself is the search key, e.g. HREF=".
const char *const kAttributes[8] = {"HREF", "SRC", "ACTION", "VALUE", "BACKGROUND", "TARGET", "NAME", "USEMAP"};

// The filter entries and the patterns each stands for, in order.
const QList<QPair<QString, QStringList>> &filterEntries()
{
    // Looked up by cboFilter's current index, since fillFilterCombo adds the entries in this
    // order; gatherFolder runs one directory walk per pattern of the chosen entry.
    static const QList<QPair<QString, QStringList>> entries = {
        {QStringLiteral("(All files)"), {QStringLiteral("*.*")}},
        {QStringLiteral(".htm, .html, .shtml"), {QStringLiteral("*.htm"), QStringLiteral("*.shtml")}},
        {QStringLiteral(".asp"), {QStringLiteral("*.asp")}},
        {QStringLiteral(".htm, .html, .shtml, *.asp"),
         {QStringLiteral("*.htm"), QStringLiteral("*.shtml"), QStringLiteral("*.asp")}},
    };
    return entries;
}

// The result images: a green disc with a tick, a red one with a cross.
QIcon resultImage(bool processed)
{
    // A 16x16 transparent pixmap with an antialiased disc inset by one pixel; a white 2-pixel pen
    // then draws the tick as two joined strokes or the cross as two diagonals.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(processed ? QColor(0x2e, 0x8b, 0x35) : QColor(0xc6, 0x28, 0x28));
    painter.drawEllipse(1, 1, 14, 14);
    painter.setPen(QPen(Qt::white, 2));
    if (processed) {
        painter.drawLine(4, 8, 7, 11);
        painter.drawLine(7, 11, 12, 5);
    } else {
        painter.drawLine(5, 5, 11, 11);
        painter.drawLine(11, 5, 5, 11);
    }
    return QIcon(pixmap);
}

// Null when no main window link is set; startRun and endRun then leave the main window alone.
QWidget *mainWindowWidget()
{
    MainWindowLink *link = mainWindowLink();
    return link ? link->widget() : nullptr;
}

// The file errors: bad name, not found, already open, access, permission,
// disk and path errors.
bool isFileError(int number)
{
    // An inclusive range, so 52 and 76 both count; gatherFolder and changeLinks swallow these
    // errors and rethrow every other one.
    return number >= 52 && number <= 76;
}

} // namespace

// Builds the Files, Options and Results tabs and the button row, each control owned by its parent
// widget. The three optWhere buttons share one object name, as the chkVal and optCase boxes do;
// the index captured in each connection tells them apart.
frmCaseChange::frmCaseChange(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("frmCaseChange"));
    setWindowTitle(QStringLiteral("File/URL Reference Case Changer"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // "Files"
    auto *filesPage = new QWidget(SSTab1);
    // The source buttons have no caption: the group box beside each one names it, which is why
    // setGroup keeps a frame's enabled state in step with its button.
    optWhere[0] = makeOption(filesPage, "optWhere", QString());
    Frame2 = makeFrame(filesPage, "Frame2", QStringLiteral("Active Document"));
    Label3 = makeLabel(Frame2, "Label3",
                       QStringLiteral("Only the contents of the active document will be affected by the case change."));
    Label3->setWordWrap(true);
    (new QVBoxLayout(Frame2))->addWidget(Label3);

    optWhere[1] = makeOption(filesPage, "optWhere", QString());
    Frame3 = makeFrame(filesPage, "Frame3", QStringLiteral("List of Files"));
    lstFiles = new QListWidget(Frame3);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    cmdAddFiles = makeButton(Frame3, "cmdAddFiles", QStringLiteral("Add &Files"));
    cmdRemoveOne = makeButton(Frame3, "cmdRemoveOne", QStringLiteral("&Remove File"));
    cmdClear = makeButton(Frame3, "cmdClear", QStringLiteral("Clear &List"));
    // The list starts empty, so Remove and Clear start disabled; checkButtons updates them from
    // then on.
    cmdRemoveOne->setEnabled(false);
    cmdClear->setEnabled(false);
    auto *listLayout = new QGridLayout(Frame3);
    listLayout->addWidget(lstFiles, 0, 0, 4, 1);
    listLayout->addWidget(cmdAddFiles, 0, 1);
    listLayout->addWidget(cmdRemoveOne, 1, 1);
    listLayout->addWidget(cmdClear, 2, 1);
    listLayout->setRowStretch(3, 1);

    optWhere[2] = makeOption(filesPage, "optWhere", QString());
    Frame1 = makeFrame(filesPage, "Frame1", QStringLiteral("Directory"));
    lblStartDir = makeLabel(Frame1, "lblStartDir", kNoFolder);
    lblStartDir->setFrameShape(QFrame::Panel);
    lblStartDir->setFrameShadow(QFrame::Sunken);
    Label2 = makeLabel(Frame1, "Label2", QStringLiteral("Filter:"));
    cboFilter = new QComboBox(Frame1);
    cboFilter->setObjectName(QStringLiteral("cboFilter"));
    chkSubDir = makeCheckBox(Frame1, "chkSubDir", QStringLiteral("Include subdirectories"));
    auto *folderLayout = new QGridLayout(Frame1);
    folderLayout->addWidget(lblStartDir, 0, 0, 1, 2);
    folderLayout->addWidget(Label2, 1, 0);
    folderLayout->addWidget(cboFilter, 1, 1);
    folderLayout->addWidget(chkSubDir, 2, 0, 1, 2);
    folderLayout->setColumnStretch(1, 1);

    auto *filesLayout = new QGridLayout(filesPage);
    // The same order as optWhere: index 0 is the active document, 1 the file list, 2 the folder.
    // setGroup relies on this order.
    const QList<QGroupBox *> frames = {Frame2, Frame3, Frame1};
    for (int i = 0; i < 3; ++i) {
        filesLayout->addWidget(optWhere[i], i, 0, Qt::AlignTop);
        filesLayout->addWidget(frames[i], i, 1);
    }
    // Only the file list's row takes extra height when the dialog grows.
    filesLayout->setRowStretch(1, 1);
    SSTab1->addTab(filesPage, QStringLiteral("Files"));

    // "Options"
    auto *optionsPage = new QWidget(SSTab1);
    Frame4 = makeFrame(optionsPage, "Frame4", QStringLiteral("Targets"));
    auto *targetsLayout = new QGridLayout(Frame4);
    for (int i = 0; i < 8; ++i) {
        chkVal[i] = makeCheckBox(Frame4, "chkVal", QString::fromLatin1(kAttributes[i]) + QStringLiteral("=\""));
        // Four rows and two columns: i % 4 picks the row and i / 4 the column, so i = 5 (TARGET)
        // lands at row 1, column 1.
        targetsLayout->addWidget(chkVal[i], i % 4, i / 4);
    }
    Frame5 = makeFrame(optionsPage, "Frame5", QStringLiteral("Case"));
    optCase[0] = makeOption(Frame5, "optCase", QStringLiteral("Lowercase"));
    optCase[1] = makeOption(Frame5, "optCase", QStringLiteral("Uppercase"));
    // Lowercase is the default case option.
    optCase[0]->setChecked(true);
    auto *caseLayout = new QVBoxLayout(Frame5);
    caseLayout->addWidget(optCase[0]);
    caseLayout->addWidget(optCase[1]);
    auto *optionsLayout = new QVBoxLayout(optionsPage);
    optionsLayout->addWidget(Frame4);
    optionsLayout->addWidget(Frame5);
    optionsLayout->addStretch();
    SSTab1->addTab(optionsPage, QStringLiteral("Options"));

    // "Results"
    ListView1 = new QTreeWidget(SSTab1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Attribute")});
    ListView1->setColumnWidth(0, 360);
    // Index 0 is the processed image and index 1 the error image; run picks one by the result of
    // changeLinks.
    ImageList1[0] = resultImage(true);
    ImageList1[1] = resultImage(false);
    SSTab1->addTab(ListView1, QStringLiteral("Results"));

    cmdApply = makeButton(this, "cmdApply", QStringLiteral("&Apply"));
    // Stays disabled until checkApplyButton finds a usable source and a ticked attribute.
    cmdApply->setEnabled(false);
    cmdClose = makeButton(this, "cmdClose", kClose);
    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("&Help"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);
    resize(560, 480);

    for (int i = 0; i < 3; ++i)
        connect(optWhere[i], &QRadioButton::clicked, this, [this, i] { guard([this, i] { optWhere_Click(i); }); });
    for (QCheckBox *box : chkVal)
        connect(box, &QCheckBox::clicked, this, [this] { guard([this] { chkVal_Click(); }); });
    // Connects a button to a member handler through guard, the same way as the loops above.
    const auto on = [this](QPushButton *button, void (frmCaseChange::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { guard([this, handler] { (this->*handler)(); }); });
    };
    on(cmdAddFiles, &frmCaseChange::cmdAddFiles_Click);
    on(cmdRemoveOne, &frmCaseChange::cmdRemoveOne_Click);
    on(cmdClear, &frmCaseChange::cmdClear_Click);
    on(cmdApply, &frmCaseChange::cmdApply_Click);
    on(cmdClose, &frmCaseChange::cmdClose_Click);
    on(cmdHelp, &frmCaseChange::cmdHelp_Click);
    // A label has no click signal; eventFilter turns a double-click on it into
    // lblStartDir_DblClick.
    lblStartDir->installEventFilter(this);
}

void frmCaseChange::Form_Load()
{
    fillFilterCombo();
}

void frmCaseChange::fillFilterCombo()
{
    cboFilter->clear();
    for (const auto &entry : filterEntries())
        cboFilter->addItem(entry.first);
    // Index 0 is "(All files)".
    cboFilter->setCurrentIndex(0);
}

void frmCaseChange::showEvent(QShowEvent *event)
{
    TLForm::showEvent(event);
    // Once: the window is activated again whenever its file dialog
    // closes, and the user's choice of source must stay.
    if (m_sourceChosen)
        return;
    m_sourceChosen = true;
    guard([this] {
        // The active document source is offered only while a document is open; otherwise its
        // button is disabled and the file list is chosen instead.
        const int source = isDocOpen() ? 0 : 1;
        optWhere[0]->setEnabled(source == 0);
        optWhere[source]->setChecked(true);
        // setChecked does not emit clicked, so the handler is called directly to set the groups
        // and the Apply button.
        optWhere_Click(source);
    });
}

void frmCaseChange::setGroup(int group, bool enabled)
{
    // The list index is the source index, as in optWhere.
    const QList<QList<QWidget *>> groups = {
        {Label3},
        {lstFiles, cmdAddFiles, cmdRemoveOne, cmdClear},
        {lblStartDir, Label2, cboFilter, chkSubDir},
    };
    for (QWidget *control : groups[group])
        control->setEnabled(enabled);
    // A frame's caption names its option beside it, so it looks as that
    // option is: greyed only when the option cannot be chosen.
    const QList<QGroupBox *> frames = {Frame2, Frame3, Frame1};
    frames[group]->setEnabled(optWhere[group]->isEnabled());
    // The list's buttons follow the list within their enabled group.
    if (group == 1 && enabled && lstFiles->count() == 0) {
        cmdRemoveOne->setEnabled(false);
        cmdClear->setEnabled(false);
    }
}

void frmCaseChange::optWhere_Click(int index)
{
    // Enables the chosen source's controls and disables those of the other two sources.
    for (int group = 0; group < 3; ++group)
        setGroup(group, group == index);
    checkApplyButton();
}

void frmCaseChange::chkVal_Click()
{
    checkApplyButton();
}

// For example: the list source with two files and HREF ticked enables Apply; the folder source
// still showing kNoFolder does not; no source does with no attribute ticked.
void frmCaseChange::checkApplyButton()
{
    bool usable = false;
    if (optWhere[0]->isChecked())
        usable = true;
    else if (optWhere[1]->isChecked())
        usable = lstFiles->count() > 0;
    else if (optWhere[2]->isChecked())
        usable = lblStartDir->text() != kNoFolder;
    cmdApply->setEnabled(usable && !getReplaceValues().isEmpty());
}

bool frmCaseChange::eventFilter(QObject *watched, QEvent *event)
{
    // Only while the label is enabled, that is, while the folder source is chosen; returning true
    // swallows the double-click.
    if (watched == lblStartDir && event->type() == QEvent::MouseButtonDblClick && lblStartDir->isEnabled()) {
        guard([this] { lblStartDir_DblClick(); });
        return true;
    }
    return TLForm::eventFilter(watched, event);
}

void frmCaseChange::lblStartDir_DblClick()
{
    const QString folder = browseForFolder(QStringLiteral("Select the starting directory."), this);
    // An empty result means the picker was cancelled, and the folder shown before stays.
    if (!folder.isEmpty())
        lblStartDir->setText(folder);
    checkApplyButton();
}

void frmCaseChange::cmdAddFiles_Click()
{
    // If the file dialog is cancelled, its error leaves this handler here, so checkButtons and the
    // selection below do not run.
    browseForFiles();
    checkButtons();
    if (lstFiles->count() > 0)
        lstFiles->setCurrentRow(0);
}

void frmCaseChange::browseForFiles()
{
    MainWindowLink *link = mainWindowLink();
    // Without a main window link, the objectNotSet error is thrown and guard reports it.
    if (!link)
        throw objectNotSet();
    CommonDialog &CommonD1 = link->commonDialog();
    CommonD1.CancelError = true;
    CommonD1.Flags = CdlFlags::OpenExistingFiles;
    CommonD1.DialogTitle = QStringLiteral("Select files (multiple selections allowed)");
    CommonD1.MaxFileSize = 20480;
    CommonD1.FileName.clear();
    CommonD1.Filter = documentFileFilter();
    // Cancelling throws the cancel error, which the handler's guard ends on
    // silently.
    CommonD1.ShowOpen(this);
    // The dialog's result is split into single paths and added after the rows already listed; a
    // file chosen twice is listed twice and worked on twice.
    lstFiles->addItems(splitMultiSelection(CommonD1.FileName));
    checkButtons();
}

void frmCaseChange::cmdRemoveOne_Click()
{
    // Selects the row now at the removed position, or else the new last row: removing row 4 of
    // five rows selects row 3.
    const int row = lstFiles->currentRow();
    if (row >= 0) {
        delete lstFiles->takeItem(row);
        if (lstFiles->count() > 0)
            lstFiles->setCurrentRow(qMin(row, lstFiles->count() - 1));
    }
    checkButtons();
}

void frmCaseChange::cmdClear_Click()
{
    lstFiles->clear();
    checkButtons();
}

void frmCaseChange::checkButtons()
{
    // With rows present, all three list buttons are enabled; with none, only Add Files stays
    // usable.
    if (lstFiles->count() > 0) {
        for (QPushButton *button : {cmdAddFiles, cmdRemoveOne, cmdClear})
            button->setEnabled(true);
    } else {
        cmdRemoveOne->setEnabled(false);
        cmdClear->setEnabled(false);
    }
    checkApplyButton();
}

QStringList frmCaseChange::getReplaceValues() const
{
    QStringList values;
    // Captions in chkVal order: with HREF and SRC ticked the result is HREF=" then SRC=".
    for (QCheckBox *box : chkVal)
        if (box->isChecked())
            values << box->text();
    return values;
}

void frmCaseChange::startRun()
{
    m_cancel = false;
    ListView1->clear();
    // The Files and Options tabs are locked so that the source and the attributes cannot change in
    // mid-run; only Results stays reachable.
    SSTab1->setTabEnabled(0, false);
    SSTab1->setTabEnabled(1, false);
    cmdApply->setEnabled(false);
    // cmdClose_Click tests m_running, not this caption, to choose between asking and closing.
    cmdClose->setText(kCancel);
    // Disabling the main window disables the windows it owns, this one too:
    // a window (unlike a control) may be enabled again on its own.
    if (QWidget *main = mainWindowWidget())
        main->setEnabled(false);
    setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SSTab1->setCurrentIndex(2);
    m_running = true;
    // The pace is read from eventInterval at each start, so a change to it takes effect at the
    // next run.
    m_events.intervalMs = eventInterval;
    m_events.restart();
}

void frmCaseChange::endRun()
{
    if (QWidget *main = mainWindowWidget())
        main->setEnabled(true);
    SSTab1->setTabEnabled(0, true);
    SSTab1->setTabEnabled(1, true);
    cmdApply->setEnabled(true);
    cmdClose->setText(kClose);
    // The cursor is restored only when startRun set it, so a second endRun does not pop the
    // override cursor twice.
    if (m_running)
        QApplication::restoreOverrideCursor();
    m_running = false;
}

void frmCaseChange::cmdApply_Click()
{
    // run lets events through, during which the form can be closed and destroyed; alive then turns
    // null and endRun is skipped on the error path.
    QPointer<frmCaseChange> alive(this);
    startRun();
    try {
        run();
    } catch (...) {
        // The guard reports the error; the run ends first.
        if (alive)
            endRun();
        throw;
    }
    endRun();
}

QStringList frmCaseChange::gatherFolder()
{
    QString folder = lblStartDir->text();
    // A trailing slash is added because the walker is given the folder as a prefix for its hits.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList files;
    DirWalker objDirWalk;
    connect(&objDirWalk, &DirWalker::ItemFound, this,
            [&files](const QString &sPath, const QString &sFileName, bool &) { files << sPath + sFileName; });
    // value() gives an empty pair for an index out of range, such as -1 on an empty combo, so no
    // folder is walked and the "No files" box follows.
    const QStringList patterns = filterEntries().value(cboFilter->currentIndex()).second;
    for (const QString &pattern : patterns) {
        try {
            // Depth 0 when subdirectories are included, 1 when they are not.
            objDirWalk.FindFiles(folder, pattern, chkSubDir->isChecked() ? 0 : 1);
        } catch (const RuntimeError &error) {
            // A folder gone or unreadable lists nothing; the box says so.
            if (!isFileError(error.number()))
                throw;
        }
    }
    // With no files the box is shown and run loops over nothing, leaving Results empty.
    if (files.isEmpty()) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK,
               QStringLiteral("There are no files matching the selected filter(s) in") + QStringLiteral(" ") + folder,
               QStringLiteral("No files to search"));
    }
    return files;
}

void frmCaseChange::run()
{
    const QStringList attributes = getReplaceValues();
    // Falls back to 0 only if neither case option is checked.
    const int mode = optCase[0]->isChecked() ? LowerLinks : optCase[1]->isChecked() ? UpperLinks : 0;
    QStringList files;
    if (optWhere[0]->isChecked()) {
        CDocument *document = activeDocument();
        if (!document)
            throw objectNotSet();
        // The entry for the active document is its source window's caption, which Results shows;
        // changeLinks does not use it in this mode.
        files << document->SourceForm()->windowTitle();
    } else if (optWhere[1]->isChecked()) {
        for (int i = 0; i < lstFiles->count(); ++i)
            files << lstFiles->item(i)->text();
    } else {
        files = gatherFolder();
    }

    QPointer<frmCaseChange> alive(this);
    RunCloseGuard closeGuard([this] { return askCancel(); });
    for (const QString &file : files) {
        // Each file gets one row per attribute, all with the same image: three files and two
        // attributes give six rows.
        const bool processed = changeLinks(file, attributes, mode);
        for (const QString &attribute : attributes) {
            auto *row = new QTreeWidgetItem(QStringList{file, attribute});
            row->setIcon(0, ImageList1[processed ? 0 : 1]);
            // Matches the image numbers described at ListView1: 1 for processed, 2 for a file
            // error.
            row->setData(0, Qt::UserRole, processed ? 1 : 2);
            ListView1->addTopLevelItem(row);
        }
        // Events run here, so Cancel, Esc or the close box can call askCancel; a Yes stops the
        // loop after the current file, and the files already done stay changed.
        m_events.letRun();
        if (!alive)
            return;
        if (m_cancel)
            break;
    }
}

bool frmCaseChange::changeLinks(const QString &entry, const QStringList &attributes, int mode)
{
    // The active document is edited in its text box instead of being read from disk.
    if (optWhere[0]->isChecked())
        return changeDocumentLinks(attributes, mode);
    try {
        // Each attribute is applied to the text left by the one before; the callback returns
        // whether any value changed.
        const RewriteOutcome outcome = rewriteTextFile(entry, [this, &attributes, mode](QString &text) {
            bool changed = false;
            for (const QString &attribute : attributes) {
                LinkRecase recased = recaseLinks(text, attribute, mode);
                // Overwritten at each scan, so after the loop it holds the last attribute's
                // result.
                badLinks = recased.badLinks;
                changed = changed || recased.text != text;
                text = std::move(recased.text);
            }
            return changed;
        });
        // Both a written file and a file needing no change count as processed; any other outcome
        // gives the error image.
        return outcome == RewriteOutcome::Written || outcome == RewriteOutcome::Unchanged;
    } catch (const RuntimeError &error) {
        // A file error marks only this entry as not processed; any other error propagates to
        // cmdApply_Click.
        if (isFileError(error.number()))
            return false;
        throw;
    }
}

bool frmCaseChange::changeDocumentLinks(const QStringList &attributes, int mode)
{
    QPlainTextEdit *box = activeText1();
    // Only the values change, all the attributes' as one undo step; each
    // attribute reads the text as the one before left it.
    bool written = false;
    for (const QString &attribute : attributes) {
        bool bad = false;
        // Edits are computed against the box's current text, which the previous attribute's edits
        // have already changed.
        const std::vector<FileEdit> edits = recaseLinkEdits(sourceText(box), attribute, mode, bad);
        badLinks = bad;
        // An attribute with nothing to change is skipped without breaking the chain of joined
        // edits.
        if (edits.empty())
            continue;
        WriteOptions options;
        // Every written attribute after the first joins the previous edit, so one undo removes
        // all: HREF and SRC both changing make a single undo step.
        options.joinPrevious = written;
        writeFileEdits(box, edits, options);
        written = true;
    }
    // The active document is always reported as processed.
    return true;
}

bool frmCaseChange::askCancel()
{
    const MsgAnswer answer = msgBox(MsgIcon::Question, MsgButtons::YesNo,
                                    QStringLiteral("Are you sure that you wish to cancel?"),
                                    QStringLiteral("Confirm cancel"));
    // A No clears the flag again, so an earlier Yes is forgotten.
    m_cancel = answer == MsgAnswer::Yes;
    return m_cancel;
}

void frmCaseChange::cmdClose_Click()
{
    // Only while a run goes on does Close read Cancel; it then asks instead of closing.
    if (m_running)
        askCancel();
    else
        unloadForm();
}

void frmCaseChange::closeEvent(QCloseEvent *event)
{
    // While a run goes on, the close box asks about cancelling and the dialog stays open.
    if (m_running) {
        askCancel();
        event->ignore();
        return;
    }
    TLForm::closeEvent(event);
}

void frmCaseChange::reject()
{
    // Esc during a run asks about cancelling instead of closing the dialog.
    if (m_running) {
        askCancel();
        return;
    }
    TLForm::reject();
}

void frmCaseChange::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("24.html"));
}
