/*
 * Runs the three-page Table Wizard: page 0 takes the row and column counts, page 1 the table's
 * width, colour, centring, spacing, padding and border, and page 2 the alignment, vertical
 * alignment, colour and text of each cell, picked from a grid. Leaving page 0 builds the cell
 * store, or rebuilds it after a confirmation when the counts changed. From then on, the page-1 and
 * page-2 handlers write each edit straight into table and tableCells. Finish turns both into HTML
 * through tableHtml, replaces the selection of the active text box with it and unloads the form.
 * BusyWizard marks the long steps, and closeEvent refuses to close while that mark is set.
 */
#include "frmTableWiz.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonText.h"
#include "DialogControls.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "LongOperation.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "SourceBox.h"
#include "TableWizCellMenu.h"
#include "Ui.h"
#include "htmlkeys.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Cap on rows and on columns; txtCols_Change and txtRows_Change rewrite any larger entry as 250.
constexpr int MaxCount = 250;
// Cap for a typed table width when no unit is chosen, and for spacing, padding and border; the
// arrows of those three stop at 500.
constexpr int MaxNumber = 32767;
constexpr int MaxPercent = 100;
// Cap for a width in pixels, both typed and through UpDown1.
constexpr int MaxPixels = 2000;

// Indices into Command1, in the order the constructor creates the buttons from their captions.
enum Button { Next = 0, Back = 1, Cancel = 2, Finish = 3 };
// Indices into Frame2 and values of currentFrame, in the order the pages are built.
enum Page { Structure = 0, Properties = 1, Cells = 2 };
// Indices into optTW, in the order of widthCaptions.
enum Width { Percentage = 0, Pixels = 1, Ignore = 2 };

// Makes a digits-only line edit, wide enough for seven zeros plus 16 pixels of margin.
QLineEdit *numberBox(const char *name, const QString &text, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    acceptDigitsOnly(box);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    return box;
}

} // namespace

// While the cells are built or the table is written: the dialog disabled,
// the hourglass shown, and the window kept from closing under the work.
class BusyWizard {
public:
    // The hourglass member is built before this body runs. In the destructor it is released only
    // after the dialog is enabled again and m_busy is cleared.
    explicit BusyWizard(frmTableWiz *wizard) : m_wizard(wizard)
    {
        m_wizard->m_busy = true;
        m_wizard->setEnabled(false);
    }
    ~BusyWizard()
    {
        m_wizard->setEnabled(true);
        m_wizard->m_busy = false;
    }
    // Copying is removed so that exactly one guard clears the flag and enables the dialog again.
    BusyWizard(const BusyWizard &) = delete;
    BusyWizard &operator=(const BusyWizard &) = delete;

private:
    frmTableWiz *m_wizard;
    HourglassPointer m_hourglass;
};

frmTableWiz::frmTableWiz(QWidget *parent) : TLForm(parent)
{
    setObjectName(QLatin1String(TableWizardName));
    setWindowTitle(QStringLiteral("Table Wizard"));

    // The pages are appended in Page order, so Frame2[Structure] is the row and column page.
    Frame2 << buildStructurePage() << buildPropertiesPage() << buildCellPage();
    // The pages share one place; the dialog keeps the size of the largest.
    auto *pages = new QWidget(this);
    auto *pageLayout = new QGridLayout(pages);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    QSize largest;
    for (QGroupBox *page : std::as_const(Frame2)) {
        page->setParent(pages);
        // Every page goes into cell 0,0, so the pages overlap and showing one page is only a
        // matter of hiding the others.
        pageLayout->addWidget(page, 0, 0);
        largest = largest.expandedTo(page->sizeHint());
    }
    pages->setMinimumSize(largest);

    const char *captions[] = {"&Next >>", "<< &Back", "&Cancel", "&Finish"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QStringLiteral("Command1(%1)").arg(i).toLatin1();
        auto *b = dialogButton(this, name.constData(), captions[i]);
        Command1 << b;
        // Each button passes its own index, so Command1_Click tells the buttons apart by the
        // Button values.
        connect(b, &QPushButton::clicked, this, [this, i] { guard([this, i] { Command1_Click(i); }); });
    }
    Command1[Finish]->setDefault(true);
    // Next and Finish wait for usable counts; checkButtons enables them once both boxes hold a
    // number that does not start with zero.
    Command1[Next]->setEnabled(false);
    Command1[Finish]->setEnabled(false);
    cmdHelp = dialogButton(this, "cmdHelp", "&Help");
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(Command1[Back]);
    buttons->addWidget(Command1[Next]);
    buttons->addWidget(Command1[Finish]);
    buttons->addWidget(Command1[Cancel]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    buildCellMenu();
    // All pages start hidden; Form_Load shows the first one.
    deactivateFrames();
}

frmTableWiz::~frmTableWiz() = default;

QGroupBox *frmTableWiz::buildStructurePage()
{
    auto *page = new QGroupBox(QStringLiteral("Table Structure"), this);
    page->setObjectName(QStringLiteral("Frame2(0)"));
    Label1 = new QLabel(QStringLiteral("How many rows and columns would you like?"), page);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtCols = numberBox("txtCols", QString(), page);
    txtRows = numberBox("txtRows", QString(), page);
    Label11 = new QLabel(QStringLiteral("Maximum of 250 columns and 250 rows.  Utilizing the maximum values will cause "
                                        "a lenghty wait while the table cells are built.  Users with under 32 MB of "
                                        "RAM should avoid using the maximum values if possible."),
                         page);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setWordWrap(true);

    auto *counts = new QFormLayout;
    counts->addRow(QStringLiteral("Columns:"), txtCols);
    counts->addRow(QStringLiteral("Rows:"), txtRows);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label1);
    layout->addLayout(counts);
    layout->addWidget(Label11);
    layout->addStretch();
    setTabOrder(txtCols, txtRows);

    // Every edit re-checks the cap and the buttons.
    connect(txtCols, &QLineEdit::textChanged, this, [this] { guard([this] { txtCols_Change(); }); });
    connect(txtRows, &QLineEdit::textChanged, this, [this] { guard([this] { txtRows_Change(); }); });
    return page;
}

QGroupBox *frmTableWiz::buildPropertiesPage()
{
    auto *page = new QGroupBox(QStringLiteral("Table Properties"), this);
    page->setObjectName(QStringLiteral("Frame2(1)"));
    Label4 = new QLabel(QStringLiteral("Please define the general table properties"), page);
    Label4->setObjectName(QStringLiteral("Label4"));

    auto *widthGroup = new QWidget(page);
    auto *widthLayout = new QHBoxLayout(widthGroup);
    widthLayout->setContentsMargins(0, 0, 0, 0);
    const char *widthCaptions[] = {"Percentage", "Pixels", "Ignore"};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(widthCaptions[i]), widthGroup);
        option->setObjectName(QStringLiteral("optTW(%1)").arg(i));
        widthLayout->addWidget(option);
        optTW << option;
    }
    widthLayout->addStretch();
    // Ignore is the starting state, which matches the width box and the arrows being disabled
    // below.
    optTW[Ignore]->setChecked(true);

    txtTableWidth = numberBox("txtTableWidth", QStringLiteral("0"), page);
    txtTableWidth->setToolTip(QStringLiteral("Ranges 0 - 100%"));
    txtTableWidth->setEnabled(false);
    // The range set here holds for percentages; optTW_Click sets it again whenever the unit
    // changes.
    UpDown1 = new UpDown(txtTableWidth, 0, MaxPercent, page);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setEnabled(false);

    txtBgColor = new QLineEdit(page);
    txtBgColor->setObjectName(QStringLiteral("txtBgColor"));
    txtBgColor->setToolTip(QStringLiteral("Double click to access the color palette"));
    // The event filter turns a double click on this box into the colour palette.
    txtBgColor->installEventFilter(this);
    txtBgColor->setMaximumWidth(txtBgColor->fontMetrics().horizontalAdvance(QStringLiteral("#WWWWWWWWW")) + 16);

    chkTblCenter = new QCheckBox(QStringLiteral("Center Table"), page);
    chkTblCenter->setObjectName(QStringLiteral("chkTblCenter"));

    txtCellSpacing = numberBox("txtCellSpacing", QStringLiteral("0"), page);
    txtCellPadding = numberBox("txtCellPadding", QStringLiteral("0"), page);
    txtBorderSize = numberBox("txtBorderSize", QStringLiteral("0"), page);
    UpDown2 = new UpDown(txtCellSpacing, 0, 500, page);
    UpDown3 = new UpDown(txtCellPadding, 0, 500, page);
    UpDown4 = new UpDown(txtBorderSize, 0, 500, page);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown3->setObjectName(QStringLiteral("UpDown3"));
    UpDown4->setObjectName(QStringLiteral("UpDown4"));
    for (QLineEdit *box : {txtCellSpacing, txtCellPadding, txtBorderSize})
        box->setToolTip(QStringLiteral("Ranges 1 - 500"));

    auto *form = new QFormLayout;
    form->addRow(widthGroup);
    form->addRow(QStringLiteral("Table Width:"), withArrows(txtTableWidth, UpDown1, page));
    form->addRow(QStringLiteral("Background Color:"), txtBgColor);
    form->addRow(chkTblCenter);
    form->addRow(QStringLiteral("Cell Spacing:"), withArrows(txtCellSpacing, UpDown2, page));
    form->addRow(QStringLiteral("Cell Padding:"), withArrows(txtCellPadding, UpDown3, page));
    form->addRow(QStringLiteral("Border Size"), withArrows(txtBorderSize, UpDown4, page));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label4);
    layout->addLayout(form);
    layout->addStretch();

    // Only the button that turns on reports, so a change of option runs optTW_Click once, for the
    // new option.
    for (int i = 0; i < 3; ++i)
        connect(optTW[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                guard([this, i] { optTW_Click(i); });
        });
    connect(txtTableWidth, &QLineEdit::textChanged, this, [this] { guard([this] { txtTableWidth_Change(); }); });
    connect(txtBgColor, &QLineEdit::textChanged, this, [this] { guard([this] { txtBgColor_Change(); }); });
    connect(chkTblCenter, &QCheckBox::toggled, this, [this] { guard([this] { chkTblCenter_Click(); }); });
    connect(txtCellSpacing, &QLineEdit::textChanged, this, [this] { guard([this] { txtCellSpacing_Change(); }); });
    connect(txtCellPadding, &QLineEdit::textChanged, this, [this] { guard([this] { txtCellPadding_Change(); }); });
    connect(txtBorderSize, &QLineEdit::textChanged, this, [this] { guard([this] { txtBorderSize_Change(); }); });
    return page;
}

QGroupBox *frmTableWiz::buildCellPage()
{
    auto *page = new QGroupBox(QStringLiteral("Cell Properties"), this);
    page->setObjectName(QStringLiteral("Frame2(2)"));
    grid1 = new QTableWidget(page);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->horizontalHeader()->hide();
    grid1->verticalHeader()->hide();
    // The grid only picks the cell; its text and attributes are edited in the boxes below it.
    grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    grid1->setWordWrap(false);
    grid1->setMinimumSize(440, 150);

    lblActiveCell = new QLabel(page);
    lblActiveCell->setObjectName(QStringLiteral("lblActiveCell"));
    QFont bold = lblActiveCell->font();
    bold.setBold(true);
    lblActiveCell->setFont(bold);

    cboAlign = new QComboBox(page);
    cboAlign->setObjectName(QStringLiteral("cboAlign"));
    cboValign = new QComboBox(page);
    cboValign->setObjectName(QStringLiteral("cboValign"));

    txtCellBgColor = new QLineEdit(page);
    txtCellBgColor->setObjectName(QStringLiteral("txtCellBgColor"));
    // Read-only, so the cell colour is set only through the palette opened by a double click.
    txtCellBgColor->setReadOnly(true);
    txtCellBgColor->setToolTip(QStringLiteral("Double click to access the color palette"));
    txtCellBgColor->installEventFilter(this);

    txtCellText = new SourceBox(page);
    txtCellText->setObjectName(QLatin1String(TableCellBoxName));
    txtCellText->setTabChangesFocus(true);
    txtCellText->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter selects all of the cell text when the focus arrives by a move.
    txtCellText->installEventFilter(this);
    txtCellText->setMinimumHeight(70);

    auto *attributes = new QHBoxLayout;
    attributes->addWidget(new QLabel(QStringLiteral("ADDRESS:"), page));
    attributes->addWidget(lblActiveCell);
    attributes->addSpacing(12);
    attributes->addWidget(new QLabel(QStringLiteral("ALIGN:"), page));
    attributes->addWidget(cboAlign);
    attributes->addWidget(new QLabel(QStringLiteral("VALIGN:"), page));
    attributes->addWidget(cboValign);
    attributes->addWidget(new QLabel(QStringLiteral("BGCOLOR:"), page));
    attributes->addWidget(txtCellBgColor);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(grid1, 1);
    layout->addLayout(attributes);
    layout->addWidget(new QLabel(QStringLiteral("Text:"), page));
    layout->addWidget(txtCellText);

    // Moving the current cell refreshes the boxes; a click also moves the focus into the text box.
    connect(grid1, &QTableWidget::currentCellChanged, this, [this] { guard([this] { showCurrentCell(); }); });
    connect(grid1, &QTableWidget::cellClicked, this, [this] { guard([this] { grid1_Click(); }); });
    connect(cboAlign, &QComboBox::currentIndexChanged, this, [this] { guard([this] { cboAlign_Click(); }); });
    connect(cboValign, &QComboBox::currentIndexChanged, this, [this] { guard([this] { cboValign_Click(); }); });
    connect(txtCellText, &QPlainTextEdit::textChanged, this, [this] { guard([this] { txtCellText_Change(); }); });
    connect(txtCellBgColor, &QLineEdit::textChanged, this, [this] { guard([this] { txtCellBgColor_Change(); }); });
    // A right click in the cell text pops up the cell menu at the pointer.
    connect(txtCellText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { mnuTableWiz->popup(txtCellText->mapToGlobal(pos)); });
    return page;
}

void frmTableWiz::buildCellMenu()
{
    mnuTableWiz = new QMenu(this);
    mnuTableWiz->setObjectName(QStringLiteral("mnuTableWiz"));
    for (const CellMenuItem &item : tableWizCellMenu()) {
        QAction *a = mnuTableWiz->addAction(QString::fromLatin1(item.caption));
        a->setObjectName(QString::fromLatin1(item.command.item));
        // The dialogs still to come keep their items disabled.
        a->setEnabled(item.command.factory != nullptr);
        const DialogCommand *command = &item.command;
        // Each action opens its own command's dialog, with the wizard passed to openDialog.
        connect(a, &QAction::triggered, this, [this, command] { guard([this, command] { openDialog(*command, this); }); });
    }
}

void frmTableWiz::Form_Load()
{
    // The htmlkeys helper is created on each load, hooked to the cell text box, and dropped in
    // Form_Unload.
    m_keys = std::make_unique<htmlkeys>();
    m_keys->setFileSystem(false);
    m_keys->setHookedRTB(txtCellText);
    cellsBuilt = false;
    setCurrentWindow(QLatin1String(TableWizardName));
    fillAlignments();
    // Starting at -1, moveFrame(2) steps forward to page 0 (-1 + 1). It skips takeCounts, because
    // the page it leaves is not Structure.
    currentFrame = -1;
    moveFrame(2);
}

void frmTableWiz::Form_Unload()
{
    setCurrentWindow(QLatin1String(EditWindowName));
    m_keys.reset();
}

void frmTableWiz::fillAlignments()
{
    cboAlign->addItems({QStringLiteral("LEFT"), QStringLiteral("CENTER"), QStringLiteral("RIGHT")});
    cboValign->addItems({QStringLiteral("TOP"), QStringLiteral("MIDDLE"), QStringLiteral("BOTTOM")});
}

// ---- Pages ----

void frmTableWiz::moveFrame(int direction)
{
    // Only leaving page 0 takes the counts; Back is disabled there, so this is the Next path.
    if (currentFrame == Structure)
        takeCounts();
    deactivateFrames();
    // A direction of 1 steps back and any other value forward: from Properties (1), Back gives 0
    // and Next gives 2.
    currentFrame += direction == 1 ? -1 : 1;
    // checkButtons reads currentFrame, so it must come after the step.
    checkButtons();
    showFrame(currentFrame);
    // The cell page puts the focus in the cell box itself; the others
    // start at their first box, as the keyboard user expects.
    if (currentFrame != Cells)
        focusFirstBox(Frame2[currentFrame]);
}

void frmTableWiz::focusFirstBox(QWidget *page)
{
    // Walks the tab chain from the page until it wraps back to it, skipping widgets outside the
    // page, disabled, hidden or without tab focus. On the Properties page with Ignore chosen,
    // Percentage and Pixels are skipped and Ignore takes the focus.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(page) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // Of a group of options, the one chosen takes the focus, as Tab gives it.
        if (auto *option = qobject_cast<QRadioButton *>(w); option && option->autoExclusive() && !option->isChecked())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void frmTableWiz::takeCounts()
{
    // The first time, every property is reset and the cells are built from the boxes.
    if (!cellsBuilt) {
        initTable();
        buildCells();
        return;
    }
    // Counts unchanged, e.g. rows 5 with the box showing "5": nothing is rebuilt and the cell data
    // is kept.
    if (QString::number(table.rows) == txtRows->text() && QString::number(table.cols) == txtCols->text())
        return;
    beep();
    const MsgAnswer answer =
        msgBox(MsgIcon::Question, MsgButtons::YesNo,
               QStringLiteral("Assigning new row or column values will destroy the existing table cell data.\r\n"
                              "Do you wish to continue?"),
               QStringLiteral("Destroy Cells Confirmation"));
    if (answer == MsgAnswer::Yes) {
        // Yes keeps the other table properties, unlike initTable, but replaces every cell.
        table.rows = boxValue(txtRows);
        table.cols = boxValue(txtCols);
        buildCells();
    } else {
        // No puts the table's counts back in the boxes; setText reruns the change handlers, which
        // check the cap and the buttons again.
        txtCols->setText(QString::number(table.cols));
        txtRows->setText(QString::number(table.rows));
    }
}

void frmTableWiz::deactivateFrames()
{
    for (QGroupBox *page : std::as_const(Frame2))
        page->hide();
}

void frmTableWiz::showFrame(int page)
{
    Frame2[page]->show();
    if (page != Cells)
        return;
    // The grid is sized to the table each time the page is shown, so counts changed on page 0
    // appear here; cell (0,0) is then shown and focused.
    grid1->setRowCount(table.rows);
    grid1->setColumnCount(table.cols);
    grid1->setCurrentCell(0, 0);
    grid1_Click();
}

void frmTableWiz::checkButtons()
{
    switch (currentFrame) {
    case Structure: {
        Command1[Back]->setEnabled(false);
        const auto usable = [](const QLineEdit *box) {
            // A count is usable only when it is not empty and does not start with '0': "0" and
            // "012" both fail, "12" passes.
            return !box->text().isEmpty() && !box->text().startsWith(QLatin1Char('0'));
        };
        const bool counts = usable(txtRows) && usable(txtCols);
        Command1[Next]->setEnabled(counts);
        Command1[Finish]->setEnabled(counts);
        break;
    }
    // Finish keeps the state page 0 gave it.
    case Properties:
        Command1[Back]->setEnabled(true);
        Command1[Next]->setEnabled(true);
        break;
    case Cells:
        Command1[Next]->setEnabled(false);
        Command1[Back]->setEnabled(true);
        break;
    }
}

// ---- The table and its cells ----

void frmTableWiz::initTable()
{
    // Every property goes back to its TableProps default before the counts are read.
    table = TableProps{};
    table.cols = boxValue(txtCols);
    table.rows = boxValue(txtRows);
}

void frmTableWiz::buildCells()
{
    // Guards the whole build; the dialog is enabled again and the hourglass cleared on return or
    // on a throw.
    BusyWizard busy(this);
    PendingEvents events;
    events.letRun();
    // Clears the old grid texts and colours; the new TableCells then replaces all cell data.
    resetGrid();
    tableCells = TableCells(table.rows, table.cols);
    // Set only once the store exists, so currentCell returns null until then.
    cellsBuilt = true;
}

void frmTableWiz::resetGrid()
{
    grid1->clearContents();
}

void frmTableWiz::finish()
{
    // Taken before the work, so the QPointer can tell afterwards whether the box was destroyed
    // during it.
    QPointer<QPlainTextEdit> text1 = activeText1();
    QString html;
    {
        BusyWizard busy(this);
        PendingEvents events;
        // tableHtml gets a callback that calls letRun while it writes the table.
        html = tableHtml(table, tableCells, [&events] { events.letRun(); });
    }
    // Events ran while the table was written: the document may be gone.
    if (!text1)
        throw objectNotSet();
    // The busy guard has already ended here, so the dialog is enabled again before the text is
    // replaced and the form unloaded.
    replaceSelText(html, text1);
    unloadForm();
}

// ---- Buttons ----

void frmTableWiz::Command1_Click(int index)
{
    switch (index) {
    case Next:
        // 2 steps forward and 1 steps back, as moveFrame reads them.
        moveFrame(2);
        break;
    case Back:
        moveFrame(1);
        break;
    case Cancel:
        unloadForm();
        break;
    case Finish:
        // On page 0 the counts shown are the table's: the same check, and
        // the same question, as Next.
        if (currentFrame == Structure)
            takeCounts();
        // If the answer in takeCounts was No, the boxes revert and the existing table is still
        // written. On a first Finish from page 0, takeCounts builds the cells from the boxes.
        finish();
        break;
    }
}

void frmTableWiz::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("31.html"));
}

// ---- Page 0 ----

void frmTableWiz::txtCols_Change()
{
    // A value over 250 is rewritten as "250"; that setText fires this handler again, which then
    // finds 250 within the cap.
    if (!txtCols->text().isEmpty() && boxValue(txtCols) > MaxCount)
        txtCols->setText(QString::number(MaxCount));
    checkButtons();
}

void frmTableWiz::txtRows_Change()
{
    if (!txtRows->text().isEmpty() && boxValue(txtRows) > MaxCount)
        txtRows->setText(QString::number(MaxCount));
    checkButtons();
}

// ---- Page 1 ----

void frmTableWiz::storeNumber(QLineEdit *box, int largest, int &field)
{
    // An empty box leaves the field at its last value, so clearing a box to retype it does not
    // reset the property.
    if (box->text().isEmpty())
        return;
    // For example, in percentage mode 150 becomes "100". The setText reruns the handler, which
    // stores 100 first, and this call then stores 100 again.
    if (boxValue(box) > largest)
        box->setText(QString::number(largest));
    field = boxValue(box);
}

void frmTableWiz::optTW_Click(int index)
{
    switch (index) {
    case Percentage:
        table.widthMode = WidthMode::Percent;
        txtTableWidth->setEnabled(true);
        UpDown1->setRange(0, MaxPercent);
        // Switching to percentage clamps a larger earlier width, e.g. 800 pixels becomes 100;
        // switching to pixels needs no clamp here.
        if (boxValue(txtTableWidth) > MaxPercent)
            txtTableWidth->setText(QString::number(MaxPercent));
        UpDown1->setEnabled(true);
        break;
    case Pixels:
        table.widthMode = WidthMode::Pixels;
        txtTableWidth->setEnabled(true);
        UpDown1->setRange(0, MaxPixels);
        UpDown1->setEnabled(true);
        break;
    case Ignore:
        table.widthMode = WidthMode::None;
        txtTableWidth->setEnabled(false);
        UpDown1->setEnabled(false);
        break;
    }
}

void frmTableWiz::txtTableWidth_Change()
{
    // MaxNumber applies only when neither unit is checked.
    int largest = MaxNumber;
    if (optTW[Pixels]->isChecked())
        largest = MaxPixels;
    else if (optTW[Percentage]->isChecked())
        largest = MaxPercent;
    storeNumber(txtTableWidth, largest, table.width);
}

void frmTableWiz::txtBgColor_Change()
{
    // Typed or chosen, the box's text is the table colour.
    const QString color = txtBgColor->text().trimmed();
    // Stored even when it is not a hex colour; only the painting of the box depends on isHexColor.
    table.bgColor = color;
    if (isHexColor(color))
        paintBox(txtBgColor, showHexColor(color));
    else
        unpaintBox(txtBgColor);
}

void frmTableWiz::txtBgColor_DblClick()
{
    // The new text goes through txtBgColor_Change, which stores it and paints the box.
    txtBgColor->setText(chooseHexColor(this));
}

void frmTableWiz::chkTblCenter_Click()
{
    // Checked stores -1, unchecked 0.
    table.center = chkTblCenter->isChecked() ? -1 : 0;
}

void frmTableWiz::txtCellSpacing_Change()
{
    storeNumber(txtCellSpacing, MaxNumber, table.cellSpacing);
}

void frmTableWiz::txtCellPadding_Change()
{
    storeNumber(txtCellPadding, MaxNumber, table.cellPadding);
}

void frmTableWiz::txtBorderSize_Change()
{
    storeNumber(txtBorderSize, MaxNumber, table.border);
}

// ---- Page 2 ----

CellProps *frmTableWiz::currentCell()
{
    const int row = grid1->currentRow();
    const int col = grid1->currentColumn();
    // While the grid takes new counts its current cell may lie outside.
    if (!cellsBuilt || row < 0 || col < 0 || row >= tableCells.rows() || col >= tableCells.cols())
        return nullptr;
    // A reference into tableCells, valid until buildCells replaces the store.
    return &tableCells.at(row, col);
}

QTableWidgetItem *frmTableWiz::currentGridItem()
{
    const int row = grid1->currentRow();
    const int col = grid1->currentColumn();
    QTableWidgetItem *item = grid1->item(row, col);
    // grid1->item gives null for a cell never written or cleared by resetGrid, so an item is made
    // on demand.
    if (!item) {
        item = new QTableWidgetItem;
        grid1->setItem(row, col, item);
    }
    return item;
}

void frmTableWiz::showCurrentCell()
{
    CellProps *cell = currentCell();
    if (!cell)
        return;
    // The address is 1-based with the column first: column index 2, row index 0 shows "C3 : R1".
    lblActiveCell->setText(QStringLiteral("C%1 : R%2").arg(grid1->currentColumn() + 1).arg(grid1->currentRow() + 1));
    // Copies: each change below stores into the same cell.
    const CellProps shown = *cell;
    // align and valign are stored 1-based and the combos are 0-based: align 1 shows LEFT, 3 shows
    // RIGHT.
    cboAlign->setCurrentIndex(shown.align - 1);
    cboValign->setCurrentIndex(shown.valign - 1);
    QString text = shown.text;
    // Trailing spaces are dropped before showing. setPlainText then fires txtCellText_Change,
    // which stores the trimmed text back into the cell.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    txtCellText->setPlainText(text);
    const QString color = shown.bgColor.trimmed();
    txtCellBgColor->setText(color);
    // An empty colour unpaints the box; any other text is painted through showHexColor, with no
    // isHexColor check.
    if (color.isEmpty())
        unpaintBox(txtCellBgColor);
    else
        paintBox(txtCellBgColor, showHexColor(color));
}

void frmTableWiz::grid1_Click()
{
    showCurrentCell();
    // Focus goes to the text box, so typing lands in the cell just picked.
    txtCellText->setFocus();
}

void frmTableWiz::cboAlign_Click()
{
    if (CellProps *cell = currentCell())
        cell->align = cboAlign->currentIndex() + 1;
}

void frmTableWiz::cboValign_Click()
{
    if (CellProps *cell = currentCell())
        cell->valign = cboValign->currentIndex() + 1;
}

void frmTableWiz::txtCellText_Change()
{
    CellProps *cell = currentCell();
    if (!cell)
        return;
    cell->text = sourceText(txtCellText);
    // The grid mirrors the text, so each cell shows its content.
    currentGridItem()->setText(cell->text);
}

void frmTableWiz::txtCellBgColor_Change()
{
    if (CellProps *cell = currentCell())
        cell->bgColor = txtCellBgColor->text().left(7);
}

void frmTableWiz::txtCellBgColor_DblClick()
{
    // Without a current cell the palette is not opened.
    if (!currentCell())
        return;
    const QString color = chooseHexColor(this);
    // setText fires txtCellBgColor_Change, which stores the colour. The rest paints the box and
    // the grid item, with the text colour textColorOn gives for that background.
    txtCellBgColor->setText(color);
    const QColor painted = showHexColor(color);
    paintBox(txtCellBgColor, painted);
    QTableWidgetItem *item = currentGridItem();
    item->setBackground(painted);
    item->setForeground(textColorOn(painted));
}

// ---- Events ----

bool frmTableWiz::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on either colour box opens the palette; returning true keeps the line edit
    // itself from getting the event.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txtBgColor) {
            guard([this] { txtBgColor_DblClick(); });
            return true;
        }
        if (watched == txtCellBgColor) {
            guard([this] { txtCellBgColor_DblClick(); });
            return true;
        }
    } else if (watched == txtCellText && focusArrivesByMove(event)) {
        selectAllText(txtCellText);
    }
    // Every other event goes to TLForm's filter.
    return TLForm::eventFilter(watched, event);
}

void frmTableWiz::closeEvent(QCloseEvent *event)
{
    // Not while the cells are built or the table is written.
    if (m_busy) {
        // The ignored close leaves the window open; m_busy is cleared when BusyWizard's destructor
        // runs.
        event->ignore();
        return;
    }
    TLForm::closeEvent(event);
}
