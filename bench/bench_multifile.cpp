// Multifile Find and Replace of one common word over 2,000 HTML pages of
// about 10 KB each, against `sed -i` on a copy of the same pages: the
// rewrite of every file by itself, and the whole run of the dialog (its
// progress bar and event handling included), and the rewrite once more
// writing as sed does, without flushing each file to the disk before its
// rename, to tell the flush from the rest. All end with the same bytes
// on disk; the benchmark stops when they do not.
//
// Usage: bench_multifile [files, default 2000] [KB per file, default 10]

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
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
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

double sedRun(const QStringList &paths)
{
    QProcess sed;
    QElapsedTimer timer;
    timer.start();
    sed.start(QStringLiteral("sed"), QStringList{QStringLiteral("-i"), QStringLiteral("s/dog/cat/g")} + paths);
    if (!sed.waitForFinished(-1) || sed.exitStatus() != QProcess::NormalExit || sed.exitCode() != 0)
        qFatal("sed failed");
    return msSince(timer);
}

// What sed -i does with the new bytes: a temporary file beside the target,
// renamed over it, without waiting for the disk.
bool writeWithoutFlush(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
}

double rewriteRun(const QStringList &paths, Qt::CaseSensitivity cs, const TextFileWriter &write = {})
{
    const QList<FindReplacePair> pairs = {{QStringLiteral("dog"), QStringLiteral("cat")}};
    QElapsedTimer timer;
    timer.start();
    for (const QString &path : paths)
        if (rewriteTextFile(path, [&pairs, cs](QString &text) { return applyPairs(text, pairs, cs); }, write)
            != RewriteOutcome::Written)
            qFatal("%s was not rewritten", qPrintable(path));
    return msSince(timer);
}

double dialogRun(const QStringList &paths)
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
    QElapsedTimer timer;
    timer.start();
    dialog->cmdStart->click();
    const double ms = msSince(timer);
    if (!scripted->messages.isEmpty())
        qFatal("the run showed a box: %s", qPrintable(scripted->messages.first().text));
    dialog->unloadForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    objDocManager = nullptr;
    return ms;
}

void sameBytes(const QStringList &ours, const QStringList &theirs)
{
    for (qsizetype i = 0; i < ours.size(); ++i) {
        QFile a(ours[i]), b(theirs[i]);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            qFatal("%s differs from sed's result", qPrintable(ours[i]));
    }
}

double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int kilobytes = argc > 2 ? QByteArray(argv[2]).toInt() : 10;

    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("Tagloom.conf")));
    resetProgramWideValues();
    const QByteArray page = makeBenchHtml(qint64(kilobytes) * 1024, kRows);

    std::vector<double> sed, rewrite, rewriteAnyCase, noFlush, dialog;
    for (int round = 0; round < 3; ++round) {
        const QString base = dir.filePath(QStringLiteral("round%1").arg(round));
        const QStringList theirs = writePages(base + QStringLiteral("/sed"), files, page);
        const QStringList ours = writePages(base + QStringLiteral("/ours"), files, page);
        const QStringList anyCase = writePages(base + QStringLiteral("/anycase"), files, page);
        const QStringList viaDialog = writePages(base + QStringLiteral("/dialog"), files, page);
        const QStringList unflushed = writePages(base + QStringLiteral("/noflush"), files, page);
        sed.push_back(sedRun(theirs));
        rewrite.push_back(rewriteRun(ours, Qt::CaseSensitive));
        rewriteAnyCase.push_back(rewriteRun(anyCase, Qt::CaseInsensitive));
        dialog.push_back(dialogRun(viaDialog));
        noFlush.push_back(rewriteRun(unflushed, Qt::CaseSensitive, writeWithoutFlush));
        sameBytes(ours, theirs);
        sameBytes(viaDialog, ours);
        sameBytes(unflushed, ours);
        QDir(base).removeRecursively();
    }
    std::printf("%d files of %lld bytes, \"dog\" to \"cat\", best of 3 rounds\n", files, qint64(page.size()));
    std::printf("sed -i                         %9.1f ms\n", best(sed));
    std::printf("rewrite, case matched          %9.1f ms  (%.2f x sed)\n", best(rewrite), best(rewrite) / best(sed));
    std::printf("rewrite, any case              %9.1f ms  (%.2f x sed)\n", best(rewriteAnyCase),
                best(rewriteAnyCase) / best(sed));
    std::printf("rewrite, case matched, no flush %8.1f ms  (%.2f x sed)\n", best(noFlush),
                best(noFlush) / best(sed));
    std::printf("dialog run (any case)          %9.1f ms  (%.2f x sed)\n", best(dialog), best(dialog) / best(sed));
    return 0;
}
