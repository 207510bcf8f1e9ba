// The HTML shortcut keys: every key on a real source box, in a dialog's box
// (document commands off) and in a document's box (on), the two prompts,
// the document commands and a hook that fails.

#include "DocumentFixture.h"
#include "SourceBox.h"
#include "htmlkeys.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const int Ctrl = int(Qt::ControlModifier);
const int CtrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
const int CtrlAltShift = int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
const int CtrlAlt = int(Qt::ControlModifier | Qt::AltModifier);

// A dialog with a box of its own and something else to hold the focus.
struct DialogBox {
    QWidget window;
    SourceBox *box = new SourceBox;
    QLineEdit *other = new QLineEdit;

    DialogBox()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
    }
};

void select(QPlainTextEdit *box, int start, int length)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// A key as the keyboard sends it. With a scan code (the key's place, as
// X reports it) the event carries the symbol the layout gives the key.
void press(QWidget *box, int key, int modifiers, quint32 scanCode = 0, const QString &text = QString())
{
    if (!scanCode) {
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        return;
    }
    QKeyEvent down(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0, text);
    QApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), scanCode, 0, 0, text);
    QApplication::sendEvent(box, &up);
}

// What Ctrl+B makes of the box's text, all of it selected.
QString boldKeyOn(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
    box->selectAll();
    press(box, Qt::Key_B, Ctrl);
    return box->toPlainText();
}

struct Selection {
    int start;
    int length;
};

Selection selectionOf(const QPlainTextEdit *box)
{
    const QTextCursor cursor = box->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

} // namespace

class TestHtmlKeys : public QObject {
    Q_OBJECT
    DocumentFixture f;

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // Every tag key of the handler, and keys it leaves to the box. "word"
    // of "word here" is selected (start 0, length 4), or the caret stands
    // at `start` when length is 0.
    void tagKeys_data()
    {
        QTest::addColumn<bool>("fileSystem");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<QString>("symbol");  // what the layout puts on the key
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newLength");
        QTest::addColumn<bool>("focus");  // the box has taken the focus

        struct Row {
            const char *name;
            int key;
            int modifiers;
            uint scanCode;
            const char *symbol;
            int start;
            int length;
            const char *text;
            int newStart;
            int newLength;
            bool focus;
        };
        const Row rows[] = {
            {"Ctrl+Shift+3, a word selected", Qt::Key_3, CtrlShift, 0, "", 0, 4, "<H3>word</H3> here", 0, 13, true},
            {"Ctrl+Shift+1 at the end", Qt::Key_1, CtrlShift, 0, "", 9, 0, "word here<H1></H1>", 18, 0, false},
            {"Ctrl+Shift+2", Qt::Key_2, CtrlShift, 0, "", 0, 4, "<H2>word</H2> here", 0, 13, true},
            {"Ctrl+Shift+4", Qt::Key_4, CtrlShift, 0, "", 0, 4, "<H4>word</H4> here", 0, 13, true},
            {"Ctrl+Shift+5", Qt::Key_5, CtrlShift, 0, "", 0, 4, "<H5>word</H5> here", 0, 13, true},
            {"Ctrl+Shift+6", Qt::Key_6, CtrlShift, 0, "", 0, 4, "<H6>word</H6> here", 0, 13, true},
            {"Ctrl+Shift+7 is no key", Qt::Key_7, CtrlShift, 0, "", 0, 4, "word here", 0, 4, false},
            // The symbols layouts put on shifted digits: US "!" on 1, German
            // "§" on 3, French "^" ... the key's place names the digit.
            {"Ctrl+Shift+! (US 1)", Qt::Key_Exclam, CtrlShift, 10, "!", 0, 4, "<H1>word</H1> here", 0, 13, true},
            {"Ctrl+Shift+§ (German 3)", Qt::Key_section, CtrlShift, 12, "\u00a7", 0, 4, "<H3>word</H3> here", 0, 13,
             true},
            {"Ctrl+Shift+& (US 7) is no key", Qt::Key_Ampersand, CtrlShift, 16, "&", 0, 4, "word here", 0, 4, false},
            {"Alt does not stop Ctrl+Shift+§", Qt::Key_section, CtrlAltShift, 12, "\u00a7", 0, 4,
             "<H3>word</H3> here", 0, 13, true},
            {"Alt does not stop Ctrl+Shift+Q", Qt::Key_Q, CtrlAltShift, 0, "", 0, 4, "\"word\" here", 0, 6, true},
            {"Ctrl+Shift+Q, nothing selected", Qt::Key_Q, CtrlShift, 0, "", 4, 0, "word\"\" here", 6, 0, false},
            {"Ctrl+Shift+Q", Qt::Key_Q, CtrlShift, 0, "", 0, 4, "\"word\" here", 0, 6, true},
            {"Ctrl+Shift+I list item", Qt::Key_I, CtrlShift, 0, "", 0, 4, "<LI>word</LI> here", 0, 13, true},
            {"Ctrl+Shift+K", Qt::Key_K, CtrlShift, 0, "", 0, 4, "<BLOCKQUOTE>word</BLOCKQUOTE> here", 0, 29, true},
            {"Ctrl+Shift+Space", Qt::Key_Space, CtrlShift, 0, "", 0, 4, "&nbsp; here", 6, 0, true},
            {"Ctrl+Shift+Space at the caret", Qt::Key_Space, CtrlShift, 0, "", 4, 0, "word&nbsp; here", 10, 0, true},
            {"Ctrl+Shift+C", Qt::Key_C, CtrlShift, 0, "", 0, 4, "<CENTER>word</CENTER> here", 0, 21, true},
            {"Ctrl+Shift+P", Qt::Key_P, CtrlShift, 0, "", 0, 4, "<P>word</P> here", 0, 11, true},
            {"Ctrl+Shift+B line break", Qt::Key_B, CtrlShift, 0, "", 0, 4, "<BR> here", 4, 0, true},
            {"Ctrl+B bold", Qt::Key_B, Ctrl, 0, "", 0, 4, "<B>word</B> here", 0, 11, true},
            {"Ctrl+B, nothing selected", Qt::Key_B, Ctrl, 0, "", 4, 0, "word<B></B> here", 11, 0, false},
            {"Ctrl+I italics", Qt::Key_I, Ctrl, 0, "", 0, 4, "<I>word</I> here", 0, 11, true},
            {"Ctrl+U underline", Qt::Key_U, Ctrl, 0, "", 0, 4, "<U>word</U> here", 0, 11, true},
            // Ctrl+Alt is AltGr on many layouts: its keys are typing.
            {"Ctrl+Alt+B is not Ctrl alone", Qt::Key_B, CtrlAlt, 0, "", 0, 4, "b here", 1, 0, false},
            {"a plain key is typing", Qt::Key_X, 0, 0, "", 4, 0, "wordx here", 5, 0, false},
            {"Shift+! is typing", Qt::Key_Exclam, int(Qt::ShiftModifier), 10, "!", 4, 0, "word! here", 5, 0, false},
        };
        for (const bool fileSystem : {false, true}) {
            for (const Row &row : rows) {
                QTest::addRow("%s, document keys %s", row.name, fileSystem ? "on" : "off")
                    << fileSystem << row.key << row.modifiers << row.scanCode << QString::fromUtf8(row.symbol)
                    << row.start << row.length << QString::fromUtf8(row.text) << row.newStart << row.newLength
                    << row.focus;
            }
        }
    }
    void tagKeys()
    {
        QFETCH(bool, fileSystem);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(uint, scanCode);
        QFETCH(QString, symbol);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        QFETCH(bool, focus);

        DialogBox dialog;
        QVERIFY(QTest::qWaitForWindowActive(&dialog.window));
        htmlkeys keys;
        keys.setHookedRTB(dialog.box);
        keys.setFileSystem(fileSystem);
        QCOMPARE(keys.HookedRTB(), dialog.box);
        dialog.box->setPlainText(QStringLiteral("word here"));
        select(dialog.box, start, length);
        dialog.other->setFocus();

        press(dialog.box, key, modifiers, scanCode, symbol);
        QCOMPARE(dialog.box->toPlainText(), text);
        const Selection after = selectionOf(dialog.box);
        QCOMPARE(after.start, newStart);
        QCOMPARE(after.length, newLength);
        QCOMPARE(dialog.box->hasFocus(), focus);
        QVERIFY(f.mainWindow->calls.isEmpty());
        // One key, one undo step.
        if (text != QLatin1String("word here")) {
            dialog.box->undo();
            QCOMPARE(dialog.box->toPlainText(), QStringLiteral("word here"));
        }
    }

    // The keys of a document's commands are no keys at all in a dialog's box.
    void documentKeys_nothingInADialog_data()
    {
        QTest::addColumn<int>("key");
        for (int key : {Qt::Key_D, Qt::Key_L, Qt::Key_W, Qt::Key_S})
            QTest::addRow("Ctrl+Shift+%c", char(key)) << key;
    }
    void documentKeys_nothingInADialog()
    {
        QFETCH(int, key);
        CDocument *doc = f.open(f.write("a.html", "abc"));
        DialogBox dialog;
        QVERIFY(QTest::qWaitForWindowActive(&dialog.window));
        htmlkeys keys;
        keys.setHookedRTB(dialog.box);
        QVERIFY(!keys.fileSystem());
        dialog.box->setPlainText(QStringLiteral("word"));
        select(dialog.box, 0, 4);
        f.mainWindow->calls.clear();
        press(dialog.box, key, CtrlShift);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.box->toPlainText(), QStringLiteral("word"));
        QVERIFY(f.mainWindow->calls.isEmpty());
        QVERIFY(doc->SourceForm()->subWindow());
        QVERIFY(f.ui().log.isEmpty());
    }

    // A document's box: opened or new from a template, the tag keys work
    // and the document commands go to the main window's items.
    void documentBox_tagAndCommandKeys_data()
    {
        QTest::addColumn<bool>("asTemplate");
        QTest::newRow("opened file") << false;
        QTest::newRow("new from a template") << true;
    }
    void documentBox_tagAndCommandKeys()
    {
        QFETCH(bool, asTemplate);
        CDocument *doc = f.open(f.write("a.tpl", "word"), asTemplate);
        QPlainTextEdit *box = doc->SourceRTB();
        select(box, 0, 4);
        press(box, Qt::Key_3, CtrlShift);
        QCOMPARE(box->toPlainText(), QStringLiteral("<H3>word</H3>"));
        QVERIFY(!doc->IsSaved());

        const struct {
            int key;
            const char *call;
        } commands[] = {
            {Qt::Key_D, "runMenuItem mnuRClick_Preview_Default"},
            {Qt::Key_L, "runMenuItem mnuInsert_Link_system"},
            {Qt::Key_S, "runMenuItem mnuFile_SaveAs"},
        };
        for (const auto &command : commands) {
            f.mainWindow->calls.clear();
            f.mainWindow->setFocus();
            press(box, command.key, CtrlShift);
            QCOMPARE(f.mainWindow->calls, QStringList{QString::fromLatin1(command.call)});
            QCOMPARE(box->toPlainText(), QStringLiteral("<H3>word</H3>"));
        }
        // After Save As the box has the focus again.
        QVERIFY(box->hasFocus());
    }

    // Ctrl+Shift+W closes the document window once the key has been dealt
    // with, through its save question; another window's box has the focus
    // afterwards.
    void closeKey_closesAfterTheKey()
    {
        QPointer<CDocument> a = f.open(f.write("a.html", "a"));
        QPointer<CDocument> b = f.open(f.write("b.html", "b"));
        QPointer<QMdiSubWindow> subB = b->SourceForm()->subWindow();
        QCOMPARE(f.mainWindow->area->activeSubWindow(), subB.data());
        typeInto(b->SourceRTB(), "x");

        f.ui().msgAnswers.push_back(MsgAnswer::Cancel);
        press(b->SourceRTB(), Qt::Key_W, CtrlShift);
        // Nothing closes while the key is being handled.
        QVERIFY(f.ui().messages.isEmpty());
        QVERIFY(subB);
        QCOMPARE(b->SourceRTB()->toPlainText(), QStringLiteral("xb"));
        QTRY_COMPARE(f.ui().messages.size(), 1);
        QVERIFY(f.ui().lastMessage().text.startsWith(QStringLiteral("The text in [")));
        // Cancelled: the window stays.
        QCoreApplication::processEvents();
        QVERIFY(subB);

        f.ui().msgAnswers.push_back(MsgAnswer::No);
        press(b->SourceRTB(), Qt::Key_W, CtrlShift);
        QVERIFY(subB);
        DocumentFixture::settle();
        QTRY_VERIFY(!subB);
        QVERIFY(a);
        QCOMPARE(QApplication::focusWidget(), a->SourceRTB());
        QCOMPARE(a->SourceRTB()->toPlainText(), QStringLiteral("a"));
    }

    // The two prompts: what they ask, and what an answer, an empty answer
    // and a cancel leave in the box; the box has the focus afterwards.
    void prompts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newLength");
        const QString anchor = "Make anchor";
        const QString anchorPrompt = "Enter the fully qualified URL for this anchor.";
        const QString named = "Make named anchor";
        const QString namedPrompt = "Enter the name for this name anchor.\r\n\r\n<A NAME=\"your text here\">";
        QTest::newRow("link around a word")
            << int(Qt::Key_A) << "word here" << 0 << 4 << false << "http://example.org/a b" << anchor << anchorPrompt
            << "<A HREF=\"http://example.org/a b\">word</A> here" << 0 << 41;
        QTest::newRow("link, empty answer") << int(Qt::Key_A) << "word here" << 0 << 4 << false << "" << anchor
                                            << anchorPrompt << "word here" << 0 << 4;
        QTest::newRow("link, cancelled") << int(Qt::Key_A) << "word here" << 0 << 4 << true << "" << anchor
                                         << anchorPrompt << "word here" << 0 << 4;
        QTest::newRow("name anchor at the caret") << int(Qt::Key_N) << "ab" << 1 << 0 << false << "top" << named
                                                  << namedPrompt << "a<A NAME=\"top\"></A>b" << 19 << 0;
        QTest::newRow("name anchor, cancelled")
            << int(Qt::Key_N) << "ab" << 1 << 0 << true << "" << named << namedPrompt << "ab" << 1 << 0;
    }
    void prompts()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        QFETCH(QString, newText);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        DialogBox dialog;
        QVERIFY(QTest::qWaitForWindowActive(&dialog.window));
        htmlkeys keys;
        keys.setHookedRTB(dialog.box);
        dialog.box->setPlainText(text);
        select(dialog.box, start, length);
        dialog.other->setFocus();
        f.ui().inputAnswers.push_back(cancel ? std::nullopt : std::optional<QString>(answer));
        press(dialog.box, key, CtrlShift);
        QCOMPARE(f.ui().inputTitles, QStringList{title});
        QCOMPARE(f.ui().inputPrompts, QStringList{prompt});
        QCOMPARE(f.ui().inputDefaults, QStringList{QString()});
        QCOMPARE(dialog.box->toPlainText(), newText);
        QCOMPARE(selectionOf(dialog.box).start, newStart);
        QCOMPARE(selectionOf(dialog.box).length, newLength);
        QVERIFY(dialog.box->hasFocus());
    }

    // No box to hook: the user is told (no beep) and no key is handled
    // until a box is hooked.
    void failedHook()
    {
        DialogBox dialog;
        htmlkeys keys;
        keys.setHookedRTB(nullptr);
        QVERIFY(keys.isDisabled());
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(f.ui().lastMessage().buttons, MsgButtons::OK);
        QCOMPARE(f.ui().lastMessage().title, QStringLiteral("HTML Shortcut keys not available"));
        QCOMPARE(f.ui().lastMessage().text,
                 QStringLiteral("Could not hookup the HTML Key press monitor class to this window.  HTML shortcut "
                                "keys have been disabled for this window."));
        QCOMPARE(f.ui().beeps, 0);

        keys.setHookedRTB(dialog.box);
        QVERIFY(!keys.isDisabled());
        QCOMPARE(boldKeyOn(dialog.box, "a"), QStringLiteral("<B>a</B>"));
    }

    // A handler hooked to a second box lets go of the first; a handler
    // released lets go of its box.
    void rehookAndRelease()
    {
        DialogBox first;
        DialogBox second;
        auto keys = std::make_unique<htmlkeys>();
        keys->setHookedRTB(first.box);
        keys->setHookedRTB(second.box);
        QCOMPARE(boldKeyOn(first.box, "a"), QStringLiteral("a"));
        QCOMPARE(boldKeyOn(second.box, "a"), QStringLiteral("<B>a</B>"));
        keys.reset();
        QCOMPARE(boldKeyOn(second.box, "a"), QStringLiteral("a"));
    }

    // A failure while a key is handled is reported; the box goes on working.
    void failureIsReported()
    {
        DialogBox dialog;
        htmlkeys keys;
        keys.setHookedRTB(dialog.box);
        keys.setFileSystem(true);
        setMainWindowLink(nullptr);
        press(dialog.box, Qt::Key_D, CtrlShift);
        setMainWindowLink(f.mainWindow.get());
        QCOMPARE(f.ui().messages.size(), 1);
        QCOMPARE(f.ui().lastMessage().title, QStringLiteral("Application Error"));
        QVERIFY(f.ui().lastMessage().text.contains(QStringLiteral("Error number: 91")));
        QCOMPARE(dialog.box->toPlainText(), QString());
        dialog.box->setPlainText(QStringLiteral("q"));
        dialog.box->selectAll();
        press(dialog.box, Qt::Key_Q, CtrlShift);
        QCOMPARE(dialog.box->toPlainText(), QStringLiteral("\"q\""));
    }
};

QTEST_MAIN(TestHtmlKeys)
#include "test_htmlkeys.moc"
