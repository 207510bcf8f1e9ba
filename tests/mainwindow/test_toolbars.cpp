// The four toolbars as the user sees them: every button in its place with
// its tooltip, style and picture; what each key runs; the buttons that
// follow their menu items; the view-mode bar's pop-up.

#include "MainWindowFixture.h"
#include "MenuTree.h"
#include "ProgramLauncher.h"
#include "TLForm.h"
#include "ToolbarIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The toolbars as they must be, left to right (top to bottom on the
// view-mode bar): key|tooltip|style at design, "-" for a separator.
const char kExpectedToolbars[] = R"(
Toolbar1|New|New File|plain
Toolbar1|Open|Open File|plain
Toolbar1|Save|Save File|plain
Toolbar1|Save As|Save File As|plain
Toolbar1|Print|Print File|plain
Toolbar1|-
Toolbar1|Find|Find|plain
Toolbar1|findReplace|Find and Replace|plain
Toolbar1|-
Toolbar1|Copy|Copy|plain
Toolbar1|Cut|Cut|plain
Toolbar1|Paste|Paste|plain
Toolbar1|Undo|Undo|plain
Toolbar1|Delete|Delete|plain
Toolbar1|-
Toolbar1|Links|Link Manager|plain
Toolbar1|Image|Image Assistant|plain
Toolbar1|Scripts|Script Assistant|plain
Toolbar1|Table|Table Generator|plain
Toolbar1|Tags|Tags|check
Toolbar1|Special Chars|Special Characters|check
Toolbar1|-
Toolbar1|Format|Format Document|plain
Toolbar1|Quick Format|Quick Text Format|plain
Toolbar1|-
Toolbar1|Center|Center|plain
Toolbar1|Right|Right Align|plain
Toolbar1|-
Toolbar1|Bold|Bold|plain
Toolbar1|Italics|Italics|plain
Toolbar1|Underline|Underline|plain
Toolbar1|-
Toolbar1|BR|Line Break <BR>|plain
Toolbar1|para|Paragraph|plain
Toolbar1|-
Toolbar1|color|Quick Color|drop-down <FONT COLOR=,COLOR=,BGCOLOR=
Toolbar1|-
Toolbar1|About|About|plain
Toolbar1|Exit|Exit|plain
Toolbar2|sp|Scratch Pad|plain
Toolbar2|np|Notepad|plain
Toolbar2|calc|Calculator|plain
Toolbar2|exp|Explorer|plain
Toolbar2|pathglass|Pathglass|plain
Toolbar2|letterfold|Letterfold|plain
Toolbar2|quick_file|Quick File|check pressed
Toolbar2|DocumentAssistant|Document Assistant|check pressed
Toolbar3|form_open|Form method/action|plain
Toolbar3|-
Toolbar3|form_text|Textbox|plain
Toolbar3|form_textarea|Textarea|plain
Toolbar3|form_check|Checkbox|plain
Toolbar3|form_radio|Radio button|plain
Toolbar3|form_select|Select|plain
Toolbar3|form_image|Image|plain
Toolbar3|form_hidden|Hidden|plain
Toolbar3|form_pw|Password|plain
Toolbar3|form_reset|Reset|plain
Toolbar3|form_button|Button|plain
Toolbar3|form_submit|Submit|plain
Toolbar4|Source|Source|group 1 pressed
Toolbar4|Preview|Preview|group 1
Toolbar4|-
Toolbar4|NoVDir|Disable Virtual Directory Mappings|group 2 pressed
Toolbar4|VDir|Enable Virtual Directory Mappings|group 2
Toolbar4|-
)";

// Works out the style column of one row in kExpectedToolbars. The order of the checks matters: a
// grouped action is always reported as "group N", even though it is also checkable, and only then
// are plain check buttons considered. A menu counts as a drop-down only when the button really
// uses MenuButtonPopup; otherwise the action falls through to "plain". Example on Toolbar4: Source
// brings in the first group, giving "group 1 pressed", and NoVDir brings in a new one, giving
// "group 2".
QString describeStyle(QToolBar *bar, QAction *a, QList<QActionGroup *> &groups)
{
    // widgetForAction can hand back a widget that is not a QToolButton. The cast then gives null,
    // and the drop-down branch is skipped for that action.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
    QString style;
    if (a->actionGroup()) {
        // Each group is appended only once, at its first action. indexOf therefore numbers the
        // groups in the order they first appear on the bar, counting from 1.
        if (!groups.contains(a->actionGroup()))
            groups << a->actionGroup();
        // The caller makes a fresh list for each bar, so group numbers start again at 1 on every
        // toolbar.
        style = "group " + QString::number(groups.indexOf(a->actionGroup()) + 1);
    } else if (a->isCheckable()) {
        style = "check";
    } else if (a->menu() && button && button->popupMode() == QToolButton::MenuButtonPopup) {
        QStringList items;
        for (QAction *item : a->menu()->actions())
            items << item->text();
        // The item texts are joined with a bare comma. Toolbar1's color row therefore reads
        // "drop-down <FONT COLOR=,COLOR=,BGCOLOR=".
        style = "drop-down " + items.join(',');
    } else {
        style = "plain";
    }
    // " pressed" is added to any kind of button that is checked. This is how the table records a
    // button's starting state.
    if (a->isChecked())
        style += " pressed";
    return style;
}

// The share of a picture's pixels that show something.
double coverage(const QIcon &icon, const QSize &size)
{
    // Converting to ARGB32 lets qAlpha read a real alpha value whatever format the pixmap came in.
    // The share is taken over the image's own width and height, not over the size that was asked
    // for.
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    // An icon with no picture gives a null image. Returning 0 here makes the test fail the
    // threshold and also avoids dividing by zero.
    if (image.isNull())
        return 0;
    int shown = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            shown += qAlpha(image.pixel(x, y)) > 64;
    // Example: a 24×24 picture has 576 pixels, so passing the 0.12 threshold takes at least 70
    // shown pixels.
    return double(shown) / (image.width() * image.height());
}

// Splits at the first dot only. "Toolbar1.Save As" gives the bar "Toolbar1" and the key "Save As",
// and anything after that first dot stays part of the key.
QAction *keyAction(MDIForm1 &w, const QString &name)
{
    return w.button(name.section('.', 0, 0), name.section('.', 1));
}

} // namespace

// Each slot gets a freshly set-up window from the fixture; the design check builds its own window
// and never loads it.
class TestToolbars : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // This is a reference to the fixture's pointer, not a copy of it. The tests therefore always
    // reach whatever window the latest setUp put there.
    MDIForm1 *&w = f.w;

    ScriptedUi &ui() { return f.ui(); }

    QPlainTextEdit *open(const QByteArray &text, int start = 0, int length = 0)
    {
        // Start 4 with length 3 on "one two three" covers "two". The key rows below expect that
        // word to be the selection.
        return f.openSelected("doc.html", text, start, length);
    }

private slots:
    void initTestCase()
    {
        // The desktop's icon theme, as the editor finds it in a session.
        QIcon::setThemeSearchPaths({"/usr/share/icons"});
        QIcon::setThemeName("Adwaita");
    }
    // Every slot starts from a new window and ends with it torn down, so state set by one test
    // never reaches the next.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // Builds one row per button in the exact key|tooltip|style form of kExpectedToolbars and
    // compares the whole list. Order, separators and the number of buttons must all match, not
    // just each button on its own.
    void toolbarsAsDesigned()
    {
        // This window is never loaded, so tooltips, checked states and groups are the ones it has
        // straight after construction.
        MDIForm1 design;  // before its load: as designed
        QStringList rows;
        for (QToolBar *bar : {design.Toolbar1, design.Toolbar2, design.Toolbar3, design.Toolbar4}) {
            // A new list for each bar, so the "group N" numbers restart on every toolbar.
            QList<QActionGroup *> groups;
            for (QAction *a : bar->actions()) {
                if (a->isSeparator()) {
                    rows << bar->objectName() + "|-";
                    continue;
                }
                rows << QStringList({bar->objectName(), a->property("Key").toString(), a->toolTip(),
                                     describeStyle(bar, a, groups)})
                            .join('|');
                // Each action's object name must be the bar's name, a dot and its Key property.
                // keyAction builds exactly this form of name.
                QCOMPARE(a->objectName(), bar->objectName() + '.' + a->property("Key").toString());
                // A picture and a tooltip, no caption.
                auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
                QVERIFY(button);
                QCOMPARE(button->toolTip(), a->toolTip());
                // The action's name goes into the failure message, so a failing run names the
                // button that shows a caption.
                QVERIFY2(button->text().isEmpty(), qPrintable(a->objectName()));
                QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            }
        }
        // SkipEmptyParts drops the empty pieces made by the raw string's opening and closing
        // newlines. Any blank line inside the table would be dropped too.
        QCOMPARE(rows, QString::fromUtf8(kExpectedToolbars).split('\n', Qt::SkipEmptyParts));
    }

    // Every button shows a picture that fills its place at the bar's size:
    // the theme's where the button names one, else the drawn one.
    void everyButtonHasAPicture()
    {
        // Unlike the design check, this looks at the loaded window, where the icons have actually
        // been set.
        for (QToolBar *bar : {w->Toolbar1, w->Toolbar2, w->Toolbar3, w->Toolbar4}) {
            for (QAction *a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                const QString key = a->property("Key").toString();
                // An empty name means the button has no theme icon, and a drawn picture must exist
                // instead.
                const QString theme = toolbarThemeIconName(bar->objectName(), key);
                if (!theme.isEmpty()) {
                    QVERIFY2(QIcon::hasThemeIcon(theme), qPrintable(theme));
                    // An icon made from the theme reports that theme name, so equal names show the
                    // theme picture is the one in use.
                    QCOMPARE(a->icon().name(), theme);
                    // A button may have a theme icon or a drawn icon, never both.
                    QVERIFY(drawnToolbarIcon(bar->objectName(), key).isNull());
                } else {
                    QVERIFY2(!drawnToolbarIcon(bar->objectName(), key).isNull(), qPrintable(a->objectName()));
                }
                // Measured at the bar's own icon size, which is the size the user sees.
                const double shown = coverage(a->icon(), bar->iconSize());
                QVERIFY2(shown > 0.12, qPrintable(a->objectName() + ": " + QString::number(shown)));
            }
        }
    }

    // Drawn pictures differ from each other: no two buttons look alike.
    void drawnPicturesAreDistinct()
    {
        // The key is the raw bytes of each 24×24 picture, so two identical drawings collide on the
        // same key.
        QHash<QByteArray, QString> seen;
        for (const ToolbarButton &b : toolbarButtons()) {
            // Style is a set of flags, so separators are picked out with a bit test.
            if (b.style & ButtonStyle::Separator)
                continue;
            const QIcon icon = drawnToolbarIcon(b.toolbar, b.key);
            // Buttons with a theme icon have no drawn picture and are left out of the comparison.
            if (icon.isNull())
                continue;
            const QImage image = icon.pixmap(24, 24).toImage();
            // Copies the whole pixel buffer of the image as it was rendered.
            const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
            // On a clash, the message names both the current key and the key that drew the same
            // picture first.
            QVERIFY2(!seen.contains(bytes), qPrintable(QString(b.key) + " looks like " + seen.value(bytes)));
            seen.insert(bytes, b.key);
        }
    }

    // Each row gives the action's name, the document text expected afterwards and the exact log of
    // boxes, dialogs and programs. Every row starts from "one two three" with "two" selected.
    void keysRunTheirItemsCommands_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");  // the document's text afterwards
        QTest::addColumn<QStringList>("log");
        const QString page = "one two three";
        // No template is found, so the user gets a beep and a box, and the text stays as it was.
        QTest::newRow("New") << "Toolbar1.New" << page
                             << QStringList({"beep", "msgbox Template directory missing or empty"});
        QTest::newRow("Open") << "Toolbar1.Open" << page
                              << QStringList({"file Open HTML file (multiple selections allowed)"});
        QTest::newRow("Save As") << "Toolbar1.Save As" << page << QStringList({"file Save HTML file as"});
        // An empty log: printing records no dialog or box in the scripted interface.
        QTest::newRow("Print") << "Toolbar1.Print" << page << QStringList();
        // Cut and Delete both remove the selected "two", which leaves two spaces between the
        // remaining words.
        QTest::newRow("Cut") << "Toolbar1.Cut" << "one  three" << QStringList();
        QTest::newRow("Delete") << "Toolbar1.Delete" << "one  three" << QStringList();
        QTest::newRow("Copy") << "Toolbar1.Copy" << page << QStringList();
        // The selection is replaced by the clipboard text that the test method sets beforehand.
        QTest::newRow("Paste") << "Toolbar1.Paste" << "one pasted three" << QStringList();
        // BR replaces the selection, while the tag rows after it wrap the selection instead.
        QTest::newRow("BR") << "Toolbar1.BR" << "one <BR> three" << QStringList();
        QTest::newRow("para") << "Toolbar1.para" << "one <P>two</P> three" << QStringList();
        QTest::newRow("Center") << "Toolbar1.Center" << "one <CENTER>two</CENTER> three" << QStringList();
        QTest::newRow("Right") << "Toolbar1.Right" << "one <DIV ALIGN=\"right\">two</DIV> three" << QStringList();
        QTest::newRow("Bold") << "Toolbar1.Bold" << "one <B>two</B> three" << QStringList();
        QTest::newRow("Italics") << "Toolbar1.Italics" << "one <I>two</I> three" << QStringList();
        QTest::newRow("Underline") << "Toolbar1.Underline" << "one <U>two</U> three" << QStringList();
        // The test method queues the colour answer 0x0080FF. Its text comes out as FF8000, with
        // the three bytes in the reverse order, and it replaces the selection.
        QTest::newRow("color") << "Toolbar1.color" << "one FF8000 three" << QStringList({"color"});
        // The expected log depends on this machine. If no candidate program is found, the user
        // gets a beep and "File not found"; otherwise the found program is started.
        const QString editor = findFirstProgram(textEditorCandidates());
        QTest::newRow("np") << "Toolbar2.np" << page
                            << (editor.isEmpty() ? QStringList({"beep", "msgbox File not found"})
                                                 : QStringList({"start " + editor}));
        const QString calculator = findFirstProgram(calculatorCandidates());
        QTest::newRow("calc") << "Toolbar2.calc" << page
                              << (calculator.isEmpty() ? QStringList({"beep", "msgbox File not found"})
                                                       : QStringList({"start " + calculator}));
        // Explorer opens the user's home folder.
        QTest::newRow("exp") << "Toolbar2.exp" << page << QStringList({"open " + QDir::homePath()});
    }
    void keysRunTheirItemsCommands()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QStringList, log);
        // A known clipboard text gives the Paste row something to paste. It also lets every row
        // other than Cut and Copy check that the clipboard was left alone.
        QApplication::clipboard()->setText("pasted");
        QPlainTextEdit *box = open("one two three", 4, 3);
        // One colour answer is queued for every row, whether or not the row uses it; only the
        // color row consumes it.
        ui().colorAnswers.push_back(0x0080FF);
        keyAction(*w, key)->trigger();
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(ui().log, log);
        // Only Cut and Copy leave the selected "two" on the clipboard.
        if (key.endsWith("Cut") || key.endsWith("Copy"))
            QCOMPARE(QApplication::clipboard()->text(), QString("two"));
        else
            QCOMPARE(QApplication::clipboard()->text(), QString("pasted"));
        // Nothing a command started keeps the program from going on.
        QVERIFY(w->isEnabled());
    }

    void saveExitAndUndoKeys()
    {
        QPlainTextEdit *box = open("one two three", 4, 3);
        QTextCursor c = box->textCursor();
        // The cursor still holds the 4..7 selection, so inserting "2" replaces "two". Undo must
        // then bring back the original text.
        c.insertText("2");
        box->setTextCursor(c);
        w->button("Toolbar1", "Undo")->trigger();
        QCOMPARE(box->toPlainText(), QString("one two three"));
        // With the selection gone, moving to the end and appending "!" changes the document again
        // before the save.
        c.movePosition(QTextCursor::End);
        c.insertText("!");
        box->setTextCursor(c);
        w->button("Toolbar1", "Save")->trigger();
        QFile saved(f.dir.filePath("doc.html"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file holds exactly the editor text, with no line ending added.
        QCOMPARE(saved.readAll(), QByteArray("one two three!"));
        // The document already has a name, so saving asks nothing and shows nothing.
        QVERIFY(ui().log.isEmpty());

        w->button("Toolbar1", "Exit")->trigger();
        // Hiding may happen after the trigger returns, so the check is retried until it holds.
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->documentWindowCount(), 0);
    }

    void paneButtons()
    {
        open("x");
        // Document Assistant starts pressed, so the first click hides CoolBar2. It unchecks both
        // the menu item and the button.
        w->button("Toolbar2", "DocumentAssistant")->trigger();
        QVERIFY(w->CoolBar2->isHidden());
        QVERIFY(!w->action("mnuView_DocumentAssistant")->isChecked());
        QVERIFY(!w->button("Toolbar2", "DocumentAssistant")->isChecked());
        w->button("Toolbar2", "DocumentAssistant")->trigger();
        QVERIFY(!w->CoolBar2->isHidden());
        QVERIFY(w->button("Toolbar2", "DocumentAssistant")->isChecked());
        // Quick File also starts pressed, so a single click hides CoolBar1.
        w->button("Toolbar2", "quick_file")->trigger();
        QVERIFY(w->CoolBar1->isHidden());
        QVERIFY(!w->button("Toolbar2", "quick_file")->isChecked());
    }

    // A check or group button shows its menu item's mark, whoever sets it:
    // its own click, the item, or the command run by either.
    void buttonsFollowTheirItems()
    {
        open("x");
        QAction *tags = w->button("Toolbar1", "Tags");
        QAction *chars = w->button("Toolbar1", "Special Chars");
        // Opening the palette must check both its button and its menu item. The Tags button must
        // stay unchecked.
        chars->trigger();  // opens the palette
        QVERIFY(TLForm::loadedForm("specialCharacterInsertion"));
        QVERIFY(chars->isChecked());
        QVERIFY(w->action("mnuInsert_SpecialChars")->isChecked());
        QVERIFY(!tags->isChecked());
        // Triggering the menu item closes the palette. The button must drop its mark as well.
        w->action("mnuInsert_SpecialChars")->trigger();  // the item closes it
        QVERIFY(!TLForm::loadedForm("specialCharacterInsertion"));
        QVERIFY(!chars->isChecked());
        // Setting the item's mark directly, without running any command, must move the button too.
        w->action("mnuInsert_Tags")->setChecked(true);
        QVERIFY(tags->isChecked());
        w->action("mnuInsert_Tags")->setChecked(false);
        QVERIFY(!tags->isChecked());

        QAction *source = w->button("Toolbar4", "Source");
        QAction *preview = w->button("Toolbar4", "Preview");
        QVERIFY(source->isChecked());
        // The document is already saved, so no save question is asked. The log therefore stays
        // empty at the end.
        preview->trigger();  // a saved document previews at once
        QVERIFY(preview->isChecked());
        QVERIFY(!source->isChecked());
        QVERIFY(w->action("mnuView_Preview")->isChecked());
        source->trigger();
        QVERIFY(source->isChecked());
        QVERIFY(!preview->isChecked());
        QVERIFY(w->action("mnuView_Source")->isChecked());
        QVERIFY(ui().log.isEmpty());
    }

    // One pressed button per group; the groups end at separators.
    void groupsOfTheViewModeBar()
    {
        open("x");
        QAction *noVDir = w->button("Toolbar4", "NoVDir");
        QAction *vdir = w->button("Toolbar4", "VDir");
        QVERIFY(noVDir->isChecked());
        // The two VDir buttons share an exclusive group, so checking one unchecks the other.
        // Source, in a different group, keeps its mark.
        vdir->setChecked(true);
        QVERIFY(!noVDir->isChecked());
        QVERIFY(w->button("Toolbar4", "Source")->isChecked());
        QVERIFY(noVDir->actionGroup() != w->button("Toolbar4", "Source")->actionGroup());
    }

    void viewModeBarPopsUpItsMenu()
    {
        open("x");
        // The event carries both the local point and the matching global point, as a real right
        // click on the bar would.
        QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(5, 5), w->Toolbar4->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w->Toolbar4, &press);
        // The menu may only become visible after the event has been handled, so the check is
        // retried.
        QTRY_VERIFY(w->mnuPreview->isVisible());
        // The active pop-up must be mnuPreview itself, not some other menu.
        QCOMPARE(QApplication::activePopupWidget(), w->mnuPreview);
        // Closing the menu keeps it from still being open when the next bars are checked.
        w->mnuPreview->close();
        QTRY_VERIFY(!w->mnuPreview->isVisible());

        // The other bars have no menu of their own: the Toolbars menu
        // shows and hides them.
        for (QWidget *bar : {static_cast<QWidget *>(w->Toolbar1), static_cast<QWidget *>(w->Picture1)}) {
            QContextMenuEvent other(QContextMenuEvent::Mouse, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(bar, &other);
            // A short wait gives any deferred pop-up time to appear before the check that none
            // did.
            QTest::qWait(50);
            QVERIFY(!QApplication::activePopupWidget());
        }
    }

    void dropDownButtonRunsQuickColorAndListsTheModes()
    {
        QPlainTextEdit *box = open("one two three", 4, 3);
        auto *button = qobject_cast<QToolButton *>(w->Toolbar1->widgetForAction(w->button("Toolbar1", "color")));
        QVERIFY(button);
        ui().colorAnswers.push_back(0x0080FF);
        // Clicking at x=4, near the left edge, hits the button's main part rather than its menu
        // arrow. This runs Quick Color with the queued answer.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
        QCOMPARE(box->toPlainText(), QString("one FF8000 three"));
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        QMenu *list = w->button("Toolbar1", "color")->menu();
        // The drop-down's menu is the same object the window knows by the name "Toolbar1.color".
        QCOMPARE(list, w->menu("Toolbar1.color"));
        QStringList keys;
        for (QAction *item : list->actions())
            keys << item->property("Key").toString();
        QCOMPARE(keys, QStringList({"fcolor", "color", "bgcolor"}));
    }
};

// Builds the QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(TestToolbars)
#include "test_toolbars.moc"
