#pragma once
// How the boxes of the form element dialogs behave: each selects its whole
// text when it gets the focus, and a number box takes only digits and the
// full stop.

class QComboBox;
class QLineEdit;

void selectAllOnFocus(QLineEdit *box);
// An editable combo box: its edit text is selected.
void selectAllOnFocus(QComboBox *box);
// Keys and pasted text other than "0" to "9" and "." are dropped; the box
// may still be emptied.
void takeNumberKeys(QLineEdit *box);
