#include "SourceFill.h"
#include "LineBreakTracker.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

bool fillSourceBox(QPlainTextEdit *box, QString &text, qsizetype piece,
                   const std::function<bool(qint64 placed, qint64 whole)> &step)
{
    if (text.size() <= piece || piece < 2) {
        box->setPlainText(text);
        text = QString();
        return true;
    }
    QTextDocument *document = box->document();
    box->setPlainText(QString());
    // While it fills, the box shows nothing and tells nothing: its caret
    // moves with every piece put in before it, and the part shown would be
    // the file's end.
    QSignalBlocker quiet(box);
    box->setUpdatesEnabled(false);
    // The pieces are no edits: nothing to undo, and the line-break record
    // is set for the whole text afterwards.
    const bool undoRedo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    LineBreakTracker *breaks = LineBreakTracker::of(document);
    if (breaks)
        breaks->beginWrite();
    const qint64 whole = text.size();
    // Only an array of its own, starting where its memory starts, gives its
    // end back without a copy of the rest; another is left whole until the
    // end.
    const bool shrinks = text.isDetached() && text.data_ptr().freeSpaceAtBegin() == 0;
    QTextCursor front(document);
    bool filled = true;
    for (qsizetype end = text.size(); end > 0;) {
        qsizetype start = qMax<qsizetype>(0, end - piece);
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
        front.setPosition(0);
        front.insertText(QString(text.constData() + start, end - start));
        end = start;
        if (shrinks) {
            // Giving back the end of an array this large moves nothing:
            // the system takes its pages back where they lie.
            text.truncate(end);
            text.squeeze();
        }
        if (step && !step(whole - end, whole)) {
            filled = false;
            break;
        }
    }
    text = QString();
    if (breaks)
        breaks->endWrite();
    document->setUndoRedoEnabled(undoRedo);
    document->setModified(false);
    box->setUpdatesEnabled(true);
    quiet.unblock();
    QTextCursor caret(document);
    box->setTextCursor(caret);
    return filled;
}
