#include "LinkCase.h"

#include "CommonText.h"
#include "TextCodec.h"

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
        value = mode == UpperLinks ? textInCapitals(value) : mode == LowerLinks ? textInSmallLetters(value) : value;
        span += quote + value + quote;
        done = link.linkEnd + 1;
    }
    result.first = links.first().linkStart;
    result.last = done;
    result.text = text.left(result.first) + span + text.mid(done);
    result.span = std::move(span);
    return result;
}

std::vector<FileEdit> recaseLinkEdits(const QString &text, const QString &attribute, int mode, bool &badLinks)
{
    std::vector<FileEdit> edits;
    const QString quote = QStringLiteral("\"");
    qsizetype done = 0;
    for (const htmlLink &link : findLinks(text, attribute, badLinks)) {
        FileEdit edit;
        edit.from = link.linkStart;
        edit.to = link.linkEnd + 1;
        const QString stretch = text.mid(edit.from, edit.to - edit.from);
        QString value = extractBetween(quote, quote, stretch);
        value = mode == UpperLinks ? textInCapitals(value) : mode == LowerLinks ? textInSmallLetters(value) : value;
        edit.text = quote + value + quote;
        // A value may end on the quote the next one begins with: that quote
        // is written with the next value.
        if (!edits.empty() && edit.from < done) {
            FileEdit &previous = edits.back();
            previous.text.chop(done - edit.from);
            previous.to = edit.from;
        }
        done = edit.to;
        edits.push_back(std::move(edit));
    }
    // The values whose case was already right are left alone.
    std::vector<FileEdit> changed;
    for (FileEdit &edit : edits)
        if (QStringView(text).sliced(edit.from, edit.to - edit.from) != edit.text)
            changed.push_back(std::move(edit));
    return changed;
}
