/*
 * Refuses every close of the main window while the guard lives; the cancel question is asked until
 * it is answered Yes, and a Yes makes the destructor close the window again.
 */
#include "RunCloseGuard.h"

#include "MainWindowLink.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QWidget>

RunCloseGuard::RunCloseGuard(std::function<bool()> askCancel) : m_askCancel(std::move(askCancel))
{
    if (MainWindowLink *link = mainWindowLink())
        m_main = link->widget();
    if (m_main)
        m_main->installEventFilter(this);
}

RunCloseGuard::~RunCloseGuard()
{
    if (!m_main)
        return;
    m_main->removeEventFilter(this);
    // Queued, so the close arrives once the event loop runs again; the captured pointer is null by
    // then if the window is gone.
    if (m_closeWanted)
        QMetaObject::invokeMethod(
            m_main.data(), [main = m_main] { if (main) main->close(); }, Qt::QueuedConnection);
}

bool RunCloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_main && event->type() == QEvent::Close) {
        event->ignore();
        if (!m_closeWanted && m_askCancel)
            m_closeWanted = m_askCancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
