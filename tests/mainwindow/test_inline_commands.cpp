// The inline HTML commands on a real main window and document: what each
// item, pop-up item, button and combo writes, what it asks, and what a
// cancel leaves.

#include "CDocument.h"
#include "Common.h"
#include "DialogCommands.h"
#include "MainWindowFixture.h"
#include "SettingsStore.h"
#include "TLForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Drives the inline HTML commands of a real main window through a shared fixture and checks what
// each one does to an open document. Each test opens a source box with a known selection, fires a
// menu, pop-up or toolbar action by its name or picks a combo entry with the mouse, and compares
// the resulting text, selection and focus. Answers for colour, input and file dialogs are queued
// on the scripted UI beforehand, and its records (log, titles, prompts, dialogs) show what was
// asked. Most tests then open a second document and cancel or answer empty, to check that it is
// left untouched.
const QString CrLf = QStringLiteral("\r\n");

// A dialog that only records that it was made.
class ProbeDialog : public TLForm {
public:
    // The object name set here is what ui().modalShown records, so linkToNameAnchor can tell
    // whether this dialog was shown.
    ProbeDialog(QWidget *owner, const QString &name) : TLForm(owner) { setObjectName(name); }
};

// Stands in for the dialog factory: it returns a dialog only when nameAnchorsToLinkTo() reports
// anchors, and nullptr otherwise, in which case the test expects nothing shown modal.
TLForm *namedLinksIfAnchors(QWidget *owner)
{
    return nameAnchorsToLinkTo() ? new ProbeDialog(owner, "namedLinks") : nullptr;
}

} // namespace

// Each test runs on a fresh window: init() prepares the fixture, saves three user strings and
// starts the window, and cleanup() tears it down again.
class TestInlineCommands : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's pointer, not a copy of it, so it follows whatever window
    // f.start() sets up.
    MDIForm1 *&w = f.w;

    ScriptedUi &ui() { return f.ui(); }

    // Opens a document under the given name with the characters from start to start+length
    // selected; tests use "other.html" for a second document that must stay unchanged.
    QPlainTextEdit *open(const QByteArray &text, int start = 0, int length = 0, const QString &name = "doc.html")
    {
        return f.openSelected(name, text, start, length);
    }

    static void select(QPlainTextEdit *box, int start, int length) { MainWindowFixture::select(box, start, length); }

    // Formats the selection as "start+length", the form the data columns use; "two" selected in
    // "one two three" reads "4+3", and a bare caret after it reads "7+0".
    static QString selection(QPlainTextEdit *box)
    {
        const QTextCursor c = box->textCursor();
        return QString("%1+%2").arg(c.selectionStart()).arg(c.selectionEnd() - c.selectionStart());
    }

    // Chooses an entry as the user does: in the combo's open list.
    static void pick(QComboBox *combo, int index)
    {
        // Activation has to come from a real click, because placeholderResetRunsNothing shows that
        // setting the index from code runs no command.
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        // QTRY_VERIFY waits, since the popup may not be visible the moment showPopup returns.
        QTRY_VERIFY(view->isVisible());
        const QModelIndex item = view->model()->index(index, 0);
        // Scrolling first keeps the item inside the viewport, so its rectangle's centre is a point
        // that can be clicked.
        view->scrollTo(item);
        const QPoint at = view->visualRect(item).center();
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // The popup closing confirms the click was taken as a choice.
        QTRY_VERIFY(!view->isVisible());
    }

    // Passes only when the text is the same and the document has no undo step and no modified
    // flag, so even an edit that was later reverted would fail it.
    void unchanged(QPlainTextEdit *box, const QString &text)
    {
        QCOMPARE(box->toPlainText(), text);
        QVERIFY(!box->document()->isUndoAvailable());
        QVERIFY(!box->document()->isModified());
    }

private slots:
    // The settings are saved between prepare() and start(); userStrings expects all three in
    // Combo4 once the window is up.
    void init()
    {
        f.prepare();
        SettingsStore::saveSetting("UserStrings", "zeta", "last");
        // The stored text holds CR LF, and in the box it shows up as a single "\n", as userStrings
        // checks.
        SettingsStore::saveSetting("UserStrings", "Alpha", "line one" + CrLf + "line two");
        // "!sig" sorts ahead of "(User Strings)" as plain text, which lets userStrings check that
        // the placeholder still comes first.
        SettingsStore::saveSetting("UserStrings", "!sig", "Regards");
        f.start();
    }
    void cleanup() { f.tearDown(); }

    // Rows cover the menu, right-click and toolbar form of each paired tag, each once with "two"
    // selected and once with only a caret at 4.
    void tagPairs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");  // start+length afterwards
        // "one two three", "two" selected or the caret before it.
        const QList<QStringList> rows = {
            {"mnuTools_FormatText_Para", "mnu_RClick_Para", "Toolbar1.para", "<P>", "</P>"},
            {"mnuTools_FormatText_Center", "mnuRClick_Center", "Toolbar1.Center", "<CENTER>", "</CENTER>"},
            {"mnuTools_FormatText_Right", "mnuRClick_Right", "Toolbar1.Right", "<DIV ALIGN=\"right\">", "</DIV>"},
            {"mnuTools_FormatText_Comment", "mnuRClick_Comment", "", "<!-- ", " -->"},
            {"mnuTools_FormatText_Bold", "mnuRClick_Format_Bold", "Toolbar1.Bold", "<B>", "</B>"},
            {"mnuTools_FormatText_Italics", "mnuRClick_Format_Italics", "Toolbar1.Italics", "<I>", "</I>"},
            {"mnuTools_FormatText_Underline", "mnuRClick_Format_Underline", "Toolbar1.Underline", "<U>", "</U>"},
            {"mnuTools_FormatText_Subscript", "mnuRClick_Format_Subscript", "", "<SUB>", "</SUB>"},
        };
        // Each row holds the three item names, then the opening and the closing tag; an empty name
        // means that form has no item and gets no rows.
        for (const QStringList &row : rows) {
            const QString open = row[3], close = row[4];
            // With a selection the whole wrapped text stays selected from 4; for <P> that is 3 + 3
            // + 4 characters, giving "4+10".
            const QString wrapped = QString("%1+%2").arg(4).arg(open.size() + 3 + close.size());
            // With a caret an empty pair goes in before "two" and the caret ends after the closing
            // tag; for <P></P> that is 4 + 3 + 4, giving "11+0".
            const QString caret = QString("%1+0").arg(4 + open.size() + close.size());
            for (int i = 0; i < 3; ++i) {
                if (row[i].isEmpty())
                    continue;
                QTest::addRow("%s, selection", qPrintable(row[i]))
                    << row[i] << 4 << 3 << "one " + open + "two" + close + " three" << wrapped;
                QTest::addRow("%s, caret", qPrintable(row[i]))
                    << row[i] << 4 << 0 << "one " + open + close + "two three" << caret;
            }
        }
        // BR is not a pair: it replaces the selection, and in both cases the caret ends just after
        // "<BR>" at 8.
        QTest::newRow("BR, selection") << "Toolbar1.BR" << 4 << 3 << "one <BR> three" << "8+0";
        QTest::newRow("BR, caret") << "Toolbar1.BR" << 4 << 0 << "one <BR>two three" << "8+0";
    }
    // Besides the text and selection, each command must ask nothing (empty log), and a single undo
    // has to bring back the original text.
    void tagPairs()
    {
        QFETCH(QString, item);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QPlainTextEdit *box = open("one two three", start, length);
        w->action(item)->trigger();
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(selection(box), selected);
        QVERIFY(ui().log.isEmpty());
        box->undo();
        QCOMPARE(box->toPlainText(), QString("one two three"));
    }

    // Right Align and Underline give the box the focus even without a
    // selection; the others leave it where it was.
    void focusAfterATagWithoutSelection()
    {
        // Only a caret at 4, no selection.
        QPlainTextEdit *box = open("one two three", 4);
        for (const char *item : {"mnuTools_FormatText_Right", "mnuTools_FormatText_Underline",
                                 "mnuTools_FormatText_Bold"}) {
            // Focus goes to Combo1 first, so focus found in the box afterwards can only come from
            // the command.
            w->Combo1->setFocus();
            QTRY_VERIFY(w->Combo1->hasFocus());
            w->action(item)->trigger();
            QCOMPARE(box->hasFocus(), QByteArray(item) != "mnuTools_FormatText_Bold");
        }
    }

    // All four case commands act on "hello WORLD" (4 to 15); only lower and upper case move the
    // focus into the box.
    void letterCase_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("focus");
        // "say hello WORLD now" with "hello WORLD" selected.
        for (const char *item : {"mnuTools_FormatText_Case_Lower", "mnuRClick_TextCase_Lower"})
            QTest::newRow(item) << item << "say hello world now" << true;
        for (const char *item : {"mnuTools_FormatText_Case_Upper", "mnuRClick_TextCase_Upper"})
            QTest::newRow(item) << item << "say HELLO WORLD now" << true;
        // LfLet lowers only each word's first letter, so "WORLD" becomes "wORLD" and the rest
        // stays as it was.
        for (const char *item : {"mnuFormat_textCase_LfLet", "mnuRClick_Text_LfLet"})
            QTest::newRow(item) << item << "say hello wORLD now" << false;
        // UfLet raises each first letter and lowers the rest: "hello WORLD" becomes "Hello World".
        for (const char *item : {"mnuFormat_textCase_UfLet", "mnuRClick_Text_UfLet"})
            QTest::newRow(item) << item << "say Hello World now" << false;
    }
    void letterCase()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(bool, focus);
        QPlainTextEdit *box = open("say hello WORLD now", 4, 11);
        w->Combo1->setFocus();
        QTRY_VERIFY(w->Combo1->hasFocus());
        w->action(item)->trigger();
        QCOMPARE(box->toPlainText(), text);
        // Every case command leaves no selection, just a caret at the end of the former selection,
        // 4 + 11 = 15.
        QCOMPARE(selection(box), QString("15+0"));
        QCOMPARE(box->hasFocus(), focus);
        box->undo();
        QCOMPARE(box->toPlainText(), QString("say hello WORLD now"));
    }

    // Quick Color replaces the selection with the bare hex value; COLOR= and BGCOLOR= go in before
    // the selected text, and the font colour wraps it in a FONT tag.
    void colours_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        const QString quick = "one FF8000 three";
        for (const char *item : {"mnuFormat_QuickColor_color", "mnu_RClick_QuickColor", "Toolbar1.color"})
            QTest::newRow(item) << item << quick;
        for (const char *item : {"mnuFormat_QuickColor_coloreq", "Toolbar1.color.color"})
            QTest::newRow(item) << item << "one COLOR=\"#FF8000\"two three";
        for (const char *item : {"mnuFormat_QuickColor_bgcolor", "Toolbar1.color.bgcolor"})
            QTest::newRow(item) << item << "one BGCOLOR=\"#FF8000\"two three";
        for (const char *item : {"mnuFormat_QuickColor_fcolor", "Toolbar1.color.fcolor"})
            QTest::newRow(item) << item << "one <FONT COLOR=\"#FF8000\">two</FONT> three";
    }
    void colours()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QPlainTextEdit *box = open("one two three", 4, 3);
        // The answer is laid out as 0xBBGGRR, so low byte FF is red, 80 green and 00 blue, which
        // gives the "FF8000" expected in the text.
        ui().colorAnswers.push_back(0x0080FF);  // red 255, green 128, blue 0
        w->Combo1->setFocus();
        QTRY_VERIFY(w->Combo1->hasFocus());
        w->action(item)->trigger();
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(ui().log, QStringList({"color"}));
        // The full dialog, and a cancel that raises the cancel error.
        QCOMPARE(w->CommonD1.Flags, CdlFlags::ColorFullOpen);
        QVERIFY(w->CommonD1.CancelError);
        // Quick Color only replaces the selection; the others end in the box.
        QCOMPARE(box->hasFocus(), !text.contains("FF8000 "));

        // Cancelled: nothing changes, nothing is said.
        QPlainTextEdit *other = open("one two three", 4, 3, "other.html");
        // An empty optional stands for the user cancelling the colour dialog.
        ui().colorAnswers.push_back(std::nullopt);
        w->action(item)->trigger();
        // The log still holds a single "color" entry, so the cancel adds no message or beep.
        QCOMPARE(ui().log, QStringList({"color"}));
        unchanged(other, "one two three");
    }

    // Calling doColor directly with mode 4 still opens the colour dialog and consumes the answer,
    // but writes nothing and leaves no undo step.
    void doColorOtherModesInsertNothing()
    {
        QPlainTextEdit *box = open("one two three", 4, 3);
        ui().colorAnswers.push_back(0x0080FF);
        w->doColor(4);
        unchanged(box, "one two three");
        QCOMPARE(ui().log, QStringList({"color"}));
    }

    // Nine schemes, each under both the Insert and the right-click menu, make eighteen rows named
    // after the item, such as "mnuInsert_Link_http".
    void schemeLinks_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("example");
        const QList<QStringList> schemes = {
            {"http", "http://", "www.example.com"},         {"mailto", "mailto:", "webmaster@example.com"},
            {"ftp", "ftp://", "ftp.example.com"},           {"news", "news:", "news.example.com"},
            {"gopher", "gopher://", "gopher.example.com"}, {"newsrc", "newsrc:", "newsrcfile"},
            {"nntp", "nntp://", "news.example.com"},        {"telnet", "telnet://", "192.168.1"},
            {"wais", "wais://", "wais.example.com"}};
        for (const QStringList &s : schemes)
            for (const QString &menu : {QString("mnuInsert_Link_"), QString("mnuRClick_Link_")})
                QTest::newRow(qPrintable(menu + s[0])) << menu + s[0] << s[1] << s[2];
    }
    void schemeLinks()
    {
        QFETCH(QString, item);
        QFETCH(QString, scheme);
        QFETCH(QString, example);
        QPlainTextEdit *box = open("one two three", 4, 3);
        ui().inputAnswers.push_back(QString("target"));
        w->action(item)->trigger();
        QCOMPARE(box->toPlainText(), "one <A HREF=\"" + scheme + "target\">two</A> three");
        QCOMPARE(ui().inputTitles, QStringList({"Enter Link Code"}));
        // The prompt names the scheme and ends with that scheme's example, joined by CR LF pairs.
        QCOMPARE(ui().inputPrompts.value(0), "Enter the link code." + CrLf + CrLf + "Link type: " + scheme + CrLf
                                                 + CrLf + "You need only enter the actual internet link link. "
                                                 + "Example: " + example);
        QCOMPARE(ui().inputDefaults, QStringList({""}));

        // An empty answer and a cancel insert nothing.
        QPlainTextEdit *other = open("one two three", 4, 3, "other.html");
        // Two answers are queued, an empty string and then a cancel, one for each of the two
        // triggers below.
        ui().inputAnswers.push_back(QString());
        ui().inputAnswers.push_back(std::nullopt);
        w->Combo1->setFocus();
        w->action(item)->trigger();
        w->action(item)->trigger();
        unchanged(other, "one two three");
        // Both attempts still open the input box, one log entry each, yet neither writes anything.
        QCOMPARE(ui().log, QStringList({"input Enter Link Code", "input Enter Link Code"}));
        // Combo1 had focus before, so both the empty answer and the cancel put the focus back in
        // the document box.
        QVERIFY(other->hasFocus());
    }

    void mailtoExample()
    {
        QPlainTextEdit *box = open("write to me", 9, 2);
        ui().inputAnswers.push_back(QString("webmaster"));
        w->action("mnuRClick_Link_mailto")->trigger();
        QCOMPARE(box->toPlainText(), QString("write to <A HREF=\"mailto:webmaster\">me</A>"));
        // The whole new link stays selected: <A HREF=" is 9 characters, mailto:webmaster 16, "> 2,
        // me 2 and </A> 4, which makes 33 starting at 9.
        QCOMPARE(selection(box), QString("9+33"));
    }

    // The URL anchor and the name anchor each come as a menu and a right-click item, with their
    // own input title and prompt.
    void anchors_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        const QString urlPrompt = "Enter the fully qualified URL for this anchor.";
        // The prompt shows the expected tag after two CR LF pairs as a pattern for the user.
        const QString namePrompt = "Enter the name for this name anchor." + CrLf + CrLf + "<A NAME=\"your text here\">";
        for (const char *item : {"mnuLink_prompt", "mnuRClick_Link_Prompt"})
            QTest::newRow(item) << item << "Make anchor" << urlPrompt << "index.html"
                                << "one <A HREF=\"index.html\">two</A> three";
        for (const char *item : {"mnuInsert_Link_name", "mnuRClick_Name"})
            QTest::newRow(item) << item << "Make named anchor" << namePrompt << "top"
                                << "one <A NAME=\"top\">two</A> three";
    }
    void anchors()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        QPlainTextEdit *box = open("one two three", 4, 3);
        ui().inputAnswers.push_back(answer);
        w->action(item)->trigger();
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(ui().inputTitles, QStringList({title}));
        QCOMPARE(ui().inputPrompts, QStringList({prompt}));
        QVERIFY(box->hasFocus());

        QPlainTextEdit *other = open("one two three", 4, 3, "other.html");
        // As in schemeLinks, an empty answer and a cancel are queued for the two triggers that
        // follow.
        ui().inputAnswers.push_back(QString());
        ui().inputAnswers.push_back(std::nullopt);
        w->action(item)->trigger();
        w->action(item)->trigger();
        unchanged(other, "one two three");
    }

    // An HREF pointing at "#top" is not a name anchor; NAME is found whether written in small
    // letters or capitals.
    void linkToNameAnchor_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("anchors");
        QTest::newRow("none") << QByteArray("<A HREF=\"#top\">up</A>") << false;
        QTest::newRow("small letters") << QByteArray("<p><a name=\"top\"></a>") << true;
        QTest::newRow("capitals") << QByteArray("<A NAME=\"end\">") << true;
    }
    void linkToNameAnchor()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, anchors);
        QPlainTextEdit *box = open(text);
        // The check itself beeps and shows the message when there is nothing to link to, which is
        // why the log is tested right after the call.
        QCOMPARE(nameAnchorsToLinkTo(), anchors);
        if (anchors) {
            QVERIFY(ui().log.isEmpty());
        } else {
            QCOMPARE(ui().log, QStringList({"beep", "msgbox Name anchor error"}));
            QCOMPARE(ui().lastMessage().icon, MsgIcon::Exclamation);
            QCOMPARE(ui().lastMessage().buttons, MsgButtons::OK);
            QCOMPARE(ui().lastMessage().text, QString("There are no name anchors to link with in this document."));
        }

        // The dialog's row, once its factory asks first: shown modal only
        // when there is something to link to, with abortFormLoad cleared.
        ui().clearRecords();
        const DialogCommand *row = dialogCommand("mnuInsert_Link_LinkToName");
        QVERIFY(row);
        // Copies the real table row and swaps in the probe factory, keeping the item, form, mode
        // and clearsAbortFormLoad flag.
        const DialogCommand withFactory{row->item, row->form, namedLinksIfAnchors, row->mode,
                                        row->clearsAbortFormLoad};
        abortFormLoad = true;
        openDialog(withFactory, w);
        QCOMPARE(ui().modalShown, anchors ? QStringList({"namedLinks"}) : QStringList());
        // Without anchors the factory's own check shows the message once more and no dialog
        // appears; with anchors no message appears at all.
        QCOMPARE(ui().messages.size(), anchors ? 0 : 1);
        QCOMPARE(box->toPlainText(), QString::fromUtf8(text));
    }

    // Each row sets options in the "User" settings section, optionally starts from an untitled
    // document, and gives the HREF the link should get.
    void linkToFile_data()
    {
        QTest::addColumn<QStringList>("settings");  // key=value of section User
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<QString>("target");        // "<dir>" for the test's folder
        // From site/pages/doc.html the picture in site/pics is reached as "../pics/Photo.PNG".
        QTest::newRow("relative") << QStringList() << false << "../pics/Photo.PNG";
        QTest::newRow("relative, lower case") << QStringList({"LCase=True"}) << false << "../pics/photo.png";
        QTest::newRow("full path") << QStringList({"relPath=False"}) << false << "<dir>/site/pics/Photo.PNG";
        // An untitled document has no folder to be relative to, so the full path is used even with
        // default settings.
        QTest::newRow("untitled: full path") << QStringList() << true << "<dir>/site/pics/Photo.PNG";
    }
    void linkToFile()
    {
        QFETCH(QStringList, settings);
        QFETCH(bool, untitled);
        QFETCH(QString, target);
        for (const QString &setting : settings)
            SettingsStore::saveSetting("User", setting.section('=', 0, 0), setting.section('=', 1));
        // DFilter is stored as text and turns up as the dialog's filter index 2.
        SettingsStore::saveSetting("User", "DFilter", "2");
        QVERIFY(QDir(f.dir.path()).mkpath("site/pages") && QDir(f.dir.path()).mkpath("site/pics"));
        const QString picture = f.write("site/pics/Photo.PNG", "png");
        QPlainTextEdit *box = nullptr;
        if (untitled) {
            // Opening a template with the second argument true gives an "Untitled 1" window, so
            // its selection and records are set up by hand here.
            QVERIFY(w->fileOpen(f.write("site/pages/template.tpl", "one two three"), true));
            w->enableMenuItems();
            box = w->activeSourceBox();
            QCOMPARE(w->MDIClient->activeSubWindow()->windowTitle(), QString("Untitled 1"));
            select(box, 4, 3);
            ui().clearRecords();
        } else {
            box = open("one two three", 4, 3, "site/pages/doc.html");
        }
        // A starting folder other than the picture's folder shows both that the dialog starts from
        // lastDirectory and that a chosen file moves it.
        lastDirectory = "/somewhere/else";
        ui().answerFiles({picture});
        w->action("mnuRClick_Link_system")->trigger();

        target.replace("<dir>", f.dir.path());
        QCOMPARE(box->toPlainText(), "one <A HREF=\"" + target + "\">two</A> three");
        QCOMPARE(ui().fileDialogs.size(), 1);
        const FileDialogRequest &asked = ui().fileDialogs.first();
        QCOMPARE(asked.kind, FileDialogKind::Open);
        QCOMPARE(asked.title, QString("Link to file on this system."));
        QCOMPARE(asked.initDir, QString("/somewhere/else"));
        QVERIFY(asked.fileMustExist);
        QVERIFY(!asked.multiSelect);
        QCOMPARE(asked.filterIndex, 2);  // DFilter counts from 0 as the dialog's entries do here
        QCOMPARE(asked.fileName, QString());
        // After a chosen file lastDirectory is the folder holding that file.
        QCOMPARE(lastDirectory, f.dir.filePath("site/pics"));
        QVERIFY(box->hasFocus());

        // Cancelled: no link, and the next dialog starts where this one did.
        select(box, 0, 3);
        ui().clearRecords();
        // The cancelled dialog leaves lastDirectory where the successful one left it.
        ui().cancelFileDialog();
        w->action("mnuInsert_Link_system")->trigger();
        QCOMPARE(box->toPlainText(), "one <A HREF=\"" + target + "\">two</A> three");
        QCOMPARE(lastDirectory, f.dir.filePath("site/pics"));
        QCOMPARE(ui().log, QStringList({"file Link to file on this system."}));
    }

    // Whole-document stripping ignores the selection; the selection version only removes tags
    // lying entirely inside it.
    void stripTags_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        const QString page = "<P>one <B>two</B></P>\n<I>x</I>";
        QTest::newRow("whole document") << "mnuTools_StripTags" << 0 << 0 << "one two\nx";
        QTest::newRow("whole document, whatever is selected") << "mnuTools_StripTags" << 4 << 3 << "one two\nx";
        // 7 to 17 covers "<B>two</B>", so both tags go and the <P> pair outside stays.
        QTest::newRow("within the selection") << "mnuEdit_StripSel" << 7 << 10 << "<P>one two</P>\n<I>x</I>";
        // 7 to 16 stops one character short of the ">" of "</B>", so only "<B>" is removed.
        QTest::newRow("a tag reaching out of the selection stays")
            << "mnuEdit_StripSel" << 7 << 9 << "<P>one two</B></P>\n<I>x</I>";
    }
    void stripTags()
    {
        QFETCH(QString, item);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, text);
        const QString page = "<P>one <B>two</B></P>\n<I>x</I>";
        QPlainTextEdit *box = open(page.toUtf8(), start, length);
        w->action(item)->trigger();
        QCOMPARE(box->toPlainText(), text);
        QVERIFY(ui().log.isEmpty());
        // The window has to be enabled again once the command is done.
        QVERIFY(w->isEnabled());
        // One undo step brings the whole text back.
        box->undo();
        QCOMPARE(box->toPlainText(), page);
        // Undo being unavailable after one step shows the whole stripping was recorded as a single
        // step.
        QVERIFY(!box->document()->isUndoAvailable());
    }

    // Combo1 gives headings, Combo2 font faces and Combo3 font sizes; each wraps the selection and
    // goes back to its placeholder entry.
    void comboBar()
    {
        QPlainTextEdit *box = open("one two three", 4, 3);
        pick(w->Combo1, 3);
        QCOMPARE(box->toPlainText(), QString("one <H3>two</H3> three"));
        // Going back to entry 0 is what lets the same heading be chosen a second time and still
        // count as a change.
        QCOMPARE(w->Combo1->currentIndex(), 0);
        QCOMPARE(w->Combo1->currentText(), QString("Head"));
        QVERIFY(box->hasFocus());
        // The same entry again inserts again; the placeholder inserts nothing.
        pick(w->Combo1, 3);
        QCOMPARE(box->toPlainText(), QString("one <H3><H3>two</H3></H3> three"));
        pick(w->Combo1, 0);
        QCOMPARE(box->toPlainText(), QString("one <H3><H3>two</H3></H3> three"));

        // The heading commands left no selection behind, so "one" is selected again before using
        // the font combo.
        select(box, 0, 3);
        // The face name is read from the combo itself rather than written into the test.
        const QString font = w->Combo2->itemText(1);
        pick(w->Combo2, 1);
        QCOMPARE(box->toPlainText(), "<FONT FACE=\"" + font + "\">one</FONT> <H3><H3>two</H3></H3> three");
        QCOMPARE(w->Combo2->currentIndex(), 0);

        box->setPlainText("x");
        select(box, 0, 1);
        pick(w->Combo3, 9);
        // Entry 9 gives size "+2", and the wrapped text stays selected, which is why entry 0 below
        // wraps the whole of it in "-7".
        QCOMPARE(box->toPlainText(), QString("<FONT SIZE=\"+2\">x</FONT>"));
        QCOMPARE(w->Combo3->currentText(), QString("(Size)"));
        pick(w->Combo3, 0);
        QCOMPARE(box->toPlainText(), QString("<FONT SIZE=\"-7\"><FONT SIZE=\"+2\">x</FONT></FONT>"));
        // Entry 7 adds nothing, just like picking the placeholder.
        pick(w->Combo3, 7);
        QCOMPARE(box->toPlainText(), QString("<FONT SIZE=\"-7\"><FONT SIZE=\"+2\">x</FONT></FONT>"));
        QVERIFY(ui().log.isEmpty());
    }

    // Putting a combo back on its placeholder runs nothing, nor does a
    // choice made by the program.
    void placeholderResetRunsNothing()
    {
        QPlainTextEdit *box = open("one two three", 4, 3);
        // contentsChange counts edits to the document, so a command that wrote even an empty
        // change would be seen.
        QSignalSpy changes(box->document(), &QTextDocument::contentsChange);
        pick(w->Combo1, 2);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box->toPlainText(), QString("one <H2>two</H2> three"));
        for (QComboBox *combo : {w->Combo1, w->Combo2, w->Combo3, w->Combo4})
            combo->setCurrentIndex(2);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box->toPlainText(), QString("one <H2>two</H2> three"));
    }

    void userStrings()
    {
        // Sorted below the placeholder, whatever sorts before it.
        QStringList entries;
        for (int i = 0; i < w->Combo4->count(); ++i)
            entries << w->Combo4->itemText(i);
        // Entries appear in sorted order after the placeholder even though they were saved as
        // zeta, Alpha, !sig.
        QCOMPARE(entries, QStringList({"(User Strings)", "!sig", "Alpha", "zeta"}));
        QCOMPARE(w->Combo4->currentIndex(), 0);
        // The list of loaded strings holds exactly the three saved in init(), and the placeholder
        // is not counted.
        QCOMPARE(::userStrings.size(), 3);

        QPlainTextEdit *box = open("one two three", 4, 3);
        pick(w->Combo4, 2);
        // "Alpha" replaces the selected "two", and its CR LF comes out as one line break.
        QCOMPARE(box->toPlainText(), QString("one line one\nline two three"));
        QCOMPARE(w->Combo4->currentIndex(), 0);
        QVERIFY(box->hasFocus());
        pick(w->Combo4, 1);
        // The caret sat after the earlier insert with nothing selected, so "Regards" goes straight
        // after "line two".
        QCOMPARE(box->toPlainText(), QString("one line one\nline twoRegards three"));
        pick(w->Combo4, 0);
        QCOMPARE(box->toPlainText(), QString("one line one\nline twoRegards three"));
        QVERIFY(ui().log.isEmpty());

        // A label added later takes its place; one without a text is an
        // error that inserts nothing.
        w->Combo4->addItem("Beta");
        QCOMPARE(w->Combo4->itemText(3), QString("Beta"));
        pick(w->Combo4, 3);
        QCOMPARE(box->toPlainText(), QString("one line one\nline twoRegards three"));
        // Choosing it beeps and shows an error box, inserts nothing, and still puts the combo back
        // on its placeholder.
        QCOMPARE(ui().log, QStringList({"beep", "msgbox Application Error"}));
        QCOMPARE(w->Combo4->currentIndex(), 0);
    }
};

// Creates the application object the window needs and runs every private slot as a test, calling
// init() before each one and cleanup() after.
QTEST_MAIN(TestInlineCommands)
#include "test_inline_commands.moc"
