#pragma once
// How each button of the form-elements toolbar sets its dialog up before it
// is shown: the caption that chooses the element the dialog builds, the
// labels of the option-group dialog, and the rows of the INPUT dialog that
// the element has no use for. Every opening makes a fresh dialog, so each
// starts from its design and only its button's changes apply.

#include <QList>

class QString;
class QWidget;
class TLForm;

struct FormElementSetUp {
    const char *key;   // the button's key on Toolbar3
    const char *form;  // the dialog's object name
    const char *caption;  // nullptr: the design caption stays
    // The option-group dialog's lblControlName, lblDescripName and lblValue;
    // nullptr: the design captions stay.
    const char *controlNameLabel;
    const char *descripNameLabel;
    const char *valueLabel;
    bool hideLengthFields;  // the INPUT dialog's Maximum Length and Size rows
    bool valueRowUp;        // its Value row into the Name row, Name hidden
};

const QList<FormElementSetUp> &formElementSetUps();
// The row of a button key, or nullptr.
const FormElementSetUp *formElementSetUp(const QString &key);
// The button's dialog, made and set up but not loaded (showForm loads it).
TLForm *makeFormElementDialog(const QString &key, QWidget *owner);
