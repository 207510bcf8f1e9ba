/*
 * Lays out a source box's document block by block as Qt's plain-text layout does, and keeps its
 * widest line at hand. Each laid-out block carries a LineWidth that counts its width once in a
 * tally shared with the layout, so the text's width is the tally's largest key. documentSize gives
 * that width and the document's line count; layOut and documentChanged call reportSize, which
 * tells the box only a size that differs from the last one told. A box takes this layout through
 * install, which gives it a new document.
 */
#include "SourceLayout.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <climits>

namespace {

// The width a line was laid out at, kept with its block: it leaves the
// tally when the line is laid out again, and when the block goes (the
// document deletes the data of a block it removes).
class LineWidth : public QTextBlockUserData {
public:
    // The tally is shared, so whichever of the layout and a block's data goes first, the other
    // still has a tally to count in.
    LineWidth(std::shared_ptr<SourceLayout::Tally> tally, qreal width) : m_tally(std::move(tally)), m_width(width)
    {
        ++(*m_tally)[m_width];
    }
    ~LineWidth() override { drop(); }

    // Moves the line's one count to its new width: a tally of {80: 2, 120: 1} whose 120 line
    // narrows to 90 becomes {80: 2, 90: 1}, and the widest is then 90.
    void change(qreal width)
    {
        if (width == m_width)
            return;
        drop();
        m_width = width;
        ++(*m_tally)[m_width];
    }

private:
    // A width whose count reaches zero leaves the map, so its largest key is always a width some
    // laid-out line has.
    void drop()
    {
        const auto it = m_tally->find(m_width);
        if (it != m_tally->end() && --it->second == 0)
            m_tally->erase(it);
    }

    std::shared_ptr<SourceLayout::Tally> m_tally;
    qreal m_width;
};

} // namespace

// Starts at the document's block count, against which documentChanged tells an edit that adds or
// removes blocks.
SourceLayout::SourceLayout(QTextDocument *document, QPlainTextEdit *box)
    : QPlainTextDocumentLayout(document), m_box(box), m_tally(std::make_shared<Tally>()),
      m_blockCount(document->blockCount())
{
}

SourceLayout::~SourceLayout() = default;

// Order matters: the box takes a document only if a plain-text layout is already set on it.
void SourceLayout::install(QPlainTextEdit *box)
{
    auto *document = new QTextDocument(box);
    document->setDocumentLayout(new SourceLayout(document, box));
    box->setDocument(document);
}

// Width in pixels from the tally, height in lines, the units Qt's plain-text layout reports in.
QSizeF SourceLayout::documentSize() const
{
    return QSizeF(widest(), document()->lineCount());
}

QRectF SourceLayout::blockBoundingRect(const QTextBlock &block) const
{
    // Laid out here, Qt's layout finds the lines in place and leaves
    // them, and its widest-line search, alone.
    if (block.isValid() && block.layout()->lineCount() == 0)
        const_cast<SourceLayout *>(this)->layOut(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

// A box that is gone, or has no width yet, gives INT_MAX, so no line is broken for want of room.
qreal SourceLayout::availableWidth() const
{
    // The box sets its layout's width to its viewport's at each change
    // of that width.
    const qreal width = m_box ? m_box->viewport()->width() : 0;
    return width > 0 ? width : qreal(INT_MAX);
}

qreal SourceLayout::widest() const
{
    return m_tally->empty() ? 0 : m_tally->rbegin()->first;
}

// Lays out every line of the block at the available width, moves the block's width in the tally to
// its widest line, and reports the size only when the block's line count or the widest width
// changed.
void SourceLayout::layOut(const QTextBlock &block)
{
    const int linesBefore = block.lineCount();
    const qreal widestBefore = widest();
    QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    QTextLayout *layout = block.layout();
    const QTextOption option = doc->defaultTextOption();
    layout->setTextOption(option);
    int extraMargin = 0;
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        extraMargin += QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));

    layout->beginLayout();
    // With a viewport 800 wide and a margin of 4, lines are 792 wide.
    const qreal lineWidth = availableWidth() - (2 * margin + extraMargin);
    qreal height = 0;
    qreal widestLine = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += qCeil(line.leading());
        // A line's width counts both margins: a natural width of 300 with a margin of 4 records
        // 308.
        widestLine = qMax(widestLine, line.naturalTextWidth() + 2 * margin);
    }
    layout->endLayout();
    QTextBlock laidOut = block;
    laidOut.setLineCount(block.isVisible() ? layout->lineCount() : 0);

    // A block laid out before moves its count; one laid out for the first time adds its own.
    if (auto *width = dynamic_cast<LineWidth *>(block.userData()))
        width->change(widestLine);
    else
        laidOut.setUserData(new LineWidth(m_tally, widestLine));
    if (laidOut.lineCount() != linesBefore || widest() != widestBefore)
        reportSize();
}

// Emitting can make the box lay out more blocks, which calls back here: that call only sets
// m_reportAgain, and the loop then tells the newer size. With always set, the first pass tells the
// size even if it is the one told last.
void SourceLayout::reportSize(bool always)
{
    if (m_reporting) {
        m_reportAgain = true;
        return;
    }
    do {
        m_reportAgain = false;
        const QSizeF size = documentSize();
        if (!always && size == m_reported)
            return;
        always = false;
        m_reported = size;
        m_reporting = true;
        emit documentSizeChanged(size);
        m_reporting = false;
    } while (m_reportAgain);
}

// As Qt's plain-text layout does it, with the lines laid out here.
void SourceLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const int newBlockCount = doc->blockCount();
    const int charsChanged = charsRemoved + charsAdded;

    const QTextBlock changeStartBlock = doc->findBlock(from);
    const QTextBlock changeEndBlock = doc->findBlock(qMax(0, from + charsChanged - 1));
    bool blockVisibilityChanged = false;

    // One block edited and none added or removed: only it is laid out again, and if its height
    // holds, only it is repainted.
    if (changeStartBlock == changeEndBlock && newBlockCount == m_blockCount) {
        const QTextBlock &block = changeStartBlock;
        if (block.isValid() && block.length()) {
            const QRectF oldRect = blockBoundingRect(block);
            layOut(block);
            const QRectF newRect = blockBoundingRect(block);
            if (newRect.height() == oldRect.height()) {
                emit updateBlock(block);
                return;
            }
        }
    } else {
        // Otherwise each touched block loses its layout, to be laid out when next asked for; it
        // keeps its LineWidth, and so its old width in the tally, until then. A visible block
        // without lines is given one, a hidden one with lines none.
        QTextBlock block = changeStartBlock;
        do {
            block.clearLayout();
            if (block.isVisible() ? block.lineCount() == 0 : block.lineCount() > 0) {
                blockVisibilityChanged = true;
                block.setLineCount(block.isVisible() ? 1 : 0);
            }
            if (block == changeEndBlock)
                break;
            block = block.next();
        } while (block.isValid());
    }

    if (newBlockCount != m_blockCount || blockVisibilityChanged) {
        const int changeEnd = changeEndBlock.blockNumber();
        const int blockDiff = newBlockCount - m_blockCount;
        m_blockCount = newBlockCount;
        reportSize(true);
        // A line added at the end: only the lines changed need painting.
        if (blockDiff == 1 && changeEnd == newBlockCount - 1) {
            for (QTextBlock b = changeStartBlock;; b = b.next()) {
                emit updateBlock(b);
                if (b == changeEndBlock)
                    break;
            }
            return;
        }
    }
    // Lines that went may have taken the widest with them.
    reportSize();
    // Everything from the top margin down is repainted.
    emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
}
