/*
 * Builds and runs the Options dialog, with tabs for general options, user strings, browsers and
 * virtual directory mappings. The constructor builds the pages and connects the buttons through
 * guard. Form_Load fills the controls from the settings store, the colour globals and the vdir
 * manager. The General page and the colours are written only by Apply. The user string and browser
 * lists are written as soon as they change: frmAddString uses the static row helpers and
 * entrySaved, and the delete handlers write directly. Mapping edits change the manager's
 * collection at once, and Apply writes them out through WriteVDirs.
 */
#include "preferences.h"

#include "CDocument.h"
#include "CDocumentManager.h"
#include "CRichTextBox.h"
#include "CVirtualDirManager.h"
#include "Common.h"
#include "CommonPaths.h"
#include "CommonDialog.h"
#include "DialogControls.h"
#include "ErrorReport.h"
#include "FolderPicker.h"
#include "HtmlHelp.h"
#include "MainWindowLink.h"
#include "OptionsValues.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "Ui.h"
#include "WindowLook.h"
#include "frmAddBrowser.h"
#include "frmAddString.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The settings section for the General page's values and for the two colours.
const QString kUser = QStringLiteral("User");

// Rows sort by their label, letter case aside, as the labels are keys.
class LabelRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // With no tree yet the label column, 0, is used. Case is ignored, so "abc" sorts before "Bcd";
    // a case-sensitive compare would put "Bcd" first, since 'B' < 'a'.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// A list view of two columns; the dialog watches its mouse.
QTreeWidget *listView(QWidget *page, QObject *watcher, const char *name, const QStringList &columns, bool sorted)
{
    auto *list = new QTreeWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A sorted list starts in ascending order on its label column.
    if (sorted) {
        list->sortByColumn(0, Qt::AscendingOrder);
        list->setSortingEnabled(true);
    }
    fitColumnsToHeaders(list);
    // Installed on the viewport, where mouse presses arrive. eventFilter compares the watched
    // object with each list's viewport.
    list->viewport()->installEventFilter(watcher);
    return list;
}

// Fills a list from all values of a settings section.
void fillFromSection(QTreeWidget *list, const QString &section)
{
    const QList<QPair<QString, QString>> entries = SettingsStore::getAllSettings(section);
    // An empty section returns before sorting is touched.
    if (entries.isEmpty())
        return;
    // Sorting is off while the rows go in, and the list is sorted once when it is turned back on.
    list->setSortingEnabled(false);
    for (const QPair<QString, QString> &entry : entries)
        new LabelRow(list, {entry.first, entry.second});
    list->setSortingEnabled(true);
}

// A page of a list: what stands above it, the list, and its buttons in a
// row below.
void layOutListPage(QWidget *page, QWidget *above, QTreeWidget *list, const QList<QPushButton *> &buttons)
{
    auto *layout = new QVBoxLayout(page);
    if (above)
        layout->addWidget(above);
    layout->addWidget(list, 1);
    // Below the list, the buttons sit at the left with the stretch after them.
    layout->addLayout(preferences::buttonRow(buttons, false));
}

QAction *menuItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

CVirtualDirManager &vdirManager()
{
    // The manager is used only through this function, so when it is missing, objectNotSet is
    // thrown instead of a null pointer being dereferenced.
    if (!objVDirManager)
        throw objectNotSet();
    return *objVDirManager;
}

// Recolours the source boxes without marking their documents changed,
// however the recolouring ends.
class ChangeEventsSuppressed {
public:
    // The previous value is kept, so nested guards restore correctly, and the flag is restored
    // during unwinding when a recolouring throws.
    ChangeEventsSuppressed() : m_previous(suppressChangeEvents) { suppressChangeEvents = true; }
    ~ChangeEventsSuppressed() { suppressChangeEvents = m_previous; }
    ChangeEventsSuppressed(const ChangeEventsSuppressed &) = delete;
    ChangeEventsSuppressed &operator=(const ChangeEventsSuppressed &) = delete;

private:
    bool m_previous;
};

bool askedToDelete(const QString &label, const QString &what)
{
    // For label "greet" and what "user string", the question reads "Delete [greet] user string?".
    return msgBox(MsgIcon::Question, MsgButtons::YesNo,
                  QStringLiteral("Delete ") + QLatin1Char('[') + label + QLatin1Char(']') + QLatin1Char(' ') + what
                      + QLatin1Char('?'),
                  QStringLiteral("Delete confirmation"), 2)
           == MsgAnswer::Yes;
}

} // namespace

preferences::preferences(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("preferences"));
    setWindowTitle(QStringLiteral("Tagloom Options"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // SSTab1_Click compares the tab index with UserStringsPage, BrowsersPage and
    // VirtualDirectoriesPage, so this order and those values must agree.
    SSTab1->addTab(buildGeneralPage(), QStringLiteral("General"));
    SSTab1->addTab(buildUserStringsPage(), QStringLiteral("User Strings"));
    SSTab1->addTab(buildBrowsersPage(), QStringLiteral("Browsers"));
    SSTab1->addTab(buildVirtualDirectoriesPage(), QStringLiteral("&Virtual Directories"));

    Command1 = dialogButton(this, "Command1", "&Help");
    cmdClose = dialogButton(this, "cmdClose", "&Close");
    cmdApply = dialogButton(this, "cmdApply", "&Apply");
    auto *buttons = buttonRow({cmdClose, cmdApply}, true);
    // Help goes in front of the stretch, so it sits at the left while Close and Apply sit at the
    // right.
    buttons->insertWidget(0, Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    mnuPref_helpmen = new QMenu(this);
    mnuPref_helpmen->setObjectName(QStringLiteral("mnuPref_helpmen"));
    const QList<OptionsHelpItem> &helpItems = optionsHelpItems();
    // Each item captures its index, which mnuPref_help_Click uses to pick the page from the same
    // list.
    for (int i = 0; i < helpItems.size(); ++i) {
        QAction *item = mnuPref_helpmen->addAction(QString::fromLatin1(helpItems.at(i).caption));
        item->setObjectName(QStringLiteral("mnuPref_help(%1)").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { guard([this, i] { mnuPref_help_Click(i); }); });
    }
    resize(620, 470);

    // The page builders above have created every button, so each pointer here is set when it is
    // connected.
    auto onClick = [this](QPushButton *button, void (preferences::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { guard([this, handler] { (this->*handler)(); }); });
    };
    onClick(cmdApply, &preferences::cmdApply_Click);
    onClick(cmdClose, &preferences::cmdClose_Click);
    onClick(Command1, &preferences::Command1_Click);
    onClick(cmdBGColor, &preferences::cmdBGColor_Click);
    onClick(cmdTextColor, &preferences::cmdTextColor_Click);
    onClick(cmdAddString, &preferences::cmdAddString_Click);
    onClick(cmdEdit, &preferences::cmdEdit_Click);
    onClick(cmdDelete, &preferences::cmdDelete_Click);
    onClick(cmdAddb, &preferences::cmdAddb_Click);
    onClick(cmdEditb, &preferences::cmdEditb_Click);
    onClick(cmdDelb, &preferences::cmdDelb_Click);
    onClick(cmdAddVDir, &preferences::cmdAddVDir_Click);
    onClick(cmdEditVDir, &preferences::cmdEditVDir_Click);
    onClick(cmdDelVDir, &preferences::cmdDelVDir_Click);
    connect(chkVirtual, &QCheckBox::clicked, this, [this] { guard([this] { chkVirtual_Click(); }); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int page) { guard([this, page] { SSTab1_Click(page); }); });
    // A double click runs the page's Edit button when it may be used.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdEdit->isEnabled())
            cmdEdit->click();
    });
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdEditb->isEnabled())
            cmdEditb->click();
    });
}

QWidget *preferences::buildGeneralPage()
{
    auto *page = new QWidget(this);
    List1 = new QListWidget(page);
    List1->setObjectName(QStringLiteral("List1"));

    auto *scriptRow = new QHBoxLayout;
    // optSL[0] is JavaScript and optSL[1] is VBScript. setUpValues and cmdApply_Click map them to
    // JS and VBS by that order.
    const char *languages[] = {"JavaScript", "VBScript"};
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(languages[i]), page);
        option->setObjectName(QStringLiteral("optSL(%1)").arg(i));
        scriptRow->addWidget(option);
        optSL << option;
    }
    scriptRow->addStretch();

    txtUserName = new QLineEdit(page);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->installEventFilter(this);
    lblInitDir = new QLabel(page);
    lblInitDir->setObjectName(QStringLiteral("lblInitDir"));
    lblInitDir->setToolTip(QStringLiteral("Double click to browse for folder"));
    lblInitDir->setFrameShape(QFrame::Panel);
    lblInitDir->setFrameShadow(QFrame::Sunken);
    // The filter turns a double click on this label into a folder browse.
    lblInitDir->installEventFilter(this);
    cboDFilter = new QComboBox(page);
    cboDFilter->setObjectName(QStringLiteral("cboDFilter"));

    cmdBGColor = dialogButton(page, "cmdBGColor", "...");
    cmdTextColor = dialogButton(page, "cmdTextColor", "...");
    lblBGColorExample = new QLabel(QStringLiteral("Example of your color selections."), page);
    lblBGColorExample->setObjectName(QStringLiteral("lblBGColorExample"));
    // Auto fill makes the palette's Window colour paint the example's background.
    lblBGColorExample->setAutoFillBackground(true);
    lblBGColorExample->setAlignment(Qt::AlignCenter);
    lblBGColorExample->setFrameShape(QFrame::Panel);
    lblBGColorExample->setFrameShadow(QFrame::Sunken);
    lblBGColorExample->setMinimumHeight(32);

    auto *colors = new QGridLayout;
    colors->addWidget(new QLabel(QStringLiteral("Edit Window Background Color:"), page), 0, 0);
    colors->addWidget(cmdBGColor, 0, 1);
    colors->addWidget(new QLabel(QStringLiteral("Edit Window Text Color:"), page), 1, 0);
    colors->addWidget(cmdTextColor, 1, 1);
    colors->addWidget(lblBGColorExample, 0, 2, 2, 1);
    colors->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(List1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Default Script Language:"), page));
    layout->addLayout(scriptRow);
    layout->addWidget(new QLabel(QStringLiteral("Username:"), page));
    layout->addWidget(txtUserName);
    layout->addWidget(new QLabel(QStringLiteral("Initial Directory (example: ~/website):"), page));
    layout->addWidget(lblInitDir);
    layout->addWidget(new QLabel(QStringLiteral("Default Filter:"), page));
    layout->addWidget(cboDFilter);
    layout->addLayout(colors);
    return page;
}

QWidget *preferences::buildUserStringsPage()
{
    auto *page = new QWidget(this);
    ListView1 =
        listView(page, this, "ListView1", {QStringLiteral("String Label"), QStringLiteral("String Contents")}, true);
    cmdAddString = dialogButton(page, "cmdAddString", "Add &string");
    cmdEdit = dialogButton(page, "cmdEdit", "&Edit string");
    cmdDelete = dialogButton(page, "cmdDelete", "&Delete String");
    // The menu is owned by the dialog. eventFilter shows it for right clicks on a non-empty list.
    mnuPref_rClick = new QMenu(this);
    mnuPref_rClick->setObjectName(QStringLiteral("mnuPref_rClick"));
    connect(menuItem(mnuPref_rClick, "mnuPref_rClick_Edit", "Edit this user string"), &QAction::triggered, this,
            [this] { guard([this] { cmdEdit_Click(); }); });
    connect(menuItem(mnuPref_rClick, "mnuPref_rClick_Delete", "Delete this user string"), &QAction::triggered, this,
            [this] { guard([this] { cmdDelete_Click(); }); });

    layOutListPage(page, nullptr, ListView1, {cmdAddString, cmdEdit, cmdDelete});
    return page;
}

QWidget *preferences::buildBrowsersPage()
{
    auto *page = new QWidget(this);
    Label5 = new QLabel(QStringLiteral("Note:  There is no need to add your system's default browser to this list.  "
                                       "It is already a preview option built into the program."),
                        page);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    ListView2 =
        listView(page, this, "ListView2", {QStringLiteral("Browser Label"), QStringLiteral("Browser Path")}, true);
    cmdAddb = dialogButton(page, "cmdAddb", "Add a browser");
    cmdEditb = dialogButton(page, "cmdEditb", "Edit browser");
    cmdDelb = dialogButton(page, "cmdDelb", "Delete browser");
    mnuPref2 = new QMenu(this);
    mnuPref2->setObjectName(QStringLiteral("mnuPref2"));
    connect(menuItem(mnuPref2, "mnuPref2_edit", "Edit this browser"), &QAction::triggered, this,
            [this] { guard([this] { cmdEditb_Click(); }); });
    connect(menuItem(mnuPref2, "mnuPref2_del", "Delete this browser"), &QAction::triggered, this,
            [this] { guard([this] { cmdDelb_Click(); }); });

    layOutListPage(page, Label5, ListView2, {cmdAddb, cmdEditb, cmdDelb});
    return page;
}

QWidget *preferences::buildVirtualDirectoriesPage()
{
    auto *page = new QWidget(this);
    chkVirtual = new QCheckBox(QStringLiteral("&Enable virtual directory mappings when previewing documents."), page);
    chkVirtual->setObjectName(QStringLiteral("chkVirtual"));
    // Not sorted: rows keep the manager's order, and new mappings go at the end.
    lstVDir = listView(page, this, "lstVDir", {QStringLiteral("Directory"), QStringLiteral("URL")}, false);
    cmdAddVDir = dialogButton(page, "cmdAddVDir", "&Add");
    cmdEditVDir = dialogButton(page, "cmdEditVDir", "&Edit");
    cmdDelVDir = dialogButton(page, "cmdDelVDir", "&Remove");
    layOutListPage(page, chkVirtual, lstVDir, {cmdAddVDir, cmdEditVDir, cmdDelVDir});
    return page;
}

// ---- Loading and unloading ----

void preferences::Form_Load()
{
    // fillRegItems must run before setUpValues, which ticks List1's rows by index.
    fillRegItems();
    setUpValues();
    listUStrings();
    fillBrowsers();
    fill_default_filter();
    setupVDirs();
    SetExampleColors();
}

void preferences::Form_Unload()
{
    setCurrentWindow(QLatin1String(EditWindowName));
}

void preferences::fillRegItems()
{
    for (const OptionLine &line : optionLines()) {
        auto *item = new QListWidgetItem(QString::fromLatin1(line.text), List1);
        // Every row starts unchecked, and setUpValues ticks it from the stored value.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void preferences::setUpValues()
{
    // A stored value other than JS or VBS leaves both buttons unchecked, and Apply then writes
    // neither.
    const QString language = SettingsStore::getSetting(kUser, QStringLiteral("ScriptLang"), QStringLiteral("JS"));
    if (language == QLatin1String("JS"))
        optSL[0]->setChecked(true);
    else if (language == QLatin1String("VBS"))
        optSL[1]->setChecked(true);

    chkVirtual->setChecked(storedChoice(QStringLiteral("EnforceVDirs"), 1) == 1);

    const QList<OptionLine> &lines = optionLines();
    // Row i of List1 matches line i of optionLines(), as fillRegItems added them in that order. A
    // value optionLineState cannot read leaves the row unchecked.
    for (int i = 0; i < lines.size(); ++i) {
        const QString value = SettingsStore::getSetting(kUser, QString::fromLatin1(lines.at(i).key),
                                                        QString::fromLatin1(lines.at(i).absentValue));
        if (const std::optional<bool> ticked = optionLineState(value))
            List1->item(i)->setCheckState(*ticked ? Qt::Checked : Qt::Unchecked);
    }

    txtUserName->setText(SettingsStore::getSetting(kUser, QStringLiteral("Name")));
    lblInitDir->setText(SettingsStore::getSetting(kUser, QStringLiteral("InitDir"), defaultFirstFolder()));
}

void preferences::fill_default_filter()
{
    cboDFilter->addItems(defaultFilterNames());
    // The fallback passed is the last index: with five filter names it is 4.
    cboDFilter->setCurrentIndex(storedChoice(QStringLiteral("DFilter"), int(cboDFilter->count()) - 1));
}

// ---- Colours ----

void preferences::SetExampleColors()
{
    // The dialog works on copies. The globals change only in cmdApply_Click.
    m_backColor = userBackColor;
    m_textColor = userTextColor;
    showExampleColors();
}

void preferences::showExampleColors()
{
    auto toColor = [this](long color, QPalette::ColorRole role) {
        // A negative code means no colour was chosen, and the application palette's colour for
        // that role is shown.
        if (color < 0)
            return QApplication::palette(lblBGColorExample).color(role);
        // The code is read as 0xBBGGRR: 0x0000FF gives red (255, 0, 0) and 0xFF0000 gives blue (0,
        // 0, 255).
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    };
    QPalette palette = lblBGColorExample->palette();
    palette.setColor(QPalette::Window, toColor(m_backColor, QPalette::Window));
    palette.setColor(QPalette::WindowText, toColor(m_textColor, QPalette::WindowText));
    lblBGColorExample->setPalette(palette);
}

long preferences::GetColorCode()
{
    MainWindowLink &mainWindow = requiredMainWindowLink();
    CommonDialog &dialog = mainWindow.commonDialog();
    // With CancelError set, a cancel is caught below as CancelSelected and returned as -1. Other
    // errors go on to the caller.
    dialog.CancelError = true;
    dialog.Flags = CdlFlags::ColorFullOpen;
    try {
        dialog.ShowColor(this);
    } catch (const RuntimeError &e) {
        if (e.number() == ErrNo::CancelSelected)
            return -1;
        throw;
    }
    return dialog.Color;
}

void preferences::cmdBGColor_Click()
{
    const long color = GetColorCode();
    // -1 marks a cancel, and the colour stays as it was.
    if (color == -1)
        return;
    m_backColor = color;
    showExampleColors();
}

void preferences::cmdTextColor_Click()
{
    const long color = GetColorCode();
    if (color == -1)
        return;
    m_textColor = color;
    showExampleColors();
}

// ---- General page ----

void preferences::lblInitDir_DblClick()
{
    const QString folder = browseForFolder(QStringLiteral("Select your preferred startup directory."), this);
    // An empty result, a cancelled browse, keeps the current folder.
    if (!folder.isEmpty())
        lblInitDir->setText(folder);
}

bool preferences::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtUserName && focusArrivesByMove(event))
        selectAllText(txtUserName);
    if (watched == lblInitDir && event->type() == QEvent::MouseButtonDblClick)
        guard([this] { lblInitDir_DblClick(); });
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        QMenu *menu = nullptr;
        QTreeWidget *list = nullptr;
        // The null checks cover a list that has not been built yet.
        if (ListView1 && watched == ListView1->viewport()) {
            list = ListView1;
            menu = mnuPref_rClick;
        } else if (ListView2 && watched == ListView2->viewport()) {
            list = ListView2;
            menu = mnuPref2;
        }
        // A right click on an empty list falls through, so the menu never acts on no row. A click
        // on blank space below the rows keeps the current row.
        if (menu && press->button() == Qt::RightButton && list->topLevelItemCount() > 0) {
            // The row under the mouse is the one the items work on.
            if (QTreeWidgetItem *row = list->itemAt(press->position().toPoint()))
                list->setCurrentItem(row);
            menu->popup(press->globalPosition().toPoint());
            // Returning true keeps the press from reaching the list.
            return true;
        }
    }
    return TLForm::eventFilter(watched, event);
}

// ---- Apply, Close, Help ----

void preferences::cmdApply_Click()
{
    const QList<OptionLine> &lines = optionLines();
    // Row i's check is saved as booleanText under the key of line i of optionLines().
    for (int i = 0; i < lines.size(); ++i)
        SettingsStore::saveSetting(kUser, QString::fromLatin1(lines.at(i).key),
                                   booleanText(List1->item(i)->checkState() == Qt::Checked));

    // With neither button checked, the stored language is left as it was.
    if (optSL[0]->isChecked())
        SettingsStore::saveSetting(kUser, QStringLiteral("ScriptLang"), QStringLiteral("JS"));
    else if (optSL[1]->isChecked())
        SettingsStore::saveSetting(kUser, QStringLiteral("ScriptLang"), QStringLiteral("VBS"));

    setEnforceVDirs(chkVirtual->isChecked());

    // Mapping changes made on the Virtual Directories page are written to storage only here.
    if (!vdirManager().WriteVDirs())
        CVirtualDirManager::WriteVDirsFailed();

    SettingsStore::saveSetting(kUser, QStringLiteral("Name"), txtUserName->text());
    SettingsStore::saveSetting(kUser, QStringLiteral("InitDir"), lblInitDir->text());

    // The colours the user chose, not the ones the example happens to show.
    SettingsStore::saveSetting(kUser, QStringLiteral("BGColor"), colorSettingText(m_backColor));
    userBackColor = m_backColor;
    SettingsStore::saveSetting(kUser, QStringLiteral("ForeColor"), colorSettingText(m_textColor));
    userTextColor = m_textColor;

    if (objDocManager) {
        // One suppression guard covers the whole loop: the flag is set once and restored after the
        // last document.
        ChangeEventsSuppressed suppressed;
        for (CDocument *document : objDocManager->MyDocuments().items()) {
            document->objTLRichTextBox()->setBackColor(userBackColor);
            document->objTLRichTextBox()->setTextColor(userTextColor);
        }
    }

    lastDirectory = lblInitDir->text();
    requiredMainWindowLink().SetQuickView();

    // The filter is stored as its index number, the form fill_default_filter passes to
    // storedChoice.
    SettingsStore::saveSetting(kUser, QStringLiteral("DFilter"), QString::number(cboDFilter->currentIndex()));
}

void preferences::cmdClose_Click()
{
    unloadForm();
}

void preferences::Command1_Click()
{
    // Just below the button's bottom edge, from its left edge.
    mnuPref_helpmen->popup(Command1->mapToGlobal(QPoint(-1, Command1->height() - 1)));
}

void preferences::mnuPref_help_Click(int index)
{
    // index is the position the constructor captured, in the same list of help items.
    showHelpTopic(this, QString::fromLatin1(optionsHelpItems().at(index).page));
}

void preferences::SSTab1_Click(int page)
{
    if (page == UserStringsPage) {
        if (ListView1->topLevelItemCount() > 0) {
            ListView1->setCurrentItem(ListView1->topLevelItem(0));
            ListView1->setFocus();
        } else {
            cmdEdit->setEnabled(false);
            cmdDelete->setEnabled(false);
        }
    } else if (page == BrowsersPage) {
        if (ListView2->topLevelItemCount() > 0) {
            ListView2->setCurrentItem(ListView2->topLevelItem(0));
            ListView2->setFocus();
            // A full list disables Add as soon as the page shows, before any click.
            if (ListView2->topLevelItemCount() == BrowserLimit)
                cmdAddb->setEnabled(false);
        } else {
            cmdEditb->setEnabled(false);
            cmdDelb->setEnabled(false);
        }
    } else if (page == VirtualDirectoriesPage) {
        CheckVDirButtons();
    }
}

// ---- The two lists ----

QTreeWidgetItem *preferences::selectedRow(QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    // The lists allow a single selection, so this is the one selected row or null.
    return selected.isEmpty() ? nullptr : selected.first();
}

QStringList preferences::rowLabels(QTreeWidget *list)
{
    QStringList labels;
    // Column 0 holds the label, the key of each entry.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        labels << list->topLevelItem(i)->text(0);
    return labels;
}

void preferences::appendRow(QTreeWidget *list, const QString &label, const QString &value)
{
    // Sorting is switched off and on around the insert, as in fillFromSection, so the new row
    // lands in label order.
    list->setSortingEnabled(false);
    new LabelRow(list, {label, value});
    list->setSortingEnabled(true);
}

QHBoxLayout *preferences::buttonRow(const QList<QPushButton *> &buttons, bool atTheRight)
{
    auto *row = new QHBoxLayout;
    if (atTheRight)
        row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    if (!atTheRight)
        row->addStretch();
    return row;
}

void preferences::removeRow(QTreeWidget *list, const QString &label)
{
    // A negative position means the label is absent, and nothing is removed.
    const int position = labelPosition(rowLabels(list), label);
    if (position >= 0)
        delete list->takeTopLevelItem(position);
}

void preferences::writeRows(QTreeWidget *list, const QString &section)
{
    // One write of the store, whatever the number of rows.
    QList<QPair<QString, QString>> entries;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        entries.append({list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1)});
    SettingsStore::replaceSection(section, entries);
}

void preferences::entrySaved(QTreeWidget *list)
{
    // Any list other than ListView1 is taken to be the browser list.
    if (list == ListView1) {
        cmdEdit->setEnabled(true);
        cmdDelete->setEnabled(true);
    } else {
        cmdEditb->setEnabled(true);
        cmdDelb->setEnabled(true);
    }
}

void preferences::listUStrings()
{
    fillFromSection(ListView1, QStringLiteral("UserStrings"));
}

void preferences::fillBrowsers()
{
    fillFromSection(ListView2, QStringLiteral("Browsers"));
}

bool preferences::browserMax()
{
    // Only a count equal to BrowserLimit counts as full. Below it, nothing is shown and false is
    // returned.
    if (ListView2->topLevelItemCount() != BrowserLimit)
        return false;
    beep();
    msgBox(MsgIcon::Information, MsgButtons::OK,
           QStringLiteral("You have reached the 15-browser limit.") + QStringLiteral("\r\n")
               + QStringLiteral("You will have to delete an existing browser")
               + QStringLiteral(" prior to setting up a new one."),
           QString());
    cmdAddb->setEnabled(false);
    return true;
}

void preferences::enableStringButtons()
{
    const bool rows = ListView1->topLevelItemCount() > 0;
    cmdEdit->setEnabled(rows);
    cmdDelete->setEnabled(rows);
}

void preferences::enableBrowserButtons()
{
    const bool rows = ListView2->topLevelItemCount() > 0;
    cmdEditb->setEnabled(rows);
    cmdDelb->setEnabled(rows);
    // Add comes back once a delete brings the count below the limit: 15 rows disable it, 14 allow
    // it.
    cmdAddb->setEnabled(ListView2->topLevelItemCount() < BrowserLimit);
}

namespace {

// Shows an entry dialog modally: empty to add, or holding the row to edit.
template <typename EntryForm>
void showEntryForm(preferences *options, const QTreeWidgetItem *row)
{
    // The form gets this dialog as its options, so its saves go straight to these lists.
    auto *form = new EntryForm(options);
    if (row)
        form->editEntry(row->text(0), row->text(1));
    abortFormLoad = false;
    // Shown modally, so the caller goes on only after the entry dialog has closed.
    showForm(form, ShowModal);
}

} // namespace

void preferences::cmdAddString_Click()
{
    showEntryForm<frmAddString>(this, nullptr);
}

void preferences::cmdEdit_Click()
{
    // With no row selected, no dialog opens.
    if (const QTreeWidgetItem *row = selectedRow(ListView1))
        showEntryForm<frmAddString>(this, row);
}

void preferences::cmdDelete_Click()
{
    QTreeWidgetItem *row = selectedRow(ListView1);
    if (!row)
        return;
    const QString label = row->text(0);
    if (askedToDelete(label, QStringLiteral("user string"))) {
        // On Yes the string leaves userStrings, the main window's combo and the settings, then its
        // row goes. The buttons are updated whatever the answer.
        removeUserString(label);
        requiredMainWindowLink().removeUserStringLabel(label);
        SettingsStore::deleteSetting(QStringLiteral("UserStrings"), label);
        delete row;
    }
    enableStringButtons();
}

void preferences::cmdAddb_Click()
{
    // When the list is full, browserMax tells the user and disables Add. Otherwise the empty add
    // dialog opens.
    if (!browserMax())
        showEntryForm<frmAddBrowser>(this, nullptr);
}

void preferences::cmdEditb_Click()
{
    if (const QTreeWidgetItem *row = selectedRow(ListView2))
        showEntryForm<frmAddBrowser>(this, row);
}

void preferences::cmdDelb_Click()
{
    QTreeWidgetItem *row = selectedRow(ListView2);
    if (!row)
        return;
    const QString label = row->text(0);
    if (askedToDelete(label, QStringLiteral("browser"))) {
        SettingsStore::deleteSetting(QStringLiteral("Browsers"), label);
        delete row;
        // Called after the row is deleted and the setting removed.
        requiredMainWindowLink().setUpBrowsers();
    }
    enableBrowserButtons();
}

// ---- Virtual directories ----

void preferences::setupVDirs()
{
    // Each column half the list, whatever width the list has by the time
    // it shows, and never narrower than its header.
    QHeaderView *header = lstVDir->header();
    header->setMinimumSectionSize(qMax(header->sectionSizeHint(0), header->sectionSizeHint(1)));
    header->setSectionResizeMode(QHeaderView::Stretch);
    // One row per mapping, in the manager's enumeration order: path, then URL.
    for (const CVDir *dir : vdirManager().VirtualDirectories().NewEnum())
        new QTreeWidgetItem(lstVDir, {dir->FileSystemPath(), dir->URL()});
}

void preferences::CheckVDirButtons()
{
    const bool rows = lstVDir->topLevelItemCount() > 0;
    cmdEditVDir->setEnabled(rows);
    cmdDelVDir->setEnabled(rows);
}

void preferences::chkVirtual_Click()
{
    setEnforceVDirs(chkVirtual->isChecked());
}

preferences::Mapping preferences::askMapping(const QString &editedFolder)
{
    // folder is filled only when every check passes. folderChosen is left true when a folder was
    // picked but no URL was given, or when the mapping is complete, and the callers resync in both
    // cases.
    Mapping mapping;
    QString folder =
        browseForFolder(QStringLiteral("Select the file system directory for this virtual directory mapping."), this);
    if (folder.isEmpty())
        return mapping;
    mapping.folderChosen = true;
    folder = endingWith(folder, QLatin1Char('/'));
    QString address = ui().inputBox(QStringLiteral("Enter the URL for this virtual directory mapping."),
                                    QStringLiteral("Tagloom"), QString())
                          .value_or(QString());
    if (address.isEmpty())
        return mapping;
    address = endingWith(address, QLatin1Char('/'));
    if (mappingHoldsSeparator(folder, address)) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("A mapping can not hold the character |."),
               QStringLiteral("Invalid mapping"));
        mapping.folderChosen = false;
        return mapping;
    }
    // editedFolder lets the check set aside the mapping being edited. An add passes QString().
    if (folderMappedElsewhere(vdirManager().VirtualDirectories(), folder, editedFolder)) {
        CVirtualDirManager::DuplicateMapping(folder);
        mapping.folderChosen = false;
        return mapping;
    }
    mapping.folder = folder;
    mapping.address = address;
    return mapping;
}

void preferences::cmdAddVDir_Click()
{
    const Mapping mapping = askMapping(QString());
    if (!mapping.folder.isEmpty()) {
        // The folder is also the third argument, and edits and deletes later look a mapping up by
        // its row's folder text.
        vdirManager().VirtualDirectories().Add(mapping.folder, mapping.address, mapping.folder);
        new QTreeWidgetItem(lstVDir, {mapping.folder, mapping.address});
    }
    if (mapping.folderChosen)
        vdirManager().ReSyncVDirs();
    CheckVDirButtons();
}

void preferences::cmdEditVDir_Click()
{
    QTreeWidgetItem *row = selectedRow(lstVDir);
    if (!row)
        return;
    const Mapping mapping = askMapping(row->text(0));
    if (!mapping.folder.isEmpty()) {
        ::VirtualDirectories &dirs = vdirManager().VirtualDirectories();
        // Remove and then Add under the new folder, while the row keeps its place in the list.
        dirs.Remove(row->text(0));
        dirs.Add(mapping.folder, mapping.address, mapping.folder);
        row->setText(0, mapping.folder);
        row->setText(1, mapping.address);
    }
    if (mapping.folderChosen)
        vdirManager().ReSyncVDirs();
    CheckVDirButtons();
}

void preferences::cmdDelVDir_Click()
{
    QTreeWidgetItem *row = selectedRow(lstVDir);
    if (!row)
        return;
    beep();
    const MsgAnswer answer =
        msgBox(MsgIcon::Question, MsgButtons::YesNoCancel,
               QStringLiteral("Are you sure that you want to delete this virtual directory mapping?"),
               QStringLiteral("Delete Confirmation"));
    // Only Yes removes the mapping. No and Cancel both keep it.
    if (answer == MsgAnswer::Yes) {
        vdirManager().VirtualDirectories().Remove(row->text(0));
        delete row;
        vdirManager().ReSyncVDirs();
    }
    CheckVDirButtons();
}
