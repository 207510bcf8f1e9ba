#include "CommonDialog.h"
#include "RuntimeError.h"
#include "Ui.h"

#include <QChar>
#include <QDir>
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
        // Qt reads the patterns from the last bracket, in its own form; the
        // dialog shows the name alone (HideNameFilterDetails).
        result << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

QString multiSelectionText(const QStringList &files)
{
    if (files.size() == 1)
        return files.first();
    // The folder all the files share; a dialog gives one folder, but a
    // name typed with its own path must still lead back to its own file.
    QStringList common = QFileInfo(files.first()).absolutePath().split(QLatin1Char('/'));
    for (const QString &file : files) {
        const QStringList parts = QFileInfo(file).absolutePath().split(QLatin1Char('/'));
        int n = 0;
        while (n < common.size() && n < parts.size() && common.at(n) == parts.at(n))
            ++n;
        common = common.mid(0, n);
    }
    QString folder = common.join(QLatin1Char('/'));
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    const QDir dir(folder);
    QString text = folder;
    for (const QString &file : files)
        text += QChar(0) + dir.relativeFilePath(QFileInfo(file).absoluteFilePath());
    return text;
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

void CommonDialog::showFileDialog(FileDialogKind kind, QWidget *owner)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = DialogTitle;
    request.initDir = !InitDir.isEmpty() ? InitDir
                      : !m_lastFolder.isEmpty() ? m_lastFolder
                                                : QDir::homePath();
    // The name last used stays in the name box, unless it was a multiple
    // selection, which names no one file.
    if (!FileName.contains(QChar(0)))
        request.fileName = FileName;
    request.nameFilters = qtNameFilters(Filter);
    request.filterIndex = qMax(0, FilterIndex - 1);
    request.owner = owner;
    if (kind == FileDialogKind::Open) {
        request.multiSelect = (Flags & CdlFlags::AllowMultiselect) != 0;
        request.fileMustExist = (Flags & CdlFlags::FileMustExist) != 0;
    } else {
        request.overwritePrompt = (Flags & CdlFlags::OverwritePrompt) != 0;
    }
    const FileDialogAnswer answer = ui().fileDialog(request);
    if (answer.files.isEmpty()) {
        // With the cancel error on, the caller ends its action and the
        // name stays for the next dialog; without it, an empty name is how
        // the caller learns of the cancel.
        cancelled(CancelError);
        FileName.clear();
        FileTitle.clear();
        return;
    }
    const QString text = multiSelectionText(answer.files);
    // The answer ends in one NUL, a multiple one in two. A save dialog
    // names one path, whatever its length.
    const int needed = int(text.size()) + (answer.files.size() == 1 ? 1 : 2);
    if (kind == FileDialogKind::Open && needed > MaxFileSize) {
        FileName.clear();
        FileTitle.clear();
        throw RuntimeError(ErrNo::BufferTooSmall,
                           QStringLiteral("The buffer for the chosen file names is too small"));
    }
    FilterIndex = answer.filterIndex + 1;
    m_lastFolder = QFileInfo(answer.files.first()).absolutePath();
    FileName = text;
    FileTitle = answer.files.size() == 1 ? QFileInfo(text).fileName() : QString();
}

void CommonDialog::ShowOpen(QWidget *owner)
{
    showFileDialog(FileDialogKind::Open, ownerFor(owner));
}

void CommonDialog::ShowSave(QWidget *owner)
{
    showFileDialog(FileDialogKind::Save, ownerFor(owner));
}

void CommonDialog::ShowColor(QWidget *owner)
{
    const auto chosen = ui().colorDialog(Color, (Flags & CdlFlags::ColorFullOpen) != 0, ownerFor(owner));
    if (!chosen) {
        cancelled(CancelError);
        return;
    }
    Color = *chosen;
}
