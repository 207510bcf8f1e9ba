/*
 * Helpers both find dialogs call on the active document's source box: reading its text by file
 * positions, searching it piece by piece, selecting a hit, and building named controls.
 * findInSourceBox reads pieces of kSourceTextPiece characters, or four find lengths if longer,
 * each with two characters of margin, so a hit's surroundings are seen without the whole text ever
 * being read at once.
 */
#include "SearchTarget.h"

#include "CDocument.h"
#include "Common.h"
#include "DocumentText.h"
#include "FindText.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "Ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

QPlainTextEdit *searchedSourceBox()
{
    return activeText1();
}

QString documentCaption(const QPlainTextEdit *box)
{
    // The nearest enclosing MDI subwindow's title names the document; a box outside any subwindow
    // falls back to its top-level window's title.
    for (QWidget *w = box->parentWidget(); w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub->windowTitle();
    return box->window()->windowTitle();
}

int sourceLength(const QPlainTextEdit *box)
{
    return int(fileTextLength(box->document()));
}

QString selectedSourceText(const QPlainTextEdit *box)
{
    return selectedFileText(box);
}

QString sourceTextRange(const QPlainTextEdit *box, int from, int to)
{
    return fileTextRange(box->document(), TextPositions(box->document()), from, to);
}

int findInSourceBox(const QPlainTextEdit *box, const TextFinder &finder, int start, int end)
{
    const TextPositions positions(box->document());
    const int length = int(positions.fileLength());
    const int findLength = int(finder.length());
    end = qMin(end, length);
    start = qMax(start, 0);
    const int piece = qMax(kSourceTextPiece, 4 * findLength);
    for (int pos = start; findLength > 0 && pos <= end - findLength;) {
        // pieceEnd is clipped to end; with a find length of 5, a piece from 0 ends at 131072 and
        // the next starts at 131068, so the four characters where a hit crossing the boundary
        // could begin are searched again.
        const int pieceEnd = qMin(end, pos + piece);
        // Two characters either side: a whole word looks at the code
        // points around a hit, also outside the range.
        const int from = qMax(0, pos - 2);
        const QString text = fileTextRange(box->document(), positions, from, qMin(length, pieceEnd + 2));
        const qsizetype hit = finder.next(text, pos - from, pieceEnd - from);
        if (hit >= 0)
            return from + int(hit);
        if (pieceEnd >= end)
            break;
        // A hit reaching past this piece starts in its last characters.
        pos = pieceEnd - findLength + 1;
    }
    return -1;
}

void showHit(QPlainTextEdit *box, int position, int length)
{
    selectFileRange(box, position, position + length);
    box->ensureCursorVisible();
}

void clearSelectionLength(QPlainTextEdit *box)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(cursor.selectionStart());
    box->setTextCursor(cursor);
}

QLabel *makeFindTextLabel(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("Enter the text you wish to find:"), parent);
    label->setObjectName(QStringLiteral("lblFindText"));
    return label;
}

QCheckBox *makeCheckBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so taking the focus does not make the button the default one that Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

void reportEmptyFindText()
{
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("You must enter some text to find!"),
           QStringLiteral("Find text error"));
}

void focusActiveSourceBox()
{
    if (!isDocOpen())
        return;
    // A document may exist without a source box, so both are checked before the focus is given.
    if (CDocument *document = activeDocument(); document && document->SourceRTB())
        document->SourceRTB()->setFocus();
}
