#include "ClearOfHit.h"

#include <QEvent>
#include <QList>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QWidget>
#include <QWindow>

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

namespace {

// How often the window is moved for one hit: once, and again for each
// place the window system had other ideas about.
constexpr int kMostMoves = 4;

QMargins marginsOf(const QRect &geometry, const QRect &frame)
{
    return QMargins(geometry.left() - frame.left(), geometry.top() - frame.top(), frame.right() - geometry.right(),
                    frame.bottom() - geometry.bottom());
}

// The frame as the window system tells of it now: a widget brings its own
// idea of its frame up to date only when it moves or changes its size, and
// the window manager frames a window some time after it is shown.
QRect frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameGeometry() : window->frameGeometry();
}

// Keeps its window off one hit, from the search that found it until the
// window lies clear of it where the window system says it is.
class KeepClearOfHit : public QObject {
public:
    static constexpr const char *kName = "keepClearOfHit";

    explicit KeepClearOfHit(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    void keepClearOf(const QRect &hit)
    {
        m_hit = hit;
        m_moves = 0;
        check();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Once the window has taken the place it was told of; a move of
        // the window system's own comes the same way.
        if (!m_hit.isEmpty() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            QMetaObject::invokeMethod(this, &KeepClearOfHit::check, Qt::QueuedConnection);
        return false;
    }

private:
    void check()
    {
        const QScreen *screen = m_window->screen();
        if (m_hit.isEmpty() || !screen || !m_window->isVisible())
            return;
        QMargins owner;
        if (const QWidget *parent = m_window->parentWidget())
            owner = marginsOf(parent->window()->geometry(), frameOf(parent->window()));
        const QRect frame = likelyFrame(m_window->geometry(), frameOf(m_window), owner);
        const QPoint to = clearOfHit(frame, m_hit, screen->availableGeometry());
        if (to == frame.topLeft() || m_moves == kMostMoves) {
            m_hit = QRect();
            return;
        }
        ++m_moves;
        // By the distance the frame is to go: where the toolkit thinks the
        // frame is may be wrong yet.
        m_window->move(m_window->pos() + (to - frame.topLeft()));
    }

    QWidget *m_window;
    QRect m_hit;
    int m_moves = 0;
};

} // namespace

QRect likelyFrame(const QRect &geometry, const QRect &frame, const QMargins &ownerMargins)
{
    const QMargins own = marginsOf(geometry, frame);
    const QMargins margins(qMax(0, qMax(own.left(), ownerMargins.left())), qMax(0, qMax(own.top(), ownerMargins.top())),
                           qMax(0, qMax(own.right(), ownerMargins.right())),
                           qMax(0, qMax(own.bottom(), ownerMargins.bottom())));
    return geometry.marginsAdded(margins);
}

void moveClearOfSelection(QWidget *window, const QPlainTextEdit *box)
{
    if (!window->isVisible())
        return;
    auto *keeper = dynamic_cast<KeepClearOfHit *>(
        window->findChild<QObject *>(QLatin1String(KeepClearOfHit::kName), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new KeepClearOfHit(window);
    keeper->keepClearOf(shownSelection(box));
}
