#pragma once
// Rewrites one text file on disk for the tools that change many files at
// once: the file is read once, its text changed in memory and written once
// through a temporary file beside it renamed over it, so that the path
// holds the old or the new bytes at every moment. Apart from what the
// change replaced every byte stays: the encoding it was read in, its line
// ends (mixed ones too), the presence or absence of a final line end.

#include <QByteArray>
#include <QString>
#include <functional>

class CDocument;

enum class RewriteOutcome {
    Unchanged,    // nothing to change: the file was not written
    Written,
    ReadOnly,     // its mode has no owner write bit (as root too)
    OpenUnsaved,  // open in a document with unsaved changes
    Failed,       // not an ordinary file, unreadable, unwritable, or the
                  // new text cannot be written in the file's encoding
};

// change: turns the file's text (line breaks as "\n") into the new text;
// false when it changed nothing. A symbolic link's target is rewritten and
// the link stays. A document showing the file, unedited, is given the new
// bytes, so that no later save of it undoes the change.
// write: how the new bytes reach the file (saveWholeFile, which flushes
// them to the disk before the rename); false when they did not.
using TextFileWriter = std::function<bool(const QString &path, const QByteArray &bytes)>;
RewriteOutcome rewriteTextFile(const QString &path, const std::function<bool(QString &text)> &change,
                               const TextFileWriter &write = {});

// The open document whose file this is (links and "." resolved), or
// nullptr.
CDocument *documentShowingFile(const QString &path);
