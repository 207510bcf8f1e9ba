/*
 * Keeps one process-wide Ui that every message box, dialog and program launch goes through. When
 * no replacement is installed it uses a function-local QtUi, and it builds the MessageRequest that
 * both short msgBox forms pass on.
 */
#include "Ui.h"
#include "QtUi.h"

namespace {
Ui *g_installed = nullptr;
}

Ui &ui()
{
    // Built on the first call to ui() even when a replacement is installed, because the
    // declaration comes before the check.
    static QtUi qtUi;
    if (g_installed)
        return *g_installed;
    return qtUi;
}

void setUi(Ui *replacement)
{
    // Only the pointer is kept, so the caller must keep the object alive while it is installed.
    g_installed = replacement;
}

namespace {

MsgAnswer ask(MsgIcon icon, MsgButtons buttons, const QString &text, const QString &title,
              int defaultButton, QWidget *owner)
{
    MessageRequest request;
    request.icon = icon;
    request.buttons = buttons;
    request.text = text;
    request.title = title;
    request.defaultButton = defaultButton;
    request.owner = owner;
    return ui().msgBox(request);
}

} // namespace

MsgAnswer msgBox(MsgIcon icon, MsgButtons buttons, const QString &text, const QString &title,
                 int defaultButton)
{
    return ask(icon, buttons, text, title, defaultButton, nullptr);
}

void msgBox(MsgIcon icon, const QString &text, const QString &title, QWidget *owner)
{
    // Button 1 is the default, the only button of an OK box; the answer is dropped.
    ask(icon, MsgButtons::OK, text, title, 1, owner);
}

void beep()
{
    ui().beep();
}
