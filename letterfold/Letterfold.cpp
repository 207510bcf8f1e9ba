/*
 * Binds the shared error reporter, guard, browser launcher and icon to Letterfold. Its reportError
 * passes a fixed heading and style to the common reporter, and guard routes errors from a
 * handler's body to it.
 */
#include "Letterfold.h"

#include "BrowserLauncher.h"
#include "CompanionIcons.h"
#include "ErrorReporter.h"

namespace letterfold {

void reportError(const QString &number, const QString &description)
{
    static const ErrorReportStyle style{QStringLiteral("An application error has occured:"), false};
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

QIcon programIcon()
{
    return letterfoldIcon();
}

} // namespace letterfold
