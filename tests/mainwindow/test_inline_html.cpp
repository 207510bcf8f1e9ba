// The text the inline HTML commands write, to the character, without any
// window.

#include "InlineHtml.h"

#include <QtTest>

namespace {

// The link and anchor prompts break their lines with CR LF, so the expected prompt texts and
// scratch pad texts are built from this constant.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

// Each slot calls the free functions of InlineHtml.h directly and compares the strings they return
// with literal texts, so no editor box or main window is involved.
class TestInlineHtml : public QObject {
    Q_OBJECT

private slots:
    // Each row passes a FormatTag value as an int, with the exact opening and closing text it
    // should give and whether the command should focus the box; of these rows, only right align
    // and underline expect the focus.
    void formatTags_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("focuses");
        QTest::newRow("paragraph") << int(FormatTag::Paragraph) << "<P>" << "</P>" << false;
        QTest::newRow("center") << int(FormatTag::Center) << "<CENTER>" << "</CENTER>" << false;
        QTest::newRow("right align") << int(FormatTag::RightAlign) << "<DIV ALIGN=\"right\">" << "</DIV>" << true;
        QTest::newRow("comment") << int(FormatTag::Comment) << "<!-- " << " -->" << false;
        QTest::newRow("bold") << int(FormatTag::Bold) << "<B>" << "</B>" << false;
        QTest::newRow("italics") << int(FormatTag::Italics) << "<I>" << "</I>" << false;
        QTest::newRow("underline") << int(FormatTag::Underline) << "<U>" << "</U>" << true;
        QTest::newRow("subscript") << int(FormatTag::Subscript) << "<SUB>" << "</SUB>" << false;
    }
    void formatTags()
    {
        QFETCH(int, tag);
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(bool, focuses);
        // The braced TagTexts sits in parentheses because its comma would otherwise split the
        // QCOMPARE macro's arguments.
        QCOMPARE(formatTagTexts(tag), (TagTexts{open, close}));
        QCOMPARE(formatTagFocusesBox(tag), focuses);
    }

    // The combo entry goes into the tag as typed: a font name keeps its blanks inside the quotes,
    // and a size keeps its sign, from -7 to +7.
    void comboTags_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("H1") << "heading" << "H1" << "<H1>" << "</H1>";
        QTest::newRow("H3") << "heading" << "H3" << "<H3>" << "</H3>";
        QTest::newRow("H6") << "heading" << "H6" << "<H6>" << "</H6>";
        QTest::newRow("font with blanks") << "font" << "Times New Roman" << "<FONT FACE=\"Times New Roman\">"
                                          << "</FONT>";
        QTest::newRow("font") << "font" << "DejaVu Sans" << "<FONT FACE=\"DejaVu Sans\">" << "</FONT>";
        QTest::newRow("size -7") << "size" << "-7" << "<FONT SIZE=\"-7\">" << "</FONT>";
        QTest::newRow("size -1") << "size" << "-1" << "<FONT SIZE=\"-1\">" << "</FONT>";
        QTest::newRow("size +2") << "size" << "+2" << "<FONT SIZE=\"+2\">" << "</FONT>";
        QTest::newRow("size +7") << "size" << "+7" << "<FONT SIZE=\"+7\">" << "</FONT>";
    }
    void comboTags()
    {
        QFETCH(QString, combo);
        QFETCH(QString, entry);
        QFETCH(QString, open);
        QFETCH(QString, close);
        // Any combo name other than "heading" or "font" falls through to fontSizeTags, which is
        // how the "size" rows reach it.
        const TagTexts tags = combo == "heading" ? headingTags(entry)
                              : combo == "font"  ? fontFaceTags(entry)
                                                 : fontSizeTags(entry);
        QCOMPARE(tags, (TagTexts{open, close}));
    }

    void colors_data()
    {
        QTest::addColumn<long>("color");  // 0x00BBGGRR
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        const long orange = 0x0080FF;  // red 255, green 128, blue 0
        // Mode 1 gives a bare COLOR= attribute, mode 2 a bare BGCOLOR= attribute, and mode 3 a
        // whole FONT tag with its closing tag. For orange, 0x0080FF reads as BB=00, GG=80, RR=FF,
        // and the bytes come out in reverse order as "#FF8000".
        QTest::newRow("COLOR=") << orange << 1 << "COLOR=\"#FF8000\"" << "";
        QTest::newRow("BGCOLOR=") << orange << 2 << "BGCOLOR=\"#FF8000\"" << "";
        QTest::newRow("FONT COLOR") << orange << 3 << "<FONT COLOR=\"#FF8000\">" << "</FONT>";
        QTest::newRow("pure red") << 0x0000FFL << 3 << "<FONT COLOR=\"#FF0000\">" << "</FONT>";
        QTest::newRow("pure blue") << 0xFF0000L << 1 << "COLOR=\"#0000FF\"" << "";
        QTest::newRow("black") << 0L << 2 << "BGCOLOR=\"#000000\"" << "";
        // 0xabcdef reads as BB=ab, GG=cd, RR=ef, so it gives "#EFCDAB": the byte order is reversed
        // and the hex digits become capitals even though the literal uses small letters.
        QTest::newRow("small digits are capitals") << 0xabcdefL << 1 << "COLOR=\"#EFCDAB\"" << "";
    }
    void colors()
    {
        QFETCH(long, color);
        QFETCH(int, mode);
        QFETCH(QString, open);
        QFETCH(QString, close);
        // colorTags returns an empty optional for a mode it does not know, and close is an
        // optional of its own inside TagTexts.
        const std::optional<TagTexts> tags = colorTags(mode, color);
        QVERIFY(tags);
        QCOMPARE(tags->open, open);
        // The attributes have an empty closing text, not none.
        QVERIFY(tags->close.has_value());
        QCOMPARE(*tags->close, close);
    }

    void otherColorModesWriteNothing()
    {
        // Each of these modes lies outside 1 to 3 and must give no tags at all; the mode number is
        // the failure message, so it shows which one failed.
        for (int mode : {0, 4, -1, 255})
            QVERIFY2(!colorTags(mode, 0x0080FF), qPrintable(QString::number(mode)));
    }

    void linkSchemesInMenuOrder()
    {
        // Each scheme becomes one "key|scheme|example" string, so a single comparison checks the
        // order of all the entries and all their fields.
        QStringList rows;
        for (const LinkScheme &scheme : linkSchemes())
            rows << QStringList({scheme.key, scheme.scheme, scheme.example}).join('|');
        QCOMPARE(rows, QStringList({"http|http://|www.example.com", "mailto|mailto:|webmaster@example.com",
                                    "ftp|ftp://|ftp.example.com", "news|news:|news.example.com",
                                    "gopher|gopher://|gopher.example.com", "newsrc|newsrc:|newsrcfile",
                                    "nntp|nntp://|news.example.com", "telnet|telnet://|192.168.1",
                                    "wais|wais://|wais.example.com"}));
        // Each Scheme constant must equal the index of its entry in linkSchemes, and Scheme::Count
        // must equal the number of entries, so code can index the list by enum value.
        const QList<int> indices = {Scheme::Http,   Scheme::Mailto, Scheme::Ftp,    Scheme::News, Scheme::Gopher,
                                    Scheme::Newsrc, Scheme::Nntp,   Scheme::Telnet, Scheme::Wais};
        for (int i = 0; i < indices.size(); ++i)
            QCOMPARE(indices[i], i);
        QCOMPARE(int(Scheme::Count), int(linkSchemes().size()));
    }

    void linkPromptsAndLinks_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("link");
        for (const LinkScheme &s : linkSchemes())
            QTest::newRow(s.key) << QString(s.scheme) << QString(s.example) << "target"
                                 << QString("<A HREF=\"") + s.scheme + "target\">";
        // An answer that does not follow the shape of the example is still linked exactly as
        // typed.
        QTest::newRow("mailto webmaster") << "mailto:" << "webmaster@example.com" << "webmaster"
                                          << "<A HREF=\"mailto:webmaster\">";
    }
    void linkPromptsAndLinks()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, example);
        QFETCH(QString, answer);
        QFETCH(QString, link);
        QCOMPARE(linkPromptTitle(), QString("Enter Link Code"));
        QCOMPARE(linkPrompt(scheme, example),
                 "Enter the link code." + CrLf + CrLf + "Link type: " + scheme + CrLf + CrLf
                     + "You need only enter the actual internet link link. Example: " + example);
        // linkTags receives the scheme already joined to the answer and adds no prefix of its own;
        // the anchors test relies on this when it passes a bare "index.html".
        QCOMPARE(linkTags(scheme + answer), (TagTexts{link, QString("</A>")}));
    }

    void anchors()
    {
        QCOMPARE(blankAnchorTitle(), QString("Make anchor"));
        QCOMPARE(blankAnchorPrompt(), QString("Enter the fully qualified URL for this anchor."));
        QCOMPARE(linkTags("index.html"), (TagTexts{QString("<A HREF=\"index.html\">"), QString("</A>")}));
        QCOMPARE(nameAnchorTitle(), QString("Make named anchor"));
        QCOMPARE(nameAnchorPrompt(),
                 "Enter the name for this name anchor." + CrLf + CrLf + "<A NAME=\"your text here\">");
        QCOMPARE(nameAnchorTags("top"), (TagTexts{QString("<A NAME=\"top\">"), QString("</A>")}));
        QCOMPARE(nameAnchorErrorTitle(), QString("Name anchor error"));
        QCOMPARE(nameAnchorErrorText(), QString("There are no name anchors to link with in this document."));
    }

    void nameAnchorsFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // Taken together, these rows show that "<A NAME=" matches in any letter case and may end
        // the text, while a second blank, a missing equals sign, a plain HREF link or empty text
        // does not count.
        QTest::newRow("capitals") << "<P><A NAME=\"top\"></A>" << true;
        QTest::newRow("small letters") << "<a name=\"top\">" << true;
        QTest::newRow("mixed, at the very end") << "text<A nAmE=" << true;
        QTest::newRow("a link only") << "<A HREF=\"#top\">up</A>" << false;
        QTest::newRow("two blanks") << "<A  NAME=\"top\">" << false;
        QTest::newRow("no equals sign") << "<A NAME \"top\">" << false;
        QTest::newRow("empty") << "" << false;
    }
    void nameAnchorsFound()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QCOMPARE(hasNameAnchor(text), found);
    }

    // slash and lcase are setting strings rather than bools: the rows show that only the exact
    // text "True" turns either one on.
    void linkFileTargets_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("slash");
        QTest::addColumn<QString>("lcase");
        QTest::addColumn<QString>("target");
        const QString pic = "/home/u/site/pics/Photo.PNG";
        // The target is relative to the document's folder, /home/u/site/pages. A file below that
        // folder gives "img/A.png", and a file in a sibling folder climbs one level to give
        // "../pics/Photo.PNG".
        QTest::newRow("below the document") << "/home/u/site/pages/img/A.png" << "/home/u/site/pages/doc.html"
                                            << false << true << "False" << "" << "img/A.png";
        QTest::newRow("beside it") << pic << "/home/u/site/pages/doc.html" << false << true << "False" << ""
                                   << "../pics/Photo.PNG";
        QTest::newRow("lower case") << pic << "/home/u/site/pages/doc.html" << false << true << "False" << "True"
                                    << "../pics/photo.png";
        // "true" in small letters leaves the case as it is, so lowering needs exactly "True".
        QTest::newRow("LCase only when exactly True")
            << pic << "/home/u/site/pages/doc.html" << false << true << "False" << "true" << "../pics/Photo.PNG";
        QTest::newRow("relative paths off") << pic << "/home/u/site/pages/doc.html" << false << false << "False" << ""
                                            << pic;
        // An untitled document gets the chosen file's full path, whatever its name looks like,
        // because it has no folder to be relative to.
        QTest::newRow("untitled: full path") << pic << "Untitled 2" << true << true << "False" << "" << pic;
        // A failed save can leave an untitled document with a path for a
        // name; it still has no folder of its own.
        QTest::newRow("untitled with a path") << pic << "/home/u/site/pages/doc.html" << true << true << "False" << ""
                                              << pic;
        // Lowering applies to the full path as well, not only to relative targets.
        QTest::newRow("untitled, lower case") << pic << "Untitled 1" << true << true << "False" << "True"
                                              << "/home/u/site/pics/photo.png";
        // With Slash "True", backslashes in the relative path become forward slashes; with
        // "False", the native "..\\" separators stay.
        QTest::newRow("drive paths, Slash on") << "C:\\web\\pics\\a.gif" << "C:\\web\\pages\\doc.html" << false
                                               << true << "True" << "" << "../pics/a.gif";
        QTest::newRow("drive paths") << "C:\\web\\pics\\a.gif" << "C:\\web\\pages\\doc.html" << false << true
                                     << "False" << "" << "..\\pics\\a.gif";
    }
    void linkFileTargets()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, document);
        QFETCH(bool, untitled);
        QFETCH(bool, relative);
        QFETCH(QString, slash);
        QFETCH(QString, lcase);
        QFETCH(QString, target);
        QCOMPARE(linkFileTarget(chosen, document, untitled, relative, slash, lcase), target);
        QCOMPARE(linkFileDialogTitle(), QString("Link to file on this system."));
    }

    void chosenFolders()
    {
        // chosenFileFolder drops the last path part but keeps the root slash when the file sits at
        // the root.
        QCOMPARE(chosenFileFolder("/home/u/site/a.html"), QString("/home/u/site"));
        QCOMPARE(chosenFileFolder("/a.html"), QString("/"));
    }

    void letterCase_data()
    {
        QTest::addColumn<int>("textCase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("lower") << int(TextCase::Lower) << "Hello WORLD 1" << "hello world 1";
        QTest::newRow("upper") << int(TextCase::Upper) << "Hello world, <b>" << "HELLO WORLD, <B>";
        QTest::newRow("upper, accents") << int(TextCase::Upper) << QString::fromUtf8("d\u00e9j\u00e0 vu")
                                        << QString::fromUtf8("D\u00c9J\u00c0 VU");
        // A byte of a file that is no UTF-8 character stays that byte.
        const QString stray(QChar(char16_t(0xDCFF)));
        // U+DCFF is a lone surrogate with no case, and each case mode must pass it through
        // unchanged.
        QTest::newRow("upper, a stray byte") << int(TextCase::Upper) << "a" + stray + "b" << "A" + stray + "B";
        QTest::newRow("lower, a stray byte") << int(TextCase::Lower) << "A" + stray + "B" << "a" + stray + "b";
        // The stray follows a blank, so it takes the start of the word: the "C" after it is no
        // word start and goes small. "aB " becomes "Ab " because UpperFirstLetters lowers the rest
        // of each word.
        QTest::newRow("upper first letters, a stray byte")
            << int(TextCase::UpperFirstLetters) << "aB " + stray + "C" << "Ab " + stray + "c";
        QTest::newRow("lower first letters") << int(TextCase::LowerFirstLetters) << "Hello World" << "hello world";
        // LowerFirstLetters changes only the first letter of each word: "HELLO" becomes "hELLO".
        QTest::newRow("lower first, rest kept") << int(TextCase::LowerFirstLetters) << "HELLO WORLD"
                                                << "hELLO wORLD";
        QTest::newRow("upper first letters") << int(TextCase::UpperFirstLetters) << "hello wORLD" << "Hello World";
        // Each character after white space starts a word, so a second blank simply starts a word
        // that is also a blank, and nothing changes.
        QTest::newRow("upper first, two blanks") << int(TextCase::UpperFirstLetters) << "a  b" << "A  B";
        QTest::newRow("upper first, blank at the end") << int(TextCase::UpperFirstLetters) << "ab " << "Ab ";
        // Newline, tab, no-break space U+00A0 and CR LF all start a word, but a hyphen does not:
        // "two-three" becomes "Two-three".
        QTest::newRow("upper first, words start after any white space")
            << int(TextCase::UpperFirstLetters) << QString::fromUtf8("one\ntwo-three\tfour\u00a0five\r\nsix")
            << QString::fromUtf8("One\nTwo-three\tFour\u00a0Five\r\nSix");
        QTest::newRow("lower first, after a line end and a tab")
            << int(TextCase::LowerFirstLetters) << "ONE\nTWO\tTHREE" << "oNE\ntWO\ttHREE";
        QTest::newRow("empty") << int(TextCase::UpperFirstLetters) << "" << "";
    }
    void letterCase()
    {
        QFETCH(int, textCase);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(textInCase(text, textCase), result);
    }

    void editTexts()
    {
        QCOMPARE(lineBreakTag(), QString("<BR>"));
        // The notes and the selection are always joined by two CR LF, so empty notes still leave
        // the selection after two blank lines.
        QCOMPARE(scratchPadText("", "selected"), CrLf + CrLf + "selected");
        QCOMPARE(scratchPadText("notes", "more" + CrLf + "lines"), "notes" + CrLf + CrLf + "more" + CrLf + "lines");
    }
};

// QTEST_APPLESS_MAIN creates no QApplication, which works here because every function under test
// returns text and needs no widget.
QTEST_APPLESS_MAIN(TestInlineHtml)
#include "test_inline_html.moc"
