/*
 * Builds and runs the Templates dialog over the .tpl files of the Templates folder. Each row keeps
 * its template's bare name in Qt::UserRole, apart from the editable display text, so a rename can
 * be checked against the stored name and rolled back by restoreName. Open and Edit pass the
 * template's path to the main window link and close the dialog on success. Delete and rename act
 * on the files directly and throw RuntimeError when the file operation fails. Each button and
 * rename handler runs inside guard.
 */
#include "templateHolder.h"

#include "CDocument.h"
#include "Common.h"
#include "CommonFiles.h"
#include "ErrorReport.h"
#include "HtmlHelp.h"
#include "MainWindowLink.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "Ui.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QEvent>
#include <QVBoxLayout>

namespace {

// deleteTemplate refuses any name that contains this text, letter case aside. The rename check
// refuses only a name equal to it, letter case aside.
const QString kDefaultTemplate = QStringLiteral("Default Template");

// Throws objectNotSet when no main window link is set, so Open, Edit and addTpl's retry stop
// before anything else happens.
MainWindowLink &mainForm()
{
    MainWindowLink *link = mainWindowLink();
    if (!link)
        throw objectNotSet();
    return *link;
}

} // namespace

templateHolder::templateHolder(QWidget *parent) : TLForm(parent)
{
    setObjectName(QStringLiteral("templateHolder"));
    setWindowTitle(QStringLiteral("Templates"));

    lbxTemplates = new QListWidget(this);
    lbxTemplates->setObjectName(QStringLiteral("lbxTemplates"));
    lbxTemplates->setViewMode(QListView::ListMode);
    lbxTemplates->setIconSize(QSize(24, 24));
    // Editing starts only on the edit key or a click on an already selected row, not on a double
    // click. A double click is left to itemActivated, which opens the template.
    lbxTemplates->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    lbxTemplates->setSelectionMode(QAbstractItemView::SingleSelection);

    auto makeButton = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // No button becomes the default one when it takes focus.
        b->setAutoDefault(false);
        return b;
    };
    cmdOpen = makeButton("cmdOpen", "&Open");
    cmdEdit = makeButton("cmdEdit", "&Edit");
    cmdDelete = makeButton("cmdDelete", "&Delete");
    cmdClose = makeButton("cmdClose", "&Close");
    cmdHelp = makeButton("cmdHelp", "&Help");

    frmDivider = new QFrame(this);
    frmDivider->setObjectName(QStringLiteral("frmDivider"));
    frmDivider->setFrameShape(QFrame::HLine);
    frmDivider->setFrameShadow(QFrame::Sunken);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdEdit);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbxTemplates, 1);
    layout->addWidget(frmDivider);
    layout->addLayout(buttons);
    resize(460, 340);

    connect(cmdOpen, &QPushButton::clicked, this, [this] { guard([this] { cmdOpen_Click(); }); });
    // A double click, or Enter on a row, opens it.
    connect(lbxTemplates, &QListWidget::itemActivated, this, [this] { guard([this] { cmdOpen_Click(); }); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { guard([this] { cmdEdit_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { guard([this] { cmdDelete_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { guard([this] { cmdClose_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { guard([this] { cmdHelp_Click(); }); });
    // itemChanged also fires when a row's data changes. After a successful rename,
    // setData(UserRole) fires it again, but text and stored name then match, so the handler
    // returns at once.
    connect(lbxTemplates, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { guard([this, item] { lbxTemplates_AfterLabelEdit(item); }); });
    // This handler only records a name, so it is not guarded. The item is nullptr when the list
    // loses its current row.
    connect(lbxTemplates, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { lbxTemplates_BeforeLabelEdit(item); });
}

QString templateHolder::templateFolder()
{
    // Callers append the bare name and ".tpl" to this folder.
    return programFolder() + QStringLiteral("/Templates/");
}

void templateHolder::Form_Load()
{
    populateTemplateBox();
    if (lbxTemplates->count() > 0)
        lbxTemplates->setCurrentRow(0);
}

void templateHolder::changeEvent(QEvent *event)
{
    TLForm::changeEvent(event);
    // Form_Activate: each time the dialog becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && lbxTemplates->count() > 0)
        lbxTemplates->setFocus();
}

void templateHolder::populateTemplateBox()
{
    const QIcon picture = QIcon::fromTheme(QStringLiteral("text-html"),
                                           QIcon::fromTheme(QStringLiteral("text-x-generic")));
    // Without the blocker, adding each editable row would fire itemChanged and run the rename
    // handler.
    const QSignalBlocker quiet(lbxTemplates);
    for (const QString &name : getTemplateNames()) {
        auto *item = new QListWidgetItem(picture, name, lbxTemplates);
        item->setData(Qt::UserRole, name);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

QString templateHolder::selectedName() const
{
    QListWidgetItem *item = lbxTemplates->currentItem();
    // Returns the stored name, not the visible text, so a half-finished edit never changes which
    // file is used.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void templateHolder::cmdOpen_Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const QString path = templateFolder() + name + QStringLiteral(".tpl");
    MainWindowLink &form = mainForm();
    // Open passes true, then raises the untitled count. Edit passes false and updates the
    // open-file collection instead. On failure fileOpenError reports the path and the dialog stays
    // open.
    if (form.openDocument(path, true)) {
        form.enableMenuItems();
        form.increaseUntitledCount();
        unloadForm();
    } else {
        fileOpenError(path);
    }
}

void templateHolder::cmdEdit_Click()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const QString path = templateFolder() + name + QStringLiteral(".tpl");
    MainWindowLink &form = mainForm();
    if (form.openDocument(path, false)) {
        form.updateOpenFileCollection();
        form.enableMenuItems();
        unloadForm();
    } else {
        fileOpenError(path);
    }
}

void templateHolder::cmdDelete_Click()
{
    deleteTemplate();
}

void templateHolder::cmdClose_Click()
{
    unloadForm();
}

void templateHolder::deleteTemplate()
{
    QListWidgetItem *item = lbxTemplates->currentItem();
    if (!item)
        return;
    const QString name = item->data(Qt::UserRole).toString();
    if (name.contains(kDefaultTemplate, Qt::CaseInsensitive)) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK,
               QStringLiteral("You can not delete the default template.\r\n"
                              "You can open and modify the default template with the editor."),
               QStringLiteral("Template deletion error"));
        return;
    }
    const MsgAnswer answer =
        msgBox(MsgIcon::Question, MsgButtons::YesNo,
               QStringLiteral("Delete ") + QStringLiteral("[") + name + QStringLiteral(".tpl") + QStringLiteral("]")
                   + QStringLiteral(" template?"),
               QStringLiteral("Delete confirmation"), 2);
    // Any answer other than Yes leaves both the file and the row in place.
    if (answer != MsgAnswer::Yes)
        return;
    QFile file(templateFolder() + name + QStringLiteral(".tpl"));
    // The throw comes before the delete, so a file that could not be removed keeps its row.
    if (!file.remove())
        throw RuntimeError(75, QStringLiteral("Path/File access error"));
    // Deleting the item also takes it out of the list widget.
    delete item;
}

void templateHolder::lbxTemplates_BeforeLabelEdit(QListWidgetItem *item)
{
    oldTemplatePath = item ? item->data(Qt::UserRole).toString() : QString();
}

void templateHolder::restoreName(QListWidgetItem *item, const QString &name)
{
    const QSignalBlocker quiet(lbxTemplates);
    item->setText(name);
}

void templateHolder::lbxTemplates_AfterLabelEdit(QListWidgetItem *item)
{
    const QString oldName = item->data(Qt::UserRole).toString();
    const QString newName = item->text();
    // oldTemplatePath holds the bare name until the full path is built below. The returns before
    // that point leave the bare name in it.
    oldTemplatePath = oldName;
    if (newName == oldName)
        return;
    // An empty name changes nothing.
    if (newName.isEmpty()) {
        restoreName(item, oldName);
        return;
    }
    // Names that isValidFileName refuses are put back without a message.
    if (!isValidFileName(newName)) {
        restoreName(item, oldName);
        return;
    }
    if (newName.contains(QLatin1Char('.'))) {
        beep();
        msgBox(MsgIcon::Critical, MsgButtons::OK, QStringLiteral("A template name cannot contain a period(.)."),
               QStringLiteral("Illegal character in requested template name"));
        restoreName(item, oldName);
        return;
    }
    // The program opens "Default Template" at start: it keeps its name.
    if (oldName.compare(kDefaultTemplate, Qt::CaseInsensitive) == 0) {
        beep();
        msgBox(MsgIcon::Exclamation, MsgButtons::OK,
               QStringLiteral("You can not rename the default template.\r\n"
                              "You can open and modify the default template with the editor."),
               QStringLiteral("Template rename error"));
        restoreName(item, oldName);
        return;
    }
    // Template "Letter" renamed to "Memo" gives the paths Templates/Letter.tpl and
    // Templates/Memo.tpl.
    oldTemplatePath = templateFolder() + oldName + QStringLiteral(".tpl");
    const QString newPath = templateFolder() + newName + QStringLiteral(".tpl");
    // Never over another template: the rename is refused and reported.
    if (QFile::exists(newPath)) {
        restoreName(item, oldName);
        throw RuntimeError(58, QStringLiteral("File already exists"));
    }
    if (!QFile::rename(oldTemplatePath, newPath)) {
        restoreName(item, oldName);
        throw RuntimeError(75, QStringLiteral("Path/File access error"));
    }
    // The stored name changes only after the file is renamed, so row and disk stay in step.
    item->setData(Qt::UserRole, newName);
}

void templateHolder::cmdHelp_Click()
{
    showHelpTopic(this, QStringLiteral("38.html"));
}

void templateHolder::addTpl(const QString &newTPLName)
{
    const QString path = templateFolder() + newTPLName + QStringLiteral(".tpl");
    // On a name clash nothing is written. The user is told, and the create-template command runs
    // again so another name can be chosen.
    if (fileExists(path)) {
        beep();
        msgBox(MsgIcon::Question, MsgButtons::OK,
               QStringLiteral("You already have a template file on disk")
                   + QStringLiteral(" with the filename required by this new template.") + QStringLiteral("\r\n\r\nPlease")
                   + QStringLiteral(" modify the template name slightly to allow")
                   + QStringLiteral(" the addition of the new template to occur."),
               QStringLiteral("Template file already exists."));
        mainForm().mnuTools_CreateTemplate_Click();
        return;
    }
    QPlainTextEdit *text1 = activeText1();
    TextFormat format;  // UTF-8 with CR LF, as every new file
    // The active document's text, plus one newline, is written as a whole new file. A failed write
    // throws error 75 and shows no success message.
    if (!saveWholeFile(path, encodeText(sourceText(text1) + QLatin1Char('\n'), format)))
        throw RuntimeError(75, QStringLiteral("Path/File access error"));
    beep();
    msgBox(MsgIcon::Information, MsgButtons::OK, QStringLiteral("Template add complete!"),
           QStringLiteral("Template added"));
}
