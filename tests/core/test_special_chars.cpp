/*
 * Checks the table of special characters and the conversion between its letters and their named
 * entities. convertSpecialText is held to fixed cases and to referenceConversion, which replaces
 * entry by entry in table order, on random texts as well. The same replacements told one by one
 * through specialCharEdits must, once merged by LineEditMerger and applied, give the same text.
 * Further tests cover progress reports on a long text, the two look-ups, the find and replace
 * pairs, and the filling of list widgets and a progress bar from the table.
 */
#include "Common.h"
#include "DocumentText.h"
#include "SpecialChars.h"

#include <QProgressBar>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <QtTest>

namespace {

using Dir = SpecialCharDirection;

// Codes of the 62 letter entries in table order, separated by spaces: 31 capitals, ending with
// &szlig;, then 31 small letters.
const QString kCapitals = QStringLiteral(
    "&Agrave; &Aacute; &Acirc; &Atilde; &Auml; &Aring; &AElig; &Ccedil; &Egrave; &Eacute; &Ecirc; &Euml; "
    "&Igrave; &Iacute; &Icirc; &Iuml; &ETH; &Ntilde; &Ograve; &Oacute; &Ocirc; &Otilde; &Ouml; &Oslash; "
    "&Uacute; &Ugrave; &Ucirc; &Uuml; &Yacute; &THORN; &szlig;");
const QString kSmall = QStringLiteral(
    "&aacute; &agrave; &acirc; &atilde; &auml; &aring; &aelig; &ccedil; &egrave; &eacute; &ecirc; &euml; "
    "&igrave; &iacute; &icirc; &iuml; &eth; &ntilde; &oacute; &ograve; &ocirc; &otilde; &ouml; &oslash; "
    "&ugrave; &uacute; &ucirc; &uuml; &yacute; &thorn; &yuml;");

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The first SpecialLetterCount entries are the letters; their characters are joined into one
// string, 62 long as allLettersRoundTrip checks.
QString allLetters()
{
    QString letters;
    for (int i = 0; i < SpecialLetterCount; ++i)
        letters += specialCharTable().at(i).Char;
    return letters;
}

// count is how many replacements were made; caret stays -1 when none were.
struct Reference {
    QString text;
    int count = 0;
    qsizetype caret = -1;
};

// The conversion as the box did it: entry after entry in table order, each
// searched from the start with exact case, replaced, and searched again
// after its replacement.
Reference referenceConversion(QString text, Dir direction)
{
    Reference r;
    for (const SpecialCharEntry &entry : specialCharTable()) {
        // Entries of kind 0, the reserved ones, are never converted in either direction.
        if (entry.Kind == 0)
            continue;
        const QString sought = direction == Dir::ToEntities ? entry.Char : entry.Code;
        const QString replacement = direction == Dir::ToEntities ? entry.Code : entry.Char;
        qsizetype position = 0;
        // end follows the text's length as replacements lengthen or shorten it.
        qsizetype end = text.size();
        for (;;) {
            const qsizetype found = text.indexOf(sought, position, Qt::CaseSensitive);
            if (found < 0 || found + sought.size() > end)
                break;
            text.replace(found, sought.size(), replacement);
            // The caret ends after the last replacement in table order, not the rightmost one: for
            // "&Auml;rger &uuml;ber &Ouml;l" back to characters, &Auml; goes first, then &Ouml;,
            // then &uuml;, which leaves the caret at 7.
            r.caret = found + replacement.size();
            // Searching resumes after the replacement, so a replacement is never searched again
            // for the same entry.
            position = found + replacement.size();
            end = end - sought.size() + replacement.size();
            ++r.count;
        }
    }
    r.text = text;
    return r;
}

// Text made of the pieces that matter to both directions: letters of the
// table and others near them, entities right and wrongly written, stray
// ampersands and semicolons, ordinary words.
QString randomFixture(QRandomGenerator &random, int pieces)
{
    // Pieces are chosen from the whole table, reserved entries included, so their characters and
    // codes appear too.
    const QList<SpecialCharEntry> &table = specialCharTable();
    // Wrongly written entities, a numeric one, stray signs and two characters that are not in the
    // table test what must be left alone.
    const QStringList extras = {QStringLiteral("&"),      QStringLiteral(";"),     QStringLiteral("&amp;"),
                                QStringLiteral("&AUML;"), QStringLiteral("&Auml"), QStringLiteral("&nbsp;"),
                                QStringLiteral("&#196;"), QStringLiteral("<B>"),   QStringLiteral(" "),
                                QStringLiteral("\n"),     u("\xC3\x97"),           u("\xC3\xB7"),
                                QStringLiteral("word"),   QStringLiteral("&;"),    QStringLiteral("&Agraveo;")};
    QString text;
    for (int i = 0; i < pieces; ++i) {
        const int kind = random.bounded(4);
        const SpecialCharEntry &entry = table.at(random.bounded(SpecialCharCount));
        if (kind == 0)
            text += entry.Char;
        else if (kind == 1)
            text += entry.Code;
        else if (kind == 2)
            text += extras.at(random.bounded(extras.size()));
        else  // part of an entity, to be joined by what follows
            text += entry.Code.left(random.bounded(1, int(entry.Code.size())));
    }
    return text;
}

} // namespace

class TestSpecialChars : public QObject {
    Q_OBJECT

private slots:
    void tableInItsOrder()
    {
        const QList<SpecialCharEntry> &table = specialCharTable();
        // 70 entries: the 62 letters of kind 1 followed by 8 reserved entries of kind 0.
        QCOMPARE(table.size(), 70);
        QStringList codes;
        for (int i = 0; i < SpecialLetterCount; ++i) {
            QCOMPARE(table.at(i).Kind, qint16(1));
            codes << table.at(i).Code;
        }
        QCOMPARE(codes.mid(0, 31).join(' '), kCapitals);
        QCOMPARE(codes.mid(31).join(' '), kSmall);
        // Code-point order but for three pairs; the sharp s ends the capitals.
        QCOMPARE(table.at(24).Char, u("\xC3\x9A"));
        QCOMPARE(table.at(25).Char, u("\xC3\x99"));
        QCOMPARE(table.at(31).Char, u("\xC3\xA1"));
        QCOMPARE(table.at(32).Char, u("\xC3\xA0"));
        QCOMPARE(table.at(49).Char, u("\xC3\xB3"));
        QCOMPARE(table.at(50).Char, u("\xC3\xB2"));
        QCOMPARE(table.at(30).Char, u("\xC3\x9F"));
        QCOMPARE(table.at(0).Char, u("\xC3\x80"));
        QCOMPARE(table.at(61).Char, u("\xC3\xBF"));
        QVERIFY(!allLetters().contains(u("\xC3\x97")));
        QVERIFY(!allLetters().contains(u("\xC3\xB7")));

        // Each reserved entry is written as its character, a bar, then its code, in table order.
        const QStringList rest = {"<|&lt;", ">|&gt;", "&|&amp;", "\"|&quot;", " |&nbsp;",
                                  u("\xC2\xAE|&reg;"), u("\xC2\xA9|&copy;"), "TM|&trade;"};
        for (int i = 0; i < rest.size(); ++i) {
            const SpecialCharEntry &entry = table.at(SpecialLetterCount + i);
            QCOMPARE(entry.Char + '|' + entry.Code, rest.at(i));
            QCOMPARE(entry.Kind, qint16(0));
        }
    }

    void initFillsTheProgramWideTable()
    {
        // After a reset the program-wide list is empty, so its 70 entries can only come from
        // initSpecialChars.
        resetProgramWideValues();
        QVERIFY(specialChars.isEmpty());
        initSpecialChars();
        QCOMPARE(specialChars.size(), 70);
        QCOMPARE(specialChars.at(69).Char, QStringLiteral("TM"));
    }

    void conversion_data()
    {
        QTest::addColumn<bool>("toEntities");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");

        QTest::newRow("umlauts") << true << u("\xC3\x84rger \xC3\xBC" "ber \xC3\x96l")
                                 << "&Auml;rger &uuml;ber &Ouml;l" << 3;
        QTest::newRow("umlauts back") << false << "&Auml;rger &uuml;ber &Ouml;l"
                                      << u("\xC3\x84rger \xC3\xBC" "ber \xC3\x96l") << 3;
        QTest::newRow("capital entity") << false << "&AUML;" << "&AUML;" << 0;
        QTest::newRow("no semicolon") << false << "&Auml" << "&Auml" << 0;
        QTest::newRow("no semicolon at the end") << false << "x &Auml" << "x &Auml" << 0;
        // &amp; before the name means the ampersand is escaped, so nothing after it forms an
        // entity.
        QTest::newRow("escaped ampersand") << false << "&amp;Auml;" << "&amp;Auml;" << 0;
        // The second ampersand starts a whole entity, which is converted; the first one stays.
        QTest::newRow("double ampersand") << false << "&&Auml;" << u("&\xC3\x84") << 1;
        QTest::newRow("longer name") << false << "&Agraveo; &Agrav;" << "&Agraveo; &Agrav;" << 0;
        // The trailing semicolon is left over once the two entities are replaced.
        QTest::newRow("side by side") << false << "&Agrave;&agrave;;" << u("\xC3\x80\xC3\xA0;") << 2;
        QTest::newRow("numeric entity") << false << "&#196; &#xC4;" << "&#196; &#xC4;" << 0;
        QTest::newRow("reserved kept") << true << u("<a href=\"x\">&nbsp; \xC2\xAE\xC2\xA9TM</a>")
                                       << u("<a href=\"x\">&nbsp; \xC2\xAE\xC2\xA9TM</a>") << 0;
        QTest::newRow("reserved entities kept") << false << "&lt;&gt;&amp;&quot;&nbsp;&reg;&copy;&trade;"
                                                << "&lt;&gt;&amp;&quot;&nbsp;&reg;&copy;&trade;" << 0;
        QTest::newRow("sharp s and y umlaut") << true << u("Stra\xC3\x9F" "e \xC3\xBF") << "Stra&szlig;e &yuml;" << 2;
        QTest::newRow("sharp s and y umlaut back") << false << "Stra&szlig;e &yuml;" << u("Stra\xC3\x9F" "e \xC3\xBF")
                                                   << 2;
        QTest::newRow("pairs out of order") << true << u("\xC3\x9A\xC3\x99\xC3\xA1\xC3\xA0\xC3\xB3\xC3\xB2")
                                            << "&Uacute;&Ugrave;&aacute;&agrave;&oacute;&ograve;" << 6;
        QTest::newRow("pairs out of order back") << false << "&Uacute;&Ugrave;&aacute;&agrave;&oacute;&ograve;"
                                                 << u("\xC3\x9A\xC3\x99\xC3\xA1\xC3\xA0\xC3\xB3\xC3\xB2") << 6;
        QTest::newRow("signs kept") << true << u("2\xC3\x97" "3 \xC3\xB7 1") << u("2\xC3\x97" "3 \xC3\xB7 1") << 0;
        QTest::newRow("nothing to do") << true << "<P>plain</P>" << "<P>plain</P>" << 0;
        QTest::newRow("empty") << true << "" << "" << 0;
        QTest::newRow("empty back") << false << "" << "" << 0;
        QTest::newRow("letters across lines") << true << u("\xC3\xA9\n\xC3\xA9") << "&eacute;\n&eacute;" << 2;
    }

    void conversion()
    {
        QFETCH(bool, toEntities);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, count);
        const Dir direction = toEntities ? Dir::ToEntities : Dir::ToCharacters;
        // Each case must match both the expected text and the entry-by-entry reference, caret
        // included.
        const SpecialCharConversion result = convertSpecialText(text, direction);
        QCOMPARE(result.text, expected);
        QCOMPARE(result.count, count);
        const Reference reference = referenceConversion(text, direction);
        QCOMPARE(result.text, reference.text);
        QCOMPARE(result.count, reference.count);
        QCOMPARE(result.caret, reference.caret);
    }

    void allLettersRoundTrip()
    {
        const QString letters = allLetters();
        QCOMPARE(letters.size(), 62);
        const SpecialCharConversion entities = convertSpecialText(letters, Dir::ToEntities);
        QCOMPARE(entities.count, 62);
        // Converted letters come out as the codes joined with no spaces, in table order.
        QCOMPARE(entities.text, QString(kCapitals + kSmall).remove(' '));
        const SpecialCharConversion back = convertSpecialText(entities.text, Dir::ToCharacters);
        QCOMPARE(back.count, 62);
        QCOMPARE(back.text, letters);
    }

    // Whatever the text, the one pass gives what entry-by-entry replacing
    // gives: text, count and where the caret ends.
    void equalToTheEntryByEntrySearch()
    {
        // A fixed seed gives the same 40 texts on every run, so a failure can be repeated.
        QRandomGenerator random(20240521);
        for (int round = 0; round < 40; ++round) {
            const QString text = randomFixture(random, 400);
            for (Dir direction : {Dir::ToEntities, Dir::ToCharacters}) {
                const SpecialCharConversion result = convertSpecialText(text, direction);
                const Reference reference = referenceConversion(text, direction);
                QCOMPARE(result.text, reference.text);
                QCOMPARE(result.count, reference.count);
                QCOMPARE(result.caret, reference.caret);
                // The same replacements told one by one, as edits of the
                // text, a line's close ones taken into one.
                LineEditMerger edits(text);
                const SpecialCharTally tally =
                    specialCharEdits(text, direction, [&](qsizetype at, qsizetype length, int entry) {
                        const SpecialCharEntry &pair = specialCharTable().at(entry);
                        edits.add(at, at + length, direction == Dir::ToEntities ? pair.Code : pair.Char);
                    });
                QString applied = text;
                const std::vector<FileEdit> taken = edits.take();
                // Applied from last to first, so replacing one span never moves the offsets of the
                // spans before it.
                for (auto edit = taken.rbegin(); edit != taken.rend(); ++edit) {
                    // No taken edit spans a newline: the merger joins edits only within one line.
                    QVERIFY(!text.mid(edit->from, edit->to - edit->from).contains(QLatin1Char('\n')));
                    applied.replace(edit->from, edit->to - edit->from, edit->text);
                }
                QCOMPARE(applied, reference.text);
                QCOMPARE(tally.count, reference.count);
                QCOMPARE(tally.caret, reference.caret);
            }
        }
    }

    // A long conversion reports how far it is, in order and up to the end,
    // with an entry it converted.
    void progressOnALongText()
    {
        const QString unit = u("<TD>caf\xC3\xA9 &amp; na\xC3\xAFve &eacute;</TD>\n");
        QString text;
        // The unit is repeated until the text reaches a million characters, long enough for at
        // least ten reports.
        while (text.size() < 1'000'000)
            text += unit;
        for (Dir direction : {Dir::ToEntities, Dir::ToCharacters}) {
            QList<qsizetype> done;
            const SpecialCharConversion result = convertSpecialText(
                text, direction,
                [&](qsizetype at, qsizetype total, int entry) {
                    QCOMPARE(total, text.size());
                    QVERIFY(entry >= 0 && entry < SpecialLetterCount);
                    done << at;
                },
                0);
            QVERIFY(result.count > 0);
            QVERIFY(done.size() >= 10);
            QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
            // The last report is at the full length, so a progress display reaches its end.
            QCOMPARE(done.last(), text.size());
        }
        // With the usual pause between reports a short text reports nothing.
        int calls = 0;
        convertSpecialText(unit, Dir::ToEntities, [&](qsizetype, qsizetype, int) { ++calls; });
        QCOMPARE(calls, 0);
    }

    void lookUps()
    {
        // A letter gives its table index, 25 here; a character not among the letters or a plain
        // ASCII letter gives -1.
        QCOMPARE(specialLetterEntry(u("\xC3\x99").at(0)), 25);
        QCOMPARE(specialLetterEntry(u("\xC3\x97").at(0)), -1);
        QCOMPARE(specialLetterEntry(QChar('A')), -1);
        QCOMPARE(specialEntityEntry(u"&yuml;"), 61);
        // The look-up matches case exactly, ignores reserved entities and needs the whole form
        // with ampersand and semicolon.
        QCOMPARE(specialEntityEntry(u"&Yuml;"), -1);
        QCOMPARE(specialEntityEntry(u"&amp;"), -1);
        QCOMPARE(specialEntityEntry(u"yuml"), -1);
    }

    void pairsInTableOrder()
    {
        const auto toEntities = specialCharPairs(Dir::ToEntities);
        const auto toCharacters = specialCharPairs(Dir::ToCharacters);
        QCOMPARE(toEntities.size(), 62);
        QCOMPARE(toCharacters.size(), 62);
        for (int i = 0; i < 62; ++i) {
            const SpecialCharEntry &entry = specialCharTable().at(i);
            // Pairs to entities go from character to code and pairs to characters the other way,
            // both in table order.
            QCOMPARE(toEntities.at(i), qMakePair(entry.Char, entry.Code));
            QCOMPARE(toCharacters.at(i), qMakePair(entry.Code, entry.Char));
        }
    }

    void pairsAppendedToAList()
    {
        QTreeWidget list;
        list.setColumnCount(2);
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{"find", "replace"}));
        // -1 adds no rows; the header row stays alone.
        addSpecialCharPairs(&list, -1);
        QCOMPARE(list.topLevelItemCount(), 1);
        addSpecialCharPairs(&list, 1);
        addSpecialCharPairs(&list, 1);
        // Two calls add 62 rows each after the header: 1 + 124 = 125, with no duplicates removed.
        QCOMPARE(list.topLevelItemCount(), 125);
        QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("find"));
        QCOMPARE(list.topLevelItem(1)->text(0), QStringLiteral("&Agrave;"));
        QCOMPARE(list.topLevelItem(1)->text(1), u("\xC3\x80"));
        QCOMPARE(list.topLevelItem(124)->text(0), QStringLiteral("&yuml;"));
        addSpecialCharPairs(&list, 0);
        // With 0 the pair runs from character to code, the opposite of the rows added with 1.
        QCOMPARE(list.topLevelItem(125)->text(0), u("\xC3\x80"));
        QCOMPARE(list.topLevelItem(125)->text(1), QStringLiteral("&Agrave;"));
    }

    void listAndProgressBar()
    {
        initSpecialChars();
        QTreeWidget list;
        list.setColumnCount(2);
        fillSpecialCharList(&list);
        // Unlike the pairs, the list shows all 70 entries, reserved ones included.
        QCOMPARE(list.topLevelItemCount(), 70);
        QCOMPARE(list.topLevelItem(66)->text(0), QStringLiteral(" "));
        QCOMPARE(list.topLevelItem(66)->text(1), QStringLiteral("&nbsp;"));
        QCOMPARE(list.topLevelItem(69)->text(0), QStringLiteral("TM"));
        QCOMPARE(list.topLevelItem(69)->text(1), QStringLiteral("&trade;"));

        QProgressBar bar;
        // A range and value set beforehand show that initConvertProgress replaces them rather than
        // leaving them.
        bar.setRange(5, 10);
        bar.setValue(8);
        initConvertProgress(&bar);
        QCOMPARE(bar.minimum(), 0);
        // The maximum is 69, one less than the 70 entries of the table.
        QCOMPARE(bar.maximum(), 69);
        QCOMPARE(bar.value(), 0);
    }
};

QTEST_MAIN(TestSpecialChars)
#include "test_special_chars.moc"
