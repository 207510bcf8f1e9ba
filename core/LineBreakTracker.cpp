#include "LineBreakTracker.h"

#include <QTextBlock>
#include <QTextDocument>

LineBreakTracker::LineBreakTracker(QTextDocument *document, QObject *parent)
    : QObject(parent), m_document(document), m_blockCount(document->blockCount())
{
    m_breaks.reset(m_blockCount - 1);
    connect(document, &QTextDocument::contentsChange, this, &LineBreakTracker::document_contentsChange);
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

void LineBreakTracker::document_contentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (!m_document)
        return;
    // Break n ends block n. The span [position, position + added) of the
    // new text holds the breaks the edit brought; the change of the block
    // count tells how many it took away. A whole new text is reported with
    // its closing block end, past the last position.
    const int blockCount = m_document->blockCount();
    const int end = m_document->characterCount() - 1;
    const int last = qMin(position + added, end);
    const int first = m_document->findBlock(qMin(position, end)).blockNumber();
    const int addedBreaks = m_document->findBlock(last).blockNumber() - first;
    const int removedBreaks = addedBreaks - (blockCount - m_blockCount);
    m_blockCount = blockCount;
    m_breaks.replace(first, removedBreaks, addedBreaks);
    if (m_breaks.count() != blockCount - 1)
        m_breaks.reset(blockCount - 1);
}
