#pragma once
// Selects a stretch of a box's text, as a drag of the mouse would.

#include <QPlainTextEdit>
#include <QTextCursor>

inline void selectText(QPlainTextEdit *box, int start, int length)
{
    QTextCursor c = box->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}
