#pragma once
// Rewrites text files on disk for the tools that change many files at
// once: each file is read once, its text changed in memory and written
// once, so that the path holds the old or the new bytes at every moment
// (see WholeFileWrite.h). Apart from what the change replaced every byte
// stays: the encoding it was read in, its line ends (mixed ones too), the
// presence or absence of a final line end.

#include "WholeFileWrite.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class CDocument;

enum class RewriteOutcome {
    Unchanged,      // nothing to change: the file was not written
    Written,        // (TextFileRewrites: its new bytes wait for commit)
    ReadOnly,       // its mode has no owner write bit (as root too)
    OpenUnsaved,    // open in a document with unsaved changes
    NotInEncoding,  // read as Latin-1, and the new text needs characters
                    // Latin-1 has not: converting the file is left to the user
    Failed,         // not an ordinary file, unreadable or unwritable
};

// change: turns the file's text (line breaks as "\n") into the new text;
// false when it changed nothing. A symbolic link's target is rewritten and
// the link stays. A document showing the file, unedited, is given the new
// bytes, so that no later save of it undoes the change.
using TextChange = std::function<bool(QString &text)>;

// One file, written and on the disk before this returns. `why`, when
// given, takes the reason a file was left as it was, in a sentence for
// the user (the system's own words where the system refused); "" when it
// was written or had nothing to change.
RewriteOutcome rewriteTextFile(const QString &path, const TextChange &change, QString *why = nullptr);

// Many files, written together: each file's new bytes wait in a file beside
// it, then all reach the disk at once and take their places (FileBatch), so
// that a run over many files waits for the disk once, not once a file.
class TextFileRewrites {
public:
    // `done` hears of each file whose new bytes waited (the path as given
    // to rewrite()): whether they took its place; `whileWaiting` runs while
    // the disk is waited for.
    using Done = std::function<void(const QString &path, bool written)>;
    explicit TextFileRewrites(Done done, std::function<void()> whileWaiting = {});
    // New bytes not committed are thrown away: their files stay as they were.
    ~TextFileRewrites();

    // Changes the file's text. Written: its new bytes wait for commit(),
    // which runs first when this file's earlier bytes still wait (a file
    // listed twice is changed twice) and whenever many bytes wait.
    RewriteOutcome rewrite(const QString &path, const TextChange &change, QString *why = nullptr);
    // Puts every waiting file in place.
    void commit();
    // While `done` hears of a file not written: why, as rewriteTextFile
    // tells it.
    QString whyNotWritten() const { return m_whyNotWritten; }

private:
    // An open document showing a rewritten file, and the file's new bytes.
    struct Shown {
        QString path;
        QPointer<CDocument> document;
        QByteArray bytes;
    };

    FileBatch m_batch;
    std::vector<Shown> m_shown;
    Done m_done;
    std::function<void()> m_whileWaiting;
    QString m_whyNotWritten;
};

// The open document whose file this is (links and "." resolved), or
// nullptr.
CDocument *documentShowingFile(const QString &path);
