/*
 * Counts how often the text in rtbFind occurs in each file of a chosen folder that matches the
 * selected filter, and lists each file with its count, or "Error" when it cannot be read.
 * cmdBegin_Click disables the controls, gatherFiles walks the folder once per pattern with the
 * DirWalker whose ItemFound fills fileList, findMatch reads and counts each file while letting
 * events run at intervals so that Cancel and the close box can set cancelRequested, and
 * buildResultsTable restores the controls and fills the Results tab. Selected result rows open in
 * the editor by double-click or the context menu. An event filter on the main window holds back
 * its closing during a search and, once the cancel is agreed to, closes it after the run stops.
 */
#include "frmEfind.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonFiles.h"
#include "CountInFiles.h"
#include "DirWalker.h"
#include "ErrorReport.h"
#include "FolderPicker.h"
#include "HtmlHelp.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "SearchTarget.h"
#include "SourceBox.h"
#include "Ui.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <utility>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kClose = QStringLiteral("&Close");
const QString kCancel = QStringLiteral("&Cancel");
// Tab indexes of the two pages in SSTab1.
constexpr int kCriteriaPage = 0;
constexpr int kResultsPage = 1;
// Column of the counts: CountRow compares it by value, and ListView1_ColumnClick sorts it
// descending.
constexpr int kCountColumn = 1;

// A results row: counts sort by value, "Error" below every count.
class CountRow : public QTreeWidgetItem {
public:
    explicit CountRow(const QStringList &texts) : QTreeWidgetItem(texts) {}
    // sortItems calls this; the count column goes through countTextLess, so "10" sorts above "9"
    // by value, while other columns compare as plain case-sensitive strings.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // Without a tree the first column is compared.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == kCountColumn)
            return countTextLess(text(column), other.text(column));
        return text(column) < other.text(column);
    }
};

} // namespace

frmEfind::frmEfind(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("frmEfind"));
    setWindowTitle(QStringLiteral("Extended Find"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto *criteria = new QWidget;
    lbl1 = new QLabel(QStringLiteral("Look in:"), criteria);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lblDirFolder = new QLabel(criteria);
    lblDirFolder->setObjectName(QStringLiteral("lblDirFolder"));
    // A folder name is shown as it is, never read as markup.
    lblDirFolder->setTextFormat(Qt::PlainText);
    lblDirFolder->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // One text line plus 8 pixels, so the label keeps its height while it shows no folder yet.
    lblDirFolder->setMinimumHeight(lblDirFolder->fontMetrics().height() + 8);
    lblDirFolder->setToolTip(QStringLiteral("Double click to browse..."));
    lblFilter = new QLabel(QStringLiteral("Filter"), criteria);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    cboFilter = new QComboBox(criteria);
    cboFilter->setObjectName(QStringLiteral("cboFilter"));
    rtbFind = new SourceBox(criteria);
    rtbFind->setObjectName(QStringLiteral("rtbFind"));
    rtbFind->setTabChangesFocus(true);
    // Room for three lines of text plus the frame and a margin.
    rtbFind->setFixedHeight(rtbFind->fontMetrics().lineSpacing() * 3 + 2 * rtbFind->frameWidth() + 8);
    chkCase = makeCheckBox(criteria, "chkCase", QStringLiteral("&Match case"));
    chkSubDir = makeCheckBox(criteria, "chkSubDir", QStringLiteral("&Include subdirectories"));
    lblStatus = new QLabel(QStringLiteral("Status:"), criteria);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    ProgressBar1 = new QProgressBar(criteria);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // Hidden until findMatch sets its range and shows it.
    ProgressBar1->hide();

    auto *criteriaLayout = new QGridLayout(criteria);
    criteriaLayout->addWidget(lbl1, 0, 0);
    criteriaLayout->addWidget(lblDirFolder, 0, 1);
    criteriaLayout->addWidget(lblFilter, 1, 0);
    criteriaLayout->addWidget(cboFilter, 1, 1);
    criteriaLayout->addWidget(rtbFind, 2, 0, 1, 2);
    criteriaLayout->addWidget(chkCase, 3, 0, 1, 2);
    criteriaLayout->addWidget(chkSubDir, 4, 0, 1, 2);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(lblStatus);
    statusRow->addWidget(ProgressBar1, 1);
    criteriaLayout->addLayout(statusRow, 5, 0, 1, 2);
    criteriaLayout->setRowStretch(6, 1);
    criteriaLayout->setColumnStretch(1, 1);

    auto *results = new QWidget;
    ListView1 = new QTreeWidget(results);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    // Several rows can be selected, and openMulti opens every selected one.
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Total items found")});
    ListView1->setToolTip(QStringLiteral("Click a columnheader to sort the items."));
    ListView1->header()->setSectionsClickable(true);
    // No sort indicator until a header is clicked; resetControls hides it again after each search.
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->setColumnWidth(0, 340);
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(ListView1);

    SSTab1->addTab(criteria, QStringLiteral("Criteria"));
    SSTab1->addTab(results, QStringLiteral("Results"));

    cmdBegin = makeButton(this, "cmdBegin", QStringLiteral("&Begin"));
    // Stays disabled until checkBegin finds both a folder and a search text.
    cmdBegin->setEnabled(false);
    cmdClose = makeButton(this, "cmdClose", kClose);
    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("&Help"));

    // Shown by eventFilter on a right press in the list.
    mnuLV1 = new QMenu(QStringLiteral("rclick"), this);
    mnuLV1->setObjectName(QStringLiteral("mnuLV1"));
    mnuLV1_open = mnuLV1->addAction(QStringLiteral("Open selected files"));
    mnuLV1_open->setObjectName(QStringLiteral("mnuLV1_open"));
    mnuLV1_line1 = mnuLV1->addSeparator();
    mnuLV1_line1->setObjectName(QStringLiteral("mnuLV1_line1"));
    mnuLV1_Clear = mnuLV1->addAction(QStringLiteral("Clear all Selections"));
    mnuLV1_Clear->setObjectName(QStringLiteral("mnuLV1_Clear"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBegin);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);
    resize(520, 400);

    connect(rtbFind, &QPlainTextEdit::textChanged, this, [this] { guard([this] { rtbFind_Change(); }); });
    connect(cmdBegin, &QPushButton::clicked, this, [this] { guard([this] { cmdBegin_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { guard([this, column] { ListView1_ColumnClick(column); }); });
    connect(mnuLV1_open, &QAction::triggered, this, [this] { guard([this] { mnuLV1_open_Click(); }); });
    connect(mnuLV1_Clear, &QAction::triggered, this, [this] { guard([this] { mnuLV1_Clear_Click(); }); });
    // Labels and the list's viewport give no double-click or right-click signals of their own, so
    // eventFilter handles these events.
    lblDirFolder->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);
}

frmEfind::~frmEfind()
{
    // Removes the filter installed in Form_Load, so the main window no longer calls into a
    // destroyed dialog.
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
}

void frmEfind::Form_Load()
{
    m_keys = std::make_unique<htmlkeys>();
    // The HTML shortcut keys act in the search box.
    m_keys->setHookedRTB(rtbFind);
    objDirWalk = std::make_unique<DirWalker>();
    // A direct connection runs the slot inside FindFiles, so fileList is complete when FindFiles
    // returns.
    connect(objDirWalk.get(), &DirWalker::ItemFound, this, &frmEfind::objDirWalk_ItemFound, Qt::DirectConnection);
    m_keys->setFileSystem(false);
    cancelRequested = false;
    ProgressBar1->setValue(0);
    // The Results tab stays locked until a search has finished.
    SSTab1->setTabEnabled(kResultsPage, false);
    fillFilterCombo();
    // Closing the editor must not take this dialog away under its search.
    if (MainWindowLink *link = mainWindowLink())
        if ((m_mainWindow = link->widget()))
            m_mainWindow->installEventFilter(this);
}

void frmEfind::Form_Unload()
{
    // Releases the keys and the walker, drops the main window filter and hands focus back to the
    // active document's source box.
    m_keys.reset();
    objDirWalk.reset();
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
    m_mainWindow = nullptr;
    focusActiveSourceBox();
}

void frmEfind::fillFilterCombo()
{
    cboFilter->clear();
    for (const FileFilter &filter : fileFilters())
        cboFilter->addItem(filter.entry);
    cboFilter->setCurrentIndex(0);
}

bool frmEfind::eventFilter(QObject *watched, QEvent *event)
{
    // Only during a search: mainWindowClosing always asks for the close to be refused, and
    // keepOpen starts true so that an error inside guard refuses it too.
    if (m_mainWindow && watched == m_mainWindow.data() && event->type() == QEvent::Close && m_searching) {
        bool keepOpen = true;
        guard([&] { keepOpen = mainWindowClosing(); });
        if (keepOpen) {
            event->ignore();
            return true;
        }
    }
    if (watched == lblDirFolder && event->type() == QEvent::MouseButtonDblClick && lblDirFolder->isEnabled()) {
        guard([this] { lblDirFolder_DblClick(); });
        return true;
    }
    // List events are handled only when there are rows; the right press is swallowed after showing
    // the menu, so it does not change the selection.
    if (watched == ListView1->viewport() && ListView1->topLevelItemCount() > 0) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            guard([this] { ListView1_DblClick(); });
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                mnuLV1->popup(mouse->globalPosition().toPoint());
                return true;
            }
        }
    }
    return TLForm::eventFilter(watched, event);
}

bool frmEfind::mainWindowClosing()
{
    // A Yes marks the main window to be closed by resetControls once the run has stopped; the
    // close asked for now is refused either way.
    if (confirmCancel())
        m_closeMainWindow = true;
    return true;
}

void frmEfind::lblDirFolder_DblClick()
{
    // folderBufferText gives an empty string when no folder was chosen, and the label then keeps
    // its text.
    QString buffer = emptyFolderBuffer();
    GetFolder(this, QStringLiteral("Select the starting directory."), buffer);
    const QString chosen = folderBufferText(buffer);
    if (!chosen.isEmpty())
        lblDirFolder->setText(chosen);
    checkBegin();
}

void frmEfind::rtbFind_Change()
{
    checkBegin();
}

void frmEfind::checkBegin()
{
    // The label starts empty, so Begin needs both a chosen folder and some search text.
    cmdBegin->setEnabled(!sourceText(rtbFind).isEmpty() && !lblDirFolder->text().isEmpty());
}

void frmEfind::cmdBegin_Click()
{
    QPointer<frmEfind> alive(this);
    lblStatus->setText(QStringLiteral("Gathering files..."));
    disableControls();
    // Lets the status text and the disabled controls paint before the walk; the form may be
    // unloaded or destroyed meanwhile, and the checks below stop the run then.
    QCoreApplication::processEvents();
    if (!alive || !isFormLoaded())
        return;
    fileList.clear();
    SSTab1->setCurrentIndex(kCriteriaPage);
    ListView1->clear();
    const int entry = cboFilter->currentIndex();
    // An index of -1 on an empty combo gives no patterns, so nothing is walked and the "No files"
    // box follows.
    const QStringList patterns = entry >= 0 ? fileFilters().at(entry).patterns : QStringList();
    gatherFiles(patterns, lblDirFolder->text());
}

void frmEfind::gatherFiles(const QStringList &patterns, QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Depth 0 when subdirectories are included, 1 when they are not.
    const int depth = chkSubDir->isChecked() ? 0 : 1;
    // Walks once per pattern; ItemFound appends, so the hits of all patterns add up in fileList.
    for (const QString &pattern : patterns) {
        try {
            objDirWalk->FindFiles(folder, pattern, depth);
        } catch (const RuntimeError &e) {
            // A folder that is gone or cannot be read leaves nothing to
            // list; any other failure is reported, with the dialog usable
            // again.
            if (e.number() < 52 || e.number() > 76) {
                resetControls();
                throw;
            }
        } catch (...) {
            // Any other exception also makes the dialog usable again before it propagates.
            resetControls();
            throw;
        }
    }
    // findMatch goes on with the run, and buildResultsTable ends it with resetControls.
    if (!fileList.isEmpty()) {
        findMatch();
        return;
    }
    resetControls();
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK,
           QStringLiteral("There are no files matching the selected filter in") + QLatin1Char(' ') + folder,
           QStringLiteral("No files to search"));
}

void frmEfind::objDirWalk_ItemFound(const QString &sPath, const QString &sFileName, bool &fCancel)
{
    // The walk cannot be stopped from here: the flag is never set.
    Q_UNUSED(fCancel);
    fileList.append(sPath + sFileName);
}

void frmEfind::findMatch()
{
    QPointer<frmEfind> alive(this);
    const Qt::CaseSensitivity cs = chkCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Close, now reading Cancel, becomes usable only here; while the files were being gathered it
    // stayed disabled.
    cmdClose->setEnabled(true);
    const qsizetype n = fileList.size();
    // One slot per file; slots not reached before a cancel stay empty, and buildResultsTable skips
    // them.
    searchResults = QVector<QStringList>(n);
    lblStatus->setText(QStringLiteral("Searching files:"));
    ProgressBar1->setRange(0, int(n));
    ProgressBar1->show();
    // Built once from the search text and reused for every file.
    const OccurrenceCounter counter(sourceText(rtbFind), cs);
    // A copy, so that the events run during the loop cannot change the list being walked.
    const QStringList paths = fileList;
    QElapsedTimer sinceEvents;
    for (qsizetype i = 0; i < n; ++i) {
        // Events at the first file and then every eventInterval ms: that is
        // how Cancel and the close box reach the search. The bar moves only
        // then, as a progress bar paints itself at every new value.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= eventInterval) {
            ProgressBar1->setValue(int(i));
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
        if (!alive || !isFormLoaded())
            return;
        // A cancel keeps what was counted so far: with five files and a cancel after two, Results
        // shows two rows.
        if (cancelRequested)
            break;
        // A file that cannot be read gets "Error" instead of a count.
        const std::optional<QByteArray> bytes = readFileBytes(paths.at(i));
        searchResults[i] = {paths.at(i), bytes ? QString::number(counter.count(*bytes)) : QStringLiteral("Error")};
    }
    buildResultsTable();
}

void frmEfind::buildResultsTable()
{
    // The controls are restored before the rows are added.
    resetControls();
    QList<QTreeWidgetItem *> rows;
    for (const QStringList &result : std::as_const(searchResults))
        if (!result.isEmpty() && !result.first().isEmpty())
            rows << new CountRow(result);
    ListView1->addTopLevelItems(rows);
    SSTab1->setTabEnabled(kResultsPage, true);
    SSTab1->setCurrentIndex(kResultsPage);
    if (!rows.isEmpty())
        ListView1->setCurrentItem(rows.first(), 0, QItemSelectionModel::NoUpdate);
}

void frmEfind::disableControls()
{
    // While this is true, the close box, Esc and closing the main window ask about cancelling
    // instead.
    m_searching = true;
    chkSubDir->setEnabled(false);
    chkCase->setEnabled(false);
    cancelRequested = false;
    cmdClose->setText(kCancel);
    // Stays disabled while the files are gathered; findMatch enables it once searching starts.
    cmdClose->setEnabled(false);
    for (QWidget *control : std::initializer_list<QWidget *>{cmdBegin, lblDirFolder, cboFilter, rtbFind})
        control->setEnabled(false);
    SSTab1->setTabEnabled(kResultsPage, false);
    // An hourglass already in place is kept rather than stacked again.
    if (!m_hourglass)
        m_hourglass = std::make_unique<HourglassPointer>();
}

void frmEfind::resetControls()
{
    m_hourglass.reset();
    for (QCheckBox *box : {chkSubDir, chkCase}) {
        // Both boxes are also cleared after each run, so Match case and Include subdirectories
        // must be chosen again.
        box->setEnabled(true);
        box->setChecked(false);
    }
    cmdClose->setEnabled(true);
    cmdClose->setText(kClose);
    for (QWidget *control : std::initializer_list<QWidget *>{cmdBegin, lblDirFolder, cboFilter})
        control->setEnabled(true);
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    lblStatus->setText(QStringLiteral("Status:"));
    rtbFind->setEnabled(true);
    ListView1->header()->setSortIndicatorShown(false);
    m_searching = false;
    // The editor was closed during the run and the cancel agreed to: it
    // closes now that the run has stopped.
    if (m_closeMainWindow && m_mainWindow) {
        m_closeMainWindow = false;
        // Queued with zero delay, so the close happens after the current handler has returned.
        QTimer::singleShot(0, m_mainWindow.data(), &QWidget::close);
    }
}

void frmEfind::ListView1_ColumnClick(int column)
{
    ListView1->header()->setSortIndicatorShown(true);
    // Counts sort highest first with "Error" last, e.g. 3, Error and 12 become 12, 3, Error; other
    // columns sort ascending.
    ListView1->sortItems(column, column == kCountColumn ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmEfind::ListView1_DblClick()
{
    openMulti();
}

void frmEfind::mnuLV1_open_Click()
{
    openMulti();
}

void frmEfind::mnuLV1_Clear_Click()
{
    ListView1->clearSelection();
}

void frmEfind::openMulti()
{
    MainWindowLink *link = mainWindowLink();
    if (!link)
        throw objectNotSet();
    QPointer<frmEfind> alive(this);
    // Opens the selected rows in list order; an opened row is deselected, while a failed one stays
    // selected after its error is reported.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        if (!row->isSelected())
            continue;
        const QString path = row->text(0);
        if (link->openDocument(path, false)) {
            link->updateOpenFileCollection();
            link->enableMenuItems();
            // Opening a document can run events that close this dialog, so the loop stops once it
            // is gone.
            if (!alive)
                return;
            row->setSelected(false);
        } else {
            fileOpenError(path);
            if (!alive)
                return;
        }
    }
}

void frmEfind::cmdClose_Click()
{
    // The caption reads Cancel from disableControls until resetControls.
    if (cmdClose->text() == kCancel)
        confirmCancel();
    else
        unloadForm();
}

bool frmEfind::confirmCancel()
{
    const MsgAnswer answer = msgBox(MsgIcon::Question, MsgButtons::YesNo,
                                    QStringLiteral("Are you sure you want to cancel?"),
                                    QStringLiteral("Confirm Cancel"));
    // A No clears the flag again, so the search goes on.
    cancelRequested = answer == MsgAnswer::Yes;
    return cancelRequested;
}

void frmEfind::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("22.html"));
}

void frmEfind::closeEvent(QCloseEvent *event)
{
    // While searching, the close box asks about cancelling and the dialog stays open.
    if (m_searching) {
        guard([this] { confirmCancel(); });
        event->ignore();
        return;
    }
    TLForm::closeEvent(event);
}

void frmEfind::reject()
{
    // Esc during a search asks about cancelling instead of closing the dialog.
    if (m_searching) {
        guard([this] { confirmCancel(); });
        return;
    }
    TLForm::reject();
}
