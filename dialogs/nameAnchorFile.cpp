/*
 * Asks for a file through the shared open dialog as soon as the form loads, reads the whole file
 * and lists its name anchors. It then wraps the document's selection in a link to the chosen
 * anchor, using a path made from the file's location and the active document's. A cancelled dialog
 * sets abortFormLoad. A file without anchors offers another choice or closes the form.
 */
#include "nameAnchorFile.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonDialog.h"
#include "CommonFiles.h"
#include "CommonPaths.h"
#include "DialogControls.h"
#include "DocumentFilter.h"
#include "ErrorReport.h"
#include "InlineHtml.h"
#include "LongOperation.h"
#include "MainWindowLink.h"
#include "NameAnchors.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "Ui.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

nameAnchorFile::nameAnchorFile(QWidget *parent)
    : AnchorLinkForm(parent, "nameAnchorFile", "Link to named anchor in a file",
                     "Select the name anchor that you wish to link to in the file:", "41.html")
{
    lblNameLinkFile = new QLabel(this);
    lblNameLinkFile->setObjectName(QStringLiteral("lblNameLinkFile"));
    lblNameLinkFile->setWordWrap(true);
    m_layout->insertWidget(1, lblNameLinkFile);
    cmdCommonD = dialogButton(this, "cmdCommonD", "Select &File");
    m_buttons->insertWidget(0, cmdCommonD);
    connect(cmdCommonD, &QPushButton::clicked, this, [this] { cmdCommonD_Click(); });
}

void nameAnchorFile::Form_Load()
{
    // Marks this form as the current window until unload sets the edit window back.
    setCurrentWindow(QStringLiteral("nameAnchorFile"));
    cmdCommonD_Click();
}

void nameAnchorFile::Form_Unload()
{
    setCurrentWindow(QLatin1String(EditWindowName));
}

void nameAnchorFile::cmdCommonD_Click()
{
    // Only a cancel is absorbed here; any other RuntimeError goes on to guard.
    guard([this] {
        try {
            selectFile();
        } catch (const RuntimeError &error) {
            if (error.number() != ErrNo::CancelSelected)
                throw;
            // Before the dialog is shown this keeps it from showing.
            abortFormLoad = true;
        }
    });
}

void nameAnchorFile::selectFile()
{
    // Reset on each choice; only a cancel or a file with no anchors sets it again.
    abortFormLoad = false;
    CommonDialog &dialog = mainWindowLink()->commonDialog();
    // Makes a cancel throw, which cmdCommonD_Click catches.
    dialog.CancelError = true;
    dialog.Filter = documentFileFilter();
    dialog.FilterIndex = documentFilterIndex();
    dialog.Flags = CdlFlags::FileMustExist | CdlFlags::HideReadOnly;
    dialog.DialogTitle = QStringLiteral("Select file to scan for name anchors");
    dialog.FileName.clear();
    dialog.InitDir = lastDirectory;
    dialog.ShowOpen(this);
    const QString path = dialog.FileName;
    // The next dialog opens in the chosen file's folder.
    lastDirectory = chosenFileFolder(path);

    nameAnchors->clear();
    m_path = path;
    lblNameLinkFile->setText(path);
    // Lets the label show the path before the read, which may take a while.
    QCoreApplication::processEvents();
    scanFile(path);
}

void nameAnchorFile::paintFileLabel(bool hasAnchors)
{
    QPalette palette = lblNameLinkFile->palette();
    palette.setColor(QPalette::WindowText,
                     hasAnchors ? QApplication::palette().color(QPalette::WindowText) : QColor(255, 0, 0));
    lblNameLinkFile->setPalette(palette);
}

void nameAnchorFile::scanFile(const QString &path)
{
    {
        // The hourglass lives only in this block, so it is gone before any message box below.
        HourglassPointer hourglass;
        // A file that cannot be read holds no anchors.
        currentFileWad = readWholeFile(path).value_or(QStringLiteral("error"));
        if (hasNameAnchor(currentFileWad)) {
            cmdMakeLink->setEnabled(true);
            nameAnchors->setEnabled(true);
            paintFileLabel(true);
            const QStringList names = nameAnchorNames(currentFileWad);
            // The text is dropped once the names have been taken from it.
            currentFileWad.clear();
            listNames(names);
            return;
        }
        currentFileWad.clear();
    }
    // Set before the question, so a form still loading does not show; a form that is already
    // visible is unloaded on No instead.
    abortFormLoad = true;
    cmdMakeLink->setEnabled(false);
    nameAnchors->setEnabled(false);
    paintFileLabel(false);
    beep();
    const MsgAnswer answer = msgBox(MsgIcon::Question, MsgButtons::YesNo,
                                    QStringLiteral("There are no name anchors to link with in the selected file. "
                                                   "Select from another file?"),
                                    QStringLiteral("Name anchor error"));
    // Yes starts a new choice through cmdCommonD_Click, which may lead back here.
    if (answer == MsgAnswer::Yes)
        cmdCommonD_Click();
    else if (isVisible())
        unloadForm();
}

void nameAnchorFile::cmdMakeLink_Click()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("Make a selection first."),
               QStringLiteral("No name anchor selected"));
        return;
    }
    const CDocument *document = activeDocument();
    const QString user = QStringLiteral("User");
    // With no document, the file name is empty and the document counts as untitled.
    const QString path =
        linkFileTarget(m_path, document ? document->LongFileName() : QString(), !document || document->IsUntitled(),
                       useRelativePaths(), SettingsStore::getSetting(user, QStringLiteral("Slash"), QStringLiteral("False")),
                       SettingsStore::getSetting(user, QStringLiteral("LCase"), QString()));
    insertTag(nameAnchorLinkTag(path, name), QStringLiteral("</A>"));
    unloadForm();
}
