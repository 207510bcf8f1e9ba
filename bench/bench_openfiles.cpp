// Opening files in the editor as a user has it: a shown main window over
// folders of its own, each file chosen in File > Open.
//
//   many small files    one File > Open of 500 pages of 2 KB, from the
//                       command to the last window painted; and the time
//                       each hundred of the files took, in turn: the last
//                       hundred against the first tells whether a file
//                       costs more the more are open. Medians of the
//                       rounds, each in a fresh main window. Kate's time
//                       for the same through its own File > Open, on the
//                       same X server: bench/openfiles_peers.sh.
//   one big file        --big: File > Open of one page of 1 GB (or the
//                       size given), in a fresh process: the wall time to
//                       its window painted, the longest stretch in which no
//                       window event ran, and the memory of the process
//                       after it (VmRSS, and VmHWM, the most it held at
//                       once) against the file's size; beside it a bare
//                       QPlainTextEdit given the same file in a fresh
//                       process: what the toolkit's text document itself
//                       takes. Then the same open cancelled halfway: the
//                       time from the Cancel to the command's end, and
//                       what is left open.
//
// Usage: bench_openfiles [rounds, default 5] [files, default 500] [KB per file, default 2]
//        bench_openfiles --big [MB over 100, default 1024]
//        bench_openfiles --pages <folder> <files> <KB>   writes the pages alone
// (bench_openfiles --child editor|box|cancel <file> is the fresh process.)

#include "BenchEditor.h"
#include "BenchGoal.h"
#include "BenchHtml.h"
#include "CDocumentManager.h"
#include "NewDocumentWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

QStringList writePages(const QString &folder, int files, int kilobytes)
{
    QDir().mkpath(folder);
    const QByteArray page = makeBenchPage(qint64(kilobytes) * 1024);
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        paths << folder + QStringLiteral("/page%1.html").arg(i + 1, 4, 10, QLatin1Char('0'));
        QFile file(paths.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            qFatal("cannot write %s", qPrintable(paths.last()));
    }
    return paths;
}

// This thread's processor time, in ms: what the work cost, which a busy
// machine disturbs less than the wall time.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The whole run and the time at which each file's window came up, in ms
// from the command: wall time and this thread's processor time.
struct ManyRun {
    double whole = 0;
    std::vector<double> opened;
    std::vector<double> openedCpu;
};

ManyRun openMany(const QString &folder, const QStringList &paths)
{
    Editor editor(folder);
    ManyRun run;
    QElapsedTimer timer;
    double cpuStart = 0;
    NewDocumentWindows shown(editor.w->MDIClient, [&](QMdiSubWindow *) {
        run.opened.push_back(msSince(timer));
        run.openedCpu.push_back(threadCpuMs() - cpuStart);
    });
    timer.start();
    cpuStart = threadCpuMs();
    editor.openThroughTheDialog(paths);
    settle();
    run.whole = msSince(timer);
    if (run.opened.size() != size_t(paths.size()))
        qFatal("File > Open did not show every file's window");
    return run;
}

// The time the files from `first` to `first` + count took, in ms.
double stretch(const std::vector<double> &opened, size_t first, size_t count)
{
    const double start = first == 0 ? 0 : opened.at(first - 1);
    return opened.at(first + count - 1) - start;
}

int manyFiles(int rounds, int files, int kilobytes)
{
    QTemporaryDir dir;
    const QStringList paths = writePages(dir.filePath(QStringLiteral("pages")), files, kilobytes);
    const size_t hundred = size_t(qMax(1, files / 5));
    std::vector<double> whole, wholeCpu;
    std::vector<std::vector<double>> parts(5), partsCpu(5);
    for (int round = 0; round < rounds; ++round) {
        const ManyRun run = openMany(dir.path(), paths);
        whole.push_back(run.whole);
        wholeCpu.push_back(run.openedCpu.back());
        for (size_t part = 0; part < 5; ++part) {
            parts[part].push_back(stretch(run.opened, part * hundred, hundred));
            partsCpu[part].push_back(stretch(run.openedCpu, part * hundred, hundred));
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    std::printf("%d pages of %d KB in one File > Open, platform %s; medians of %d rounds\n", files, kilobytes,
                qPrintable(QGuiApplication::platformName()), rounds);
    std::printf("%-44s %10s %10s\n", "", "wall", "CPU");
    std::printf("%-44s %7.1f ms %7.1f ms   %s\n", "the whole run (CPU: to the last window up)", median(whole),
                median(wholeCpu), BenchGoal{NAN, "x", "Kate: bench/openfiles_peers.sh"}.text(0).c_str());
    for (size_t part = 0; part < 5; ++part)
        std::printf("  files %4zu to %4zu %25s %7.1f ms %7.1f ms\n", part * hundred + 1, (part + 1) * hundred, "",
                    median(parts[part]), median(partsCpu[part]));
    const double ratio = median(parts[4]) / median(parts[0]);
    const double ratioCpu = median(partsCpu[4]) / median(partsCpu[0]);
    std::printf("%-44s %9.2fx %10s   %s\n", "the last of them against the first, wall", ratio, "",
                BenchGoal{1.3}.text(ratio).c_str());
    std::printf("%-44s %10s %9.2fx   %s\n", "the last of them against the first, CPU", "", ratioCpu,
                BenchGoal{1.3}.text(ratioCpu).c_str());
    return 0;
}

// ---- One big file, each side in a fresh process ----

// Notes the longest stretch in which no timer could fire: the time the
// window would not have answered.
class EventGaps : public QObject {
public:
    EventGaps()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = qMax(m_longest, msSince(m_since));
            m_since.start();
        });
        m_since.start();
        m_timer.start();
    }
    double longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};

// Prints: wall ms, longest stretch without events in ms, VmRSS MB, VmHWM
// MB, documents left open.
int bigChild(const QString &kind, const QString &path)
{
    QTemporaryDir folder;
    double wall = 0, gap = 0;
    int left = 0;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<QPlainTextEdit> box;
    if (kind == QLatin1String("box")) {
        box = std::make_unique<QPlainTextEdit>();
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->resize(1000, 720);
        box->show();
        settle();
        QElapsedTimer timer;
        timer.start();
        {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(path));
            box->setPlainText(QString::fromUtf8(file.readAll()));
        }
        settle();
        wall = msSince(timer);
        left = 1;
    } else {
        editor = std::make_unique<Editor>(folder.path());
        const bool cancel = kind == QLatin1String("cancel");
        QElapsedTimer cancelled;
        if (cancel) {
            // Cancel once the bar is past its middle.
            auto *watch = new QTimer(editor->w);
            QObject::connect(watch, &QTimer::timeout, editor->w, [&editor, &cancelled, watch] {
                auto *progress = editor->w->findChild<QDialog *>(QStringLiteral("fileRunProgress"));
                auto *bar = progress ? progress->findChild<QProgressBar *>() : nullptr;
                if (!bar || bar->value() * 2 < bar->maximum())
                    return;
                watch->stop();
                cancelled.start();
                progress->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            });
            watch->start(20);
        }
        EventGaps gaps;
        QElapsedTimer timer;
        timer.start();
        editor->chooseInFileOpen({path});
        settle();
        wall = cancel ? (cancelled.isValid() ? msSince(cancelled) : -1) : msSince(timer);
        gap = gaps.longest();
        left = objDocManager ? objDocManager->MyDocuments().Count() : 0;
        // The closed document's window goes with the events that follow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
    const Memory memory = ownMemory();
    std::printf("%.1f %.1f %.1f %.1f %d\n", wall, gap, memory.rssMb, memory.hwmMb, left);
    std::fflush(stdout);
    // The process ends here: tearing down is no part of the figures.
    ::_exit(0);
}

QList<double> figuresOf(const QString &kind, const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind, path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("the %s run failed", qPrintable(kind));
    QList<double> figures;
    for (const QByteArray &word : child.readAllStandardOutput().trimmed().split(' '))
        figures << word.toDouble();
    if (figures.size() != 5)
        qFatal("the %s run printed nothing", qPrintable(kind));
    return figures;
}

// The memory the system can still give, in MB.
double availableMb()
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (info.open(QIODevice::ReadOnly))
        for (const QByteArray &line : info.readAll().split('\n'))
            if (line.startsWith("MemAvailable:"))
                return line.simplified().split(' ').value(1).toDouble() / 1024;
    return 0;
}

int bigFile(qint64 megabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.html"));
    qint64 characters = 0, lines = 0;
    {
        const QByteArray page = makeBenchPage(megabytes * 1024 * 1024);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            qFatal("cannot write %s", qPrintable(path));
        // The bench page is ASCII but for its accented letters, two bytes
        // each in UTF-8; each line ends in CR LF, one character in the box.
        lines = page.count('\n') + 1;
        characters = page.size() - page.count('\r') - page.count('\xC3');
    }
    const double fileMb = double(QFileInfo(path).size()) / (1024 * 1024);
    const QList<double> editor = figuresOf(QStringLiteral("editor"), path);
    const QList<double> cancel = figuresOf(QStringLiteral("cancel"), path);
    // The bare box holds about ten times the file at its peak: on a machine
    // without that much to spare it is left out rather than crowd others.
    const bool withBox = availableMb() > 12 * fileMb;
    const QList<double> box = withBox ? figuresOf(QStringLiteral("box"), path) : QList<double>(5, NAN);
    std::printf("One page of %.0f MB (%lld lines) in File > Open (%s), each in a fresh process\n", fileMb, lines,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-40s %12s %12s %8s\n", "", "editor", "bare box", "ratio");
    std::printf("%-40s %10.1f s %10.1f s %7.2fx\n", "open, to its window painted", editor[0] / 1000, box[0] / 1000,
                editor[0] / box[0]);
    std::printf("%-40s %9.0f ms\n", "longest stretch without window events", editor[1]);
    const double times = editor[2] / fileMb;
    std::printf("%-40s %9.0f MB %9.0f MB %7.2fx   %.2f times the file; goal %s\n", "resident after it (VmRSS)",
                editor[2], box[2], editor[2] / box[2], times, BenchGoal{3, "times the file"}.text(times).c_str());
    std::printf("%-40s %9.0f MB %9.0f MB %7.2fx   %.2f times the file\n", "the most held at once (VmHWM)", editor[3],
                box[3], editor[3] / box[3], editor[3] / fileMb);
    if (!withBox)
        std::printf("(the bare box is left out: it needs about %.0f MB, and %.0f MB are free)\n", 12 * fileMb,
                    availableMb());
    // What the text document holds beyond the editor with nothing open
    // (as after the Cancel): two bytes a character, and the rest by line.
    const double textMb = 2.0 * double(characters) / (1024 * 1024);
    std::printf("The document beyond the empty editor: %.0f MB, of which %.0f MB are its %lld characters "
                "and %.0f bytes a line the rest\n",
                editor[2] - cancel[2], textMb, characters,
                (editor[2] - cancel[2] - textMb) * 1024 * 1024 / double(lines));
    std::printf("Cancelled past the middle: %.0f ms from the Cancel to the command's end; %.0f documents left "
                "open; resident after it %.0f MB\n",
                cancel[0], cancel[4], cancel[2]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (argc == 4 && first == "--child")
        return bigChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 5 && first == "--pages") {
        writePages(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
        return 0;
    }
    if (first == "--big") {
        // A file of 100 MB or less opens without the progress window.
        const qint64 megabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024;
        if (megabytes <= 100)
            qFatal("a big file is over 100 MB");
        return bigFile(megabytes);
    }
    const int rounds = argc > 1 ? qMax(1, first.toInt()) : 5;
    const int files = argc > 2 ? qMax(5, QByteArray(argv[2]).toInt()) : 500;
    const int kilobytes = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 2;
    return manyFiles(rounds, files, kilobytes);
}
