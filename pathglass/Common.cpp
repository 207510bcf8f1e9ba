/*
 * Holds Pathglass's chosen files and the current position, turns them into the four navigation
 * buttons' states, and sends handler errors to the program's error box. navButtonsFor decides the
 * states; setNavButtons finds each button by its object name and applies them, and a failed lookup
 * ends in reportError through guard.
 */
#include "Common.h"

#include "BrowserLauncher.h"
#include "ErrorReporter.h"
#include "RuntimeError.h"

#include <QAction>
#include <QToolBar>

namespace pathglass {

QStringList fileList;
int position = 0;

QString fileAt(int pos)
{
    // Positions count from 1: in a three-file list, position 3 reads index 2, and 0 or 4 throws.
    if (pos < 1 || pos > fileList.size())
        throw RuntimeError(ErrNo::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return fileList.at(pos - 1);
}

std::optional<NavButtons> navButtonsFor(int count, int pos)
{
    // The order matters: with one file, position 1 is also the last.
    if (count > 0 && pos == 0)
        return NavButtons{false, false, true, true};
    if (count > 0 && pos == count)
        return NavButtons{true, true, false, false};
    if (count > 0 && pos == 1)
        return NavButtons{false, false, true, true};
    if (count > 0 && pos > 1 && pos < count)
        return NavButtons{true, true, true, true};
    // An empty list, or a position past the end or below 0, leaves the buttons as they are.
    return std::nullopt;
}

QAction *toolbarButton(QToolBar *toolbar, const QString &key)
{
    for (QAction *action : toolbar->actions())
        if (action->objectName() == key)
            return action;
    // guard catches this run-time error and reports it.
    throw RuntimeError(35601, QStringLiteral("Element not found"));
}

void setNavButtons(QToolBar *toolbar)
{
    // A missing button stops the buttons after it from being set.
    guard([toolbar] {
        const std::optional<NavButtons> state = navButtonsFor(int(fileList.size()), position);
        if (!state)
            return;
        toolbarButton(toolbar, QStringLiteral("home"))->setEnabled(state->home);
        toolbarButton(toolbar, QStringLiteral("back"))->setEnabled(state->back);
        toolbarButton(toolbar, QStringLiteral("next"))->setEnabled(state->next);
        toolbarButton(toolbar, QStringLiteral("last"))->setEnabled(state->last);
    });
}

void reportError(const QString &number, const QString &description)
{
    // Built once, on the first call.
    static const ErrorReportStyle style{QStringLiteral("An application error has occurred:"), true};
    ::reportError(style, number, description);
}

void openInBrowser(const QString &target, QWidget *owner)
{
    companion::openInBrowser(target, owner);
}

void guard(const std::function<void()> &body)
{
    ::guard(&reportError, body);
}

} // namespace pathglass
