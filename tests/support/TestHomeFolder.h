#pragma once
// A home folder of the test's own, and the current folder somewhere else
// (as when the editor starts a companion from its program folder), for as
// long as the guard lives: a dialog that starts in the current folder
// rather than the home folder shows as such.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

class TestHomeFolder {
public:
    explicit TestHomeFolder(const QString &current)
        : m_oldHome(qgetenv("HOME")), m_oldCurrent(QDir::currentPath())
    {
        if (!m_home.isValid())
            qFatal("no temporary folder for the test");
        qputenv("HOME", m_home.path().toLocal8Bit());
        QDir::setCurrent(current);
    }
    ~TestHomeFolder()
    {
        QDir::setCurrent(m_oldCurrent);
        qputenv("HOME", m_oldHome);
    }
    TestHomeFolder(const TestHomeFolder &) = delete;
    TestHomeFolder &operator=(const TestHomeFolder &) = delete;

    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QString m_oldCurrent;
};
