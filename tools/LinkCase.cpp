#include "LinkCase.h"

#include "CommonText.h"

LinkRecase recaseLinks(const QString &text, const QString &attribute, int mode)
{
    LinkRecase result;
    const QList<htmlLink> links = findLinks(text, attribute, result.badLinks);
    if (links.isEmpty()) {
        result.text = text;
        return result;
    }
    const QString quote = QStringLiteral("\"");
    QString span;
    int done = links.first().linkStart;
    for (const htmlLink &link : links) {
        // A value may end on the quote the next one begins with: that quote
        // is written again with the next value.
        if (link.linkStart < done)
            span.chop(done - link.linkStart);
        else
            span.append(QStringView(text).mid(done, link.linkStart - done));
        const QString stretch = text.mid(link.linkStart, link.linkEnd - link.linkStart + 1);
        QString value = extractBetween(quote, quote, stretch);
        value = mode == UpperLinks ? value.toUpper() : mode == LowerLinks ? value.toLower() : value;
        span += quote + value + quote;
        done = link.linkEnd + 1;
    }
    result.first = links.first().linkStart;
    result.last = done;
    result.text = text.left(result.first) + span + text.mid(done);
    result.span = std::move(span);
    return result;
}
