#include "ClearOfHit.h"

#include <QList>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QWidget>

namespace {

// Room left between the hit and the window moved off it.
constexpr int kGap = 8;

// The window moved as little as it takes to lie on the screen (its top
// left corner first, when it is larger than the screen).
QRect ontoScreen(QRect window, const QRect &screen)
{
    if (window.right() > screen.right())
        window.moveRight(screen.right());
    if (window.bottom() > screen.bottom())
        window.moveBottom(screen.bottom());
    if (window.left() < screen.left())
        window.moveLeft(screen.left());
    if (window.top() < screen.top())
        window.moveTop(screen.top());
    return window;
}

// The window moved along one direction only (Qt::Horizontal: sideways)
// as little as it takes to lie within the screen that way.
QRect alongInside(QRect window, const QRect &screen, Qt::Orientation direction)
{
    const QRect inside = ontoScreen(window, screen);
    if (direction == Qt::Horizontal)
        window.moveLeft(inside.left());
    else
        window.moveTop(inside.top());
    return window;
}

long area(const QRect &r)
{
    return r.isEmpty() ? 0 : long(r.width()) * r.height();
}

long distance(const QPoint &a, const QPoint &b)
{
    return long(qAbs(a.x() - b.x())) + qAbs(a.y() - b.y());
}

} // namespace

QPoint clearOfHit(const QRect &window, const QRect &hit, const QRect &screen)
{
    if (hit.isEmpty() || !window.intersects(hit))
        return window.topLeft();
    QRect below = window;
    below.moveTop(hit.bottom() + 1 + kGap);
    QRect above = window;
    above.moveBottom(hit.top() - 1 - kGap);
    QRect right = window;
    right.moveLeft(hit.right() + 1 + kGap);
    QRect left = window;
    left.moveRight(hit.left() - 1 - kGap);
    // Each moved across as well where it stands partly off the screen.
    const QList<QRect> candidates = {alongInside(below, screen, Qt::Horizontal),
                                     alongInside(above, screen, Qt::Horizontal),
                                     alongInside(right, screen, Qt::Vertical),
                                     alongInside(left, screen, Qt::Vertical)};
    const QRect *best = nullptr;
    for (const QRect &candidate : candidates) {
        if (!screen.contains(candidate) || candidate.intersects(hit))
            continue;
        if (!best || distance(candidate.topLeft(), window.topLeft()) < distance(best->topLeft(), window.topLeft()))
            best = &candidate;
    }
    if (best)
        return best->topLeft();
    // No place off the hit lies on the screen: below or above, whichever
    // leaves more of the window on the screen, then moved onto it.
    const QRect &fallback = area(below & screen) >= area(above & screen) ? below : above;
    return ontoScreen(fallback, screen).topLeft();
}

QRect shownSelection(const QPlainTextEdit *box)
{
    const QTextCursor selection = box->textCursor();
    QTextCursor start(selection);
    start.setPosition(selection.selectionStart());
    QTextCursor end(selection);
    end.setPosition(selection.selectionEnd());
    const QRect first = box->cursorRect(start);
    const QRect last = box->cursorRect(end);
    QRect hit = first.united(last);
    // A hit over several lines covers them from edge to edge.
    if (last.top() > first.top())
        hit = QRect(0, first.top(), box->viewport()->width(), last.bottom() - first.top() + 1);
    hit &= box->viewport()->rect();
    if (hit.isEmpty())
        return QRect();
    return QRect(box->viewport()->mapToGlobal(hit.topLeft()), hit.size());
}

void moveClearOfSelection(QWidget *window, const QPlainTextEdit *box)
{
    const QScreen *screen = window->screen();
    if (!screen || !window->isVisible())
        return;
    const QRect frame = window->frameGeometry();
    const QPoint to = clearOfHit(frame, shownSelection(box), screen->availableGeometry());
    if (to != frame.topLeft())
        window->move(to);
}
