// Start-up of the editor: from the process's start to the main window
// loaded, shown and painted once, as app/main.cpp brings it up, in fresh
// processes (what one process has loaded, the next must load again).
// Reports the process's CPU time (user and system, all its threads) and
// the wall time, the median of the rounds.
//
// Run it on the display the user has: under Xvfb on xcb the window is a
// real X window, painted as on a desktop without a graphics card.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb bench_startup [rounds, default 9]

#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "PreviewEngine.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return seconds * 1000.0;
}

double wallMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// One start-up, in this process: prints "<cpu ms> <wall ms>".
int startOnce(int argc, char *argv[])
{
    const double wallStart = wallMilliseconds();
    preparePreviewEngine();
    QApplication app(argc, argv);
    // Folders of the round's own, made and removed by the parent: the
    // single-instance lock goes only at the process's end.
    const QDir folder(qEnvironmentVariable("TAGLOOM_BENCH_FOLDER"));
    useTestFolders(folder.filePath(QStringLiteral("runtime")), folder.path());
    useTestSettings(folder.filePath(QStringLiteral("Tagloom.conf")));
    ScopedScriptedUi ui;
    auto *window = new MDIForm1;
    if (!window->MDIForm_Load())
        return 1;
    window->show();
    // The first frame is painted while the expose event is handled.
    if (!QTest::qWaitForWindowExposed(window, 30000))
        return 1;
    QCoreApplication::processEvents();
    std::printf("%.1f %.1f\n", cpuMilliseconds(), wallMilliseconds() - wallStart);
    std::fflush(stdout);
    delete window;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--once")
        return startOnce(argc, argv);

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 9;
    std::vector<double> cpu;
    std::vector<double> wall;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir folder;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAGLOOM_BENCH_FOLDER"), folder.path());
        const QString runtime = folder.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::fprintf(stderr, "round %d failed\n", round + 1);
            return 1;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2)
            return 1;
        cpu.push_back(figures.at(0).toDouble());
        wall.push_back(figures.at(1).toDouble());
    }
    std::printf("platform %s, %d rounds, medians\n", qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", "default")),
                rounds);
    std::printf("start-up to the first painted main window: CPU %.0f ms, wall %.0f ms\n", median(cpu), median(wall));
    return 0;
}
