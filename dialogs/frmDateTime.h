#pragma once
// Insert Date and Time: a day picked on a calendar, offered in nine date
// forms and the time of day in two, written over the selection of the box
// its opener hooks it to (a document's source box, or the Table Wizard's
// cell box).

#include "TLForm.h"

#include <QPointer>

class QCalendarWidget;
class QDate;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmDateTime : public TLForm {
    Q_OBJECT
public:
    explicit frmDateTime(QWidget *parent = nullptr);
    // A dialog hooked to the box.
    static frmDateTime *hookedTo(QPlainTextEdit *box, QWidget *owner);

    // The box Insert writes into. Held guarded: a box that is gone makes
    // Insert an error, never a write into freed memory.
    void setHookedRTB(QPlainTextEdit *box);
    QPlainTextEdit *HookedRTB() const;

    // Refills the list for the day, with the time of day now.
    void FillListBox(const QDate &day);

    QCalendarWidget *MonthView1 = nullptr;
    QListWidget *lstDates = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;

public slots:
    void MonthView1_DateClick(const QDate &day);
    void cmdInsert_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    QPointer<QPlainTextEdit> m_hookedRTB;
};
