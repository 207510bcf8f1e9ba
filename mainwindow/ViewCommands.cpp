// The main window's view commands: source or preview for the selected
// document, the preview in the default or in an alternative browser, the
// alternative browsers' slots in the editor pop-up, and the commands'
// state following the document tab the user selects.

#include "MDIForm1.h"

#include "CDocument.h"
#include "ErrorReport.h"
#include "ProgramLauncher.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "Ui.h"

#include <QAction>
#include <QFileInfo>
#include <QTabBar>

namespace {

// The slots of the editor pop-up's Preview sub-menu.
constexpr int kBrowserSlots = 15;

const QString kBrowsers = QStringLiteral("Browsers");

} // namespace

CDocument *MDIForm1::selectedDocument()
{
    CDocument *document = currentDocument();
    if (!document)
        throw objectNotSet();
    return document;
}

bool MDIForm1::saveBeforePreview(CDocument *document)
{
    if (!document->IsUntitled() && document->IsSaved())
        return true;
    beep();
    if (msgBox(MsgIcon::Question, MsgButtons::YesNo,
               QStringLiteral("File must be saved before ") + QStringLiteral("a preview can be executed.")
                   + QStringLiteral("\r\nSave file now?"),
               QStringLiteral("Preview requires save."))
        != MsgAnswer::Yes)
        return false;
    if (document->IsUntitled()) {
        cmdSaveAs(document);
        // Still untitled: the dialog was cancelled or the save failed.
        return !document->IsUntitled();
    }
    // Only the file is written: the recent files stay as they are.
    if (!document->SaveDoc(document->LongFileName())) {
        fileSaveError(document->LongFileName());
        return false;
    }
    setStatusPanel(StatusPanel::FileSaved, QStringLiteral("File Saved: Yes"));
    return true;
}

void MDIForm1::ChangeViewMode(int iMode)
{
    CDocument *document = selectedDocument();
    if (iMode == ViewMode::Source) {
        document->ChangeMode(ViewMode::Source);
        ControlFunctionForMode(ViewMode::Source);
    } else if (iMode == ViewMode::Preview) {
        InLinePreview(document);
        // A refused or failed preview leaves the commands in the source state.
        ControlFunctionForMode(document->ViewMode() == ViewMode::Preview ? ViewMode::Preview : ViewMode::Source);
    }
}

void MDIForm1::InLinePreview(CDocument *theDoc)
{
    if (!theDoc)
        throw objectNotSet();
    if (saveBeforePreview(theDoc))
        theDoc->ChangeMode(ViewMode::Preview);
}

void MDIForm1::previewDefault()
{
    CDocument *document = selectedDocument();
    if (saveBeforePreview(document))
        openInBrowser(document->LongFileName());
}

void MDIForm1::previewAlternate(const QString &regKey)
{
    try {
        CDocument *document = selectedDocument();
        if (!saveBeforePreview(document))
            return;
        // Read at each use: a changed path counts at once.
        const QString program = resolveProgram(SettingsStore::getSetting(kBrowsers, regKey, QString()));
        if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
            beep();
            msgBox(MsgIcon::Critical, MsgButtons::OK,
                   QStringLiteral("The executable you have provided for this option can not be found.  ")
                       + QStringLiteral("Please check your preferences."),
                   QStringLiteral("Program executable not found"));
            return;
        }
        // The path is one argument, blanks and all.
        ui().startProgram(program, {document->LongFileName()});
    } catch (const std::exception &) {
        // Any other failure ends the command without a word.
    }
}

void MDIForm1::setUpBrowsers()
{
    for (int slot = 0; slot < kBrowserSlots; ++slot) {
        QAction *item = action(QStringLiteral("mnuRClick_Preview_altb"), slot);
        item->setText(QString());
        item->setData(QString());
        item->setVisible(false);
    }
    // Entries beyond the slots (the Options dialog never makes them) are
    // left out.
    const QList<QPair<QString, QString>> browsers = SettingsStore::getAllSettings(kBrowsers);
    for (int slot = 0; slot < kBrowserSlots && slot < browsers.size(); ++slot) {
        QAction *item = action(QStringLiteral("mnuRClick_Preview_altb"), slot);
        const QString label = browsers.at(slot).first;
        // A "&" in a label is a character, not an access key.
        item->setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(label);
        item->setVisible(true);
    }
}

void MDIForm1::mnuRClick_Preview_altb_Click(int index)
{
    previewAlternate(action(QStringLiteral("mnuRClick_Preview_altb"), index)->data().toString());
}

void MDIForm1::mnuRClick_Preview_Default_Click()
{
    previewDefault();
}

void MDIForm1::mnuView_Source_Click()
{
    ChangeViewMode(ViewMode::Source);
}

void MDIForm1::mnuView_Preview_Click()
{
    ChangeViewMode(ViewMode::Preview);
}

void MDIForm1::TabStrip1_Click()
{
    const bool preview = selectedDocument()->ViewMode() == ViewMode::Preview;
    button(QStringLiteral("Toolbar4"), QStringLiteral("Preview"))->setChecked(preview);
    button(QStringLiteral("Toolbar4"), QStringLiteral("Source"))->setChecked(!preview);
    ControlFunctionForMode(preview ? ViewMode::Preview : ViewMode::Source);
}
