#pragma once
// Moving a search window off the hit it has just selected, so that the
// user sees what was found, as the desktop's own editors do with their
// find windows.

#include <QPoint>
#include <QRect>

class QPlainTextEdit;
class QWidget;

// Where a window (its frame, in screen coordinates) goes so that it does
// not cover the hit: where it is when it covers nothing of it; else just
// below or just above the hit, or else beside it, whichever of those lies
// wholly on the screen and is the shortest move. When none does, the one
// that leaves the most of the window on the screen, moved onto it.
QPoint clearOfHit(const QRect &window, const QRect &hit, const QRect &screen);

// The selection of the box, in screen coordinates: the part of it shown,
// line by line from its start to its end; empty when none of it shows.
QRect shownSelection(const QPlainTextEdit *box);

// Moves the window off the selection of the box when it covers it,
// keeping it on its screen.
void moveClearOfSelection(QWidget *window, const QPlainTextEdit *box);
