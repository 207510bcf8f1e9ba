#pragma once
#include <QIcon>
#include <QString>

namespace pathglass {

// The image of a toolbar button by its key: the desktop theme's icon, or
// one drawn here when the theme has none.
QIcon toolbarIcon(const QString &key);

// The drawn image alone.
QIcon drawnIcon(const QString &key);

// The program's own icon, for its window and boxes.
QIcon programIcon();

} // namespace pathglass
