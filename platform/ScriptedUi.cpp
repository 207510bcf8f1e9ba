/*
 * Each Ui call is recorded in its own list and as one line of `log`, then answered from the front
 * of its queue, with a fixed fallback when that queue is empty. A message box falls back to the
 * default button of its button set. A modal dialog is preset to Rejected before any driver runs.
 * clearRecords empties what was asked but leaves the queues untouched.
 */
#include "ScriptedUi.h"

#include <QDialog>
#include <QTimer>

namespace {

MsgAnswer defaultAnswer(const MessageRequest &request)
{
    // Rows are picked by int(request.buttons), so their order must follow the values of that enum.
    static const QList<QList<MsgAnswer>> sets = {
        {MsgAnswer::OK},
        {MsgAnswer::OK, MsgAnswer::Cancel},
        {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore},
        {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel},
        {MsgAnswer::Yes, MsgAnswer::No},
        {MsgAnswer::Retry, MsgAnswer::Cancel},
    };
    const QList<MsgAnswer> &set = sets.at(int(request.buttons));
    // defaultButton counts from 1 and is clamped into the set: 0 or 1 picks the first answer, and
    // 5 on Yes/No/Cancel picks Cancel.
    return set.at(qBound(1, request.defaultButton, int(set.size())) - 1);
}

// Moves the front element out and removes it, so each queued answer is used once; an empty queue
// gives nullopt.
template <typename T>
std::optional<T> take(std::deque<T> &queue)
{
    if (queue.empty())
        return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

MsgAnswer ScriptedUi::msgBox(const MessageRequest &request)
{
    messages << request;
    log << QStringLiteral("msgbox ") + request.title;
    // onMessage runs after the request is recorded, so it can read lastMessage; an answer it
    // queues is the one taken for this box.
    if (onMessage)
        onMessage(request);
    return take(msgAnswers).value_or(defaultAnswer(request));
}

std::optional<QString> ScriptedUi::inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText)
{
    inputPrompts << prompt;
    inputTitles << title;
    inputDefaults << defaultText;
    log << QStringLiteral("input ") + title;
    // A queued nullopt answers as a cancelled box, just as an empty queue does.
    if (auto answer = take(inputAnswers))
        return *answer;
    return std::nullopt;
}

void ScriptedUi::beep()
{
    ++beeps;
    log << QStringLiteral("beep");
}

FileDialogAnswer ScriptedUi::fileDialog(const FileDialogRequest &request)
{
    fileDialogs << request;
    log << QStringLiteral("file ") + request.title;
    return take(fileAnswers).value_or(FileDialogAnswer{});
}

std::optional<long> ScriptedUi::colorDialog(long initial, bool fullOpen, QWidget *owner)
{
    Q_UNUSED(initial);
    Q_UNUSED(fullOpen);
    colorOwners << owner;
    log << QStringLiteral("color");
    if (auto answer = take(colorAnswers))
        return *answer;
    return std::nullopt;
}

QString ScriptedUi::pickFolder(QWidget *owner, const QString &title)
{
    Q_UNUSED(owner);
    folderTitles << title;
    log << QStringLiteral("folder ") + title;
    return take(folderAnswers).value_or(QString());
}

int ScriptedUi::execModal(QDialog *dialog)
{
    modalShown << dialog->objectName();
    log << QStringLiteral("modal ") + dialog->objectName();
    // A driver that leaves the dialog open therefore still makes the call return Rejected.
    dialog->setResult(QDialog::Rejected);
    if (auto driver = take(modalDrivers))
        (*driver)(dialog);
    else
        dialog->reject();
    return dialog->result();
}

bool ScriptedUi::startProgram(const QString &program, const QStringList &arguments)
{
    started << Started{program, arguments};
    log << QStringLiteral("start ") + program;
    return take(startResults).value_or(true);
}

bool ScriptedUi::shellOpen(const QString &target)
{
    opened << target;
    log << QStringLiteral("open ") + target;
    return take(openResults).value_or(true);
}

bool ScriptedUi::shellOpenWatched(const QString &target, const std::function<void()> &whenNoProgram)
{
    if (!shellOpen(target))
        return false;
    // This queue is read only after the open succeeded; the zero-delay timer makes whenNoProgram
    // run from the event loop, after this call has returned.
    if (!take(openerFindsProgram).value_or(true) && whenNoProgram)
        QTimer::singleShot(0, whenNoProgram);
    return true;
}

// Queued answers, modal drivers and onMessage stay as they are.
void ScriptedUi::clearRecords()
{
    messages.clear();
    fileDialogs.clear();
    colorOwners.clear();
    folderTitles.clear();
    inputPrompts.clear();
    inputTitles.clear();
    inputDefaults.clear();
    started.clear();
    opened.clear();
    modalShown.clear();
    beeps = 0;
    log.clear();
}
