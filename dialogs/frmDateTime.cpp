/*
 * Shows a calendar and, for the chosen day, a list of date and time rows, and writes the chosen
 * row over the selection of the box it is hooked to. Form_Load selects today and fills the list,
 * and each calendar click refills it with the time of day at that moment. Insert, a double click
 * on a row and Enter all go through cmdInsert_Click, which needs a hooked box. Form_Unload clears
 * the hook, so a dialog that is shown again must be hooked again.
 */
#include "frmDateTime.h"

#include "Common.h"
#include "DateRows.h"
#include "DialogControls.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "RuntimeError.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

frmDateTime::frmDateTime(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("frmDateTime"));
    setWindowTitle(QStringLiteral("Insert Date and Time"));

    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    lstDates = new QListWidget(this);
    lstDates->setObjectName(QStringLiteral("lstDates"));
    lstDates->setSelectionMode(QAbstractItemView::SingleSelection);

    cmdInsert = dialogButton(this, "cmdInsert", "&Insert");
    // Enter inserts the chosen row, as a double click on it does.
    cmdInsert->setDefault(true);
    cmdCancel = dialogButton(this, "cmdCancel", "&Cancel");
    cmdHelp = dialogButton(this, "cmdHelp", "&Help");

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdInsert);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(MonthView1, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstDates, 1);
    lstDates->setMinimumHeight(lstDates->fontMetrics().height() * 12);

    connect(MonthView1, &QCalendarWidget::clicked, this,
            [this](QDate day) { guard([this, day] { MonthView1_DateClick(day); }); });
    connect(lstDates, &QListWidget::itemDoubleClicked, this, [this] { guard([this] { cmdInsert_Click(); }); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { guard([this] { cmdInsert_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { guard([this] { cmdCancel_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
}

frmDateTime *frmDateTime::hookedTo(QPlainTextEdit *box, QWidget *owner)
{
    auto *dialog = new frmDateTime(owner);
    // Hooked before the dialog is returned, so the box is already set when Form_Load runs.
    dialog->setHookedRTB(box);
    return dialog;
}

void frmDateTime::setHookedRTB(QPlainTextEdit *box)
{
    m_hookedRTB = box;
}

QPlainTextEdit *frmDateTime::HookedRTB() const
{
    return m_hookedRTB;
}

void frmDateTime::Form_Load()
{
    const QDate today = QDate::currentDate();
    MonthView1->setSelectedDate(today);
    FillListBox(today);
    // The keyboard starts on the rows: arrows choose one, Enter inserts it.
    lstDates->setFocus();
}

void frmDateTime::Form_Unload()
{
    // Dropping the hook means a dialog that is not hooked again raises an error on Insert instead
    // of writing into the old box.
    m_hookedRTB = nullptr;
}

void frmDateTime::FillListBox(const QDate &day)
{
    lstDates->clear();
    lstDates->addItems(dateRows(day, QTime::currentTime(), QLocale::system()));
    // In single selection, making row 0 current also selects it, which Insert checks, so Enter
    // works straight away.
    lstDates->setCurrentRow(0);
}

void frmDateTime::MonthView1_DateClick(const QDate &day)
{
    FillListBox(day);
}

void frmDateTime::cmdInsert_Click()
{
    // A dialog that was never hooked, or whose box has been destroyed (the QPointer then reads
    // null), raises the object-not-set error.
    if (!m_hookedRTB)
        throw objectNotSet();
    const QListWidgetItem *row = lstDates->currentItem();
    // With no current row, or a current row the user has deselected, nothing is written and the
    // dialog stays open.
    if (!row || !row->isSelected())
        return;
    replaceSelText(row->text(), m_hookedRTB);
    // The dialog closes only after a row has been written.
    unloadForm();
}

void frmDateTime::cmdCancel_Click()
{
    unloadForm();
}

void frmDateTime::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("62.html"));
}
