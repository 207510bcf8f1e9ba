/*
 * Implements the Ui seam with Qt widgets and processes. Each box or dialog belongs to the owner
 * that the request names, or else to the active modal widget or the active window. Message boxes
 * turn a MsgButtons set into Qt standard buttons and map the clicked one back to a MsgAnswer by
 * its position. File dialogs are set up from a FileDialogRequest and report the files and the
 * filter index. Colours convert between 0x00BBGGRR longs and QColor. shellOpenWatched runs
 * xdg-open itself so that its exit status can tell whether any program took the target.
 */
#include "QtUi.h"
#include "WindowLook.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

// An open modal box comes first, so a box asked for while another is showing belongs to that one.
QWidget *defaultOwner()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// Parallel lists: the button at index i gives the answer at index i.
struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    QList<MsgAnswer> answers;
};

ButtonSet buttonsFor(MsgButtons kind)
{
    switch (kind) {
    case MsgButtons::OK: return {{QMessageBox::Ok}, {MsgAnswer::OK}};
    case MsgButtons::OKCancel:
        return {{QMessageBox::Ok, QMessageBox::Cancel}, {MsgAnswer::OK, MsgAnswer::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
                {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
                {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, QMessageBox::No}, {MsgAnswer::Yes, MsgAnswer::No}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, QMessageBox::Cancel}, {MsgAnswer::Retry, MsgAnswer::Cancel}};
    }
    // Reached only for a value outside the enum's cases: a single OK button.
    return {{QMessageBox::Ok}, {MsgAnswer::OK}};
}

QMessageBox::Icon iconFor(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QList<QPushButton *> setUpMessageBox(QMessageBox &box, const MessageRequest &request)
{
    box.setIcon(iconFor(request.icon));
    box.setWindowTitle(request.title);
    box.setText(request.text);
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton *> made;
    for (QMessageBox::StandardButton b : buttonsFor(request.buttons).buttons)
        made << box.addButton(b);
    // defaultButton is 1-based and clamped to the buttons made: with three buttons, 0 picks the
    // first and 5 the third.
    const int def = qBound(1, request.defaultButton, int(made.size())) - 1;
    // made is never empty, since each ButtonSet holds at least one button.
    box.setDefaultButton(made.at(def));
    // Escape answers Cancel where there is one, else the last button
    // (a Yes/No box has no way out but No).
    box.setEscapeButton(made.last());
    // Qt sizes the box by its text; a short text under a longer title would
    // leave the title bar too narrow for it.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(titleSpacer(request.title), grid->rowCount(), 0, 1, grid->columnCount());
    return made;
}

MsgAnswer QtUi::msgBox(const MessageRequest &request)
{
    QMessageBox box(request.owner ? request.owner : defaultOwner());
    const QList<QPushButton *> made = setUpMessageBox(box, request);
    const ButtonSet set = buttonsFor(request.buttons);
    box.exec();
    // A box closed without a matching button answers as Escape does, with the last answer.
    const int index = int(made.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
    if (index < 0)
        return set.answers.last();
    return set.answers.at(index);
}

std::optional<QString> QtUi::inputBox(const QString &prompt, const QString &title,
                                      const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(defaultOwner(), title, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    // Cancel leaves ok false, so an accepted empty text is still told apart from a cancel.
    if (!ok)
        return std::nullopt;
    return text;
}

void QtUi::beep()
{
    QApplication::beep();
}

void setUpFileDialog(QFileDialog &dialog, const FileDialogRequest &request)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                              : QFileDialog::AcceptOpen);
    // For an open dialog, multiSelect wins over fileMustExist; ExistingFiles already takes only
    // existing files.
    if (request.kind == FileDialogKind::Open)
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                               : (request.fileMustExist ? QFileDialog::ExistingFile
                                                                        : QFileDialog::AnyFile));
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before replacing a file by default, so the option is set only to turn that question
    // off.
    if (!request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.initDir.isEmpty())
        dialog.setDirectory(request.initDir);
    if (!request.nameFilters.isEmpty()) {
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilters(request.nameFilters);
        // filterIndex is clamped to the list: 5 with two filters selects the second.
        const int index = qBound(0, request.filterIndex, int(request.nameFilters.size()) - 1);
        dialog.selectNameFilter(request.nameFilters.at(index));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

FileDialogAnswer QtUi::fileDialog(const FileDialogRequest &request)
{
    QFileDialog dialog(request.owner ? request.owner : defaultOwner());
    setUpFileDialog(dialog, request);
    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.files = dialog.selectedFiles();
    // The 0-based entry in request.nameFilters.
    answer.filterIndex = chosenFilterIndex(dialog, request.nameFilters);
    return answer;
}

int chosenFilterIndex(const QFileDialog &dialog, const QStringList &filters)
{
    const QString chosen = dialog.selectedNameFilter();
    for (int i = 0; i < filters.size(); ++i) {
        const QString &filter = filters.at(i);
        // Qt's own dialog reports the name alone: for "HTML Files (*.html, *.htm) (*.html *.htm)",
        // the text left of the last " (" is "HTML Files (*.html, *.htm)", which matches.
        if (filter == chosen || filter.left(filter.lastIndexOf(QLatin1String(" ("))).simplified() == chosen)
            return i;
    }
    // No match falls back to the first filter.
    return 0;
}

std::optional<long> QtUi::colorDialog(long initial, bool fullOpen, QWidget *owner)
{
    Q_UNUSED(fullOpen); // Qt's colour dialog always shows its custom part.
    // A negative value starts from white. Otherwise the low byte is red, the next byte green and
    // the third blue: 0x0000FF00 starts at (0, 255, 0).
    const QColor start = initial < 0 ? QColor(Qt::white)
                                     : QColor(int(initial & 0xFF), int((initial >> 8) & 0xFF),
                                              int((initial >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, owner ? owner : defaultOwner());
    // QColorDialog::getColor returns an invalid colour on cancel.
    if (!chosen.isValid())
        return std::nullopt;
    // Packed back the same way: red 0x12, green 0x34, blue 0x56 give 0x563412.
    return long(chosen.red()) | (long(chosen.green()) << 8) | (long(chosen.blue()) << 16);
}

QString QtUi::pickFolder(QWidget *owner, const QString &title)
{
    return QFileDialog::getExistingDirectory(owner ? owner : defaultOwner(), title);
}

int QtUi::execModal(QDialog *dialog)
{
    return dialog->exec();
}

bool QtUi::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool QtUi::shellOpen(const QString &target)
{
    // A target whose scheme has one letter or none, or any absolute path, opens as a local file.
    QUrl url = QUrl(target, QUrl::StrictMode);
    // A local path (or a URL without a scheme) opens as a file.
    if (url.scheme().size() <= 1 || QFileInfo(target).isAbsolute())
        url = QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

namespace {

// How long after its start an opener's failure still means that it found
// no program. Without a desktop of its own, xdg-open waits for the browser
// it started and ends with it: a browser closed later is no such failure.
constexpr qint64 kOpenerVerdictMs = 10000;

} // namespace

bool QtUi::shellOpenWatched(const QString &target, const std::function<void()> &whenNoProgram)
{
    // xdg-open tells by its exit status when it found no program (3: no
    // tool for it, 4: the action failed); QDesktopServices only tells that
    // it could start it.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open, it falls back to shellOpen, and whenNoProgram is never called.
    if (opener.isEmpty())
        return shellOpen(target);
    // No parent: an opener still running when the editor quits is left to
    // run (a QProcess going away would kill it).
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({target});
    // The opener's output goes to this program's own stdout and stderr.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // The timer is copied into the handler, where elapsed() measures from the start.
    QElapsedTimer running;
    running.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, whenNoProgram, running](int code, QProcess::ExitStatus status) {
                         // Only a normal exit with status 3 or 4 within kOpenerVerdictMs counts as
                         // no program found.
                         if (status == QProcess::NormalExit && (code == 3 || code == 4)
                             && running.elapsed() < kOpenerVerdictMs && whenNoProgram)
                             whenNoProgram();
                         // The process deletes itself once it finishes, whatever its status.
                         process->deleteLater();
                     });
    process->start();
    // If it fails to start, the process is deleted here and the call reports false.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}
