#pragma once
// The layout of a document's source box: Qt's plain-text layout, with the
// width of the text (the horizontal scroll range) kept as a tally of the
// widths of the lines laid out so far.
//
// Qt's own layout remembers only the widest line. When that line gets
// narrower (a Return splits it, a key deletes from it) it measures every
// line of the document again, making a layout object for each one it has
// not laid out yet: in a text of 50 MB the first such key takes seconds
// and keeps tens of megabytes, and each one after it still walks every
// line. Here each line laid out adds its width to the tally and takes the
// width it had before away; a line that goes takes its width with it. The
// widest line is then always at hand, whatever the size of the text.
//
// Lines are laid out exactly as Qt lays them out, at the width of the
// box's viewport, and when they are (the lines shown, the line of the
// caret): what the user sees is unchanged. Lines not laid out yet count
// for nothing, as with Qt. For a box that does not wrap its lines: their
// widths then do not depend on the width of the box.

#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QSizeF>
#include <map>
#include <memory>

class QPlainTextEdit;

class SourceLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    // Lays out `document`, shown in `box`, whose viewport gives the width.
    SourceLayout(QTextDocument *document, QPlainTextEdit *box);
    ~SourceLayout() override;

    // Gives the box a new empty document laid out by a SourceLayout.
    static void install(QPlainTextEdit *box);

    QSizeF documentSize() const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // The widths of the lines laid out so far, each as often as it occurs:
    // width -> number of lines.
    using Tally = std::map<qreal, int>;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void layOut(const QTextBlock &block);
    qreal widest() const;
    qreal availableWidth() const;
    // Tells the box of a new size, unless it is the size last told. A size
    // that changes while the box takes the last one in is told after it.
    void reportSize(bool always = false);

    QPointer<QPlainTextEdit> m_box;
    std::shared_ptr<Tally> m_tally;
    int m_blockCount = 1;
    QSizeF m_reported;
    bool m_reporting = false;
    bool m_reportAgain = false;
};
