#pragma once
// What the Format Document dialog reads out of a page and writes back: the
// title, four METAs, a refresh redirect, the never-cache META, the BODY
// attributes and the BASEFONT face.
//
// Both work on the text as the source box holds it (line breaks "\n").
// Markers are found without regard to letter case, first occurrence; the
// rewrite touches only the tags the dialog shows, and within BODY and
// BASEFONT only the attributes it shows.

#include "DocumentText.h"

#include <QList>
#include <QString>
#include <array>

// The values as the dialog's boxes show them.
namespace FormatText {
const QString NotApplicable = QStringLiteral("(n/a)");  // colour boxes, base font
const QString None = QStringLiteral("(none)");          // background graphic, onLoad
}

// The colour boxes by index, as the BODY attributes they stand for.
namespace BodyColor {
enum : int { Text, Link, VLink, ALink, BgColor, Count };
}

struct DocumentFormat {
    QString title;
    QString author;
    QString generator;
    QString description;
    QString keywords;
    QString delay;   // refresh: seconds
    QString target;  // refresh: where to
    bool neverCache = false;
    QString bgGraphic = FormatText::None;
    QString onLoad = FormatText::None;
    std::array<QString, BodyColor::Count> colors = {FormatText::NotApplicable, FormatText::NotApplicable,
                                                    FormatText::NotApplicable, FormatText::NotApplicable,
                                                    FormatText::NotApplicable};
    QString baseFont = FormatText::NotApplicable;
};

// Something the reading could not take, in the order the items are read.
struct FormatProblem {
    enum Kind { NotClosed, NoTitle };
    Kind kind;
    QString marker;  // NotClosed: the start marker of the item
};

struct FormatReading {
    DocumentFormat values;
    QList<FormatProblem> problems;
    int bodyStart = -1;  // where the BODY tag begins; -1 without one
};

// Reads every item. An item that is not closed (its end marker missing, or
// a "<" inside it after its first character) is left at its start value
// and noted; the other items are still read.
FormatReading readDocumentFormat(const QString &text);

// The message of a problem and its title.
QString formatProblemText(const FormatProblem &problem);
QString formatProblemTitle(const FormatProblem &problem);

struct FormatRewrite {
    QString text;
    int caret = 0;  // where the last change left the caret
    // Each change, in the text as the changes before it left it.
    std::vector<FileEdit> steps;
};

// Writes the values into the text: each META replaced in place, inserted
// after "<HEAD>" (or at the start) or removed when emptied; BODY rebuilt
// with the attributes it does not show kept; TITLE replaced or put first;
// the base-font face set unless it is "(n/a)"; the never-cache META added
// or removed. caret is where the text stood before the changes.
FormatRewrite rewriteDocumentFormat(const QString &text, const DocumentFormat &values, int caret = 0);

// True when both redirect fields are filled or both are empty.
bool redirectComplete(const DocumentFormat &values);

// The tags as the rewrite writes them ("" for an emptied META).
QString buildMetaA(const DocumentFormat &values);
QString buildMetaG(const DocumentFormat &values);
QString buildMetaD(const DocumentFormat &values);
QString buildMetaK(const DocumentFormat &values);
QString buildMetaR(const DocumentFormat &values);
QString buildTitle(const DocumentFormat &values);
// The BODY tag with what the dialog shows, then the attributes of the old
// tag (its text between "<BODY" and ">") that the dialog does not write.
QString buildBody(const DocumentFormat &values, const QString &oldAttributes = QString());
