#include "CDocument.h"
#include "EditorTestEnvironment.h"
#include "Common.h"
#include "MDIForm1.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestEditCommands : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedScriptedUi> m_ui;
    MDIForm1 *w = nullptr;

    QPlainTextEdit *open(const QString &name, const QByteArray &text)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write");
        f.write(text);
        f.close();
        if (!w->fileOpen(f.fileName(), false))
            qFatal("cannot open");
        w->enableMenuItems();
        return w->activeSourceBox();
    }

private slots:
    void init()
    {
        failOnCommandTableErrors();
        useTestFolders(m_runtime.path(), m_dir.path());
        useTestSettings(m_dir.filePath("Tagloom.conf"));
        m_ui = std::make_unique<ScopedScriptedUi>();
        w = new MDIForm1;
        QVERIFY(w->MDIForm_Load());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void cleanup()
    {
        for (int i = 0; i < 10; ++i)
            (*m_ui)->msgAnswers.push_back(MsgAnswer::No);
        w->close();
        delete w;
        m_ui.reset();
    }

    void ctrlKeysGoThroughTheEditCommands()
    {
        QPlainTextEdit *box = open("a.html", "first line\nsecond");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box->textCursor().selectedText(), QString("first line") + QChar::ParagraphSeparator + "second");

        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, "!");
        QCOMPARE(box->toPlainText(), QString("first line\nsecond!"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QString("first line\nsecond"));
        QVERIFY(box->hasFocus());
    }

    void menuShortcutsWorkFromTheSourceBox()
    {
        QPlainTextEdit *box = open("s.html", "<P>x</P>\r\n");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, "more");
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        QFile f(m_dir.filePath("s.html"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<P>x</P>\r\nmore"));
    }

    void insertKeySwitchesOverwrite()
    {
        QPlainTextEdit *box = open("a.html", "abc");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(!w->StatusPanels[2]->isEnabled());
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Insert);
        QVERIFY(box->overwriteMode());
        QVERIFY(w->StatusPanels[2]->isEnabled());
        QTest::keyClicks(box, "X");
        QCOMPARE(box->toPlainText(), QString("Xbc"));
        QTest::keyClick(box, Qt::Key_Insert);
        QVERIFY(!box->overwriteMode());
        QVERIFY(!w->StatusPanels[2]->isEnabled());
    }

    void cutInOneDocumentPasteInAnother()
    {
        QPlainTextEdit *one = open("one.html", "keep MOVE keep");
        QTextCursor c = one->textCursor();
        c.setPosition(5);
        c.setPosition(9, QTextCursor::KeepAnchor);
        one->setTextCursor(c);
        w->action("mnuEdit_Cut")->trigger();
        QCOMPARE(one->toPlainText(), QString("keep  keep"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("MOVE"));

        QPlainTextEdit *two = open("two.html", "<P></P>");
        QTextCursor at = two->textCursor();
        at.setPosition(3);
        two->setTextCursor(at);
        w->Edit_Action(0);
        QCOMPARE(two->toPlainText(), QString("<P>MOVE</P>"));
        QVERIFY(two->hasFocus());

        // Delete takes the selection and leaves the clipboard alone.
        two->selectAll();
        w->action("mnuEdit_Delete")->trigger();
        QCOMPARE(two->toPlainText(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("MOVE"));

        // Copy from the pop-up, and an action code that means nothing.
        // Copy from the pop-up works on the current document, the second one.
        two->setPlainText("copied");
        one->selectAll();
        two->selectAll();
        w->action("mnuRClick_Copy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("copied"));
        w->Edit_Action(7);  // means nothing
        QCOMPARE(two->toPlainText(), QString("copied"));
    }
};

QTEST_MAIN(TestEditCommands)
#include "test_edit_commands.moc"
