#pragma once
// The text the inline HTML commands write into a document, as plain
// functions of plain values: the tag pairs of the Format Text menu, the
// combo bar's headings, fonts and sizes, colours, links of every scheme,
// anchors, links to local files and letter case. The main window's handlers
// ask the user, call these and hand the result to insertTag or
// replaceSelText.

#include <QList>
#include <QString>
#include <optional>

// What insertTag gets: an opening text and, unless the command only puts
// text in front of the selection, a closing one.
struct TagTexts {
    QString open;
    std::optional<QString> close;
    bool operator==(const TagTexts &other) const { return open == other.open && close == other.close; }
};

// The Format Text menu's tag pairs, as the handler's argument.
namespace FormatTag {
enum : int { Paragraph, Center, RightAlign, Comment, Bold, Italics, Underline, Subscript, Count };
}
TagTexts formatTagTexts(int tag);
// Right Align and Underline give the source box the focus even when
// insertTag does not (nothing was selected).
bool formatTagFocusesBox(int tag);

// "H2" gives <H2> and </H2>.
TagTexts headingTags(const QString &entry);
TagTexts fontFaceTags(const QString &fontName);
// "+2" gives <FONT SIZE="+2"> and </FONT>.
TagTexts fontSizeTags(const QString &entry);

// What doColor writes for a colour (0x00BBGGRR): 1 the attribute
// COLOR="#RRGGBB", 2 BGCOLOR="#RRGGBB", both with an empty closing text, so
// that they stand in front of the selection; 3 a FONT COLOR element around
// the selection. nullopt for any other mode.
namespace ColorMode {
constexpr int ColorAttribute = 1;
constexpr int BgColorAttribute = 2;
constexpr int FontElement = 3;
}
std::optional<TagTexts> colorTags(int textMode, long color);

// ---- Links ----

struct LinkScheme {
    const char *key;      // the menu items are mnuInsert_Link_ and mnuRClick_Link_ + key
    const char *scheme;   // written in front of the answer: "http://"
    const char *example;  // the address the prompt shows
};
// The nine schemes in their menu order; a scheme item's handler takes its
// index here.
const QList<LinkScheme> &linkSchemes();
namespace Scheme {
enum : int { Http, Mailto, Ftp, News, Gopher, Newsrc, Nntp, Telnet, Wais, Count };
}

QString linkPromptTitle();
QString linkPrompt(const QString &scheme, const QString &example);
// <A HREF="target"> and </A>.
TagTexts linkTags(const QString &target);

QString blankAnchorTitle();
QString blankAnchorPrompt();
QString nameAnchorTitle();
QString nameAnchorPrompt();
// <A NAME="name"> and </A>.
TagTexts nameAnchorTags(const QString &name);

// Whether the text holds a name anchor to link to ("<A NAME=" in any case).
bool hasNameAnchor(const QString &text);
QString nameAnchorErrorTitle();
QString nameAnchorErrorText();

QString linkFileDialogTitle();
// What a link to a chosen local file points at: the path relative to the
// document's folder when relative paths are on and the document has a
// folder (an untitled one has none: then the full path), in lower case when
// lcaseSetting (User/LCase) is exactly "True". slashSetting is User/Slash.
QString linkFileTarget(const QString &chosenPath, const QString &documentPath, bool documentUntitled,
                       bool relativePaths, const QString &slashSetting, const QString &lcaseSetting);
// The folder the next file dialog starts in after a file was chosen.
QString chosenFileFolder(const QString &chosenPath);

// ---- Letter case ----

namespace TextCase {
enum : int { Lower, Upper, LowerFirstLetters, UpperFirstLetters };
}
// The selection's text in its new case; the first-letter cases change the
// first letter of each word (words end at a blank).
QString textInCase(const QString &text, int textCase);

// ---- Edit commands ----

// The "BR" button's replacement of the selection.
QString lineBreakTag();
// The scratch pad's text after a selection was sent to it.
QString scratchPadText(const QString &padText, const QString &selection);
