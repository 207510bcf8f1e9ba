/*
 * Sends message boxes and beeps to one interface: the replacement set with setUi when there is
 * one, else a QtUi built on first use.
 */
#include "Ui.h"
#include "QtUi.h"

namespace {
Ui *g_installed = nullptr;
}

Ui &ui()
{
    static QtUi qtUi;
    if (g_installed)
        return *g_installed;
    return qtUi;
}

void setUi(Ui *replacement)
{
    // Passing nullptr goes back to the built-in QtUi.
    g_installed = replacement;
}

MsgAnswer msgBox(MsgIcon icon, MsgButtons buttons, const QString &text, const QString &title,
                 int defaultButton)
{
    MessageRequest request;
    request.icon = icon;
    request.buttons = buttons;
    request.text = text;
    request.title = title;
    request.defaultButton = defaultButton;
    return ui().msgBox(request);
}

void beep()
{
    ui().beep();
}
