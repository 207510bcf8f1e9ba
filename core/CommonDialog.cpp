#include "CommonDialog.h"
#include "RuntimeError.h"
#include "Ui.h"

#include <QChar>
#include <QFileInfo>

QStringList qtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &raw : parts.at(i + 1).split(QLatin1Char(';'))) {
            const QString pattern = raw.trimmed();
            if (pattern.isEmpty())
                continue;
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        result << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

QStringList splitMultiSelection(const QString &answer)
{
    const QStringList parts = answer.split(QChar(0));
    if (parts.size() == 1)
        return {answer};
    QString folder = parts.first();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList paths;
    for (int i = 1; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty())
            break;
        paths << folder + parts.at(i);
    }
    return paths;
}

namespace {

void cancelled(bool cancelError)
{
    if (cancelError)
        throw RuntimeError(ErrNo::CancelSelected, QStringLiteral("Cancel was selected."));
}

} // namespace

static void showFileDialog(CommonDialog &cd, FileDialogKind kind)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = cd.DialogTitle;
    request.initDir = cd.InitDir;
    // The name last used stays in the name box, unless it was a multiple
    // selection, which names no one file.
    if (!cd.FileName.contains(QChar(0)))
        request.fileName = cd.FileName;
    request.nameFilters = qtNameFilters(cd.Filter);
    request.filterIndex = qMax(0, cd.FilterIndex - 1);
    request.owner = cd.owner;
    if (kind == FileDialogKind::Open) {
        request.multiSelect = (cd.Flags & CdlFlags::AllowMultiselect) != 0;
        request.fileMustExist = (cd.Flags & CdlFlags::FileMustExist) != 0;
    } else {
        request.overwritePrompt = (cd.Flags & CdlFlags::OverwritePrompt) != 0;
    }
    const FileDialogAnswer answer = ui().fileDialog(request);
    if (answer.files.isEmpty()) {
        // With the cancel error on, the caller ends its action and the
        // name stays for the next dialog; without it, an empty name is how
        // the caller learns of the cancel.
        cancelled(cd.CancelError);
        cd.FileName.clear();
        cd.FileTitle.clear();
        return;
    }
    cd.FilterIndex = answer.filterIndex + 1;
    if (answer.files.size() == 1) {
        cd.FileName = answer.files.first();
        cd.FileTitle = QFileInfo(cd.FileName).fileName();
        return;
    }
    // The folder once, then every name: the form the callers split.
    QString text = QFileInfo(answer.files.first()).absolutePath();
    for (const QString &file : answer.files)
        text += QChar(0) + QFileInfo(file).fileName();
    cd.FileName = text;
    cd.FileTitle.clear();
}

void CommonDialog::ShowOpen()
{
    showFileDialog(*this, FileDialogKind::Open);
}

void CommonDialog::ShowSave()
{
    showFileDialog(*this, FileDialogKind::Save);
}

void CommonDialog::ShowColor()
{
    const auto chosen = ui().colorDialog(Color, (Flags & CdlFlags::ColorFullOpen) != 0, owner);
    if (!chosen) {
        cancelled(CancelError);
        return;
    }
    Color = *chosen;
}
