#pragma once
#include "CompanionUi.h"

namespace companion {

// The real desktop: Qt's message box and file dialog, QDesktopServices.
class QtCompanionUi : public Ui {
public:
    void msgBox(const MessageRequest &request) override;
    void beep() override;
    QStringList openFiles(const OpenFilesRequest &request) override;
    int execModal(QDialog *dialog) override;
    bool shellOpen(const QString &target) override;
};

} // namespace companion
