// The settings store with a Recent_Files section swollen by stray keys
// (half of them repeating a path), as a damaged or hand-edited settings
// file may hold: the editor's start-up with it, and the recent files read
// and stored again at two sizes, whose ratio shows how the work grows.
// Processor time of the one thread, medians.
//
// Usage: bench_settings [rounds, default 5]

#include "BenchGoal.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QByteArray swollenSettings(const QString &folder, int count)
{
    QByteArray ini = "[User]\nLCase=False\n[Recent_Files]\n";
    for (int i = 1; i <= count; ++i)
        ini += "file" + QByteArray::number(i) + "=" + folder.toUtf8() + "/p" + QByteArray::number(i % (count / 2))
               + ".html\n";
    ini += "Stray%20Key=" + folder.toUtf8() + "/last.html\n";
    return ini;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir runtime;
    QTemporaryDir dir;
    useTestFolders(runtime.path(), dir.path());
    ScopedScriptedUi scripted;
    const QString file = dir.filePath(QStringLiteral("Tagloom.conf"));

    const std::vector<int> sizes = {12500, 50000};
    std::vector<std::vector<double>> startUp(sizes.size()), readAndStore(sizes.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t s = 0; s < sizes.size(); ++s) {
            const QByteArray swollen = swollenSettings(dir.path(), sizes[s]);
            writeBytes(file, swollen);
            useTestSettings(file, false);
            double before = cpuMs();
            auto *w = new MDIForm1;
            if (!w->MDIForm_Load())
                qFatal("the main window did not load");
            startUp[s].push_back(cpuMs() - before);

            writeBytes(file, swollen);
            SettingsStore::setFilePath(file);
            before = cpuMs();
            w->getRegistered_OpenFiles();
            w->addOpenFile(dir.filePath(QStringLiteral("new.html")));
            readAndStore[s].push_back(cpuMs() - before);
            w->close();
            delete w;
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }

    std::printf("%d rounds, medians of this thread's processor time\n\n", rounds);
    std::printf("%-52s %10s\n", "work", "ms");
    for (size_t s = 0; s < sizes.size(); ++s) {
        std::printf("start-up, Recent_Files of %-6d keys                 %10.1f\n", sizes[s], median(startUp[s]));
        std::printf("recent files read and stored, %-6d keys            %10.1f\n", sizes[s], median(readAndStore[s]));
    }
    const double growth = median(readAndStore[1]) / median(readAndStore[0]);
    std::printf("%-52s %9.2fx  goal %s\n", "read and stored, 4x the keys", growth,
                BenchGoal{5, "x", "one pass: about 4x"}.text(growth).c_str());
    return 0;
}
