#pragma once
// The per-user settings store of application "Tagloom": one INI file,
// one group per section, every value text. Keys are found whatever their
// letter case; keys holding user text ("/", "\", "=", "[") survive a round
// trip; all values of a section come back with numbers in keys compared as
// numbers ("file2" before "file10").

#include <QList>
#include <QPair>
#include <QString>
#include <climits>

namespace SettingsStore {

// The settings file in force: Tagloom/Tagloom.conf under the user's config
// folder, unless a test pointed the store elsewhere.
QString filePath();
// Points the store at another file (tests); an empty path restores the default.
void setFilePath(const QString &path);

QString getSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
// True when the key is present.
bool hasSetting(const QString &section, const QString &key);
void saveSetting(const QString &section, const QString &key, const QString &value);
void deleteSetting(const QString &section, const QString &key);
// saveSetting and deleteSetting that tell whether the settings file took
// the change. When it did not (a read-only file, a full disk), the store
// forgets the change and holds what the file holds.
bool trySaveSetting(const QString &section, const QString &key, const QString &value);
bool tryDeleteSetting(const QString &section, const QString &key);
void deleteSection(const QString &section);
// Makes the section hold exactly these keys (distinct regardless of case)
// and values, with one write of the file however many keys it held.
void replaceSection(const QString &section, const QList<QPair<QString, QString>> &entries);
// Every key and value of a section, in key order.
QList<QPair<QString, QString>> getAllSettings(const QString &section);

// A stored number, or the default when the value is absent, not a whole
// number or outside [min, max].
long getLongSetting(const QString &section, const QString &key, long defaultValue,
                    long min = LONG_MIN, long max = LONG_MAX);

// Orders two keys as the store lists them.
bool keyLessThan(const QString &a, const QString &b);

// Holds back the writing of the file while it lives: what is saved
// meanwhile reads back at once and reaches the file in one write when the
// last batch ends. For a command that saves again and again (opening many
// files rewrites the recent files after each one).
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;
};

} // namespace SettingsStore
