/*
 * Gives the palette windows their shared frame. The constructor makes the Insert, Close and Help
 * buttons and connects them. A subclass then creates its list and calls buildWindow, which keeps
 * the list in m_list and lays out the window. selectedRow, selectFirstRow, sizeToList and the
 * focus handling all read m_list, so they depend on buildWindow having run first. When the palette
 * becomes active the list takes focus. When it unloads, focus goes back to the active document's
 * source editor, unless the Table Wizard is the current window.
 */
#include "PaletteForm.h"

#include "CDocument.h"
#include "Common.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Not auto-default, so a button that takes focus does not become the one Enter presses.
QPushButton *makeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

PaletteForm::PaletteForm(QWidget *parent, const QString &name, const QString &caption, const QString &helpTopic)
    : TLForm(parent), m_helpTopic(helpTopic)
{
    setObjectName(name);
    setWindowTitle(caption);
    cmdInsert = makeButton(this, "cmdInsert", "&Insert");
    cmdClose = makeButton(this, "cmdClose", "&Close");
    cmdHelp = makeButton(this, "cmdHelp", "&Help");
    // Each click handler runs inside guard.
    connect(cmdInsert, &QPushButton::clicked, this, [this] { guard([this] { insertClicked(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
}

void PaletteForm::buildWindow(QTreeWidget *list, QFrame *divider)
{
    // m_list starts as nullptr. It has to be set here before any helper below runs.
    m_list = list;
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    // With single selection, selectedRow's first selected item is the only one.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsMovable(false);
    connect(list, &QTreeWidget::itemActivated, this, [this] { guard([this] { listDoubleClicked(); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdInsert);
    // The stretch keeps Insert at the left, with Close and Help at the right.
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the list any extra height the window has.
    layout->addWidget(list, 1);
    if (divider)
        layout->addWidget(divider);
    layout->addLayout(buttons);
}

void PaletteForm::showForTableWizard(PaletteForm *palette)
{
    // Any open palette with the same object name is unloaded before this one is shown.
    TLForm::unloadFormByName(palette->objectName());
    abortFormLoad = false;
    showForm(palette, ShowModal);
}

QTreeWidgetItem *PaletteForm::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void PaletteForm::selectFirstRow()
{
    // In single-selection mode, making the row current also selects it. On an empty list nothing
    // is selected, and selectedRow returns nullptr.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void PaletteForm::sizeToList()
{
    int columns = 0;
    for (int column = 0; column < m_list->columnCount(); ++column) {
        m_list->resizeColumnToContents(column);
        columns += m_list->columnWidth(column);
    }
    // The list's frame and scroll bar, and the window's margins around it.
    const QMargins margins = layout()->contentsMargins();
    // For example, a frame of 1, a scroll bar of 17 and margins of 11 each side give 2 + 17 + 22 =
    // 41 pixels added to the columns.
    const int around = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width() + margins.left()
                       + margins.right();
    // qMax with the current width means the window only widens, never shrinks.
    int wanted = qMax(width(), columns + around);
    if (const QScreen *screen = this->screen())
        wanted = qMin(wanted, screen->availableGeometry().width() * 9 / 10);
    // Only the width changes. The height stays as it was.
    resize(wanted, height());
}

bool PaletteForm::insertsIntoTableWizard()
{
    // The comparison with the current window's name is exact and case-sensitive.
    return currentWindow == QLatin1String(TableWizardName);
}

void PaletteForm::cmdClose_Click()
{
    unloadForm();
}

void PaletteForm::cmdHelp_Click()
{
    showHelpTopic(this, m_helpTopic);
}

void PaletteForm::changeEvent(QEvent *event)
{
    // The base class handles the event first. Focus then goes to the list only if the list has
    // rows.
    TLForm::changeEvent(event);
    // Form_Activate: each time the palette becomes the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_list->topLevelItemCount() > 0)
        m_list->setFocus();
}

// While the Table Wizard is the current window, focus is left where it is, so that the wizard
// keeps it.
void PaletteForm::Form_Unload()
{
    // A document on its way out (the last one closing) takes no focus.
    if (CDocument *document = activeDocument(); !insertsIntoTableWizard() && document && document->SourceRTB())
        document->SourceRTB()->setFocus();
}
