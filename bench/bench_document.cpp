// Opening and saving a 50 MB HTML file as a document, against what the
// toolkit alone needs for the same bytes (QFile::readAll, decoding and
// QPlainTextEdit::setPlainText), and the cost of typing one character into
// the open document.
//
// Usage: bench_document [size in MB, default 50]

#include "BenchHtml.h"
#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "StandInMainWindow.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

// The toolkit alone: read, decode, put into a shown box.
double baselineOpen(const QString &path)
{
    QPlainTextEdit box;
    box.resize(800, 600);
    box.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QByteArray bytes = file.readAll();
    box.setPlainText(QString::fromUtf8(bytes));
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Keystrokes {
    std::vector<double> handled;   // the key's events delivered and handled
    std::vector<double> painted;   // and the window repainted
};

struct DocumentRun {
    double open = 0;
    double save = 0;
    double editedSave = 0;
    Keystrokes keystrokes;
};

// Typing one character at a time in the middle of the text, the box having
// the focus.
Keystrokes typeCharacters(QPlainTextEdit *box, int count)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(box->document()->characterCount() / 2);
    box->setTextCursor(cursor);
    box->setFocus();
    QCoreApplication::processEvents();
    Keystrokes times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(box, Qt::Key_X);
        times.handled.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
        times.painted.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

DocumentRun documentOpenAndSave(const QString &path, const QString &savePath, bool measureKeys)
{
    DocumentRun run;
    StandInMainWindow mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    CDocument *doc = mainWindow.open(path);
    QCoreApplication::processEvents();
    run.open = double(timer.nsecsElapsed()) / 1e6;
    if (!doc)
        qFatal("the document did not open");

    timer.restart();
    if (!doc->SaveDoc(savePath))
        qFatal("the document did not save");
    run.save = double(timer.nsecsElapsed()) / 1e6;

    if (measureKeys) {
        run.keystrokes = typeCharacters(doc->SourceRTB(), 30);
        timer.restart();
        if (!doc->SaveDoc())
            qFatal("the edited document did not save");
        run.editedSave = double(timer.nsecsElapsed()) / 1e6;
    }
    delete doc;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;

    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("Tagloom.conf")));
    resetProgramWideValues();
    userBackColor = -1;
    userTextColor = -1;
    ScopedScriptedUi scripted;

    const QString path = dir.filePath(QStringLiteral("big.html"));
    {
        QFile file(path);
        const QByteArray html = makeBenchPage(megabytes * 1024 * 1024);
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    const QString small = dir.filePath(QStringLiteral("small.html"));
    {
        QFile file(small);
        const QByteArray html = makeBenchPage(2048);
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
            qFatal("cannot write %s", qPrintable(small));
    }
    const QString copy = dir.filePath(QStringLiteral("copy.html"));

    // Alternate the two, three rounds each, and keep the best of each.
    std::vector<double> baseline, open, save, total, editedSave;
    Keystrokes keys;
    for (int round = 0; round < 3; ++round) {
        baseline.push_back(baselineOpen(path));
        const DocumentRun run = documentOpenAndSave(path, copy, round == 0);
        open.push_back(run.open);
        save.push_back(run.save);
        total.push_back(run.open + run.save);
        if (round == 0) {
            editedSave.push_back(run.editedSave);
            keys = run.keystrokes;
        }
    }
    const Keystrokes smallKeys = [&] {
        StandInMainWindow mainWindow;
        mainWindow.show();
        CDocument *doc = mainWindow.open(small);
        const Keystrokes times = typeCharacters(doc->SourceRTB(), 30);
        delete doc;
        return times;
    }();

    std::printf("File: %lld MB of HTML (%lld bytes)\n", megabytes, QFile(path).size());
    std::printf("QFile::readAll + QPlainTextEdit::setPlainText: %8.1f ms\n", best(baseline));
    std::printf("Document open (OpenDoc):                      %8.1f ms\n", best(open));
    std::printf("Document save, unedited (SaveDoc):            %8.1f ms\n", best(save));
    std::printf("Document open + save:                         %8.1f ms\n", best(total));
    std::printf("Ratio (open + save) / toolkit:                %8.2f\n", best(total) / best(baseline));
    std::printf("Document save after typing (re-encoded):      %8.1f ms\n", editedSave.front());
    const auto report = [](const char *what, const std::vector<double> &times) {
        std::printf("%-46s median %6.3f ms, worst %6.3f ms\n", what, median(times),
                    *std::max_element(times.begin(), times.end()));
    };
    std::printf("Typing one character (30 keystrokes):\n");
    report("  large document, key handled:", keys.handled);
    report("  large document, key handled and repainted:", keys.painted);
    report("  2 KB document, key handled:", smallKeys.handled);
    report("  2 KB document, key handled and repainted:", smallKeys.painted);
    return 0;
}
