#pragma once
// The program-wide values and the small shared procedures every dialog uses:
// showing a dialog, writing into the active document at its caret or around
// its selection, selecting a box's text, naming the window that receives
// insertions, telling whether documents are open, and the font combos.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "SpecialChars.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;
class TLForm;
class CDocument;
class CDocumentManager;
class CVirtualDirManager;

// ---- Program-wide values (one each for the whole run) ----
extern CDocumentManager *objDocManager;
extern CVirtualDirManager *objVDirManager;
extern QStringList fontNames;
extern QList<QPair<QString, QString>> userStrings;  // label, text
extern bool abortFormLoad;
extern QString currentWindow;
extern QString lastDirectory;
extern long userBackColor;   // 0x00BBGGRR, -1 = not set
extern long userTextColor;   // 0x00BBGGRR, -1 = not set
extern bool suppressChangeEvents;
extern QList<SpecialCharEntry> specialChars;  // filled by initSpecialChars

// Resets every program-wide value to its start (tests).
void resetProgramWideValues();

// The files chosen in an open dialog that allows several (its FileName
// answer); lastDirectory becomes the folder they were chosen in.
QStringList takeChosenFiles(const QString &answer);

// ---- Dialogs ----
constexpr int ShowModal = 1;
constexpr int ShowModeless = 2;
// Loads the form (its load step runs); shows it modally (1) or modeless
// owned by the main window (2), or unloads it when its load aborted.
// abortFormLoad is False afterwards on every path.
void showForm(TLForm *form, int mode);

// ---- Writing into the active document ----
// The document the commands work on (the main window's active one), or
// nullptr when none is open.
CDocument *activeDocument();
// Its source box Text1; throws "object not set" when no document is open.
QPlainTextEdit *activeText1();
// Wraps the selection of the active document's Text1 between open and close
// text, or inserts both at the caret; without a close text, puts the open
// text before the selection.
void insertTag(const QString &openText, const std::optional<QString> &closeText = std::nullopt);
// insertTag on the given box: true when a selection was wrapped (the result
// is then selected), false when the text went in at the caret (which ends
// after it). Leaves the focus alone.
bool wrapSelection(QPlainTextEdit *box, const QString &openText,
                   const std::optional<QString> &closeText = std::nullopt);
// Replaces the box's selection with the text (an empty selection inserts at
// the caret), as one undo step that keeps every other line break and cut as
// it was. CR LF and lone CR become the box's line breaks.
void replaceSelText(const QString &text, QPlainTextEdit *box);
void replaceSelText(const QString &text, QTextEdit *box);
void selectAllText(QLineEdit *box);
void selectAllText(QPlainTextEdit *box);
void selectAllText(QTextEdit *box);
void setCurrentWindow(const QString &windowName);

// ---- Where insertions go ----
// The window names currentWindow holds for the two boxes insertions reach.
constexpr char EditWindowName[] = "editWindow";
constexpr char TableWizardName[] = "frmTableWiz";
// The Table Wizard's cell box, by object name.
constexpr char TableCellBoxName[] = "txtCellText";
// The box every insertion dialog writes into, by currentWindow: while the
// Table Wizard is open ("frmTableWiz") its cell box txtCellText, otherwise
// the active document's Text1. Throws the "object not set" error when that
// box is not there (no document open, or no wizard with its cell box).
QPlainTextEdit *insertionTarget();
// The text selected in a box as its file holds it, its line breaks as "\n".
QString selText(const QPlainTextEdit *box);

// ---- Open documents ----
bool isDocOpen();
bool multipleDocsOpen();

// ---- Font combos ----
void loadFontList();
void fillFontCombo(QComboBox *combo, bool notApplicable);
void fillFontSizeCombo(QComboBox *combo, bool notApplicable);

bool isTextEmpty(const QLineEdit *box);
bool isTextEmpty(const QPlainTextEdit *box);

// The text as a source box holds it: CR LF and lone CR become "\n".
QString toBoxText(const QString &text);
