#pragma once
// A document's text written to its file in one pass, a piece at a time:
// no copy of the whole text nor of the file's bytes, only one block of the
// text at a time and one reused piece of bytes.

#include "TextCodec.h"

class QIODevice;
class QTextDocument;

enum class EncodeResult {
    Written,
    NotLatin1,    // the format is Latin-1 and a character is not
    WriteFailed,
};

// Writes the text of the document in the format given, each line break as
// `breaks` says, `piece` characters of it at most to a write. At a character
// Latin-1 cannot write it stops, for the caller to decide (ask the user)
// and start again as UTF-8.
EncodeResult writeDocument(QTextDocument *document, const LineBreaks &breaks, const TextFormat &format,
                           QIODevice &out, int piece = 1 << 18);
