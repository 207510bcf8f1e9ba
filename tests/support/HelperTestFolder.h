#pragma once
// A temporary folder for the shared procedures' tests: the program folder
// ("program") and the settings file ("settings/Tagloom.conf") lie inside it.

#include "ProgramFolder.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class HelperTestFolder {
public:
    HelperTestFolder()
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder for the test");
        SettingsStore::setFilePath(path("settings/Tagloom.conf"));
        QDir().mkpath(path("program"));
        qputenv("TAGLOOM_PROGRAM_DIR", path("program").toLocal8Bit());
        resetProgramFolder();
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An executable file at the path.
inline void writeProgram(const QString &path)
{
    writeFile(path, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}
