#pragma once
// Writing a whole new text into a source box as one edit.

#include <QString>

class QPlainTextEdit;

// Writes the text after a change into the box, which holds the text before
// it, as one edit (one undo step): only the stretch between the unchanged
// head and tail is replaced, which spares the untouched lines their
// relayout. The caret goes to the given position of the new text.
void replaceChangedText(QPlainTextEdit *box, const QString &before, const QString &after, qsizetype caret);
