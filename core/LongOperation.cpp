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

void PendingEvents::letRun(QEventLoop::ProcessEventsFlags flags)
{
    if (!due())
        return;
    QCoreApplication::processEvents(flags);
    m_since.start();
    m_ran = true;
}
