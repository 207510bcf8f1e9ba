// Multifile Find and Replace of one common word, any case, over 2,000 HTML
// pages of about 10 KB each, against sed doing the same end to end.
//
//   dialog run          Start clicked in the dialog until the run has
//                       ended: every page read, changed, written beside
//                       itself, put on the disk and renamed over itself,
//                       with the dialog's progress bar and event handling
//   sed -i + syncfs     `sed -i s/dog/cat/gI` over the same pages, as a
//                       process started for the run, then their file
//                       system put on the disk (syncfs), as the dialog's
//                       run ends: the same new bytes, on the disk, and no
//                       other program's data flushed with them
//   the rewrite alone   the pages rewritten together without the dialog
//                       (TextFileRewrites), for where the time goes; no
//                       ratio
//
// Every round starts from fresh copies of the pages for each side, the
// sides in turn; the figures are medians of the rounds' wall times, and
// beside them of the CPU time each side took (sed's process and this one's
// syncfs; this process for the others), which a busy machine disturbs
// less. The run stops when any side's bytes differ from the others'.
//
// Usage: bench_multifile [rounds, default 5] [files, default 2000]
//                        [KB per file, default 10]

#include "BenchGoal.h"
#include "BenchHtml.h"
#include "Common.h"
#include "MultiReplace.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "StandInMainWindow.h"
#include "TextFileRewrite.h"
#include "multi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const QList<QByteArray> kRows = {
    "<P>The quick brown fox jumps over the lazy dog, and then the dog sleeps in the sun.</P>\r\n",
    "<TABLE BORDER=\"1\"><TR><TD>caf\xC3\xA9</TD><TD>Other rows of the table hold na\xC3\xAFve data</TD></TR>"
    "</TABLE>\r\n",
    "\t<A HREF=\"http://www.example.com/path/to/page.html\">A link to somewhere else</A><BR>\r\n",
    "<H2>THE HEADING THAT THEY SHOUT</H2>\r\n",
    "\r\n",
};

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3
           + (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
}

// Puts what was written to the file system of the folder on the disk, as
// the dialog does at the end of its run: that file system alone, not every
// program's data on the machine (which `sync` would wait for).
void syncFileSystemOf(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0)
        qFatal("cannot put %s on the disk", qPrintable(folder));
    ::close(fd);
}

// Wall and CPU time of one side's run, in ms.
struct Times {
    double wall = 0;
    double cpu = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A fresh folder of the pages; their paths.
QStringList writePages(const QString &folder, int files, const QByteArray &page)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path = folder + QStringLiteral("/page%1.html").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            qFatal("cannot write %s", qPrintable(path));
        paths << path;
    }
    return paths;
}

void runToEnd(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
}

Times sedRun(const QStringList &paths)
{
    const double cpuStart = cpuMs(RUSAGE_CHILDREN) + cpuMs(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    runToEnd(QStringLiteral("sed"), QStringList{QStringLiteral("-i"), QStringLiteral("s/dog/cat/gI")} + paths);
    syncFileSystemOf(QFileInfo(paths.first()).absolutePath());
    return {msSince(timer), cpuMs(RUSAGE_CHILDREN) + cpuMs(RUSAGE_SELF) - cpuStart};
}

Times rewriteRun(const QStringList &paths)
{
    const QList<FindReplacePair> pairs = {{QStringLiteral("dog"), QStringLiteral("cat")}};
    const double cpuStart = cpuMs(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    TextFileRewrites rewrites([](const QString &path, bool written) {
        if (!written)
            qFatal("%s was not rewritten", qPrintable(path));
    });
    for (const QString &path : paths)
        if (rewrites.rewrite(path, [&pairs](QString &text) { return applyPairs(text, pairs, Qt::CaseInsensitive); })
            != RewriteOutcome::Written)
            qFatal("%s was not rewritten", qPrintable(path));
    rewrites.commit();
    return {msSince(timer), cpuMs(RUSAGE_SELF) - cpuStart};
}

Times dialogRun(const QStringList &paths)
{
    ScopedScriptedUi scripted;
    StandInMainWindow mainWindow;
    mainWindow.show();
    auto *dialog = new multi(&mainWindow);
    dialog->loadForm();
    dialog->show();
    dialog->txtFind->setText(QStringLiteral("dog"));
    dialog->txtReplace->setText(QStringLiteral("cat"));
    dialog->cmdAdd->click();
    dialog->addTargetFiles(paths);
    QCoreApplication::processEvents();
    const double cpuStart = cpuMs(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    dialog->cmdStart->click();
    const Times times{msSince(timer), cpuMs(RUSAGE_SELF) - cpuStart};
    if (!scripted->messages.isEmpty())
        qFatal("the run showed a box: %s", qPrintable(scripted->messages.first().text));
    dialog->unloadForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    objDocManager = nullptr;
    return times;
}

void sameBytes(const QStringList &ours, const QStringList &theirs)
{
    for (qsizetype i = 0; i < ours.size(); ++i) {
        QFile a(ours[i]), b(theirs[i]);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            qFatal("%s differs from %s", qPrintable(ours[i]), qPrintable(theirs[i]));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    const int files = argc > 2 ? QByteArray(argv[2]).toInt() : 2000;
    const int kilobytes = argc > 3 ? QByteArray(argv[3]).toInt() : 10;

    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("Tagloom.conf")));
    resetProgramWideValues();
    const QByteArray page = makeBenchHtml(qint64(kilobytes) * 1024, kRows);

    std::vector<Times> sed, rewrite, dialog;
    for (int round = 0; round < rounds; ++round) {
        const QString base = dir.filePath(QStringLiteral("round%1").arg(round));
        const QStringList theirs = writePages(base + QStringLiteral("/sed"), files, page);
        const QStringList viaDialog = writePages(base + QStringLiteral("/dialog"), files, page);
        const QStringList alone = writePages(base + QStringLiteral("/alone"), files, page);
        // What the pages' writing left for the disk is no part of any run.
        syncFileSystemOf(base);
        sed.push_back(sedRun(theirs));
        dialog.push_back(dialogRun(viaDialog));
        rewrite.push_back(rewriteRun(alone));
        sameBytes(viaDialog, theirs);
        sameBytes(alone, theirs);
        QDir(base).removeRecursively();
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    const auto wall = [](const std::vector<Times> &times) {
        std::vector<double> values;
        for (const Times &t : times)
            values.push_back(t.wall);
        return median(values);
    };
    const auto cpu = [](const std::vector<Times> &times) {
        std::vector<double> values;
        for (const Times &t : times)
            values.push_back(t.cpu);
        return median(values);
    };
    std::printf("%d files of %lld bytes, \"dog\" to \"cat\" in any case; medians of %d rounds\n", files,
                qint64(page.size()), rounds);
    std::printf("%-30s %10s %8s %10s %8s\n", "work", "wall", "ratio", "CPU", "ratio");
    std::printf("%-30s %7.1f ms %8s %7.1f ms\n", "sed -i + syncfs", wall(sed), "", cpu(sed));
    std::printf("%-30s %7.1f ms %7.2fx %7.1f ms %7.2fx   goal: wall %s\n", "dialog run", wall(dialog),
                wall(dialog) / wall(sed), cpu(dialog), cpu(dialog) / cpu(sed),
                BenchGoal{2}.text(wall(dialog) / wall(sed)).c_str());
    std::printf("%-30s %7.1f ms %8s %7.1f ms\n", "the rewrite alone, no dialog", wall(rewrite), "", cpu(rewrite));
    return 0;
}
