/*
 * Records each call of the scripted Ui in its own list and in the shared log, then answers from
 * the front of the matching queue, removing that entry. Once a queue is empty, each call gives a
 * fixed answer instead.
 */
#include "ScriptedCompanionUi.h"

#include <QDialog>

namespace companion {

void ScriptedCompanionUi::msgBox(const MessageRequest &request)
{
    messages << request;
    log << QStringLiteral("msgbox ") + request.title;
}

void ScriptedCompanionUi::beep()
{
    ++beeps;
    log << QStringLiteral("beep");
}

QStringList ScriptedCompanionUi::openFiles(const OpenFilesRequest &request)
{
    fileDialogs << request;
    log << QStringLiteral("file ") + request.title;
    if (fileAnswers.empty())
        return {};
    QStringList answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

int ScriptedCompanionUi::execModal(QDialog *dialog)
{
    modalShown << dialog->objectName();
    log << QStringLiteral("modal ") + dialog->objectName();
    // Set first, so a driver that neither accepts nor rejects leaves the dialog rejected.
    dialog->setResult(QDialog::Rejected);
    if (!modalDrivers.empty()) {
        auto driver = modalDrivers.front();
        modalDrivers.pop_front();
        driver(dialog);
    } else {
        dialog->reject();
    }
    return dialog->result();
}

bool ScriptedCompanionUi::shellOpen(const QString &target)
{
    opened << target;
    log << QStringLiteral("open ") + target;
    if (openResults.empty())
        return true;
    const bool result = openResults.front();
    openResults.pop_front();
    return result;
}

// Only what was asked is cleared; answers and drivers still queued stay for the next calls.
void ScriptedCompanionUi::clearRecords()
{
    messages.clear();
    fileDialogs.clear();
    opened.clear();
    modalShown.clear();
    beeps = 0;
    log.clear();
}

} // namespace companion
