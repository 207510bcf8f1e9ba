/*
 * Routes every companion call to one Ui: an installed replacement when one is set, otherwise a
 * desktop Ui built on first use; msgBox and beep forward through it.
 */
#include "CompanionUi.h"
#include "QtCompanionUi.h"

namespace companion {

namespace {
Ui *g_installed = nullptr;
}

Ui &ui()
{
    static QtCompanionUi desktop;
    if (g_installed)
        return *g_installed;
    return desktop;
}

void setUi(Ui *replacement)
{
    g_installed = replacement;
}

void msgBox(MsgIcon icon, const QString &text, const QString &title, QWidget *owner)
{
    MessageRequest request;
    request.icon = icon;
    request.text = text;
    request.title = title;
    request.owner = owner;
    ui().msgBox(request);
}

void beep()
{
    ui().beep();
}

} // namespace companion
