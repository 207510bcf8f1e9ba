/*
 * Tests that formattedText wraps text in HTML tags in a fixed nesting order, from the inside out:
 * the FONT element (colour, size, faces), then the alignment, then one tag per style bit with the
 * lowest bit innermost. Data rows cover a full format, an empty one, each FONT attribute alone,
 * and every style bit at once. A generated table pairs each style with each alignment.
 */
#include "QuickTextHtml.h"

#include <QtTest>

// Registers QuickTextFormat as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(QuickTextFormat)

class TestQuickTextHtml : public QObject {
    Q_OBJECT

private slots:
    void formatted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QuickTextFormat>("format");
        QTest::addColumn<QString>("result");

        // With both style bits set, I (the higher bit) ends up outside B, and CENTER sits between
        // the styles and FONT.
        QuickTextFormat all{"#FF0000", "+2", "Arial, Helvetica", TextAlign::Center,
                            TextStyle::Bold | TextStyle::Italic};
        QTest::newRow("colour, size, faces, centred, bold, italic")
            << "Hi" << all
            << "<I><B><CENTER><FONT COLOR=\"#FF0000\" SIZE=\"+2\" FACE=\"Arial, Helvetica\">Hi</FONT></CENTER></B></I>";
        // A default format adds no tags, so the text comes back unchanged.
        QTest::newRow("nothing chosen") << "plain" << QuickTextFormat{} << "plain";
        QTest::newRow("size alone") << "t" << QuickTextFormat{"", "-7", "", TextAlign::Left, 0}
                                    << "<FONT SIZE=\"-7\">t</FONT>";
        QTest::newRow("colour alone") << "t" << QuickTextFormat{"#000000", "", "", TextAlign::Left, 0}
                                      << "<FONT COLOR=\"#000000\">t</FONT>";
        QTest::newRow("faces alone") << "t" << QuickTextFormat{"", "", "Verdana", TextAlign::Left, 0}
                                     << "<FONT FACE=\"Verdana\">t</FONT>";
        // Newlines are not turned into BR tags, and right alignment uses a DIV rather than a
        // dedicated tag.
        QTest::newRow("lines stay as they are") << "a\nb" << QuickTextFormat{"", "", "", TextAlign::Right, 0}
                                                << "<DIV ALIGN=\"RIGHT\">a\nb</DIV>";
        // 0x1FF sets all nine style bits, so the expected string shows the complete tag order, B
        // innermost through STRIKE outermost.
        QTest::newRow("every style, last outermost")
            << "x" << QuickTextFormat{"", "", "", TextAlign::Left, 0x1FF}
            << "<STRIKE><SMALL><BIG><SUB><SUP><BLINK><U><I><B>x</B></I></U></BLINK></SUP></SUB></BIG></SMALL></STRIKE>";
    }
    void formatted()
    {
        QFETCH(QString, text);
        QFETCH(QuickTextFormat, format);
        QFETCH(QString, result);
        QCOMPARE(formattedText(text, format), result);
    }

    // Each style alone with each alignment: the style outside, the
    // alignment inside.
    void stylesByAlignment_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("result");
        // Tag names are indexed by style bit number and must stay in the same order as the style
        // bits.
        const char *tags[] = {"B", "I", "U", "BLINK", "SUP", "SUB", "BIG", "SMALL", "STRIKE"};
        // Left alignment adds no wrapper, so index 0 is the bare text.
        const char *aligned[] = {"Hi", "<CENTER>Hi</CENTER>", "<DIV ALIGN=\"RIGHT\">Hi</DIV>"};
        const char *alignNames[] = {"left", "center", "right"};
        // 9 styles times 3 alignments gives 27 rows.
        for (int s = 0; s < 9; ++s)
            for (int a = 0; a < 3; ++a)
                QTest::addRow("%s %s", tags[s], alignNames[a])
                    << s << a << QString("<%1>%2</%1>").arg(tags[s], aligned[a]);
    }
    void stylesByAlignment()
    {
        QFETCH(int, style);
        QFETCH(int, align);
        QFETCH(QString, result);
        // The row's style index becomes a single bit, for example index 3 gives 1u << 3 = 8, which
        // expects BLINK.
        QCOMPARE(formattedText("Hi", QuickTextFormat{"", "", "", align, 1u << style}), result);
    }
};

QTEST_MAIN(TestQuickTextHtml)
#include "test_quick_text_html.moc"
