#pragma once
// The special characters: the accented letters of Latin-1 and a few reserved
// characters, each with its named HTML entity, in the one order every walk
// over them follows. The palette lists all seventy; the conversion and the
// multi-file pairs use the 62 letters (Kind 1) only.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

class QProgressBar;
class QTreeWidget;

struct SpecialCharEntry {
    QString Char;
    QString Code;  // the entity, "&" to ";"
    qint16 Kind;   // 1: an accented letter (entries 0 to 61); 0: the rest
};

constexpr int SpecialCharCount = 70;
constexpr int SpecialLetterCount = 62;

// The table as the program ships it, whatever specialChars holds.
const QList<SpecialCharEntry> &specialCharTable();
// Fills the program-wide specialChars from the table.
void initSpecialChars();

// Which way a conversion goes: the letters become their entities, or the
// entities their letters.
enum class SpecialCharDirection { ToEntities, ToCharacters };

struct SpecialCharConversion {
    QString text;
    int count = 0;
    // Where the caret stands once every replacement is made one entry after
    // the other in table order: after the last replacement of the highest
    // entry that had any. -1 when nothing was replaced.
    qsizetype caret = -1;
    // The entry replaced last, reading the text from its start; -1 when
    // nothing was replaced.
    int lastEntry = -1;
};

// Called now and then while a conversion runs: how much of the text is done,
// of how much, and the entry converted last (-1 before the first).
using SpecialCharProgress = std::function<void(qsizetype done, qsizetype total, int lastEntry)>;
// How long a conversion runs between two calls of its progress function.
constexpr int SpecialCharProgressMs = 40;

// One pass over the text. Only letters of Kind 1 and their entities are
// converted, with exact letter case, an entity only as written from "&" to
// ";". The result and count are those of replacing entry after entry in
// table order, each all through the text: entities are ASCII and letters
// are not, so no replacement can make or break a match of another entry.
// The progress function is called when progressMs have passed since the
// start or its last call, and once more at the end when they have.
SpecialCharConversion convertSpecialText(const QString &text, SpecialCharDirection direction,
                                         const SpecialCharProgress &progress = {},
                                         int progressMs = SpecialCharProgressMs);

// Told of each replacement of a conversion, from the start of the text on:
// [at, at + length) of the text becomes the entry's entity (or letter).
using SpecialCharSink = std::function<void(qsizetype at, qsizetype length, int entry)>;
struct SpecialCharTally {
    int count = 0;
    qsizetype caret = -1;  // as SpecialCharConversion::caret
    int lastEntry = -1;
};
// The replacements convertSpecialText makes, each told to the sink where
// it stands in the text, without building the text after them.
SpecialCharTally specialCharEdits(QStringView text, SpecialCharDirection direction, const SpecialCharSink &sink,
                                  const SpecialCharProgress &progress = {}, int progressMs = SpecialCharProgressMs);

// The entry whose letter (or entity) this is among the 62 letters, or -1.
int specialLetterEntry(QChar letter);
int specialEntityEntry(QStringView entity);

// The 62 letters as find-and-replace pairs in table order: letter and
// entity, or entity and letter.
QList<QPair<QString, QString>> specialCharPairs(SpecialCharDirection direction);

// A list view's rows from specialChars: the character, then its entity.
void fillSpecialCharList(QTreeWidget *list);
// A progress bar over the table's indexes, at its start.
void initConvertProgress(QProgressBar *bar);
// Appends the 62 pairs to a find-and-replace list: option 0 letter to
// entity, option 1 entity to letter, any other (none selected) nothing.
void addSpecialCharPairs(QTreeWidget *list, int selectedOption);
