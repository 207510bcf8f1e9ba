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
// - The Find window under a window manager (openbox), driven through the
//   X server (xdotool): a window just shown is framed a while later, and
//   the toolkit may meanwhile report no frame, half a frame or a frame of
//   one pixel; a click into a window in the background comes as the
//   window's activation first or as the click first, as it happens.

#include "CDocument.h"
#include "ClearOfHit.h"
#include "MainWindowFixture.h"
#include "PreviewEngine.h"
#include "TLForm.h"
#include "find.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QWebEngineView>
#include <QMimeData>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QWindow>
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

// The frame's edges round the window's inside, as the X server has them
// now (a widget's own idea of its frame is brought up to date only when
// the window moves or changes its size).
QMargins frameMargins(const QWidget *window)
{
    return window->windowHandle()->frameMargins();
}

QRect frameGeometry(const QWidget *window)
{
    return window->windowHandle()->frameGeometry();
}

// The X server's pointer and keyboard, as the user works them.
void xdotool(const QStringList &arguments)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

void clickAt(const QPoint &global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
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

    // Under a window manager: each search ends with the Find window off its
    // hit, however soon after the window was shown it searched; a click
    // from the document into the find box selects its text, which what is
    // typed then replaces. Five times each. Last: the window manager stays
    // to the end of this test only.
    void findUnderAWindowManager()
    {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("openbox or xdotool is not installed (./setup.sh test installs both)");
        QTemporaryDir wmFolders;
        QProcess wm;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(name), wmFolders.path());
        wm.setProcessEnvironment(environment);
        wm.start(openbox, {QStringLiteral("--sm-disable")});
        QVERIFY(wm.waitForStarted());
        // Once it has framed the main window.
        QTRY_VERIFY_WITH_TIMEOUT(frameMargins(w).top() > 0, 20000);

        QByteArray text;
        for (int i = 0; i < 200; ++i)
            text += QByteArray("line ") + QByteArray::number(1000 + i) + ";\n";
        QMdiSubWindow *sub = open(QStringLiteral("page.html"), text);
        sub->showMaximized();
        QPlainTextEdit *box = w->activeSourceBox();
        QCoreApplication::processEvents();

        for (int round = 0; round < 5; ++round) {
            // Ctrl+Home, Find, and at once a search for the line under the
            // window where the toolkit put it.
            box->moveCursor(QTextCursor::Start);
            w->action(QStringLiteral("mnuEdit_Find"))->trigger();
            auto *dialog = qobject_cast<find *>(TLForm::loadedForm(QStringLiteral("find")));
            QVERIFY(dialog);
            const QPoint centre = box->viewport()->mapFromGlobal(dialog->geometry().center());
            QVERIFY(box->viewport()->rect().contains(centre));
            const QString line = box->cursorForPosition(centre).block().text();
            dialog->cboFindText->setEditText(line);
            dialog->cmdFind->click();
            QCOMPARE(box->textCursor().selectedText(), line);
            const QRect hit = shownSelection(box);
            QVERIFY(!hit.isEmpty());
            // Once framed as the main window is, and whatever moves came of
            // it have come.
            QTRY_COMPARE_WITH_TIMEOUT(frameMargins(dialog), frameMargins(w), 10000);
            QTest::qWait(300);
            QVERIFY2(!frameGeometry(dialog).intersects(hit), qPrintable(QStringLiteral("round %1").arg(round)));
            dialog->cmdClose->click();
            QTRY_VERIFY(!TLForm::loadedForm(QStringLiteral("find")));
        }

        w->action(QStringLiteral("mnuEdit_Find"))->trigger();
        auto *dialog = qobject_cast<find *>(TLForm::loadedForm(QStringLiteral("find")));
        QVERIFY(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(frameMargins(dialog), frameMargins(w), 10000);
        QTest::qWait(300);
        QLineEdit *edit = dialog->cboFindText->lineEdit();
        // A place in the document clear of the Find window.
        QPoint inDocument = box->viewport()->mapToGlobal(QPoint(10, 10));
        if (frameGeometry(dialog).adjusted(-5, -5, 5, 5).contains(inDocument))
            inDocument = box->viewport()->mapToGlobal(QPoint(10, box->viewport()->height() - 10));
        QVERIFY(!frameGeometry(dialog).contains(inDocument));
        for (int round = 0; round < 5; ++round) {
            dialog->cboFindText->setEditText(QStringLiteral("Content-Type"));
            clickAt(inDocument);
            QTRY_COMPARE(QApplication::activeWindow(), w);
            QTRY_COMPARE(QApplication::focusWidget(), box);
            clickAt(edit->mapToGlobal(QPoint(edit->width() / 2, edit->height() / 2)));
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            const QString typed = QStringLiteral("X%1").arg(round);
            xdotool({QStringLiteral("type"), typed});
            QTRY_COMPARE(dialog->cboFindText->currentText(), typed);
        }
        dialog->cmdClose->click();

        wm.terminate();
        QVERIFY(wm.waitForFinished(10000));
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
