/*
 * Turns the control's filter string into Qt name filters, asks the seam's open-file dialog, and
 * packs the chosen paths into FileName as one path or as a folder followed by NUL-separated names.
 * joinMultiSelection splits that text back into full paths. ShowOpen reports a cancel or an answer
 * too long for MaxFileSize by throwing RunError.
 */
#include "FileOpenDialog.h"
#include "CompanionUi.h"
#include "RunError.h"

#include <QChar>
#include <QDir>
#include <QFileInfo>

namespace companion {

QStringList qtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts come in name and patterns pairs; a trailing name without patterns is dropped, so
    // "A|*.a|B" gives one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &raw : parts.at(i + 1).split(QLatin1Char(';'))) {
            const QString pattern = raw.trimmed();
            if (!pattern.isEmpty())
                patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        // A pair whose patterns are all blank, such as "Any| ", matches every file.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Qt reads the patterns from the last bracket, in its own form; the
        // dialog shows the name alone.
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
    // Each file cuts common down to the leading folder names it shares; /a/b and /a/c leave the
    // parts "", "a", joined as /a.
    for (const QString &file : files) {
        const QStringList parts = QFileInfo(file).absolutePath().split(QLatin1Char('/'));
        int n = 0;
        while (n < common.size() && n < parts.size() && common.at(n) == parts.at(n))
            ++n;
        common = common.mid(0, n);
    }
    QString folder = common.join(QLatin1Char('/'));
    // Paths sharing only the root, such as /x and /y, leave a lone empty part, which joins to an
    // empty string.
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    const QDir dir(folder);
    QString text = folder;
    for (const QString &file : files)
        text += QChar(0) + dir.relativeFilePath(QFileInfo(file).absoluteFilePath());
    return text;
}

QStringList joinMultiSelection(const QString &answer)
{
    const QStringList parts = answer.split(QChar(0));
    if (parts.size() == 1)
        return {answer};
    QString folder = parts.first();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList paths;
    for (int i = 1; i < parts.size(); ++i) {
        // An empty name ends the list, so a trailing NUL adds no path.
        if (parts.at(i).isEmpty())
            break;
        paths << folder + parts.at(i);
    }
    return paths;
}

void CommonDialog::ShowOpen()
{
    OpenFilesRequest request;
    request.title = DialogTitle;
    request.nameFilters = qtNameFilters(Filter);
    request.multiSelect = (Flags & CdlFlags::AllowMultiselect) != 0;
    request.fileMustExist = (Flags & CdlFlags::FileMustExist) != 0;
    request.owner = owner;
    const QStringList files = ui().openFiles(request);
    // An empty list means the dialog was cancelled, so FileName is cleared whether or not the
    // cancel error is thrown.
    if (files.isEmpty()) {
        FileName.clear();
        if (CancelError)
            throw RunError(ErrNo::CancelSelected, QStringLiteral("Cancel was selected."));
        return;
    }
    const QString text = multiSelectionText(files);
    // The answer ends in one NUL, a multiple one in two.
    const int needed = int(text.size()) + (files.size() == 1 ? 1 : 2);
    // With the default 260, a single 259-character path needs 260 and passes; a 260-character one
    // needs 261 and throws.
    if (needed > MaxFileSize) {
        FileName.clear();
        throw RunError(ErrNo::BufferTooSmall,
                       QStringLiteral("The buffer for the chosen file names is too small"));
    }
    FileName = text;
}

} // namespace companion
