/*
 * Holds one set-up row per key of the form-elements toolbar and turns a key into a freshly built
 * dialog. makeFormElementDialog finds the row; makeDialog picks the dialog class from the row's
 * form name and applies the label captions or row changes the row carries; the window title is set
 * last.
 */
#include "FormElementSetUp.h"

#include "frmFormOpen.h"
#include "frmFormSelect.h"
#include "frmFormTextArea.h"
#include "frmFormTextBox.h"

#include <QLabel>
#include <QString>

const QList<FormElementSetUp> &formElementSetUps()
{
    // A function-local static built on first use, so the pointers formElementSetUp returns stay
    // valid. Six keys share frmFormTextBox and three share frmFormSelect; form_text keeps its
    // design caption, and form_reset is the only row that both hides the length rows and moves the
    // Value row up.
    static const QList<FormElementSetUp> table = {
    {"form_open", "frmFormOpen", nullptr, nullptr, nullptr, nullptr, false, false},
    {"form_text", "frmFormTextBox", nullptr, nullptr, nullptr, nullptr, false, false},
    {"form_textarea", "frmFormTextArea", nullptr, nullptr, nullptr, nullptr, false, false},
    {"form_check", "frmFormSelect", "Checkbox group",
     "Checkbox group name:", "Checkbox description:", "Checkbox value:", false, false},
    {"form_radio", "frmFormSelect", "Radio button group",
     "Radio button group name:", "Radio button description:", "Radio button value:", false, false},
    {"form_select", "frmFormSelect", nullptr, nullptr, nullptr, nullptr, false, false},
    {"form_hidden", "frmFormTextBox", "Hidden Field", nullptr, nullptr, nullptr, true, false},
    {"form_pw", "frmFormTextBox", "Password Field", nullptr, nullptr, nullptr, false, false},
    {"form_reset", "frmFormTextBox", "Reset Button", nullptr, nullptr, nullptr, true, true},
    {"form_button", "frmFormTextBox", "Button", nullptr, nullptr, nullptr, true, false},
    {"form_submit", "frmFormTextBox", "Submit", nullptr, nullptr, nullptr, true, false},
    };
    return table;
}

const FormElementSetUp *formElementSetUp(const QString &key)
{
    // A linear search with an exact, case-sensitive key match.
    for (const FormElementSetUp &row : formElementSetUps())
        if (key == QLatin1String(row.key))
            return &row;
    return nullptr;
}

namespace {

void setCaption(QLabel *label, const char *caption)
{
    // nullptr leaves the label's design text.
    if (caption)
        label->setText(QString::fromUtf8(caption));
}

TLForm *makeDialog(const FormElementSetUp &row, QWidget *owner)
{
    const QString form = QLatin1String(row.form);
    // The class is chosen by comparing the form name; a name none of the four branches handles
    // gives nullptr.
    if (form == QLatin1String("frmFormOpen"))
        return new frmFormOpen(owner);
    if (form == QLatin1String("frmFormTextArea"))
        return new frmFormTextArea(owner);
    if (form == QLatin1String("frmFormSelect")) {
        auto *dialog = new frmFormSelect(owner);
        setCaption(dialog->lblControlName, row.controlNameLabel);
        setCaption(dialog->lblDescripName, row.descripNameLabel);
        setCaption(dialog->lblValue, row.valueLabel);
        return dialog;
    }
    if (form == QLatin1String("frmFormTextBox")) {
        auto *dialog = new frmFormTextBox(owner);
        if (row.hideLengthFields)
            dialog->hideLengthFields();
        if (row.valueRowUp)
            dialog->moveValueRowUp();
        return dialog;
    }
    return nullptr;
}

} // namespace

TLForm *makeFormElementDialog(const QString &key, QWidget *owner)
{
    const FormElementSetUp *row = formElementSetUp(key);
    TLForm *dialog = row ? makeDialog(*row, owner) : nullptr;
    // Both an unknown key and a row whose form is not handled end here, with a warning and
    // nullptr.
    if (!dialog) {
        qWarning("Command table: no form element dialog for \"%s\"", qPrintable(key));
        return nullptr;
    }
    // The caption last: it is what the dialog reads to choose its element.
    if (row->caption)
        dialog->setWindowTitle(QString::fromUtf8(row->caption));
    return dialog;
}
