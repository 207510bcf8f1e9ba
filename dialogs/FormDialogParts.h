#pragma once
// The pieces the form element dialogs are built from: labelled rows, number
// rows with their spinners, and buttons whose clicks run through the error
// guard.

#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class UpDown;

QLabel *formLabel(QWidget *parent, const char *name, const char *caption, QWidget *buddy = nullptr);
// A text box that selects its text on focus.
QLineEdit *formTextBox(QWidget *parent, const char *name);

// A number box: "0" at design, digits and "." only, with a spinner of 0 to
// 250 beside it.
struct FormNumberRow {
    QLabel *label;
    QLineEdit *box;
    UpDown *spinner;
    QHBoxLayout *field;  // the box and its spinner side by side
};
FormNumberRow formNumberRow(QWidget *parent, const char *labelName, const char *caption, const char *boxName,
                            const char *spinnerName);

// The grid of a dialog's rows: labels in the first column, fields in the
// second.
QGridLayout *formGrid();
void addFormRow(QGridLayout *grid, int row, QLabel *label, QWidget *field);
void addFormRow(QGridLayout *grid, int row, const FormNumberRow &numberRow);

// The rows of the INPUT and TEXTAREA dialogs in their grid: Name, Value,
// then two number rows with the spinners UpDown1 and UpDown2.
struct FormNumberNames {
    const char *label;
    const char *caption;
    const char *box;
};
struct FormFieldRows {
    QLabel *nameLabel;
    QLineEdit *name;
    QLabel *valueLabel;
    QLineEdit *value;
    FormNumberRow first;
    FormNumberRow second;
    QGridLayout *grid;
};
FormFieldRows formFieldRows(QWidget *parent, const FormNumberNames &first, const FormNumberNames &second);

// A push button whose click runs the handler through the error guard.
QPushButton *formButton(QWidget *parent, const char *name, const char *caption, const std::function<void()> &handler);

struct FormDialogButtons {
    QPushButton *insert;
    QPushButton *cancel;
    QPushButton *help;
    QHBoxLayout *row;
};
// "&Insert" (named insertName), "&Cancel" and "&Help" on one row, each
// click running its handler through the error guard.
FormDialogButtons formDialogButtons(QWidget *parent, const char *insertName, const std::function<void()> &insert,
                                    const std::function<void()> &cancel, const std::function<void()> &help);
