#pragma once
// How the bytes of a text file become the text of a box and back: UTF-8
// when the bytes are valid UTF-8 (a byte-order mark is kept), else Latin-1,
// which maps every byte to one character; the file's line ends (CR LF or
// LF) are kept for saving. Inside the program lines end in "\n".

#include <QByteArray>
#include <QString>

struct TextFormat {
    bool utf8 = true;
    bool bom = false;
    bool crlf = true;   // a file without any line break yet gets CR LF
    bool operator==(const TextFormat &o) const { return utf8 == o.utf8 && bom == o.bom && crlf == o.crlf; }
};

struct DecodedText {
    QString text;       // lines end in "\n"
    TextFormat format;
};

DecodedText decodeText(const QByteArray &bytes);

// The text in the format given. A Latin-1 text that has come to hold
// characters Latin-1 cannot write is written as UTF-8 instead (never as
// "?"): `used` tells which format was written.
QByteArray encodeText(const QString &text, const TextFormat &format, TextFormat *used = nullptr);

// One line and its line end, for appending to a file of that format
// (no byte-order mark).
QByteArray encodeLine(const QString &line, const TextFormat &format);

// True when every character can be written as Latin-1.
bool fitsLatin1(const QString &text);
