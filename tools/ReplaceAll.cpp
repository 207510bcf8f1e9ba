#include "ReplaceAll.h"

#include "FindText.h"

QString ReplaceAllResult::appliedTo(const QString &text) const
{
    if (spanStart < 0)
        return text;
    return text.left(spanStart) + spanText + text.mid(spanEnd);
}

ReplaceAllResult replaceAll(QStringView text, const QString &what, const QString &with, qsizetype start,
                            qsizetype end, int options, const ReplaceAllCheck &check)
{
    ReplaceAllResult result;
    const TextFinder finder(what, options);
    const qsizetype length = what.size();
    end = qBound(qsizetype(0), end, text.size());
    start = qMax(start, qsizetype(0));
    const qsizetype stretch = qMax(kReplaceAllStretch, 4 * length);

    // Positions are in the original text: the range end there never moves,
    // and the search goes on right after each replaced hit.
    qsizetype pos = start;
    qsizetype copied = -1;  // the original text up to here is in spanText
    while (length > 0 && pos <= end - length) {
        const qsizetype stretchEnd = qMin(end, pos + stretch);
        // A hit right after a replacement has the replacement before it.
        char32_t before = TextFinder::TextDecides;
        if (pos == copied)
            before = result.spanText.isEmpty() ? codePointBefore(text, result.spanStart)
                                               : codePointBefore(result.spanText, result.spanText.size());
        const qsizetype hit = finder.next(text, pos, stretchEnd, before);
        if (hit < 0) {
            if (stretchEnd >= end)
                break;
            if (check)
                check(-1);
            // A hit reaching past this stretch starts in its last length - 1 characters.
            pos = qMax(pos, stretchEnd - length + 1);
            continue;
        }
        if (check && !check(hit)) {
            result.stoppedAt = hit;
            break;
        }
        if (result.spanStart < 0) {
            result.spanStart = hit;
            // Room for the rest of the range as it is: growing a text of
            // many megabytes step by step would copy it over and over.
            result.spanText.reserve(end - hit + qMax(qsizetype(0), with.size() - length) * 1024);
        } else
            result.spanText += text.sliced(copied, hit - copied);
        result.spanText += with;
        copied = hit + length;
        ++result.count;
        pos = copied;
    }
    if (result.spanStart >= 0)
        result.spanEnd = copied;
    result.rangeEnd = end + result.count * (with.size() - length);
    return result;
}
