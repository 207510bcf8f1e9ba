// The main window's file commands: open, new, close, save, save as, save
// all, exit, the recent files and the numbering of untitled documents.

#include "MDIForm1.h"

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonFiles.h"
#include "DocumentFilter.h"
#include "DocumentWindows.h"
#include "ErrorReport.h"
#include "FileRunProgress.h"
#include "InterruptedWrites.h"
#include "editWindow.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "Ui.h"
#include "templateHolder.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QTabBar>
#include <optional>

namespace {

const int kRecentFiles = 5;

// The folder of a chosen path, without its trailing "/".
QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

void MDIForm1::focusActiveSourceBox()
{
    if (isDocOpen())
        if (QPlainTextEdit *box = activeSourceBox())
            box->setFocus();
}

bool MDIForm1::fileOpen(const QString &theFileName, bool bTemplate)
{
    // The main window takes no input while a file opens without being
    // disabled: only the progress window lets the user's input through, and
    // it keeps it from the main window. Disabling and enabling the window
    // would walk and repaint every widget of every open document, for each
    // file, so that each file of a long File > Open cost more than the last.
    //
    // A folder, FIFO or device does exist: the open fails like that of any
    // file that cannot be read, and the caller says so.
    if (fileKind(theFileName) == FileKind::Nothing) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("The file ") + theFileName + QStringLiteral(" does not exist."),
               QStringLiteral("File Open Error"));
        return false;
    }
    // A save of it that never finished is settled before it is read.
    offerInterruptedWrites(this, theFileName);
    // A big file read by itself shows its own progress; within File > Open
    // of several files, each file moves the run's.
    std::optional<FileRunProgress> ownRun;
    FileRunProgress *run = m_openRun;
    if (!run && QFileInfo(theFileName).size() > FileRunProgress::bigFileBytes) {
        ownRun.emplace(this, QStringLiteral("Opening file"), 1, true);
        ownRun->next(QFileInfo(theFileName).fileName());
        run = &*ownRun;
    }
    const bool previewState = m_commandState == CommandState::Preview;
    QPointer<CDocument> document = new CDocument;
    bool opened = false;
    try {
        document->setDocumentManager(objDocManager);
        m_documentWindows->follow(document);
        // A preview that stops puts its document back in source view: the
        // commands follow when it is the one they work on.
        connect(document, &CDocument::viewModeChanged, this, [this](CDocument *changed) {
            if (changed == currentDocument() && m_commandState != CommandState::NoDocument)
                guard([this] { TabStrip1_Click(); });
        });
        document->setUniqueDocID(m_fileCount);
        document->setUntitledCount(UntitledCount);
        document->setVDirManagerRef(objVDirManager);
        if (run)
            document->setOpenProgress([run](qint64 done, qint64 whole) { return run->within(done, whole); });
        opened = document->OpenDoc(theFileName, bTemplate);
    } catch (const std::exception &) {
        opened = false;
    }
    if (opened) {
        setStatusPanel(StatusPanel::FileSaved, QStringLiteral("File Saved: Yes"));
        // Within File > Open of several files the last one comes forward,
        // once, at the end.
        if (m_openRun)
            m_openedInRun = document;
        else
            bringForward(document, previewState);
        return true;
    }
    try {
        if (document)
            document->CloseDoc();
    } catch (const std::exception &) {
        // fileOpen answers False and nothing more.
    }
    // Only when no document window is left do the commands go.
    if (documentWindowCount() == 0)
        disableMenuItems();
    if (run && run->cancelled())
        throw RuntimeError(ErrNo::CancelSelected, QStringLiteral("Cancel was selected."));
    return false;
}

void MDIForm1::bringForward(CDocument *document, bool previewState)
{
    // The new document is the one the commands work on from now on,
    // also when the editor is not the active window.
    if (QMdiSubWindow *sub = document->SourceForm() ? document->SourceForm()->subWindow() : nullptr)
        MDIClient->setActiveSubWindow(sub);
    // The new document shows its source: its commands must not keep
    // the preview state of the document that was in front, nor the
    // view checks of the last one closed while it previewed.
    if (previewState) {
        ControlFunctionForMode(ViewMode::Source);
    } else {
        action(QStringLiteral("mnuView_Source"))->setChecked(true);
        action(QStringLiteral("mnuView_Preview"))->setChecked(false);
        button(QStringLiteral("Toolbar4"), QStringLiteral("Source"))->setChecked(true);
        button(QStringLiteral("Toolbar4"), QStringLiteral("Preview"))->setChecked(false);
    }
}

void MDIForm1::increaseUntitledCount()
{
    ++UntitledCount;
}

void MDIForm1::fileSave(CDocument *theDoc)
{
    if (!theDoc)
        throw objectNotSet();
    if (theDoc->IsUntitled())
        cmdSaveAs(theDoc);
    else
        saveFile(theDoc);
}

void MDIForm1::saveFile(CDocument *theDoc)
{
    if (!theDoc)
        throw objectNotSet();
    if (theDoc->SaveDoc(theDoc->LongFileName()))
        setStatusPanel(StatusPanel::FileSaved, QStringLiteral("File Saved: Yes:"));
    else
        fileSaveError(theDoc->LongFileName());
}

void MDIForm1::fileSaveAs(CDocument *theDoc, const QString &theFileName)
{
    if (!theDoc)
        throw objectNotSet();
    if (theDoc->SaveDocAs(theFileName))
        updateOpenFileCollection();
    else
        fileSaveError(theFileName);
}

QString MDIForm1::askSaveAsName()
{
    const QString chosen = showDocumentSaveDialog(
        CommonD1, CdlFlags::OverwritePrompt | CdlFlags::HideReadOnly | CdlFlags::NoReadOnlyReturn);
    if (!chosen.isEmpty())
        lastDirectory = folderOf(chosen);
    return chosen;
}

namespace {
void saveAsFailed()
{
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK, QStringLiteral("An error occurred while saving the file, the file is not saved."),
           QStringLiteral("File save error"));
}
}

void MDIForm1::cmdSaveAs()
{
    cmdSaveAs(activeDocument());
}

void MDIForm1::cmdSaveAs(CDocument *theDoc)
{
    try {
        const QString chosen = askSaveAsName();
        if (!theDoc)
            throw objectNotSet();
        fileSaveAs(theDoc, chosen);
    } catch (const RuntimeError &e) {
        if (e.number() == ErrNo::CancelSelected)
            return;
        saveAsFailed();
    } catch (const std::exception &) {
        saveAsFailed();
    }
}

void MDIForm1::mnuFile_Open_Click()
{
    CommonD1.CancelError = true;
    CommonD1.Filter = documentFileFilter();
    CommonD1.FilterIndex = documentFilterIndex();
    CommonD1.Flags = CdlFlags::Explorer | CdlFlags::FileMustExist | CdlFlags::AllowMultiselect | CdlFlags::HideReadOnly;
    CommonD1.DialogTitle = QStringLiteral("Open HTML file (multiple selections allowed)");
    CommonD1.MaxFileSize = 10240;
    CommonD1.FileName.clear();
    CommonD1.InitDir = lastDirectory;
    CommonD1.ShowOpen();

    const QStringList paths = takeChosenFiles(CommonD1.FileName);

    // The recent files change with every file opened; the settings file
    // is written once, when all are open.
    SettingsStore::WriteBatch oneWrite;
    // One file is no run: it shows its progress only when it is big.
    std::optional<FileRunProgress> progress;
    if (paths.size() > 1)
        progress.emplace(this, QStringLiteral("Opening files"), int(paths.size()), true);
    const QScopedValueRollback<FileRunProgress *> run(m_openRun, progress ? &*progress : nullptr);
    // The windows of a run come up without being activated one after the
    // other: each activation touches every window of the document area, so
    // that each file would cost more than the last.
    const bool previewState = m_commandState == CommandState::Preview;
    m_openedInRun.clear();
    m_documentWindows->setActivatesNewWindows(!progress);
    const auto activating = qScopeGuard([this] { m_documentWindows->setActivatesNewWindows(true); });
    try {
        for (const QString &path : paths) {
            if (progress && !progress->next(QFileInfo(path).fileName()))
                break;  // the files opened so far stay open
            if (!fileOpen(path, false)) {
                fileOpenError(path);
            } else if (progress) {
                // The file is the active document's once the run is over.
                addOpenFile(path);
                recentFileMenu();
            } else {
                updateOpenFileCollection();
            }
        }
    } catch (const RuntimeError &e) {
        // A Cancel within a file ends the run as one between files does.
        if (e.number() != ErrNo::CancelSelected)
            throw;
    }
    if (m_openedInRun)
        bringForward(m_openedInRun, previewState);
    m_openedInRun.clear();
    if (isDocOpen()) {
        enableMenuItems();
        focusActiveSourceBox();
    }
}

void MDIForm1::mnuFile_Close_Click()
{
    if (QMdiSubWindow *sub = MDIClient->currentSubWindow())
        sub->close();
    focusActiveSourceBox();
}

void MDIForm1::mnuFile_CloseAll_Click()
{
    const QList<QMdiSubWindow *> windows = MDIClient->subWindowList(QMdiArea::CreationOrder);
    QList<QPointer<QMdiSubWindow>> left;
    for (QMdiSubWindow *sub : windows)
        left << sub;
    FileRunProgress progress(this, QStringLiteral("Closing files"), int(windows.size()), false);
    for (int i = int(left.size()) - 1; i >= 0; --i) {
        // A window may go while events run (its document closed elsewhere).
        if (!left.at(i))
            continue;
        progress.next(QFileInfo(left.at(i)->windowTitle()).fileName());
        if (left.at(i))
            left.at(i)->close();  // a cancelled save question keeps that one open
    }
}

void MDIForm1::mnuFile_Save_Click()
{
    CDocument *document = activeDocument();
    if (!document)
        throw objectNotSet();
    fileSave(document);
    focusActiveSourceBox();
}

void MDIForm1::mnuFile_SaveAs_Click()
{
    cmdSaveAs();
    focusActiveSourceBox();
}

void MDIForm1::mnuFile_SaveAll_Click()
{
    bool failed = false;
    SettingsStore::WriteBatch oneWrite;
    auto tellFailure = [] {
        beep();
        msgBox(MsgIcon::Critical, MsgButtons::OK,
               QStringLiteral("An error occurred while saving one or more files.")
                   + QStringLiteral("  Verify the files before closing."),
               QStringLiteral("file save error"));
    };
    try {
        const QList<CDocument *> all = objDocManager ? objDocManager->MyDocuments().items() : QList<CDocument *>();
        const QList<QPointer<CDocument>> documents(all.cbegin(), all.cend());
        FileRunProgress progress(this, QStringLiteral("Saving files"), int(documents.size()), false);
        for (const QPointer<CDocument> &document : documents) {
            if (document)
                progress.next(document->ShortFileName());
            if (!document)
                continue;  // closed while events ran
            if (document->IsUntitled()) {
                const QString chosen =
                    showDocumentSaveDialog(CommonD1, CdlFlags::OverwritePrompt | CdlFlags::HideReadOnly);
                lastDirectory = folderOf(chosen);
                if (document->SaveDocAs(chosen)) {
                    // Only a path that was written joins the recent files.
                    action(QStringLiteral("mnuFile_Line2"))->setVisible(true);
                    addOpenFile(chosen);
                    recentFileMenu();
                } else {
                    failed = true;
                }
            } else {
                try {
                    if (!document->SaveDoc(document->LongFileName()))
                        failed = true;
                } catch (const RuntimeError &e) {
                    // The user declined this document's save (its encoding
                    // question): it stays unsaved, the others are still saved.
                    if (e.number() != ErrNo::CancelSelected)
                        throw;
                }
            }
        }
    } catch (const RuntimeError &e) {
        // A cancelled dialog ends the command; failures before it are
        // still told.
        if (e.number() != ErrNo::CancelSelected)
            failed = true;
    } catch (const std::exception &) {
        failed = true;
    }
    if (failed)
        tellFailure();
}

void MDIForm1::mnuFile_Exit_Click()
{
    close();
}

void MDIForm1::mnuFile_RecentFiles_Click(int index)
{
    const QString path = action(QStringLiteral("mnuFile_RecentFiles"), index)->data().toString();
    if (fileKind(path) != FileKind::Nothing) {
        if (fileOpen(path, false))
            enableMenuItems();
        else
            fileOpenError(path);
        return;
    }
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("The file ") + path + QStringLiteral(" does not exist."),
           QStringLiteral("File Open Error"));
}

void MDIForm1::mnuTools_CreateTemplate_Click()
{
    const auto answer = ui().inputBox(QStringLiteral("Enter a descriptive name for the ") + QStringLiteral("template.")
                                          + QStringLiteral("\r\n\r\nNote: This name must also be a valid filename."),
                                      QStringLiteral("Create Template."), QString());
    if (!answer || answer->isEmpty())
        return;
    // The name becomes a file in the Templates folder: "." and ".." are no names.
    if (!isUsableFileName(*answer))
        return;
    templateHolder::addTpl(*answer);
    focusActiveSourceBox();
}

// ---- Recent files ----

void MDIForm1::addOpenFile(const QString &openFileName)
{
    // Only real paths: an untitled document's caption is no file.
    if (!QFileInfo(openFileName).isAbsolute())
        return;
    if (!openFileCollection.contains(openFileName)) {
        if (openFileCollection.size() >= kRecentFiles)
            openFileCollection.removeFirst();
        openFileCollection.append(openFileName);
    }
    registerOpenFiles();
}

void MDIForm1::registerOpenFiles()
{
    // The section holds the list and nothing else: entries of a longer list
    // stored earlier would come back at the next start as the newest files.
    QList<QPair<QString, QString>> entries;
    for (int i = 0; i < openFileCollection.size(); ++i)
        entries.append({QStringLiteral("file") + QString::number(i + 1), openFileCollection.at(i)});
    SettingsStore::replaceSection(QStringLiteral("Recent_Files"), entries);
}

void MDIForm1::recentFileMenu()
{
    action(QStringLiteral("mnuFile_Line2"))->setVisible(true);
    const int n = int(openFileCollection.size());
    for (int i = 1; i <= n; ++i) {
        QAction *item = action(QStringLiteral("mnuFile_RecentFiles"), n - i);
        const QString path = openFileCollection.at(i - 1);
        item->setData(path);
        // A "&" in a path is a character, not an access key.
        item->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setVisible(true);
    }
}

void MDIForm1::getRegistered_OpenFiles()
{
    openFileCollection.clear();
    // One pass over however many keys the section holds.
    QSet<QString> seen;
    for (const auto &entry : SettingsStore::getAllSettings(QStringLiteral("Recent_Files"))) {
        if (entry.second.isEmpty() || seen.contains(entry.second))
            continue;
        seen.insert(entry.second);
        openFileCollection.append(entry.second);
    }
    // A longer list than the menu can show keeps its newest five.
    if (openFileCollection.size() > kRecentFiles)
        openFileCollection = openFileCollection.mid(openFileCollection.size() - kRecentFiles);
    if (openFileCollection.isEmpty()) {
        action(QStringLiteral("mnuFile_Line2"))->setVisible(false);
        return;
    }
    recentFileMenu();
}

void MDIForm1::updateOpenFileCollection()
{
    const CDocument *document = activeDocument();
    if (!document)
        return;
    addOpenFile(document->LongFileName());
    recentFileMenu();
}
