#include "StatusPanelTexts.h"

#include <QLabel>
#include <QMetaObject>

StatusPanelTexts::StatusPanelTexts(const QList<QLabel *> &labels, QObject *parent)
    : QObject(parent), m_labels(labels)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        m_minimumWidths << m_labels.at(i)->minimumWidth();
        m_texts << m_labels.at(i)->text();
        fitSize(i);
    }
}

void StatusPanelTexts::setText(int index, const QString &text)
{
    if (index < 0 || index >= m_texts.size() || m_texts.at(index) == text)
        return;
    m_texts[index] = text;
    if (m_showPending)
        return;
    m_showPending = true;
    QMetaObject::invokeMethod(this, &StatusPanelTexts::showTexts, Qt::QueuedConnection);
}

QString StatusPanelTexts::text(int index) const
{
    return index >= 0 && index < m_texts.size() ? m_texts.at(index) : QString();
}

void StatusPanelTexts::showTexts()
{
    m_showPending = false;
    for (int i = 0; i < m_labels.size(); ++i) {
        QLabel *label = m_labels.at(i);
        if (label->text() == m_texts.at(i))
            continue;
        label->setText(m_texts.at(i));
        fitSize(i);
    }
}

void StatusPanelTexts::fitSize(int index)
{
    // The first panel takes what room the bar has left.
    if (index == 0)
        return;
    QLabel *label = m_labels.at(index);
    // A label of fixed size tells nobody when its text changes; a change of
    // its size does reach the bar and the window.
    const QSize wanted(qMax(m_minimumWidths.at(index), label->sizeHint().width()), label->sizeHint().height());
    if (label->minimumSize() != wanted || label->maximumSize() != wanted)
        label->setFixedSize(wanted);
}
