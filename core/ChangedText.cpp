/*
 * Finds the unchanged head and tail of the two texts and replaces only the middle between them in
 * one edit block.
 */
#include "ChangedText.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

void replaceChangedText(QPlainTextEdit *box, const QString &before, const QString &after, qsizetype caret)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail is capped at shorter - head so it never overlaps the head. For "abc" becoming
    // "abbc", head is 2 and tail is 1, so "b" is inserted at position 2.
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.setPosition(int(head));
    cursor.setPosition(int(before.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(head, after.size() - tail - head));
    cursor.endEditBlock();
    cursor.setPosition(int(caret));
    box->setTextCursor(cursor);
}
