// A 50 MB HTML page opened and saved as a document, each against the
// toolkit alone doing the same work end to end, and the cost of typing one
// character into it. Rows:
//
//   open                the document opened (CDocument::OpenDoc) and its
//                       window painted / the file read (QFile::readAll),
//                       decoded (QString::fromUtf8) and put into a shown
//                       QPlainTextEdit that, like the document's box, does
//                       not wrap lines, painted
//   save after an edit  one key typed into the open document, then SaveDoc
//                       until the file is renamed / one key typed into the
//                       toolkit's box, then its text (toPlainText) encoded
//                       (toUtf8) and written through QSaveFile (written,
//                       synced, renamed)
//   save in place       the same with a page that has a second name, which
//                       the document writes in place (a synced copy of the
//                       old bytes and a journal entry first) / the toolkit's
//                       box writes over the file itself (QFile, cut to
//                       size, synced), with no copy
//   typing              one character typed in the middle of the text,
//                       handled, and handled and painted: the 50 MB
//                       document against a 2 KB one
//
// Every round opens both afresh; the figures are medians of the rounds'
// wall times (of 30 keys for typing).
//
// The page is UTF-8, or in the encoding named: latin1 (the same text in
// Latin-1), strays (UTF-8 with a stray byte every hundred lines, which the
// document keeps and the toolkit makes U+FFFD), utf16le or utf16be (with
// a byte-order mark); the toolkit decodes and encodes it with its own
// converter for that encoding.
//
// Usage: bench_document [rounds, default 5] [size in MB, default 50]
//                       [utf8|latin1|strays|utf16le|utf16be]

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
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// One key typed in the middle of the text, the box having the focus.
void typeInTheMiddle(QPlainTextEdit *box, Qt::Key key)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(box->document()->characterCount() / 2);
    box->setTextCursor(cursor);
    box->setFocus();
    QTest::keyClick(box, key);
    QCoreApplication::processEvents();
}

struct Run {
    double open = 0;
    double save = 0;
};

// The toolkit's converter for the page's encoding.
QStringConverter::Encoding g_encoding = QStringConverter::Utf8;

// The page in the encoding named.
QByteArray pageIn(const QByteArray &utf8, const QByteArray &kind)
{
    if (kind == "latin1") {
        g_encoding = QStringConverter::Latin1;
        return QString::fromUtf8(utf8).toLatin1();
    }
    if (kind == "strays") {
        QByteArray bytes;
        bytes.reserve(utf8.size() + utf8.size() / 4000);
        qsizetype lines = 0;
        for (const char c : utf8) {
            bytes += c;
            if (c == '\n' && ++lines % 100 == 0)
                bytes += '\xFF';
        }
        return bytes;
    }
    if (kind == "utf16le" || kind == "utf16be") {
        g_encoding = kind == "utf16le" ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        QStringEncoder encode(g_encoding, QStringConverter::Flag::WriteBom);
        return encode(QString::fromUtf8(utf8));
    }
    if (kind != "utf8")
        qFatal("unknown encoding %s", kind.constData());
    return utf8;
}

// The toolkit alone: read, decode, put into a shown box; then an edit and
// the box's text written back, through a new file or over the file itself.
Run toolkitRun(const QString &path, bool inPlace = false)
{
    Run run;
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.resize(800, 600);
    box.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QStringDecoder decode(g_encoding);
    box.setPlainText(decode(file.readAll()));
    QCoreApplication::processEvents();
    run.open = msSince(timer);

    typeInTheMiddle(&box, Qt::Key_Y);
    timer.restart();
    QStringEncoder encode(g_encoding, g_encoding == QStringConverter::Latin1 || g_encoding == QStringConverter::Utf8
                                          ? QStringConverter::Flag::Default
                                          : QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encode(box.toPlainText());
    if (inPlace) {
        QFile over(path);
        if (!over.open(QIODevice::ReadWrite) || over.write(bytes) != bytes.size() || !over.resize(bytes.size())
            || !over.flush() || ::fsync(over.handle()) != 0)
            qFatal("cannot write %s", qPrintable(path));
    } else {
        QSaveFile saved(path);
        if (!saved.open(QIODevice::WriteOnly) || saved.write(bytes) != bytes.size() || !saved.commit())
            qFatal("cannot write %s", qPrintable(path));
    }
    run.save = msSince(timer);
    return run;
}

struct Keystrokes {
    std::vector<double> handled;   // the key's events delivered and handled
    std::vector<double> painted;   // and the window repainted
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
        times.handled.push_back(msSince(timer));
        QCoreApplication::processEvents();
        times.painted.push_back(msSince(timer));
    }
    return times;
}

// The editor's document: opened, one key typed, saved; and, the first
// round, typed into.
Run documentRun(const QString &path, Keystrokes *keystrokes)
{
    Run run;
    StandInMainWindow mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    CDocument *doc = mainWindow.open(path);
    QCoreApplication::processEvents();
    run.open = msSince(timer);
    if (!doc)
        qFatal("the document did not open");

    typeInTheMiddle(doc->SourceRTB(), Qt::Key_Y);
    if (doc->IsSaved())
        qFatal("the key did not edit the document");
    timer.restart();
    if (!doc->SaveDoc())
        qFatal("the edited document did not save");
    run.save = msSince(timer);

    if (keystrokes)
        *keystrokes = typeCharacters(doc->SourceRTB(), 30);
    delete doc;
    return run;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void row(const char *work, const std::vector<double> &editor, const std::vector<double> &toolkit)
{
    std::printf("%-24s %10.1f ms %10.1f ms %7.2fx\n", work, median(editor), median(toolkit),
                median(editor) / median(toolkit));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    const qint64 megabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 50;
    const QByteArray kind = argc > 3 ? QByteArray(argv[3]) : QByteArray("utf8");

    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("Tagloom.conf")));
    resetProgramWideValues();
    userBackColor = -1;
    userTextColor = -1;
    ScopedScriptedUi scripted;

    const QByteArray html = pageIn(makeBenchPage(megabytes * 1024 * 1024), kind);
    const QString toolkitCopy = dir.filePath(QStringLiteral("toolkit.html"));
    const QString documentCopy = dir.filePath(QStringLiteral("document.html"));
    const QString small = dir.filePath(QStringLiteral("small.html"));
    writeFile(small, makeBenchPage(2048));

    // The two sides in turn, each round on a fresh copy of the page.
    std::vector<double> toolkitOpen, toolkitSave, documentOpen, documentSave, toolkitInPlace, documentInPlace;
    Keystrokes keys;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &path : {toolkitCopy, documentCopy}) {
            QFile::remove(path + QStringLiteral(".link"));
            writeFile(path, html);
        }
        const Run toolkit = toolkitRun(toolkitCopy);
        toolkitOpen.push_back(toolkit.open);
        toolkitSave.push_back(toolkit.save);
        const Run document = documentRun(documentCopy, round == 0 ? &keys : nullptr);
        documentOpen.push_back(document.open);
        documentSave.push_back(document.save);
        // Second names make both write in place.
        writeFile(toolkitCopy, html);
        writeFile(documentCopy, html);
        for (const QString &path : {toolkitCopy, documentCopy}) {
            if (::link(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".link")).constData()) != 0)
                qFatal("cannot link %s", qPrintable(path));
        }
        toolkitInPlace.push_back(toolkitRun(toolkitCopy, true).save);
        documentInPlace.push_back(documentRun(documentCopy, nullptr).save);
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    Keystrokes smallKeys;
    {
        StandInMainWindow mainWindow;
        mainWindow.show();
        CDocument *doc = mainWindow.open(small);
        smallKeys = typeCharacters(doc->SourceRTB(), 30);
        delete doc;
    }

    std::printf("%lld MB of HTML, %s (%lld bytes), medians of %d rounds, wall time\n", megabytes,
                kind.constData(), qint64(html.size()), rounds);
    std::printf("%-24s %13s %13s %8s\n", "work", "document", "toolkit", "ratio");
    row("open", documentOpen, toolkitOpen);
    row("save after an edit", documentSave, toolkitSave);
    row("save in place", documentInPlace, toolkitInPlace);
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
