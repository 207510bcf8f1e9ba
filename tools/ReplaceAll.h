#pragma once
// Replace All over a range of a text, in one pass that builds the changed
// stretch in memory: the caller writes it into its box as one edit.
//
// Every hit lies wholly inside the range. The range end follows the
// changes, and the search goes on right after each inserted replacement,
// so a replacement is never searched again and, within a selection, only
// the text first selected is worked on.

#include "DocumentText.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

struct ReplaceAllResult {
    int count = 0;
    // The range end after the run, in the changed text.
    qsizetype rangeEnd = 0;
    // Where the run stopped because it was told to: the position of the
    // hit at hand in the original text, which was not replaced; -1 when
    // the run searched the whole range.
    qsizetype stoppedAt = -1;
    // The changed stretch: original text [spanStart, spanEnd) becomes
    // spanText; nothing outside it changes. spanStart is -1 when nothing
    // was replaced.
    qsizetype spanStart = -1;
    qsizetype spanEnd = -1;
    QString spanText;
    // Where each replaced hit stood in the original text, rising (not
    // kept when the edits are handed on as the run goes).
    std::vector<qsizetype> hits;
    // Where the last replaced hit stood in the original text; -1: none.
    qsizetype lastHit = -1;
    // Without the span: the replacements as edits of the original text,
    // those close together on one line taken into one edit.
    std::vector<FileEdit> edits;

    // The whole text after the run.
    QString appliedTo(const QString &text) const;
};

// Asked before each hit is replaced, with the hit's position in the
// original text: false stops the run there. Asked with -1 between long
// stretches of text without a hit (its answer is then ignored), so that a
// caller can handle its events however far apart the hits are.
using ReplaceAllCheck = std::function<bool(qsizetype hit)>;

// How much text is searched between two calls of the check when there is
// no hit: small enough to take a few milliseconds.
constexpr qsizetype kReplaceAllStretch = 1 << 20;

// Replaces every hit of `what` (options as for TextFinder) in [start, end)
// of the text by `with`. A range reaching past the text ends with it.
ReplaceAllResult replaceAll(QStringView text, const QString &what, const QString &with, qsizetype start,
                            qsizetype end, int options, const ReplaceAllCheck &check = {});

// Characters [from, to) of a text that is not in memory as a whole.
using TextReader = std::function<QString(qsizetype from, qsizetype to)>;
// Takes edits of the run as it goes: they are final (no later hit joins
// them), rising, and each ends before anything the run reads after it, so
// that they may be made in the text at once. The vector is emptied after;
// false ends the run there, as if its range ended.
using SettledEdits = std::function<bool(std::vector<FileEdit> &edits)>;
// The same over a text of textLength characters read stretch by stretch,
// so that it is never held whole: each stretch is read once, with two
// characters either side, and searched before the next is read. Without
// `buildSpan` the hits and edits come back, not the changed stretch; with
// `settled` too, the edits are handed to it after each stretch, and only
// those not handed on yet come back.
ReplaceAllResult replaceAll(qsizetype textLength, const TextReader &read, const QString &what, const QString &with,
                            qsizetype start, qsizetype end, int options, const ReplaceAllCheck &check = {},
                            qsizetype stretch = kReplaceAllStretch, bool buildSpan = true,
                            const SettledEdits &settled = {});
