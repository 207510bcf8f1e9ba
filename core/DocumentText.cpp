#include "DocumentText.h"

#include "DocumentPieces.h"

#include "LineBreakTracker.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <optional>

namespace {

const std::vector<qsizetype> &noWraps()
{
    static const std::vector<qsizetype> none;
    return none;
}

const std::vector<qsizetype> &wrapsOf(const QTextDocument *document)
{
    const LineBreakTracker *tracker = LineBreakTracker::of(document);
    return tracker ? tracker->breaks().wraps() : noWraps();
}

// The characters Qt's text document makes a line break of.
bool breaksBlock(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

qsizetype countBlockBreaks(const QString &text)
{
    return std::count_if(text.begin(), text.end(), breaksBlock);
}

// Writes the file text of the box's characters [boxFrom, boxTo) to `out`,
// read where the document keeps them: a block end is "\n" unless it is a
// cut. Returns how many characters that text has; past `room` of them
// nothing is written (positions that do not match the document).
qsizetype readFileText(const QTextDocument *document, qsizetype boxFrom, qsizetype boxTo,
                       const std::vector<qsizetype> &cuts, QChar *out, qsizetype room)
{
    auto cut = std::lower_bound(cuts.begin(), cuts.end(), boxFrom);
    qsizetype written = 0;
    qsizetype at = boxFrom;  // where the piece starts in the box
    const auto put = [&](const QChar *from, qsizetype size) {
        if (written + size <= room)
            std::copy(from, from + size, out + written);
        written += size;
    };
    readDocumentPieces(document, int(boxFrom), int(boxTo), [&](QStringView piece) {
        const QChar *const data = piece.data();
        const qsizetype size = piece.size();
        // The block ends are found by Qt's string search, which looks at
        // many characters at a time.
        for (qsizetype i = 0; i < size;) {
            const qsizetype found = size - i == 1 && data[i] == QChar::ParagraphSeparator
                                        ? 0
                                        : QStringView(data + i, size - i).indexOf(QChar::ParagraphSeparator);
            const qsizetype end = found < 0 ? size : i + found;
            put(data + i, end - i);
            if (end == size)
                break;
            while (cut != cuts.end() && *cut < at + end)
                ++cut;
            if (cut == cuts.end() || *cut != at + end) {
                const QChar lineEnd = QLatin1Char('\n');
                put(&lineEnd, 1);
            }
            i = end + 1;
        }
        at += size;
    });
    return written;
}

// Takes the cuts out of box text that starts at box position `from`, and
// writes its other block ends as "\n", in place.
void toFileText(QString &text, qsizetype from, const std::vector<qsizetype> &cuts)
{
    auto cut = std::lower_bound(cuts.begin(), cuts.end(), from);
    QChar *data = text.data();
    const qsizetype size = text.size();
    // The block ends are found with the string search of Qt, which looks at
    // many characters at a time; the text between them moves only once a
    // cut has been taken out before it.
    qsizetype kept = 0;
    for (qsizetype i = 0;;) {
        const qsizetype found = QStringView(data + i, size - i).indexOf(QChar::ParagraphSeparator);
        const qsizetype end = found < 0 ? size : i + found;
        if (kept != i)
            std::copy(data + i, data + end, data + kept);
        kept += end - i;
        if (end == size)
            break;
        while (cut != cuts.end() && *cut < from + end)
            ++cut;
        if (cut == cuts.end() || *cut != from + end)
            data[kept++] = QLatin1Char('\n');
        i = end + 1;
    }
    text.truncate(kept);
}

} // namespace

// ---- Positions ----

TextPositions::TextPositions(const QTextDocument *document) : m_boxLength(document->characterCount() - 1)
{
    const std::vector<qsizetype> &wraps = wrapsOf(document);
    m_cuts.reserve(wraps.size());
    for (const qsizetype wrap : wraps) {
        const QTextBlock block = document->findBlockByNumber(int(wrap));
        if (block.isValid())
            m_cuts.push_back(block.position() + block.length() - 1);
    }
}

qsizetype TextPositions::cutsBefore(qsizetype filePosition, CutSide side) const
{
    // Cut j stands at file position cuts[j] - j, which never falls.
    qsizetype low = 0;
    qsizetype high = qsizetype(m_cuts.size());
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        const qsizetype at = m_cuts[size_t(mid)] - mid;
        if (at < filePosition || (side == CutSide::After && at == filePosition))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

qsizetype TextPositions::toBox(qsizetype filePosition, CutSide side) const
{
    filePosition = qBound(qsizetype(0), filePosition, fileLength());
    return filePosition + cutsBefore(filePosition, side);
}

qsizetype TextPositions::toFile(qsizetype boxPosition) const
{
    boxPosition = qBound(qsizetype(0), boxPosition, m_boxLength);
    return boxPosition - (std::lower_bound(m_cuts.begin(), m_cuts.end(), boxPosition) - m_cuts.begin());
}

// ---- Reading ----

namespace {

// Stretches of text this long or longer are read by several threads.
// A shorter one is read sooner by the thread that then searches it: the
// text is still in that processor's cache.
constexpr qsizetype kSharedReading = 1 << 21;

// The file text of the box's characters [boxFrom, boxTo), read in runs of
// whole blocks by worker threads while this thread, which alone may change
// the document, waits: most of the reading is the first touch of the
// result's fresh memory, which threads share out well. Each run is written
// straight to its place in the result. An empty optional where a run is
// not as long as the positions say.
std::optional<QString> fileTextShared(const QTextDocument *document, const TextPositions &positions,
                                      qsizetype boxFrom, qsizetype boxTo)
{
    const int runs = qBound(2, QThread::idealThreadCount(), 8);
    struct Run {
        qsizetype boxFrom = 0;
        qsizetype boxTo = 0;
        qsizetype fileFrom = 0;
        qsizetype fileTo = 0;
    };
    std::vector<Run> parts;
    const qsizetype fileFrom = positions.toFile(boxFrom);
    qsizetype from = boxFrom;
    for (int i = 1; i <= runs && from < boxTo; ++i) {
        // Runs end where blocks start: no run splits a character.
        qsizetype to = boxTo;
        if (i < runs) {
            const QTextBlock block = document->findBlock(int(boxFrom + (boxTo - boxFrom) / runs * i));
            to = qBound(from, qsizetype(block.position()), boxTo);
        }
        if (to == from)
            continue;
        Run run;
        run.boxFrom = from;
        run.boxTo = to;
        run.fileFrom = positions.toFile(from) - fileFrom;
        run.fileTo = positions.toFile(to) - fileFrom;
        parts.push_back(std::move(run));
        from = to;
    }
    QString text(positions.toFile(boxTo) - fileFrom, Qt::Uninitialized);
    QChar *out = text.data();
    std::atomic<bool> failed = false;
    const auto read = [&](const Run &run) {
        // A run that does not fill its place exactly: the caller then
        // reads the whole range by itself.
        const qsizetype room = run.fileTo - run.fileFrom;
        if (readFileText(document, run.boxFrom, run.boxTo, positions.cuts(), out + run.fileFrom, room) != room)
            failed = true;
    };
    // The program's pool keeps its threads between reads: starting a
    // thread costs more here than reading a run. A run no thread is free
    // for is read by this one.
    QThreadPool *pool = QThreadPool::globalInstance();
    QSemaphore done;
    int started = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
        const Run &run = parts[i];
        if (pool->tryStart([&read, &run, &done] {
                read(run);
                done.release();
            }))
            ++started;
        else
            read(run);
    }
    if (!parts.empty())
        read(parts.front());
    done.acquire(started);
    if (failed)
        return std::nullopt;
    return text;
}

} // namespace

QString fileText(const QTextDocument *document)
{
    // Every character as typed (toPlainText() would turn no-break spaces
    // into blanks); only the block ends stand for line breaks.
    const TextPositions positions(document);
    return fileTextRange(document, positions, 0, positions.fileLength());
}

QString fileText(const QPlainTextEdit *box)
{
    return fileText(box->document());
}

QString fileText(const QTextDocument *document, const LetEventsRun &letEventsRun)
{
    if (!letEventsRun)
        return fileText(document);
    // Read a piece at a time, the window painting between pieces.
    constexpr qsizetype kPiece = 1 << 20;
    const TextPositions positions(document);
    QString text;
    text.reserve(positions.fileLength());
    QElapsedTimer stretch;
    stretch.start();
    for (qsizetype from = 0; from < positions.fileLength(); from += kPiece) {
        text += fileTextRange(document, positions, from, qMin(positions.fileLength(), from + kPiece));
        if (stretch.elapsed() >= kWriteStretchMs) {
            if (!letEventsRun())
                return QString();
            stretch.restart();
        }
    }
    return text;
}

qsizetype fileTextLength(const QTextDocument *document)
{
    return document->characterCount() - 1 - qsizetype(wrapsOf(document).size());
}

QString fileTextRange(const QTextDocument *document, const TextPositions &positions, qsizetype from, qsizetype to)
{
    if (from >= to)
        return QString();
    const qsizetype boxFrom = positions.toBox(from, CutSide::After);
    const qsizetype boxTo = positions.toBox(to, CutSide::Before);
    if (boxTo - boxFrom >= kSharedReading) {
        if (std::optional<QString> text = fileTextShared(document, positions, boxFrom, boxTo))
            return std::move(*text);
    }
    QString text(boxTo - boxFrom, Qt::Uninitialized);
    text.truncate(readFileText(document, boxFrom, boxTo, positions.cuts(), text.data(), text.size()));
    return text;
}

FileRange fileSelection(const QPlainTextEdit *box)
{
    const QTextCursor cursor = box->textCursor();
    if (!cursor.hasSelection()) {
        const qsizetype at = wrapsOf(box->document()).empty()
                                 ? cursor.position()
                                 : TextPositions(box->document()).toFile(cursor.position());
        return {at, at};
    }
    const TextPositions positions(box->document());
    return {positions.toFile(cursor.selectionStart()), positions.toFile(cursor.selectionEnd())};
}

QString selectedFileText(const QPlainTextEdit *box)
{
    const QTextCursor cursor = box->textCursor();
    QString text = cursor.selectedText();
    const QTextDocument *document = box->document();
    const std::vector<qsizetype> &wraps = wrapsOf(document);
    if (wraps.empty()) {
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }
    toFileText(text, cursor.selectionStart(), TextPositions(document).cuts());
    return text;
}

void selectFileRange(QPlainTextEdit *box, qsizetype from, qsizetype to)
{
    const TextPositions positions(box->document());
    const qsizetype boxFrom = positions.toBox(from, CutSide::After);
    const qsizetype boxTo = to == from ? boxFrom : positions.toBox(to, CutSide::Before);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(int(boxFrom));
    cursor.setPosition(int(boxTo), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// ---- Writing ----

void LineEditMerger::add(qsizetype from, qsizetype to, QStringView replacement)
{
    // Edits close together on one line go in one; a long gap is not worth
    // writing again.
    if (m_open) {
        FileEdit &last = m_edits.back();
        const QStringView gap = m_text.sliced(last.to, from - last.to);
        if (gap.size() <= kLongestMergedGap && !gap.contains(QLatin1Char('\n'))) {
            last.text += gap;
            last.text += replacement;
            last.to = to;
            return;
        }
    }
    m_edits.push_back({from, to, replacement.toString()});
    m_open = true;
}

std::vector<FileEdit> LineEditMerger::take()
{
    m_open = false;
    return std::move(m_edits);
}

std::vector<FileEdit> composeEdits(const std::vector<FileEdit> &steps)
{
    // Few steps (a dialog's handful of tags): each is placed among the
    // edits so far, taking in those it touches.
    std::vector<FileEdit> placed;
    for (const FileEdit &step : steps) {
        const qsizetype from = step.from;
        const qsizetype to = step.to;
        qsizetype shift = 0;
        size_t first = placed.size();
        size_t last = placed.size();
        qsizetype firstStart = 0;
        qsizetype lastStart = 0;
        qsizetype shiftBefore = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            const FileEdit &edit = placed[i];
            const qsizetype start = edit.from + shift;
            const qsizetype end = start + edit.text.size();
            if (end < from)
                shiftBefore = shift + edit.text.size() - (edit.to - edit.from);
            if (end >= from && start <= to) {
                if (first == placed.size()) {
                    first = i;
                    firstStart = start;
                }
                last = i;
                lastStart = start;
            }
            shift += edit.text.size() - (edit.to - edit.from);
        }
        if (first == placed.size()) {
            FileEdit edit{from - shiftBefore, to - shiftBefore, step.text};
            const auto at = std::find_if(placed.begin(), placed.end(),
                                         [&](const FileEdit &e) { return e.from >= edit.from; });
            placed.insert(at, std::move(edit));
            continue;
        }
        const FileEdit &head = placed[first];
        const FileEdit &tail = placed[last];
        const qsizetype lastEnd = lastStart + tail.text.size();
        FileEdit merged;
        merged.from = from < firstStart ? head.from - (firstStart - from) : head.from;
        merged.to = to > lastEnd ? tail.to + (to - lastEnd) : tail.to;
        merged.text = (from > firstStart ? head.text.left(from - firstStart) : QString()) + step.text
                      + (to < lastEnd ? tail.text.mid(to - lastStart) : QString());
        placed.erase(placed.begin() + qsizetype(first), placed.begin() + qsizetype(last) + 1);
        placed.insert(placed.begin() + qsizetype(first), std::move(merged));
    }
    return placed;
}

namespace {

// One change of the box: [from, to) of its text before the write becomes
// the text (none: nothing).
struct BoxEdit {
    qsizetype from;
    qsizetype to;
    const QString *text;
    // Within one block of the box, which it cannot make longer than the
    // limit: no line break to count, no block to cut again.
    bool short_ = false;
};

// The edits that fall in one block of the box become one: the toolkit takes
// in a few larger edits much faster than many small ones, and each line
// break outside them stays untouched. The merged texts are kept in `texts`.
std::vector<BoxEdit> mergeWithinBlocks(const QTextDocument *document, const std::vector<BoxEdit> &edits,
                                       std::deque<QString> &texts, const std::function<bool()> &now)
{
    std::vector<BoxEdit> merged;
    merged.reserve(edits.size());
    QTextBlock block = document->findBlock(int(edits.front().from));
    // A block's position is a walk up the document's tree: the blocks are
    // walked in order instead, each starting where the one before ends.
    qsizetype blockStart = block.position();
    size_t i = 0;
    while (i < edits.size()) {
        if (i % 1024 == 0 && !now())
            return {};
        const BoxEdit &edit = edits[i];
        while (block.isValid() && blockStart + block.length() - 1 < edit.from) {
            blockStart += block.length();
            block = block.next();
        }
        const qsizetype blockEnd = blockStart + block.length() - 1;
        const bool textBreaks = edit.text && std::any_of(edit.text->begin(), edit.text->end(), breaksBlock);
        if (!block.isValid() || edit.to > blockEnd || textBreaks) {
            merged.push_back(edit);
            ++i;
            continue;
        }
        size_t last = i;
        qsizetype growth = (edit.text ? edit.text->size() : 0) - (edit.to - edit.from);
        while (last + 1 < edits.size()) {
            const BoxEdit &next = edits[last + 1];
            if (next.to > blockEnd || (next.text && std::any_of(next.text->begin(), next.text->end(), breaksBlock)))
                break;
            growth += (next.text ? next.text->size() : 0) - (next.to - next.from);
            ++last;
        }
        const bool fits = block.length() - 1 + growth <= kDisplayLineLimit;
        if (last == i) {
            merged.push_back({edit.from, edit.to, edit.text, fits});
            ++i;
            continue;
        }
        const QString blockText = block.text();
        const qsizetype base = blockStart;
        QString &text = texts.emplace_back();
        for (size_t k = i; k <= last; ++k) {
            if (k > i)
                text += QStringView(blockText).sliced(edits[k - 1].to - base, edits[k].from - edits[k - 1].to);
            if (edits[k].text)
                text += *edits[k].text;
        }
        merged.push_back({edit.from, edits[last].to, &text, fits});
        i = last + 1;
    }
    return merged;
}

// The box edits of the file's edits: a cut inside an edited stretch stays,
// the new text going before the first one and the old text after it going
// too.
std::vector<BoxEdit> boxEdits(const std::vector<FileEdit> &edits, const TextPositions &positions)
{
    std::vector<BoxEdit> result;
    result.reserve(edits.size());
    const std::vector<qsizetype> &cuts = positions.cuts();
    if (cuts.empty()) {
        for (const FileEdit &edit : edits)
            result.push_back({edit.from, qMax(edit.from, edit.to), &edit.text});
        return result;
    }
    for (const FileEdit &edit : edits) {
        const qsizetype from = positions.toBox(edit.from, CutSide::After);
        const qsizetype to = edit.to <= edit.from ? from : positions.toBox(edit.to, CutSide::Before);
        auto cut = std::lower_bound(cuts.begin(), cuts.end(), from);
        qsizetype pieceEnd = cut != cuts.end() && *cut < to ? *cut : to;
        result.push_back({from, pieceEnd, &edit.text});
        for (; cut != cuts.end() && *cut < to; ++cut) {
            const qsizetype pieceStart = *cut + 1;
            pieceEnd = cut + 1 != cuts.end() && *(cut + 1) < to ? *(cut + 1) : to;
            if (pieceEnd > pieceStart)
                result.push_back({pieceStart, pieceEnd, nullptr});
        }
    }
    return result;
}

// Cuts each of the blocks that has grown past the limit into pieces of the
// limit (never inside a surrogate pair), every cut a Wrap, and tells the
// record. Only the blocks that end at or before `before` are cut, so that
// nothing moves after it; the others stay in `blocks` for later.
void recutBlocks(QTextDocument *document, LineBreakTracker *tracker, std::vector<int> &blocks, qsizetype before,
                 qsizetype &cutsMade)
{
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    std::vector<int> later;
    std::vector<BreakEdit> edits;
    QTextCursor cursor(document);
    // From the last block back: a cut moves nothing before it.
    for (auto number = blocks.rbegin(); number != blocks.rend(); ++number) {
        const QTextBlock block = document->findBlockByNumber(*number);
        if (!block.isValid())
            continue;
        if (block.position() + block.length() - 1 > before) {
            later.push_back(*number);
            continue;
        }
        if (block.length() - 1 <= kDisplayLineLimit)
            continue;
        const QString text = block.text();
        std::vector<qsizetype> at;
        for (qsizetype start = 0; text.size() - start > kDisplayLineLimit;) {
            qsizetype cut = start + kDisplayLineLimit;
            if (text.at(cut).isLowSurrogate())
                --cut;
            at.push_back(cut);
            start = cut;
        }
        for (auto cut = at.rbegin(); cut != at.rend(); ++cut) {
            cursor.setPosition(int(block.position() + *cut));
            cursor.insertBlock();
        }
        cutsMade += qsizetype(at.size());
        BreakEdit edit;
        edit.first = *number;
        edit.kinds.assign(at.size(), LineBreak::Wrap);
        edits.push_back(std::move(edit));
    }
    std::reverse(edits.begin(), edits.end());
    if (tracker)
        tracker->writeBreakEdits(edits);
    blocks = std::move(later);
}

} // namespace

bool writeFileEdits(QPlainTextEdit *box, const std::vector<FileEdit> &edits, const WriteOptions &options)
{
    const LetEventsRun &letEventsRun = options.letEventsRun;
    if (edits.empty())
        return true;
    QPointer<QPlainTextEdit> alive(box);
    QTextDocument *document = box->document();
    QPointer<LineBreakTracker> tracker = LineBreakTracker::of(document);
    QElapsedTimer ownClock;
    if (!options.sinceEvents)
        ownClock.start();
    QElapsedTimer &stretch = options.sinceEvents ? *options.sinceEvents : ownClock;
    // Events run while the edits are made ready too; a false answer then
    // stops the write before it has changed anything.
    const auto eventsWhenDue = [&] {
        if (!letEventsRun || stretch.elapsed() < options.stretchMs)
            return true;
        const bool goOn = letEventsRun() && alive;
        stretch.restart();
        return goOn;
    };
    std::deque<QString> mergedTexts;
    const std::vector<BoxEdit> changes =
        mergeWithinBlocks(document, boxEdits(edits, TextPositions(document)), mergedTexts, eventsWhenDue);
    if (changes.empty() || !alive)
        return false;

    qsizetype boxShift = 0;
    size_t next = 0;
    // The blocks the edits made longer, to be cut again where they grew
    // past the limit.
    std::vector<int> grown;
    // The edits of a stretch stop short of the interval by what closing the
    // last stretch took (the toolkit then takes in the changed lines), so
    // that events still run within the interval.
    qint64 editing = options.stretchMs;
    qint64 editsEnded = 0;
    for (bool first = true; next < changes.size(); first = false) {
        if (tracker)
            tracker->beginWrite();
        {
            LineBreakTracker::Step step(document, first && !options.joinPrevious ? LineBreakTracker::Step::NewBlock
                                                                                 : LineBreakTracker::Step::JoinPrevious);
            QTextCursor cursor(document);
            // A source box holds its text in one format: asked once, not at
            // every edit.
            const QTextCharFormat format = cursor.charFormat();
            const int formatIndex = documentFormatIndex(document, format);
            std::vector<BreakEdit> breakEdits;
            qsizetype breakShift = 0;
            do {
                const BoxEdit &change = changes[next++];
                const qsizetype from = change.from + boxShift;
                const qsizetype to = change.to + boxShift;
                if (change.short_) {
                    replaceInBlock(document, int(from), int(to), change.text ? *change.text : QString(), formatIndex);
                    boxShift += (change.text ? change.text->size() : 0) - (to - from);
                    continue;
                }
                const int fromBlock = document->findBlock(int(from)).blockNumber();
                const int toBlock = to == from ? fromBlock : document->findBlock(int(to)).blockNumber();
                const qsizetype added = change.text ? countBlockBreaks(*change.text) : 0;
                if (toBlock > fromBlock || added > 0) {
                    BreakEdit edit;
                    edit.first = fromBlock - breakShift;
                    edit.removed = toBlock - fromBlock;
                    edit.kinds.assign(size_t(added), LineBreak::FileLineEnd);
                    breakEdits.push_back(std::move(edit));
                    breakShift += added - (toBlock - fromBlock);
                }
                cursor.setPosition(int(from));
                cursor.setPosition(int(to), QTextCursor::KeepAnchor);
                if (change.text && !change.text->isEmpty())
                    cursor.insertText(*change.text, format);
                else if (to > from)
                    cursor.removeSelectedText();
                const qsizetype written = change.text ? change.text->size() : 0;
                boxShift += written - (to - from);
                // Each line the new text runs through may now be too long
                // to show whole. A box without a record has no cuts: a cut
                // there would be a line end of its text.
                if (tracker && (written > to - from || toBlock > fromBlock)) {
                    const qsizetype end = from + written;
                    for (QTextBlock block = document->findBlock(int(from)); block.isValid() && block.position() <= end;
                         block = block.next()) {
                        if (block.length() - 1 > kDisplayLineLimit)
                            grown.push_back(block.blockNumber());
                    }
                }
                // The clock is read every few edits: an edit costs a few
                // microseconds, and so does reading the clock.
            } while (next < changes.size() &&
                     (next % 16 != 0 || !(letEventsRun && stretch.elapsed() >= editing)));
            editsEnded = stretch.elapsed();
            if (tracker)
                tracker->writeBreakEdits(breakEdits);
            const qsizetype nextFrom =
                next < changes.size() ? changes[next].from + boxShift : std::numeric_limits<qsizetype>::max();
            qsizetype cutsMade = 0;
            recutBlocks(document, tracker, grown, nextFrom, cutsMade);
            boxShift += cutsMade;
        }
        if (tracker)
            tracker->endWrite();
        editing = qMax(qint64(options.stretchMs) / 4, options.stretchMs - (stretch.elapsed() - editsEnded));
        if (next < changes.size()) {
            if (!letEventsRun() || !alive)
                break;
            stretch.restart();
        }
    }
    return next == changes.size();
}

void replaceFileSelection(QPlainTextEdit *box, const QString &text, bool selectResult)
{
    const FileRange range = fileSelection(box);
    writeFileEdits(box, {{range.start, range.end, text}});
    const qsizetype end = range.start + text.size();
    selectFileRange(box, selectResult ? range.start : end, end);
}

namespace {

bool selectionSpansBreaks(const QPlainTextEdit *box)
{
    const QTextCursor cursor = box->textCursor();
    if (!cursor.hasSelection())
        return false;
    const QTextDocument *document = box->document();
    return document->findBlock(cursor.selectionStart()) != document->findBlock(cursor.selectionEnd());
}

} // namespace

bool replaceSelectionAcrossBreaks(QPlainTextEdit *box, const QString &text)
{
    if (!LineBreakTracker::of(box->document()) || !selectionSpansBreaks(box))
        return false;
    replaceFileSelection(box, text);
    box->ensureCursorVisible();
    return true;
}

// ---- Changed copies ----

namespace {

bool endsInsidePair(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate();
}

// How many characters the two share at their start and, after that, at
// their end; neither count splits a surrogate pair.
std::pair<qsizetype, qsizetype> sharedEnds(QStringView a, QStringView b)
{
    const qsizetype most = qMin(a.size(), b.size());
    qsizetype head = 0;
    while (head < most && a.at(head) == b.at(head))
        ++head;
    if (endsInsidePair(a, head) || endsInsidePair(b, head))
        --head;
    qsizetype tail = 0;
    while (tail < most - head && a.at(a.size() - 1 - tail) == b.at(b.size() - 1 - tail))
        ++tail;
    if (endsInsidePair(a, a.size() - tail) || endsInsidePair(b, b.size() - tail))
        --tail;
    return {head, tail};
}

// The positions of the line ends of the text.
std::vector<qsizetype> lineEndsOf(QStringView text)
{
    std::vector<qsizetype> ends;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        ends.push_back(at);
    return ends;
}

// The line ends of `before` that `after` keeps, as pairs of their indexes
// in the two, rising. When both hold as many, each is kept. Otherwise the
// lines they share from the start on keep the line ends around them, and
// so do the lines they share from the end back; a line in between, which
// the change added, took away or rewrote, is written as it now stands.
std::vector<std::pair<qsizetype, qsizetype>> keptLineEnds(QStringView before, const std::vector<qsizetype> &beforeEnds,
                                                        QStringView after, const std::vector<qsizetype> &afterEnds)
{
    const qsizetype m = qsizetype(beforeEnds.size());
    const qsizetype n = qsizetype(afterEnds.size());
    std::vector<std::pair<qsizetype, qsizetype>> kept;
    if (m == n) {
        for (qsizetype i = 0; i < m; ++i)
            kept.push_back({i, i});
        return kept;
    }
    if (m == 0 || n == 0)
        return kept;
    // Line i of a text runs from the end of line end i - 1 to line end i.
    const auto line = [](QStringView text, const std::vector<qsizetype> &ends, qsizetype i) {
        const qsizetype start = i == 0 ? 0 : ends[size_t(i - 1)] + 1;
        const qsizetype end = i < qsizetype(ends.size()) ? ends[size_t(i)] : text.size();
        return text.sliced(start, end - start);
    };
    // From the start: line end i follows line i, which may have changed;
    // the next one is kept only while the line between them is the same.
    qsizetype front = 0;
    while (front < m && front < n && (front == 0 || line(before, beforeEnds, front) == line(after, afterEnds, front))) {
        kept.push_back({front, front});
        ++front;
    }
    // From the end, likewise, never back past what the start kept.
    std::vector<std::pair<qsizetype, qsizetype>> back;
    for (qsizetype k = 1; m - k >= front && n - k >= front; ++k) {
        if (k > 1 && line(before, beforeEnds, m - k + 1) != line(after, afterEnds, n - k + 1))
            break;
        back.push_back({m - k, n - k});
    }
    kept.insert(kept.end(), back.rbegin(), back.rend());
    return kept;
}

} // namespace

std::vector<FileEdit> changedStretches(QStringView before, QStringView after, qsizetype at)
{
    const auto [head, tail] = sharedEnds(before, after);
    const QStringView oldPart = before.sliced(head, before.size() - head - tail);
    const QStringView newPart = after.sliced(head, after.size() - head - tail);
    const std::vector<qsizetype> oldEnds = lineEndsOf(oldPart);
    const std::vector<qsizetype> newEnds = lineEndsOf(newPart);
    std::vector<FileEdit> edits;
    // The stretches between two kept line ends (and before the first, and
    // after the last) are each written where they differ.
    const auto stretch = [&](qsizetype oldFrom, qsizetype oldTo, qsizetype newFrom, qsizetype newTo) {
        const QStringView was = oldPart.sliced(oldFrom, oldTo - oldFrom);
        const QStringView is = newPart.sliced(newFrom, newTo - newFrom);
        if (was == is)
            return;
        const auto [same, sameTail] = sharedEnds(was, is);
        const qsizetype from = at + head + oldFrom + same;
        edits.push_back({from, at + head + oldTo - sameTail, is.sliced(same, is.size() - same - sameTail).toString()});
    };
    qsizetype oldFrom = 0;
    qsizetype newFrom = 0;
    for (const auto &[oldEnd, newEnd] : keptLineEnds(oldPart, oldEnds, newPart, newEnds)) {
        const qsizetype oldAt = oldEnds[size_t(oldEnd)];
        const qsizetype newAt = newEnds[size_t(newEnd)];
        stretch(oldFrom, oldAt, newFrom, newAt);
        oldFrom = oldAt + 1;
        newFrom = newAt + 1;
    }
    stretch(oldFrom, oldPart.size(), newFrom, newPart.size());
    return edits;
}

void changeFileSelection(QPlainTextEdit *box, const QString &text, bool selectResult)
{
    const FileRange range = fileSelection(box);
    const QTextDocument *document = box->document();
    const QString before = fileTextRange(document, TextPositions(document), range.start, range.end);
    writeFileEdits(box, changedStretches(before, text, range.start));
    const qsizetype end = range.start + text.size();
    selectFileRange(box, selectResult ? range.start : end, end);
}

void insertOutsideText(QPlainTextEdit *box, const QString &text)
{
    if (!LineBreakTracker::of(box->document())) {
        QTextCursor cursor = box->textCursor();
        cursor.insertText(text);
        box->setTextCursor(cursor);
    } else {
        replaceFileSelection(box, text);
    }
    box->ensureCursorVisible();
}

// ---- Keys ----

namespace {

bool isBackspaceKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord);
}

bool isDeleteKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Delete || event->matches(QKeySequence::DeleteEndOfWord)
           || event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine);
}

bool isReturnKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// True when the key writes into the text or takes some of it away.
// A paste is not one of them: the box writes what it pastes as an undo
// step of its own (insertOutsideText).
bool editsText(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste))
        return false;
    if (isBackspaceKey(event) || isDeleteKey(event) || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter || event->matches(QKeySequence::Cut))
        return true;
    const QString text = event->text();
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'));
}

bool plainKey(const QKeyEvent *event)
{
    return (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

// True when break `breakIndex` of the box (the end of block breakIndex) is
// a cut.
bool isCut(const QTextDocument *document, int breakIndex)
{
    const std::vector<qsizetype> &wraps = wrapsOf(document);
    return breakIndex >= 0 && std::binary_search(wraps.begin(), wraps.end(), qsizetype(breakIndex));
}

// The length of the character of the file's text that ends (or starts) at
// the file position: 2 for a surrogate pair.
qsizetype characterLength(const QTextDocument *document, const TextPositions &positions, qsizetype at, bool before)
{
    const qsizetype from = before ? qMax(qsizetype(0), at - 2) : at;
    const QString around = fileTextRange(document, positions, from, qMin(positions.fileLength(), from + 2));
    if (before)
        return around.size() == 2 && around.at(1).isLowSurrogate() && around.at(0).isHighSurrogate() ? 2 : 1;
    return around.size() == 2 && around.at(0).isHighSurrogate() && around.at(1).isLowSurrogate() ? 2 : 1;
}

} // namespace

bool sourceKeyAtCut(QPlainTextEdit *box, const QKeyEvent *event)
{
    QTextDocument *document = box->document();
    const QTextCursor cursor = box->textCursor();
    if (cursor.hasSelection()) {
        // Typing over a selection that runs over line breaks of the box is a
        // replacement of it, which keeps the cuts in it.
        const QString text = event->text();
        const bool typed = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0
                           && !text.isEmpty() && text.at(0).isPrint();
        if (typed)
            return replaceSelectionAcrossBreaks(box, text);
        if (plainKey(event) && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete))
            return replaceSelectionAcrossBreaks(box, QString());
        if (isReturnKey(event))
            return replaceSelectionAcrossBreaks(box, QStringLiteral("\n"));
        return false;
    }
    if (wrapsOf(document).empty())
        return false;
    const QTextBlock block = cursor.block();
    const bool atStart = cursor.position() == block.position();
    const bool atEnd = cursor.position() == block.position() + block.length() - 1;
    const bool afterCut = atStart && isCut(document, block.blockNumber() - 1);
    const bool beforeCut = atEnd && isCut(document, block.blockNumber());
    if (!afterCut && !beforeCut)
        return false;

    if (isReturnKey(event)) {
        // The cut becomes the line end the user asks for: one break, now
        // one of the file.
        const int cut = afterCut ? cursor.position() - 1 : cursor.position();
        {
            LineBreakTracker::Step step(document);
            QTextCursor edit(document);
            edit.setPosition(cut);
            edit.setPosition(cut + 1, QTextCursor::KeepAnchor);
            edit.insertBlock();
        }
        QTextCursor caret = box->textCursor();
        caret.setPosition(cut + 1);
        box->setTextCursor(caret);
        box->ensureCursorVisible();
        return true;
    }
    // Backspace right after a cut and Delete right before one take the
    // character of the file on its other side: the cut is none.
    const bool backspace = afterCut && plainKey(event) && event->key() == Qt::Key_Backspace;
    const bool del = beforeCut && plainKey(event) && event->key() == Qt::Key_Delete;
    if (!backspace && !del)
        return false;
    const TextPositions positions(document);
    const qsizetype at = positions.toFile(cursor.position());
    if (backspace ? at == 0 : at == positions.fileLength())
        return true;
    const qsizetype length = characterLength(document, positions, at, backspace);
    const qsizetype from = backspace ? at - length : at;
    writeFileEdits(box, {{from, from + length, QString()}});
    selectFileRange(box, from, from);
    box->ensureCursorVisible();
    return true;
}

bool keyTouchesBreaks(const QPlainTextEdit *box, const QKeyEvent *event)
{
    if (!LineBreakTracker::of(box->document()) || !editsText(event))
        return false;
    const QTextCursor cursor = box->textCursor();
    if (cursor.hasSelection())
        return selectionSpansBreaks(box);
    const QTextBlock block = cursor.block();
    if (isBackspaceKey(event))
        return cursor.position() == block.position() && block.blockNumber() > 0;
    if (isDeleteKey(event))
        return cursor.position() == block.position() + block.length() - 1 && block.next().isValid();
    return false;
}
