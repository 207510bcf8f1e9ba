#pragma once
// What the benchmarks that drive the editor share: the shown main window
// over folders of their own, as a user has it, and the figures' helpers.

#include "CDocument.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ScriptedUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Memory {
    double hwmMb = 0;
    double rssMb = 0;
};

inline Memory ownMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    Memory memory;
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2)
            continue;
        if (words.at(0) == "VmHWM:")
            memory.hwmMb = words.at(1).toDouble() / 1024;
        else if (words.at(0) == "VmRSS:")
            memory.rssMb = words.at(1).toDouble() / 1024;
    }
    return memory;
}

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The shown main window over a folder of its own, as a user has it.
class Editor {
public:
    explicit Editor(const QString &folder)
    {
        useTestFolders(m_runtime.path(), folder);
        useTestSettings(folder + QStringLiteral("/Tagloom.conf"));
        m_ui = std::make_unique<ScopedScriptedUi>();
        w = new MDIForm1;
        if (!w->MDIForm_Load())
            qFatal("the main window did not load");
        w->resize(1000, 720);
        w->show();
        w->activateWindow();
        settle();
    }
    ~Editor()
    {
        for (int i = 0; i < 50; ++i)
            (*m_ui)->msgAnswers.push_back(MsgAnswer::No);
        w->close();
        delete w;
    }
    CDocument *open(const QString &path)
    {
        if (!w->fileOpen(path, false))
            qFatal("cannot open %s", qPrintable(path));
        w->enableMenuItems();
        return w->activeDocument();
    }

    // Opens the file, with its window painted, and notes how long that took.
    CDocument *timedOpen(const QString &path, std::vector<double> &times)
    {
        QElapsedTimer timer;
        timer.start();
        CDocument *doc = open(path);
        settle();
        times.push_back(msSince(timer));
        return doc;
    }

    // File > Open with these files chosen, whatever it opens.
    void chooseInFileOpen(const QStringList &paths)
    {
        (*m_ui)->answerFiles(paths);
        w->action(QStringLiteral("mnuFile_Open"))->trigger();
    }

    // File > Open with these files chosen, which opens them all.
    void openThroughTheDialog(const QStringList &paths)
    {
        chooseInFileOpen(paths);
        if (w->documentWindowCount() != paths.size())
            qFatal("File > Open did not open every file");
    }

    MDIForm1 *w = nullptr;

private:
    QTemporaryDir m_runtime;
    std::unique_ptr<ScopedScriptedUi> m_ui;
};
