/*
 * Runs the File Letterfold Tool's main window, which holds a single-selection list of paths, a
 * Lower/Upper choice and five indexed buttons. All five buttons go through Command1_Click. Add
 * Item appends the files picked in the open dialog. Remove Item and Clear List edit the list.
 * Rename hands every listed path to recaseFiles, then refills the list with only the paths that
 * failed. After each button except Exit, checkButtons enables Remove, Clear and Rename only while
 * rows exist, and puts the prompt back in the status line when the list is empty.
 */
#include "Form1.h"
#include "Letterfold.h"
#include "Recase.h"
#include "Ui.h"
#include "WindowLook.h"
#include "frmAbout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace letterfold {

namespace {

const QString kSelectFiles = QStringLiteral("Select Files Please...");

} // namespace

// For a list of three where row 2 is removed, remaining is 2, so row 1 is selected. If row 1 is
// removed instead, row 1 is returned, which is now the row that moved up.
int rowAfterRemoval(int removed, int remaining)
{
    if (remaining == 0)
        return -1;
    if (removed == 0)
        return 0;
    if (removed < remaining)
        return removed;
    return removed - 1;   // the last row went: its neighbour above
}

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("File Letterfold Tool"));

    auto *central = new QWidget(this);

    List1 = new QListWidget(central);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    Frame1 = new QGroupBox(QStringLiteral("Case Option"), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const char *const optionCaptions[2] = {"&Lower", "U&pper"};
    auto *frameLayout = new QVBoxLayout(Frame1);
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(optionCaptions[i]), Frame1);
        // Both buttons share one object name; the Index property tells them apart.
        Option1[i]->setObjectName(QStringLiteral("Option1"));
        Option1[i]->setProperty("Index", i);
        frameLayout->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);

    const char *const captions[5] = {"&Add Item", "&Remove Item", "&Clear List", "&Exit", "&Rename"};
    for (int i = 0; i < 5; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), central);
        Command1[i]->setObjectName(QStringLiteral("Command1"));
        Command1[i]->setProperty("Index", i);
        // Each button passes its own index, which the enum names, to the one handler.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    cmdAbout = new QPushButton(QStringLiteral("&About"), central);
    cmdAbout->setObjectName(QStringLiteral("cmdAbout"));
    connect(cmdAbout, &QPushButton::clicked, this, &Form1::cmdAbout_Click);

    // The side column orders the buttons for the user, not by index: Exit is placed last, below
    // About.
    auto *side = new QVBoxLayout;
    side->addWidget(Frame1);
    side->addSpacing(6);
    side->addWidget(Command1[AddItem]);
    side->addWidget(Command1[RemoveItem]);
    side->addWidget(Command1[ClearList]);
    side->addSpacing(6);
    side->addWidget(Command1[Rename]);
    side->addStretch();
    side->addWidget(cmdAbout);
    side->addWidget(Command1[Exit]);

    auto *layout = new QHBoxLayout(central);
    layout->addWidget(List1, 1);
    layout->addLayout(side);
    setCentralWidget(central);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    // A label of our own, so a passing tip never wipes the line.
    m_statusLine = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_statusLine, 1);

    setWindowIcon(programIcon());
    // However narrow the user makes it, the title bar keeps the whole title.
    setMinimumWidth(qMax(minimumSizeHint().width(), titleBarWidth(windowTitle())));
    resize(600, 340);
    // Form_Load runs only once every widget exists, and inside guard so its errors are reported.
    guard([this] { Form_Load(); });
}

void Form1::Form_Load()
{
    setStatusText(kSelectFiles);
    checkButtons();
}

QString Form1::statusText() const
{
    return m_statusLine->text();
}

void Form1::setStatusText(const QString &text)
{
    m_statusLine->setText(text);
}

void Form1::checkButtons()
{
    const bool rows = List1->count() > 0;
    Command1[RemoveItem]->setEnabled(rows);
    Command1[ClearList]->setEnabled(rows);
    Command1[Exit]->setEnabled(true);
    Command1[Rename]->setEnabled(rows);
    if (!rows)
        setStatusText(kSelectFiles);
}

int Form1::selectedRow() const
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    // This is -1 when nothing is selected, which the callers read as "no row".
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}

void Form1::Command1_Click(int index)
{
    guard([this, index] {
        switch (index) {
        case AddItem:
            browseForFiles();
            // Row 0 is made current after every Add, whether or not the list held rows before.
            if (List1->count() > 0) {
                List1->setCurrentRow(0);
                setStatusText(QStringLiteral("Select case option, click Rename to begin..."));
                // This lets the new status text show before control returns.
                QCoreApplication::processEvents();
            }
            break;
        case RemoveItem:
            removeSelectedItem();
            break;
        case ClearList:
            List1->clear();
            break;
        case Exit:
            close();
            // Exit returns early: the window is closing, so the buttons are not updated.
            return;
        case Rename:
            doRename();
            break;
        default:
            return;
        }
        checkButtons();
    });
}

void Form1::removeSelectedItem()
{
    // After a run with failures no row is selected: there is nothing to
    // remove until the user picks one.
    const int r = selectedRow();
    if (r < 0)
        return;
    // takeItem only detaches the row, so it is deleted here.
    delete List1->takeItem(r);
    const int next = rowAfterRemoval(r, List1->count());
    if (next >= 0)
        List1->setCurrentRow(next);
    else
        List1->setCurrentRow(-1);
}

void Form1::browseForFiles()
{
    // A cancelled dialog ends here silently; anything else is reported,
    // and the Add Item handler goes on with the list as it is.
    guard([this] {
        CommonD1.CancelError = true;
        CommonD1.Flags = CdlFlags::OpenExistingFiles;
        CommonD1.DialogTitle = QStringLiteral("Select files (multiple selections allowed)");
        CommonD1.MaxFileSize = 20480;
        CommonD1.FileName.clear();
        CommonD1.ShowOpen(this);
        // The dialog's FileName may hold several picked files; splitMultiSelection turns it into
        // one path per row.
        List1->addItems(splitMultiSelection(CommonD1.FileName));
        checkButtons();
    });
}

void Form1::doRename()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LetterCase letterCase = Option1[0]->isChecked() ? LetterCase::Lower : LetterCase::Upper;
    QStringList paths;
    // The paths are copied out first because the list is cleared once the run ends.
    for (int i = 0; i < List1->count(); ++i)
        paths << List1->item(i)->text();

    QElapsedTimer sinceEvents;
    const QStringList failed = recaseFiles(paths, letterCase, [&](const QString &path) {
        setStatusText(QStringLiteral("Renaming ") + path);
        // Keep the window alive without paying for a repaint per file.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 40) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
    });

    QApplication::restoreOverrideCursor();
    setStatusText(QStringLiteral("Finished"));
    List1->clear();
    if (failed.isEmpty()) {
        msgBox(MsgIcon::Information, QStringLiteral("Process complete"), QStringLiteral("Rename status"),
               this);
    } else {
        // Only the failed paths come back, with no row selected, so Remove Item first needs a
        // pick.
        List1->addItems(failed);
        List1->setCurrentRow(-1);
        msgBox(MsgIcon::Exclamation,
               QStringLiteral("Process complete, the files shown were not rename due to errors."),
               QStringLiteral("Rename status"), this);
    }
}

void Form1::cmdAbout_Click()
{
    guard([this] {
        // The about box lives on the stack and is destroyed when its modal run returns.
        frmAbout about(this);
        ui().execModal(&about);
    });
}

} // namespace letterfold
