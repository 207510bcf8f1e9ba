// Tools > Convert Special Characters on an open document of 20 MB, as the
// user runs it: from the click on Con&vert to the count box, through the
// dialog, the text written back into the box. The reference does the same
// work end to end: sed -f with the 62 substitutions, from its start to its
// result written to a file. Every row is the median of five rounds, the
// dialog and sed taking turns. Beside them: the longest time the window
// went without handling its events during a conversion, whether one undo
// takes a conversion back whole, and, for scale only, the conversion
// function alone on the text in memory.
//
// Usage: bench_specialchars [size in MB, default 20]
// Run with QT_QPA_PLATFORM=offscreen where no display is at hand.

#include "BenchHtml.h"
#include "CDocument.h"
#include "Common.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ScriptedUi.h"
#include "SpecialChars.h"
#include "convert.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

// Text with accented letters in most rows, as a German or French page has.
QByteArray makeHtml(qint64 bytes)
{
    return makeBenchHtml(bytes, {
        "<P>\xC3\x84rger \xC3\xBC" "ber das \xC3\x96l: Stra\xC3\x9F" "e, Gr\xC3\xB6\xC3\x9F" "e, M\xC3\xA4" "dchen.</P>\r\n",
        "<TABLE BORDER=\"1\"><TR><TD>caf\xC3\xA9</TD><TD>na\xC3\xAFve &amp; r\xC3\xA9sum\xC3\xA9</TD></TR></TABLE>\r\n",
        "\t<A HREF=\"http://www.example.com/path/to/page.html\">A link to somewhere else</A><BR>\r\n",
        "<P>Lorem ipsum dolor sit amet, <B>consectetur</B> adipiscing elit, sed do eiusmod tempor.</P>\r\n",
        "<P>\xC3\x80 la fa\xC3\xA7on de No\xC3\xABl, o\xC3\xB9 \xC3\xA7" "a co\xC3\xBBte &lt;tr\xC3\xA8s&gt; cher.</P>\r\n",
        "\r\n",
    });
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

QString sedScript(SpecialCharDirection direction)
{
    QString script;
    for (const QPair<QString, QString> &pair : specialCharPairs(direction)) {
        QString replacement = pair.second;
        replacement.replace(QLatin1Char('&'), QStringLiteral("\\&"));
        script += QStringLiteral("s/") + pair.first + QLatin1Char('/') + replacement + QStringLiteral("/g\n");
    }
    return script;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// sed -f script input > output, from its start to its end; the output's
// bytes come back.
double sedRun(const QString &script, const QString &input, const QString &output, QByteArray *result)
{
    QProcess sed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sed.setProcessEnvironment(env);
    sed.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    sed.start(QStringLiteral("sed"), {QStringLiteral("-f"), script, input});
    if (!sed.waitForFinished(-1) || sed.exitCode() != 0)
        qFatal("sed failed");
    const double ms = msSince(timer);
    if (result) {
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no sed output");
        *result = file.readAll();
    }
    return ms;
}

struct DialogRun {
    double milliseconds = 0;
    double longestWithoutEvents = 0;
    int count = 0;
};

// Tools > Convert Special Characters on the open document, from the click
// on Convert to its count box; a zero timer notes each time events run.
DialogRun convertOpenDocument(MDIForm1 &w, ScriptedUi &ui, int option)
{
    ui.modalDrivers.push_back([option](QDialog *d) {
        auto *dialog = qobject_cast<convert *>(d);
        if (!dialog)
            qFatal("not the Convert dialog");
        dialog->optType[option]->setChecked(true);
        dialog->cmdConvert->click();
    });
    ui.messages.clear();
    std::vector<double> handled;
    QElapsedTimer clock;
    double endedAt = 0;
    ui.onMessage = [&](const MessageRequest &) { endedAt = msSince(clock); };
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] { handled.push_back(msSince(clock)); });
    clock.start();
    ticker.start();
    w.action("mnuTools_ConvertSpec")->trigger();
    ticker.stop();
    ui.onMessage = nullptr;
    if (ui.messages.size() != 1)
        qFatal("the conversion showed %d boxes", int(ui.messages.size()));
    DialogRun run;
    run.milliseconds = endedAt;
    double previous = 0;
    for (double at : handled) {
        if (at > endedAt)
            break;
        run.longestWithoutEvents = std::max(run.longestWithoutEvents, at - previous);
        previous = at;
    }
    run.count = ui.messages.first().text.section(QLatin1Char(' '), 0, 0).toInt();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 20;
    QTemporaryDir dir;
    const QString htmlPath = dir.filePath(QStringLiteral("page.html"));
    const QByteArray html = makeHtml(megabytes * 1024 * 1024);
    writeFile(htmlPath, html);
    const QString text = QString::fromUtf8(html);
    const QString boxText = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    const SpecialCharConversion entities = convertSpecialText(text, SpecialCharDirection::ToEntities);
    const QString entityPath = dir.filePath(QStringLiteral("entities.html"));
    writeFile(entityPath, entities.text.toUtf8());
    const QString toEntityScript = dir.filePath(QStringLiteral("to-entities.sed"));
    const QString toLetterScript = dir.filePath(QStringLiteral("to-letters.sed"));
    writeFile(toEntityScript, sedScript(SpecialCharDirection::ToEntities).toUtf8());
    writeFile(toLetterScript, sedScript(SpecialCharDirection::ToCharacters).toUtf8());
    QByteArray sedOut;
    sedRun(toEntityScript, htmlPath, dir.filePath(QStringLiteral("sed1.html")), &sedOut);
    const bool sedAgrees1 = sedOut == entities.text.toUtf8();
    sedRun(toLetterScript, entityPath, dir.filePath(QStringLiteral("sed2.html")), &sedOut);
    const bool sedAgrees2 = sedOut == html;

    QTemporaryDir runtime;
    useTestFolders(runtime.path(), dir.path());
    useTestSettings(dir.filePath(QStringLiteral("Tagloom.conf")));
    ScopedScriptedUi ui;
    std::vector<double> dialogTo, dialogBack, sedTo, sedBack, quietTo, quietBack, inMemoryTo, inMemoryBack;
    int countTo = 0;
    int countBack = 0;
    bool roundTrips = true;
    bool oneUndo = false;
    double opened = 0;
    {
        MDIForm1 w;
        if (!w.MDIForm_Load())
            qFatal("the main window did not load");
        w.resize(1000, 720);
        w.show();
        QElapsedTimer openTimer;
        openTimer.start();
        if (!w.fileOpen(htmlPath, false))
            qFatal("cannot open the document");
        w.enableMenuItems();
        QCoreApplication::processEvents();
        opened = msSince(openTimer);
        QPlainTextEdit *box = w.activeSourceBox();

        // One undo takes a whole conversion back.
        convertOpenDocument(w, *ui, 0);
        box->undo();
        QCoreApplication::processEvents();
        oneUndo = sourceText(box) == boxText;

        for (int round = 0; round < kRounds; ++round) {
            const DialogRun to = convertOpenDocument(w, *ui, 0);
            dialogTo.push_back(to.milliseconds);
            quietTo.push_back(to.longestWithoutEvents);
            countTo = to.count;
            sedTo.push_back(sedRun(toEntityScript, htmlPath, dir.filePath(QStringLiteral("sed1.html")), nullptr));
            const DialogRun back = convertOpenDocument(w, *ui, 1);
            dialogBack.push_back(back.milliseconds);
            quietBack.push_back(back.longestWithoutEvents);
            countBack = back.count;
            sedBack.push_back(sedRun(toLetterScript, entityPath, dir.filePath(QStringLiteral("sed2.html")), nullptr));
            roundTrips = roundTrips && sourceText(box) == boxText;

            QElapsedTimer timer;
            timer.start();
            const SpecialCharConversion there = convertSpecialText(text, SpecialCharDirection::ToEntities);
            inMemoryTo.push_back(msSince(timer));
            timer.restart();
            convertSpecialText(there.text, SpecialCharDirection::ToCharacters);
            inMemoryBack.push_back(msSince(timer));
        }
        for (int i = 0; i < 20; ++i)
            ui->msgAnswers.push_back(MsgAnswer::No);
        w.close();
    }

    std::printf("Text: %lld bytes of UTF-8 HTML, %lld characters, %d accented letters; opened in %.0f ms\n",
                qint64(html.size()), qint64(text.size()), entities.count, opened);
    std::printf("Each row: the median of %d rounds.\n", kRounds);
    std::printf("  dialog = Convert Special Characters on the open document, click to count box\n");
    std::printf("  sed    = sed -f (62 substitutions) on the file, start to output written, end to end\n");
    std::printf("%-22s %10s %10s %10s %8s %14s\n", "direction", "replaced", "dialog ms", "sed ms", "ratio",
                "no events ms");
    std::printf("%-22s %10d %10.0f %10.0f %8.2f %14.0f%s\n", "letters to entities", countTo, median(dialogTo),
                median(sedTo), median(dialogTo) / median(sedTo), median(quietTo), sedAgrees1 ? "" : " (sed differs!)");
    std::printf("%-22s %10d %10.0f %10.0f %8.2f %14.0f%s\n", "entities to letters", countBack, median(dialogBack),
                median(sedBack), median(dialogBack) / median(sedBack), median(quietBack),
                sedAgrees2 ? "" : " (sed differs!)");
    std::printf("One undo takes a conversion back whole: %s; each round trip gives the text back: %s\n",
                oneUndo ? "yes" : "NO", roundTrips ? "yes" : "NO");
    std::printf("For scale, the conversion function alone in memory (no box, no file): %.0f / %.0f ms\n",
                median(inMemoryTo), median(inMemoryBack));
    return 0;
}
