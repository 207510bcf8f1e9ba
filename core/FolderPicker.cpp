/*
 * Runs the folder chooser into a caller's NUL-filled buffer; browseForFolder does the prepare,
 * fill, read sequence in one call.
 */
#include "FolderPicker.h"
#include "Ui.h"

QString emptyFolderBuffer()
{
    return QString(FolderBufferLength, QChar(0));
}

void GetFolder(QWidget *owner, const QString &title, QString &buffer)
{
    const QString folder = ui().pickFolder(owner, title);
    // Counts the closing NUL: a 10-character path needs 11 slots, and the buffer grows only when
    // shorter; characters past the NUL stay as they were.
    const qsizetype needed = folder.size() + 1;
    if (buffer.size() < needed)
        buffer.resize(needed, QChar(0));
    buffer.replace(0, needed, folder + QChar(0));
}

QString folderBufferText(const QString &buffer)
{
    const qsizetype nul = buffer.indexOf(QChar(0));
    return nul < 0 ? buffer : buffer.left(nul);
}

QString browseForFolder(const QString &title, QWidget *owner)
{
    QString buffer = emptyFolderBuffer();
    GetFolder(owner, title, buffer);
    return folderBufferText(buffer);
}
