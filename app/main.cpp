#include "MDIForm1.h"
#include "PreviewEngine.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// A session that ends (log-out, kill) closes the window as the user would,
// so modified documents are still asked about.
void closeOnTerminate(QWidget *window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        window->close();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    preparePreviewEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom"));
    QApplication::setOrganizationName(QStringLiteral("Tagloom"));
    QApplication::setDesktopFileName(QStringLiteral("tagloom"));
    // Outside a desktop session Qt finds no icon theme: use the one the
    // set-up installs.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));

    MDIForm1 window;
    // Boxes shown before the window or without an owner carry its icon too.
    QApplication::setWindowIcon(window.windowIcon());
    if (!window.MDIForm_Load())
        return 0;
    closeOnTerminate(&window);
    window.show();
    window.recoverInterruptedWrites();
    // A session that ended while those questions were up has closed the
    // window: answered, the program ends (the loop would wait on without a
    // window).
    if (!window.isVisible())
        return 0;
    return app.exec();
}
