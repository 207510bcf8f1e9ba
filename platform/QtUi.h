#pragma once
#include "Ui.h"

#include <QList>

class QPushButton;

class QFileDialog;
class QMessageBox;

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
    bool shellOpenWatched(const QString &target, const std::function<void()> &whenNoProgram) override;
};

// Sets a message box up as msgBox shows it (icon, title, text, buttons), at
// least as wide as its title needs; the buttons made, in order.
QList<QPushButton *> setUpMessageBox(QMessageBox &box, const MessageRequest &request);

// Sets a file dialog up as fileDialog shows it. Each filter is shown by its
// name alone: the name already lists its patterns, and Qt would add them
// again.
void setUpFileDialog(QFileDialog &dialog, const FileDialogRequest &request);
// The entry of filters the user ended on: Qt's own dialog answers with the
// name it shows, a desktop's dialog with the whole filter.
int chosenFilterIndex(const QFileDialog &dialog, const QStringList &filters);
