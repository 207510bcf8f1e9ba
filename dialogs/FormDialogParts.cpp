/*
 * Factory functions that build the labelled boxes, number rows, grids and button rows the form
 * element dialogs are put together from. Each widget gets the object name passed in, while the
 * layouts are returned without a parent for the caller to install. formFieldRows combines
 * formTextBox, formNumberRow and formGrid into a grid of four rows, and formButton wraps each
 * click handler in guard.
 */
#include "FormDialogParts.h"

#include "DialogControls.h"
#include "ErrorReport.h"
#include "FormBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The upper bound given to every number row's spinner; the validator on the box checks characters
// only, not this range.
constexpr int kNumberMax = 250;

} // namespace

QLabel *formLabel(QWidget *parent, const char *name, const char *caption, QWidget *buddy)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    // With a buddy, the caption's mnemonic moves the focus to that widget.
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QLineEdit *formTextBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    selectAllOnFocus(box);
    return box;
}

FormNumberRow formNumberRow(QWidget *parent, const char *labelName, const char *caption, const char *boxName,
                            const char *spinnerName)
{
    QLineEdit *box = formTextBox(parent, boxName);
    // "0" is the text the HTML builders treat as leaving the attribute out, so a new row writes
    // nothing until it is changed.
    box->setText(QStringLiteral("0"));
    takeNumberKeys(box);
    auto *spinner = new UpDown(box, 0, kNumberMax, parent);
    spinner->setObjectName(QString::fromLatin1(spinnerName));
    // The box is fixed at the width of eight zero digits in its own font. With spacing 0 and the
    // stretch after it, the spinner sits flush against the box and both stay at the left.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    auto *field = new QHBoxLayout;
    field->setSpacing(0);
    field->addWidget(box);
    field->addWidget(spinner);
    field->addStretch();
    return {formLabel(parent, labelName, caption, box), box, spinner, field};
}

QGridLayout *formGrid()
{
    auto *grid = new QGridLayout;
    // The field column takes all the extra width and never drops below 240 pixels; the label
    // column keeps its natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 240);
    return grid;
}

void addFormRow(QGridLayout *grid, int row, QLabel *label, QWidget *field)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

void addFormRow(QGridLayout *grid, int row, const FormNumberRow &numberRow)
{
    grid->addWidget(numberRow.label, row, 0);
    grid->addLayout(numberRow.field, row, 1);
}

FormFieldRows formFieldRows(QWidget *parent, const FormNumberNames &first, const FormNumberNames &second)
{
    QLineEdit *name = formTextBox(parent, "txtName");
    QLineEdit *value = formTextBox(parent, "txtValue");
    // A braced list is evaluated left to right, so the name and value boxes exist before the
    // labels that take them as buddies. The object names are fixed here: txtName, txtValue, and
    // the spinners UpDown1 and UpDown2.
    FormFieldRows rows{formLabel(parent, "lblName", "Name:", name),
                       name,
                       formLabel(parent, "lblValue", "Value:", value),
                       value,
                       formNumberRow(parent, first.label, first.caption, first.box, "UpDown1"),
                       formNumberRow(parent, second.label, second.caption, second.box, "UpDown2"),
                       formGrid()};
    addFormRow(rows.grid, 0, rows.nameLabel, rows.name);
    addFormRow(rows.grid, 1, rows.valueLabel, rows.value);
    addFormRow(rows.grid, 2, rows.first);
    addFormRow(rows.grid, 3, rows.second);
    return rows;
}

QPushButton *formButton(QWidget *parent, const char *name, const char *caption, const std::function<void()> &handler)
{
    QPushButton *b = dialogButton(parent, name, caption);
    // The handler is copied into the lambda, and the parent is the connection's context, so the
    // connection ends when the parent is destroyed.
    QObject::connect(b, &QPushButton::clicked, parent, [handler] { guard(handler); });
    return b;
}

FormDialogButtons formDialogButtons(QWidget *parent, const char *insertName, const std::function<void()> &insert,
                                    const std::function<void()> &cancel, const std::function<void()> &help)
{
    // Widgets take the Tab order in which they are created, so the buttons follow in the order
    // Insert, Cancel, Help.
    FormDialogButtons buttons{formButton(parent, insertName, "&Insert", insert),
                              formButton(parent, "cmdCancel", "&Cancel", cancel),
                              formButton(parent, "cmdHelp", "&Help", help), new QHBoxLayout};
    // The leading stretch pushes the three buttons to the right edge.
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.insert);
    buttons.row->addWidget(buttons.cancel);
    buttons.row->addWidget(buttons.help);
    return buttons;
}
