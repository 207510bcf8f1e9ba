/*
 * Builds the HTML snippets and prompt texts for the inline insertion commands as functions of
 * their arguments alone; apart from one path query for a chosen file's folder, nothing here
 * touches a document, widget or setting. Most functions return a TagTexts whose open and close
 * parts the caller wraps around the selection. The colour attributes return an empty closing text,
 * so they only stand in front of the selection. The link scheme list is a function-local static,
 * built on first use and shared by every caller. Prompts join their lines with CR LF.
 */
#include "InlineHtml.h"

#include "CommonPaths.h"
#include "CommonText.h"
#include "TextCodec.h"

#include <QFileInfo>

namespace {

// The line break used inside prompt texts; two in a row leave a blank line.
const QString kCrLf = QStringLiteral("\r\n");

// This always gives a closing text, so the result wraps the selection rather than only preceding
// it.
TagTexts pair(const QString &open, const QString &close)
{
    return TagTexts{open, close};
}

} // namespace

TagTexts formatTagTexts(int tag)
{
    switch (tag) {
    case FormatTag::Paragraph: return pair(QStringLiteral("<P>"), QStringLiteral("</P>"));
    case FormatTag::Center: return pair(QStringLiteral("<CENTER>"), QStringLiteral("</CENTER>"));
    case FormatTag::RightAlign: return pair(QStringLiteral("<DIV ALIGN=\"right\">"), QStringLiteral("</DIV>"));
    case FormatTag::Comment: return pair(QStringLiteral("<!-- "), QStringLiteral(" -->"));
    case FormatTag::Bold: return pair(QStringLiteral("<B>"), QStringLiteral("</B>"));
    case FormatTag::Italics: return pair(QStringLiteral("<I>"), QStringLiteral("</I>"));
    case FormatTag::Underline: return pair(QStringLiteral("<U>"), QStringLiteral("</U>"));
    case FormatTag::Subscript: return pair(QStringLiteral("<SUB>"), QStringLiteral("</SUB>"));
    default: break;
    }
    // An unknown tag stops a debug build; a release build gets an empty opening text and no
    // closing one.
    Q_ASSERT_X(false, "formatTagTexts", "no such tag");
    return TagTexts{};
}

bool formatTagFocusesBox(int tag)
{
    // Only these two formats ask for the focus afterwards; the others leave it to what insertTag
    // does.
    return tag == FormatTag::RightAlign || tag == FormatTag::Underline;
}

TagTexts headingTags(const QString &entry)
{
    // The entry becomes the tag name as given, in whatever letter case it came.
    return pair(QLatin1Char('<') + entry + QLatin1Char('>'), QStringLiteral("</") + entry + QLatin1Char('>'));
}

TagTexts fontFaceTags(const QString &fontName)
{
    return pair(QStringLiteral("<FONT FACE=\"") + fontName + QStringLiteral("\">"), QStringLiteral("</FONT>"));
}

TagTexts fontSizeTags(const QString &entry)
{
    return pair(QStringLiteral("<FONT SIZE=\"") + entry + QStringLiteral("\">"), QStringLiteral("</FONT>"));
}

std::optional<TagTexts> colorTags(int textMode, long color)
{
    // The colour is converted before the mode is checked, so an unknown mode still does the
    // conversion before answering nullopt.
    const QString hex = colorToHex(color);
    switch (textMode) {
    case ColorMode::ColorAttribute:
        // The closing text is an empty QString, not nullopt. The opening text is COLOR="# followed
        // by colorToHex's result and a closing quote.
        return TagTexts{QStringLiteral("COLOR=\"#") + hex + QLatin1Char('"'), QString()};
    case ColorMode::BgColorAttribute:
        return TagTexts{QStringLiteral("BGCOLOR=\"#") + hex + QLatin1Char('"'), QString()};
    case ColorMode::FontElement:
        return pair(QStringLiteral("<FONT COLOR=\"#") + hex + QStringLiteral("\">"), QStringLiteral("</FONT>"));
    default:
        return std::nullopt;
    }
}

// ---- Links ----

const QList<LinkScheme> &linkSchemes()
{
    // Built on the first call and kept for the program's life. The order must match the Scheme
    // enum, because handlers index this list with those values.
    static const QList<LinkScheme> schemes = {
        {"http", "http://", "www.example.com"},
        {"mailto", "mailto:", "webmaster@example.com"},
        {"ftp", "ftp://", "ftp.example.com"},
        {"news", "news:", "news.example.com"},
        {"gopher", "gopher://", "gopher.example.com"},
        {"newsrc", "newsrc:", "newsrcfile"},
        {"nntp", "nntp://", "news.example.com"},
        {"telnet", "telnet://", "192.168.1"},
        {"wais", "wais://", "wais.example.com"},
    };
    return schemes;
}

QString linkPromptTitle()
{
    return QStringLiteral("Enter Link Code");
}

QString linkPrompt(const QString &scheme, const QString &example)
{
    // The prompt's parts are separated by blank lines: the request, the link type, then the
    // example.
    return QStringLiteral("Enter the link code.") + kCrLf + kCrLf + QStringLiteral("Link type: ") + scheme + kCrLf
           + kCrLf + QStringLiteral("You need only enter the actual internet link") + QStringLiteral(" link. Example: ")
           + example;
}

TagTexts linkTags(const QString &target)
{
    return pair(QStringLiteral("<A HREF=\"") + target + QStringLiteral("\">"), QStringLiteral("</A>"));
}

QString blankAnchorTitle()
{
    return QStringLiteral("Make anchor");
}

QString blankAnchorPrompt()
{
    return QStringLiteral("Enter the fully qualified URL for this anchor.");
}

QString nameAnchorTitle()
{
    return QStringLiteral("Make named anchor");
}

QString nameAnchorPrompt()
{
    return QStringLiteral("Enter the name for this name anchor.") + kCrLf + kCrLf
           + QStringLiteral("<A NAME=\"your text here\">");
}

TagTexts nameAnchorTags(const QString &name)
{
    return pair(QStringLiteral("<A NAME=\"") + name + QStringLiteral("\">"), QStringLiteral("</A>"));
}

bool hasNameAnchor(const QString &text)
{
    // This is a case-insensitive plain substring test: <a name= matches, but the same tag with an
    // extra blank before NAME does not.
    return text.contains(QLatin1String("<A NAME="), Qt::CaseInsensitive);
}

QString nameAnchorErrorTitle()
{
    return QStringLiteral("Name anchor error");
}

QString nameAnchorErrorText()
{
    return QStringLiteral("There are no name anchors to link with in this document.");
}

QString linkFileDialogTitle()
{
    return QStringLiteral("Link to file on this system.");
}

QString linkFileTarget(const QString &chosenPath, const QString &documentPath, bool documentUntitled,
                       bool relativePaths, const QString &slashSetting, const QString &lcaseSetting)
{
    // An untitled document's caption, "Untitled 2", is no path: there is no
    // folder to be relative to.
    QString target = relativePaths && !documentUntitled
                         ? makeRelativePath(documentPath, chosenPath, slashSetting)
                         : chosenPath;
    // Only the exact word True turns on lower case; true, 1 or an empty setting leave the path as
    // it is.
    if (lcaseSetting == QLatin1String("True"))
        target = target.toLower();
    return target;
}

QString chosenFileFolder(const QString &chosenPath)
{
    // The folder holding the chosen file, as an absolute path without the file name.
    return QFileInfo(chosenPath).absolutePath();
}

// ---- Letter case ----

QString textInCase(const QString &text, int textCase)
{
    // The two first-letter cases hand applyWordStartCase a copy with mode 1 or 2. Any other case
    // answers the text unchanged.
    QString result = text;
    switch (textCase) {
    case TextCase::Lower: return textInSmallLetters(text);
    case TextCase::Upper: return textInCapitals(text);
    case TextCase::LowerFirstLetters: return applyWordStartCase(result, 1);
    case TextCase::UpperFirstLetters: return applyWordStartCase(result, 2);
    default: return result;
    }
}

// ---- Edit commands ----

QString lineBreakTag()
{
    return QStringLiteral("<BR>");
}

QString scratchPadText(const QString &padText, const QString &selection)
{
    // The selection goes after the pad's existing text and a blank line; an empty pad still gets
    // the two line breaks first.
    return padText + kCrLf + kCrLf + selection;
}
