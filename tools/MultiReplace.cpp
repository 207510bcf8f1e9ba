/*
 * Sorts find/replace pairs longest find first, finds duplicate find texts, and applies the pairs
 * to a text. Pairs run in list order, and each one works on the text the pairs before it left, so
 * a later pair can match what an earlier one wrote.
 */
#include "MultiReplace.h"

#include <algorithm>

QList<FindReplacePair> sortFindItems(QList<FindReplacePair> pairs)
{
    // The sort is stable, so pairs whose find texts have the same length keep their list order.
    std::stable_sort(pairs.begin(), pairs.end(), [](const FindReplacePair &a, const FindReplacePair &b) {
        return a.find.size() > b.find.size();
    });
    return pairs;
}

bool checkForDupes(const QList<FindReplacePair> &pairs, Qt::CaseSensitivity cs)
{
    for (qsizetype i = 0; i < pairs.size(); ++i)
        for (qsizetype j = i + 1; j < pairs.size(); ++j)
            if (pairs[i].find.compare(pairs[j].find, cs) == 0)
                return true;
    return false;
}

namespace {

// One pair over the text, built anew only when it has a hit.
bool applyPair(QString &text, const FindReplacePair &pair, Qt::CaseSensitivity cs)
{
    // An empty find text would be found everywhere and never end.
    if (pair.find.isEmpty())
        return false;
    qsizetype hit = text.indexOf(pair.find, 0, cs);
    if (hit < 0)
        return false;
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    while (hit >= 0) {
        result.append(QStringView(text).mid(done, hit - done));
        result.append(pair.replace);
        // The search goes on in the old text past the hit. A replacement is never searched by its
        // own pair: finding "a" and replacing it with "aa" turns "aa" into "aaaa".
        done = hit + pair.find.size();
        hit = text.indexOf(pair.find, done, cs);
    }
    result.append(QStringView(text).mid(done));
    text = std::move(result);
    return true;
}

} // namespace

bool applyPairs(QString &text, const QList<FindReplacePair> &pairs, Qt::CaseSensitivity cs)
{
    bool changed = false;
    for (const FindReplacePair &pair : pairs)
        changed = applyPair(text, pair, cs) || changed;
    return changed;
}
