#include "SourceBox.h"

#include "Common.h"
#include "DocumentText.h"
#include "LineBreakTracker.h"

#include <QDropEvent>
#include <QMimeData>

SourceBox::SourceBox(QWidget *parent) : QPlainTextEdit(parent) {}

namespace {

bool holdsText(const QMimeData *source)
{
    return source && source->hasText();
}

} // namespace

bool SourceBox::canInsertFromMimeData(const QMimeData *source) const
{
    return holdsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

// Every paste comes here: the keys, paste() (and so the Edit commands), the
// middle button and a drop.
void SourceBox::insertFromMimeData(const QMimeData *source)
{
    if (!holdsText(source) || isReadOnly())
        return;
    if (!LineBreakTracker::of(document())) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    insertOutsideText(this, toBoxText(source->text()));
}

// The toolkit's own drop writes inside an edit block of its own, where the
// document's line-break record could not follow the write; a document's
// box takes a drop here instead. (A move within the box is the document's:
// CDocument moves the text before the drop gets here.)
void SourceBox::dropEvent(QDropEvent *event)
{
    const QMimeData *source = event->mimeData();
    if (!LineBreakTracker::of(document()) || isReadOnly() || !holdsText(source)) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    // The drop's mark in the text goes as it would after a drop.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    const bool fromHere = event->source() == this || event->source() == viewport();
    if (fromHere && event->dropAction() == Qt::MoveAction) {
        // Dropped onto its own selection: nothing moves, and nothing may
        // be taken away at the start of the drag either.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    const qsizetype at = TextPositions(document()).toFile(cursorForPosition(event->position().toPoint()).position());
    selectFileRange(this, at, at);
    insertOutsideText(this, toBoxText(source->text()));
    setFocus(Qt::MouseFocusReason);
    event->acceptProposedAction();
}

QMimeData *SourceBox::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selectedFileText(this));
    return data;
}
