#include "LongOperation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

namespace {

// Counts how often pending events ran: each run handles the one posted
// event, which posts the next.
class EventCounter : public QObject {
public:
    int runs = 0;
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    void customEvent(QEvent *) override
    {
        ++runs;
        post();
    }
};

} // namespace

class TestLongOperation : public QObject {
    Q_OBJECT

private slots:
    void eventsRunFirstThenEvery40Ms()
    {
        EventCounter counter;
        counter.post();
        PendingEvents events;
        events.letRun();
        QCOMPARE(counter.runs, 1);
        events.letRun();
        QCOMPARE(counter.runs, 1);  // not again at once

        QElapsedTimer timer;
        timer.start();
        int steps = 0;
        while (timer.elapsed() < 400) {
            events.letRun();
            ++steps;
        }
        // About ten runs in 400 ms, however many steps asked.
        QVERIFY2(counter.runs >= 1 + 6 && counter.runs <= 1 + 11, qPrintable(QString::number(counter.runs)));
        QVERIFY(steps > 1000);
    }

    void hourglassForItsLifetime()
    {
        QVERIFY(!QApplication::overrideCursor());
        {
            HourglassPointer hourglass;
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestLongOperation)
#include "test_long_operation.moc"
