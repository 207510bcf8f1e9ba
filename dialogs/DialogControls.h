#pragma once
// Small controls and helpers the dialogs share: number boxes that hold
// digits only, the up and down arrows bound to a number box, and colour
// boxes painted in the colour they name.

#include <QValidator>
#include <QWidget>

class QColor;
class QLineEdit;
class QPushButton;
class QToolButton;

// A button of a dialog, named; Enter does not press it unless it is made
// the default.
QPushButton *dialogButton(QWidget *parent, const char *name, const char *caption);

// Keeps the digits of whatever is typed or pasted into a box and drops
// every other character, so a number box never holds a text that is no
// whole number.
class DigitsOnlyValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Makes the box a number box: digits only.
void acceptDigitsOnly(QLineEdit *box);

// The whole number a box of digits holds: 0 when it is empty, and a number
// too large for an int counts as the largest int.
int boxValue(const QLineEdit *box);

// The up and down arrows beside a number box (its buddy). An arrow writes
// the number the box holds plus or minus one, kept within the range, into
// the box, whose own change handling then runs. A fraction moves by one
// and keeps its digits ("1.5" up gives "2.5"); a box that holds no number
// counts as 0.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int minimum, int maximum, QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // What a click on an arrow does: +1 up, -1 down.
    void stepBy(int steps);

    QToolButton *upButton = nullptr;
    QToolButton *downButton = nullptr;

private:
    QLineEdit *m_buddy;
    int m_minimum;
    int m_maximum;
};

// A box and its arrows side by side, as one row of a form.
QWidget *withArrows(QLineEdit *box, UpDown *arrows, QWidget *parent);

// The main window's colour dialog, its custom part open, owned by the
// window: the chosen colour as "#" and six hexadecimal digits. Cancelling
// raises the cancel error, which ends the caller's action silently.
QString chooseHexColor(QWidget *owner);

// True for a focus-in that a move of the user's brought (a click, Tab, a
// shortcut, the program moving on), not the return from a pop-up menu or
// from another window. Boxes that select their whole text when they get
// the focus do it only then: text just inserted through a pop-up menu or a
// dialog must not end up selected, to be typed over.
bool focusArrivesByMove(const QEvent *event);

// Black or white, whichever reads better on the colour.
QColor textColorOn(const QColor &background);
// Paints a box with a colour, its text in black or white, whichever reads
// better on it.
void paintBox(QWidget *box, const QColor &color);
// Gives the box its normal colours back.
void unpaintBox(QWidget *box);
// True for "#" followed by six hexadecimal digits.
bool isHexColor(const QString &text);
