/*
 * Works out the file line and column of a source box's caret and sets the box's text and
 * background colours. RefreshInformation reads the box and the document's LineBreakTracker and
 * caches the result for LineNumber and CharacterPosition. Colours go into the palette for both the
 * active and inactive states, so they stay the same when the box loses focus.
 */
#include "CRichTextBox.h"
#include "Common.h"
#include "LineBreakTracker.h"
#include "RuntimeError.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// The low byte is red: 0x0000FF gives QColor(255, 0, 0).
QColor toQColor(long color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// A source box is plain text: its colours live in its palette, so that
// colouring never touches the document and never counts as an edit.
void applyRole(QPlainTextEdit *box, QPalette::ColorRole role, long color)
{
    // A negative colour takes the application palette's colour for the role, which undoes an
    // earlier setting.
    const QColor wanted = color < 0 ? QApplication::palette(box).color(QPalette::Active, role) : toQColor(color);
    QPalette palette = box->palette();
    // Leaves the palette alone when both states already hold the colour.
    if (palette.color(QPalette::Active, role) == wanted && palette.color(QPalette::Inactive, role) == wanted)
        return;
    palette.setColor(QPalette::Active, role, wanted);
    palette.setColor(QPalette::Inactive, role, wanted);
    box->setPalette(palette);
}

} // namespace

int getLineIndex(const QPlainTextEdit *box)
{
    if (!box)
        throw objectNotSet();
    return box->textCursor().block().position();
}

void applySourceTextColor(QPlainTextEdit *box, long color)
{
    applyRole(box, QPalette::Text, color);
}

void applySourceBackColor(QPlainTextEdit *box, long color)
{
    applyRole(box, QPalette::Base, color);
}

QPlainTextEdit *CRichTextBox::hooked() const
{
    if (!m_box)
        throw objectNotSet();
    return m_box;
}

void CRichTextBox::RefreshInformation()
{
    QPlainTextEdit *box = hooked();
    const QTextCursor cursor = box->textCursor();
    // The selection start, not the caret end, gives the position reported.
    const int selStart = cursor.selectionStart();
    const QTextDocument *document = box->document();
    const QTextBlock block = document->findBlock(selStart);
    const LineBreakTracker *tracker = LineBreakTracker::of(document);
    const std::vector<qsizetype> *wraps = tracker ? &tracker->breaks().wraps() : nullptr;
    // Without display-only cuts each block is one file line.
    if (!wraps || wraps->empty()) {
        m_lineNumber = block.blockNumber() + 1;
        m_characterPosition = selStart - getLineIndex(box) + 1;
        return;
    }
    // A line of the file shown in pieces is one line: the pieces before
    // the caret's count to its column, the cuts between them to nothing.
    const qsizetype number = block.blockNumber();
    const auto cutsBefore = std::lower_bound(wraps->begin(), wraps->end(), number);
    qsizetype pieces = 0;
    for (auto cut = cutsBefore; cut != wraps->begin() && *(cut - 1) == number - 1 - pieces; --cut)
        ++pieces;
    const QTextBlock lineStart = pieces > 0 ? document->findBlockByNumber(int(number - pieces)) : block;
    m_lineNumber = int(number - (cutsBefore - wraps->begin()) + 1);
    m_characterPosition = int(selStart - lineStart.position() - pieces + 1);
}

void CRichTextBox::setTextColor(long color)
{
    m_textColor = color;
    QPlainTextEdit *box = hooked();
    applySourceTextColor(box, userTextColor);
    // Moving the caret to the start also leaves no selection in the box.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(0);
    box->setTextCursor(cursor);
}

void CRichTextBox::setBackColor(long color)
{
    m_backColor = color;
    applySourceBackColor(hooked(), color);
}
