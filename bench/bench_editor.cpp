// The editor against the toolkit's floor, side by side in one run: a
// minimal program that only reads a file into a shown QPlainTextEdit does
// the same work in the same process (or in a child process of the same
// kind, for memory), round after round, and the figures are medians. On a
// machine shared with other work only the ratios mean much.
//
//   open of 50 MB                       the editor's File > Open / the floor
//   memory, 10 documents of 5 MB        VmHWM and VmRSS of a fresh process each
//   CPU time per typed key, 50 MB       the process's CPU time over the
//                                       keys, each sent to the box and
//                                       painted before the next, divided by
//                                       their number; the floor's box has
//                                       the editor's font, size and no wrap,
//                                       and takes the same keys:
//                                         5 lines of 45 letters, each ended
//                                         by Return, typed at the start of
//                                         the text (230 keys; each line is
//                                         the widest until its Return
//                                         splits it);
//                                         200 keys typed as new lines of 40
//                                         after a line in the middle;
//                                         200 keys in one place, the caret
//                                         pushing the view sideways once
//                                         past its edge;
//                                       then a Return splitting the widest
//                                       line: its time and the memory it
//                                       keeps
//   save of 50 MB after an edit         Ctrl+S until the file is renamed, in
//                                       a fresh process (no save before it,
//                                       fresh memory) against a plain write
//                                       of the same bytes with fdatasync;
//                                       with its CPU time, its page faults,
//                                       and the text read out of the box by
//                                       a walk over its blocks and by one
//                                       copy (toRawText) in fresh memory
//   200 files of 20 KB                  in one File > Open
//   one line of 10 MB                   open, then 20 keys, each with its paint
//   1,000,000 characters on one line    CPU time per typed key after the
//                                       text was pasted into an empty file,
//                                       against the same keys in the same
//                                       text opened from a file (goal:
//                                       within 1.5x); and the paste itself
//
// Usage: bench_editor [rounds, default 5]
// (bench_editor --memory floor|editor <folder> and
//  bench_editor --save save|walk|copy <folder> are the child processes.)
//
// For a driver outside the process (bench/typing_peers.sh types through
// the X server into the editor, the bare box and a peer editor alike):
//   bench_editor --page <file> <megabytes>    writes the benchmark page
//   bench_editor --show editor|box <file>     shows the file, 1000 x 720,
//                                             and waits to be closed (the
//                                             box in the editor's font)

#include "BenchEditor.h"
#include "BenchGoal.h"
#include "BenchHtml.h"
#include "CDocument.h"
#include "DocumentText.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const int kSmallDocuments = 10;
const int kKeys = 200;
const char kLine[] = "lorem ipsum dolor sit amet consectetur adipis";
const int kLineKeys = 5 * sizeof kLine;  // five lines of 45 letters and their Return
const int kLongLineKeys = 20;
const qsizetype kPastedCharacters = 1000000;

// Minified HTML: one line of the size asked for.
QByteArray makeOneLine(qint64 bytes)
{
    QByteArray line;
    line.reserve(bytes);
    const QByteArray piece("<div class=\"c\"><span>caf\xC3\xA9 na\xC3\xAFve</span><a href=\"/x\">link</a></div>");
    while (line.size() + piece.size() <= bytes)
        line += piece;
    return line;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// What this machine takes to give a process 100 MB of fresh memory: each
// page touched for the first time.
double firstTouchOf100Mb()
{
    const size_t size = size_t(100) << 20;
    void *mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        qFatal("cannot map 100 MB");
    volatile char *memory = static_cast<char *>(mapped);
    QElapsedTimer timer;
    timer.start();
    for (size_t at = 0; at < size; at += 4096)
        memory[at] = char(at);
    const double ms = msSince(timer);
    ::munmap(mapped, size);
    return ms;
}

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The floor: a shown box, then the file read and put in. Where keys are
// typed into it, it has the font and the size of the editor's source box.
struct FloorBox {
    QPlainTextEdit box;
    explicit FloorBox(const QFont &font = QFont(), const QSize &size = QSize(800, 600))
    {
        box.setLineWrapMode(QPlainTextEdit::NoWrap);
        box.setFont(font);
        box.resize(size);
        box.show();
        settle();
    }
    void load(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        box.setPlainText(QString::fromUtf8(file.readAll()));
    }
};

// Counts the layout passes a widget is asked for.
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

// Return pressed after keys typed in one place, where the line is the
// widest of the text: the toolkit then measures every line again to find
// the new widest. Wall time in ms and the memory it keeps, in MB.
std::pair<double, double> splitWidestLine(QPlainTextEdit *box)
{
    const double rssBefore = ownMemory().rssMb;
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    const double ms = msSince(timer);
    return {ms, ownMemory().rssMb - rssBefore};
}

struct Typing {
    double cpuPerKey = 0;     // ms
    double worstWall = 0;     // ms, one key with its paint
    double medianWall = 0;
};

// How the keys go in: lines of kLine, each ended by Return, at the start
// of the text (as a user who opens a page and writes at its top); new
// lines of 40 letters and blanks after a line in the middle; or all at the
// start of that line, so that it outgrows the view (each key from then on
// scrolls it sideways) and becomes the widest.
enum class KeyPattern { LinesAtStart, Lines, OnePlace };

// Keys typed, each handled and painted; a key that takes longer than
// `giveUpMs` ends the typing (an editor that hangs).
Typing typeKeys(QPlainTextEdit *box, int count, KeyPattern pattern, double giveUpMs = 1e9)
{
    QTextCursor cursor = box->textCursor();
    if (pattern == KeyPattern::LinesAtStart) {
        cursor.setPosition(0);
    } else {
        cursor.setPosition(box->document()->characterCount() / 2);
        cursor.movePosition(pattern == KeyPattern::Lines ? QTextCursor::EndOfBlock : QTextCursor::StartOfBlock);
    }
    box->setTextCursor(cursor);
    box->setFocus();
    settle();
    const char letters[] = "lorem ipsum dolor sit amet";
    std::vector<double> walls;
    const double cpuStart = cpuMs();
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (pattern == KeyPattern::LinesAtStart && i % int(sizeof kLine) == int(sizeof kLine) - 1)
            QTest::keyClick(box, Qt::Key_Return);
        else if (pattern == KeyPattern::LinesAtStart)
            QTest::keyClick(box, kLine[i % sizeof kLine]);
        else if (pattern == KeyPattern::Lines && i % 41 == 0)
            QTest::keyClick(box, Qt::Key_Return);
        else if (pattern == KeyPattern::Lines)
            QTest::keyClick(box, letters[(i % 41 - 1) % (sizeof letters - 1)]);
        else
            QTest::keyClick(box, Qt::Key_X);
        QCoreApplication::processEvents();
        walls.push_back(msSince(timer));
        if (walls.back() > giveUpMs)
            break;
    }
    Typing typing;
    typing.cpuPerKey = (cpuMs() - cpuStart) / double(walls.size());
    typing.medianWall = median(walls);
    typing.worstWall = *std::max_element(walls.begin(), walls.end());
    return typing;
}

// The same bytes as the document's file, written plainly and put on the disk.
double plainWrite(const QString &path, const QByteArray &bytes)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fdatasync(file.handle()) != 0)
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    return msSince(timer);
}

int memoryChild(const QString &kind, const QString &folder)
{
    std::vector<std::unique_ptr<FloorBox>> floors;
    std::unique_ptr<Editor> editor;
    if (kind == QLatin1String("editor"))
        editor = std::make_unique<Editor>(folder);
    for (int i = 0; i < kSmallDocuments; ++i) {
        const QString path = folder + QStringLiteral("/small%1.html").arg(i);
        if (editor) {
            editor->open(path);
        } else {
            floors.push_back(std::make_unique<FloorBox>());
            floors.back()->load(path);
        }
        settle();
    }
    const Memory memory = ownMemory();
    std::printf("%.1f %.1f\n", memory.hwmMb, memory.rssMb);
    std::fflush(stdout);
    // The process ends here: tearing down is no part of the figure.
    ::_exit(0);
}

// In a fresh process: the 50 MB page opened and edited by one key, then
// `what`: "save" Ctrl+S, timed to the file renamed, then a plain write of
// the saved bytes with fdatasync; "walk" or "copy" the text read out of
// the box block by block, or as one copy. Prints the figures of what it
// timed: wall ms, CPU ms, page faults (and for "save" the plain write's
// wall ms).
int saveChild(const QString &what, const QString &folder)
{
    const QString big = folder + QStringLiteral("/big.html");
    const QString saved = folder + QStringLiteral("/saved.html");
    const QString plain = folder + QStringLiteral("/plain.html");
    QFile::remove(saved);
    if (!QFile::copy(big, saved))
        qFatal("cannot copy %s", qPrintable(big));
    Editor editor(folder);
    CDocument *doc = editor.open(saved);
    QPlainTextEdit *box = doc->SourceRTB();
    box->setFocus();
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(box->document()->characterCount() / 2);
    box->setTextCursor(cursor);
    QTest::keyClick(box, Qt::Key_Y);
    settle();
    if (doc->IsSaved())
        qFatal("the key did not edit the document");

    const double cpuStart = cpuMs();
    const long faultsStart = pageFaults();
    QElapsedTimer timer;
    timer.start();
    qsizetype length = 0;
    if (what == QLatin1String("save")) {
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    } else if (what == QLatin1String("walk")) {
        for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next())
            length += block.text().size() + 1;
    } else {
        length = box->document()->toRawText().size();
    }
    const double ms = msSince(timer);
    const double cpu = cpuMs() - cpuStart;
    const long faults = pageFaults() - faultsStart;
    double plainMs = 0;
    if (what == QLatin1String("save")) {
        if (!doc->IsSaved())
            qFatal("Ctrl+S did not save the document");
        QFile file(saved);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(saved));
        plainMs = plainWrite(plain, file.readAll());
    } else if (length < 1000) {
        qFatal("the text was not read");
    }
    std::printf("%.2f %.2f %ld %.2f\n", ms, cpu, faults, plainMs);
    std::fflush(stdout);
    ::_exit(0);
}

// The figures a save child printed.
QList<double> figuresOfSaveChild(const QString &what, const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save"), what, folder});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("the %s run failed", qPrintable(what));
    QList<double> figures;
    for (const QByteArray &word : child.readAllStandardOutput().trimmed().split(' '))
        figures << word.toDouble();
    if (figures.size() != 4)
        qFatal("the %s run printed nothing", qPrintable(what));
    return figures;
}

Memory memoryOfChild(const QString &kind, const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), kind, folder});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("the %s memory run failed", qPrintable(kind));
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2)
        qFatal("the %s memory run printed nothing", qPrintable(kind));
    return Memory{words.at(0).toDouble(), words.at(1).toDouble()};
}

// A figure beside the floor's, with their ratio unless `ratio` is false
// (where the floor's figure is near nothing), and its goal: a ratio's goal
// is met by the ratio, another by the editor's figure.
void row(const char *work, double editor, double floor, const char *unit, const BenchGoal &goal = {},
         bool ratio = true)
{
    const std::string aim = goal.text(goal.isRatio() ? editor / floor : editor);
    if (floor > 0 && ratio)
        std::printf("%-44s %10.1f %10.1f %-4s %7.2fx  %s\n", work, editor, floor, unit, editor / floor, aim.c_str());
    else if (!ratio)
        std::printf("%-44s %10.1f %10.1f %-4s %8s  %s\n", work, editor, floor, unit, "", aim.c_str());
    else
        std::printf("%-44s %10.1f %10s %-4s %8s  %s\n", work, editor, "-", unit, "", aim.c_str());
}

// The editor or the bare box with the file, shown until it is closed.
int showForTyping(const QString &kind, const QString &path)
{
    QTemporaryDir folder;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<FloorBox> floor;
    QWidget *window = nullptr;
    if (kind == QLatin1String("editor")) {
        editor = std::make_unique<Editor>(folder.path());
        editor->open(path);
        window = editor->w;
    } else {
        // The font of the editor's source boxes.
        floor = std::make_unique<FloorBox>(QFontDatabase::systemFont(QFontDatabase::FixedFont), QSize(1000, 720));
        floor->load(path);
        window = &floor->box;
    }
    window->setWindowTitle(QStringLiteral("typing-%1").arg(kind));
    window->resize(1000, 720);
    settle();
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--memory")
        return memoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--save")
        return saveChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--page") {
        writeFile(QString::fromLocal8Bit(argv[2]), makeBenchPage(QByteArray(argv[3]).toLongLong() * 1024 * 1024));
        return 0;
    }
    if (argc == 4 && QByteArray(argv[1]) == "--show")
        return showForTyping(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;

    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.html"));
    writeFile(big, makeBenchPage(50 * 1024 * 1024));
    for (int i = 0; i < kSmallDocuments; ++i)
        writeFile(dir.filePath(QStringLiteral("small%1.html").arg(i)), makeBenchPage(5 * 1024 * 1024));
    const QString longLine = dir.filePath(QStringLiteral("oneline.html"));
    writeFile(longLine, makeOneLine(10 * 1024 * 1024));
    const QString plainCopy = dir.filePath(QStringLiteral("plain.html"));
    // The text that is pasted, and the same text as a file.
    const QString pasted = QString::fromUtf8(makeOneLine(2 * kPastedCharacters)).left(kPastedCharacters);
    const QString pastedAsFile = dir.filePath(QStringLiteral("pasted.html"));
    writeFile(pastedAsFile, pasted.toUtf8());
    const QString emptyFile = dir.filePath(QStringLiteral("empty.html"));
    writeFile(emptyFile, QByteArray());
    QStringList manyFiles;
    for (int i = 0; i < 200; ++i) {
        manyFiles << dir.filePath(QStringLiteral("many/page%1.html").arg(i));
        if (i == 0)
            QDir().mkpath(dir.filePath(QStringLiteral("many")));
        writeFile(manyFiles.last(), makeBenchPage(20 * 1024));
    }

    // The font and size of the editor's source box, for the floor that
    // takes the same keys.
    QFont sourceFont;
    QSize sourceSize;
    {
        Editor editor(dir.path());
        const QPlainTextEdit *box = editor.open(manyFiles.first())->SourceRTB();
        settle();
        sourceFont = box->font();
        sourceSize = box->size();
    }

    std::vector<double> floorOpen, editorOpen, floorHwm, floorRss, editorHwm, editorRss, floorKey, editorKey,
        floorKeyAtStart, editorKeyAtStart,
        floorKeyOnePlace, editorKeyOnePlace, floorSplit, editorSplit, floorSplitMb, editorSplitMb,
        plainSave, editorSave, saveFaults, firstTouch, editorSaveCpu, walkRead, copyRead, replaceSave,
        layoutsPerKey, lineOpen, lineKeyWorst, lineKeyMedian, manyOpen, openedKey, pastedKey, pasteMs;
    for (int round = 0; round < rounds; ++round) {
        // ---- 50 MB: open and type ----
        {
            FloorBox floor(sourceFont, sourceSize);
            QElapsedTimer timer;
            timer.start();
            floor.load(big);
            settle();
            floorOpen.push_back(msSince(timer));
            floorKeyAtStart.push_back(typeKeys(&floor.box, kLineKeys, KeyPattern::LinesAtStart).cpuPerKey);
            floorKey.push_back(typeKeys(&floor.box, kKeys, KeyPattern::Lines).cpuPerKey);
            floorKeyOnePlace.push_back(typeKeys(&floor.box, kKeys, KeyPattern::OnePlace).cpuPerKey);
            const auto split = splitWidestLine(&floor.box);
            floorSplit.push_back(split.first);
            floorSplitMb.push_back(split.second);
        }
        {
            Editor editor(dir.path());
            CDocument *doc = editor.timedOpen(big, editorOpen);
            LayoutRequests layouts(editor.w);
            editorKeyAtStart.push_back(typeKeys(doc->SourceRTB(), kLineKeys, KeyPattern::LinesAtStart).cpuPerKey);
            editorKey.push_back(typeKeys(doc->SourceRTB(), kKeys, KeyPattern::Lines).cpuPerKey);
            layoutsPerKey.push_back(double(layouts.count) / (kLineKeys + kKeys));
            editorKeyOnePlace.push_back(typeKeys(doc->SourceRTB(), kKeys, KeyPattern::OnePlace).cpuPerKey);
            const auto split = splitWidestLine(doc->SourceRTB());
            editorSplit.push_back(split.first);
            editorSplitMb.push_back(split.second);
        }
        // ---- 50 MB: Ctrl+S after an edit, each in a fresh process ----
        {
            const QList<double> save = figuresOfSaveChild(QStringLiteral("save"), dir.path());
            editorSave.push_back(save[0]);
            editorSaveCpu.push_back(save[1]);
            saveFaults.push_back(save[2]);
            plainSave.push_back(save[3]);
            walkRead.push_back(figuresOfSaveChild(QStringLiteral("walk"), dir.path())[0]);
            copyRead.push_back(figuresOfSaveChild(QStringLiteral("copy"), dir.path())[0]);
            QFile file(big);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(big));
            const QByteArray bytes = file.readAll();
            QElapsedTimer timer;
            timer.start();
            if (!saveWholeFile(plainCopy, bytes))
                qFatal("cannot save %s", qPrintable(plainCopy));
            replaceSave.push_back(msSince(timer));
        }

        firstTouch.push_back(firstTouchOf100Mb());

        // ---- 10 documents of 5 MB, each in a fresh process ----
        const Memory floorMemory = memoryOfChild(QStringLiteral("floor"), dir.path());
        const Memory editorMemory = memoryOfChild(QStringLiteral("editor"), dir.path());
        floorHwm.push_back(floorMemory.hwmMb);
        floorRss.push_back(floorMemory.rssMb);
        editorHwm.push_back(editorMemory.hwmMb);
        editorRss.push_back(editorMemory.rssMb);

        // ---- 200 files of 20 KB in one File > Open ----
        {
            Editor editor(dir.path());
            QElapsedTimer timer;
            timer.start();
            editor.openThroughTheDialog(manyFiles);
            settle();
            manyOpen.push_back(msSince(timer));
        }

        // ---- One line of 10 MB ----
        {
            Editor editor(dir.path());
            CDocument *doc = editor.timedOpen(longLine, lineOpen);
            const Typing typing = typeKeys(doc->SourceRTB(), kLongLineKeys, KeyPattern::OnePlace, 5000);
            lineKeyWorst.push_back(typing.worstWall);
            lineKeyMedian.push_back(typing.medianWall);
        }
        // ---- 1,000,000 characters: opened from a file, and pasted ----
        {
            Editor editor(dir.path());
            CDocument *doc = editor.open(pastedAsFile);
            settle();
            openedKey.push_back(typeKeys(doc->SourceRTB(), kKeys, KeyPattern::OnePlace, 5000).cpuPerKey);
        }
        {
            Editor editor(dir.path());
            CDocument *doc = editor.open(emptyFile);
            QGuiApplication::clipboard()->setText(pasted);
            settle();
            QElapsedTimer timer;
            timer.start();
            editor.w->action(QStringLiteral("mnuEdit_Paste"))->trigger();
            settle();
            pasteMs.push_back(msSince(timer));
            if (fileTextLength(doc->SourceRTB()->document()) != kPastedCharacters)
                qFatal("Edit > Paste did not paste the text");
            pastedKey.push_back(typeKeys(doc->SourceRTB(), kKeys, KeyPattern::OnePlace, 5000).cpuPerKey);
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }

    std::printf("%d rounds, medians; the floor is a shown QPlainTextEdit given the file (for the keys, with the\n"
                "editor's font and size); CPU per key is the process's CPU time over the keys, each painted\n\n",
                rounds);
    std::printf("%-44s %10s %10s %-4s %8s  %s\n", "work", "editor", "floor", "", "ratio", "goal");
    row("open 50 MB", median(editorOpen), median(floorOpen), "ms");
    row("memory, 10 x 5 MB, VmHWM", median(editorHwm), median(floorHwm), "MB");
    row("memory, 10 x 5 MB, VmRSS", median(editorRss), median(floorRss), "MB", BenchGoal{1.3});
    // Microseconds: a key takes a fraction of a millisecond.
    row("CPU per typed key, 50 MB, lines at its start", 1000 * median(editorKeyAtStart),
        1000 * median(floorKeyAtStart), "us", BenchGoal{1, "x", "FeatherPad: typing_peers.sh"});
    row("  lines of text in the middle", 1000 * median(editorKey), 1000 * median(floorKey), "us",
        BenchGoal{1000, "us"});
    row("  typed in one place, the view scrolling", 1000 * median(editorKeyOnePlace), 1000 * median(floorKeyOnePlace),
        "us");
    row("  then Return, splitting the widest line", median(editorSplit), median(floorSplit), "ms");
    row("  the memory that Return keeps", median(editorSplitMb), median(floorSplitMb), "MB", {}, false);
    row("main-window layout requests per key", median(layoutsPerKey), 0, "");
    row("Ctrl+S of 50 MB after an edit / plain write", median(editorSave), median(plainSave), "ms", BenchGoal{1.5});
    row("  its CPU time", median(editorSaveCpu), 0, "ms");
    row("  its page faults (thousands)", median(saveFaults) / 1000, 0, "");
    row("  the text read out: a walk over blocks", median(walkRead), 0, "ms");
    row("  the text read out: one copy (toRawText)", median(copyRead), 0, "ms");
    row("  this machine: 100 MB of fresh memory", median(firstTouch), 0, "ms");
    row("  the bytes through a temporary file", median(replaceSave), median(plainSave), "ms", {}, false);
    row("200 files of 20 KB in one File > Open", median(manyOpen), 0, "ms");
    row("one 10 MB line: open", median(lineOpen), 0, "ms", BenchGoal{1000, "ms"});
    row("one 10 MB line: worst of 20 keys", median(lineKeyWorst), 0, "ms", BenchGoal{50, "ms"});
    row("one 10 MB line: median of 20 keys", median(lineKeyMedian), 0, "ms");
    // Against the same text opened from a file, not against the floor.
    row("CPU per key, 1,000,000 chars pasted / opened", 1000 * median(pastedKey), 1000 * median(openedKey), "us",
        BenchGoal{1.5});
    row("  the paste of 1,000,000 chars", median(pasteMs), 0, "ms");
    return 0;
}
