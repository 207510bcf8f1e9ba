#pragma once
// Where the child windows of a document area go: new ones, cascaded, tiled,
// and one brought into view. Rectangles are in the coordinates of the
// area's viewport, which is the part of the area the user sees.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// ---- The measures, as plain values ----

// A new or cascaded child window takes three quarters of the area, as the
// platform's default child windows do.
QSize cascadeWindowSize(const QSize &area);
// Where the window after one at `previous` goes in a cascade: one step
// right of and below it; back at the area's top-left corner when a window
// of that size would not lie wholly inside the area there.
QPoint nextCascadePosition(const QRect &area, const QPoint &previous, const QSize &size, int step);
// The area cut into `count` bands without gap or overlap, in order: side
// by side (Qt::Horizontal) or one above the other (Qt::Vertical).
QList<QRect> tileGeometries(const QRect &area, int count, Qt::Orientation orientation);
// The window moved, and shrunk where it is larger than the area, so that
// all of it lies inside the area.
QRect fittedInside(const QRect &window, const QRect &area);
// Where a window goes when its area changes size: one still where the
// program put it (`placed`) takes the cascade size of the new area from
// the same corner; one the user moved or sized keeps its place and size
// as far as the area allows. Either way all of it lies inside the area.
QRect followingArea(const QRect &window, bool placed, const QRect &area);

// ---- On the windows ----

// One cascade step: the height of a child window's title bar.
int cascadeStep(const QWidget *child);
// Shows a new child window where the user sees all of it: maximised when
// the window in front is maximised, else at the cascade size one step on
// from the last window opened. In an area not shown yet, it is placed when
// the area first shows and has its size.
void showNewChildWindow(QMdiSubWindow *child);
// The area's windows, the one in front last, each one cascade step from
// the one behind it; minimised windows stay where they are.
void cascadeChildWindows(QMdiArea *area);
// Every window restored and the whole area shared among them.
void tileChildWindows(QMdiArea *area, Qt::Orientation orientation);
// Restores a minimised child window and moves it (shrinking it if need
// be) wholly into the visible part of its area.
void showWholeChildWindow(QMdiSubWindow *child);
// From now on, whenever the area changes size (the main window resized, a
// pane or toolbar shown or hidden), its windows follow it: each stays
// wholly inside, and those still where the program put them keep the
// cascade size (followingArea).
void keepChildWindowsInside(QMdiArea *area);
