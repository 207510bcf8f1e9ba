#pragma once
#include "Ui.h"

// The real desktop: Qt's boxes and dialogs, QProcess and QDesktopServices.
class QtUi : public Ui {
public:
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
};
