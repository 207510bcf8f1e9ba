/*
 * Keeps the user's saved links in a sorted two-column list and in a settings section, one entry
 * per label. The list is filled from the store on load. The second tab adds a new link, or saves
 * changes to one once the edit menu item has renamed that tab, and that tab caption alone marks
 * which mode is on. Each save or delete goes to the store first and touches the list only when the
 * store write succeeds. A double-click inserts a row's HTML, and the preview label or the context
 * menu opens an address in the browser.
 */
#include "linkman.h"

#include "CDocument.h"
#include "Common.h"
#include "DialogControls.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "LinkHtml.h"
#include "ProgramLauncher.h"
#include "SettingsStore.h"
#include "Ui.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString linksSection = QStringLiteral("Links");
// Placeholder shown in the preview label until a box changes; resetAddLink puts it back.
const QString noData = QStringLiteral("(No data entered)");
const QString addCaption = QStringLiteral("Add a Link");
const QString editCaption = QStringLiteral("Edit Link");
// Data role of column 0 that holds the type number linkIcon gave the row's link.
constexpr int IconRole = Qt::UserRole;
// Tab indexes, in the order the constructor adds the tabs.
constexpr int LinksPage = 0;
constexpr int AddPage = 1;

// The ten type icons, numbered as iconCheck numbers them: a coloured disc
// with the type's letter.
QIcon typeIcon(int number)
{
    struct Look {
        QColor color;
        QChar letter;
    };
    static const Look looks[] = {
        {QColor(0x1f, 0x6f, 0xc5), QLatin1Char('H')}, {QColor(0x2e, 0x8b, 0x57), QLatin1Char('F')},
        {QColor(0x8b, 0x5a, 0x2b), QLatin1Char('G')}, {QColor(0xc0, 0x39, 0x2b), QLatin1Char('@')},
        {QColor(0x6c, 0x3f, 0x9e), QLatin1Char('N')}, {QColor(0x9e, 0x3f, 0x8a), QLatin1Char('R')},
        {QColor(0x3f, 0x5f, 0x9e), QLatin1Char('P')}, {QColor(0x33, 0x33, 0x33), QLatin1Char('T')},
        {QColor(0x1a, 0x8a, 0x8a), QLatin1Char('W')}, {QColor(0x80, 0x80, 0x80), QLatin1Char('/')}};
    // Out-of-range numbers clamp to the ends: 0 draws the first look and 12 the tenth.
    const Look &look = looks[qBound(1, number, 10) - 1];
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.color);
    // Inset by half a pixel so the antialiased edge stays inside the 16-pixel square.
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(look.letter));
    return QIcon(pixmap);
}

// Rows ordered by label whatever its letter case, as the labels are found.
class LinkRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Case-insensitive order, with the exact text breaking ties, so labels that differ only in
    // case still sort in a fixed order: "apple" comes before "Banana", and "Abc" comes before
    // "abc" because 'A' has the lower code.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // A row not yet in a tree compares by column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const int c = text(column).compare(other.text(column), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text(column) < other.text(column);
    }
};

QLabel *namedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit *lineBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

linkman::linkman(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("linkman"));
    setWindowTitle(QStringLiteral("Link Manager"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    ListView1 = new QTreeWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("Link Label"), QStringLiteral("HTML Link Text")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Right-clicks arrive through customContextMenuRequested, which opens the row menu.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sorting goes through LinkRow::operator<, since every row is made by addRow as a LinkRow.
    ListView1->setSortingEnabled(true);
    ListView1->sortByColumn(0, Qt::AscendingOrder);
    SSTab1->addTab(ListView1, QStringLiteral("Links"));

    auto *addPage = new QWidget;
    // The label first: the page opens with the focus in it, and the boxes
    // follow in the order of the keyboard.
    txtLabel = lineBox("txtLabel", addPage);
    cboType = new QComboBox(addPage);
    cboType->setObjectName(QStringLiteral("cboType"));
    txtAddress = lineBox("txtAddress", addPage);
    txtHTMLText = lineBox("txtHTMLText", addPage);
    cmdAdd = dialogButton(addPage, "cmdAdd", "&Add link");
    auto *testNote = namedLabel("lblTest",
                                QStringLiteral("Click on the link below to test the validity of your new or amended "
                                               "link.  Remember that you must have a browser installed and you must "
                                               "be connected to the internet."),
                                addPage);
    testNote->setWordWrap(true);
    lblFullLink = namedLabel("lblFullLink", noData, addPage);
    // Plain text, so the preview shows the link's HTML source rather than rendering it.
    lblFullLink->setTextFormat(Qt::PlainText);
    lblFullLink->setWordWrap(true);
    lblFullLink->setCursor(Qt::PointingHandCursor);
    lblFullLink->setFrameShape(QFrame::Panel);
    lblFullLink->setFrameShadow(QFrame::Sunken);
    // Clicks on the label reach lblFullLink_Click through eventFilter.
    lblFullLink->installEventFilter(this);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(namedLabel("lblNote", QStringLiteral("Note:"), addPage));
    noteRow->addWidget(namedLabel("lblNoteText", QStringLiteral("This feature will not work for relative links."),
                                  addPage), 1);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Link Label:"), txtLabel);
    fields->addRow(QStringLiteral("Link type:"), cboType);
    fields->addRow(QStringLiteral("Link address:"), txtAddress);
    fields->addRow(QStringLiteral("HTML Link Description:"), txtHTMLText);
    auto *addRowButtons = new QHBoxLayout;
    addRowButtons->addStretch();
    addRowButtons->addWidget(cmdAdd);
    auto *addLayout = new QVBoxLayout(addPage);
    addLayout->addLayout(fields);
    addLayout->addLayout(addRowButtons);
    addLayout->addWidget(testNote);
    addLayout->addWidget(lblFullLink);
    addLayout->addLayout(noteRow);
    addLayout->addStretch();
    SSTab1->addTab(addPage, addCaption);

    cmdHelp = dialogButton(this, "cmdHelp", "&Help");
    cmdClose = dialogButton(this, "cmdClose", "&Close");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    resize(560, 400);

    mnuLinkRClick = new QMenu(this);
    mnuLinkRClick->setObjectName(QStringLiteral("mnuLinkRClick"));
    auto menuItem = [this](const char *name, const char *caption) {
        QAction *a = mnuLinkRClick->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuLinkRClick_delete = menuItem("mnuLinkRClick_delete", "Delete this link");
    mnuLinkRClick_edit = menuItem("mnuLinkRClick_edit", "Edit this link");
    mnuLinkRClick_go = menuItem("mnuLinkRClick_go", "Launch browser with this link");

    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { guard([this] { cboType_Click(); }); });
    connect(txtAddress, &QLineEdit::textChanged, this, [this] { guard([this] { updatePreview(); }); });
    connect(txtHTMLText, &QLineEdit::textChanged, this, [this] { guard([this] { updatePreview(); }); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { guard([this] { cmdAdd_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
    // The tab being left is captured before m_page moves to the new one, and is passed on.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int page) {
        const int previous = m_page;
        m_page = page;
        guard([this, previous] { SSTab1_Click(previous); });
    });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { guard([this] { ListView1_DblClick(); }); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { guard([this, position] { ListView1_MouseDown(position); }); });
    connect(mnuLinkRClick_delete, &QAction::triggered, this, [this] { guard([this] { mnuLinkRClick_delete_Click(); }); });
    connect(mnuLinkRClick_edit, &QAction::triggered, this, [this] { guard([this] { mnuLinkRClick_edit_Click(); }); });
    connect(mnuLinkRClick_go, &QAction::triggered, this, [this] { guard([this] { mnuLinkRClick_go_Click(); }); });
}

void linkman::Form_Load()
{
    // Column 0 gets 1750/1440 of an inch: at 96 dots per inch that is 96*1750/1440 = 116 pixels
    // after integer division.
    ListView1->header()->resizeSection(0, logicalDpiX() * 1750 / 1440);
    ListView1->header()->setStretchLastSection(true);
    fillTypesCombo();
    setUpLinks();
    setListViewSelection();
}

// When the table wizard is the current window, it keeps its own focus.
void linkman::Form_Unload()
{
    // A document on its way out (the last one closing) takes no focus.
    if (CDocument *document = activeDocument();
        currentWindow != QLatin1String(TableWizardName) && document && document->SourceRTB())
        document->SourceRTB()->setFocus();
}

void linkman::addRow(const QString &label, const QString &link)
{
    // The row joins the list at once because the tree is its parent; callers turn sorting off
    // around this call and back on, so the row ends up placed by its label.
    auto *row = new LinkRow(ListView1);
    row->setText(0, label);
    row->setText(1, link);
    const int icon = linkIcon(link);
    row->setData(0, IconRole, icon);
    row->setIcon(0, typeIcon(icon));
}

void linkman::setUpLinks()
{
    const QList<QPair<QString, QString>> links = SettingsStore::getAllSettings(linksSection);
    // With nothing stored, the list stays empty and the sort settings are left untouched.
    if (links.isEmpty())
        return;
    // Sorting is off while the rows go in, then a single sort runs when it is turned back on.
    ListView1->setSortingEnabled(false);
    for (const auto &[label, link] : links)
        addRow(label, link);
    ListView1->setSortingEnabled(true);
}

void linkman::fillTypesCombo()
{
    // The preview keeps its placeholder until the user changes something.
    const QSignalBlocker quiet(cboType);
    cboType->clear();
    cboType->addItems(linkTypes());
    // findText gives -1 when the default is not among the types, and that leaves no type chosen.
    cboType->setCurrentIndex(cboType->findText(defaultLinkType()));
}

QString linkman::chosenType() const
{
    return cboType->currentText();
}

void linkman::cboType_Click()
{
    updatePreview();
}

void linkman::updatePreview()
{
    // Rebuilt from all three inputs whenever any one of them changes.
    lblFullLink->setText(linkHtml(chosenType(), txtAddress->text(), txtHTMLText->text()));
}

void linkman::resetAddLink()
{
    // Clearing the boxes fires textChanged and rebuilds the preview, so the placeholder is set
    // last in order to win.
    txtLabel->clear();
    txtHTMLText->clear();
    txtAddress->clear();
    cboType->setCurrentIndex(cboType->findText(defaultLinkType()));
    lblFullLink->setText(noData);
}

void linkman::setListViewSelection()
{
    // The first row in sort order becomes current; an empty list keeps no current row.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

void linkman::refillSelections(const QString &link, const QString &label)
{
    const LinkParts parts = splitLink(link);
    // Setting these boxes fires the preview through their signals; the explicit call below covers
    // a refill where nothing changed and so no signal fires.
    txtHTMLText->setText(parts.description);
    txtAddress->setText(parts.address);
    txtLabel->setText(label);
    cboType->setCurrentIndex(cboType->findText(parts.type));
    updatePreview();
}

QTreeWidgetItem *linkman::rowOf(const QString &label) const
{
    // A linear scan that returns the first match.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->text(0).compare(label, Qt::CaseInsensitive) == 0)
            return ListView1->topLevelItem(i);
    return nullptr;
}

bool linkman::editing() const
{
    // The add tab's caption is the mode flag: the edit menu item sets editCaption, and returning
    // to the links tab sets addCaption back.
    return SSTab1->tabText(AddPage) == editCaption;
}

void linkman::SSTab1_Click(int)
{
    // Leaving for the links tab ends any edit and restores the add wording.
    if (SSTab1->currentIndex() == LinksPage) {
        setListViewSelection();
        SSTab1->setTabText(AddPage, addCaption);
        cmdAdd->setText(QStringLiteral("&Add Link"));
        return;
    }
    // The label that refillSelections put in the box is kept, so cmdAdd_Click can tell a rename
    // from a save under the same label.
    if (editing())
        editLinkLabel = txtLabel->text();
    else
        resetAddLink();
    txtLabel->setFocus();
}

void linkman::writeFailed()
{
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK, QStringLiteral("An error occurred while writing to the registry."),
           QStringLiteral("SaveSetting Error"));
}

void linkman::cmdAdd_Click()
{
    if (isTextEmpty(txtLabel)) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("You must enter a label for this link"),
               QStringLiteral("Mandatory data"));
        txtLabel->setFocus();
        return;
    }
    // Every illegal character has its own box.
    auto illegal = [](const QLineEdit *box) {
        bool found = false;
        // The check sits on the left of || so it runs for each character, even after one was
        // already found.
        for (const QString &character : {QStringLiteral("\""), QStringLiteral("<"), QStringLiteral(">")})
            found = hasIllegalChar(box, character) || found;
        return found;
    };
    // The description is checked before the address, and the focus goes to the first box that
    // fails.
    if (illegal(txtHTMLText)) {
        txtHTMLText->setFocus();
        return;
    }
    if (illegal(txtAddress)) {
        txtAddress->setFocus();
        return;
    }
    const QString label = txtLabel->text();
    // Built from the boxes: the preview may still show its placeholder.
    const QString link = linkHtml(chosenType(), txtAddress->text(), txtHTMLText->text());
    const bool edit = editing();
    // The new entry first: a write that fails leaves the old one in place.
    if (!SettingsStore::trySaveSetting(linksSection, label, link)) {
        writeFailed();
        return;
    }
    // Only a rename that changes more than letter case drops the old entry. Editing "Home" to
    // "home" skips this, and the delete below still replaces the row. If the old entry cannot be
    // deleted, its row stays beside the new one.
    if (edit && editLinkLabel.compare(label, Qt::CaseInsensitive) != 0) {
        if (SettingsStore::tryDeleteSetting(linksSection, editLinkLabel))
            delete rowOf(editLinkLabel);
        else
            writeFailed();
    }
    // The store holds one entry per label, whatever its case: so does the list.
    delete rowOf(label);
    ListView1->setSortingEnabled(false);
    addRow(label, link);
    ListView1->setSortingEnabled(true);
    // In add mode the page stays open, cleared for the next link; after an edit the links tab is
    // shown, which also restores the add caption.
    resetAddLink();
    if (edit)
        SSTab1->setCurrentIndex(LinksPage);
}

void linkman::ListView1_DblClick()
{
    // An open document is needed; column 1, the link HTML, replaces the selection of
    // insertionTarget.
    if (!isDocOpen())
        return;
    QTreeWidgetItem *row = ListView1->currentItem();
    if (!row)
        return;
    replaceSelText(row->text(1), insertionTarget());
}

void linkman::ListView1_MouseDown(const QPoint &position)
{
    // The position is in viewport coordinates, so it is mapped through the viewport to place the
    // menu on screen.
    if (ListView1->topLevelItemCount() == 0)
        return;
    // A right-click on a row makes that row current; on empty space, the current row, if there is
    // one, is what the menu acts on.
    if (QTreeWidgetItem *row = ListView1->itemAt(position))
        ListView1->setCurrentItem(row);
    if (!ListView1->currentItem())
        return;
    mnuLinkRClick->popup(ListView1->viewport()->mapToGlobal(position));
}

void linkman::mnuLinkRClick_delete_Click()
{
    QTreeWidgetItem *row = ListView1->currentItem();
    if (!row)
        return;
    const QString label = row->text(0);
    const MsgAnswer answer = msgBox(MsgIcon::Question, MsgButtons::YesNo,
                                    QStringLiteral("Delete [") + label + QStringLiteral("] link?"),
                                    QStringLiteral("Delete confirmation"), 2);
    if (answer != MsgAnswer::Yes)
        return;
    // The store goes first: if the delete fails, the row stays, matching what is stored.
    if (!SettingsStore::tryDeleteSetting(linksSection, label)) {
        writeFailed();
        return;
    }
    delete row;
}

void linkman::mnuLinkRClick_edit_Click()
{
    QTreeWidgetItem *row = ListView1->currentItem();
    if (!row)
        return;
    refillSelections(row->text(1), row->text(0));
    SSTab1->setTabText(AddPage, editCaption);
    cmdAdd->setText(QStringLiteral("&Save changes"));
    // The caption changes before the tab does, so SSTab1_Click sees edit mode; when the add tab is
    // already shown currentChanged would not fire, so the handler is called directly.
    if (SSTab1->currentIndex() == AddPage)
        SSTab1_Click(AddPage);
    else
        SSTab1->setCurrentIndex(AddPage);
}

void linkman::mnuLinkRClick_go_Click()
{
    if (QTreeWidgetItem *row = ListView1->currentItem())
        launch(linkTarget(row->text(1)));
}

void linkman::lblFullLink_Click()
{
    // Relative links are not opened, as the page's note tells the user.
    if (chosenType() == QLatin1String(RelativeLinkType))
        return;
    // The address is built from the boxes, type prefix then address, not from the preview text.
    launch(chosenType() + txtAddress->text());
}

void linkman::launch(const QString &target)
{
    // An empty result means the target begins with none of the link types.
    const QString url = browsableAddress(target);
    if (url.isEmpty()) {
        msgBox(MsgIcon::Exclamation, MsgButtons::OK,
               QStringLiteral("Only links that begin with one of the link types can be opened in the browser."),
               QStringLiteral("Launch browser"));
        return;
    }
    openInBrowser(url);
}

void linkman::cmdClose_Click()
{
    unloadForm();
}

void linkman::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("35.html"));
}

bool linkman::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release counts as a click; the event still goes on to the base filter, so it
    // is not swallowed here.
    if (watched == lblFullLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        guard([this] { lblFullLink_Click(); });
    return TLForm::eventFilter(watched, event);
}
