#pragma once
// How the programs' windows and boxes show in the window
// manager's frame: wide enough for their whole title, and with icons the
// programs draw themselves, since a desktop outside a session may have no
// icon theme.

#include <QIcon>
#include <QString>
#include <functional>

class QPainter;
class QPixmap;
class QSpacerItem;
class QTreeView;

// The width a window needs for its whole title to show in the title bar:
// the title in the bold face title bars use, and room for the bar's own
// icon and buttons.
int titleBarWidth(const QString &title);

// A layout item that keeps a layout at least titleBarWidth(title) wide.
QSpacerItem *titleSpacer(const QString &title);

// Widens each column of the list that is narrower than its header needs:
// the whole header text, and room for the sort arrow where one shows.
void fitColumnsToHeaders(QTreeView *list);

// An icon in the sizes title bars, task bars and switchers ask for, each
// painted by paint on a grid of 16 by 16 units.
QIcon paintedIcon(const std::function<void(QPainter &)> &paint);
// One size of such an icon.
QPixmap paintedPixmap(const std::function<void(QPainter &)> &paint, int size);
