#pragma once
// Points what the editor keeps outside itself at a test's own folders: the
// runtime folder that holds the single-instance lock, the program folder and
// the settings file; and starts each test from the program-wide values of a
// fresh run.

#include "Common.h"
#include "ProgramFolder.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTest>

inline void useTestFolders(const QString &runtimeFolder, const QString &programFolder)
{
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.toLocal8Bit());
    qputenv("TAGLOOM_PROGRAM_DIR", programFolder.toLocal8Bit());
    resetProgramFolder();
}

// A settings file of the test's; a known user unless told otherwise (so
// that start-up shows no first-run box).
inline void useTestSettings(const QString &settingsFile, bool knownUser = true)
{
    SettingsStore::setFilePath(settingsFile);
    if (knownUser)
        SettingsStore::saveSetting(QStringLiteral("User"), QStringLiteral("LCase"), QStringLiteral("False"));
    resetProgramWideValues();
}

// Looking up a command by a name that nothing declares (or a table that
// contradicts itself) is a programming error the main window logs; in a
// test it fails the test function. Call from init().
inline void failOnCommandTableErrors()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Command table: ")));
}

// The whole file, or "<missing>" when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the file, making its folder first.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// The captions of the tabs, left to right.
inline QStringList tabTexts(const QTabBar *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}
