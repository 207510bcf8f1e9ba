#pragma once
// Shared procedures that work on text: stripping tags from the active
// document, finding attribute values for the reference case changer,
// changing the first letter of words, taking text between markers,
// splitting, and colours between colour numbers (0x00BBGGRR) and the
// "#RRGGBB" notation of HTML.
//
// Positions in a source box count characters from 0, as the box counts them
// (a line break is one character).

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

// One attribute value found by findLinks, as positions in the source box:
// linkStart is the last character of the attribute text (the value's opening
// quote when the attribute text ends with one), linkEnd the closing quote.
class htmlLink {
public:
    int linkStart = 0;
    int linkEnd = 0;
};

// ---- Tags ----

struct StripTagsResult {
    QString text;                      // the text afterwards
    int start = 0;                     // where the walk stopped
    int end = 0;                       // the end position moved back by what was deleted
    bool invalid = false;              // a tag held another "<", or the text has no ">"
    QList<QPair<int, int>> deletions;  // (position, length), each in the text as it stood then
};

// Deletes every tag, from a "<" to the next ">", that begins at or after
// start and closes before end. A stretch from "<" to ">" that holds another
// "<" is left as it is and marks the text invalid. letEventsRun, when given,
// is called once per tag.
StripTagsResult stripTagsText(const QString &text, int start, int end,
                              const std::function<void()> &letEventsRun = {});

// stripTagsText on the active document's source box, with the main window
// disabled during the walk, the deletions made as one edit (one undo step),
// and the "Invalid HTML" box when the text was invalid. Afterwards end holds
// the moved-back end and start where the walk stopped.
void stripTags(int &start, int &end);

// ---- Attribute values ----

// The quoted values that follow each occurrence of the attribute text (found
// without regard to case). A value without a closing quote, or holding a
// "<", is left out and sets badLinks; badLinks is cleared first.
QList<htmlLink> findLinks(const QString &text, const QString &attribute, bool &badLinks);
QList<htmlLink> findLinks(QPlainTextEdit *box, const QString &attribute, bool &badLinks);

// ---- Words and markers ----

// Mode 1: the first letter of the text and every letter after the delimiter
// become small. Mode 2: the whole text becomes small, then the first letter
// and every letter after the delimiter capital. Other modes change nothing.
// The text holds the result as well.
QString applyWordCase(QString &text, const QString &delimiter, int mode);
// The same with words as a reader sees them: a word starts at the start of
// the text and after any white space (a blank, a tab, a line end, a
// no-break space).
QString applyWordStartCase(QString &text, int mode);

// The text after the first start marker up to the first end marker after it
// (markers found without regard to case); the whole rest with an empty end
// marker or when the end marker does not follow; "" when the start marker
// does not occur.
QString extractBetween(const QString &startMarker, const QString &endMarker, const QString &text);

// Every value between a start marker and the end marker that follows it,
// with one double quote taken off each end; a value whose end marker is
// missing runs to the end of the text. The caller fills its list with them
// and selects the first.
QStringList listDelimitedValues(const QString &startMarker, const QString &endMarker, const QString &text);

// The pieces between the delimiters (found without regard to case), the
// piece after the last one included even when empty; no pieces at all when
// the text holds no delimiter.
QStringList splitToCollection(const QString &text, const QString &delimiter);

// ---- Colours ----

// The number a hexadecimal text stands for; -1 when a character is not a
// hexadecimal digit; 0 for an empty text. A number beyond 32 bits is the
// overflow error (6).
long hexToLong(const QString &text);
// The colour a "#RRGGBB" text shows: white for an empty text, "(n/a)" or a
// text whose digits are not hexadecimal; a missing pair counts 0. The first
// character is not looked at. The caller paints its control with it.
QColor showHexColor(const QString &text);
// Six upper-case hexadecimal digits of the low 24 bits of the number.
QString longToHex6(long number);
// Six hexadecimal digits red, green, blue of a colour number 0x00BBGGRR,
// without "#"; -1 ("not set") gives white, "FFFFFF".
QString colorToHex(long color);
