#pragma once
// Follows the line breaks of a text document through its edits, so that
// each break the user did not touch is saved as its file had it: an edit
// takes away the breaks of the text it replaced, and the breaks it brings
// are written in the file's own line end.
//
// Qt reports the edits of one edit block as a single span that may take in
// untouched text between them, so a writer that makes several edits in one
// block tells the record itself what it changed (writeBreakEdits). An edit
// that takes breaks away is made inside a step (Step): the step puts an
// item on the document's undo stack, so that undo brings each break back
// as it was and redo takes it away again, whatever its kind.
//
// The tracker is a child of its document: the document's text, wherever it
// is read or written, finds its record through LineBreakTracker::of.

#include "TextCodec.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>

class QTextDocument;

class LineBreakTracker : public QObject {
    Q_OBJECT
public:
    explicit LineBreakTracker(QTextDocument *document);

    // The record of a document, or nullptr for a box whose text has none
    // (every break is then a line end of its text).
    static LineBreakTracker *of(const QTextDocument *document);

    // The document has just been given a text whose breaks are these.
    void reset(LineBreaks breaks);
    const LineBreaks &breaks() const { return m_breaks; }

    // The edits of a writer that makes them itself: from beginWrite to
    // endWrite the document's changes are not read as edits; the writer
    // hands over what each of its stretches did to the breaks before it
    // closes the stretch's edit block, in the indexes of the record as it
    // stands then.
    void beginWrite();
    void writeBreakEdits(const std::vector<BreakEdit> &edits);
    void endWrite();

    // One undo step of the document's edits that keeps the record exact on
    // undo and redo. It opens an edit block on construction (or joins the
    // previous one) and closes it when it goes; whatever the edits inside
    // do to the breaks is written into an item of that step.
    class Step {
    public:
        enum Mode { NewBlock, JoinPrevious };
        explicit Step(QTextDocument *document, Mode mode = NewBlock);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        QTextCursor m_cursor;
        QPointer<LineBreakTracker> m_tracker;
    };

private:
    class UndoItem;
    friend class UndoItem;

    void document_contentsChange(int position, int removed, int added);
    // Changes the record and notes the change in the open step.
    void record(const std::vector<BreakEdit> &edits);
    // An undo or redo of a step: the record is set back or forward here, and
    // the document's change that follows is no edit.
    void replay(const std::vector<std::vector<BreakEdit>> &batches, bool backwards);

    QPointer<QTextDocument> m_document;
    int m_blockCount = 1;
    LineBreaks m_breaks;
    int m_writers = 0;
    bool m_replayed = false;
    UndoItem *m_openItem = nullptr;
    int m_openSteps = 0;
};
