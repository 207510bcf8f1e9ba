/*
 * Tests the Special Characters and Tags palettes through the main window fixture, and tests the
 * tags-file helpers directly. The pure helpers are checked with data-driven rows. The window tests
 * write tags.txt with writeTags(), open a document with open(), and trigger menu items or toolbar
 * buttons on w. They then fetch the palette by name through loaded() and compare list rows,
 * document text, selection, focus and the paired View item and toolbar switch. init() builds the
 * fixture before each test and cleanup() tears it down and deletes tags.txt, so each test starts
 * with no tags file. A small TLForm subclass plays the Table Wizard, so the palettes can be shown
 * modally against its cell box while scripted fixture drivers act inside the modal loop.
 */
#include "CDocument.h"
#include "Common.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "SourceBox.h"
#include "TLForm.h"
#include "TagsFile.h"
#include "specialCharacterInsertion.h"
#include "tags.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The Table Wizard as far as the palettes see it: a loaded window of that
// name with its cell box.
class StandInTableWizard : public TLForm {
public:
    // Only the object names matter here: frmTableWiz for the form, txtCellText for its box. The
    // box is created with this form as its Qt parent, so it is deleted with the form.
    explicit StandInTableWizard(QWidget *owner) : TLForm(owner)
    {
        setObjectName("frmTableWiz");
        txtCellText = new SourceBox(this);
        txtCellText->setObjectName("txtCellText");
    }
    SourceBox *txtCellText;

protected:
    // Loading passes frmTableWiz to setCurrentWindow and unloading passes editWindow back, so the
    // wizard is current only between loadForm() and unloadForm() in the tests below.
    void Form_Load() override { setCurrentWindow("frmTableWiz"); }
    void Form_Unload() override { setCurrentWindow("editWindow"); }
};

// Joins the column texts of each top-level row with '|', so cells "<B>", "</B>", "Bold" give
// "<B>|</B>|Bold". Child items are not visited, and an empty list gives an empty result.
QStringList rowsOf(QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        for (int c = 0; c < list->columnCount(); ++c)
            columns << list->topLevelItem(i)->text(c);
        rows << columns.join('|');
    }
    return rows;
}

// Places the cursor at start, then moves it to start + length with the anchor kept. select(box, 5,
// 3) on "Fish and chips" selects "and", and length 0 only places the caret at start.
void select(QPlainTextEdit *box, int start, int length)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// The current item is the row the palettes' Insert buttons act on in these tests. A row past the
// end gives a null item and so clears the current row.
void selectRow(QTreeWidget *list, int row)
{
    list->setCurrentItem(list->topLevelItem(row));
}

} // namespace

class TestPalettes : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's pointer rather than a copy, so it follows f.w whenever setUp()
    // creates a new main window.
    MDIForm1 *&w = f.w;

    // Every window test opens its text under the same name, page.html.
    QPlainTextEdit *open(const QByteArray &text) { return f.openText("page.html", text); }
    // Written into the fixture's folder; cleanup() removes it, so missingTagsFile sees no file
    // unless a test writes one.
    void writeTags(const QByteArray &bytes) { f.write("tags.txt", bytes); }

    template <typename Palette>
    Palette *loaded(const char *name)
    {
        // Gives null both when no form of that name is loaded and when the loaded form is not of
        // class Palette.
        return qobject_cast<Palette *>(TLForm::loadedForm(name));
    }

    // The View item and the main toolbar's button of a palette.
    QPair<bool, bool> switchOf(const char *item, const char *button)
    {
        // first is the View item's checked state and second the toolbar button's. The tests
        // compare against {true,true} or {false,false}, so the two must always agree.
        return {w->action(item)->isChecked(), w->button("Toolbar1", button)->isChecked()};
    }

private slots:
    void init() { f.setUp(); }
    void cleanup()
    {
        f.tearDown();
        // Deleted after tearDown() so no tags file leaks into the next test.
        QFile::remove(f.dir.filePath("tags.txt"));
    }

    // ---- The tags file, without windows ----

    void tagLines_data()
    {
        // Each row gives a line and the three fields splitTagLine should return: open tag, close
        // tag, description.
        QTest::addColumn<QString>("line");
        // The rows show splitting at the first two commas only, with blanks and quotes kept as
        // they are. A line with fewer than two commas, or an empty line, must give no tag.
        QTest::addColumn<QStringList>("fields");  // empty: no tag

        QTest::newRow("line break") << "<BR>,(n/a),Line break" << QStringList{"<BR>", "(n/a)", "Line break"};
        QTest::newRow("commas in the description")
            << "<B>,</B>,Bold, strong text" << QStringList{"<B>", "</B>", "Bold, strong text"};
        QTest::newRow("blanks kept") << " <I> , </I> ,  x " << QStringList{" <I> ", " </I> ", "  x "};
        QTest::newRow("empty fields") << ",," << QStringList{"", "", ""};
        QTest::newRow("empty description") << "<P>,</P>," << QStringList{"<P>", "</P>", ""};
        QTest::newRow("quotes kept") << "\"<Q>\",</Q>,q" << QStringList{"\"<Q>\"", "</Q>", "q"};
        QTest::newRow("one comma") << "<HR>,(n/a)" << QStringList{};
        QTest::newRow("no comma") << "<HR>" << QStringList{};
        QTest::newRow("empty line") << "" << QStringList{};
    }

    void tagLines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        const std::optional<TagLine> tag = splitTagLine(line);
        // Rows expecting no tag only check that nothing came back.
        if (fields.isEmpty()) {
            QVERIFY(!tag);
            return;
        }
        QVERIFY(tag);
        QCOMPARE(QStringList({tag->openTag, tag->closeTag, tag->description}), fields);
    }

    void fileLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // The rows show a split on LF with one trailing break dropped. "a,b,c\n\n" gives "a,b,c"
        // plus one empty line, and empty text gives no lines at all.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("final break") << "a,b,c\nd,e,f\n" << QStringList{"a,b,c", "d,e,f"};
        QTest::newRow("no final break") << "a,b,c\nd,e,f" << QStringList{"a,b,c", "d,e,f"};
        QTest::newRow("empty line inside") << "a,b,c\n\nd,e,f\n" << QStringList{"a,b,c", "", "d,e,f"};
        QTest::newRow("two final breaks") << "a,b,c\n\n" << QStringList{"a,b,c", ""};
    }

    void fileLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(tagFileLines(text), lines);
    }

    void closingTags_data()
    {
        // Only the exact lower-case "(n/a)" means no closing tag. Capitals or a leading blank are
        // appended literally, and an empty field appends nothing.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("wrapped");  // "Hello" with the tag <X> around it
        QTest::newRow("none") << "(n/a)" << "<X>Hello";
        QTest::newRow("capitals") << "(N/A)" << "<X>Hello(N/A)";
        QTest::newRow("blank before") << " (n/a)" << "<X>Hello (n/a)";
        QTest::newRow("a tag") << "</X>" << "<X>Hello</X>";
        QTest::newRow("empty") << "" << "<X>Hello";
    }

    void closingTags()
    {
        QFETCH(QString, field);
        QFETCH(QString, wrapped);
        QCOMPARE(wrapInTag("<X>", "Hello", field), wrapped);
        // closingTag has a value for every field except the exact "(n/a)", including the empty
        // field.
        QCOMPARE(closingTag(field).has_value(), field != "(n/a)");
    }

    void shippedTagsFileLoads()
    {
        // The source folder comes from the TAGLOOM_TEST_SOURCE_DIR environment variable. If it is
        // unset the path becomes "/data/tags.txt" and the open check fails.
        QFile file(QString::fromLocal8Bit(qgetenv("TAGLOOM_TEST_SOURCE_DIR")) + "/data/tags.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // CR LF becomes LF before splitting, because the fileLines rows only cover LF breaks. The
        // bytes are read as UTF-8.
        const QStringList lines = tagFileLines(QString::fromUtf8(file.readAll()).replace("\r\n", "\n"));
        QVERIFY(lines.size() > 40);
        // Every line must split, so an empty line anywhere in the shipped file would fail here, as
        // the "empty line" row shows.
        for (const QString &line : lines)
            QVERIFY2(splitTagLine(line), qPrintable(line));
        QVERIFY(lines.contains("<BR>,(n/a),Line break"));
        QVERIFY(lines.contains("<B>,</B>,Bold text"));
    }

    // ---- Special Characters ----

    void specialCharactersListsTheTable()
    {
        open("x");
        // The menu item loads the palette modelessly as a child of the main window, as the parent
        // check below confirms.
        w->action("mnuInsert_SpecialChars")->trigger();
        auto *palette = loaded<specialCharacterInsertion>("specialCharacterInsertion");
        QVERIFY(palette);
        QVERIFY(palette->isVisible());
        QCOMPARE(palette->windowTitle(), QStringLiteral("Special Characters"));
        QCOMPARE(palette->parentWidget(), w);
        QTreeWidget *list = palette->lstSpecChars;
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Character"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("HTML Value"));
        const QStringList rows = rowsOf(list);
        // Seventy entries. The first, row 66 and the last are spot checks of the order, and later
        // tests rely on rows 64, 66 and 68.
        QCOMPARE(rows.size(), 70);
        QCOMPARE(rows.first(), QString::fromUtf8("\xC3\x80|&Agrave;"));
        QCOMPARE(rows.at(66), QStringLiteral(" |&nbsp;"));
        QCOMPARE(rows.last(), QStringLiteral("TM|&trade;"));
        // The first row is current on opening, so Insert works before any click.
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QCOMPARE(QStringList({palette->cmdInsert->text(), palette->cmdClose->text(), palette->cmdHelp->text()}),
                 QStringList({"&Insert", "&Close", "&Help"}));
    }

    // The entity replaces the selection and the document gets the focus;
    // the palette stays open.
    void specialCharacterReplacesTheSelection()
    {
        QPlainTextEdit *box = open("Fish and chips");
        // Selects "and", offsets 5 to 8.
        select(box, 5, 3);
        w->action("mnuInsert_SpecialChars")->trigger();
        auto *palette = loaded<specialCharacterInsertion>("specialCharacterInsertion");
        selectRow(palette->lstSpecChars, 64);
        palette->cmdInsert->click();
        QCOMPARE(box->toPlainText(), QStringLiteral("Fish &amp; chips"));
        // The caret lands after the entity: 5 + length of "&amp;" (5) = 10.
        QCOMPARE(box->textCursor().position(), 10);
        QCOMPARE(w->focusWidget(), box);

        // A double click on a row does the same.
        selectRow(palette->lstSpecChars, 68);
        // Emitting itemActivated directly runs the double-click path without mouse events. Row 68
        // inserts "&copy;" at caret 10, right after "&amp;".
        emit palette->lstSpecChars->itemActivated(palette->lstSpecChars->topLevelItem(68), 0);
        QCOMPARE(box->toPlainText(), QStringLiteral("Fish &amp;&copy; chips"));
        // Both insertions leave the palette loaded and raise no message.
        QVERIFY(loaded<specialCharacterInsertion>("specialCharacterInsertion"));
        QVERIFY(f.ui().messages.isEmpty());
    }

    // The item, the button and the palette are always in step, whichever
    // of them is used and however the palette closes.
    void switchesFollowThePalette()
    {
        open("x");
        const char *item = "mnuInsert_SpecialChars";
        const char *button = "Special Chars";
        const QPair<bool, bool> on{true, true}, off{false, false};

        // Each trigger toggles the palette. The first loads it and checks both switches, the
        // second unloads it and clears them.
        w->action(item)->trigger();
        QCOMPARE(switchOf(item, button), on);
        w->action(item)->trigger();
        QCOMPARE(switchOf(item, button), off);
        QVERIFY(!TLForm::loadedForm("specialCharacterInsertion"));

        w->button("Toolbar1", button)->trigger();
        QCOMPARE(switchOf(item, button), on);
        QVERIFY(TLForm::loadedForm("specialCharacterInsertion"));
        w->button("Toolbar1", button)->trigger();
        QCOMPARE(switchOf(item, button), off);

        w->action(item)->trigger();
        // Closing through the Close button or through close() must also release both switches.
        loaded<specialCharacterInsertion>("specialCharacterInsertion")->cmdClose->click();
        QCOMPARE(switchOf(item, button), off);

        w->action(item)->trigger();
        loaded<specialCharacterInsertion>("specialCharacterInsertion")->close();
        QCOMPARE(switchOf(item, button), off);
        QVERIFY(!TLForm::loadedForm("specialCharacterInsertion"));

        // The last document closing closes both palettes.
        writeTags("<B>,</B>,Bold\r\n");
        w->action(item)->trigger();
        w->action("mnuInsert_Tags")->trigger();
        QCOMPARE(switchOf("mnuInsert_Tags", "Tags"), on);
        // Closing the only open document unloads both palettes and clears both pairs of switches.
        w->action("mnuFile_Close")->trigger();
        QCOMPARE(switchOf(item, button), off);
        QCOMPARE(switchOf("mnuInsert_Tags", "Tags"), off);
        QVERIFY(!TLForm::loadedForm("specialCharacterInsertion"));
        QVERIFY(!TLForm::loadedForm("tags"));
    }

    // The tool windows close with the last document without a word: none
    // reaches for the closing document's box.
    void lastDocumentClosesTheToolWindowsQuietly()
    {
        writeTags("<B>,</B>,Bold\r\n");
        // A script file in a Scripts folder next to the tags file is present before the Scripts
        // window opens.
        QDir(f.dir.path()).mkpath("Scripts");
        f.write("Scripts/hello.js", "alert('hello');\r\n");
        open("x");
        const QStringList windows = {"tags", "specialCharacterInsertion", "linkman", "frmScripts"};
        for (const char *item : {"mnuInsert_Tags", "mnuInsert_SpecialChars", "mnuInsert_Links", "mnuInsert_Scripts"})
            w->action(item)->trigger();
        for (const QString &name : windows)
            QVERIFY2(TLForm::loadedForm(name), qPrintable(name));
        w->action("mnuFile_Close")->trigger();
        for (const QString &name : windows)
            QVERIFY2(!TLForm::loadedForm(name), qPrintable(name));
        // An empty fixture log means no beep and no message box was recorded while the windows
        // closed.
        QCOMPARE(f.ui().log, QStringList());
    }

    // ---- Tags ----

    void tagsListTheFile()
    {
        // Latin-1, CR LF, commas in descriptions, empty fields.
        writeTags("<B>,</B>,Bold, strong text\r\n<BR>,(n/a),Line break\r\n,,\r\n<P>,</P>,Absatz \xE4\r\n");
        // The written bytes hold a Latin-1 byte, CR LF ends, a comma inside a description and an
        // all-empty line.
        open("x");
        w->action("mnuInsert_Tags")->trigger();
        auto *palette = loaded<tags>("tags");
        QVERIFY(palette && palette->isVisible());
        QCOMPARE(palette->windowTitle(), QStringLiteral("Tags"));
        QTreeWidget *list = palette->ListView1;
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Open Tag"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Close Tag"));
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Description"));
        // The Latin-1 byte is expected back as its Unicode character, written here in UTF-8. No CR
        // is left on the descriptions, and ",," stays a row of three empty cells.
        QCOMPARE(rowsOf(list), QStringList({"<B>|</B>|Bold, strong text", "<BR>|(n/a)|Line break", "||",
                                            QString::fromUtf8("<P>|</P>|Absatz \xC3\xA4")}));
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        // frmDivider must exist on the loaded Tags palette.
        QVERIFY(palette->frmDivider);
        QCOMPARE(switchOf("mnuInsert_Tags", "Tags"), qMakePair(true, true));
    }

    void tagsWrapTheSelection_data()
    {
        QTest::addColumn<QByteArray>("line");
        // All rows start from "Say Hello" with the selection at offset 4, so length 5 selects
        // "Hello" and length 0 is a bare caret.
        QTest::addColumn<int>("length");  // of the selection of "Hello" in "Say Hello"
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");

        // After wrapping, the selection covers the whole wrapped text: 3 + 5 + 4 = 12 characters
        // from offset 4.
        QTest::newRow("wrapped") << QByteArray("<B>,</B>,Bold") << 5 << "Say <B>Hello</B>" << 4 << 12;
        // "(n/a)" adds only the open tag, and the selection spans it plus the text: 4 + 5 = 9.
        QTest::newRow("no closing tag") << QByteArray("<BR>,(n/a),Line break") << 5 << "Say <BR>Hello" << 4 << 9;
        // "(N/A)" is taken literally and appended: 4 + 5 + 5 = 14.
        QTest::newRow("closing field in capitals") << QByteArray("<BR>,(N/A),x") << 5 << "Say <BR>Hello(N/A)" << 4
                                                   << 14;
        // With no selection both tags go in at the caret and the caret moves past them: 4 + length
        // of "<B></B>" (7) = 11.
        QTest::newRow("at the caret") << QByteArray("<B>,</B>,Bold") << 0 << "Say <B></B>Hello" << 11 << 0;
        QTest::newRow("no closing tag at the caret") << QByteArray("<BR>,(n/a),x") << 0 << "Say <BR>Hello" << 8 << 0;
    }

    void tagsWrapTheSelection()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        writeTags(line + "\r\n");
        QPlainTextEdit *box = open("Say Hello");
        select(box, 4, length);
        w->action("mnuInsert_Tags")->trigger();
        auto *palette = loaded<tags>("tags");
        palette->cmdInsert->click();
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(box->textCursor().selectionStart(), selStart);
        QCOMPARE(box->textCursor().selectionEnd() - box->textCursor().selectionStart(), selLength);
        // After Insert the Tags palette keeps focus in its own list.
        QCOMPARE(palette->focusWidget(), palette->ListView1);
    }

    void missingTagsFile()
    {
        open("x");
        w->action("mnuInsert_Tags")->trigger();
        // No tags.txt exists here, so the palette is not loaded and a beep comes before the
        // critical message.
        QVERIFY(!TLForm::loadedForm("tags"));
        QCOMPARE(f.ui().log, QStringList({"beep", "msgbox Tags file missing"}));
        const MessageRequest &message = f.ui().lastMessage();
        QCOMPARE(message.icon, MsgIcon::Critical);
        QCOMPARE(message.text, QStringLiteral("The file tags.txt does not exist.\r\nPlease restore from backup, "
                                              "re-install, or visit the home page and download a new copy."));
        QCOMPARE(switchOf("mnuInsert_Tags", "Tags"), qMakePair(false, false));
        // The global abortFormLoad must not stay set after the refused load.
        QVERIFY(!abortFormLoad);
    }

    // A line without its two commas stops the palette from opening.
    void lineWithOneCommaFailsTheLoad()
    {
        writeTags("<B>,</B>,Bold\r\n<HR>,(n/a)\r\n<I>,</I>,Italic\r\n");
        open("x");
        w->action("mnuInsert_Tags")->trigger();
        QVERIFY(!TLForm::loadedForm("tags"));
        // A single bad middle line rejects the whole file, and the message is the generic load
        // error rather than the missing-file one.
        QCOMPARE(f.ui().log, QStringList({"beep", "msgbox Load error"}));
        QCOMPARE(f.ui().lastMessage().text, QStringLiteral("An error occurred while loading the form"));
        QCOMPARE(switchOf("mnuInsert_Tags", "Tags"), qMakePair(false, false));
        QVERIFY(!abortFormLoad);
    }

    // An empty file opens an empty list; Insert then does nothing.
    void emptyTagsFile()
    {
        writeTags("");
        QPlainTextEdit *box = open("Say Hello");
        w->action("mnuInsert_Tags")->trigger();
        auto *palette = loaded<tags>("tags");
        QVERIFY(palette);
        QCOMPARE(palette->ListView1->topLevelItemCount(), 0);
        // With no rows there is no current item. Insert leaves the text alone, raises no message
        // and keeps the palette open.
        palette->cmdInsert->click();
        QCOMPARE(box->toPlainText(), QStringLiteral("Say Hello"));
        QVERIFY(f.ui().messages.isEmpty());
        QVERIFY(loaded<tags>("tags"));
    }

    // ---- The keyboard and the columns ----

    // A double click puts the row into the document and hands it the
    // keyboard: the main window active, the source box focused, so the
    // next keys typed land in the document.
    void doubleClickHandsTheDocumentTheKeyboard_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        // Row 64 inserts "&amp;", and tags row 1 is <BR> with (n/a), so only "<BR>" goes in. The
        // typed "ok" then follows at the caret between the two blanks.
        QTest::newRow("special characters") << "specialCharacterInsertion" << 64 << "Fish &amp;ok chips";
        QTest::newRow("tags") << "tags" << 1 << "Fish <BR>ok chips";
    }
    void doubleClickHandsTheDocumentTheKeyboard()
    {
        QFETCH(QString, palette);
        QFETCH(int, row);
        QFETCH(QString, text);
        writeTags("<B>,</B>,Bold\r\n<BR>,(n/a),Line break\r\n");
        QPlainTextEdit *box = open("Fish  chips");
        select(box, 5, 0);
        w->action(palette == QLatin1String("tags") ? "mnuInsert_Tags" : "mnuInsert_SpecialChars")->trigger();
        // Both palettes are PaletteForms, so the same steps drive either one.
        auto *form = qobject_cast<PaletteForm *>(TLForm::loadedForm(palette));
        QVERIFY(form);
        // The window system's word that the palette is active.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), form);
        auto *list = form->findChild<QTreeWidget *>();
        // Scrolling first brings the row, for example row 64 of the long character table, into the
        // viewport so its rectangle can be clicked.
        list->scrollToItem(list->topLevelItem(row));
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        // A single click makes the row current before the double click, as a user's would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        // After the double click the main window must be active and the source box focused, so
        // typeText sends "ok" into the document right after the insertion.
        QCOMPARE(QApplication::activeWindow(), w);
        QCOMPARE(QApplication::focusWidget(), box);
        typeText("ok");
        QCOMPARE(box->toPlainText(), text);
        QVERIFY(TLForm::loadedForm(palette));
        QVERIFY(f.ui().messages.isEmpty());
    }

    // Insert in the Tags palette leaves the keyboard in its list.
    void tagsInsertKeepsTheKeyboard()
    {
        writeTags("<B>,</B>,Bold\r\n");
        QPlainTextEdit *box = open("Say Hello");
        w->action("mnuInsert_Tags")->trigger();
        auto *palette = loaded<tags>("tags");
        // The window system's word that the palette is active.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), palette);
        // A real mouse click rather than click(), so focus moves through the button the way a
        // user's click moves it.
        QTest::mouseClick(palette->cmdInsert, Qt::LeftButton);
        QCoreApplication::processEvents();
        // With no selection the tags go in at the caret, which sits at the start of the freshly
        // opened text.
        QCOMPARE(box->toPlainText(), QStringLiteral("<B></B>Say Hello"));
        QCOMPARE(QApplication::activeWindow(), palette);
        QCOMPARE(QApplication::focusWidget(), palette->ListView1);
    }

    // Each column is as wide as its widest text and its header, and the
    // palette shows them all side by side.
    void columnsShowTheirWholeTexts_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::newRow("special characters") << "specialCharacterInsertion";
        QTest::newRow("tags") << "tags";
    }
    void columnsShowTheirWholeTexts()
    {
        QFETCH(QString, palette);
        // Long descriptions make the Tags description column far wider than its header. The
        // character table has only short texts.
        writeTags("<BLOCKQUOTE>,</BLOCKQUOTE>,Long quotation, set apart from the text as a block\r\n"
                  "<B>,</B>,Bold\r\n<ADDRESS>,</ADDRESS>,Contact information of the author of the page\r\n");
        open("x");
        w->action(palette == QLatin1String("tags") ? "mnuInsert_Tags" : "mnuInsert_SpecialChars")->trigger();
        auto *form = qobject_cast<PaletteForm *>(TLForm::loadedForm(palette));
        QVERIFY(form && form->isVisible());
        QCoreApplication::processEvents();
        auto *list = form->findChild<QTreeWidget *>();
        const QFontMetrics metrics(list->font());
        for (int column = 0; column < list->columnCount(); ++column) {
            // A column needs the larger of its header text in the header font and its widest cell
            // in the list font. The column must be strictly wider than that, leaving room for
            // padding.
            int widest = QFontMetrics(list->header()->font()).horizontalAdvance(list->headerItem()->text(column));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                widest = qMax(widest, metrics.horizontalAdvance(list->topLevelItem(i)->text(column)));
            QVERIFY2(list->columnWidth(column) > widest, qPrintable(list->headerItem()->text(column)));
        }
        // The total header length fitting the viewport means every column shows side by side, with
        // no horizontal scrollbar.
        QVERIFY(list->header()->length() <= list->viewport()->width());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        // The user may make it larger.
        QCOMPARE(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(form->layout()->sizeConstraint() != QLayout::SetFixedSize);
    }

    // ---- The Table Wizard's cell box ----

    void cellBoxTakesTheInsertions()
    {
        writeTags("<B>,</B>,Bold, strong text\r\n<BR>,(n/a),Line break\r\n");
        QPlainTextEdit *document = open("Document text");
        auto *wizard = new StandInTableWizard(w);
        // With the wizard loaded, the palettes shown through showForTableWizard edit txtCellText.
        // The document's text is checked unchanged at the end.
        wizard->loadForm();
        wizard->txtCellText->setPlainText("Say Hello");
        select(wizard->txtCellText, 4, 5);

        // Special Characters, the space entry.
        f.ui().modalDrivers.push_back([](QDialog *dialog) {
            auto *palette = qobject_cast<specialCharacterInsertion *>(dialog);
            QVERIFY(palette);
            selectRow(palette->lstSpecChars, 66);
            palette->cmdInsert->click();
            palette->cmdClose->click();
        });
        // Row 66 has the HTML value "&nbsp;", which replaces the selected "Hello".
        PaletteForm::showForTableWizard(new specialCharacterInsertion(wizard));
        QCOMPARE(wizard->txtCellText->toPlainText(), QStringLiteral("Say &nbsp;"));

        // Tags around a selection, and without a closing tag.
        select(wizard->txtCellText, 0, 3);
        f.ui().modalDrivers.push_back([](QDialog *dialog) {
            auto *palette = qobject_cast<tags *>(dialog);
            QVERIFY(palette);
            // The first Insert uses row 0 and wraps the selected "Say" in <B> and </B>. The second
            // uses row 1, whose "<BR>" ends up right after the wrapped text, as the expected cell
            // text shows.
            palette->cmdInsert->click();
            selectRow(palette->ListView1, 1);
            palette->cmdInsert->click();
            palette->cmdClose->click();
        });
        PaletteForm::showForTableWizard(new tags(wizard));
        QCOMPARE(wizard->txtCellText->toPlainText(), QStringLiteral("<B>Say</B><BR> &nbsp;"));

        QCOMPARE(f.ui().modalShown, QStringList({"specialCharacterInsertion", "tags"}));
        QCOMPARE(sourceText(document), QStringLiteral("Document text"));
        QVERIFY(f.ui().messages.isEmpty());
        // Modal use through the wizard never checks the Tags switches.
        QCOMPARE(switchOf("mnuInsert_Tags", "Tags"), qMakePair(false, false));
        wizard->unloadForm();
    }

    // A palette open beside the main window is closed, and its switch
    // released, before the wizard opens its own: one palette, no error.
    void wizardTakesOverAnOpenPalette()
    {
        writeTags("<B>,</B>,Bold\r\n");
        open("x");
        w->action("mnuInsert_Tags")->trigger();
        // A QPointer goes null if the modeless palette is deleted, so the check below holds
        // whether it is destroyed or only unloaded.
        QPointer<TLForm> modeless = TLForm::loadedForm("tags");
        QVERIFY(modeless);
        auto *wizard = new StandInTableWizard(w);
        wizard->loadForm();
        // -1 shows the driver never ran. The driver sets it to 0 and counts the loaded tags forms
        // while the modal palette is shown.
        int palettesWhileShown = -1;
        QPair<bool, bool> switchWhileShown{true, true};
        f.ui().modalDrivers.push_back([&](QDialog *dialog) {
            palettesWhileShown = 0;
            for (TLForm *form : TLForm::loadedForms())
                palettesWhileShown += form->objectName() == "tags";
            switchWhileShown = switchOf("mnuInsert_Tags", "Tags");
            // The one loaded tags form is the modal dialog itself, so the modeless palette was
            // already gone when the dialog appeared.
            QCOMPARE(TLForm::loadedForm("tags"), dialog);
            // Rejecting ends the modal palette without inserting anything.
            dialog->reject();
        });
        PaletteForm::showForTableWizard(new tags(wizard));
        QCOMPARE(palettesWhileShown, 1);
        QCOMPARE(switchWhileShown, qMakePair(false, false));
        QVERIFY(!modeless || !modeless->isFormLoaded());
        QVERIFY(!TLForm::loadedForm("tags"));
        QVERIFY(f.ui().messages.isEmpty());
        wizard->unloadForm();
    }

    void helpOpensTheirPages()
    {
        QStringList asked;
        // The hook records the requested file and topic instead of opening a viewer. It is reset
        // with an empty function before the checks, so a failing comparison cannot leave it
        // installed.
        setHelpViewerHook([&](QWidget *, const QString &fileAndTopic) { asked << fileAndTopic; });
        // Both palettes are built on the stack with no document open, and only their Help buttons
        // are used.
        specialCharacterInsertion characters;
        characters.cmdHelp->click();
        tags tagList;
        tagList.cmdHelp->click();
        setHelpViewerHook({});
        // Each request is the help file path, "::/" and the page name, in the order the buttons
        // were clicked.
        QCOMPARE(asked, QStringList({helpFilePath() + "::/30.html", helpFilePath() + "::/32.html"}));
        // Both requested pages must exist under the source tree's help folder, found through the
        // same environment variable as the shipped tags file.
        const QString pages = QString::fromLocal8Bit(qgetenv("TAGLOOM_TEST_SOURCE_DIR")) + "/data/HTML Help/";
        QVERIFY(QFile::exists(pages + "30.html"));
        QVERIFY(QFile::exists(pages + "32.html"));
    }
};

QTEST_MAIN(TestPalettes)
#include "test_palettes.moc"
