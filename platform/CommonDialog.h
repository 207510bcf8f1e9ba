#pragma once
// The common-dialog control of the editor, Letterfold and Pathglass: the
// properties every file and colour dialog is set up through, and ShowOpen,
// ShowSave and ShowColor over the Ui seam. A cancelled dialog throws the
// cancel error (32755) when CancelError is on; callers end their action on
// it without a message.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

enum class FileDialogKind;

// The control's flags, with the values callers combine and store.
namespace CdlFlags {
constexpr long ColorFullOpen = 0x2;        // colour dialog: the custom part shown
constexpr long OverwritePrompt = 0x2;      // save dialog: ask before replacing a file
constexpr long HideReadOnly = 0x4;
constexpr long AllowMultiselect = 0x200;
constexpr long FileMustExist = 0x1000;
constexpr long NoReadOnlyReturn = 0x8000;
constexpr long Explorer = 0x80000;
// Several existing files to open, read-only ones refused and the read-only
// box hidden: 561668 (0x89204).
constexpr long OpenExistingFiles = Explorer | NoReadOnlyReturn | FileMustExist | AllowMultiselect | HideReadOnly;
static_assert(OpenExistingFiles == 561668, "the flags of a multiple open");
}

class CommonDialog {
public:
    // home: the window whose control this is; the dialogs it shows belong
    // to it unless a call names another owner.
    explicit CommonDialog(QWidget *home = nullptr) : m_home(home) {}

    // Empty: the folder of this control's last answer, at first the
    // user's home folder (never the folder the program was started in).
    QString InitDir;
    QString Filter;          // "Description|patterns|Description|patterns..."
    int FilterIndex = 1;     // 1-based, as the dialog reports it back
    long Flags = 0;
    QString FileName;        // in: name shown; out: the chosen path(s)
    QString FileTitle;       // out: the chosen file's name without folder
    QString DialogTitle;
    bool CancelError = false;
    long Color = 0;          // 0x00BBGGRR
    int MaxFileSize = 260;   // characters an open dialog's answer may take, NULs included

    // Each dialog belongs to the window that asks for it, for that one
    // showing only: the control outlives the windows that use it, so it
    // keeps none of them. Without an owner (or once the home window has
    // gone) the dialog belongs to the active window.
    // A multiple selection of more than one file comes back in FileName as
    // the folder, a NUL, and the file names separated by NULs. An answer
    // longer than MaxFileSize throws the buffer error (20476).
    void ShowOpen(QWidget *owner = nullptr);
    void ShowSave(QWidget *owner = nullptr);
    void ShowColor(QWidget *owner = nullptr);

private:
    QWidget *ownerFor(QWidget *owner) const { return owner ? owner : m_home.data(); }
    void showFileDialog(FileDialogKind kind, QWidget *owner);

    QPointer<QWidget> m_home;
    QString m_lastFolder;
};

// "HTML Files (*.html, *.htm)|*.html;*.htm" as Qt name filters
// ("HTML Files (*.html *.htm)"): "*.*" also matches names without a dot,
// empty patterns are dropped.
QStringList qtNameFilters(const QString &filter);

// The answer text for the chosen files: one file is its path; several are
// their folder, a NUL, and their names separated by NULs.
QString multiSelectionText(const QStringList &files);

// The full paths an answer text names, in order: without a NUL it is one
// path; otherwise the folder ("/" added when missing) joined to each name,
// up to the end or the first empty name.
QStringList splitMultiSelection(const QString &answer);
