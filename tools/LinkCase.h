#pragma once
// The reference case changer's text work: the double-quoted values that
// follow an attribute text (HREF=" and the like) in lower or upper case.

#include "DocumentText.h"

#include <QString>

// The case a value is changed to: 1 lower, 2 upper.
enum LinkCaseMode { LowerLinks = 1, UpperLinks = 2 };

struct LinkRecase {
    QString text;        // the text with every value found recased
    int first = -1;      // where the first changed piece begins in the old text; -1: no value found
    int last = -1;       // where the last one ends (one past its closing quote)
    QString span;        // what takes the place of old text [first, last)
    bool badLinks = false;  // a value was passed over (no closing quote, or a "<")
};

// Every value findLinks finds for the attribute, in order, becomes a double
// quote, the text between the first two double quotes of its stretch in
// the mode's case, and a double quote. The text is built anew piece by
// piece, so a value whose case changes its length ("ß" upper-cased is
// "SS") leaves every later value and the rest of the text intact.
LinkRecase recaseLinks(const QString &text, const QString &attribute, int mode);

// The same change as edits of the text, one for each value whose case
// changes: nothing between two values is written again.
std::vector<FileEdit> recaseLinkEdits(const QString &text, const QString &attribute, int mode, bool &badLinks);
