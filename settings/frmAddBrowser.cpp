/*
 * A dialog that adds a browser, a label and an executable path, to the Options dialog's browser
 * list, or replaces one after editEntry. The save button's caption doubles as the mode:
 * AddToListCaption for adding and SaveChangesCaption while editing. A save checks both boxes and
 * the label's uniqueness, then updates ListView2 of the preferences form. It then rewrites the
 * Browsers section from that list and has the main window set up its browsers again.
 * Double-clicking the path box opens a file dialog through the main window's CommonDialog.
 */
#include "frmAddBrowser.h"

#include "Common.h"
#include "CommonDialog.h"
#include "DialogControls.h"
#include "ErrorReport.h"
#include "MainWindowLink.h"
#include "OptionsValues.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "preferences.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kBrowsers = QStringLiteral("Browsers");

} // namespace

// The preferences form is both the Qt parent and m_options, the form whose ListView2 this dialog
// edits.
frmAddBrowser::frmAddBrowser(preferences *options) : TLForm(options), m_options(options)
{
    setObjectName(QStringLiteral("frmAddBrowser"));
    setWindowTitle(QStringLiteral("Add a browser"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->installEventFilter(this);
    cmdAddList = dialogButton(this, "cmdAddList", AddToListCaption);
    cmdClose = dialogButton(this, "cmdClose", "&Close");

    QHBoxLayout *buttons = preferences::buttonRow({cmdAddList, cmdClose}, true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter a descriptive name for the browser"), this));
    layout->addWidget(Text1);
    layout->addWidget(
        new QLabel(QStringLiteral("Enter the path the browser's executable file.  Double click in the textbox to browse."),
                   this));
    layout->addWidget(Text2);
    layout->addLayout(buttons);
    resize(460, 180);

    connect(cmdAddList, &QPushButton::clicked, this, [this] { guard([this] { cmdAddList_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
}

void frmAddBrowser::Form_Load()
{
    setCurrentWindow(QStringLiteral("frmAddBrowser"));
}

// Switches to edit mode. cmdAddList_Click tests the caption change, and m_editedLabel names the
// row and setting to replace.
void frmAddBrowser::editEntry(const QString &label, const QString &path)
{
    Text1->setText(label);
    Text2->setText(path);
    cmdAddList->setText(QLatin1String(SaveChangesCaption));
    m_editedLabel = label;
}

void frmAddBrowser::cmdAddList_Click()
{
    if (isTextEmpty(Text1) || isTextEmpty(Text2)) {
        (isTextEmpty(Text1) ? Text1 : Text2)->setFocus();
        tellMandatoryDataMissing();
        return;
    }
    MainWindowLink &mainWindow = requiredMainWindowLink();
    const QString label = Text1->text();
    QTreeWidget *list = m_options->ListView2;
    // The mode is read from the caption, so the caption and m_editedLabel must change together, as
    // in editEntry and the reset below.
    const bool editing = cmdAddList->text() == QLatin1String(SaveChangesCaption);

    // The store keeps one path a label: a browser must not take another's
    // label and with it replace that one's path. Refused before anything
    // is deleted.
    const bool taken = editing ? labelTakenByAnother(preferences::rowLabels(list), label, m_editedLabel)
                               : !SettingsStore::getSetting(kBrowsers, label).isEmpty()
                                     || labelTakenByAnother(preferences::rowLabels(list), label);
    // When adding, a label already stored in the Browsers section counts as taken even if no list
    // row shows it.
    if (taken) {
        tellNameInUse(QStringLiteral("browser"), label);
        return;
    }
    if (editing) {
        // The old setting and row are removed before the new row is appended, so a rename leaves
        // no stale entry behind.
        SettingsStore::deleteSetting(kBrowsers, m_editedLabel);
        preferences::removeRow(list, m_editedLabel);
    }
    preferences::appendRow(list, label, Text2->text());
    Text1->clear();
    Text2->clear();
    writeBrowsers();
    mainWindow.setUpBrowsers();

    m_options->entrySaved(list);
    // When browserMax() is true the form unloads; otherwise it stays open, back in add mode, for
    // the next entry.
    if (m_options->browserMax()) {
        unloadForm();
        return;
    }
    if (editing) {
        cmdAddList->setText(QLatin1String(AddToListCaption));
        m_editedLabel.clear();
    }
    Text1->setFocus();
}

void frmAddBrowser::writeBrowsers()
{
    preferences::writeRows(m_options->ListView2, kBrowsers);
}

void frmAddBrowser::cmdClose_Click()
{
    unloadForm();
}

void frmAddBrowser::Text2_DblClick()
{
    MainWindowLink &mainWindow = requiredMainWindowLink();
    CommonDialog &dialog = mainWindow.commonDialog();
    dialog.CancelError = true;
    // Any file: a browser on Linux has no extension to look for.
    dialog.Filter = QStringLiteral("All Files (*.*)|*.*");
    dialog.FilterIndex = 1;
    dialog.Flags = CdlFlags::Explorer | CdlFlags::FileMustExist | CdlFlags::HideReadOnly;
    dialog.DialogTitle = QStringLiteral("Locate browser executable");
    dialog.MaxFileSize = 10240;
    dialog.FileName.clear();
    dialog.InitDir = lastDirectory;
    dialog.ShowOpen(this);
    // Runs only if ShowOpen returns; the box then gets whatever FileName holds.
    Text2->setText(dialog.FileName);
}

bool frmAddBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // Consuming the double click keeps the line edit's own double-click handling from running.
    if (watched == Text2 && event->type() == QEvent::MouseButtonDblClick) {
        guard([this] { Text2_DblClick(); });
        return true;
    }
    return TLForm::eventFilter(watched, event);
}
