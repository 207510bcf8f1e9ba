#pragma once
// The dialogs that the main window's items and toolbar buttons open: for
// each item (a menu item's name, or "Toolbar2.sp" for a toolbar button),
// the window's name, how it is made, whether it is shown modal or modeless,
// and whether the item clears abortFormLoad first. A row with a factory
// connects its item (and every item that does the same job); a row without
// one is a dialog still to come, and its items stay unconnected.
//
// Adding a dialog: its file pair in dialogs/, tools/ or settings/; here its
// header and, in its row, the factory: a function or a lambda such as
// [](QWidget *owner) -> TLForm * { return new frmTableWiz(owner); }.
// MDIForm1 gains nothing.

#include <QList>

class QAction;
class QString;
class QWidget;
class TLForm;

struct DialogCommand {
    const char *item;
    const char *form;  // the window's object name
    // Makes the window, set up as the item wants it, but does not load it:
    // showForm does. nullptr when it cannot be opened now, after the
    // factory has told the user why.
    TLForm *(*factory)(QWidget *owner);
    int mode;  // ShowModal or ShowModeless
    bool clearsAbortFormLoad;
};

constexpr bool ClearsAbortFormLoad = true;
constexpr bool KeepsAbortFormLoad = false;

const QList<DialogCommand> &dialogCommands();
// The row of this item, or nullptr.
const DialogCommand *dialogCommand(const QString &item);
// Makes the row's window and shows it by the row's mode.
void openDialog(const DialogCommand &command, QWidget *owner);

// The two palettes that a View item switches on and off, each with its
// main-toolbar button. The item carries a check mark and the button stays
// pressed while the palette is open, whatever closes it. A row without a
// factory is a palette still to come: its item and button stay unconnected.
struct PaletteSwitch {
    const char *item;
    const char *button;  // "Toolbar1.Tags"
    const char *form;
    TLForm *(*factory)(QWidget *owner);
};

const QList<PaletteSwitch> &paletteSwitches();
// The row of this item, or nullptr.
const PaletteSwitch *paletteSwitch(const QString &item);
// Closes the palette when it is open; else opens it modeless, owned by the
// main window.
void switchPalette(const PaletteSwitch &palette, QAction *item, QAction *button, QWidget *owner);
// Whether the active document holds a name anchor to link to; when it does
// not, says so ("Name anchor error") and answers false. The namedLinks
// factory asks it before it makes the dialog.
bool nameAnchorsToLinkTo();

// How a form-element button sets up the dialog it opens, made and loaded,
// before it is shown: labels, the length fields and the name row hidden,
// the dialog's Tag, and its caption last (what is null stays as designed).
struct FormElementSetUp {
    const char *item;  // the button, "Toolbar3.form_check"
    const char *caption;
    const char *controlNameLabel;  // lblControlName
    const char *descripNameLabel;  // lblDescripName
    const char *valueLabel;        // lblValue
    // lblMaxLen and lblSize hidden; txtMaxLen, txtSize, UpDown1 and UpDown2
    // hidden and disabled.
    bool hidesLengthFields;
    // lblValue and txtValue moved up to the tops of lblName and txtName,
    // which are then hidden and disabled.
    bool valueRowOnly;
    const char *tag;
};

constexpr bool HidesLengthFields = true;
constexpr bool KeepsLengthFields = false;
constexpr bool ValueRowOnly = true;
constexpr bool KeepsNameRow = false;

const QList<FormElementSetUp> &formElementSetUps();
// The set-up of this button, or nullptr when its dialog opens as designed.
const FormElementSetUp *formElementSetUp(const QString &item);
void setUpFormElement(QWidget *dialog, const FormElementSetUp &setUp);
