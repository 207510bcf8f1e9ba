/*
 * Shows the companion programs' prompts on the real desktop. Each Ui call builds a Qt message box
 * or file dialog, sets it up through the shared setUp functions that tests can also call, and runs
 * it modally over the owner the request names, else the active modal widget, else the active
 * window. Shell opens go through QDesktopServices, with local paths turned into file addresses
 * first.
 */
#include "QtCompanionUi.h"
#include "WindowLook.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QUrl>

namespace companion {

namespace {

QWidget *ownerOr(QWidget *owner)
{
    // When there is no owner and no window is active, this gives null and the dialog becomes a
    // top-level window of its own.
    if (owner)
        return owner;
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

QMessageBox::Icon iconFor(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    // None falls through to the plain box with no icon.
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void setUpMessageBox(QMessageBox &box, const MessageRequest &request)
{
    box.setIcon(iconFor(request.icon));
    box.setWindowTitle(request.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    box.setStandardButtons(QMessageBox::Ok);
    // Qt sizes the box by its text; a short text under a longer title would
    // leave the title bar too narrow for it.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(titleSpacer(request.title), grid->rowCount(), 0, 1, grid->columnCount());
}

void QtCompanionUi::msgBox(const MessageRequest &request)
{
    QMessageBox box(ownerOr(request.owner));
    setUpMessageBox(box, request);
    box.exec();
}

void QtCompanionUi::beep()
{
    QApplication::beep();
}

void setUpOpenFilesDialog(QFileDialog &dialog, const OpenFilesRequest &request)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // multiSelect wins over fileMustExist; a single-file dialog that need not exist accepts a
    // typed new name.
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                           : (request.fileMustExist ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile));
    if (!request.nameFilters.isEmpty()) {
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilters(request.nameFilters);
    }
}

QStringList QtCompanionUi::openFiles(const OpenFilesRequest &request)
{
    QFileDialog dialog(ownerOr(request.owner));
    setUpOpenFilesDialog(dialog, request);
    // A cancelled or closed dialog gives an empty list, which callers take as a cancel.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

int QtCompanionUi::execModal(QDialog *dialog)
{
    return dialog->exec();
}

bool QtCompanionUi::shellOpen(const QString &target)
{
    QUrl url(target, QUrl::StrictMode);
    // A local path (or text without a scheme) opens as a file.
    if (url.scheme().size() <= 1 || QFileInfo(target).isAbsolute())
        url = QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

} // namespace companion
