// The main window's commands that write HTML into the active document
// without a dialog of their own: tag pairs, the combo bar, colours, links,
// anchors, letter case and stripping tags. The text they write comes from
// InlineHtml.h; here they ask the user and put it in place.

#include "MDIForm1.h"

#include "DocumentText.h"

#include "CDocument.h"
#include "CDocumentManager.h"
#include "Common.h"
#include "CommonPaths.h"
#include "CommonText.h"
#include "DocumentFilter.h"
#include "InlineHtml.h"
#include "RuntimeError.h"
#include "SettingsStore.h"
#include "Ui.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

void insertTags(const TagTexts &tags)
{
    insertTag(tags.open, tags.close);
}

// What the user typed; a cancelled box answers as an empty one.
QString askUser(const QString &prompt, const QString &title)
{
    return ui().inputBox(prompt, title, QString()).value_or(QString());
}

// The colour chosen in the full colour dialog; a cancel raises the cancel
// error, which ends the command without a word and without a change.
long chooseColor(CommonDialog &dialog, QWidget *owner)
{
    dialog.CancelError = true;
    dialog.Flags = CdlFlags::ColorFullOpen;
    dialog.ShowColor(owner);
    return dialog.Color;
}

// The text of the user string with this label (labels, like the keys they
// are stored under, match whatever their letter case).
QString userStringText(const QString &label)
{
    for (const QPair<QString, QString> &entry : std::as_const(userStrings))
        if (entry.first.compare(label, Qt::CaseInsensitive) == 0)
            return entry.second;
    throw RuntimeError(ErrNo::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
}

const CDocument *documentOf(const QPlainTextEdit *box)
{
    if (!objDocManager)
        return nullptr;
    for (const CDocument *document : objDocManager->MyDocuments().items())
        if (document->SourceRTB() == box)
            return document;
    return nullptr;
}

} // namespace

// ---- User strings and the combo bar ----

void MDIForm1::setUpUStrings()
{
    const QList<QPair<QString, QString>> entries = SettingsStore::getAllSettings(QStringLiteral("UserStrings"));
    for (const QPair<QString, QString> &entry : entries) {
        userStrings.append(entry);
        Combo4->addItem(entry.first);
    }
    Combo4->setCurrentIndex(0);
}

void MDIForm1::addUserStringLabel(const QString &label)
{
    // The combo keeps itself sorted below its placeholder.
    Combo4->addItem(label);
}

void MDIForm1::removeUserStringLabel(const QString &label)
{
    // By its text, not by a row position: the combo and a list of labels
    // need not sort alike. Entry 0 is the placeholder, whatever a label says.
    for (int index = 1; index < Combo4->count(); ++index) {
        if (Combo4->itemText(index).compare(label, Qt::CaseInsensitive) == 0) {
            Combo4->removeItem(index);
            return;
        }
    }
}

// The combos run on the user's choice alone (activated): putting a combo
// back on its placeholder runs nothing.

void MDIForm1::Combo1_Click()
{
    if (Combo1->currentIndex() != 0)
        insertTags(headingTags(Combo1->currentText()));
    Combo1->setCurrentIndex(0);
    requiredSourceBox()->setFocus();
}

void MDIForm1::Combo2_Click()
{
    if (Combo2->currentIndex() != 0)
        insertTags(fontFaceTags(Combo2->currentText()));
    Combo2->setCurrentIndex(0);
    requiredSourceBox()->setFocus();
}

void MDIForm1::Combo3_Click()
{
    const int placeholder = 7;
    if (Combo3->currentIndex() != placeholder)
        insertTags(fontSizeTags(Combo3->currentText()));
    Combo3->setCurrentIndex(placeholder);
    requiredSourceBox()->setFocus();
}

void MDIForm1::Combo4_Click()
{
    const int index = Combo4->currentIndex();
    const QString label = Combo4->currentText();
    // Back on the placeholder whatever happens next, even when the label
    // has no text.
    Combo4->setCurrentIndex(0);
    if (index != 0)
        replaceSelText(userStringText(label), requiredSourceBox());
    if (isDocOpen())
        requiredSourceBox()->setFocus();
}

// ---- Tag pairs, letter case, line break ----

void MDIForm1::mnuFormatText_Tag_Click(int tag)
{
    insertTags(formatTagTexts(tag));
    if (formatTagFocusesBox(tag))
        requiredSourceBox()->setFocus();
}

void MDIForm1::mnuFormatText_Case_Click(int textCase)
{
    QPlainTextEdit *box = requiredSourceBox();
    // Only the letters that change are written: the line ends among them
    // stay as the file has them.
    changeFileSelection(box, textInCase(selText(box), textCase));
    if (textCase == TextCase::Lower || textCase == TextCase::Upper)
        box->setFocus();
}

void MDIForm1::Toolbar1_BR_Click()
{
    replaceSelText(lineBreakTag(), requiredSourceBox());
}

// ---- Colours ----

void MDIForm1::mnuFormat_QuickColor_color_Click()
{
    QPlainTextEdit *box = requiredSourceBox();
    replaceSelText(colorToHex(chooseColor(CommonD1, this)), box);
}

void MDIForm1::doColor(int textMode)
{
    QPlainTextEdit *box = requiredSourceBox();
    if (const std::optional<TagTexts> tags = colorTags(textMode, chooseColor(CommonD1, this)))
        insertTags(*tags);
    box->setFocus();
}

// ---- Links and anchors ----

void MDIForm1::rClickLink(const QString &linkType, const QString &message)
{
    const QString answer = askUser(linkPrompt(linkType, message), linkPromptTitle());
    if (answer.isEmpty())
        requiredSourceBox()->setFocus();
    else
        insertTags(linkTags(linkType + answer));
}

void MDIForm1::mnuInsert_Link_Scheme_Click(int scheme)
{
    const LinkScheme &link = linkSchemes().at(scheme);
    rClickLink(QString::fromLatin1(link.scheme), QString::fromLatin1(link.example));
}

void MDIForm1::blankAnchor()
{
    const QString answer = askUser(blankAnchorPrompt(), blankAnchorTitle());
    if (answer.isEmpty())
        requiredSourceBox()->setFocus();
    else
        insertTags(linkTags(answer));
}

void MDIForm1::nameAnchor()
{
    const QString answer = askUser(nameAnchorPrompt(), nameAnchorTitle());
    if (answer.isEmpty())
        return;
    insertTags(nameAnchorTags(answer));
    requiredSourceBox()->setFocus();
}

void MDIForm1::linkFileSys()
{
    QPlainTextEdit *box = requiredSourceBox();
    CommonD1.Flags = CdlFlags::FileMustExist | CdlFlags::HideReadOnly;
    CommonD1.InitDir = lastDirectory;
    CommonD1.DialogTitle = linkFileDialogTitle();
    CommonD1.CancelError = true;
    CommonD1.Filter = documentFileFilter();
    CommonD1.FilterIndex = documentFilterIndex();
    CommonD1.FileName.clear();
    CommonD1.ShowOpen(this);
    const QString chosen = CommonD1.FileName;
    lastDirectory = chosenFileFolder(chosen);

    const CDocument *document = documentOf(box);
    const QMdiSubWindow *window = MDIClient->currentSubWindow();
    const QString user = QStringLiteral("User");
    const QString target =
        linkFileTarget(chosen, window ? window->windowTitle() : QString(), document && document->IsUntitled(),
                       useRelativePaths(), SettingsStore::getSetting(user, QStringLiteral("Slash"), QStringLiteral("False")),
                       SettingsStore::getSetting(user, QStringLiteral("LCase"), QString()));
    insertTags(linkTags(target));
    box->setFocus();
}

// ---- Strip tags ----

void MDIForm1::mnuTools_StripTags_Click()
{
    int start = 0;
    int end = int(fileTextLength(requiredSourceBox()->document()));
    stripTags(start, end);
}

void MDIForm1::mnuEdit_StripSel_Click()
{
    const FileRange selection = fileSelection(requiredSourceBox());
    int start = int(selection.start);
    int end = int(selection.end);
    stripTags(start, end);
}

// ---- The view-mode bar ----

void MDIForm1::Toolbar4_MouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::RightButton)
        mnuPreview->popup(globalPos);
}
