/*
 * Keeps the one MainWindowLink in force; requiredMainWindowLink throws when none is set.
 */
#include "MainWindowLink.h"
#include "RuntimeError.h"

namespace {
MainWindowLink *g_link = nullptr;
}

MainWindowLink *mainWindowLink()
{
    return g_link;
}

void setMainWindowLink(MainWindowLink *link)
{
    g_link = link;
}

MainWindowLink &requiredMainWindowLink()
{
    if (!g_link)
        throw objectNotSet();
    return *g_link;
}
