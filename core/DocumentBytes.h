#pragma once
// A document's text written to its file in one pass, a piece at a time:
// beside the text itself, one copy of its characters and no copy of the
// file's bytes.

#include "TextCodec.h"

class QIODevice;
class QTextDocument;

enum class EncodeResult {
    Written,
    NotLatin1,    // the format is Latin-1 and a character is not
    WriteFailed,
};

// Writes the text of the document in the format given, each line break as
// `breaks` says, reading `piece` characters of it at a time. At a character
// Latin-1 cannot write it stops, for the caller to decide (ask the user)
// and start again as UTF-8.
EncodeResult writeDocument(QTextDocument *document, const LineBreaks &breaks, const TextFormat &format,
                           QIODevice &out, int piece = 1 << 20);
