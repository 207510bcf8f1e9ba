#pragma once
// The seam between the program and everything that talks to the user or the
// desktop outside our own windows: message and input boxes, beeps, the file,
// colour and folder dialogs, modal dialogs, starting programs and opening
// files or addresses with their default program. The editor, Letterfold and
// Pathglass call ui(); tests install a ScriptedUi that answers from a queue
// and records what was asked.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class QDialog;

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgAnswer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    int defaultButton = 1;   // 1, 2 or 3: which of the buttons is the default
    QString title;
    QString text;
    QWidget *owner = nullptr;   // nullptr: the active window
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString initDir;
    QString fileName;        // name shown in the name box
    QStringList nameFilters; // Qt name filters, one per entry ("All Files (*)")
    int filterIndex = 0;     // 0-based entry chosen at start
    bool multiSelect = false;
    bool fileMustExist = false;
    bool overwritePrompt = false;
    QWidget *owner = nullptr;
};

struct FileDialogAnswer {
    QStringList files;       // full paths; empty = cancelled
    int filterIndex = 0;     // 0-based entry the user ended on
};

class Ui {
public:
    virtual ~Ui() = default;

    virtual MsgAnswer msgBox(const MessageRequest &request) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText) = 0;
    virtual void beep() = 0;
    virtual FileDialogAnswer fileDialog(const FileDialogRequest &request) = 0;
    // Colours are 0x00BBGGRR (red in the low byte); nullopt = cancelled.
    virtual std::optional<long> colorDialog(long initial, bool fullOpen, QWidget *owner) = 0;
    // The chosen folder, or an empty string when nothing was chosen.
    virtual QString pickFolder(QWidget *owner, const QString &title) = 0;
    // Shows a dialog modally and returns its result code.
    virtual int execModal(QDialog *dialog) = 0;
    // Starts a program with an argument list (never through a shell);
    // true when it started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Opens a file path or an address with its default program.
    virtual bool shellOpen(const QString &target) = 0;
    // The same, and when the opener, once started, finds no program for the
    // target, whenNoProgram runs later, on this thread. True when the
    // opener started.
    virtual bool shellOpenWatched(const QString &target, const std::function<void()> &whenNoProgram) = 0;
};

// The Ui in force; a QtUi unless a test installed another.
Ui &ui();
// Installs a Ui (not owned); nullptr restores the QtUi.
void setUi(Ui *replacement);

// Short forms of the common calls.
MsgAnswer msgBox(MsgIcon icon, MsgButtons buttons, const QString &text, const QString &title,
                 int defaultButton = 1);
// A box with an OK button alone, owned by the given window.
void msgBox(MsgIcon icon, const QString &text, const QString &title, QWidget *owner);
void beep();
