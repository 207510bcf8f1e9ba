/*
 * Holds the data side of the Options dialog. Static tables give the option lines and help pages,
 * and small conversions turn stored setting text into widget states and back. The label and folder
 * checks run before a user string, browser or virtual directory entry is saved. Labels compare
 * without letter case and folders with it. userStrings, a shared list of label and text pairs, is
 * the only shared state changed here.
 */
#include "OptionsValues.h"

#include "Common.h"
#include "DocumentFilter.h"
#include "SettingsStore.h"
#include "Ui.h"
#include "VirtualDirectories.h"

#include <utility>

const QList<OptionLine> &optionLines()
{
    // Function-local static, built once on the first call, so the returned reference stays valid
    // for the whole run.
    static const QList<OptionLine> lines = {
        {"Always use lowercase filenames when building filenames.", "LCase", "False"},
        {"Replace \\ with / in filename statements.", "Slash", "False"},
        {"Open new untitled file at startup.", "newFile", "True"},
        {"Use relative path names whenever possible", "relPath", "True"},
        {"Pre-fill META AUTHOR with username", "prefillAuthor", "False"},
        {"Pre-fill META GENERATOR with Tagloom information", "prefillProgram", "True"},
        {"Start program with Quick File enabled.", "QuickFile", "True"},
        {"Start program with Document Assistant enabled.", "DocumentAssistant", "True"},
    };
    return lines;
}

QStringList defaultFilterNames()
{
    // The filter alternates name and pattern between bars, so the even pieces are the names:
    // "A|*.a|B|*.b" gives A and B.
    const QStringList pieces = documentFileFilter().split(QLatin1Char('|'));
    QStringList names;
    for (int i = 0; i < pieces.size(); i += 2)
        names << pieces.at(i);
    return names;
}

const QList<OptionsHelpItem> &optionsHelpItems()
{
    static const QList<OptionsHelpItem> items = {
        {"Always use lower case filenames when building filenames", "7.html"},
        {"Replace \\ with / in filename statements", "8.html"},
        {"Open new untitled file at startup", "9.html"},
        {"Use relative filenames whenever possible", "10.html"},
        {"Default filter", "60.html"},
        {"Default script language", "11.html"},
        {"Username", "12.html"},
        {"Initital directory", "13.html"},
        {"Prefilling the meta generator field", "16.html"},
        {"Prefilling the meta author field", "17.html"},
        {"Start program with Quick File enabled", "65.html"},
        {"UserStrings", "18.html"},
        {"Browsers", "19.html"},
        {"Virtual Directories", "67.html"},
    };
    return items;
}

std::optional<bool> optionLineState(const QString &value)
{
    // An exact, case-sensitive match, so "true" or an empty value gives nullopt.
    if (value == QLatin1String("True"))
        return true;
    if (value == QLatin1String("False"))
        return false;
    return std::nullopt;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

int storedChoice(const QString &key, int highest)
{
    // 0 is passed both as the default and as the lowest value, and highest as the upper bound.
    return int(SettingsStore::getLongSetting(QStringLiteral("User"), key, 0, 0, highest));
}

QString colorSettingText(long color)
{
    // Every negative value collapses to -1, so -5 is stored as "-1"; 255 stays "255".
    return QString::number(color < 0 ? -1L : color);
}

QString storedUserStringText(const QString &boxText)
{
    // The string is copied first because replace works in place: "a\nb" becomes "a\r\nb".
    return QString(boxText).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int labelPosition(const QStringList &labels, const QString &label)
{
    // The first match wins, so among labels that differ only in case the earliest position is
    // returned.
    for (int i = 0; i < labels.size(); ++i)
        if (labels.at(i).compare(label, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool labelTakenByAnother(const QStringList &labels, const QString &label, const QString &edited)
{
    if (labelPosition(labels, label) < 0)
        return false;
    // A label that is found still passes when it equals the edited entry's own label, letter case
    // aside. Renaming "Foo" to "FOO" is therefore allowed, while a new "foo" is refused when "Foo"
    // exists.
    return edited.isEmpty() || label.compare(edited, Qt::CaseInsensitive) != 0;
}

QString nameInUseText(const QString &what, const QString &label)
{
    return QStringLiteral("The ") + what + QStringLiteral(" name ") + label
           + QStringLiteral(" is already in use, please") + QStringLiteral(" change the name to something unique.");
}

QStringList userStringLabels()
{
    QStringList labels;
    for (const QPair<QString, QString> &entry : std::as_const(userStrings))
        labels << entry.first;
    return labels;
}

void removeUserString(const QString &label)
{
    // Positions in userStringLabels match userStrings one to one, so the index removes that same
    // entry; only the first case-insensitive match goes.
    const int position = labelPosition(userStringLabels(), label);
    if (position >= 0)
        userStrings.removeAt(position);
}

void tellMandatoryDataMissing()
{
    // The beep sounds before the modal box, which blocks until it is answered.
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK,
           QStringLiteral("You must enter text in both text boxes proir to applying."),
           QStringLiteral("Missing mandatory data"));
}

void tellNameInUse(const QString &what, const QString &label)
{
    beep();
    msgBox(MsgIcon::Exclamation, MsgButtons::OK, nameInUseText(what, label), QStringLiteral("Name must be unique"));
}

QString endingWith(const QString &text, QChar last)
{
    return text.endsWith(last) ? text : text + last;
}

bool mappingHoldsSeparator(const QString &folder, const QString &address)
{
    const QChar bar = QLatin1Char('|');
    // A bar anywhere in either string counts, even one at the start or the end.
    return folder.contains(bar) || address.contains(bar);
}

bool folderMappedElsewhere(const VirtualDirectories &dirs, const QString &folder, const QString &editedFolder)
{
    // An empty editedFolder skips nothing. Otherwise every mapping with the edited folder is
    // passed over, so an edit that keeps its own folder does not clash.
    for (const CVDir *dir : dirs.NewEnum()) {
        if (!editedFolder.isEmpty() && dir->FileSystemPath() == editedFolder)
            continue;
        if (dir->FileSystemPath() == folder)
            return true;
    }
    return false;
}
