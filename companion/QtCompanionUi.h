#pragma once
#include "CompanionUi.h"

class QFileDialog;
class QMessageBox;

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

// Sets a message box up as msgBox shows it, at least as wide as its title
// needs.
void setUpMessageBox(QMessageBox &box, const MessageRequest &request);

// Sets a file dialog up as openFiles shows it. Each filter is shown by its
// name alone: the name already lists its patterns, and Qt would add them
// again.
void setUpOpenFilesDialog(QFileDialog &dialog, const OpenFilesRequest &request);

} // namespace companion
