#pragma once
// A document's text put into its source box. A long text goes in a piece
// at a time from its end, each piece taken off the text as it goes in, so
// that the text and the box's copy of it are never both whole: a file of
// 1 GB is 2 GB of characters, and two copies would be 4 GB before the box
// has laid out a line.

#include <QString>
#include <functional>

class QPlainTextEdit;

// Gives the box the text, which it takes from `text` (left empty); the box
// ends as setPlainText leaves it: the text, the caret at its start, no undo
// history, not modified. A text over `piece` characters goes in pieces of
// that many, a surrogate pair never cut; after each, `step` is told the
// characters in the box of the whole. Its false answer stops the filling:
// false then, and the box holds the end part of the text.
bool fillSourceBox(QPlainTextEdit *box, QString &text, qsizetype piece,
                   const std::function<bool(qint64 placed, qint64 whole)> &step);
