/*
 * Ties menu items and toolbar buttons to the dialogs and palettes they open, using static tables
 * keyed by item name. A dialog row gives the form's expected object name, a factory, a show mode
 * and whether abortFormLoad is reset. openDialog runs the factory, checks the name, applies a
 * form-element set-up if the item has one, and then shows the form. A palette row pairs an item
 * with a toolbar button; switchPalette opens the palette or closes it, and keeps both check marks
 * in step with whether it is loaded. Lookups scan their table and return the first row whose item
 * matches.
 */
#include "DialogCommands.h"

#include "DocumentText.h"

#include "Common.h"
#include "CommonFiles.h"
#include "InlineHtml.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"
#include "TLForm.h"
#include "Ui.h"
#include "convert.h"
#include "specialCharacterInsertion.h"
#include "tags.h"
#include "frmDateTime.h"
#include "frmFormOpen.h"
#include "frmFormSelect.h"
#include "frmFormTextArea.h"
#include "frmFormTextBox.h"
#include "frmScripts.h"
#include "frmTableWiz.h"
#include "formatDoc.h"
#include "nameAnchorFile.h"
#include "namedLinks.h"
#include "frmImage.h"
#include "linkman.h"
#include "find.h"
#include "findReplace.h"
#include "frmAbout.h"
#include "frmScratchPad.h"
#include "frmEfind.h"
#include "frmCaseChange.h"
#include "multi.h"
#include "templateHolder.h"
#include "textFormat.h"
#include "preferences.h"

#include <QAction>
#include <QPointer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>

namespace {

// File > New offers the templates; without any it says where they belong.
TLForm *templatesForNewFile(QWidget *owner)
{
    // Any template name at all is enough to open the holder.
    if (!getTemplateNames().isEmpty())
        return new templateHolder(owner);
    // With no templates, the user gets a beep and an error box, and no dialog is made.
    beep();
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("The template directory does not exist or is empty.\r\n\r\n"
                          "To correct this problem ensure that a subdirectory")
               + QStringLiteral(" called Templates exists underneath the Tagloom program directory.  Copy")
               + QStringLiteral(" an html file into the new directory and rename it Default Template.tpl.\r\n\r\n"
                                "Re-installing Tagloom will also correct this problem"),
           QStringLiteral("Template directory missing or empty"));
    // A null form makes openDialog return before anything is shown.
    return nullptr;
}

// Edit > Insert Date and Time writes into the active document.
TLForm *dateTimeForDocument(QWidget *owner)
{
    // The active text box is read when the item is chosen, not when the table is built.
    return frmDateTime::hookedTo(activeText1(), owner);
}

// A dialog made as designed; the form-element buttons' set-up is applied
// by openDialog.
template <typename Form>
TLForm *makeForm(QWidget *owner)
{
    return new Form(owner);
}

// A dialog that has one instance: shown again when it is already loaded.
template <typename Form>
TLForm *theOneInstance(QWidget *owner)
{
    // The lookup key is the Qt class name, which these rows also use as the form name. Choosing
    // Find twice, for example, brings back the loaded dialog instead of making a second one.
    if (TLForm *loaded = TLForm::loadedForm(QString::fromLatin1(Form::staticMetaObject.className())))
        return loaded;
    return new Form(owner);
}

// Insert > Link > Link to name anchor: only a document with anchors.
TLForm *namedLinksForDocument(QWidget *owner)
{
    // When nameAnchorsToLinkTo refuses, it has already warned the user, and the null result stops
    // openDialog.
    return nameAnchorsToLinkTo() ? new namedLinks(owner) : nullptr;
}

} // namespace

const QList<DialogCommand> &dialogCommands()
{
    // Columns are the item, the form's object name, the factory, the show mode and whether
    // abortFormLoad is reset before showing. rowOf takes the first match, so a later row for the
    // same item would never be reached.
    static const QList<DialogCommand> table = {
    {"mnuFile_New", "templateHolder", templatesForNewFile, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Date", "frmDateTime", dateTimeForDocument, ShowModal, KeepsAbortFormLoad},
    {"mnuEdit_Find", "find", theOneInstance<find>, ShowModeless, ClearsAbortFormLoad},
    {"mnuEdit_FindReplace", "findReplace", theOneInstance<findReplace>, ShowModeless, ClearsAbortFormLoad},
    {"mnuEdit_eFind", "frmEfind", theOneInstance<frmEfind>, ShowModeless, KeepsAbortFormLoad},
    {"mnuTools_multi", "multi", theOneInstance<multi>, ShowModeless, ClearsAbortFormLoad},
    {"mnuTools_ConvertSpec", "convert", [](QWidget *owner) -> TLForm * { return new convert(owner); }, ShowModal, ClearsAbortFormLoad},
    {"mnuTools_ChangeLinks", "frmCaseChange", makeForm<frmCaseChange>, ShowModal, KeepsAbortFormLoad},
    {"mnuTools_Format", "formatDoc", makeForm<formatDoc>, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Image", "frmImage", makeForm<frmImage>, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Links", "linkman", theOneInstance<linkman>, ShowModeless, ClearsAbortFormLoad},
    {"mnuInsert_Scripts", "frmScripts", theOneInstance<frmScripts>, ShowModeless, ClearsAbortFormLoad},
    {"mnuInsert_TableWiz", "frmTableWiz", [](QWidget *owner) -> TLForm * { return new frmTableWiz(owner); }, ShowModal, KeepsAbortFormLoad},
    {"mnuFormatText_Quick", "textFormat", [](QWidget *owner) -> TLForm * { return new textFormat(owner); }, ShowModal, ClearsAbortFormLoad},
    {"mnuFile_Pref", "preferences", [](QWidget *owner) -> TLForm * { return new preferences(owner); }, ShowModal, ClearsAbortFormLoad},
    {"mnuHelp_About", "frmAbout", makeForm<frmAbout>, ShowModal, ClearsAbortFormLoad},
    // Its factory makes the dialog only when nameAnchorsToLinkTo() agrees.
    {"mnuInsert_Link_LinkToName", "namedLinks", namedLinksForDocument, ShowModal, ClearsAbortFormLoad},
    {"mnuInsert_Link_LinkToNameFile", "nameAnchorFile", makeForm<nameAnchorFile>, ShowModal, ClearsAbortFormLoad},
    {"Toolbar2.sp", "frmScratchPad", theOneInstance<frmScratchPad>, ShowModeless, ClearsAbortFormLoad},
    // The form-element buttons: openDialog sets each dialog up for its
    // element (formElementSetUps()) before it is shown; the factories only
    // make the dialogs.
    {"Toolbar3.form_open", "frmFormOpen", makeForm<frmFormOpen>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_text", "frmFormTextBox", makeForm<frmFormTextBox>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_textarea", "frmFormTextArea", makeForm<frmFormTextArea>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_check", "frmFormSelect", makeForm<frmFormSelect>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_radio", "frmFormSelect", makeForm<frmFormSelect>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_select", "frmFormSelect", makeForm<frmFormSelect>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_image", "frmImage", makeForm<frmImage>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_hidden", "frmFormTextBox", makeForm<frmFormTextBox>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_pw", "frmFormTextBox", makeForm<frmFormTextBox>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_reset", "frmFormTextBox", makeForm<frmFormTextBox>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_button", "frmFormTextBox", makeForm<frmFormTextBox>, ShowModal, KeepsAbortFormLoad},
    {"Toolbar3.form_submit", "frmFormTextBox", makeForm<frmFormTextBox>, ShowModal, KeepsAbortFormLoad},
    };
    return table;
}

namespace {

// The row of a table that names this item, or nullptr.
template <typename Row>
const Row *rowOf(const QList<Row> &table, const QString &item)
{
    // The table is a function-local static, so the returned pointer stays valid for the rest of
    // the run.
    for (const Row &row : table)
        if (item == QLatin1String(row.item))
            return &row;
    return nullptr;
}

} // namespace

const DialogCommand *dialogCommand(const QString &item)
{
    return rowOf(dialogCommands(), item);
}

void openDialog(const DialogCommand &command, QWidget *owner)
{
    // The factory may return a dialog that is already loaded, or null when it has declined and
    // told the user why.
    TLForm *form = command.factory(owner);
    if (!form)
        return;
    // A mismatch only warns; the dialog is still set up and shown. For example,
    // "Toolbar3.form_check" is expected to make "frmFormSelect".
    if (form->objectName() != QLatin1String(command.form))
        qWarning("Command table: the dialog row of \"%s\" makes \"%s\"", command.item, qPrintable(form->objectName()));
    // Only the Toolbar3 form-element items have set-ups. For example, "Toolbar3.form_hidden"
    // retitles its dialog and hides the length fields.
    if (const FormElementSetUp *setUp = formElementSetUp(QLatin1String(command.item))) {
        // As loaded, then changed: the dialog reads what it builds from
        // its caption and labels when it is used, not when it loads.
        form->loadForm();
        setUpFormElement(form, *setUp);
    }
    // Rows marked KeepsAbortFormLoad leave the flag as it stood; every other row sets it to false
    // before the form is shown.
    if (command.clearsAbortFormLoad)
        abortFormLoad = false;
    showForm(form, command.mode);
}

const QList<PaletteSwitch> &paletteSwitches()
{
    static const QList<PaletteSwitch> table = {
    {"mnuInsert_SpecialChars", "Toolbar1.Special Chars", "specialCharacterInsertion",
     [](QWidget *owner) -> TLForm * { return new specialCharacterInsertion(owner); }},
    {"mnuInsert_Tags", "Toolbar1.Tags", "tags", [](QWidget *owner) -> TLForm * { return new tags(owner); }},
    };
    return table;
}

const PaletteSwitch *paletteSwitch(const QString &item)
{
    return rowOf(paletteSwitches(), item);
}

void switchPalette(const PaletteSwitch &palette, QAction *item, QAction *button, QWidget *owner)
{
    // The same name both finds an open palette and checks the object name of a new one.
    const QString name = QLatin1String(palette.form);
    // The button is held through a QPointer, so once its action is deleted, later calls skip it
    // and still update the item.
    auto follow = [item, button = QPointer<QAction>(button)](bool open) {
        item->setChecked(open);
        if (button)
            button->setChecked(open);
    };
    // Whether the palette is open decides, not the check mark: choosing the
    // item or the button has flipped its own check already.
    if (TLForm *open = TLForm::loadedForm(name)) {
        // Both marks go off before the unload, so choosing the item twice closes what the first
        // choice opened.
        follow(false);
        open->unloadForm();
        return;
    }
    TLForm *form = palette.factory(owner);
    if (!form) {
        // The factory declined, but choosing had already checked the item, so the mark is taken
        // back.
        follow(false);
        return;
    }
    if (form->objectName() != name)
        qWarning("Command table: the palette row of \"%s\" makes \"%s\"", palette.item, qPrintable(form->objectName()));
    // The marks go on before showing, so an unload signal during the show still finds them set and
    // clears them.
    follow(true);
    // However the palette goes (its own close button, a failed load), the
    // check goes with it; unless the palette is open again by then.
    QObject::connect(form, &TLForm::unloaded, item, [follow, name] {
        if (!TLForm::loadedForm(name))
            follow(false);
    });
    // Unlike dialog rows, opening a palette always resets this flag and always shows the palette
    // modeless.
    abortFormLoad = false;
    showForm(form, ShowModeless);
}

bool nameAnchorsToLinkTo()
{
    QPlainTextEdit *box = activeText1();
    // Only a document without a name anchor gets the beep and the warning.
    if (hasNameAnchor(fileText(box)))
        return true;
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK, nameAnchorErrorText(), nameAnchorErrorTitle());
    return false;
}

// ---- The form-element dialogs ----

const QList<FormElementSetUp> &formElementSetUps()
{
    // Columns are the item, the caption, three label texts, whether the length fields are hidden,
    // whether only the value row stays, and a Tag value. A null text keeps what the dialog was
    // designed with. "Toolbar3.form_reset", for example, hides both the length fields and the name
    // row.
    static const QList<FormElementSetUp> setUps = {
    {"Toolbar3.form_check", "Checkbox group", "Checkbox group name:", "Checkbox description:", "Checkbox value:",
     KeepsLengthFields, KeepsNameRow, nullptr},
    {"Toolbar3.form_radio", "Radio button group", "Radio button group name:", "Radio button description:",
     "Radio button value:", KeepsLengthFields, KeepsNameRow, nullptr},
    {"Toolbar3.form_image", nullptr, nullptr, nullptr, nullptr, KeepsLengthFields, KeepsNameRow, "1"},
    {"Toolbar3.form_hidden", "Hidden Field", nullptr, nullptr, nullptr, HidesLengthFields, KeepsNameRow, nullptr},
    {"Toolbar3.form_pw", "Password Field", nullptr, nullptr, nullptr, KeepsLengthFields, KeepsNameRow, nullptr},
    {"Toolbar3.form_reset", "Reset Button", nullptr, nullptr, nullptr, HidesLengthFields, ValueRowOnly, nullptr},
    {"Toolbar3.form_button", "Button", nullptr, nullptr, nullptr, HidesLengthFields, KeepsNameRow, nullptr},
    {"Toolbar3.form_submit", "Submit", nullptr, nullptr, nullptr, HidesLengthFields, KeepsNameRow, nullptr},
    };
    return setUps;
}

const FormElementSetUp *formElementSetUp(const QString &item)
{
    // This is the same first-match linear scan as rowOf, over the set-up table.
    for (const FormElementSetUp &setUp : formElementSetUps())
        if (item == QLatin1String(setUp.item))
            return &setUp;
    return nullptr;
}

namespace {

// A control the set-up names; a dialog without it is a mistake in the program.
template <typename Control = QWidget>
Control *controlOf(QWidget *dialog, const char *name)
{
    // findChild searches all descendants by type and object name, so a control of the wrong type
    // counts as missing.
    auto *control = dialog->findChild<Control *>(QString::fromLatin1(name));
    // A missing control only warns; every caller checks for null and skips that step.
    if (!control)
        qWarning("Command table: the dialog \"%s\" has no control \"%s\"", qPrintable(dialog->objectName()), name);
    return control;
}

void setLabel(QWidget *dialog, const char *name, const char *text)
{
    if (!text)
        return;
    if (auto *label = controlOf<QLabel>(dialog, name))
        label->setText(QString::fromUtf8(text));
}

void hideControl(QWidget *dialog, const char *name, bool disable)
{
    if (QWidget *control = controlOf(dialog, name)) {
        control->setVisible(false);
        // Labels are only hidden, while entry fields and spinners are also disabled.
        if (disable)
            control->setEnabled(false);
    }
}

void moveToTopOf(QWidget *dialog, const char *name, const char *other)
{
    QWidget *control = controlOf(dialog, name);
    QWidget *place = controlOf(dialog, other);
    // Only the vertical position changes, and only when both controls exist.
    if (control && place)
        control->move(control->x(), place->y());
}

} // namespace

void setUpFormElement(QWidget *dialog, const FormElementSetUp &setUp)
{
    setLabel(dialog, "lblControlName", setUp.controlNameLabel);
    setLabel(dialog, "lblDescripName", setUp.descripNameLabel);
    setLabel(dialog, "lblValue", setUp.valueLabel);
    if (setUp.hidesLengthFields) {
        hideControl(dialog, "lblMaxLen", false);
        hideControl(dialog, "lblSize", false);
        hideControl(dialog, "txtMaxLen", true);
        hideControl(dialog, "txtSize", true);
        hideControl(dialog, "UpDown1", true);
        hideControl(dialog, "UpDown2", true);
    }
    // The value row moves up into the name row's place before the name row is hidden and disabled.
    if (setUp.valueRowOnly) {
        moveToTopOf(dialog, "lblValue", "lblName");
        moveToTopOf(dialog, "txtValue", "txtName");
        hideControl(dialog, "lblName", true);
        hideControl(dialog, "txtName", true);
    }
    // The value is stored as the dynamic property "Tag" on the dialog, and only
    // "Toolbar3.form_image" sets one.
    if (setUp.tag)
        dialog->setProperty("Tag", QString::fromLatin1(setUp.tag));
    // A null caption keeps the dialog's own title, as for "Toolbar3.form_image" and the checkbox
    // and radio rows.
    if (setUp.caption)
        dialog->setWindowTitle(QString::fromUtf8(setUp.caption));
}
