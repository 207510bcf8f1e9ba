#include "DocumentWindows.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"

#include <QMdiArea>

QMdiArea *getMDIClient()
{
    MainWindowLink *link = mainWindowLink();
    QMdiArea *area = link ? link->mdiArea() : nullptr;
    if (!area)
        throw objectNotSet();
    return area;
}

void nextWindow()
{
    getMDIClient()->activateNextSubWindow();
}

void previousWindow()
{
    getMDIClient()->activatePreviousSubWindow();
}
