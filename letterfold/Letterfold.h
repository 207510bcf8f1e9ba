#pragma once
// Letterfold's own error reporter and browser launcher, the guard every
// handler runs its body through, and the program's icon.

#include "WebSite.h"

#include <QIcon>
#include <QString>
#include <functional>

class QWidget;

namespace letterfold {

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 0;
constexpr int VersionRevision = 6;

// The author's page, shown and opened by the about box.
inline QString authorPage() { return authorHomePage(); }

// Restores the mouse pointer, beeps and shows the "Application Error" box.
// Letterfold keeps no log.
void reportError(const QString &number, const QString &description);
// Opens a page or file with its default program; tells the user when that
// fails.
void openInBrowser(const QString &target, QWidget *owner);
// Runs a handler's body; a run-time error ends it in reportError.
void guard(const std::function<void()> &body);

// The program's own icon, for its windows and boxes: a large and a small
// letter.
QIcon programIcon();

} // namespace letterfold
