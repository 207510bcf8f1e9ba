#pragma once
// What the Options dialog reads, writes and checks, apart from its widgets:
// the option lines and their keys, the filter names, the help pages, how a
// stored value reads, and the tests a new user string, browser or mapping
// must pass.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class VirtualDirectories;

// One line of the General page's option list: its text, the key of section
// User it stands for, and the value the dialog reads when the key is absent.
struct OptionLine {
    const char *text;
    const char *key;
    const char *absentValue;
};
// The eight lines, in list order.
const QList<OptionLine> &optionLines();

// The names of the document file filter, in its order: a position in this
// list plus one is the filter index of every document file dialog.
QStringList defaultFilterNames();

// One item of the Help button's pop-up: its caption and the page it opens.
struct OptionsHelpItem {
    const char *caption;
    const char *page;
};
const QList<OptionsHelpItem> &optionsHelpItems();

// How an option line shows a stored value: exactly "True" ticks it,
// exactly "False" clears it, anything else leaves it as it is (nullopt).
std::optional<bool> optionLineState(const QString &value);
QString booleanText(bool value);

// A stored choice of 0 to highest (DFilter, EnforceVDirs): a value that is
// missing, not a whole number or out of range reads as 0.
int storedChoice(const QString &key, int highest);

// A colour as settings hold it: its decimal value, "-1" when not set.
QString colorSettingText(long color);

// The text a user string is stored and inserted with, from the text of a
// box (its line breaks as "\n"): line breaks as CR LF.
QString storedUserStringText(const QString &boxText);

// The position of the label in the labels, letter case aside; -1 when it is
// not there.
int labelPosition(const QStringList &labels, const QString &label);
// Whether the new label is taken by another entry than the one being edited
// (edited empty: none is being edited). An entry keeps its own label, also
// in another letter case.
bool labelTakenByAnother(const QStringList &labels, const QString &label, const QString &edited = QString());
// The text of the "Name must be unique" box: what (a "user string" or a
// "browser") and the label.
QString nameInUseText(const QString &what, const QString &label);

// The labels userStrings holds, in its order.
QStringList userStringLabels();
// Takes the user string of this label (letter case aside) out of userStrings.
void removeUserString(const QString &label);

// The boxes of the two entry dialogs: a box left empty, and a label in use
// ("user string" or "browser"). Both beep first.
void tellMandatoryDataMissing();
void tellNameInUse(const QString &what, const QString &label);
// The captions of the entry dialogs' save button, which are their modes.
constexpr char AddToListCaption[] = "&Add to list";
constexpr char SaveChangesCaption[] = "&Save changes";

// The text ends with the character: appended when it does not.
QString endingWith(const QString &text, QChar last);
// Whether a mapping's folder or address holds a "|", which would split its
// line in VDirs.txt.
bool mappingHoldsSeparator(const QString &folder, const QString &address);
// Whether another mapping than the one of the edited folder (empty: none
// is edited) has this folder; folders compare with their letter case.
bool folderMappedElsewhere(const VirtualDirectories &dirs, const QString &folder,
                           const QString &editedFolder = QString());
