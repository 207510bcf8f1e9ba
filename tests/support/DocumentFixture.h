#pragma once
// What every document test starts from: settings and program folder in a
// temporary folder, the scripted UI, a shown and active stand-in main
// window with its document manager, and no user colours.

#include "CDocument.h"
#include "CDocumentManager.h"
#include "CRichTextBox.h"
#include "Common.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "StandInMainWindow.h"
#include "editWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct DocumentFixture {
    std::unique_ptr<QTemporaryDir> folder;  // a fresh one per test
    std::unique_ptr<ScopedScriptedUi> scripted;
    std::unique_ptr<StandInMainWindow> mainWindow;
    std::unique_ptr<CDocumentManager> manager;

    QTemporaryDir &dir() { return *folder; }

    void setUp()
    {
        folder = std::make_unique<QTemporaryDir>();
        // QVERIFY returns from setUp on failure, so none of the later steps run.
        QVERIFY(dir().isValid());
        resetProgramWideValues();
        userBackColor = -1;
        userTextColor = -1;
        SettingsStore::setFilePath(dir().filePath(QStringLiteral("settings/Tagloom.conf")));
        qputenv("TAGLOOM_PROGRAM_DIR", dir().path().toLocal8Bit());
        resetProgramFolder();
        scripted = std::make_unique<ScopedScriptedUi>();
        manager = std::make_unique<CDocumentManager>();
        objDocManager = manager.get();
        mainWindow = std::make_unique<StandInMainWindow>();
        manager->setTLMDIForm(mainWindow.get());
        mainWindow->show();
        mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow.get()));
    }

    void tearDown()
    {
        mainWindow.reset();
        // Objects queued with deleteLater as the window closed are destroyed here, while
        // objDocManager still points at a live manager.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        objDocManager = nullptr;
        manager.reset();
        scripted.reset();
        SettingsStore::setFilePath(QString());
        // The working folder is moved out of the temporary folder before that folder is deleted.
        QDir::setCurrent(QDir::tempPath());
        folder.reset();
    }

    ScriptedUi &ui() { return **scripted; }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir().filePath(name);
        QFile file(path);
        // A short write counts as a failure too, and qFatal ends the whole run.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<unreadable>");
        return file.readAll();
    }

    CDocument *open(const QString &path, bool asTemplate = false)
    {
        CDocument *document = mainWindow->open(path, asTemplate);
        // Lets events queued by the open run before the test looks; nullptr comes back when the
        // open failed.
        QCoreApplication::processEvents();
        return document;
    }

    // Lets closed windows and their documents go.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

inline void moveCaret(QPlainTextEdit *box, int position)
{
    QTextCursor cursor = box->textCursor();
    // Setting the position without KeepAnchor also clears any selection.
    cursor.setPosition(position);
    box->setTextCursor(cursor);
}

// Types into the box through real key events, the box having the focus.
inline void typeInto(QPlainTextEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}
