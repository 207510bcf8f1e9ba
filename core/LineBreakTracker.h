#pragma once
// Follows the line breaks of a text document through its edits, so that
// each break the user did not touch is saved as its file had it: an edit
// takes away the breaks of the text it replaced, and the breaks it brings
// are written in the file's own line end.
//
// Qt reports the edits of one edit block as a single span that may take in
// untouched text between them, and a change of format as a change of the
// text it covers; the breaks in such a span are taken as edited. Nothing
// outside the span ever changes, so no break is ever given another break's
// kind. Undo brings back a removed break as a new one.

#include "TextCodec.h"

#include <QObject>
#include <QPointer>

class QTextDocument;

class LineBreakTracker : public QObject {
    Q_OBJECT
public:
    explicit LineBreakTracker(QTextDocument *document, QObject *parent = nullptr);

    // The document has just been given a text whose breaks are these.
    void reset(LineBreaks breaks);
    const LineBreaks &breaks() const { return m_breaks; }

private:
    void document_contentsChange(int position, int removed, int added);

    QPointer<QTextDocument> m_document;
    int m_blockCount = 1;
    LineBreaks m_breaks;
};
