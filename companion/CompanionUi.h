#pragma once
// The seam between the companion programs and the desktop: message boxes,
// beeps, the open-file dialog, modal dialogs and opening a file or address
// with its default program. The programs call ui(); tests install a
// ScriptedCompanionUi that answers from a queue and records what was asked.

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace companion {

enum class MsgIcon { None, Critical, Exclamation, Information };

// Every box of the companion programs has a single OK button.
struct MessageRequest {
    MsgIcon icon = MsgIcon::None;
    QString title;
    QString text;
    QWidget *owner = nullptr;   // nullptr: the active window
};

struct OpenFilesRequest {
    QString title;
    QStringList nameFilters;    // Qt name filters; empty: every file
    bool multiSelect = false;
    bool fileMustExist = false;
    QWidget *owner = nullptr;
};

class Ui {
public:
    virtual ~Ui() = default;

    virtual void msgBox(const MessageRequest &request) = 0;
    virtual void beep() = 0;
    // The chosen files as full paths; empty when the dialog was cancelled.
    virtual QStringList openFiles(const OpenFilesRequest &request) = 0;
    // Shows a dialog modally and returns its result code.
    virtual int execModal(QDialog *dialog) = 0;
    // Opens a file path or an address with its default program; true when
    // the desktop took it.
    virtual bool shellOpen(const QString &target) = 0;
};

// The Ui in force: the desktop's unless a test installed another.
Ui &ui();
// Installs a Ui (not owned); nullptr restores the desktop's.
void setUi(Ui *replacement);

void msgBox(MsgIcon icon, const QString &text, const QString &title, QWidget *owner = nullptr);
void beep();

} // namespace companion
