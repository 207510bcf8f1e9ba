#include "LongOperation.h"

#include <QApplication>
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

// A clock the test moves by hand.
qint64 fakeNow = 0;
qint64 fakeClock()
{
    return fakeNow;
}

} // namespace

class TestLongOperation : public QObject {
    Q_OBJECT

private slots:
    void eventsRunFirstThenEvery40Ms()
    {
        fakeNow = 1000;
        EventCounter counter;
        counter.post();
        PendingEvents events(fakeClock);
        QVERIFY(events.due());
        events.letRun();
        QCOMPARE(counter.runs, 1);
        events.letRun();
        QCOMPARE(counter.runs, 1);  // not again at once

        fakeNow += PendingEvents::IntervalMs - 1;
        QVERIFY(!events.due());
        events.letRun();
        QCOMPARE(counter.runs, 1);
        fakeNow += 1;
        QVERIFY(events.due());
        events.letRun();
        QCOMPARE(counter.runs, 2);

        // Four hundred steps of a millisecond each: ten runs, however many
        // steps asked.
        for (int step = 0; step < 400; ++step) {
            ++fakeNow;
            for (int ask = 0; ask < 5; ++ask)
                events.letRun();
        }
        QCOMPARE(counter.runs, 2 + 10);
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
