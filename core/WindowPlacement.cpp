/*
 * Places an MDI area's child windows. The plain functions at the top work out sizes, cascade
 * positions, tile bands and fitting. The functions below apply them to real windows. Every
 * geometry that place() sets is also stored on the window as a property, so that when the area is
 * later resized, a window still at that geometry can be told from one the user moved or sized.
 * PlaceOnFirstShow waits to place a new window until its area has room, and AreaFollower re-fits
 * the windows whenever the area is resized.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>

QSize cascadeWindowSize(const QSize &area)
{
    // The size is scaled as a whole, so 800x600 gives 600x450.
    return area * 3 / 4;
}

QPoint nextCascadePosition(const QRect &area, const QPoint &previous, const QSize &size, int step)
{
    const QRect next(previous + QPoint(step, step), size);
    // contains() needs the whole rectangle inside. In an 800x600 area, a 600x450 window after one
    // at (180,130) with step 24 would start at (204,154) and end at x 803, past 799, so it goes
    // back to the corner.
    return area.contains(next) ? next.topLeft() : area.topLeft();
}

QList<QRect> tileGeometries(const QRect &area, int count, Qt::Orientation orientation)
{
    QList<QRect> bands;
    // Each band ends where the next begins, so rounding leaves no gap.
    const int length = orientation == Qt::Horizontal ? area.width() : area.height();
    for (int i = 0; i < count; ++i) {
        // Both ends come from the same formula. A length of 100 cut into 3 gives 0, 33, 66, 100,
        // so the widths are 33, 33 and 34. A count of zero or less gives an empty list.
        const int from = length * i / count;
        const int to = length * (i + 1) / count;
        if (orientation == Qt::Horizontal)
            bands << QRect(area.left() + from, area.top(), to - from, area.height());
        else
            bands << QRect(area.left(), area.top() + from, area.width(), to - from);
    }
    return bands;
}

QRect fittedInside(const QRect &window, const QRect &area)
{
    // The size is bounded first, so the moves below can always bring the whole window inside
    // without any of them undoing another.
    QRect fitted(window.topLeft(), window.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

QRect followingArea(const QRect &window, bool placed, const QRect &area)
{
    if (placed)
        return fittedInside(QRect(window.topLeft(), cascadeWindowSize(area.size())), area);
    return fittedInside(window, area);
}

int cascadeStep(const QWidget *child)
{
    QStyleOptionTitleBar option;
    option.initFrom(child);
    // The step is at least 8 pixels, so a style reporting a tiny or zero title bar still offsets
    // each window.
    return qMax(child->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, child), 8);
}

namespace {

// The visible part of the area.
QRect visibleArea(const QMdiArea *area)
{
    return area->viewport()->rect();
}

// All of the area, as it is once no window reaches outside it and the
// scroll bars have gone.
QRect wholeArea(const QMdiArea *area)
{
    return QRect(QPoint(0, 0), area->maximumViewportSize());
}

bool hasRoom(const QMdiArea *area)
{
    const QSize size = area->viewport()->size();
    // A hidden area, or one under 100 pixels either way, counts as having no size yet.
    return area->isVisible() && size.width() >= 100 && size.height() >= 100;
}

// The last window opened before `child` that shows at its own size.
QMdiSubWindow *lastNormalWindow(const QMdiArea *area, const QMdiSubWindow *child)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QMdiSubWindow *window = *it;
        // The child is skipped because it may already be in the list.
        if (window != child && !window->isHidden() && !window->isMinimized() && !window->isMaximized())
            return window;
    }
    return nullptr;
}

// The geometry the program last gave a window; while the window still has
// it, the user has neither moved nor sized it.
const char *const kPlacedGeometry = "tagloomPlacedGeometry";

void place(QMdiSubWindow *child, const QRect &geometry)
{
    child->setGeometry(geometry);
    // The geometry actually taken is stored, not the one asked for, because size limits can change
    // it. stillPlaced() compares against what the window really has.
    child->setProperty(kPlacedGeometry, child->geometry());
}

bool stillPlaced(const QMdiSubWindow *child)
{
    const QVariant placed = child->property(kPlacedGeometry);
    // A window that was never placed has no property and so counts as moved by the user.
    return placed.isValid() && placed.toRect() == child->geometry();
}

void placeNewChild(QMdiSubWindow *child)
{
    QMdiArea *area = child->mdiArea();
    const QRect visible = visibleArea(area);
    const QSize size = cascadeWindowSize(visible.size());
    const QMdiSubWindow *previous = lastNormalWindow(area, child);
    const QPoint at = previous ? nextCascadePosition(visible, previous->pos(), size, cascadeStep(child))
                               : visible.topLeft();
    place(child, QRect(at, size));
}

// Moves the area's windows along when it changes size.
class AreaFollower : public QObject {
public:
    explicit AreaFollower(QMdiArea *area) : QObject(area), m_area(area)
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter always returns false, so the area still handles its own resize.
        if (watched == m_area && event->type() == QEvent::Resize && hasRoom(m_area))
            follow();
        return false;
    }

private:
    void follow()
    {
        // The whole area: a window reaching out now must not count the
        // scroll bars that it alone brings.
        const QRect whole = wholeArea(m_area);
        for (QMdiSubWindow *window : m_area->subWindowList()) {
            if (window->isHidden() || window->isMinimized() || window->isMaximized())
                continue;
            const bool placed = stillPlaced(window);
            const QRect target = followingArea(window->geometry(), placed, whole);
            // A window already at its target is left alone.
            if (target == window->geometry())
                continue;
            // A placed window is tagged again so it stays placed at its new geometry. A window the
            // user moved is set directly, so it stays unplaced.
            if (placed)
                place(window, target);
            else
                window->setGeometry(target);
        }
    }

    QMdiArea *m_area;
};

// Places a window once its area shows: before that the area has no size.
class PlaceOnFirstShow : public QObject {
public:
    explicit PlaceOnFirstShow(QMdiSubWindow *child) : QObject(child), m_child(child)
    {
        child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A Show event that arrives while the area still has no room leaves the filter waiting for
        // a later one.
        if (watched == m_child && event->type() == QEvent::Show && hasRoom(m_child->mdiArea())) {
            // The filter is removed before placing, so placement happens once. deleteLater() is
            // used because the object is still inside its own filter call.
            m_child->removeEventFilter(this);
            if (!m_child->isMaximized() && !m_child->isMinimized())
                placeNewChild(m_child);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_child;
};

} // namespace

void showNewChildWindow(QMdiSubWindow *child)
{
    QMdiArea *area = child->mdiArea();
    if (!area) {
        child->show();
        return;
    }
    QMdiSubWindow *front = area->currentSubWindow();
    if (front && front != child && front->isMaximized()) {
        // This keeps the maximised view when the front window is maximised.
        child->showMaximized();
        return;
    }
    if (hasRoom(area))
        placeNewChild(child);
    else
        new PlaceOnFirstShow(child);
    child->show();
}

void cascadeChildWindows(QMdiArea *area)
{
    const QRect whole = wholeArea(area);
    const QSize size = cascadeWindowSize(whole.size());
    bool first = true;
    QPoint at = whole.topLeft();
    // Windows come in stacking order, bottom to top, so the front window ends up last and furthest
    // along. A maximised window is restored first so its new geometry takes effect.
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::StackingOrder)) {
        if (window->isHidden() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        at = first ? whole.topLeft() : nextCascadePosition(whole, at, size, cascadeStep(window));
        first = false;
        place(window, QRect(at, size));
    }
}

void tileChildWindows(QMdiArea *area, Qt::Orientation orientation)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    // Each window in the list gets one band and is restored before its band is applied.
    const QList<QRect> bands = tileGeometries(wholeArea(area), int(windows.size()), orientation);
    for (int i = 0; i < windows.size(); ++i) {
        windows.at(i)->showNormal();
        windows.at(i)->setGeometry(bands.at(i));
    }
}

void showWholeChildWindow(QMdiSubWindow *child)
{
    QMdiArea *area = child->mdiArea();
    if (!area)
        return;
    if (child->isMinimized())
        child->showNormal();
    // A maximised window keeps its state.
    if (!child->isMaximized())
        child->setGeometry(fittedInside(child->geometry(), visibleArea(area)));
}

void keepChildWindowsInside(QMdiArea *area)
{
    const char *const following = "tagloomFollowsSize";
    // The area property marks that a follower is already installed, so repeat calls add no second
    // one.
    if (area->property(following).toBool())
        return;
    area->setProperty(following, true);
    new AreaFollower(area);
}
