// Edit > Find and Replace, Replace All of "the" by "THE" (match case, then
// any case) on an open document of 20 MB, as the user runs it: through the
// dialog, from the click on Replace All to the count box, the text written
// back into the box. The reference does the same work end to end: sed
// 's/the/THE/g' (and /gI) on the file, from its start to its result written
// to a file. Every row is the median of five rounds, the dialog and sed
// taking turns. Beside them: the longest time the window went without
// handling its events during a run, how soon Cancel brings its question,
// whether one undo takes a run back whole, and, for scale only, the
// replacing pass alone on the text in memory.
//
// Usage: bench_replace [size in MB, default 20]

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "StandInMainWindow.h"
#include "FindText.h"
#include "ReplaceAll.h"
#include "ScriptedUi.h"
#include "SearchTarget.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "findReplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray makeHtml(qint64 bytes)
{
    QByteArray html;
    html.reserve(bytes + 256);
    html += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
            "<TITLE>The benchmark page</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n";
    const QByteArray rows[] = {
        "<P>The quick brown fox jumps over the lazy dog, and then the dog sleeps in the sun.</P>\r\n",
        "<TABLE BORDER=\"1\"><TR><TD>caf\xC3\xA9</TD><TD>Other rows of the table hold na\xC3\xAFve data</TD></TR>"
        "</TABLE>\r\n",
        "\t<A HREF=\"http://www.example.com/path/to/page.html\">A link to somewhere else</A><BR>\r\n",
        "<H2>THE HEADING THAT THEY SHOUT</H2>\r\n",
        "\r\n",
    };
    for (int i = 0; html.size() < bytes; ++i)
        html += rows[i % 5];
    html += "</BODY>\r\n</HTML>\r\n";
    return html;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// sed over the file, from its start to its output written to a file.
double sedRun(const QString &script, const QString &path)
{
    QProcess sed;
    sed.setStandardOutputFile(path + QStringLiteral(".sed-out"));
    QElapsedTimer timer;
    timer.start();
    sed.start(QStringLiteral("sed"), {script, path});
    if (!sed.waitForFinished(-1) || sed.exitStatus() != QProcess::NormalExit || sed.exitCode() != 0)
        qFatal("sed failed");
    return msSince(timer);
}

double passRun(const QString &text, int options, int *count)
{
    QElapsedTimer timer;
    timer.start();
    const ReplaceAllResult result = replaceAll(text, QStringLiteral("the"), QStringLiteral("THE"), 0, text.size(),
                                               options);
    const double ms = msSince(timer);
    *count = result.count;
    return ms;
}

struct DocumentRun {
    double total = 0;          // click to the count box
    double longestInPass = 0;  // longest stretch without events before the last
    double lastStretch = 0;    // the end of the pass and the edit of the box
    int count = 0;
    double cancelToQuestion = -1;
    bool undoneWhole = false;
};

// Replace All on an open document, through the dialog. With cancelAfter
// (ms) Cancel is clicked then and the question answered Yes.
DocumentRun documentRun(const QString &path, int cancelAfter, bool matchCase = true, const QString *undoneText = nullptr)
{
    DocumentRun run;
    ScopedScriptedUi scripted;
    StandInMainWindow mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    CDocument *doc = mainWindow.open(path);
    if (!doc)
        qFatal("the document did not open");
    QCoreApplication::processEvents();

    auto *dialog = new findReplace(&mainWindow);
    showForm(dialog, ShowModeless);
    dialog->txtFindText->setPlainText(QStringLiteral("the"));
    dialog->txtReplace->setPlainText(QStringLiteral("THE"));
    dialog->chkCase->setChecked(matchCase);
    QCoreApplication::processEvents();

    // A zero timer fires each time the run handles its events.
    std::vector<double> handled;
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] { handled.push_back(msSince(clock)); });
    double cancelledAt = -1;
    if (cancelAfter >= 0) {
        QTimer::singleShot(cancelAfter, dialog, [&] {
            cancelledAt = msSince(clock);
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
        });
        scripted->msgAnswers.push_back(MsgAnswer::Yes);
    }
    double endedAt = 0;
    scripted->onMessage = [&](const MessageRequest &m) {
        if (m.title == QLatin1String("Confirm cancel"))
            run.cancelToQuestion = msSince(clock) - cancelledAt;
        else
            endedAt = msSince(clock);
    };
    clock.start();
    ticker.start();
    QTest::mouseClick(dialog->cmdReplaceAll, Qt::LeftButton);
    ticker.stop();
    run.total = endedAt;

    double previous = 0;
    for (double at : handled) {
        run.longestInPass = std::max(run.longestInPass, at - previous);
        previous = at;
    }
    run.lastStretch = endedAt - previous;
    const QString count = scripted->messages.last().text.section(QLatin1Char(' '), 0, 0);
    run.count = count.toInt();
    if (undoneText) {
        doc->SourceRTB()->undo();
        QCoreApplication::processEvents();
        run.undoneWhole = sourceText(doc->SourceRTB()) == *undoneText;
    }
    dialog->unloadForm();
    delete doc;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    objDocManager = nullptr;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 20;

    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("Tagloom.conf")));
    resetProgramWideValues();

    const QString path = dir.filePath(QStringLiteral("big.html"));
    const QByteArray html = makeHtml(megabytes * 1024 * 1024);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    // The text as a document holds it: "\n" line ends.
    const QString text = QString::fromUtf8(html).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    struct Row {
        const char *name;
        bool matchCase;
        QString script;
        std::vector<double> dialog, sed, quiet, pass;
        int count = 0;
        int passCount = 0;
        bool undoneWhole = true;
    };
    Row rows[] = {{"match case", true, QStringLiteral("s/the/THE/g"), {}, {}, {}, {}},
                  {"any case", false, QStringLiteral("s/the/THE/gI"), {}, {}, {}, {}}};
    for (int round = 0; round < 5; ++round) {
        for (Row &row : rows) {
            const DocumentRun run = documentRun(path, -1, row.matchCase, round == 0 ? &text : nullptr);
            row.dialog.push_back(run.total);
            row.quiet.push_back(run.longestInPass);
            row.count = run.count;
            if (round == 0)
                row.undoneWhole = run.undoneWhole;
            row.sed.push_back(sedRun(row.script, path));
            row.pass.push_back(passRun(text, row.matchCase ? FindOption::MatchCase : 0, &row.passCount));
            if (row.passCount != row.count)
                qFatal("the dialog replaced %d, the function %d", row.count, row.passCount);
        }
    }
    // Cancel clicked while the text is read out of the box, and while the
    // pass goes through it.
    std::vector<std::pair<int, DocumentRun>> cancelled;
    for (int after : {100, 400, 700, 1000})
        cancelled.emplace_back(after, documentRun(path, after));

    std::printf("Text: %lld MB of HTML (%lld bytes, %lld characters)\n", megabytes, qint64(html.size()),
                qint64(text.size()));
    std::printf("Each row: the median of 5 rounds.\n");
    std::printf("  dialog = Replace All through the dialog on the open document, click to count box\n");
    std::printf("  sed    = sed on the file, start to output written, end to end\n");
    std::printf("%-12s %9s %10s %8s %8s %14s %10s\n", "\"the\"", "replaced", "dialog ms", "sed ms", "ratio",
                "no events ms", "one undo");
    for (const Row &row : rows)
        std::printf("%-12s %9d %10.0f %8.0f %8.2f %14.0f %10s\n", row.name, row.count, median(row.dialog),
                    median(row.sed), median(row.dialog) / median(row.sed), median(row.quiet),
                    row.undoneWhole ? "whole" : "NOT WHOLE");
    std::printf("For scale, the replacing pass alone in memory (no box, no file): %.0f / %.0f ms\n",
                median(rows[0].pass), median(rows[1].pass));
    for (const auto &[after, run] : cancelled) {
        if (run.cancelToQuestion < 0)
            std::printf("Cancel clicked at %4d ms: the search had ended (the hits found are written), no question\n",
                        after);
        else
            std::printf("Cancel clicked at %4d ms to its question:   %8.1f ms (%d replaced before it)\n", after,
                        run.cancelToQuestion, run.count);
    }
    return 0;
}
