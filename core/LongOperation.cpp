#include "LongOperation.h"

#include <QApplication>
#include <QElapsedTimer>

HourglassPointer::HourglassPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassPointer::~HourglassPointer()
{
    QApplication::restoreOverrideCursor();
}

qint64 PendingEvents::steadyMilliseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void PendingEvents::letRun(QEventLoop::ProcessEventsFlags flags)
{
    if (!due())
        return;
    QCoreApplication::processEvents(flags);
    // The interval counts from the end of the run: events that take long
    // themselves leave the work its share of the time.
    m_lastRun = m_clock();
    m_ran = true;
}
