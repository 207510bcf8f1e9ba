// Extended Find's count of a common word over 10,000 HTML files of about
// 10 KB in 100 folders, against grep -rcF on the same tree: the gathering
// and counting as plain functions (the walker, one read and one count per
// file), and the whole search through the dialog with its progress bar and
// event handling. grep -c counts lines that hold the word, not the word;
// grep -o gives the number of hits that checks ours.
//
// Usage: bench_efind [number of files, default 10000]

#include "Common.h"
#include "CommonFiles.h"
#include "CountInFiles.h"
#include "DirWalker.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "StandInMainWindow.h"
#include "BenchHtml.h"
#include "frmEfind.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fastest of the rounds' times; every vector passed here holds three values from main's rounds, so
// min_element never returns end.
double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

// Elapsed nanoseconds as milliseconds with fractions, for example 1,234,567 ns gives 1.234567 ms.
double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// grep over the tree; its output, or a fatal error when grep failed.
QByteArray grepRun(const QStringList &arguments, double *ms)
{
    QProcess grep;
    QElapsedTimer timer;
    timer.start();
    // The timer covers starting the process, its whole run and the read of its output below, so
    // grep's time includes its process start.
    grep.start(QStringLiteral("grep"), arguments);
    // Waits with no time limit; exit code 1 is grep finding no match and is accepted, while a
    // crash, an unfinished wait or a code above 1 stops the bench.
    if (!grep.waitForFinished(-1) || grep.exitStatus() != QProcess::NormalExit || grep.exitCode() > 1)
        qFatal("grep failed");
    const QByteArray output = grep.readAllStandardOutput();
    *ms = msSince(timer);
    return output;
}

// The pages of the folder and every folder below it, as the dialog's
// walk gathers them.
QStringList gather(const QString &folder)
{
    QStringList paths;
    DirWalker walker;
    // The walker's path is joined to the file name with no separator between them, and the bool it
    // passes by reference is left untouched.
    QObject::connect(&walker, &DirWalker::ItemFound,
                     [&](const QString &sPath, const QString &sFileName, bool &) { paths << sPath + sFileName; });
    // The folder gets a trailing slash before the walk, and only names matching *.htm are
    // gathered.
    walker.FindFiles(folder + QLatin1Char('/'), QStringLiteral("*.htm"), 0);
    return paths;
}

// Gathers as the dialog does and counts.
double plainRun(const QString &folder, const QString &what, Qt::CaseSensitivity cs, qsizetype *total, int *files)
{
    QElapsedTimer timer;
    // The timer starts before the walk, so the plain time holds the gathering as well as the reads
    // and counts.
    timer.start();
    const QStringList paths = gather(folder);
    const OccurrenceCounter counter(what, cs);
    *total = 0;
    for (const QString &path : std::as_const(paths))
        if (const std::optional<QByteArray> bytes = readFileBytes(path))
            *total += counter.count(*bytes);
    *files = int(paths.size());
    return msSince(timer);
}

struct Stages {
    double walk = 0;
    double read = 0;
    double count = 0;
    double countAnyCase = 0;
};

// The plain run's stages: the walk, then for each file its read and its
// count (with and without case), timed apart in one loop.
Stages stagesRun(const QString &folder, const QString &what)
{
    Stages stages;
    QElapsedTimer timer;
    timer.start();
    const QStringList paths = gather(folder);
    stages.walk = msSince(timer);
    const OccurrenceCounter counter(what, Qt::CaseSensitive);
    const OccurrenceCounter counterAnyCase(what, Qt::CaseInsensitive);
    qsizetype total = 0;
    for (const QString &path : std::as_const(paths)) {
        // Each stage restarts the timer and adds its own slice, so a stage's figure is its sum
        // over all files; a failed read becomes an empty array that both counters count as zero.
        timer.restart();
        const QByteArray bytes = readFileBytes(path).value_or(QByteArray());
        stages.read += msSince(timer);
        timer.restart();
        total += counter.count(bytes);
        stages.count += msSince(timer);
        timer.restart();
        total += counterAnyCase.count(bytes);
        stages.countAnyCase += msSince(timer);
    }
    // Both counters' hits are summed only so that a run that counted nothing stops the bench.
    if (total == 0)
        qFatal("nothing counted");
    return stages;
}

// The whole search through the dialog, Begin to the results list.
double dialogRun(const QString &folder, const QString &what, bool matchCase, qsizetype *total)
{
    ScopedScriptedUi scripted;
    StandInMainWindow mainWindow;
    mainWindow.show();
    auto *dialog = new frmEfind(&mainWindow);
    showForm(dialog, ShowModeless);
    // The folder answer is queued before the double-click handler runs, so the scripted UI hands
    // the folder to that handler.
    scripted->folderAnswers.push_back(folder);
    dialog->lblDirFolder_DblClick();
    dialog->rtbFind->setPlainText(what);
    dialog->cboFilter->setCurrentIndex(1);
    dialog->chkSubDir->setChecked(true);
    dialog->chkCase->setChecked(matchCase);
    // Events from the setup are delivered before the timer starts, so they are not part of the
    // measured search.
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    // The click returns only when the search has ended, so the time spans Begin to the filled
    // results list.
    dialog->cmdBegin->click();
    const double ms = msSince(timer);
    *total = 0;
    for (int i = 0; i < dialog->ListView1->topLevelItemCount(); ++i)
        *total += dialog->ListView1->topLevelItem(i)->text(1).toLongLong();
    dialog->unloadForm();
    // The deferred deletes are delivered now, so the dialog is destroyed before the next run
    // builds another one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    objDocManager = nullptr;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // With no chosen platform and no display, Qt's offscreen platform is used, so the bench runs
    // headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An argument that is not a number gives 0 files; grep then finds no match, which it reports
    // with exit code 1 and which is accepted, and every total is zero.
    const int fileCount = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    QTemporaryDir dir;
    // The settings file lives in the temporary folder, which is removed with all pages when dir
    // goes out of scope.
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("Tagloom.conf")));
    resetProgramWideValues();
    const QString tree = dir.filePath(QStringLiteral("site"));
    const QList<QByteArray> rows = {
        "<P>The quick brown fox jumps over the lazy dog, and then the dog sleeps in the sun.</P>\r\n",
        "<TABLE BORDER=\"1\"><TR><TD>caf\xC3\xA9</TD><TD>Other rows of the table hold na\xC3\xAFve data</TD></TR>"
        "</TABLE>\r\n",
        "\t<A HREF=\"http://www.example.com/path/to/page.html\">A link to somewhere else</A><BR>\r\n",
        "<H2>THE HEADING THAT THEY SHOUT</H2>\r\n",
    };
    // One page of about 10 KB is built once and written to every file, so all files are identical.
    const QByteArray page = makeBenchHtml(10 * 1024, rows);
    for (int i = 0; i < fileCount; ++i) {
        // Each folder holds 100 files: file 1234 goes to f012/page1234.htm, and the folder is
        // created at the first file of each hundred.
        const QString folder = tree + QStringLiteral("/f%1").arg(i / 100, 3, 10, QLatin1Char('0'));
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/page%1.htm").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            qFatal("cannot write the files");
    }

    // The rows hold the word as "the", "The" and "THE", so the count without case is larger than
    // the count with case.
    const QString word = QStringLiteral("the");
    std::vector<double> plain, plainAnyCase, dialog, dialogAnyCase, grepLines, grepLinesAnyCase;
    qsizetype total = 0, totalAnyCase = 0, dialogTotal = 0, dialogTotalAnyCase = 0;
    int files = 0;
    // Each round times every side in turn, and the best of three is reported for each.
    for (int round = 0; round < 3; ++round) {
        double ms = 0;
        // Only grep's time is kept; -c counts lines holding the word, so its output is not
        // compared.
        grepRun({QStringLiteral("-rcF"), word, tree}, &ms);
        grepLines.push_back(ms);
        plain.push_back(plainRun(tree, word, Qt::CaseSensitive, &total, &files));
        grepRun({QStringLiteral("-rciF"), word, tree}, &ms);
        grepLinesAnyCase.push_back(ms);
        plainAnyCase.push_back(plainRun(tree, word, Qt::CaseInsensitive, &totalAnyCase, &files));
        dialog.push_back(dialogRun(tree, word, true, &dialogTotal));
        dialogAnyCase.push_back(dialogRun(tree, word, false, &dialogTotalAnyCase));
    }
    std::vector<double> walk, read, count, countAnyCase;
    for (int round = 0; round < 3; ++round) {
        const Stages stages = stagesRun(tree, word);
        walk.push_back(stages.walk);
        read.push_back(stages.read);
        count.push_back(stages.count);
        countAnyCase.push_back(stages.countAnyCase);
    }
    double ms = 0;
    // With -o grep prints each hit on its own line, so the newline count is the number of hits.
    const qsizetype grepHits = grepRun({QStringLiteral("-roF"), word, tree}, &ms).count('\n');
    const qsizetype grepHitsAnyCase = grepRun({QStringLiteral("-roiF"), word, tree}, &ms).count('\n');
    // The plain totals must match grep's hits, and the dialog's totals must match the plain ones,
    // or the bench stops.
    if (total != grepHits || totalAnyCase != grepHitsAnyCase || dialogTotal != total
        || dialogTotalAnyCase != totalAnyCase)
        qFatal("counts differ: ours %lld/%lld, dialog %lld/%lld, grep -o %lld/%lld", qint64(total),
               qint64(totalAnyCase), qint64(dialogTotal), qint64(dialogTotalAnyCase), qint64(grepHits),
               qint64(grepHitsAnyCase));

    std::printf("%d files of %lld bytes in %d folders; \"%s\" %lld times with case, %lld without\n", files,
                qint64(page.size()), (fileCount + 99) / 100, qPrintable(word), qint64(total), qint64(totalAnyCase));
    std::printf("With case:\n");
    std::printf("  walker + count (plain functions):   %8.1f ms\n", best(plain));
    std::printf("  through the dialog:                 %8.1f ms\n", best(dialog));
    std::printf("  grep -rcF:                          %8.1f ms\n", best(grepLines));
    // A ratio above 1 means slower than grep; each side's best round is used on both sides of the
    // division.
    std::printf("  ratio plain / grep, dialog / grep:  %8.2f %8.2f\n", best(plain) / best(grepLines),
                best(dialog) / best(grepLines));
    std::printf("Without case:\n");
    std::printf("  walker + count (plain functions):   %8.1f ms\n", best(plainAnyCase));
    std::printf("  through the dialog:                 %8.1f ms\n", best(dialogAnyCase));
    std::printf("  grep -rciF:                         %8.1f ms\n", best(grepLinesAnyCase));
    std::printf("  ratio plain / grep, dialog / grep:  %8.2f %8.2f\n", best(plainAnyCase) / best(grepLinesAnyCase),
                best(dialogAnyCase) / best(grepLinesAnyCase));
    // Each stage is also the best of its three rounds, so the stages need not add up to the plain
    // run's best time.
    std::printf("Stages of the plain run: walk %.1f ms, read %.1f ms, count %.1f ms (without case %.1f ms)\n",
                best(walk), best(read), best(count), best(countAnyCase));
    return 0;
}
