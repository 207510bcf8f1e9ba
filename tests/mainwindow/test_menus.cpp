/*
 * Tests the main window's menu tree, toolbar buttons and command-state procedures, each against a
 * table written in this file as pipe-separated text. Helpers render what MDIForm1 actually built
 * in the same text form, so each comparison shows the differing lines. For the state tests,
 * snapshot records the flags of every element a commandStateTable row names. Then one of
 * disableMenuItems, enableMenuItems or ControlFunctionForMode runs, and checkColumn works out from
 * that table column what each flag must now be, so the table and the window's behaviour are
 * checked against each other. The Window fixture loads a window without the first-run message and
 * writes numbered documents to open.
 */
#include "Common.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ProgramFolder.h"
#include "ScriptedUi.h"
#include "SettingsStore.h"
#include "TLForm.h"
#include "CommandState.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// The menu tree as it must be, one line per item under its menu:
// menu|item|caption|shortcut|state at design.
const char kExpectedTree[] = R"(
mnuFile|mnuFile_New|&New|Ctrl+N|
mnuFile|mnuFile_Open|&Open|Ctrl+O|
mnuFile|mnuFile_Close|&Close||
mnuFile|mnuFile_Print|&Print|Ctrl+P|Disabled
mnuFile|mnuFile_Save|&Save|Ctrl+S|
mnuFile|mnuFile_SaveAs|S&ave As||
mnuFile|mnuFile_Line1|||Separator
mnuFile|mnuFile_CloseAll|Clos&e All||
mnuFile|mnuFile_SaveAll|Save A&ll||
mnuFile|mnuFile_Line4|||Separator
mnuFile|mnuFile_Exit|E&xit||
mnuFile|mnuFile_Line2|||Separator
mnuFile|mnuFile_RecentFiles(0)|recentFile1||Hidden
mnuFile|mnuFile_RecentFiles(1)|recentFile2||Hidden
mnuFile|mnuFile_RecentFiles(2)|recentFile3||Hidden
mnuFile|mnuFile_RecentFiles(3)|recentFile4||Hidden
mnuFile|mnuFile_RecentFiles(4)|recentFile5||Hidden
mnuEdit|mnuEdit_Undo|&Undo|Ctrl+Z|
mnuEdit|mnuEdit_Line1|||Separator
mnuEdit|mnuEdit_Copy|&Copy|Ctrl+C|
mnuEdit|mnuEdit_Cut|Cu&t|Ctrl+X|
mnuEdit|mnuEdit_Paste|&Paste|Ctrl+V|
mnuEdit|mnuEdit_Line2|||Separator
mnuEdit|mnuEdit_SelectAll|&Select All|Ctrl+A|
mnuEdit|mnuEdit_Line3|||Separator
mnuEdit|mnuEdit_Delete|&Delete||
mnuEdit|mnuEdit_Line4|||Separator
mnuEdit|mnuInsert_Date|&Insert Date and Time||
mnuEdit|mnuEdit_Line6|||Separator
mnuEdit|mnuEdit_Find|&Find|Ctrl+F|
mnuEdit|mnuEdit_FindReplace|Find and &Replace|Ctrl+R|
mnuEdit|mnuEdit_Line5|||Separator
mnuEdit|mnuTools_StripTags|Strip Ta&gs||
mnuEdit|mnuEdit_StripSel|Strips Tags &within selected text||
mnuInsert_Link|mnuInsert_Link_system|&Link to file on this system||
mnuInsert_Link|mnuInsert_Link_name|&Create name anchor||
mnuInsert_Link|mnuInsert_Link_LinkToName|Link to name &anchor||
mnuInsert_Link|mnuInsert_Link_LinkToNameFile|Link to name anchor in another &file||
mnuInsert_Link|mnuInsert_Link_Line1|||Separator
mnuInsert_Link|mnuLink_prompt|&Prompt for link...||
mnuInsert_Link|mnuLink_line1|||Separator
mnuInsert_Link|mnuInsert_Link_http|&http||
mnuInsert_Link|mnuInsert_Link_mailto|&mailto||
mnuInsert_Link|mnuInsert_Link_ftp|f&tp||
mnuInsert_Link|mnuInsert_Link_news|new&s||
mnuInsert_Link|mnuInsert_Link_gopher|&gopher||
mnuInsert_Link|mnuInsert_Link_newsrc|news&rc||
mnuInsert_Link|mnuInsert_Link_nntp|&nntp||
mnuInsert_Link|mnuInsert_Link_telnet|t&elnet||
mnuInsert_Link|mnuInsert_Link_wais|&wais||
mnuTools|mnuTools_ChangeLinks|File/URL &Reference Case Changer||
mnuTools|mnuTools_Line2|||Separator
mnuTools|mnuTools_CreateTemplate|&Create Template from current file||
mnuTools|mnuTools_Line1|||Separator
mnuTools|mnuEdit_eFind|&Extended Find||
mnuTools|mnuTools_multi|&Multifile Find and Replace||
mnuTools|mnuTools_ConvertSpec|Convert &Special Characters||
mnuTools|mnuTools_Line4|||Separator
mnuTools|mnuTools_Format|Format Document|F5|
mnuTools|mnuTools_Line3|||Separator
mnuTools|mnuInsert_Image|Image Assistant|F6|
mnuTools|mnuInsert_Links|Link Manager|F2|
mnuTools|mnuInsert_Scripts|Script Assistant|F3|
mnuTools|mnuInsert_TableWiz|Table Wizard|F4|
mnuTools|mnuTools_Line5|||Separator
mnuTools|mnuTools_Letterfold|&Letterfold||
mnuTools|mnuTools_Pathglass|&Pathglass||
mnuTools_FormatText|mnuFormat_QuickColor|&Quick Color||Submenu
mnuFormat_QuickColor|mnuFormat_QuickColor_color|Color &Value||
mnuFormat_QuickColor|mnuFormat_QuickColor_fcolor|<&FONT COLOR=||
mnuFormat_QuickColor|mnuFormat_QuickColor_coloreq|&COLOR=||
mnuFormat_QuickColor|mnuFormat_QuickColor_bgcolor|&BGCOLOR=||
mnuTools_FormatText|mnuFormatText_Quick|Quick Text &Format||
mnuTools_FormatText|mnuTools_FormatText_Line7|||Separator
mnuTools_FormatText|mnuTools_FormatText_Center|&Center||
mnuTools_FormatText|mnuTools_FormatText_Right|&Right Align||
mnuTools_FormatText|mnuTools_FormatText_Line6|||Separator
mnuTools_FormatText|mnuTools_FormatText_Comment|Co&mment||
mnuTools_FormatText|mnuTools_FormatText_Para|&Paragraph||
mnuTools_FormatText|mnuTools_FormatText_Subscript|&Subscript||
mnuTools_FormatText|mnuTools_FormatText_Line3|||Separator
mnuTools_FormatText|mnuTools_FormatText_Bold|&Bold||
mnuTools_FormatText|mnuTools_FormatText_Italics|&Italics||
mnuTools_FormatText|mnuTools_FormatText_Underline|&Underline||
mnuTools_FormatText|mnuTools_FormatText_Line2|||Separator
mnuTools_FormatText|mnuTools_FormatText_Case|&Text Case||Submenu
mnuTools_FormatText_Case|mnuTools_FormatText_Case_Lower|&Lower Case||
mnuTools_FormatText_Case|mnuTools_FormatText_Case_Upper|&Upper Case||
mnuTools_FormatText_Case|mnuTools_FormatText_Line5|||Separator
mnuTools_FormatText_Case|mnuFormat_textCase_LfLet|L&owercase first letter of each word||
mnuTools_FormatText_Case|mnuFormat_textCase_UfLet|U&ppercase first letter of each word||
mnuToolBars|mnuToolbars_Main|&Main||Checked
mnuToolBars|mnuToolBars_helpers|&Helpers||Checked
mnuToolBars|mnuToolBars_forms|&Form Elements||
mnuToolBars|mnuView_dropDown|&Dropdown combo boxes||Checked
mnuView|mnuInsert_SpecialChars|&Special Characters...||
mnuView|mnuInsert_Tags|&Tags...||
mnuView|mnuView_QuickFile|&Quick File||Checked
mnuView|mnuView_DocumentAssistant|&Document Assistant||
mnuView|mnuView_Line1|||Separator
mnuView|mnuView_Source|Sou&rce||Checked
mnuView|mnuView_Preview|&Preview||
mnuView|mnuView_Line2|||Separator
mnuView|mnuFile_Pref|&Options...||
mnuWindow|mnuWindow_Cascade|&Cascade|Shift+F4|
mnuWindow|mnuWindow_TileH|Tile &Horizontal|Shift+F5|
mnuWindow|mnuWindow_TileV|Tile &Vertical|Shift+F6|
mnuWindow|mnuWindow_ArrangeIcons|&Arrange Icons||
mnuWindow|mnuWindow_Line1|||Separator
mnuWindow|mnuWindow_NextWindow|&Next Window|Ctrl+W|
mnuWindow|mnuWindow_PreviousWindow|&Previous Window|Ctrl+Q|
mnuHelp|mnuHelp_htmlhelp|&HTML Help File||
mnuHelp|mnuHelp_line1|||Separator
mnuHelp|mnuHelp_Letterfold|&File Letterfold||
mnuHelp|mnuHelp_Pathglass|&Pathglass||
mnuHelp|mnuHelp_line3|||Separator
mnuHelp|mnuHelp_About|&About||
mnuHelp|mnuHelp_sckeys|&Shortcut Keys||
mnuHelp|mnuHelp_Web|&Web Access||Submenu
mnuHelp_Web|mnuHelp_Web_KWHome|Tagloom &Home Page||
mnuHelp_Web|mnuHelp_Web_Bug|Tagloom &Bug Reporting||
mnuHelp_Web|mnuHelp_Web_TLHome|&Velmor's Web Site||
mnuHelp|mnuHelp_line2|||Separator
mnuHelp|mnuHelp_ViewErrLog|&View Error Log||
mnuRClick|mnuRClick_File|File||Submenu
mnuRClick_File|mnuRClick_Close|Close||
mnuRClick_File|mnuRClick_New|New||
mnuRClick_File|mnuRClick_Open|Open||
mnuRClick|mnuRClick_Line5|||Separator
mnuRClick|mnuRClick_Preview|Preview||Submenu
mnuRClick|mnuRClick_Line8|||Separator
mnuRClick|mnuRClick_Center|Center||
mnuRClick|mnuRClick_Right|Right Align||
mnuRClick|mnuRClick_Line2|||Separator
mnuRClick|mnuRClick_Cut|Cut||
mnuRClick|mnuRClick_Copy|Copy||
mnuRClick|mnuRClick_Paste|Paste||
mnuRClick|mnuRClick_SendSP|Send to Scratch Pad||
mnuRClick|mnuRClick_Line1|||Separator
mnuRClick|mnuRClick_Format|Format...||Submenu
mnuRClick|mnuRClick_Fromat_Line3|||Separator
mnuRClick|mnuRClick_TextCase|Text Case||Submenu
mnuRClick|mnuRClick_Line6|||Separator
mnuRClick|mnuRClick_Link|Link...||Submenu
mnuRClick|mnuRClick_Line4|||Separator
mnuRClick|mnuRClick_SelectAll|Select All||
mnuRClick_Preview|mnuRClick_Preview_Default|Default browser||
mnuRClick_Preview|mnuRClick_Preview_altb(0)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(1)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(2)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(3)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(4)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(5)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(6)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(7)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(8)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(9)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(10)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(11)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(12)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(13)|(empty)||Hidden
mnuRClick_Preview|mnuRClick_Preview_altb(14)|(empty)||Hidden
mnuRClick_Format|mnu_RClick_QuickColor|Quick Color||
mnuRClick_Format|mnuRClick_Fromat_Quick|Quick Text Format||
mnuRClick_Format|mnuRClick_Fromat_Line4|||Separator
mnuRClick_Format|mnuRClick_Comment|Comment||
mnuRClick_Format|mnu_RClick_Para|Paragraph||
mnuRClick_Format|mnuRClick_Format_Subscript|Subscript||
mnuRClick_Format|mnuRClick_Fromat_Line1|||Separator
mnuRClick_Format|mnuRClick_Format_Bold|Bold||
mnuRClick_Format|mnuRClick_Format_Italics|Italics||
mnuRClick_Format|mnuRClick_Format_Underline|Underline||
mnuRClick_TextCase|mnuRClick_TextCase_Lower|Lower Case||
mnuRClick_TextCase|mnuRClick_TextCase_Upper|Upper Case||
mnuRClick_TextCase|mnuRClick_Line7|||Separator
mnuRClick_TextCase|mnuRClick_Text_LfLet|Lowercase first letter of each word||
mnuRClick_TextCase|mnuRClick_Text_UfLet|Uppercase first letter of each word||
mnuRClick_Link|mnuRClick_Link_system|Link to file on this system||
mnuRClick_Link|mnuRClick_Name|Create name anchor||
mnuRClick_Link|mnuRClick_Link_linkToName|Link to name anchor||
mnuRClick_Link|mnuRClick_Link_linkToNameFile|Link to name anchor in another file||
mnuRClick_Link|mnuRClick_Link_Line2|||Separator
mnuRClick_Link|mnuRClick_Link_Prompt|Prompt for link||
mnuRClick_Link|mnuRClick_Link_Line1|||Separator
mnuRClick_Link|mnuRClick_Link_http|http||
mnuRClick_Link|mnuRClick_Link_mailto|mailto||
mnuRClick_Link|mnuRClick_Link_ftp|ftp||
mnuRClick_Link|mnuRClick_Link_news|news||
mnuRClick_Link|mnuRClick_Link_gopher|gopher||
mnuRClick_Link|mnuRClick_Link_newsrc|newsrc||
mnuRClick_Link|mnuRClick_Link_nntp|nntp||
mnuRClick_Link|mnuRClick_Link_telnet|telnet||
mnuRClick_Link|mnuRClick_Link_wais|wais||
mnuNoChild|mnuNoChild_New|New File||
mnuNoChild|mnuNoChild_OpenFile|Open File||
mnuNoChild|mnuNoChild_Line1|||Separator
mnuNoChild|mnuNoChild_Exit|Exit Tagloom||
mnuQuickOpen|mnuQuickOpen_Open|Open selected file(s)||
mnuPreview|mnuPreview_AlignLeft|Align Left||Checked
mnuPreview|mnuPreview_AlignRight|Align Right||
mnuPreview|mnuPreview_Line1|||Separator
mnuPreview|mnuPreview_Close|Close||
Toolbar1.color|Toolbar1.color.fcolor|<FONT COLOR=||
Toolbar1.color|Toolbar1.color.color|COLOR=||
Toolbar1.color|Toolbar1.color.bgcolor|BGCOLOR=||
)";

// Renders an action as "name|caption|shortcut|flags", a kExpectedTree line without its menu
// column; mnuFile_Print gives "mnuFile_Print|&Print|Ctrl+P|Disabled", and flags join with commas
// in the fixed order Separator, Submenu, Disabled, Hidden, Checked.
QString describe(QAction *a)
{
    QStringList flags;
    if (a->isSeparator())
        flags << "Separator";
    if (a->menu())
        flags << "Submenu";
    // A hidden action reads as disabled too; only a shown one tells.
    if (a->isVisible() && !a->isEnabled())
        flags << "Disabled";
    // A hidden item shows only Hidden, never Disabled, as the recent-file lines of the tree show.
    if (!a->isVisible())
        flags << "Hidden";
    if (a->isChecked())
        flags << "Checked";
    // Separators have an empty caption field, whatever text they carry.
    const QString text = a->isSeparator() ? QString() : a->text();
    // The shortcut uses QKeySequence's portable text, such as "Ctrl+N" or "Shift+F4"; no shortcut
    // leaves the field empty, and no flags leaves a trailing '|'.
    return a->objectName() + '|' + text + '|' + a->shortcut().toString() + '|' + flags.join(',');
}

// Maps each menu's object name to its items in menu order; findChildren searches recursively, so
// submenus, the pop-ups and Toolbar1.color's menu are all found.
QMap<QString, QStringList> builtTree(const MDIForm1 &w)
{
    // QMap keeps the keys sorted, so two trees with the same menus list their keys identically; a
    // menu with no items gets no key.
    QMap<QString, QStringList> tree;
    const QList<QMenu *> menus = w.findChildren<QMenu *>();
    for (QMenu *m : menus)
        for (QAction *a : m->actions())
            tree[m->objectName()] << describe(a);
    return tree;
}

// Parses kExpectedTree into builtTree's shape: "mnuEdit|mnuEdit_Undo|&Undo|Ctrl+Z|" files
// "mnuEdit_Undo|&Undo|Ctrl+Z|" under mnuEdit, and the blank lines at the ends of the raw string
// are skipped.
QMap<QString, QStringList> expectedTree()
{
    QMap<QString, QStringList> tree;
    for (const QString &line : QString::fromUtf8(kExpectedTree).split('\n', Qt::SkipEmptyParts))
        tree[line.section('|', 0, 0)] << line.section('|', 1);
    return tree;
}

// Fixture owning a loaded window and a folder for its documents; a failed load calls qFatal and
// ends the run, because QVERIFY cannot be used in a constructor.
struct Window {
    // Declared before w, so the scripted UI is built before the window and destroyed after it.
    ScopedScriptedUi ui;
    MDIForm1 w;
    Window()
    {
        // Storing LCase first keeps the load from showing the first-run message.
        SettingsStore::saveSetting("User", "LCase", "False");
        if (!w.MDIForm_Load())
            qFatal("load failed");
    }
    // Opens a file holding the text, as File > Open does; its path is
    // docN.html in the window's own folder, N counting from 1.
    QPlainTextEdit *openDocument(const QString &text = "hello world")
    {
        // opened is incremented before the path is built, so the first call writes doc1.html and
        // the second doc2.html.
        QFile page(path(++opened));
        // qFatal here too, since this helper is no test function that QVERIFY could return from; a
        // failure ends the whole run.
        if (!page.open(QIODevice::WriteOnly) || page.write(text.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(page.fileName()));
        page.close();
        if (!w.fileOpen(page.fileName(), false))
            qFatal("cannot open %s", qPrintable(page.fileName()));
        // The active document's source box, which after fileOpen is that of the document just
        // opened.
        return w.activeSourceBox();
    }
    // Path of the n-th document written, n counting from 1; the Window menu test compares its
    // entries against these paths.
    QString path(int n) const { return files.filePath(QStringLiteral("doc%1.html").arg(n)); }

    QTemporaryDir files;
    // Number of documents written so far; the next one is numbered opened + 1.
    int opened = 0;
};

// The command-state table as it must be: the elements of a row, then what
// disableMenuItems, enableMenuItems, ControlFunctionForMode(1) and (2) do.
const char kExpectedStateTable[] = R"(
Toolbar1.Image, Toolbar1.Table, Toolbar1.Save, Toolbar1.Save As, Toolbar1.Format, Toolbar1.Find, Toolbar1.Bold, Toolbar1.Italics, Toolbar1.Underline, Toolbar1.Cut, Toolbar1.Copy, Toolbar1.Paste, Toolbar1.Undo, Toolbar1.Delete, Toolbar1.Center, Toolbar1.Right, Toolbar1.Tags, Toolbar1.findReplace, Toolbar1.Special Chars, Toolbar1.Quick Format, Toolbar1.Scripts, Toolbar1.para, Toolbar1.color, Toolbar1.BR|disabled|enabled|enabled|disabled
mnuFile_Close, mnuFile_Save, mnuFile_SaveAs, mnuFile_CloseAll, mnuFile_SaveAll|disabled|enabled|enabled|disabled
mnuTools_CreateTemplate, mnuTools_ConvertSpec, mnuInsert_Image, mnuInsert_Scripts, mnuInsert_TableWiz|disabled|enabled|enabled|disabled
mnuTools_Format|disabled|enabled shown|enabled shown|disabled
mnuInsert_SpecialChars, mnuInsert_Tags, mnuView_dropDown|disabled|enabled|enabled|disabled
mnuEdit, mnuTools_FormatText, mnuInsert_Link|disabled hidden|enabled shown|enabled shown|disabled hidden
mnuWindow|hidden|shown|shown|unchanged
Combo1, Combo2, Combo3, Combo4|disabled|enabled|enabled|disabled
Toolbar3|disabled hidden|enabled|enabled|disabled
Toolbar3.*|unchanged|unchanged|enabled|disabled
mnuToolBars_forms|disabled unchecked|enabled unchecked|enabled|disabled
Toolbar4, Toolbar4.Source, Toolbar4.Preview, Toolbar4.VDir, Toolbar4.NoVDir|disabled|enabled|unchanged|unchanged
Toolbar4.Source|unchanged|unchanged|checked|unchecked
Toolbar4.Preview|unchanged|unchanged|unchecked|checked
mnuView_Source|disabled|enabled|checked|unchecked
mnuView_Preview|disabled|enabled|unchecked|checked
Picture2|hidden|unchanged|unchanged|unchanged
)";

// Names the bits of a state set in the fixed order of the array, not by bit value: Disable|Hide
// gives "disabled hidden", and a set of zero gives "unchanged".
QString describeSet(unsigned set)
{
    QStringList words;
    const QPair<unsigned, const char *> names[] = {{StateSet::Enable, "enabled"}, {StateSet::Disable, "disabled"},
                                                   {StateSet::Show, "shown"},     {StateSet::Hide, "hidden"},
                                                   {StateSet::Check, "checked"},  {StateSet::Uncheck, "unchecked"}};
    for (const auto &name : names)
        if (set & name.first)
            words << name.second;
    return words.isEmpty() ? QString("unchanged") : words.join(' ');
}

// The toolbar buttons as they must be declared: name|key|tooltip|checkable.
const char kExpectedButtons[] = R"(
Toolbar1.New|New|New File|
Toolbar1.Open|Open|Open File|
Toolbar1.Save|Save|Save File|
Toolbar1.Save As|Save As|Save File As|
Toolbar1.Print|Print|Print File|
Toolbar1.Find|Find|Find|
Toolbar1.findReplace|findReplace|Find and Replace|
Toolbar1.Copy|Copy|Copy|
Toolbar1.Cut|Cut|Cut|
Toolbar1.Paste|Paste|Paste|
Toolbar1.Undo|Undo|Undo|
Toolbar1.Delete|Delete|Delete|
Toolbar1.Links|Links|Link Manager|
Toolbar1.Image|Image|Image Assistant|
Toolbar1.Scripts|Scripts|Script Assistant|
Toolbar1.Table|Table|Table Generator|
Toolbar1.Tags|Tags|Tags|checkable
Toolbar1.Special Chars|Special Chars|Special Characters|checkable
Toolbar1.Format|Format|Format Document|
Toolbar1.Quick Format|Quick Format|Quick Text Format|
Toolbar1.Center|Center|Center|
Toolbar1.Right|Right|Right Align|
Toolbar1.Bold|Bold|Bold|
Toolbar1.Italics|Italics|Italics|
Toolbar1.Underline|Underline|Underline|
Toolbar1.BR|BR|Line Break <BR>|
Toolbar1.para|para|Paragraph|
Toolbar1.color|color|Quick Color|
Toolbar1.color.fcolor|fcolor|<FONT COLOR=|
Toolbar1.color.color|color|COLOR=|
Toolbar1.color.bgcolor|bgcolor|BGCOLOR=|
Toolbar1.About|About|About|
Toolbar1.Exit|Exit|Exit|
Toolbar2.sp|sp|Scratch Pad|
Toolbar2.np|np|Notepad|
Toolbar2.calc|calc|Calculator|
Toolbar2.exp|exp|Explorer|
Toolbar2.pathglass|pathglass|Pathglass|
Toolbar2.letterfold|letterfold|Letterfold|
Toolbar2.quick_file|quick_file|Quick File|checkable
Toolbar2.DocumentAssistant|DocumentAssistant|Document Assistant|checkable
Toolbar3.form_open|form_open|Form method/action|
Toolbar3.form_text|form_text|Textbox|
Toolbar3.form_textarea|form_textarea|Textarea|
Toolbar3.form_check|form_check|Checkbox|
Toolbar3.form_radio|form_radio|Radio button|
Toolbar3.form_select|form_select|Select|
Toolbar3.form_image|form_image|Image|
Toolbar3.form_hidden|form_hidden|Hidden|
Toolbar3.form_pw|form_pw|Password|
Toolbar3.form_reset|form_reset|Reset|
Toolbar3.form_button|form_button|Button|
Toolbar3.form_submit|form_submit|Submit|
Toolbar4.Source|Source|Source|checkable
Toolbar4.Preview|Preview|Preview|checkable
Toolbar4.NoVDir|NoVDir|Disable Virtual Directory Mappings|checkable
Toolbar4.VDir|VDir|Enable Virtual Directory Mappings|checkable
)";

// The items and buttons that have no command: none. An item added
// without one makes the test fail until it is listed here.
const char kUnconnected[] = R"(
)";

QStringList unconnectedList()
{
    // simplified() folds newlines into single spaces, so the comma-separated names may span lines;
    // "a,\n b" becomes "a", " b" before the trim below. The empty raw string yields an empty list.
    QStringList names = QString::fromLatin1(kUnconnected).simplified().split(',', Qt::SkipEmptyParts);
    for (QString &name : names)
        name = name.trimmed();
    return names;
}

// An element of the command-state table: an action, every declared button
// of a toolbar ("Toolbar3.*"), or a combo or bar by object name.
QList<QObject *> stateElements(MDIForm1 &w, const QString &name)
{
    // "Toolbar3.*" becomes the prefix "Toolbar3.", matching every action named after one of that
    // toolbar's buttons.
    if (name.endsWith(".*")) {
        QList<QObject *> buttons;
        for (QAction *a : w.findChildren<QAction *>())
            if (a->objectName().startsWith(name.chopped(1)))
                buttons << a;
        return buttons;
    }
    // A dotted name is toolbar and key: "Toolbar1.Save As" looks up button("Toolbar1", "Save As"),
    // with everything after the first dot taken as the key.
    if (name.contains('.'))
        return {w.button(name.section('.', 0, 0), name.section('.', 1))};
    // Combos and bars are matched as widgets; a menu such as mnuEdit is skipped here and read
    // through the action that w.action returns for its name.
    if (auto *widget = w.findChild<QWidget *>(name); widget && !qobject_cast<QMenu *>(widget))
        return {widget};
    // Anything else is a menu item looked up by name.
    return {w.action(name)};
}

// The three flags compared across a state change, plus whether enabled may be compared.
struct Flags {
    bool enabled;  // read only while shown: a hidden action reads as disabled
    bool visible;
    bool checked;
    // False for a hidden action, so its enabled flag is left out of comparisons.
    bool enabledKnown;
};

Flags flagsOf(QObject *element)
{
    if (auto *a = qobject_cast<QAction *>(element))
        return {a->isEnabled(), a->isVisible(), a->isChecked(), a->isVisible()};
    auto *widget = qobject_cast<QWidget *>(element);
    // A widget's visibility is !isHidden(), its own hide flag, which holds even when the window
    // was never shown; widgets have no check, so checked is always false.
    return {widget->isEnabled(), !widget->isHidden(), false, true};
}

using Snapshot = QHash<QObject *, Flags>;

// The flags of every element the table names, and with everyAction those
// of every other named action too.
Snapshot snapshot(MDIForm1 &w, bool everyAction)
{
    // An element named in several rows, like Toolbar4.Source, is inserted again with the same
    // flags and appears once.
    Snapshot flags;
    // With everyAction, actions outside the table are captured too, so checkColumn also catches
    // any of them that a procedure changed; unnamed actions are left out.
    if (everyAction)
        for (QAction *a : w.findChildren<QAction *>())
            if (!a->objectName().isEmpty())
                flags.insert(a, flagsOf(a));
    for (const CommandStateRow &row : commandStateTable())
        for (const QString &name : row.elements)
            for (QObject *element : stateElements(w, name))
                flags.insert(element, flagsOf(element));
    return flags;
}

// After one of the four procedures ran: every element is as the table's
// column says, and as it was before wherever the column leaves it alone.
void checkColumn(MDIForm1 &w, int column, const Snapshot &before)
{
    // Starts from the captured flags, so an element the column leaves "unchanged" must end as it
    // was.
    Snapshot expected = before;
    // Rows apply in table order, so a later row overrides an earlier one: in the Source column the
    // Toolbar4 row leaves Toolbar4.Source alone, and its own row then checks it.
    for (const CommandStateRow &row : commandStateTable()) {
        const unsigned set = row.set[column];
        for (const QString &name : row.elements) {
            for (QObject *element : stateElements(w, name)) {
                Flags &f = expected[element];
                // Only a set naming Enable or Disable touches enabled; it also marks the flag
                // known, so an element that was hidden before can be compared once shown.
                if (set & (StateSet::Enable | StateSet::Disable)) {
                    f.enabled = set & StateSet::Enable;
                    f.enabledKnown = true;
                }
                // Show and Hide decide visibility alone: in the DisableMenuItems column Toolbar3
                // becomes disabled and hidden, while the Toolbar3.* row leaves its buttons as they
                // were.
                if (set & (StateSet::Show | StateSet::Hide))
                    f.visible = set & StateSet::Show;
                if (set & (StateSet::Check | StateSet::Uncheck))
                    f.checked = set & StateSet::Check;
            }
        }
    }
    // Every captured element is compared, whether the table names it or not.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const Flags actual = flagsOf(it.key());
        const QByteArray name = it.key()->objectName().toUtf8();
        QVERIFY2(actual.visible == it->visible, name);
        // enabled is compared only when the element is shown now and both sides know the flag;
        // mnuEdit after disableMenuItems is hidden, so only its hiding is checked.
        if (actual.visible && actual.enabledKnown && it->enabledKnown)
            QVERIFY2(actual.enabled == it->enabled, name);
        // QVERIFY2 returns from this helper on failure, with the element's name as the message.
        QVERIFY2(actual.checked == it->checked, name);
    }
}

// What no state procedure touches, whatever else has run.
void checkOutsideTheTable(MDIForm1 &w)
{
    // Actions in no row of the table: they must stay enabled after every procedure.
    for (const char *name : {"mnuFile_New", "mnuFile_Open", "mnuFile_Exit", "mnuTools_ChangeLinks", "mnuEdit_eFind",
                             "mnuTools_multi", "mnuInsert_Links", "mnuTools_Letterfold", "mnuTools_Pathglass",
                             "mnuToolbars_Main", "mnuToolBars_helpers", "mnuView_QuickFile",
                             "mnuView_DocumentAssistant", "mnuFile_Pref", "mnuHelp_About", "mnuHelp_ViewErrLog"})
        QVERIFY2(w.action(name)->isEnabled(), name);
    // Print is disabled at design and no procedure enables it.
    QVERIFY(!w.action("mnuFile_Print")->isEnabled());
    // The Toolbar1 buttons outside the table stay enabled, Print included, although the Print menu
    // item is disabled.
    for (const char *key : {"New", "Open", "Print", "Links", "About", "Exit"})
        QVERIFY2(w.button("Toolbar1", key)->isEnabled(), key);
}

} // namespace

// Checks MDIForm1's menus, buttons and state procedures against the tables above.
class TestMenus : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;

    // Top-level menu captions in menu-bar order, '&' markers kept; visibleOnly drops hidden menus,
    // such as Edit while no document is open.
    static QStringList menuBarMenus(MDIForm1 &w, bool visibleOnly)
    {
        QStringList names;
        for (QAction *a : w.menuBar()->actions())
            if (!visibleOnly || a->isVisible())
                names << a->text();
        return names;
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the first test function; the folders it sets hold for every test.
        useTestFolders(m_runtime.path(), m_dir.path());
    }
    void init()
    {
        // Before each test: the settings file is deleted before useTestSettings, so each test
        // starts from an empty store.
        failOnCommandTableErrors();
        QFile::remove(m_dir.filePath("Tagloom.conf"));
        useTestSettings(m_dir.filePath("Tagloom.conf"), false);
    }

    void treeAsDesigned()
    {
        // Built but not loaded, so every item is in its design state.
        MDIForm1 w;
        QCOMPARE(menuBarMenus(w, false), QStringList({"&File", "&Edit", "&Link", "&Tools", "For&mat Text",
                                                      "Tool&bars", "&View", "&Window", "&Help"}));
        const auto built = builtTree(w);
        const auto expected = expectedTree();
        // Key lists first, so a missing or extra menu fails on the names alone; then each menu's
        // items, so a failure shows that menu's two lists.
        QCOMPARE(built.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(built.value(it.key()), it.value());
        // The pop-ups hang in no menu bar.
        for (const char *popup : {"mnuRClick", "mnuNoChild", "mnuQuickOpen", "mnuPreview"})
            QVERIFY(!w.menuBar()->actions().contains(w.menu(popup)->menuAction()));
        QCOMPARE(w.menu("mnuRClick")->title(), QString("rClickMenu"));
    }

    void noDocumentState()
    {
        Window t;
        MDIForm1 &w = t.w;
        // After the load with no document, Edit, Link, Format Text and Window are hidden from the
        // bar.
        QCOMPARE(menuBarMenus(w, true), QStringList({"&File", "&Tools", "Tool&bars", "&View", "&Help"}));
        // The document commands, the view switches and the Form Elements item are all disabled
        // without a document.
        for (const char *name : {"mnuFile_Close", "mnuFile_Save", "mnuFile_SaveAs", "mnuFile_CloseAll",
                                 "mnuFile_SaveAll", "mnuTools_CreateTemplate", "mnuTools_Format", "mnuInsert_Tags",
                                 "mnuView_Source", "mnuView_Preview", "mnuToolBars_forms"})
            QVERIFY2(!w.action(name)->isEnabled(), name);
        // Commands that need no document stay enabled.
        for (const char *name : {"mnuFile_New", "mnuFile_Open", "mnuFile_Exit", "mnuTools_ChangeLinks",
                                 "mnuInsert_Links", "mnuView_QuickFile", "mnuFile_Pref", "mnuHelp_About"})
            QVERIFY2(w.action(name)->isEnabled(), name);
        QVERIFY(!w.action("mnuFile_Print")->isEnabled());
        QVERIFY(!w.button("Toolbar1", "Save")->isEnabled());
        QVERIFY(w.button("Toolbar1", "New")->isEnabled());
        // All four combos are disabled with the combo bar's row.
        for (QComboBox *c : {w.Combo1, w.Combo2, w.Combo3, w.Combo4})
            QVERIFY(!c->isEnabled());
        QVERIFY(!w.Toolbar4->isEnabled());
        // The VDir button is disabled along with its bar, as the table's Toolbar4 row says.
        QVERIFY(!w.button("Toolbar4", "VDir")->isEnabled());
        // Toolbar3 and Picture2 start hidden.
        QVERIFY(w.Toolbar3->isHidden());
        QVERIFY(w.Picture2->isHidden());
    }

    void openPreviewSourceAndClose()
    {
        Window t;
        MDIForm1 &w = t.w;
        // The test runs enableMenuItems itself after opening the document.
        t.openDocument();
        w.enableMenuItems();
        // With a document, all nine menus show.
        QCOMPARE(menuBarMenus(w, true), QStringList({"&File", "&Edit", "&Link", "&Tools", "For&mat Text",
                                                     "Tool&bars", "&View", "&Window", "&Help"}));
        for (const char *name : {"mnuFile_Close", "mnuFile_Save", "mnuFile_SaveAs", "mnuFile_CloseAll",
                                 "mnuFile_SaveAll", "mnuTools_Format", "mnuView_Source", "mnuView_Preview",
                                 "mnuToolBars_forms", "mnuView_dropDown"})
            QVERIFY2(w.action(name)->isEnabled(), name);
        for (QComboBox *c : {w.Combo1, w.Combo2, w.Combo3, w.Combo4})
            QVERIFY(c->isEnabled());
        QVERIFY(w.Toolbar4->isEnabled());
        QVERIFY(w.button("Toolbar4", "NoVDir")->isEnabled());
        // Toolbar3 stays hidden and its item unchecked: enabling makes the bar available but does
        // not show it.
        QVERIFY(w.Toolbar3->isHidden());
        QVERIFY(!w.action("mnuToolBars_forms")->isChecked());

        // Called again while a document is open: nothing changes.
        w.action("mnuFile_Save")->setEnabled(false);
        w.enableMenuItems();
        QVERIFY(!w.action("mnuFile_Save")->isEnabled());
        w.action("mnuFile_Save")->setEnabled(true);

        // Mode 2 is preview: the editing menus go, Save and Close are disabled, and the Preview
        // controls are checked while the Source controls are cleared.
        w.ControlFunctionForMode(2);
        QCOMPARE(menuBarMenus(w, true), QStringList({"&File", "&Tools", "Tool&bars", "&View", "&Window", "&Help"}));
        QVERIFY(!w.action("mnuFile_Save")->isEnabled());
        QVERIFY(!w.action("mnuFile_Close")->isEnabled());
        QVERIFY(w.action("mnuView_Preview")->isChecked());
        QVERIFY(!w.action("mnuView_Source")->isChecked());
        QVERIFY(w.button("Toolbar4", "Preview")->isChecked());
        QVERIFY(!w.button("Toolbar4", "Source")->isChecked());
        QVERIFY(!w.Combo2->isEnabled());
        QVERIFY(!w.Toolbar3->isEnabled());
        // Commands outside the table stay enabled in preview.
        QVERIFY(w.action("mnuFile_New")->isEnabled());

        // Any other mode changes nothing.
        w.ControlFunctionForMode(3);
        QVERIFY(w.action("mnuView_Preview")->isChecked());
        QVERIFY(!w.action("mnuFile_Save")->isEnabled());

        // Mode 1 returns to source: all nine menus show again and the Source controls are checked.
        w.ControlFunctionForMode(1);
        QCOMPARE(menuBarMenus(w, true).size(), 9);
        QVERIFY(w.action("mnuFile_Save")->isEnabled());
        QVERIFY(w.action("mnuView_Source")->isChecked());
        QVERIFY(w.button("Toolbar4", "Source")->isChecked());

        // Back to the no-document set, which also disables the Form Elements item.
        w.disableMenuItems();
        QCOMPARE(menuBarMenus(w, true), QStringList({"&File", "&Tools", "Tool&bars", "&View", "&Help"}));
        QVERIFY(!w.action("mnuToolBars_forms")->isEnabled());
    }

    void stateTableAsDesigned()
    {
        // Rebuilds each row in kExpectedStateTable's form: the element names joined by ", ", then
        // one word set per column, so mnuWindow's row reads
        // "mnuWindow|hidden|shown|shown|unchanged".
        QStringList rows;
        for (const CommandStateRow &row : commandStateTable()) {
            QStringList cells = {row.elements.join(", ")};
            for (int column = 0; column < StateColumn::Count; ++column)
                cells << describeSet(row.set[column]);
            rows << cells.join('|');
        }
        QCOMPARE(rows, QString::fromUtf8(kExpectedStateTable).split('\n', Qt::SkipEmptyParts));
    }

    void everyElementInEveryState()
    {
        ScopedScriptedUi ui;
        SettingsStore::saveSetting("User", "LCase", "False");
        MDIForm1 w;
        QTemporaryDir docs;
        QFile page(docs.filePath("page.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<P>x</P>");
        page.close();
        // A window that is built but not loaded is in the Source state; the snapshot is taken
        // before the load so the load's changes are measured from the design.
        QCOMPARE(w.commandState(), CommandState::Source);  // as designed
        Snapshot before = snapshot(w, false);
        // MDIForm_Load applies the disableMenuItems column.
        QVERIFY(w.MDIForm_Load());
        checkColumn(w, StateColumn::DisableMenuItems, before);
        checkOutsideTheTable(w);
        // commandState follows each procedure; it is checked after every step below.
        QCOMPARE(w.commandState(), CommandState::NoDocument);

        QVERIFY(w.fileOpen(page.fileName(), false));
        // Every named action is captured after opening and before enableMenuItems, so the column's
        // changes are measured from the opened state.
        before = snapshot(w, true);
        w.enableMenuItems();
        checkColumn(w, StateColumn::EnableMenuItems, before);
        checkOutsideTheTable(w);
        QCOMPARE(w.commandState(), CommandState::Source);
        before = snapshot(w, true);
        // The Preview column, measured from the Source state.
        w.ControlFunctionForMode(2);
        checkColumn(w, StateColumn::Preview, before);
        checkOutsideTheTable(w);
        QCOMPARE(w.commandState(), CommandState::Preview);
        // Neither any other mode nor enableMenuItems outside the no-document
        // state changes anything.
        before = snapshot(w, true);
        // Neither call may change anything: all three flags are compared directly, including the
        // enabled flag of hidden actions.
        w.ControlFunctionForMode(3);
        w.enableMenuItems();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const Flags now = flagsOf(it.key());
            QVERIFY2(now.enabled == it->enabled && now.visible == it->visible && now.checked == it->checked,
                     qPrintable(it.key()->objectName()));
        }
        QCOMPARE(w.commandState(), CommandState::Preview);
        before = snapshot(w, true);
        // Back to source from preview.
        w.ControlFunctionForMode(1);
        checkColumn(w, StateColumn::Source, before);
        checkOutsideTheTable(w);
        QCOMPARE(w.commandState(), CommandState::Source);

        // The last document window closing brings the no-document state back.
        before = snapshot(w, false);
        // Closing the only document window; QTRY waits until the count reaches 0, after which the
        // no-document column must have been applied.
        w.MDIClient->subWindowList().first()->close();
        QTRY_COMPARE(w.documentWindowCount(), 0);
        checkColumn(w, StateColumn::DisableMenuItems, before);
        checkOutsideTheTable(w);
        QCOMPARE(w.commandState(), CommandState::NoDocument);

        // Closed while previewing: the next document still opens in source view.
        QVERIFY(w.fileOpen(page.fileName(), false));
        w.enableMenuItems();
        w.ControlFunctionForMode(2);
        w.MDIClient->subWindowList().first()->close();
        QTRY_COMPARE(w.documentWindowCount(), 0);
        QCOMPARE(w.commandState(), CommandState::NoDocument);
        QVERIFY(w.fileOpen(page.fileName(), false));
        before = snapshot(w, true);
        w.enableMenuItems();
        checkColumn(w, StateColumn::EnableMenuItems, before);
        checkOutsideTheTable(w);
        QVERIFY(w.button("Toolbar4", "Source")->isChecked());
        QVERIFY(!w.button("Toolbar4", "Preview")->isChecked());
        QVERIFY(w.action("mnuView_Source")->isChecked());
        QVERIFY(!w.action("mnuView_Preview")->isChecked());
    }

    void declaredToolbarButtons()
    {
        // Not loaded: the declared state of every button.
        MDIForm1 w;
        QStringList buttons;
        // Every action whose name starts with "Toolbar", in the order findChildren returns them,
        // which kExpectedButtons must follow; a line is name, Key property, tooltip and
        // "checkable" or an empty last field, as in "Toolbar1.New|New|New File|".
        for (QAction *a : w.findChildren<QAction *>())
            if (a->objectName().startsWith("Toolbar"))
                buttons << QStringList({a->objectName(), a->property("Key").toString(), a->toolTip(),
                                        a->isCheckable() ? "checkable" : ""})
                               .join('|');
        QCOMPARE(buttons, QString::fromUtf8(kExpectedButtons).split('\n', Qt::SkipEmptyParts));
        // A button's object name is its toolbar, a dot and its key, with spaces kept.
        QCOMPARE(w.button("Toolbar1", "Save As")->objectName(), QString("Toolbar1.Save As"));
    }

    void unconnectedItemsAreListed()
    {
        MDIForm1 w;
        const QStringList listed = unconnectedList();
        // Compared both ways: listed names that now have a command, and commands without one that
        // are missing from the list, each reported by name.
        const QStringList actual = w.unconnectedCommands();
        QStringList connectedButListed, unconnectedButMissing;
        for (const QString &name : listed)
            if (!actual.contains(name))
                connectedButListed << name;
        for (const QString &name : actual)
            if (!listed.contains(name))
                unconnectedButMissing << name;
        QVERIFY2(connectedButListed.isEmpty(), qPrintable("connected, still listed: " + connectedButListed.join(", ")));
        QVERIFY2(unconnectedButMissing.isEmpty(),
                 qPrintable("not connected, missing from the list: " + unconnectedButMissing.join(", ")));
        // Equal sizes on top of the two checks also fail when a name appears twice in one of the
        // lists.
        QCOMPARE(listed.size(), actual.size());
    }

    void unconnectedItemsDoNothing()
    {
        Window t;
        t.openDocument();
        t.w.enableMenuItems();
        // Drops what opening the document recorded, so only the triggers below can fill the log.
        t.ui->clearRecords();
        const QString text = t.w.activeSourceBox()->toPlainText();
        for (const QString &name : unconnectedList()) {
            // mnuRClick_Preview_altb is an indexed group, triggered through its member at index 0.
            const bool group = name == "mnuRClick_Preview_altb";
            QAction *a = group ? t.w.action(name, 0) : t.w.action(name);
            // Forced visible and enabled so that trigger reaches whatever is connected, whatever
            // state the item was in.
            a->setVisible(true);
            a->setEnabled(true);
            a->trigger();
        }
        // No message or beep, no window opened or closed, the text untouched and no form loaded:
        // the items do nothing. With an empty list the loop triggers nothing.
        QVERIFY(t.ui->log.isEmpty());
        QCOMPARE(t.w.documentWindowCount(), 1);
        QCOMPARE(t.w.activeSourceBox()->toPlainText(), text);
        QVERIFY(TLForm::loadedForms().isEmpty());
    }

    void undeclaredNamesAreProgrammingErrors()
    {
#ifndef QT_NO_DEBUG
        // Only release builds run this test; in a debug build the failed lookup stops the program.
        QSKIP("A debug build stops at the failed check.");
#endif
        MDIForm1 w;
        // The action count before the failed lookups, to show that none of them creates an action.
        const qsizetype actions = w.findChildren<QAction *>().size();
        // ignoreMessage swallows the expected warning, and the test fails if that warning is never
        // logged.
        QTest::ignoreMessage(QtWarningMsg, "Command table: no item, menu or button is declared as \"mnuNoSuchItem\"");
        QAction *item = w.action("mnuNoSuchItem");
        QTest::ignoreMessage(QtWarningMsg,
                             "Command table: no item, menu or button is declared as \"Toolbar1.No Such Key\"");
        QAction *button = w.button("Toolbar1", "No Such Key");
        QTest::ignoreMessage(QtWarningMsg, "Command table: no item, menu or button is declared as \"mnuFile_New(0)\"");
        // An index on a name that is not an indexed group fails too, as "mnuFile_New(0)", and
        // returns the same object as the failed item lookup.
        QCOMPARE(w.action("mnuFile_New", 0), item);
        // Nothing new and nothing live: one stand-in, disabled, hidden and
        // in no menu, that no later lookup turns into a command.
        QCOMPARE(button, item);
        QCOMPARE(w.findChildren<QAction *>().size(), actions);
        // The shared result of failed lookups is disabled, hidden, attached to no menu or toolbar,
        // and unnamed, so no lookup by name reaches it.
        QVERIFY(!item->isEnabled());
        QVERIFY(!item->isVisible());
        QVERIFY(item->associatedObjects().isEmpty());
        QVERIFY(item->objectName().isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "Command table: no menu is declared as \"mnuNoSuchMenu\"");
        // A failed menu lookup still returns a menu, empty and outside the menu bar.
        QMenu *menu = w.menu("mnuNoSuchMenu");
        QVERIFY(menu);
        QVERIFY(menu->actions().isEmpty());
        QVERIFY(!w.menuBar()->actions().contains(menu->menuAction()));
    }

    void rClickItemsFollowTheSelection_data()
    {
        QTest::addColumn<bool>("selected");
        // Each test row runs the test once, with or without a selection.
        QTest::newRow("nothing selected") << false;
        QTest::newRow("a selection") << true;
    }
    void rClickItemsFollowTheSelection()
    {
        QFETCH(bool, selected);
        Window t;
        QPlainTextEdit *box = t.openDocument();
        if (selected) {
            QTextCursor c = box->textCursor();
            // Selects the first five characters, "hello" in the default text.
            c.setPosition(0);
            c.setPosition(5, QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        }
        // checkSelText sets the right-click items from the selection; the three click handlers
        // called below each update one more item.
        t.w.checkSelText();
        for (const char *name : {"mnuRClick_Cut", "mnuRClick_Copy", "mnuRClick_Center", "mnuRClick_Right",
                                 "mnuRClick_Format", "mnuRClick_Link", "mnuRClick_Comment", "mnuRClick_Name",
                                 "mnuRClick_TextCase"})
            QCOMPARE(t.w.action(name)->isEnabled(), selected);
        // These stay enabled with or without a selection.
        for (const char *name : {"mnuRClick_Paste", "mnuRClick_SelectAll", "mnuRClick_File", "mnuRClick_Preview"})
            QVERIFY(t.w.action(name)->isEnabled());
        t.w.mnuRClick_Click();
        QCOMPARE(t.w.action("mnuRClick_SendSP")->isEnabled(), selected);
        t.w.mnuEdit_Click();
        QCOMPARE(t.w.action("mnuEdit_StripSel")->isEnabled(), selected);
        t.w.mnuTools_FormatText_Click();
        QCOMPARE(t.w.action("mnuTools_FormatText_Case")->isEnabled(), selected);
    }

    void toolbarAndPaneSwitches()
    {
        Window t;
        MDIForm1 &w = t.w;
        // Shown so that isVisible reports the bars.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        t.openDocument();
        w.enableMenuItems();
        // Each switch toggles its bar and its own check together; triggering it twice restores
        // both.
        w.action("mnuToolbars_Main")->trigger();
        QVERIFY(w.Toolbar1->isHidden());
        QVERIFY(!w.action("mnuToolbars_Main")->isChecked());
        w.action("mnuToolbars_Main")->trigger();
        QVERIFY(w.Toolbar1->isVisible());
        QVERIFY(w.action("mnuToolbars_Main")->isChecked());

        w.action("mnuView_dropDown")->trigger();
        QVERIFY(w.Picture1->isHidden());
        QVERIFY(!w.action("mnuView_dropDown")->isChecked());
        w.action("mnuView_dropDown")->trigger();
        QVERIFY(w.Picture1->isVisible());

        QVERIFY(w.CoolBar1->isVisible());
        // The Toolbar2 button and the View item drive the same pane and stay in step, whichever is
        // used.
        w.button("Toolbar2", "quick_file")->trigger();
        QVERIFY(w.CoolBar1->isHidden());
        QVERIFY(!w.action("mnuView_QuickFile")->isChecked());
        QVERIFY(!w.button("Toolbar2", "quick_file")->isChecked());
        w.action("mnuView_QuickFile")->trigger();
        QVERIFY(w.CoolBar1->isVisible());
        QVERIFY(w.button("Toolbar2", "quick_file")->isChecked());

        w.action("mnuView_DocumentAssistant")->trigger();
        QVERIFY(w.CoolBar2->isHidden());
        QVERIFY(!w.button("Toolbar2", "DocumentAssistant")->isChecked());
        // The Close item on the assistant's menu toggles the pane too: triggered while the pane is
        // hidden, it shows it again.
        w.action("mnuPreview_Close")->trigger();
        QVERIFY(w.CoolBar2->isVisible());
        // None of the switches writes a setting.
        QVERIFY(!SettingsStore::hasSetting("User", "QuickFile"));
        QVERIFY(!SettingsStore::hasSetting("User", "DocumentAssistant"));
    }

    void shortcutsReachTheirHandlers()
    {
        Window t;
        MDIForm1 &w = t.w;
        w.show();
        // Shortcuts need an active window, not only an exposed one.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        t.openDocument();
        t.openDocument();
        w.enableMenuItems();
        const QList<QMdiSubWindow *> docs = w.MDIClient->subWindowList();
        // Both get the same small rectangle first, so each arrangement below visibly changes their
        // geometry.
        docs[0]->setGeometry(0, 0, 200, 150);
        docs[1]->setGeometry(0, 0, 200, 150);
        QTest::keyClick(&w, Qt::Key_F6, Qt::ShiftModifier);  // Window > Tile Vertical: side by side
        QTRY_VERIFY(docs[0]->geometry().right() < docs[1]->geometry().left());
        // Tiled vertically, each window takes the viewport's full height.
        QCOMPARE(docs[0]->height(), w.MDIClient->viewport()->height());
        QTest::keyClick(&w, Qt::Key_F5, Qt::ShiftModifier);  // Tile Horizontal: one above the other
        QTRY_VERIFY(docs[0]->geometry().bottom() < docs[1]->geometry().top());
        QTest::keyClick(&w, Qt::Key_F4, Qt::ShiftModifier);  // Cascade: overlapping, offset
        // After a cascade the two windows overlap.
        QTRY_VERIFY(docs[0]->geometry().intersects(docs[1]->geometry()));
        // With two windows open, Next and Previous Window go from docs[0] to docs[1] and back.
        w.MDIClient->setActiveSubWindow(docs[0]);
        QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);  // Next Window
        QCOMPARE(w.MDIClient->activeSubWindow(), docs[1]);
        QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);  // Previous Window
        QCOMPARE(w.MDIClient->activeSubWindow(), docs[0]);

        // Arrange Icons: the minimised window goes to the bottom; the other stays.
        docs[0]->setGeometry(10, 10, 200, 150);
        docs[1]->showMinimized();
        w.action("mnuWindow_ArrangeIcons")->trigger();
        // Arrange Icons leaves the restored window exactly where it was.
        QCOMPARE(docs[0]->geometry(), QRect(10, 10, 200, 150));
        // The minimised window goes to the viewport's bottom-left corner.
        QCOMPARE(docs[1]->geometry().bottom(), w.MDIClient->viewport()->rect().bottom());
        QCOMPARE(docs[1]->geometry().left(), 0);
        // Restored so the shortcut checks below start with both windows normal.
        docs[1]->showNormal();

        // QSignalSpy counts triggered emissions, so each key must reach the action itself.
        QSignalSpy newSpy(w.action("mnuFile_New"), &QAction::triggered);
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(newSpy.count(), 1);
        QSignalSpy imageSpy(w.action("mnuInsert_Image"), &QAction::triggered);
        // Plain F6 is Image Assistant, while Shift+F6 above is Tile Vertical.
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(imageSpy.count(), 1);
    }

    void windowMenuListsTheDocuments()
    {
        Window t;
        t.openDocument();
        t.openDocument();
        t.w.enableMenuItems();
        QMenu *windowMenu = t.w.menu("mnuWindow");
        // Emitting aboutToShow builds the document list without opening the menu.
        emit windowMenu->aboutToShow();
        QStringList texts;
        for (QAction *a : windowMenu->actions())
            texts << a->text();
        // The last two entries are "&1 " and "&2 " followed by each document's full path, in
        // opening order.
        QCOMPARE(texts.mid(texts.size() - 2), QStringList({"&1 " + t.path(1), "&2 " + t.path(2)}));
        // Triggering an entry activates that document's window.
        windowMenu->actions().last()->trigger();
        QCOMPARE(t.w.MDIClient->activeSubWindow(), t.w.MDIClient->subWindowList().last());
        // Each window goes by its document's path, whatever its caption says.
        t.w.MDIClient->subWindowList().first()->setWindowTitle("caption");
        emit windowMenu->aboutToShow();  // rebuilt, not appended twice
        texts.clear();
        // Keeps only the entries starting with '&'; the last two of them must still be the two
        // document entries.
        for (QAction *a : windowMenu->actions())
            if (a->text().startsWith('&'))
                texts << a->text();
        QCOMPARE(texts.mid(texts.size() - 2), QStringList({"&1 " + t.path(1), "&2 " + t.path(2)}));
    }
};

// Generates main(), which creates the application object and runs every private slot of TestMenus.
QTEST_MAIN(TestMenus)
#include "test_menus.moc"
