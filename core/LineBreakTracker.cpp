#include "LineBreakTracker.h"

#include <QAbstractUndoItem>
#include <QTextBlock>
#include <QTextDocument>

// What the edits of one step did to the record, batch by batch, each with
// the edits that take it back.
class LineBreakTracker::UndoItem : public QAbstractUndoItem {
public:
    explicit UndoItem(LineBreakTracker *tracker) : m_tracker(tracker) {}

    void add(std::vector<BreakEdit> forward, std::vector<BreakEdit> backward)
    {
        m_forward.push_back(std::move(forward));
        m_backward.push_back(std::move(backward));
    }
    // The step changed the text (a step that did not is never undone
    // with a change of text to follow).
    void changed() { m_changed = true; }

    // Qt runs the items of a step before it reports the step's change of
    // text, which it reports as one span over all of it: the record is set
    // here, and that change is then no edit.
    void undo() override
    {
        if (m_tracker && m_changed)
            m_tracker->replay(m_backward, true);
    }
    void redo() override
    {
        if (m_tracker && m_changed)
            m_tracker->replay(m_forward, false);
    }

private:
    QPointer<LineBreakTracker> m_tracker;
    bool m_changed = false;
    std::vector<std::vector<BreakEdit>> m_forward;
    std::vector<std::vector<BreakEdit>> m_backward;
};

LineBreakTracker::LineBreakTracker(QTextDocument *document)
    : QObject(document), m_document(document), m_blockCount(document->blockCount())
{
    setObjectName(QStringLiteral("lineBreakTracker"));
    m_breaks.reset(m_blockCount - 1);
    connect(document, &QTextDocument::contentsChange, this, &LineBreakTracker::document_contentsChange);
}

LineBreakTracker *LineBreakTracker::of(const QTextDocument *document)
{
    if (!document)
        return nullptr;
    return document->findChild<LineBreakTracker *>(QStringLiteral("lineBreakTracker"), Qt::FindDirectChildrenOnly);
}

void LineBreakTracker::reset(LineBreaks breaks)
{
    m_blockCount = m_document ? m_document->blockCount() : 1;
    m_breaks = std::move(breaks);
    // A text whose breaks the document counted otherwise keeps none of
    // its kinds rather than wrong ones.
    if (m_breaks.count() != m_blockCount - 1)
        m_breaks.reset(m_blockCount - 1);
}

void LineBreakTracker::beginWrite()
{
    ++m_writers;
}

void LineBreakTracker::writeBreakEdits(const std::vector<BreakEdit> &edits)
{
    if (!edits.empty())
        record(edits);
}

void LineBreakTracker::endWrite()
{
    m_writers = qMax(0, m_writers - 1);
}

void LineBreakTracker::record(const std::vector<BreakEdit> &edits)
{
    std::vector<BreakEdit> backward = m_breaks.apply(edits);
    if (m_openItem)
        m_openItem->add(edits, std::move(backward));
}

void LineBreakTracker::replay(const std::vector<std::vector<BreakEdit>> &batches, bool backwards)
{
    if (backwards) {
        for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch)
            m_breaks.apply(*batch);
    } else {
        for (const std::vector<BreakEdit> &batch : batches)
            m_breaks.apply(batch);
    }
    m_replayed = true;
}

void LineBreakTracker::document_contentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (!m_document)
        return;
    const int blockCount = m_document->blockCount();
    if (m_openItem)
        m_openItem->changed();
    if (m_writers > 0 || m_replayed) {
        // The record was set by whoever made the change.
        m_replayed = false;
        m_blockCount = blockCount;
        if (m_breaks.count() != blockCount - 1)
            m_breaks.reset(blockCount - 1);
        return;
    }
    // Break n ends block n. The span [position, position + added) of the
    // new text holds the breaks the edit brought; the change of the block
    // count tells how many it took away. A whole new text is reported with
    // its closing block end, past the last position.
    const int end = m_document->characterCount() - 1;
    const int last = qMin(position + added, end);
    const int first = m_document->findBlock(qMin(position, end)).blockNumber();
    const int addedBreaks = m_document->findBlock(last).blockNumber() - first;
    const int removedBreaks = addedBreaks - (blockCount - m_blockCount);
    m_blockCount = blockCount;
    if (removedBreaks < 0 || first + removedBreaks > m_breaks.count()) {
        m_breaks.reset(blockCount - 1);
        return;
    }
    if (removedBreaks > 0 || addedBreaks > 0) {
        BreakEdit edit;
        edit.first = first;
        edit.removed = removedBreaks;
        edit.kinds.assign(size_t(addedBreaks), LineBreak::FileLineEnd);
        record({edit});
    }
    if (m_breaks.count() != blockCount - 1)
        m_breaks.reset(blockCount - 1);
}

LineBreakTracker::Step::Step(QTextDocument *document, Mode mode)
    : m_cursor(document), m_tracker(LineBreakTracker::of(document))
{
    if (mode == JoinPrevious)
        m_cursor.joinPreviousEditBlock();
    else
        m_cursor.beginEditBlock();
    if (!m_tracker)
        return;
    if (!m_tracker->m_openItem && document->isUndoRedoEnabled()) {
        // The item goes first in the step: on undo it runs after the text
        // is back, on redo before the text goes again; either way its
        // record stands when the step's change is reported.
        auto *item = new UndoItem(m_tracker);
        document->appendUndoItem(item);
        m_tracker->m_openItem = item;
    }
    ++m_tracker->m_openSteps;
}

LineBreakTracker::Step::~Step()
{
    // The change is reported here, and its breaks noted in the item.
    m_cursor.endEditBlock();
    if (m_tracker && --m_tracker->m_openSteps == 0)
        m_tracker->m_openItem = nullptr;
}
