#pragma once
// Searching a source box's text (lines end in "\n") as its find operation
// does: a forward search of a range for the first hit lying wholly inside
// it. Without match case, letters compare as Qt::CaseInsensitive does; a
// whole word has no letter or digit just before or after it anywhere in
// the text, even outside the range.

#include <QString>
#include <QStringMatcher>
#include <QStringView>

// The option values of the find operation, added up.
namespace FindOption {
constexpr int WholeWord = 2;
constexpr int MatchCase = 4;
}

int findOptions(bool wholeWord, bool matchCase);

// One search text with its options, ready to be looked for many times.
class TextFinder {
public:
    TextFinder(const QString &what, int options);

    // Stands for "the character the text holds before the hit".
    static constexpr char32_t TextDecides = 0xFFFFFFFF;

    // The first hit starting at or after start and ending at or before end,
    // or -1. A range reaching past the text ends with the text; an empty
    // search text finds nothing. For a whole word, beforeStart is the code
    // point that stands before a hit right at start (0: none), when the
    // text there is about to change.
    qsizetype next(QStringView text, qsizetype start, qsizetype end, char32_t beforeStart = TextDecides) const;
    qsizetype length() const { return m_length; }

private:
    bool standsAlone(QStringView text, qsizetype pos, char32_t before) const;

    QStringMatcher m_matcher;  // for any case
    QString m_what;
    qsizetype m_length;
    bool m_wholeWord;
    bool m_matchCase;
};

// The code point that ends just before pos, or 0 at the start of the text.
char32_t codePointBefore(QStringView text, qsizetype pos);

// The first hit of `what` in [start, end) of the text, or -1.
qsizetype findText(QStringView text, const QString &what, qsizetype start, qsizetype end, int options);
