/*
 * Reads a document's characters in place from its fragment buffer, and writes a replacement
 * straight into the document's private piece table by format index.
 */
#include "DocumentPieces.h"

#include <QTextDocument>
#include <private/qtextdocument_p.h>

void readDocumentPieces(const QTextDocument *document, int from, int to,
                        const std::function<void(QStringView)> &take)
{
    const QTextDocumentPrivate *text = QTextDocumentPrivate::get(document);
    // An end past the document is clipped; an empty range makes no call.
    to = qMin(to, text->length());
    if (from >= to)
        return;
    const QString buffer = text->buffer();
    const QChar *const characters = buffer.constData();
    QTextDocumentPrivate::FragmentIterator it = text->find(from);
    // Only the first piece is looked up by position; the rest follow it.
    int at = it.position();
    for (; !it.atEnd() && at < to; ++it) {
        const QTextFragmentData *piece = it.value();
        const int size = int(piece->size_array[0]);
        // Each fragment is clipped to [from, to): one at 10 of size 8, with from 12 and to 15,
        // yields 3 characters starting 2 into it.
        const int start = qMax(from, at);
        const int end = qMin(to, at + size);
        if (start < end)
            take(QStringView(characters + piece->stringPosition + (start - at), end - start));
        at += size;
    }
}

int documentFormatIndex(QTextDocument *document, const QTextCharFormat &format)
{
    return QTextDocumentPrivate::get(document)->formatCollection()->indexForFormat(format);
}

void replaceInBlock(QTextDocument *document, int from, int to, const QString &text, int formatIndex)
{
    QTextDocumentPrivate *edited = QTextDocumentPrivate::get(document);
    Q_ASSERT(edited->isInEditBlock());
    // Inserting at `to` first leaves [from, to) where it was, so the removal after it needs no
    // shift.
    if (!text.isEmpty())
        edited->insert(to, text, formatIndex);
    if (to > from)
        edited->remove(from, to - from);
}
