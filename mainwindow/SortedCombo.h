#pragma once
// A combo box that keeps its list sorted as entries are added, whoever adds
// them, with its placeholder (the first entry) always first.

class QComboBox;

// From now on every entry added to the combo after its first goes to its
// place in the order of the entries after the first, letter case aside.
// The first entry stays first even when an entry sorts before it ("!note"
// before "(User Strings)"): the combo's handler takes index 0 as "no
// choice".
void keepSortedBelowPlaceholder(QComboBox *combo);
