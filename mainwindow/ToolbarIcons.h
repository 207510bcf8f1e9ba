#pragma once
// The pictures of the main window's toolbar buttons: the desktop theme's
// icon by its freedesktop name where one fits the button's job, and a small
// icon drawn here for the rest (HTML tags, line break, paragraph, colour,
// the form elements, the view modes).

#include <QIcon>
#include <QString>

// The picture of a button: its theme icon, or the drawn one. A theme icon
// the desktop lacks is replaced by a drawn badge with the button's first
// letter, so that no button is ever blank.
QIcon toolbarIcon(const QString &toolbar, const QString &key, const QString &tooltip);

// The freedesktop name of the button's theme icon; "" for a drawn one.
QString toolbarThemeIconName(const QString &toolbar, const QString &key);

// The drawn picture of a button that has no theme icon; a null icon for
// one that has.
QIcon drawnToolbarIcon(const QString &toolbar, const QString &key);
