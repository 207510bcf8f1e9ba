#include "LongOperation.h"

#include <QApplication>

HourglassPointer::HourglassPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassPointer::~HourglassPointer()
{
    QApplication::restoreOverrideCursor();
}

void PendingEvents::letRun()
{
    if (m_ran && m_since.elapsed() < IntervalMs)
        return;
    QCoreApplication::processEvents();
    m_since.start();
    m_ran = true;
}
