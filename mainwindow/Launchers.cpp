/*
 * Handlers for menu items that only open something: companion programs started from the program's
 * folder, help topics owned by the main window, web pages in the browser, and the error log in a
 * text editor. The main window is looked up through mainWindowLink on each call, so with no window
 * registered the help functions get a null owner.
 */
#include "Launchers.h"

#include "CommonFiles.h"
#include "ErrorReporter.h"
#include "HtmlHelp.h"
#include "MainWindowLink.h"
#include "ProgramFolder.h"
#include "ProgramLauncher.h"
#include "Ui.h"
#include "WebSite.h"

namespace {

QWidget *mainWindow()
{
    MainWindowLink *link = mainWindowLink();
    return link ? link->widget() : nullptr;
}

// Letterfold and Pathglass are started as they are, with nothing on their
// command line; the editor does not wait for them.
void startCompanion(const QString &executable)
{
    // The path is the program folder, a slash and the bare executable name.
    runProgram(programFolder() + QLatin1Char('/') + executable);
}

} // namespace

void mnuTools_Letterfold_Click()
{
    startCompanion(QStringLiteral("letterfold"));
}

void mnuTools_Pathglass_Click()
{
    startCompanion(QStringLiteral("pathglass"));
}

void mnuHelp_htmlhelp_Click()
{
    showHelpHome(mainWindow());
}

void mnuHelp_Letterfold_Click()
{
    // Each help item names its topic page; the page is opened by showHelpTopic with the main
    // window as owner.
    showHelpTopic(mainWindow(), QStringLiteral("20.html"));
}

void mnuHelp_Pathglass_Click()
{
    showHelpTopic(mainWindow(), QStringLiteral("26.html"));
}

void mnuHelp_sckeys_Click()
{
    showHelpTopic(mainWindow(), QStringLiteral("33.html"));
}

void mnuHelp_Web_KWHome_Click()
{
    openInBrowser(tagloomHomePage());
}

void mnuHelp_Web_Bug_Click()
{
    openInBrowser(tagloomBugReportPage());
}

void mnuHelp_Web_TLHome_Click()
{
    openInBrowser(authorHomePage());
}

void mnuHelp_ViewErrLog_Click()
{
    const QString path = errorLogPath();
    if (fileExists(path)) {
        startTextEditor(path);
        return;
    }
    // With no log file, a beep and an information box take the editor's place.
    beep();
    msgBox(MsgIcon::Information, MsgButtons::OK, QStringLiteral("No errors has been logged"),
           QStringLiteral("No error log found"));
}
