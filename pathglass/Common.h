#pragma once
// Pathglass's program-wide state and shared procedures: the chosen files,
// the position of the one opened last, the navigation buttons' rules, and
// the program's error reporter and browser launcher.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QToolBar;
class QWidget;

namespace pathglass {

// The chosen files, in order; positions count from 1.
extern QStringList fileList;
// 0: nothing of the list opened yet; else the position of the file
// opened last.
extern int position;

// The file at a position of the list; a position outside it is the
// run-time error 9.
QString fileAt(int pos);

struct NavButtons {
    bool home = false;
    bool back = false;
    bool next = false;
    bool last = false;
    bool operator==(const NavButtons &o) const
    {
        return home == o.home && back == o.back && next == o.next && last == o.last;
    }
};

// The four navigation buttons for a list of `count` files at position `pos`;
// nullopt when they are to stay as they are.
std::optional<NavButtons> navButtonsFor(int count, int pos);

// The toolbar button with this key.
QAction *toolbarButton(QToolBar *toolbar, const QString &key);
// Sets the toolbar's navigation buttons from the list and the position.
void setNavButtons(QToolBar *toolbar);

// Restores the mouse pointer, beeps, shows the "Application Error" box and
// appends a line to the program folder's errorlog.txt.
void reportError(const QString &number, const QString &description);
// Opens a file with its default program; tells the user when that fails.
void openInBrowser(const QString &target, QWidget *owner);
// Runs a handler's body; a run-time error ends it in reportError.
void guard(const std::function<void()> &body);

} // namespace pathglass
