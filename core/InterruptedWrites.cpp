/*
 * Walks the journal's unfinished writes and settles each by what examine finds. Whole old or new
 * bytes are forgotten, and an interrupted write gets a Yes/No question about restoring its old
 * bytes. Every other finding gets a message, and the copy is renamed to a visible name where it
 * exists. offerOldBytes and settle call each other, since the file is examined again after the
 * question. Every message beeps first and uses the same title.
 */
#include "InterruptedWrites.h"

#include "Ui.h"
#include "WriteJournal.h"

#include <QString>

namespace {

const QString kTitle = QStringLiteral("Interrupted Save");

// The opening sentence shared by most messages of an interrupted write.
QString notFinished(const WriteJournal::Entry &entry)
{
    return QStringLiteral("The last save of [") + entry.file
           + QStringLiteral("] did not finish: the file may hold part of its old text and part of the new.");
}

// A notice with the request's default buttons; its answer is not read.
void tell(MsgIcon icon, const QString &text, QWidget *owner)
{
    beep();
    MessageRequest request;
    request.icon = icon;
    request.title = kTitle;
    request.text = text;
    request.owner = owner;
    ui().msgBox(request);
}

// Appended wherever the copy stays under its backup name, so the entry is still unsettled.
QString offeredAgain()
{
    return QStringLiteral("Tagloom offers it again the next time it starts or opens the file.");
}

// Gives the copy a visible name beside its folder's files and says where
// it is, after `what` went before.
void keepCopy(const WriteJournal::Entry &entry, const QString &what, QWidget *owner)
{
    const QString visible = WriteJournal::visibleCopyName(entry);
    QString reason;
    // On failure keepCopy fills reason, which the message quotes after the colon.
    if (WriteJournal::keepCopy(entry, visible, reason)) {
        tell(MsgIcon::Exclamation, what + QStringLiteral("\r\n\r\nThe copy of its old text is kept as [") + visible
                                       + QStringLiteral("]."),
             owner);
        return;
    }
    tell(MsgIcon::Critical,
         what + QStringLiteral("\r\n\r\nThe copy of its old text could not be renamed to [") + visible
             + QStringLiteral("]: ") + reason + QStringLiteral(".\r\n\r\nIt stays in [") + entry.backup
             + QStringLiteral("]; ") + offeredAgain(),
         owner);
}

// Declared ahead because offerOldBytes hands a changed finding back to settle.
void settle(const WriteJournal::Entry &entry, WriteJournal::Finding finding, QWidget *owner);

void offerOldBytes(const WriteJournal::Entry &entry, QWidget *owner)
{
    const QString visible = WriteJournal::visibleCopyName(entry);
    beep();
    MessageRequest request;
    request.icon = MsgIcon::Question;
    request.buttons = MsgButtons::YesNo;
    request.title = kTitle;
    request.owner = owner;
    request.text = notFinished(entry) + QStringLiteral("\r\n\r\nA copy of its old text was kept in [") + entry.backup
                   + QStringLiteral("].\r\n\r\nDo you want to put the old text back into the file? If you answer No, "
                                    "the file stays as it is and the copy is kept as [")
                   + visible + QStringLiteral("].");
    // The answer is kept but only acted on after the file is examined again.
    const MsgAnswer answer = ui().msgBox(request);
    // Whatever came to the file while the question was open is not undone.
    const WriteJournal::Finding now = WriteJournal::examine(entry);
    // A finding that changed while the question was open is settled afresh and the answer dropped.
    // settle only gets a finding other than Interrupted here, so the question is never asked
    // twice.
    if (now != WriteJournal::Finding::Interrupted) {
        settle(entry, now, owner);
        return;
    }
    QString reason;
    if (answer == MsgAnswer::Yes) {
        // A successful restore shows nothing more.
        if (!WriteJournal::putOldBytesBack(entry, reason))
            tell(MsgIcon::Critical,
                 QStringLiteral("The old text could not be put back into [") + entry.file + QStringLiteral("]: ")
                     + reason + QStringLiteral(".\r\n\r\nIts copy stays in [") + entry.backup + QStringLiteral("]; ")
                     + offeredAgain(),
                 owner);
        return;
    }
    // On No the copy is renamed without a notice on success, unlike the keepCopy helper, which
    // always tells.
    if (!WriteJournal::keepCopy(entry, visible, reason))
        tell(MsgIcon::Critical,
             QStringLiteral("The copy of the old text of [") + entry.file
                 + QStringLiteral("] could not be renamed to [") + visible + QStringLiteral("]: ") + reason
                 + QStringLiteral(".\r\n\r\nIt stays in [") + entry.backup + QStringLiteral("]; ") + offeredAgain(),
             owner);
}

void settle(const WriteJournal::Entry &entry, WriteJournal::Finding finding, QWidget *owner)
{
    switch (finding) {
    // The file holds one whole version, so there is nothing to offer.
    case WriteJournal::Finding::Written:
    case WriteJournal::Finding::Untouched:
        WriteJournal::forget(entry);
        return;
    case WriteJournal::Finding::Interrupted:
        offerOldBytes(entry, owner);
        return;
    // The file was changed after the save, so restoring is not offered; the copy is only made
    // visible.
    case WriteJournal::Finding::ChangedSince:
        keepCopy(entry,
                 QStringLiteral("The last save of [") + entry.file
                     + QStringLiteral("] did not finish, and the file has been changed since: its old text was not "
                                      "put back."),
                 owner);
        return;
    case WriteJournal::Finding::CopyIncomplete:
        keepCopy(entry, notFinished(entry) + QStringLiteral(" The copy of its old text is not whole."), owner);
        return;
    case WriteJournal::Finding::CopyMissing:
        // The entry is dropped before the notice, since there is no copy left to offer again.
        WriteJournal::dropEntry(entry);
        tell(MsgIcon::Exclamation,
             notFinished(entry) + QStringLiteral("\r\n\r\nThe copy of its old text, [") + entry.backup
                 + QStringLiteral("], is missing."),
             owner);
        return;
    }
}

} // namespace

void offerInterruptedWrites(QWidget *owner, const QString &file)
{
    // Each entry is examined once here; an empty file name takes every entry.
    for (const WriteJournal::Entry &entry : WriteJournal::unfinished(file))
        settle(entry, WriteJournal::examine(entry), owner);
}
