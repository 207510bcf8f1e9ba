#include "BrowserLauncher.h"
#include "Ui.h"

#include <QFileInfo>
#include <QUrl>

namespace companion {

namespace {

// A path of the local file system (or a file: address), as opposed to a
// web address.
bool isLocalTarget(const QString &target, QString *localPath)
{
    const QUrl url(target, QUrl::StrictMode);
    if (url.isLocalFile()) {
        *localPath = url.toLocalFile();
        return true;
    }
    if (url.scheme().size() <= 1 || QFileInfo(target).isAbsolute()) {
        *localPath = target;
        return true;
    }
    return false;
}

} // namespace

void openInBrowser(const QString &target, QWidget *owner)
{
    QString localPath;
    // The desktop would hand a missing file to the browser, which then
    // shows nothing useful; say so here instead.
    const bool missing = isLocalTarget(target, &localPath) && !QFileInfo::exists(localPath);
    if (!missing && ui().shellOpen(target))
        return;
    beep();
    msgBox(MsgIcon::Exclamation,
           QStringLiteral("An error occured while trying to access ")
               + QStringLiteral("your default browser.  Please ensure that you have ")
               + QStringLiteral("a browser installed and try again."),
           QStringLiteral("No default browser found"), owner);
}

} // namespace companion
