// Converting the accented letters of a 20 MB HTML text to entities and back
// with the plain functions, against a plain one-pass copy of the same text
// (each character appended to a QString reserved to the text's length) and
// against sed -f with the 62 substitutions on the same UTF-8 file; then
// Tools > Convert Special Characters on an open document of that size.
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
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 7;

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

double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

// Both pieces of work run by turns, so that a machine busy with other things
// weighs on both alike; the best time of each comes back.
template <typename Work, typename Yardstick>
std::pair<double, double> timeBestByTurns(Work work, Yardstick yardstick)
{
    std::vector<double> works, yardsticks;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        works.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        yardstick();
        yardsticks.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return {best(works), best(yardsticks)};
}

// The yardstick: one pass that only copies, a character at a time.
qsizetype plainPass(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(c);
    return out.size();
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

// sed -f script input > output; the output's bytes come back.
double timeSed(const QString &script, const QString &input, const QString &output, QByteArray *result)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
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
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no sed output");
    *result = file.readAll();
    return best(runs);
}

struct DialogRun {
    double milliseconds = 0;
    int count = 0;
    double undo = 0;
};

// Tools > Convert Special Characters on the open document, from the click on
// Convert to the dialog closed, the result box answered at once.
DialogRun convertOpenDocument(MDIForm1 &w, ScriptedUi &ui, int option)
{
    auto *dialog = new convert(&w);
    dialog->loadForm();
    dialog->optType[option]->setChecked(true);
    ui.messages.clear();
    QElapsedTimer timer;
    timer.start();
    dialog->cmdConvert->click();
    DialogRun run;
    run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    if (ui.messages.size() != 1)
        qFatal("the conversion showed %d boxes", int(ui.messages.size()));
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
    std::printf("text: %lld bytes of UTF-8, %lld characters\n", qint64(html.size()), qint64(text.size()));

    // ---- Plain functions ----
    SpecialCharConversion entities;
    const auto [toEntities, plainLetters] = timeBestByTurns(
        [&] { entities = convertSpecialText(text, SpecialCharDirection::ToEntities); }, [&] { plainPass(text); });
    SpecialCharConversion letters;
    const auto [toLetters, plainEntities] =
        timeBestByTurns([&] { letters = convertSpecialText(entities.text, SpecialCharDirection::ToCharacters); },
                        [&] { plainPass(entities.text); });
    if (letters.text != text || letters.count != entities.count)
        qFatal("the round trip changed the text");

    // ---- sed on the same files ----
    const QString entityPath = dir.filePath(QStringLiteral("entities.html"));
    writeFile(entityPath, entities.text.toUtf8());
    const QString toEntityScript = dir.filePath(QStringLiteral("to-entities.sed"));
    const QString toLetterScript = dir.filePath(QStringLiteral("to-letters.sed"));
    writeFile(toEntityScript, sedScript(SpecialCharDirection::ToEntities).toUtf8());
    writeFile(toLetterScript, sedScript(SpecialCharDirection::ToCharacters).toUtf8());
    QByteArray sedOut;
    const double sedToEntities = timeSed(toEntityScript, htmlPath, dir.filePath(QStringLiteral("sed1.html")), &sedOut);
    const bool sedAgrees1 = sedOut == entities.text.toUtf8();
    const double sedToLetters = timeSed(toLetterScript, entityPath, dir.filePath(QStringLiteral("sed2.html")), &sedOut);
    const bool sedAgrees2 = sedOut == html;

    std::printf("\n%d runs each, best time\n", kRuns);
    std::printf("%-36s %10s %10s %10s %8s %8s\n", "direction", "replaced", "ours ms", "plain ms", "ratio", "sed ms");
    std::printf("%-36s %10d %10.1f %10.1f %8.2f %8.0f%s\n", "letters to entities", entities.count, toEntities,
                plainLetters, toEntities / plainLetters, sedToEntities, sedAgrees1 ? "" : " (sed differs!)");
    std::printf("%-36s %10d %10.1f %10.1f %8.2f %8.0f%s\n", "entities to letters", letters.count, toLetters,
                plainEntities, toLetters / plainEntities, sedToLetters, sedAgrees2 ? "" : " (sed differs!)");
    std::printf("ours against sed: %.1f times and %.1f times faster\n", sedToEntities / toEntities,
                sedToLetters / toLetters);

    // ---- The dialog on an open document ----
    QTemporaryDir runtime;
    useTestFolders(runtime.path(), dir.path());
    useTestSettings(dir.filePath(QStringLiteral("Tagloom.conf")));
    ScopedScriptedUi ui;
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
        const double opened = double(openTimer.nsecsElapsed()) / 1e6;
        QPlainTextEdit *box = w.activeSourceBox();

        const DialogRun there = convertOpenDocument(w, *ui, 0);
        QElapsedTimer undoTimer;
        undoTimer.start();
        box->undo();
        QCoreApplication::processEvents();
        const double undo = double(undoTimer.nsecsElapsed()) / 1e6;
        const bool undone = sourceText(box) == QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box->redo();
        const DialogRun back = convertOpenDocument(w, *ui, 1);
        std::printf("\nConvert on the open document (opened in %.0f ms)\n", opened);
        std::printf("  letters to entities: %d replacements in %.0f ms; one undo: %.0f ms%s\n", there.count,
                    there.milliseconds, undo, undone ? "" : " (undo did not restore the text!)");
        std::printf("  entities to letters: %d replacements in %.0f ms\n", back.count, back.milliseconds);
        for (int i = 0; i < 20; ++i)
            ui->msgAnswers.push_back(MsgAnswer::No);
        w.close();
    }
    return 0;
}
