#include "ReplaceAll.h"

#include "FindText.h"

QString ReplaceAllResult::appliedTo(const QString &text) const
{
    if (spanStart < 0)
        return text;
    return text.left(spanStart) + spanText + text.mid(spanEnd);
}

ReplaceAllResult replaceAll(qsizetype textLength, const TextReader &read, const QString &what, const QString &with,
                            qsizetype start, qsizetype end, int options, const ReplaceAllCheck &check,
                            qsizetype stretch, bool buildSpan, const SettledEdits &settled)
{
    ReplaceAllResult result;
    const TextFinder finder(what, options);
    const qsizetype length = what.size();
    end = qBound(qsizetype(0), end, textLength);
    start = qMax(start, qsizetype(0));
    stretch = qMax(stretch, 4 * length);

    // Positions are in the original text: the range end there never moves,
    // and the search goes on right after each replaced hit. Once the first
    // hit is replaced, spanText holds the changed text up to pos.
    qsizetype pos = start;
    qsizetype lastHitEnd = -1;
    qsizetype spanTextAtLastHit = 0;
    // The code point before the text right after the last replacement.
    char32_t beforeNext = 0;
    while (length > 0 && pos <= end - length) {
        const qsizetype stretchEnd = qMin(end, pos + stretch);
        // Two characters either side: a whole word looks at the code points
        // around a hit, also outside the range.
        const qsizetype from = qMax(qsizetype(0), pos - 2);
        const QString piece = read(from, qMin(textLength, stretchEnd + 2));
        bool stopped = false;
        for (;;) {
            // A hit right after a replacement has the replacement before it.
            const char32_t before = pos == lastHitEnd ? beforeNext : TextFinder::TextDecides;
            const qsizetype found = finder.next(piece, pos - from, stretchEnd - from, before);
            if (found < 0)
                break;
            const qsizetype hit = from + found;
            if (check && !check(hit)) {
                result.stoppedAt = hit;
                stopped = true;
                break;
            }
            if (!settled)
                result.hits.push_back(hit);
            result.lastHit = hit;
            if (!buildSpan) {
                // Close to the last one on its line, in this piece: one edit.
                FileEdit *last = result.edits.empty() ? nullptr : &result.edits.back();
                const QStringView gap = last && last->to >= from ? QStringView(piece).sliced(last->to - from, hit - last->to)
                                                                 : QStringView();
                if (last && last->to >= from && gap.size() <= kLongestMergedGap && !gap.contains(QLatin1Char('\n'))) {
                    last->text += gap;
                    last->text += with;
                    last->to = hit + length;
                } else {
                    // Room for a few more hits and gaps on the line: one
                    // allocation where growing would take several.
                    QString text;
                    text.reserve(4 * with.size() + 64);
                    text += with;
                    result.edits.push_back({hit, hit + length, std::move(text)});
                }
            }
            // What stands before the text right after this replacement.
            const char32_t beforeHit = hit == lastHitEnd ? beforeNext : codePointBefore(piece, found);
            beforeNext = with.isEmpty() ? beforeHit : codePointBefore(with, with.size());
            if (result.spanStart < 0) {
                result.spanStart = hit;
                // Room for the rest of the range as it is: growing a text of
                // many megabytes step by step would copy it over and over.
                if (buildSpan)
                    result.spanText.reserve(end - hit + qMax(qsizetype(0), with.size() - length) * 1024);
            } else if (buildSpan) {
                result.spanText += QStringView(piece).sliced(pos - from, hit - pos);
            }
            if (buildSpan) {
                result.spanText += with;
                spanTextAtLastHit = result.spanText.size();
            }
            lastHitEnd = hit + length;
            ++result.count;
            pos = lastHitEnd;
        }
        if (stopped || stretchEnd >= end)
            break;
        if (settled && !buildSpan && result.edits.size() > 1) {
            // All but the last edit, which a hit in the next stretch may
            // join; the next stretch is read from after its end.
            FileEdit open = std::move(result.edits.back());
            result.edits.pop_back();
            const bool goOn = settled(result.edits);
            result.edits.clear();
            result.edits.push_back(std::move(open));
            if (!goOn)
                break;
        }
        if (check)
            check(-1);
        // A hit reaching past this stretch starts in its last length - 1 characters.
        const qsizetype next = qMax(pos, stretchEnd - length + 1);
        if (result.spanStart >= 0 && buildSpan)
            result.spanText += QStringView(piece).sliced(pos - from, next - pos);
        pos = next;
    }
    if (result.spanStart >= 0) {
        // What was taken in after the last hit is unchanged text.
        result.spanText.truncate(spanTextAtLastHit);
        result.spanEnd = lastHitEnd;
    }
    result.rangeEnd = end + result.count * (with.size() - length);
    return result;
}

ReplaceAllResult replaceAll(QStringView text, const QString &what, const QString &with, qsizetype start,
                            qsizetype end, int options, const ReplaceAllCheck &check)
{
    // The pieces are views of the text itself: nothing is copied.
    const TextReader read = [text](qsizetype from, qsizetype to) {
        return QString::fromRawData(reinterpret_cast<const QChar *>(text.data()) + from, to - from);
    };
    return replaceAll(text.size(), read, what, with, start, end, options, check);
}
