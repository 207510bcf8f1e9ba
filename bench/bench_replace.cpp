// Replace All of a common word in a 20 MB HTML text: the one-pass function
// against sed on the same file, and the whole run on an open document
// against putting its result into a shown box with setPlainText; how long
// the pass goes without handling events, and how soon Cancel brings its
// question.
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

double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// sed over the file, its output thrown away; nullopt when sed failed.
double sedRun(const QString &script, const QString &path)
{
    QProcess sed;
    sed.setStandardOutputFile(QProcess::nullDevice());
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

// A shown box, empty or holding the text before, takes the text as a whole.
double setPlainTextRun(const QString &text, const QString &before = QString())
{
    QPlainTextEdit box;
    box.resize(800, 600);
    box.show();
    box.setPlainText(before);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    box.setPlainText(text);
    QCoreApplication::processEvents();
    return msSince(timer);
}

struct DocumentRun {
    double total = 0;          // click to the count box
    double longestInPass = 0;  // longest stretch without events before the last
    double lastStretch = 0;    // the end of the pass and the edit of the box
    int count = 0;
    double cancelToQuestion = -1;
};

// Replace All on an open document, through the dialog. With cancelAfter
// (ms) Cancel is clicked then and the question answered Yes.
DocumentRun documentRun(const QString &path, int cancelAfter)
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
    dialog->chkCase->setChecked(true);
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
    dialog->unloadForm();
    delete doc;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    objDocManager = nullptr;
    return run;
}

struct Stages {
    double pass = 0;  // reading the box stretch by stretch included
    double edit = 0;
    double plainBoxEdit = 0;  // the same edit of a bare shown box
};

void writeSpan(QPlainTextEdit *box, const ReplaceAllResult &result)
{
    QTextCursor cursor(box->document());
    cursor.setPosition(int(result.spanStart));
    cursor.setPosition(int(result.spanEnd), QTextCursor::KeepAnchor);
    cursor.insertText(result.spanText);
    QCoreApplication::processEvents();
}

// The three stages of a Replace All on an open document, one by one:
// reading the text out of the box, the pass, the one edit of the box.
Stages stagesOnADocument(const QString &path, const QString &text)
{
    Stages stages;
    ScopedScriptedUi scripted;
    StandInMainWindow mainWindow;
    mainWindow.show();
    CDocument *doc = mainWindow.open(path);
    if (!doc)
        qFatal("the document did not open");
    QCoreApplication::processEvents();
    QPlainTextEdit *box = doc->SourceRTB();
    const TextReader read = [box](qsizetype from, qsizetype to) {
        return sourceTextRange(box, int(from), int(to));
    };
    QElapsedTimer timer;
    timer.start();
    const ReplaceAllResult result = replaceAll(sourceLength(box), read, QStringLiteral("the"), QStringLiteral("THE"),
                                               0, sourceLength(box), FindOption::MatchCase, {}, kSourceTextPiece);
    stages.pass = msSince(timer);
    timer.restart();
    writeSpan(box, result);
    stages.edit = msSince(timer);

    QPlainTextEdit bare;
    bare.resize(800, 600);
    bare.show();
    bare.setPlainText(text);
    QCoreApplication::processEvents();
    timer.restart();
    writeSpan(&bare, result);
    stages.plainBoxEdit = msSince(timer);
    delete doc;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    objDocManager = nullptr;
    return stages;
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

    std::vector<double> pass, passAnyCase, sed, sedAnyCase;
    int count = 0, countAnyCase = 0;
    for (int round = 0; round < 5; ++round) {
        pass.push_back(passRun(text, FindOption::MatchCase, &count));
        sed.push_back(sedRun(QStringLiteral("s/the/THE/g"), path));
        passAnyCase.push_back(passRun(text, 0, &countAnyCase));
        sedAnyCase.push_back(sedRun(QStringLiteral("s/the/THE/gI"), path));
    }

    std::vector<double> setPlain, setPlainOver, total, longest, last;
    const QString result = replaceAll(text, QStringLiteral("the"), QStringLiteral("THE"), 0, text.size(),
                                      FindOption::MatchCase)
                               .appliedTo(text);
    DocumentRun run;
    std::vector<double> pass2, edit, bareEdit;
    for (int round = 0; round < 3; ++round) {
        const Stages stages = stagesOnADocument(path, text);
        pass2.push_back(stages.pass);
        edit.push_back(stages.edit);
        bareEdit.push_back(stages.plainBoxEdit);
        setPlain.push_back(setPlainTextRun(result));
        setPlainOver.push_back(setPlainTextRun(result, text));
        run = documentRun(path, -1);
        if (run.count != count)
            qFatal("the dialog replaced %d, the function %d", run.count, count);
        total.push_back(run.total);
        longest.push_back(run.longestInPass);
        last.push_back(run.lastStretch);
    }
    // Cancel clicked while the text is read out of the box, and while the
    // pass goes through it.
    std::vector<std::pair<int, DocumentRun>> cancelled;
    for (int after : {100, 400, 700, 1000})
        cancelled.emplace_back(after, documentRun(path, after));

    std::printf("Text: %lld MB of HTML (%lld bytes, %lld characters)\n", megabytes, qint64(html.size()),
                qint64(text.size()));
    std::printf("Replace \"the\" by \"THE\", match case (%d hits):\n", count);
    std::printf("  replaceAll (one pass in memory):            %8.1f ms\n", best(pass));
    std::printf("  sed 's/the/THE/g' on the file:             %8.1f ms\n", best(sed));
    std::printf("  ratio replaceAll / sed:                     %8.2f\n", best(pass) / best(sed));
    std::printf("Any case (%d hits):\n", countAnyCase);
    std::printf("  replaceAll (one pass in memory):            %8.1f ms\n", best(passAnyCase));
    std::printf("  sed 's/the/THE/gI' on the file:             %8.1f ms\n", best(sedAnyCase));
    std::printf("  ratio replaceAll / sed:                     %8.2f\n", best(passAnyCase) / best(sedAnyCase));
    std::printf("On an open document, through the dialog:\n");
    std::printf("  Replace All, click to count box:            %8.1f ms\n", best(total));
    std::printf("  setPlainText of the result, shown box:      %8.1f ms\n", best(setPlain));
    std::printf("  ratio Replace All / setPlainText:           %8.2f\n", best(total) / best(setPlain));
    std::printf("  setPlainText over the text it replaces:     %8.1f ms\n", best(setPlainOver));
    std::printf("  ratio Replace All / that:                   %8.2f\n", best(total) / best(setPlainOver));
    std::printf("  its stages: the pass reading the box %.1f ms, the one edit %.1f ms\n", best(pass2), best(edit));
    std::printf("  the same edit of a bare box:                %8.1f ms\n", best(bareEdit));
    std::printf("  longest stretch without events in the pass: %8.1f ms (worst of 3 runs)\n",
                *std::max_element(longest.begin(), longest.end()));
    std::printf("  end of the pass + one edit of the box:      %8.1f ms\n", best(last));
    for (const auto &[after, run] : cancelled) {
        if (run.cancelToQuestion < 0)
            std::printf("  Cancel clicked at %4d ms: the pass had ended, no question\n", after);
        else
            std::printf("  Cancel clicked at %4d ms to its question:   %8.1f ms (%d replaced before it)\n", after,
                        run.cancelToQuestion, run.count);
    }
    return 0;
}
