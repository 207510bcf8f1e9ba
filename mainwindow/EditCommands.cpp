// The clipboard and selection commands of the Edit menu, and Edit_Action,
// through which a document hands its Ctrl key combinations to them.

#include "MDIForm1.h"

#include "DocumentText.h"
#include "RuntimeError.h"

#include <QPlainTextEdit>

QPlainTextEdit *MDIForm1::requiredSourceBox()
{
    QPlainTextEdit *box = activeSourceBox();
    if (!box)
        throw objectNotSet();
    return box;
}

namespace {

template <typename Op>
void withFocus(QPlainTextEdit *box, Op op)
{
    box->setFocus();
    op(box);
    box->setFocus();
}

} // namespace

void MDIForm1::mnuEdit_Copy_Click()
{
    withFocus(requiredSourceBox(), [](QPlainTextEdit *box) { box->copy(); });
}

// An edit over line breaks of the box is one undo step that brings them
// back as they were, and leaves every cut a cut.
void MDIForm1::mnuEdit_Cut_Click()
{
    withFocus(requiredSourceBox(), [](QPlainTextEdit *box) {
        box->copy();
        if (!replaceSelectionAcrossBreaks(box, QString()))
            box->cut();
    });
}

// The box writes what it pastes as one undo step (SourceBox).
void MDIForm1::mnuEdit_Paste_Click()
{
    withFocus(requiredSourceBox(), [](QPlainTextEdit *box) { box->paste(); });
}

void MDIForm1::mnuEdit_SelectAll_Click()
{
    withFocus(requiredSourceBox(), [](QPlainTextEdit *box) { box->selectAll(); });
}

void MDIForm1::mnuEdit_Undo_Click()
{
    QPlainTextEdit *box = requiredSourceBox();
    box->undo();
    box->setFocus();
}

void MDIForm1::mnuEdit_Delete_Click()
{
    // The selection goes; the clipboard stays as it was.
    QPlainTextEdit *box = requiredSourceBox();
    if (!replaceSelectionAcrossBreaks(box, QString()))
        box->textCursor().removeSelectedText();
    box->setFocus();
}

void MDIForm1::Edit_Action(int eAction)
{
    switch (eAction) {
    case EditAction::Paste: mnuEdit_Paste_Click(); break;
    case EditAction::Cut: mnuEdit_Cut_Click(); break;
    case EditAction::Copy: mnuEdit_Copy_Click(); break;
    case EditAction::SelectAll: mnuEdit_SelectAll_Click(); break;
    case EditAction::Undo: mnuEdit_Undo_Click(); break;
    default: break;
    }
}
