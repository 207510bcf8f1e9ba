#pragma once
// A document's text as its file holds it, read and written through the
// source box that shows it.
//
// The box shows a line longer than 10,000 characters cut into pieces: each
// cut is a line break of the box (a Wrap in the line-break record) and no
// character of the file. Every command reads the text with the cuts taken
// out, its line breaks as "\n", and counts positions in that text; the
// positions go to the box and back through TextPositions. A command writes
// its edits through writeFileEdits, which changes only the stretches it
// names and leaves every cut a cut and every other line break as it was.
//
// A box without a record (a dialog's text box) has no cuts: its text and
// positions are the box's own.

#include "TextCodec.h"

#include <QString>
#include <functional>
#include <vector>

class QElapsedTimer;
class QPlainTextEdit;
class QTextDocument;

// Longer lines are shown cut into lines of this many characters (the file
// keeps its one line): Qt lays out a line in one piece, which for a line of
// megabytes takes seconds at every key.
constexpr qsizetype kDisplayLineLimit = 10000;

// Where a position of the file's text that falls on a cut goes in the box:
// to the end of the piece before the cut, or to the start of the one after.
enum class CutSide { Before, After };

// Positions between the box's text and the file's, for the text as it
// stands when the object is made.
class TextPositions {
public:
    explicit TextPositions(const QTextDocument *document);

    qsizetype toBox(qsizetype filePosition, CutSide side = CutSide::After) const;
    qsizetype toFile(qsizetype boxPosition) const;
    qsizetype fileLength() const { return m_boxLength - qsizetype(m_cuts.size()); }
    qsizetype boxLength() const { return m_boxLength; }
    // The box positions of the cuts (each a line break of the box), rising.
    const std::vector<qsizetype> &cuts() const { return m_cuts; }

private:
    // How many cuts stand before the file position (with `side` After, the
    // cuts right at it too).
    qsizetype cutsBefore(qsizetype filePosition, CutSide side) const;

    std::vector<qsizetype> m_cuts;
    qsizetype m_boxLength = 0;
};

// The whole text as the file holds it.
QString fileText(const QTextDocument *document);
QString fileText(const QPlainTextEdit *box);
// The same, read a piece at a time with letEventsRun called between
// pieces as a write calls it; empty when it answers false.
using LetEventsRun = std::function<bool()>;
QString fileText(const QTextDocument *document, const LetEventsRun &letEventsRun);
// Its length, without reading it.
qsizetype fileTextLength(const QTextDocument *document);
// Characters [from, to) of it.
QString fileTextRange(const QTextDocument *document, const TextPositions &positions, qsizetype from, qsizetype to);

// The selection of the box in the file's text: start and end.
struct FileRange {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype length() const { return end - start; }
};
FileRange fileSelection(const QPlainTextEdit *box);
QString selectedFileText(const QPlainTextEdit *box);
// Selects [from, to) of the file's text in the box (the caret at `to`);
// from == to puts the caret there.
void selectFileRange(QPlainTextEdit *box, qsizetype from, qsizetype to);

// One edit of the file's text: [from, to) becomes `text` (its line breaks
// "\n"), positions in the text before any edit.
struct FileEdit {
    qsizetype from = 0;
    qsizetype to = 0;
    QString text;
};

// The longest stretch of unchanged text between two edits on one line that
// a long run takes into one edit.
constexpr qsizetype kLongestMergedGap = 1024;

// Gathers the edits of a long run over a text, given from its start on,
// into one edit for each stretch of a line they change: the toolkit takes
// in a few larger edits much faster than many small ones. No line break
// between two edits is ever taken into one.
class LineEditMerger {
public:
    explicit LineEditMerger(QStringView text) : m_text(text) {}
    void add(qsizetype from, qsizetype to, QStringView replacement);
    std::vector<FileEdit> take();

private:
    QStringView m_text;
    std::vector<FileEdit> m_edits;
    bool m_open = false;
};

// The edits of changes made one after the other, each given in the text as
// the ones before it left it, as edits of the text before all of them.
std::vector<FileEdit> composeEdits(const std::vector<FileEdit> &steps);

// LetEventsRun is called between stretches of a long write: false stops the
// write there (what was written stays, one undo step).
// How long a write goes between two calls of its LetEventsRun, in ms.
constexpr int kWriteStretchMs = 30;

// Makes the edits, rising and not overlapping, in the box as one undo step:
// only the stretches they name change. A cut inside or at the edge of an
// edited stretch stays a cut (the new text goes before it), a line the
// edits make longer than kDisplayLineLimit is cut again, and undo and redo
// bring back every line break as it was. Returns false when letEventsRun
// stopped the write before its end.
// With letEventsRun, it is called each time stretchMs have passed: since
// the write began, or, with sinceEvents, since the caller last restarted
// that clock (which the write restarts each time it lets events run), so
// that a caller writing between stretches of its own work keeps one pace.
// With joinPrevious the edits join the undo step of the write before them.
struct WriteOptions {
    LetEventsRun letEventsRun;
    int stretchMs = kWriteStretchMs;
    bool joinPrevious = false;
    QElapsedTimer *sinceEvents = nullptr;
};
bool writeFileEdits(QPlainTextEdit *box, const std::vector<FileEdit> &edits, const WriteOptions &options = {});
// The box's selection becomes the text, which ends up selected when
// `selectResult`, else with the caret after it.
void replaceFileSelection(QPlainTextEdit *box, const QString &text, bool selectResult = false);

// The edits that make `before`, the file's text from position `at` on, into
// `after`, writing only what differs: the text the two share at either end
// stays, and so does each line end of `before` that `after` keeps (when
// both hold as many, each is kept; else those before and after the lines
// that differ). No edit starts or ends inside a surrogate pair.
std::vector<FileEdit> changedStretches(QStringView before, QStringView after, qsizetype at);
// The box's selection becomes `text`, the selection as a command changed
// it (its letter case, tags around it): only the characters that differ
// are written, so each line end in it stays as the file has it. The text
// ends up selected when `selectResult`, else with the caret after it.
void changeFileSelection(QPlainTextEdit *box, const QString &text, bool selectResult = false);
// Text from outside the file (a paste, a drop), its line breaks "\n", in
// place of the box's selection, with the caret after it: a line it makes
// longer than kDisplayLineLimit is shown cut as an opened file's is, and
// the edit is one undo step that keeps every line end it takes away.
void insertOutsideText(QPlainTextEdit *box, const QString &text);

// When the box's selection runs over a line break of the box, replaces it
// with the text as replaceFileSelection does (its cuts stay) and answers
// true; otherwise does nothing.
bool replaceSelectionAcrossBreaks(QPlainTextEdit *box, const QString &text);

// The keys that treat a cut as no character: Backspace and Delete at a cut
// take a character of the file, Return there makes the cut a line end of
// the file, and typing over a selection that runs over line breaks replaces
// it as a command would. True when the key was handled here.
bool sourceKeyAtCut(QPlainTextEdit *box, const class QKeyEvent *event);
// True when the key may change the text through breaks of the box: a
// selection spanning a break, or a deletion at the start or end of a line.
bool keyTouchesBreaks(const QPlainTextEdit *box, const class QKeyEvent *event);
