#include "Letterfold.h"

#include "BrowserLauncher.h"
#include "ErrorReporter.h"

namespace letterfold {

void reportError(const QString &number, const QString &description)
{
    static const companion::ErrorReportStyle style{
        QStringLiteral("An application error has occured:"), false};
    companion::reportError(style, number, description);
}

void openInBrowser(const QString &target, QWidget *owner)
{
    companion::openInBrowser(target, owner);
}

void guard(const std::function<void()> &body)
{
    companion::guard(&reportError, body);
}

} // namespace letterfold
