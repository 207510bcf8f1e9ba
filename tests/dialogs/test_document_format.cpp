/*
 * Tests how page header and body settings are read into a DocumentFormat and written back into the
 * page text. `readDocumentFormat` returns the values it found plus a list of problems, each either
 * a missing title or a marker where reading stopped. `rewriteDocumentFormat` takes the original
 * text and the edited values, and returns new text and a caret position. `redirectComplete` tells
 * whether the delay and target are filled in together. Two helpers keep the rows short: `summary`
 * turns a reading into one line, and `changed` applies "field=value" edits to the values read.
 */
#include "DocumentFormat.h"

#include <QtTest>

namespace {

// The values that differ from a blank dialog's, and the problems, as one
// line: "author=Ann|color4=#FFFFFF|problems=<TITLE>".
QString summary(const FormatReading &reading)
{
    // Each field is compared with a default-constructed DocumentFormat, so a row names only what
    // reading changed. The order is fixed, which makes whole-string comparison possible.
    const DocumentFormat &v = reading.values;
    const DocumentFormat blank;
    QStringList parts;
    auto add = [&](const char *name, const QString &value, const QString &start) {
        if (value != start)
            parts << QString::fromLatin1(name) + '=' + value;
    };
    add("title", v.title, blank.title);
    add("author", v.author, blank.author);
    add("generator", v.generator, blank.generator);
    add("description", v.description, blank.description);
    add("keywords", v.keywords, blank.keywords);
    add("delay", v.delay, blank.delay);
    add("target", v.target, blank.target);
    // A ticked neverCache shows as a bare word with no value.
    if (v.neverCache)
        parts << "neverCache";
    add("bgGraphic", v.bgGraphic, blank.bgGraphic);
    add("onLoad", v.onLoad, blank.onLoad);
    for (int i = 0; i < BodyColor::Count; ++i)
        add(qPrintable(QString("color%1").arg(i)), v.colors[size_t(i)], blank.colors[size_t(i)]);
    add("baseFont", v.baseFont, blank.baseFont);
    QStringList problems;
    for (const FormatProblem &problem : reading.problems)
        problems << (problem.kind == FormatProblem::NoTitle ? QString("no title") : problem.marker);
    if (!problems.isEmpty())
        parts << "problems=" + problems.join(',');
    return parts.join('|');
}

// Changes as "field=value" ("neverCache=1", "color4=#FFFFFF").
DocumentFormat changed(DocumentFormat v, const QStringList &changes)
{
    for (const QString &change : changes) {
        // The field is the text before the first "=". The value is everything after it, so a value
        // may itself hold "=", and "keywords=" sets an empty value.
        const QString field = change.section('=', 0, 0);
        const QString value = change.section('=', 1);
        if (field == "title") v.title = value;
        else if (field == "author") v.author = value;
        else if (field == "generator") v.generator = value;
        else if (field == "description") v.description = value;
        else if (field == "keywords") v.keywords = value;
        else if (field == "delay") v.delay = value;
        else if (field == "target") v.target = value;
        else if (field == "neverCache") v.neverCache = value == "1";
        else if (field == "bgGraphic") v.bgGraphic = value;
        else if (field == "onLoad") v.onLoad = value;
        else if (field.startsWith("color")) v.colors[size_t(field.mid(5).toInt())] = value;
        else if (field == "baseFont") v.baseFont = value;
        else qFatal("unknown field %s", qPrintable(field));
    }
    return v;
}

// A page with every item in the dialog's own form; one META has no line
// break after it, a content and the onLoad hold ">".
const QString everything = QStringLiteral(
    "<HTML>\n<HEAD>\n"
    "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\n"
    "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=next.htm\">\n"
    "<META HTTP-EQUIV=\"Keywords\" CONTENT=\"a, b\">\n"
    "<META NAME=\"Generator\" CONTENT=\"Tagloom 32-bit HTML Editor\">\n"
    "<META HTTP-EQUIV=\"Description\" CONTENT=\"x > y\">\n"
    "<META NAME=\"Author\" CONTENT=\"Ann\"><TITLE>Page</TITLE>\n"
    "</HEAD>\n"
    "<BODY BACKGROUND=\"bg.gif\" TEXT=\"#000000\" LINK=\"#0000FF\" VLINK=\"#800080\" ALINK=\"#FF0000\" "
    "BGCOLOR=\"#FFFFFF\" onLoad=\"if (a > b) go()\" CLASS=\"main\">\n"
    "<BASEFONT FACE=\"Arial\" SIZE=\"3\">\n<P>Hi</P>\n</BODY>\n</HTML>\n");

// Has a TITLE inside HEAD and a BODY tag, so rows built on it need no added TITLE or BODY. New
// METAs therefore go right after "<HEAD>".
const QString titled = QStringLiteral("<HEAD><TITLE>t</TITLE></HEAD>\n<BODY>\n");

} // namespace

class TestDocumentFormat : public QObject {
    Q_OBJECT

private slots:
    void readsEverything()
    {
        // Every field is read, and no problems are reported. The quoted contents holding ">" in
        // the description and onLoad do not end their tags early.
        QCOMPARE(summary(readDocumentFormat(everything)),
                 QString("title=Page|author=Ann|generator=Tagloom 32-bit HTML Editor|description=x > y|keywords=a, b|"
                         "delay=5|target=next.htm|neverCache|bgGraphic=bg.gif|onLoad=if (a > b) go()|"
                         "color0=#000000|color1=#0000FF|color2=#800080|color3=#FF0000|color4=#FFFFFF|baseFont=Arial"));
    }

    void unchangedValuesGiveTheSameText()
    {
        // If the values equal what was read, nothing is rewritten, down to the META that has no
        // line break after it.
        const FormatRewrite rewrite = rewriteDocumentFormat(everything, readDocumentFormat(everything).values);
        QCOMPARE(rewrite.text, everything);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("nothing") << "<HTML><HEAD></HEAD><BODY>x</BODY></HTML>" << "problems=no title";
        QTest::newRow("lower case") << "<title>t</title><meta name=\"author\" content=\"Ann\">"
                                    << "title=t|author=Ann";
        // Tag names match in any case, but only double quotes and single spaces match. A META
        // written any other way is not read.
        QTest::newRow("single quotes not a marker") << "<TITLE>t</TITLE><META NAME='Author' CONTENT='Ann'>"
                                                    << "title=t";
        QTest::newRow("other spacing not a marker") << "<TITLE>t</TITLE><META  NAME=\"Author\" CONTENT=\"Ann\">"
                                                    << "title=t";
        QTest::newRow("refresh with url") << "<TITLE>t</TITLE><META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=page.htm\">"
                                          << "title=t|delay=5|target=page.htm";
        QTest::newRow("refresh url any case") << "<TITLE>t</TITLE><META HTTP-EQUIV=\"refresh\" CONTENT=\"0;url=a.htm\">"
                                              << "title=t|delay=0|target=a.htm";
        QTest::newRow("refresh without ;") << "<TITLE>t</TITLE><META HTTP-EQUIV=\"Refresh\" CONTENT=\"30\">"
                                           << "title=t|delay=30";
        QTest::newRow("refresh without URL=") << "<TITLE>t</TITLE><META HTTP-EQUIV=\"Refresh\" CONTENT=\"5;  b.htm\">"
                                              << "title=t|delay=5|target=b.htm";
        // An unclosed title, or a tag after text inside it, is a problem and gives no title. A tag
        // at the very start of the title is read as part of the title.
        QTest::newRow("unclosed title") << "<TITLE>abc" << "problems=<TITLE>";
        QTest::newRow("tag inside the title") << "<TITLE>a<B>b</B></TITLE>" << "problems=<TITLE>";
        QTest::newRow("tag first in the title") << "<TITLE><B>b</TITLE>" << "title=<B>b";
        // The unclosed content quote runs into the next line. Its META is reported up to the
        // opening quote, while the TITLE after it is still read.
        QTest::newRow("unclosed META, then the title")
            << "<META NAME=\"Author\" CONTENT=\"Ann\n<TITLE>t</TITLE>" << "title=t|problems=<META NAME=\"Author\" CONTENT=\"";
        QTest::newRow("content holds >") << "<TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"a > b\">"
                                         << "title=t|author=a > b";
        QTest::newRow("BODY ends outside quotes") << "<TITLE>t</TITLE><BODY onLoad=\"a>b\" TEXT=\"#111111\">"
                                                  << "title=t|onLoad=a>b|color0=#111111";
        // Unquoted attribute values are not read, so BGCOLOR=white gives no colour.
        QTest::newRow("unquoted BGCOLOR not read") << "<TITLE>t</TITLE><BODY BGCOLOR=white CLASS=\"x\">" << "title=t";
        // Each attribute name is matched whole, so "link" does not pick up "vlink"'s value,
        // whatever their order.
        QTest::newRow("LINK is not VLINK") << "<TITLE>t</TITLE><body vlink=\"#222222\" link=\"#333333\">"
                                           << "title=t|color1=#333333|color2=#222222";
        QTest::newRow("BODY not closed") << "<TITLE>t</TITLE><BODY TEXT=\"#000000\"\n<P>" << "title=t|problems=<BODY";
        // A quote left open makes the attribute, not the tag, the problem marker, even though a
        // later quote and ">" follow.
        QTest::newRow("attribute quote not closed") << "<TITLE>t</TITLE><BODY TEXT=\"#000000>\n<P>\"x\">"
                                                    << "title=t|problems=TEXT=\"";
        QTest::newRow("face to its quote") << "<TITLE>t</TITLE><BASEFONT FACE=\"Arial\" SIZE=\"3\">"
                                           << "title=t|baseFont=Arial";
        // FACE is read only as BASEFONT's first attribute.
        QTest::newRow("face not first") << "<TITLE>t</TITLE><BASEFONT SIZE=\"3\" FACE=\"Arial\">" << "title=t";
        QTest::newRow("never cache any case") << "<TITLE>t</TITLE><meta http-equiv=\"pragma\" content=\"no-cache\">"
                                              << "title=t|neverCache";
        // A tag ends at its own ">", with or without "/".
        QTest::newRow("XHTML METAs") << "<title>t</title><meta name=\"author\" content=\"Ann\" />\n"
                                        "<meta name=\"generator\" content=\"G\"/>\n<link rel=\"a\" href=\"b.css\">"
                                     << "title=t|author=Ann|generator=G";
        QTest::newRow("XHTML never cache") << "<TITLE>t</TITLE><meta http-equiv=\"Pragma\" content=\"no-cache\" />"
                                           << "title=t|neverCache";
        QTest::newRow("XHTML refresh") << "<TITLE>t</TITLE><meta http-equiv=\"refresh\" content=\"5; URL=a.htm\" />"
                                       << "title=t|delay=5|target=a.htm";
        // A META the dialog does not recognise is left alone.
        QTest::newRow("META with another attribute") << "<TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"Ann\" LANG=\"en\">"
                                                     << "title=t";
        QTest::newRow("a later META in the dialog's form")
            << "<TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"Old\" LANG=\"en\">\n<META NAME=\"Author\" CONTENT=\"Ann\">"
            << "title=t|author=Ann";
        QTest::newRow("never cache with another attribute")
            << "<TITLE>t</TITLE><META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\" ID=\"x\">" << "title=t";
        // After its value, a META must close with ">" (optionally after "/"). A blank followed by
        // a line break leaves it unclosed.
        QTest::newRow("META not closed after its value") << "<TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"Ann\" \n<P>"
                                                         << "title=t|problems=<META NAME=\"Author\" CONTENT=\"";
        // &quot; reads as the quote typed; other entities as written.
        QTest::newRow("&quot; in a content")
            << "<TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"The &quot;best&quot;> page\">"
            << "title=t|author=The \"best\"> page";
        QTest::newRow("&amp; in a content") << "<TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"a &amp; b\">"
                                            << "title=t|author=a &amp; b";
        QTest::newRow("&quot; in BODY and BASEFONT")
            << "<TITLE>t</TITLE><BODY onLoad=\"go(&quot;x&quot;)\"><BASEFONT FACE=\"&quot;A&quot;\">"
            << "title=t|onLoad=go(\"x\")|baseFont=\"A\"";
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QCOMPARE(summary(readDocumentFormat(text)), read);
    }

    void rewriting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("result");
        // A page with no title gets an empty TITLE and a line break at the very start. The
        // prefilled generator goes right after "<HEAD>", with a line break before it.
        QTest::newRow("bare page, generator prefilled")
            << "<HTML><HEAD></HEAD><BODY>x</BODY></HTML>"
            << QStringList{"generator=Tagloom 32-bit HTML Editor"}
            << "<TITLE></TITLE>\n<HTML><HEAD>\n<META NAME=\"Generator\" CONTENT=\"Tagloom 32-bit HTML Editor\"></HEAD>"
               "<BODY>x</BODY></HTML>";
        // Recognised tags are rewritten in the upper-case form. A page with no BODY gets "<BODY>"
        // and a line break at the start.
        QTest::newRow("lower case rewritten with the marker")
            << "<head><title>t</title>\n<meta name=\"author\" content=\"Ann\">\n</head>" << QStringList{}
            << "<BODY>\n<head><TITLE>t</TITLE>\n<META NAME=\"Author\" CONTENT=\"Ann\">\n</head>";
        // A single-quoted META is not recognised, so a changed author adds a new META and leaves
        // the old one in place.
        QTest::newRow("single-quoted META gets a second one")
            << "<HEAD><TITLE>t</TITLE><META NAME='Author' CONTENT='Ann'></HEAD><BODY>" << QStringList{"author=Bob"}
            << "<HEAD>\n<META NAME=\"Author\" CONTENT=\"Bob\"><TITLE>t</TITLE><META NAME='Author' CONTENT='Ann'></HEAD><BODY>";
        // An emptied field removes its META together with one following line break, if there is
        // one.
        QTest::newRow("emptied keywords go with their line")
            << titled + "<META HTTP-EQUIV=\"Keywords\" CONTENT=\"a, b\">\n<P>" << QStringList{"keywords="}
            << titled + "<P>";
        QTest::newRow("emptied META without a line break after it")
            << titled + "<META HTTP-EQUIV=\"Keywords\" CONTENT=\"a\"><P>x" << QStringList{"keywords="}
            << titled + "<P>x";
        // The first change makes the value differ from what was read. The second empties it again,
        // so the whole META, ">" inside it included, is removed.
        QTest::newRow("emptied META whose content holds >")
            << titled + "<META NAME=\"Author\" CONTENT=\"a > b\">\n<P>" << QStringList{"author=a > b", "author="}
            << titled + "<P>";
        QTest::newRow("META whose content holds > rewritten whole")
            << titled + "<META NAME=\"Author\" CONTENT=\"a > b\">\n<P>" << QStringList{"author=c"}
            << titled + "<META NAME=\"Author\" CONTENT=\"c\">\n<P>";
        // The Refresh META goes only when both delay and target are emptied.
        QTest::newRow("cleared redirect")
            << titled + "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=a.htm\">\n<P>" << QStringList{"delay=5", "target=a.htm", "delay=", "target="}
            << titled + "<P>";
        QTest::newRow("redirect written back")
            << titled + "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=page.htm\">\n" << QStringList{"delay=5", "target=page.htm"}
            << titled + "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=page.htm\">\n";
        // "(n/a)" as the face writes no FACE and leaves the tag untouched.
        QTest::newRow("base font (n/a) leaves the tag")
            << titled + "<BASEFONT SIZE=\"2\">" << QStringList{"baseFont=(n/a)"} << titled + "<BASEFONT SIZE=\"2\">";
        // A new BASEFONT goes right after the BODY tag with a line break before it, so the
        // expected text drops titled's last line break and adds it back after the new tag.
        QTest::newRow("new base font after BODY")
            << titled + "<P>" << QStringList{"baseFont=Verdana"} << titled.chopped(1) + "\n<BASEFONT FACE=\"Verdana\">\n<P>";
        QTest::newRow("new base font after a BODY with >")
            << "<TITLE>t</TITLE><BODY onLoad=\"a>b\"><P>" << QStringList{"onLoad=a>b", "baseFont=Verdana"}
            << "<TITLE>t</TITLE><BODY onLoad=\"a>b\">\n<BASEFONT FACE=\"Verdana\"><P>";
        QTest::newRow("new face keeps SIZE")
            << titled + "<BASEFONT FACE=\"Arial\" SIZE=\"3\">" << QStringList{"baseFont=Verdana"}
            << titled + "<BASEFONT FACE=\"Verdana\" SIZE=\"3\">";
        QTest::newRow("face added to a BASEFONT without one")
            << titled + "<BASEFONT SIZE=\"3\">" << QStringList{"baseFont=Verdana"}
            << titled + "<BASEFONT FACE=\"Verdana\" SIZE=\"3\">";
        // A new never-cache META goes right after "<HEAD>".
        QTest::newRow("never-cache added after HEAD")
            << titled << QStringList{"neverCache=1"}
            << "<HEAD>\n<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\"><TITLE>t</TITLE></HEAD>\n<BODY>\n";
        QTest::newRow("never-cache already there")
            << titled + "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\n" << QStringList{"neverCache=1"}
            << titled + "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\n";
        // Unlike an emptied field's META, a removed never-cache META leaves its line break behind.
        QTest::newRow("never-cache removed, its line break stays")
            << titled + "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\n<P>" << QStringList{"neverCache=0"} << titled + "\n<P>";
        // With no HEAD, new METAs go at the very start, each followed by a line break, never-cache
        // first.
        QTest::newRow("no HEAD: METAs first")
            << "<TITLE>t</TITLE><BODY>" << QStringList{"author=A", "neverCache=1"}
            << "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\n<META NAME=\"Author\" CONTENT=\"A\">\n<TITLE>t</TITLE><BODY>";
        QTest::newRow("several new METAs")
            << "<HEAD></HEAD><TITLE>t</TITLE><BODY>"
            << QStringList{"author=A", "description=D", "generator=G", "keywords=K", "delay=1", "target=u", "neverCache=1"}
            << "<HEAD>\n<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\n<META HTTP-EQUIV=\"Refresh\" CONTENT=\"1; URL=u\">\n"
               "<META HTTP-EQUIV=\"Keywords\" CONTENT=\"K\">\n<META NAME=\"Generator\" CONTENT=\"G\">\n"
               "<META HTTP-EQUIV=\"Description\" CONTENT=\"D\">\n<META NAME=\"Author\" CONTENT=\"A\"></HEAD><TITLE>t</TITLE><BODY>";
        // The attributes the dialog writes come first in its own order. Everything it does not
        // read is kept afterwards in the original order, which includes the unquoted BGCOLOR and
        // the single-quoted STYLE.
        QTest::newRow("BODY keeps what it does not show")
            << "<TITLE>t</TITLE><BODY BGCOLOR=white CLASS=\"x\" TEXT=\"#000000\" STYLE='m'>" << QStringList{"color0=#000000"}
            << "<TITLE>t</TITLE><BODY TEXT=\"#000000\" BGCOLOR=white CLASS=\"x\" STYLE='m'>";
        // A colour set in the dialog replaces the unquoted attribute of the same name, keeping its
        // place.
        QTest::newRow("a written BGCOLOR replaces the unquoted one")
            << "<TITLE>t</TITLE><BODY BGCOLOR=white CLASS=\"x\">" << QStringList{"color4=#FFFFFF"}
            << "<TITLE>t</TITLE><BODY BGCOLOR=\"#FFFFFF\" CLASS=\"x\">";
        // "(n/a)" removes the attribute, while an empty box writes it with an empty value.
        QTest::newRow("a colour set back to (n/a) goes")
            << "<TITLE>t</TITLE><BODY LINK=\"#0000FF\" ID=\"b\">" << QStringList{"color1=(n/a)"} << "<TITLE>t</TITLE><BODY ID=\"b\">";
        QTest::newRow("an emptied colour box writes an empty value")
            << "<TITLE>t</TITLE><BODY>" << QStringList{"color1="} << "<TITLE>t</TITLE><BODY LINK=\"\">";
        // The BODY attributes come out in a fixed order (BACKGROUND, the five colours, then
        // onLoad), however the changes were ordered.
        QTest::newRow("BODY order")
            << "<TITLE>t</TITLE><BODY>"
            << QStringList{"onLoad=go()", "color4=#4", "color3=#3", "color2=#2", "color1=#1", "color0=#0", "bgGraphic=b.gif"}
            << "<TITLE>t</TITLE><BODY BACKGROUND=\"b.gif\" TEXT=\"#0\" LINK=\"#1\" VLINK=\"#2\" ALINK=\"#3\" BGCOLOR=\"#4\" onLoad=\"go()\">";
        QTest::newRow("no BODY: one first")
            << "<TITLE>t</TITLE>x" << QStringList{"color0=#000000"} << "<BODY TEXT=\"#000000\">\n<TITLE>t</TITLE>x";
        // The title is replaced whole, in upper case, and the missing BODY is added at the start.
        QTest::newRow("title replaced whole")
            << "<title>Old</title>x" << QStringList{"title=New"} << "<BODY>\n<TITLE>New</TITLE>x";
        // A META's " />" or "/>" ending is kept when it is rewritten, while the name and
        // attributes are upper-cased.
        QTest::newRow("XHTML META keeps its ending")
            << titled + "<meta name=\"author\" content=\"Ann\" />\n<P>" << QStringList{"author=Bob"}
            << titled + "<META NAME=\"Author\" CONTENT=\"Bob\" />\n<P>";
        QTest::newRow("XHTML META written back unchanged")
            << titled + "<META NAME=\"Author\" CONTENT=\"Ann\"/>\n<P>" << QStringList{}
            << titled + "<META NAME=\"Author\" CONTENT=\"Ann\"/>\n<P>";
        QTest::newRow("emptied XHTML META goes with its line")
            << titled + "<meta name=\"author\" content=\"Ann\" />\n<P>" << QStringList{"author="} << titled + "<P>";
        QTest::newRow("XHTML never-cache removed")
            << titled + "<meta http-equiv=\"Pragma\" content=\"no-cache\" />\n<P>" << QStringList{"neverCache=0"}
            << titled + "\n<P>";
        // An unrecognised META is never touched. A filled box adds a new META beside it, and an
        // empty box adds nothing.
        QTest::newRow("META with another attribute left alone, a filled box adds one")
            << "<HEAD><TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"Ann\" LANG=\"en\"></HEAD><BODY>"
            << QStringList{"author=Bob"}
            << "<HEAD>\n<META NAME=\"Author\" CONTENT=\"Bob\"><TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"Ann\" "
               "LANG=\"en\"></HEAD><BODY>";
        QTest::newRow("META with another attribute left alone, an empty box too")
            << "<HEAD><TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"Ann\" LANG=\"en\"></HEAD><BODY>" << QStringList{}
            << "<HEAD><TITLE>t</TITLE><META NAME=\"Author\" CONTENT=\"Ann\" LANG=\"en\"></HEAD><BODY>";
        // A typed double quote is written as &quot;, but a typed "&" is written as it is, existing
        // entities included.
        QTest::newRow("a typed quote as &quot;")
            << titled + "<META NAME=\"Author\" CONTENT=\"Ann\">\n" << QStringList{"author=The \"best\"> page"}
            << titled + "<META NAME=\"Author\" CONTENT=\"The &quot;best&quot;> page\">\n";
        QTest::newRow("a typed & as typed")
            << titled << QStringList{"keywords=a & b, &amp;"}
            << "<HEAD>\n<META HTTP-EQUIV=\"Keywords\" CONTENT=\"a & b, &amp;\"><TITLE>t</TITLE></HEAD>\n<BODY>\n";
        // Quotes are escaped in the Refresh target, the onLoad and the FACE alike. Setting onLoad
        // also gives a BODY with no attributes its "onLoad" attribute.
        QTest::newRow("quotes in the redirect, BODY and BASEFONT")
            << titled + "<BASEFONT SIZE=\"3\">"
            << QStringList{"delay=1", "target=a\"b.htm", "onLoad=go(\"x\")", "baseFont=\"A\""}
            << "<HEAD>\n<META HTTP-EQUIV=\"Refresh\" CONTENT=\"1; URL=a&quot;b.htm\"><TITLE>t</TITLE></HEAD>\n"
               "<BODY onLoad=\"go(&quot;x&quot;)\">\n<BASEFONT FACE=\"&quot;A&quot;\" SIZE=\"3\">";
    }
    void rewriting()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, changes);
        QFETCH(QString, result);
        // Values as the dialog shows them after reading, then changed.
        const DocumentFormat values = changed(readDocumentFormat(text).values, changes);
        QCOMPARE(rewriteDocumentFormat(text, values).text, result);
    }

    // What is typed into a box comes back into it as typed, and writing
    // it again changes nothing.
    void typedValuesRoundTrip()
    {
        // A typed &quot; is the entity of a quote: it is written as typed
        // and reads back as the quote, which writes the same text again.
        const QList<QPair<QString, QString>> typed = {{"The \"best\"> page", "The \"best\"> page"},
                                                     {"a & b", "a & b"},
                                                     {"\"", "\""},
                                                     {"x=\"1\" y='2'", "x=\"1\" y='2'"},
                                                     {"&quot;", "\""}};
        for (const auto &[value, shown] : typed) {
            DocumentFormat values = readDocumentFormat(titled).values;
            values.author = value;
            values.description = value;
            values.target = value;
            // A delay is needed so the target is written: the Refresh META appears only with both
            // fields filled.
            values.delay = "1";
            values.onLoad = value;
            values.colors[BodyColor::Link] = value;
            values.baseFont = value;
            const QString once = rewriteDocumentFormat(titled, values).text;
            const FormatReading read = readDocumentFormat(once);
            // No problems on reading back, and a second rewrite equal to the first, show that
            // escaping neither breaks a tag nor keeps changing the text.
            QVERIFY2(read.problems.isEmpty(), qPrintable(once));
            QCOMPARE(read.values.author, shown);
            QCOMPARE(read.values.description, shown);
            QCOMPARE(read.values.target, shown);
            QCOMPARE(read.values.onLoad, shown);
            QCOMPARE(read.values.colors[BodyColor::Link], shown);
            QCOMPARE(read.values.baseFont, shown);
            QCOMPARE(rewriteDocumentFormat(once, read.values).text, once);
        }
    }

    // Ticked, Finished, reopened, Finished: one never-cache META.
    void neverCacheTwiceAddsItOnce()
    {
        // The second pass reads the META written by the first, so neverCache is already true and
        // nothing is added.
        QString text = titled;
        for (int i = 0; i < 2; ++i) {
            DocumentFormat values = readDocumentFormat(text).values;
            values.neverCache = true;
            text = rewriteDocumentFormat(text, values).text;
        }
        QCOMPARE(text, QString("<HEAD>\n<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\"><TITLE>t</TITLE></HEAD>\n<BODY>\n"));
    }

    void caretAfterTheLastChange()
    {
        const QString text = "<HEAD><TITLE>t</TITLE></HEAD><BODY>x";
        DocumentFormat values = readDocumentFormat(text).values;
        // With nothing to change, the caret passed as 3 still ends up right after "</TITLE>", 22
        // characters in. Once never-cache is ticked, it ends up right after the new META instead.
        QCOMPARE(rewriteDocumentFormat(text, values, 3).caret, int(QString("<HEAD><TITLE>t</TITLE>").size()));
        values.neverCache = true;
        QCOMPARE(rewriteDocumentFormat(text, values, 3).caret,
                 int(QString("<HEAD>\n<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">").size()));
        // A new face in a BASEFONT: after the tag, not inside it.
        const QString font = "<TITLE>t</TITLE><BODY><BASEFONT FACE=\"Arial\" SIZE=\"3\">x";
        // The caret ends right before the final "x", that is, after the BASEFONT tag's closing
        // ">".
        QCOMPARE(rewriteDocumentFormat(font, readDocumentFormat(font).values).caret, int(font.size()) - 1);
    }

    // A redirect is complete when both fields are filled or both are empty. One field alone is
    // incomplete.
    void redirectNeedsBothFields_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("complete");
        QTest::newRow("both") << "5" << "a.htm" << true;
        QTest::newRow("neither") << "" << "" << true;
        QTest::newRow("delay only") << "5" << "" << false;
        QTest::newRow("target only") << "" << "a.htm" << false;
    }
    void redirectNeedsBothFields()
    {
        QFETCH(QString, delay);
        QFETCH(QString, target);
        DocumentFormat values;
        values.delay = delay;
        values.target = target;
        QFETCH(bool, complete);
        QCOMPARE(redirectComplete(values), complete);
    }
};

QTEST_GUILESS_MAIN(TestDocumentFormat)
#include "test_document_format.moc"
