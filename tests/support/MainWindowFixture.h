#pragma once
// A shown, active main window over a test's own folders and settings (a
// known user), with the scripted UI; documents are written into the test's
// folder and opened as File > Open opens them.

#include "CDocument.h"
#include "Common.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ScriptedUi.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct MainWindowFixture {
    QTemporaryDir runtime;
    QTemporaryDir dir;
    std::unique_ptr<ScopedScriptedUi> scripted;
    MDIForm1 *w = nullptr;

    ScriptedUi &ui() { return **scripted; }
    QString settingsFile() const { return dir.filePath(QStringLiteral("Tagloom.conf")); }

    // Fresh settings and a fresh scripted UI; no main window yet.
    void prepare()
    {
        failOnCommandTableErrors();
        useTestFolders(runtime.path(), dir.path());
        QFile::remove(settingsFile());
        useTestSettings(settingsFile());
        scripted = std::make_unique<ScopedScriptedUi>();
    }

    // Loads the main window and shows it; the test fails when it does not
    // come up active.
    void start()
    {
        w = new MDIForm1;
        QVERIFY(w->MDIForm_Load());
        w->show();
        // Without a window manager (Xvfb) nobody else activates it.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void setUp()
    {
        prepare();
        start();
    }

    // As setUp, the dialogs listing only the fonts named, whatever fonts
    // the machine has.
    void setUp(const QStringList &fonts)
    {
        setUp();
        fontNames = fonts;
    }

    // Closes the main window, answering No to every save question.
    void tearDown()
    {
        for (int i = 0; i < 20; ++i)
            ui().msgAnswers.push_back(MsgAnswer::No);
        if (w)
            w->close();
        delete w;
        w = nullptr;
        scripted.reset();
    }

    QString write(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(name));
        return f.fileName();
    }

    // The document's window, in front; nullptr when the open failed.
    QMdiSubWindow *open(const QString &name, const QByteArray &text)
    {
        if (!w->fileOpen(write(name, text), false))
            return nullptr;
        w->enableMenuItems();
        return w->MDIClient->activeSubWindow();
    }

    // The active document saved (as Ctrl+S saves it) and its file's bytes
    // read back.
    QByteArray savedBytes()
    {
        CDocument *document = w->activeDocument();
        if (!document || !document->SaveDoc())
            return "<not saved>";
        QFile file(document->LongFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // The source box of the document opened; the test stops when the open
    // fails.
    QPlainTextEdit *openText(const QString &name, const QByteArray &text)
    {
        if (!open(name, text))
            qFatal("cannot open %s", qPrintable(name));
        return w->activeSourceBox();
    }

    static void select(QPlainTextEdit *box, int start, int length)
    {
        QTextCursor c = box->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    }

    // The source box of a document holding the text, with that much of it
    // selected (or the caret at start); nothing asked so far is recorded.
    QPlainTextEdit *openSelected(const QString &name, const QByteArray &text, int start, int length)
    {
        if (!open(name, text))
            qFatal("cannot open %s", qPrintable(name));
        QPlainTextEdit *box = w->activeSourceBox();
        select(box, start, length);
        ui().clearRecords();
        return box;
    }
};
