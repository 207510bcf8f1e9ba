#pragma once
// The companion programs' common-dialog control for choosing files to
// open: the control's properties, and ShowOpen over the seam's open-file
// dialog. A multiple selection comes back in FileName as the folder, a NUL
// and the file names separated by NULs; a single file as its full path.

#include <QString>
#include <QStringList>

class QWidget;

namespace companion {

namespace CdlFlags {
constexpr long HideReadOnly = 0x4;
constexpr long AllowMultiselect = 0x200;
constexpr long FileMustExist = 0x1000;
constexpr long NoReadOnlyReturn = 0x8000;
constexpr long Explorer = 0x80000;
}

class CommonDialog {
public:
    QString Filter;          // "Description|patterns|Description|patterns..."
    long Flags = 0;
    QString FileName;        // in: ignored here; out: the chosen file(s)
    QString DialogTitle;
    bool CancelError = false;
    int MaxFileSize = 260;   // characters the answer may take, NULs included
    QWidget *owner = nullptr;

    // Cancelled: throws the cancel error (32755) when CancelError is on,
    // else leaves FileName empty. An answer longer than MaxFileSize throws
    // the buffer error (20476).
    void ShowOpen();
};

// "HTML Files (*.html, *.htm)|*.html;*.htm" as Qt name filters: each name
// followed by its patterns in Qt's form ("HTML Files (*.html, *.htm)
// (*.html *.htm)"), from which the dialog shows the name alone.
QStringList qtNameFilters(const QString &filter);

// The answer text for the chosen files: one file is its path; several are
// their folder, a NUL, and their names separated by NULs.
QString multiSelectionText(const QStringList &files);

// The full paths an answer text names, in order: without a NUL it is one
// path; otherwise the folder ("/" added when missing) joined to each name,
// up to the end or the first empty name.
QStringList joinMultiSelection(const QString &answer);

} // namespace companion
