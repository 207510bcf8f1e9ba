// The editor on a real X display (xcb under Xvfb), for what the offscreen
// platform cannot show:
// - Pasting. Qt 6.4's text boxes dereference an empty format list when the
//   X clipboard has no owner (a fresh login, or the program that copied
//   has exited): the editor died with the user's text. The offscreen
//   clipboard never is in that state.
// - Ctrl+F4. The platform's Close keys are Ctrl+W alone on X11, so a
//   document window's own menu does not close on Ctrl+F4 there; offscreen
//   they include it.
// - The first preview of a session. Drawn through OpenGL, it would make
//   the toolkit replace the main window's X window by a new one (black
//   until painted, placed anew by the window manager).

#include "CDocument.h"
#include "MainWindowFixture.h"
#include "PreviewEngine.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QWebEngineView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// Every way the editor has to paste into the source box.
using PasteRoute = std::function<void(MDIForm1 &, QPlainTextEdit *)>;

QList<QPair<const char *, PasteRoute>> pasteRoutes()
{
    return {
        {"Ctrl+V", [](MDIForm1 &, QPlainTextEdit *box) { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](MDIForm1 &, QPlainTextEdit *box) { QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit > Paste", [](MDIForm1 &w, QPlainTextEdit *) { w.action("mnuEdit_Paste")->trigger(); }},
        {"pop-up Paste", [](MDIForm1 &w, QPlainTextEdit *) { w.action("mnuRClick_Paste")->trigger(); }},
        {"Edit_Action", [](MDIForm1 &w, QPlainTextEdit *) { w.Edit_Action(0); }},
        {"paste()", [](MDIForm1 &, QPlainTextEdit *box) { box->paste(); }},
        // The X selection, pasted with the middle button.
        {"middle button", [](MDIForm1 &, QPlainTextEdit *box) {
             QTest::mouseClick(box->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
         }},
    };
}

} // namespace

class TestOnX11 : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    MDIForm1 *&w = f.w;

    ScriptedUi &ui() { return f.ui(); }
    QMdiSubWindow *open(const QString &name, const QByteArray &text) { return f.open(name, text); }

    QPlainTextEdit *openDocument(const QByteArray &text)
    {
        open(QStringLiteral("page.html"), text);
        QPlainTextEdit *box = w->activeSourceBox();
        box->setFocus();
        QTextCursor c = box->textCursor();
        c.setPosition(3);
        box->setTextCursor(c);
        return box;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // The first preview of the session (this test comes first) keeps the
    // main window's X window, its place and its size.
    void firstPreviewKeepsTheMainWindow()
    {
        open("page.html", "<html><body><h1>Shown</h1></body></html>");
        const WId window = w->internalWinId();
        QVERIFY(window);
        const QRect geometry = w->geometry();
        w->action("mnuView_Preview")->trigger();
        CDocument *doc = w->currentDocument();
        QCOMPARE(doc->ViewMode(), 2);
        QSignalSpy loaded(doc->PreviewWB(), &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.first().first().toBool(), true);
        QVERIFY(doc->PreviewWB()->isVisible());
        QCOMPARE(w->internalWinId(), window);
        QCOMPARE(w->geometry(), geometry);
        QVERIFY(w->isVisible());
        QVERIFY(ui().messages.isEmpty());
    }

    // Nothing on the clipboard nor in the selection: every route leaves
    // the text as it was, and the editor goes on.
    void pasteWithNoClipboardOwnerDoesNothing()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        QPlainTextEdit *box = openDocument("<P></P>");
        for (const auto &[name, paste] : pasteRoutes()) {
            // Nobody owns either of them: as after the copying program
            // has exited.
            clipboard->clear(QClipboard::Clipboard);
            clipboard->clear(QClipboard::Selection);
            QVERIFY2(!clipboard->mimeData() || clipboard->mimeData()->formats().isEmpty(), name);
            paste(*w, box);
            QCOMPARE(box->toPlainText(), QStringLiteral("<P></P>"));
            QVERIFY2(w->currentDocument()->IsSaved(), name);
        }
    }

    // Data without text is no text to paste either.
    void pasteWithoutTextDoesNothing()
    {
        QPlainTextEdit *box = openDocument("<P></P>");
        for (const auto &[name, paste] : pasteRoutes()) {
            for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
                auto *data = new QMimeData;
                data->setData(QStringLiteral("application/x-tagloom-test"), QByteArray("binary"));
                QGuiApplication::clipboard()->setMimeData(data, mode);
            }
            paste(*w, box);
            QVERIFY2(box->toPlainText() == QStringLiteral("<P></P>"), name);
        }
    }

    // With text there the same routes paste it.
    void pasteWithTextInsertsIt()
    {
        QPlainTextEdit *box = openDocument("<P></P>");
        for (const auto &[name, paste] : pasteRoutes()) {
            box->setPlainText(QStringLiteral("<P></P>"));
            QTextCursor c = box->textCursor();
            c.setPosition(3);
            box->setTextCursor(c);
            QGuiApplication::clipboard()->setText(QStringLiteral("hi"), QClipboard::Clipboard);
            QGuiApplication::clipboard()->setText(QStringLiteral("hi"), QClipboard::Selection);
            paste(*w, box);
            // The middle button pastes where it clicks, the others at the
            // caret.
            const QString text = box->toPlainText();
            QVERIFY2(text.count(QStringLiteral("hi")) == 1, name);
            QVERIFY2(QString(text).remove(QStringLiteral("hi")) == QStringLiteral("<P></P>"), name);
            QVERIFY2(name == QByteArray("middle button") || text == QStringLiteral("<P>hi</P>"), name);
        }
    }

    // Ctrl+F4 in the source box closes the document through its save
    // question: Cancel keeps it, No closes it unsaved, Yes saves it first.
    void ctrlF4ClosesTheActiveDocument()
    {
        open("kept.html", "<P>kept</P>");
        QMdiSubWindow *savedSub = open("saved.html", "<P>saved</P>");
        QMdiSubWindow *droppedSub = open("dropped.html", "<P>dropped</P>");

        auto typeAndClose = [&](QMdiSubWindow *sub, MsgAnswer answer) {
            w->MDIClient->setActiveSubWindow(sub);
            auto *box = sub->widget()->findChild<QPlainTextEdit *>("Text1");
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(box, " more");
            ui().messages.clear();
            ui().msgAnswers.push_back(answer);
            QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier);
            QCoreApplication::processEvents();
        };
        const QString question = QStringLiteral("] has changed.\r\nDo you want to save the changes?");

        QPointer<QMdiSubWindow> dropped = droppedSub;
        typeAndClose(droppedSub, MsgAnswer::Cancel);
        QCOMPARE(ui().messages.size(), 1);
        QCOMPARE(ui().lastMessage().text,
                 QStringLiteral("The text in [") + f.dir.filePath("dropped.html") + question);
        QCOMPARE(ui().lastMessage().buttons, MsgButtons::YesNoCancel);
        QVERIFY(dropped);
        QCOMPARE(w->TabStrip1->count(), 3);

        typeAndClose(droppedSub, MsgAnswer::No);
        QCOMPARE(ui().messages.size(), 1);
        QTRY_VERIFY(!dropped);
        QCOMPARE(w->TabStrip1->count(), 2);
        QFile droppedFile(f.dir.filePath("dropped.html"));
        QVERIFY(droppedFile.open(QIODevice::ReadOnly));
        QCOMPARE(droppedFile.readAll(), QByteArray("<P>dropped</P>"));

        QPointer<QMdiSubWindow> saved = savedSub;
        typeAndClose(savedSub, MsgAnswer::Yes);
        QTRY_VERIFY(!saved);
        QFile savedFile(f.dir.filePath("saved.html"));
        QVERIFY(savedFile.open(QIODevice::ReadOnly));
        QCOMPARE(savedFile.readAll(), QByteArray("<P>saved</P> more"));
        QCOMPARE(w->TabStrip1->count(), 1);
        QCOMPARE(w->TabStrip1->tabText(0), QStringLiteral("kept.html"));

        // A saved document closes without a question; the last one leaves
        // the main window in its no-document state.
        ui().messages.clear();
        QPlainTextEdit *box = w->activeSourceBox();
        QVERIFY(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(w->MDIClient->subWindowList().size(), 0);
        QVERIFY(ui().messages.isEmpty());
        QVERIFY(!w->action("mnuWindow")->isVisible());
    }
};

// As the editor's main() does: the engine is prepared before the
// application exists.
int main(int argc, char *argv[])
{
    preparePreviewEngine();
    QApplication app(argc, argv);
    TestOnX11 test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_on_x11.moc"
