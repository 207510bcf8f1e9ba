#pragma once
// What Multifile Find and Replace does to the text of one file: an ordered
// list of find-and-replace pairs, the longest find text first, each pair
// replacing every hit left to right without searching its own replacement
// again. A later pair works on the text as the earlier ones left it.

#include <QList>
#include <QString>

struct FindReplacePair {
    QString find;
    QString replace;
};

// The pairs ordered by the length of their find text, longest first; pairs
// whose find texts are equally long keep their order.
QList<FindReplacePair> sortFindItems(QList<FindReplacePair> pairs);

// True when two find texts are equal, by letter case or not.
bool checkForDupes(const QList<FindReplacePair> &pairs, Qt::CaseSensitivity cs);

// Applies every pair in order to the text; true when any pair had a hit.
// A find text never holds a line break (it comes from a one-line box), so a
// hit never spans lines and the whole text can be worked on at once.
bool applyPairs(QString &text, const QList<FindReplacePair> &pairs, Qt::CaseSensitivity cs);

