#pragma once
// The editor's one common-dialog control: the properties every file and
// colour dialog is set up through, and ShowOpen, ShowSave and ShowColor.
// A cancelled dialog throws the cancel error (32755) when CancelError is on;
// callers end their action on it without a message.

#include <QString>
#include <QStringList>

class QWidget;

namespace CdlFlags {
constexpr long ColorFullOpen = 0x2;
constexpr long OverwritePrompt = 0x2;
constexpr long HideReadOnly = 0x4;
constexpr long AllowMultiselect = 0x200;
constexpr long FileMustExist = 0x1000;
constexpr long NoReadOnlyReturn = 0x8000;
constexpr long Explorer = 0x80000;
}

class CommonDialog {
public:
    QString InitDir;
    QString Filter;          // "Description|patterns|Description|patterns..."
    int FilterIndex = 1;     // 1-based, as the dialog reports it back
    long Flags = 0;
    QString FileName;        // in: name shown; out: the chosen path(s)
    QString FileTitle;       // out: the chosen file's name without folder
    QString DialogTitle;
    bool CancelError = false;
    long Color = 0;          // 0x00BBGGRR
    int MaxFileSize = 260;
    QWidget *owner = nullptr;

    // A multiple selection of more than one file comes back in FileName as
    // the folder, a NUL, and the file names separated by NULs.
    void ShowOpen();
    void ShowSave();
    void ShowColor();
};

// "All Files (*.*)|*.*|..." as Qt name filters: each name followed by its
// patterns in Qt's form ("All Files (*.*) (*)"), from which the dialog
// shows the name alone. "*.*" also matches names without a dot; empty
// patterns are dropped.
QStringList qtNameFilters(const QString &filter);

// Splits a multiple-selection answer (see CommonDialog::ShowOpen) into full
// paths, in the order given.
QStringList splitMultiSelection(const QString &answer);
