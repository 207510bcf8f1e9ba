#pragma once
// A document's characters read in order straight from where the toolkit
// keeps them: no copy, and no search for where each piece of text lies.

#include <QStringView>
#include <functional>

class QTextDocument;

// Calls `take` with the characters from `from` to `to` (positions of the
// document), in order, in the pieces the document holds them in; a block's
// end is U+2029. Any thread may read while the document's own thread
// changes nothing; the views are good until the document changes.
void readDocumentPieces(const QTextDocument *document, int from, int to,
                        const std::function<void(QStringView)> &take);

class QTextCharFormat;

// The index the document gives a character format, for replaceInBlock.
int documentFormatIndex(QTextDocument *document, const QTextCharFormat &format);

// Replaces the characters [from, to) of one block by `text`, which holds no
// block end, in the format of that index, inside an edit block the caller
// holds open: what a cursor's insertText does there, without looking for
// tables and frames around the edit at every call.
void replaceInBlock(QTextDocument *document, int from, int to, const QString &text, int formatIndex);
