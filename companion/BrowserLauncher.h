#pragma once
#include <QString>

class QWidget;

namespace companion {

// Opens a file path or an address with its default program (for a page,
// the default browser). When the desktop cannot open it, or a local file
// is not there, the user is told with the "No default browser found" box,
// owned by the given window.
void openInBrowser(const QString &target, QWidget *owner);

} // namespace companion
