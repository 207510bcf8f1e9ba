#pragma once
// The Ui that tests install: every answer comes from a queue the test fills
// beforehand, and everything asked is recorded for the test to read back.
// An empty queue gives the safe answer: the box's default button, a
// cancelled dialog, no folder, a started program, an opened address.

#include "Ui.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

class ScriptedUi : public Ui {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };

    // Answers, taken in order.
    std::deque<MsgAnswer> msgAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<FileDialogAnswer> fileAnswers;
    std::deque<std::optional<long>> colorAnswers;
    std::deque<QString> folderAnswers;
    std::deque<bool> startResults;
    std::deque<bool> openResults;
    // For each watched open that started: whether the opener then finds a
    // program for it (yes when empty).
    std::deque<bool> openerFindsProgram;
    // Drives a modal dialog while it is "shown" (click its buttons, fill
    // its boxes); without one the dialog is rejected.
    std::deque<std::function<void(QDialog *)>> modalDrivers;

    // What was asked.
    QList<MessageRequest> messages;
    QList<FileDialogRequest> fileDialogs;
    QList<QWidget *> colorOwners;  // the owner of each colour dialog
    QStringList folderTitles;
    QStringList inputPrompts;
    QStringList inputTitles;
    QStringList inputDefaults;
    // Called while a message box is "shown", before it is answered.
    std::function<void(const MessageRequest &)> onMessage;
    QList<Started> started;
    QStringList opened;
    QStringList modalShown;  // object names of the dialogs shown modally
    int beeps = 0;
    // One line per call, in the order they came: "beep", "msgbox <title>",
    // "input <title>", "file <title>", "color", "folder <title>",
    // "modal <objectName>", "start <program>", "open <target>".
    QStringList log;

    MsgAnswer msgBox(const MessageRequest &request) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    void beep() override;
    FileDialogAnswer fileDialog(const FileDialogRequest &request) override;
    std::optional<long> colorDialog(long initial, bool fullOpen, QWidget *owner) override;
    QString pickFolder(QWidget *owner, const QString &title) override;
    int execModal(QDialog *dialog) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool shellOpen(const QString &target) override;
    // Records like shellOpen; an opener that finds no program says so
    // after the call has returned, as a real one does.
    bool shellOpenWatched(const QString &target, const std::function<void()> &whenNoProgram) override;

    // Convenience for tests.
    void answerFiles(const QStringList &files, int filterIndex = 0)
    {
        fileAnswers.push_back(FileDialogAnswer{files, filterIndex});
    }
    void cancelFileDialog() { fileAnswers.push_back(FileDialogAnswer{}); }
    const MessageRequest &lastMessage() const { return messages.last(); }
    void clearRecords();
};

// Installs a ScriptedUi for the lifetime of the guard.
class ScopedScriptedUi {
public:
    ScopedScriptedUi() { setUi(&m_ui); }
    ~ScopedScriptedUi() { setUi(nullptr); }
    ScopedScriptedUi(const ScopedScriptedUi &) = delete;
    ScopedScriptedUi &operator=(const ScopedScriptedUi &) = delete;
    ScriptedUi *operator->() { return &m_ui; }
    ScriptedUi &operator*() { return m_ui; }

private:
    ScriptedUi m_ui;
};
