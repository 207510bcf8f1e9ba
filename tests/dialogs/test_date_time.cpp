/*
 * Drives the Insert Date and Time dialog from a real main window through MainWindowFixture. Each
 * test opens a page, and `withDialog` registers a driver lambda with `driveNextModal` before
 * triggering the menu action, so the lambda runs while the dialog is up. Afterwards the tests
 * check the editor text, whether the form is still loaded, the messages shown and the help topics.
 * The expected rows come from `dateRows` with the system locale, so the tests hold on any machine
 * setting.
 */
#include "CDocument.h"
#include "Common.h"
#include "DateRows.h"
#include "HelpWindow.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SelectText.h"
#include "frmDateTime.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QtTest>

namespace {

// Returns the texts of the list's items in row order.
QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The nine date rows the system's settings give for the day.
QStringList dateRowsOf(const QDate &day)
{
    // The time passed is irrelevant, because only the nine date rows are kept. The system locale
    // matches what the dialog itself uses.
    return dateRows(day, QTime(0, 0), QLocale::system()).mid(0, 9);
}

} // namespace

class TestDateTime : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's pointer, so it follows the window that `f.setUp()` creates for
    // each test.
    MDIForm1 *&w = f.w;

    // `qFatal` stops the whole run, because no test can go on without an editor box. The box
    // returned is the main window's active source box.
    QPlainTextEdit *open(const QByteArray &text)
    {
        if (!f.open("page.html", text))
            qFatal("cannot open");
        return w->activeSourceBox();
    }

    // Edit > Insert Date and Time, worked by the driver while it is "modal".
    void withDialog(const std::function<void(frmDateTime *)> &driver)
    {
        // The driver has to be registered before the trigger, because the dialog is shown inside
        // the `trigger()` call. The check then confirms that exactly one modal form, this dialog,
        // was shown.
        driveNextModal<frmDateTime>(f.ui(), driver);
        w->action("mnuInsert_Date")->trigger();
        QCOMPARE(f.ui().modalShown, QStringList({"frmDateTime"}));
    }

private slots:
    // The fixture is set up before and torn down after each test function, so every test starts
    // from a fresh main window.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void opensOnTodayWithTheFirstRowSelected()
    {
        QPlainTextEdit *text1 = open("x");
        withDialog([text1](frmDateTime *d) {
            QCOMPARE(d->windowTitle(), QString("Insert Date and Time"));
            QCOMPARE(d->HookedRTB(), text1);
            QCOMPARE(d->MonthView1->selectedDate(), QDate::currentDate());
            const QStringList shown = rows(d->lstDates);
            QCOMPARE(shown.size(), 11);
            QCOMPARE(shown.mid(0, 9), dateRowsOf(QDate::currentDate()));
            // The last row: 24-hour time with the system's separator.
            const QString sep = formatSeparator(QLocale::system().timeFormat(QLocale::LongFormat), ":");
            // The separator is escaped because it may be ".", which is a regex metacharacter. The
            // pattern allows only hours 00 to 23 with two-digit minutes and seconds.
            QVERIFY2(QRegularExpression("^([01][0-9]|2[0-3])" + QRegularExpression::escape(sep) + "[0-5][0-9]"
                                        + QRegularExpression::escape(sep) + "[0-5][0-9]$")
                         .match(shown[10])
                         .hasMatch(),
                     qPrintable(shown[10]));
            QCOMPARE(d->lstDates->currentRow(), 0);
            QVERIFY(d->lstDates->currentItem()->isSelected());
        });
    }

    void insertReplacesTheSelection()
    {
        QPlainTextEdit *text1 = open("a SEL b");
        // Selects "SEL", so the inserted first row must replace exactly those three characters.
        selectText(text1, 2, 3);
        withDialog([](frmDateTime *d) { d->cmdInsert->click(); });
        QCOMPARE(sourceText(text1), "a " + dateRowsOf(QDate::currentDate()).first() + " b");
        QVERIFY(!TLForm::loadedForm("frmDateTime"));
        // One undo restores the original text, so the insertion counts as a single undo step.
        text1->undo();
        QCOMPARE(sourceText(text1), QString("a SEL b"));
    }

    void clickingADayRefillsTheList()
    {
        QPlainTextEdit *text1 = open("");
        withDialog([](frmDateTime *d) {
            const QDate day(2024, 3, 5);
            // Moving the calendar without a click leaves the list alone.
            d->MonthView1->setSelectedDate(day);
            QCOMPARE(rows(d->lstDates).mid(0, 9), dateRowsOf(QDate::currentDate()));
            emit d->MonthView1->clicked(day);
            QCOMPARE(rows(d->lstDates).mid(0, 9), dateRowsOf(day));
            QCOMPARE(d->lstDates->count(), 11);
            QCOMPARE(d->lstDates->currentRow(), 0);
            // A double click on a row inserts that row.
            QListWidgetItem *row = d->lstDates->item(3);
            d->lstDates->setCurrentItem(row);
            // The signal is emitted directly. The dialog inserts the current row and closes, which
            // ends the driver.
            emit d->lstDates->itemDoubleClicked(row);
        });
        QCOMPARE(sourceText(text1), dateRowsOf(QDate(2024, 3, 5))[3]);
    }

    // The keyboard starts on the rows and Insert is the default button: an
    // arrow key chooses a row and Enter inserts it, as a double click does.
    void enterInsertsTheRowChosenByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void enterInsertsTheRowChosenByKey()
    {
        QFETCH(int, key);
        QPlainTextEdit *text1 = open("");
        withDialog([key](frmDateTime *d) {
            // Lets activation and focus settle before the checks on the active window and the
            // focus widget.
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), d);
            QCOMPARE(QApplication::focusWidget(), d->lstDates);
            QVERIFY(d->cmdInsert->isDefault());
            pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Down);
            QCOMPARE(d->lstDates->currentRow(), 2);
            // A keypad Enter carries KeypadModifier, just as a real key event from the number pad
            // does.
            pressKey(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        });
        QCOMPARE(sourceText(text1), dateRowsOf(QDate::currentDate())[2]);
        QVERIFY(!TLForm::loadedForm("frmDateTime"));
    }

    void cancelInsertsNothing()
    {
        QPlainTextEdit *text1 = open("keep");
        selectText(text1, 0, 4);
        withDialog([](frmDateTime *d) { d->cmdCancel->click(); });
        QCOMPARE(sourceText(text1), QString("keep"));
        QVERIFY(!TLForm::loadedForm("frmDateTime"));
    }

    void aVanishedBoxIsAnError()
    {
        open("");
        auto *box = new QPlainTextEdit;
        // The dialog is attached to a box the window does not own, without going through the menu.
        // After the box is deleted, Insert shows one "Application Error" message, and the dialog
        // stays loaded. No modal loop closes it here, so the test unloads it itself.
        QPointer<frmDateTime> d = frmDateTime::hookedTo(box, w);
        d->loadForm();
        delete box;
        d->cmdInsert->click();
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().title, QString("Application Error"));
        QVERIFY(f.ui().lastMessage().text.contains("91"));
        QVERIFY(d->isFormLoaded());  // the dialog stays open
        d->unloadForm();
    }

    void helpOpensItsPage()
    {
        open("");
        QStringList topics;
        // Keeps only the part of each topic after the last "::/". The hook is cleared afterwards
        // so that later tests use the default viewer.
        setHelpViewerHook([&topics](QWidget *, const QString &topic) { topics << topic.section("::/", -1); });
        withDialog([](frmDateTime *d) { d->cmdHelp->click(); });
        setHelpViewerHook({});
        QCOMPARE(topics, QStringList({"62.html"}));
    }
};

QTEST_MAIN(TestDateTime)
#include "test_date_time.moc"
