/*
 * Stacks two auto-repeating arrow buttons beside a line edit and steps the edit's number by one on
 * a click, or on the Up and Down keys caught by an event filter on the edit. The range and the
 * last stepped value are kept here. At each step the edit's text is read again and then
 * overwritten with the result.
 */
#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QLineEdit *buddy, QWidget *parent) : QWidget(parent), m_buddy(buddy)
{
    auto makeArrow = [this](Qt::ArrowType arrow, int steps) {
        auto *b = new QToolButton(this);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        // Clicking a button leaves focus in the box, so its arrow keys keep reaching the filter.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(18);
        connect(b, &QToolButton::clicked, this, [this, steps] { stepBy(steps); });
        return b;
    };
    m_up = makeArrow(Qt::UpArrow, 1);
    m_down = makeArrow(Qt::DownArrow, -1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    // As tall as the box, the two arrows sharing it.
    const int height = m_buddy->sizeHint().height();
    setFixedHeight(height);
    m_up->setFixedHeight(height / 2);
    // An odd height goes to the lower arrow: 21 gives 10 above and 11 below.
    m_down->setFixedHeight(height - height / 2);
    // The arrow keys in the box step as the buttons do.
    m_buddy->installEventFilter(this);
}

void UpDown::setRange(int min, int max)
{
    m_min = min;
    m_max = qMax(min, max);
    // A max below min collapses to min, so setRange(5, 2) allows only 5; the last value is clamped
    // into the new range.
    m_value = qBound(m_min, m_value, m_max);
}

void UpDown::stepBy(int steps)
{
    bool isNumber = false;
    const int held = m_buddy->text().toInt(&isNumber);
    // Text such as "abc" steps from the last value; "500" in 0..100 steps from 100, so Up gives
    // 100 and Down 99.
    const int from = isNumber ? qBound(m_min, held, m_max) : m_value;
    m_value = qBound(m_min, from + steps, m_max);
    m_buddy->setText(QString::number(m_value));
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // Consumed, so the box does not act on the key itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
