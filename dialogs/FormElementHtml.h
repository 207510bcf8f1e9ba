#pragma once
// The HTML of the form element dialogs, built from plain values: the FORM
// element, one INPUT element per mode, the TEXTAREA element, and the
// history of FORM actions kept in section formActions. Values go into the
// markup verbatim: the user writes attribute text as it should stand.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// ---- FORM ----
// "<FORM", NAME when given, METHOD, ACTION, ">", an empty line, "</FORM>".
QString formElement(const QString &name, const QString &method, const QString &action);
// What follows the caret once the FORM element is in: the line break after
// the empty line, and the closing tag.
QString formElementTail();

// ---- The history of FORM actions ----
// How many actions the section keeps: action0 (newest) to action4.
constexpr int kFormActionsKept = 5;
QString formActionsSection();
// The actions a dialog offers, from the section's entries in store order:
// every value that is not empty.
QStringList formActionList(const QList<QPair<QString, QString>> &entries);
// The entries written after an insert: the new action first, then the
// list as it was; action0 to action4, a key beyond the list empty.
QList<QPair<QString, QString>> formActionEntries(const QStringList &list, const QString &newAction);

// ---- INPUT ----
enum class InputMode { Textbox, PasswordField, HiddenField, Button, Submit, ResetButton };

struct InputFields {
    QString name;
    QString value;
    QString maxLength;
    QString size;
};

// The mode a dialog caption selects ("Textbox", "Password Field", "Hidden
// Field", "Button", "Submit", "Reset Button"), or none.
std::optional<InputMode> inputModeOfCaption(const QString &caption);
// The help page of a mode ("46.html").
QString inputHelpTopic(InputMode mode);
// Modes that always write VALUE, and so cannot be inserted without one.
bool inputNeedsValue(InputMode mode);
QString inputElement(InputMode mode, const InputFields &fields);

// ---- TEXTAREA ----
// ROWS and COLS are left out when their text is exactly "0".
QString textAreaElement(const QString &name, const QString &rows, const QString &cols, const QString &value);
