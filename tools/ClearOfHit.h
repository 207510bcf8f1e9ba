#pragma once
// Moving a search window off the hit it has just selected, so that the
// user sees what was found, as the desktop's own editors do with their
// find windows.

#include <QMargins>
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

// The window's frame on the screen, as far as it can be known. Just after
// a window is shown the window manager may not have framed it yet, and the
// toolkit then reports its frame as its bare inside, with an edge missing,
// or as a single pixel: no edge is taken narrower than the same edge of
// the frame round its owner (ownerMargins), which was framed long ago.
QRect likelyFrame(const QRect &geometry, const QRect &frame, const QMargins &ownerMargins);

// The selection of the box, in screen coordinates: the part of it shown,
// line by line from its start to its end; empty when none of it shows.
QRect shownSelection(const QPlainTextEdit *box);

// Moves the window off the selection of the box when it covers it,
// keeping it on its screen. Where the window system then puts it (a frame
// it learns of only now, a place of its own for a window just shown) is
// checked as it tells of it, and the window moved again while it still
// covers the hit, a few times at most.
void moveClearOfSelection(QWidget *window, const QPlainTextEdit *box);
