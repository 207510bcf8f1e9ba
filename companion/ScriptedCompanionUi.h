#pragma once
// The Ui that tests install: answers come from queues the test fills
// beforehand, and everything asked is recorded for the test to read back.
// An empty queue gives the safe answer: a cancelled file dialog, a
// rejected modal dialog, an opened address.

#include "CompanionUi.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

namespace companion {

class ScriptedCompanionUi : public Ui {
public:
    // Answers, taken in order. An empty list of files is a cancel.
    std::deque<QStringList> fileAnswers;
    std::deque<bool> openResults;
    // Drives a modal dialog while it is "shown"; without one it is rejected.
    std::deque<std::function<void(QDialog *)>> modalDrivers;

    // What was asked.
    QList<MessageRequest> messages;
    QList<OpenFilesRequest> fileDialogs;
    QStringList opened;
    QStringList modalShown;   // object names of the dialogs shown modally
    int beeps = 0;
    // One line per call, in order: "beep", "msgbox <title>", "file <title>",
    // "modal <objectName>", "open <target>".
    QStringList log;

    void msgBox(const MessageRequest &request) override;
    void beep() override;
    QStringList openFiles(const OpenFilesRequest &request) override;
    int execModal(QDialog *dialog) override;
    bool shellOpen(const QString &target) override;

    const MessageRequest &lastMessage() const { return messages.last(); }
    void clearRecords();
};

// Installs a ScriptedCompanionUi for the lifetime of the guard.
class ScopedScriptedCompanionUi {
public:
    ScopedScriptedCompanionUi() { setUi(&m_ui); }
    ~ScopedScriptedCompanionUi() { setUi(nullptr); }
    ScopedScriptedCompanionUi(const ScopedScriptedCompanionUi &) = delete;
    ScopedScriptedCompanionUi &operator=(const ScopedScriptedCompanionUi &) = delete;
    ScriptedCompanionUi *operator->() { return &m_ui; }
    ScriptedCompanionUi &operator*() { return m_ui; }

private:
    ScriptedCompanionUi m_ui;
};

} // namespace companion
