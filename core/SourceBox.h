#pragma once
// The program's plain-text box: every source box, and every text box that
// takes pasted text, is one of these.
//
// Qt 6.4 on X11 crashes when a text box pastes while the clipboard (or the
// X selection, for a middle click) has no owner, as after a fresh login or
// once the program that copied has exited: it reads the first entry of an
// empty format list. Here a paste or a drop of data without text does
// nothing, which is all a plain-text box could make of it anyway.
//
// What the box gives out (copy, cut, a drag, the X selection) is the
// selected text as its file holds it: a line the box shows cut is one line,
// and every character, a no-break space too, stays as it is.
//
// What comes in (a paste, the middle button, a drop from elsewhere) goes
// into a document's text as any command's text does: a line it makes too
// long is shown cut, and one undo takes it back out with every line end it
// replaced.

#include <QPlainTextEdit>

class SourceBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SourceBox(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    // Copy, cut and drag take the text as its file holds it.
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
};
