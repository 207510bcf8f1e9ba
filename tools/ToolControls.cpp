/*
 * Named group boxes, labels and radio buttons for the tools, each owned by its parent, and the
 * wall-clock pacing of event processing during a run.
 */
#include "ToolControls.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

QGroupBox *makeFrame(QWidget *parent, const char *name, const QString &caption)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QRadioButton *makeOption(QWidget *parent, const char *name, const QString &caption)
{
    auto *option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

void EventPacer::letRun()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // After restart() m_ranAt is -1, so the first call runs events; later calls return at once
    // until intervalMs have passed: with 40, a call 30 ms after the last run does nothing.
    if (m_ranAt >= 0 && now - m_ranAt < intervalMs)
        return;
    QCoreApplication::processEvents();
    m_ranAt = QDateTime::currentMSecsSinceEpoch();
}
