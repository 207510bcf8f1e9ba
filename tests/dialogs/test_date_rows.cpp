/*
 * Checks three text helpers against fixed inputs, with one data table per helper. dateRows turns a
 * date, a time and a locale into the list of rows a date-and-time picker offers. formatSeparator
 * finds the separator character a date or time format uses, or returns the given fallback.
 * withoutTimeZone removes the time-zone field "t" from a format. Each test is data-driven: the
 * `_data` slot adds one row per case, and the matching slot fetches the columns and compares.
 */
#include "DateRows.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QtTest>

class TestDateRows : public QObject {
    Q_OBJECT

private slots:
    // One fixed moment, 5 March 2024 at 13:05:09, is used for every locale. The first nine rows
    // are dates and the last two are times. The tenth row follows the locale's own time format, so
    // in de_DE it comes out the same as the 24-hour eleventh row. Between rows the separators
    // change with the locale: "/" in en_US and "." in de_DE.
    void rows_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("en_US") << "en_US"
                               << QStringList{"3/5/24",
                                              "03/05/2024",
                                              "24/03/05",
                                              "2024/03/05",
                                              "05-Mar-24",
                                              "Tuesday, March 5, 2024",
                                              "March 05, 2024",
                                              "Tuesday, 05 March, 2024",
                                              "05 March, 2024",
                                              "1:05:09 PM",
                                              "13:05:09"};
        QTest::newRow("de_DE") << "de_DE"
                               << QStringList{"05.03.24",
                                              "03.05.2024",
                                              "24.03.05",
                                              "2024.03.05",
                                              "05-März-24",
                                              "Dienstag, 5. März 2024",
                                              "März 05, 2024",
                                              "Dienstag, 05 März, 2024",
                                              "05 März, 2024",
                                              "13:05:09",
                                              "13:05:09"};
    }
    void rows()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, rows);
        // The whole list is compared, so the row count and the row order are tested as well as
        // each text.
        QCOMPARE(dateRows(QDate(2024, 3, 5), QTime(13, 5, 9), QLocale(locale)), rows);
    }

    // The separator is the first character between fields that is neither a letter nor a blank.
    // Quoted text, CJK letters, blanks alone, adjacent fields and an empty format give no
    // separator, so the fallback is returned. For example, "yy. M. d." gives "." because the blank
    // after each dot is skipped.
    void separators_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("separator");
        QTest::newRow("slash") << "M/d/yy" << "/" << "/";
        QTest::newRow("dot") << "dd.MM.yy" << "/" << ".";
        QTest::newRow("dash, year first") << "yyyy-MM-dd" << "/" << "-";
        QTest::newRow("dot and blank") << "yy. M. d." << "/" << ".";
        QTest::newRow("blank only") << "d MMM yyyy" << "/" << "/";
        QTest::newRow("time dot") << "H.mm.ss t" << ":" << ".";
        QTest::newRow("quoted word") << "HH 'h' mm 'min' ss 's' t" << ":" << ":";
        QTest::newRow("a letter") << QString::fromUtf8("H時mm分ss秒 t") << ":" << ":";
        QTest::newRow("nothing between") << "HHmm" << ":" << ":";
        QTest::newRow("empty") << "" << "/" << "/";
    }
    void separators()
    {
        QFETCH(QString, format);
        QFETCH(QString, fallback);
        QFETCH(QString, separator);
        QCOMPARE(formatSeparator(format, fallback), separator);
    }

    // Only an unquoted "t" goes, together with the ordinary blank beside it: the blank before it,
    // or the one after it when "t" comes first. The quoted 'ta' is kept, and so is the narrow
    // no-break space inside the format.
    void timeZoneTakenOut_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("result");
        QTest::newRow("after AM/PM") << "h:mm:ss AP t" << "h:mm:ss AP";
        QTest::newRow("24 hours") << "HH:mm:ss t" << "HH:mm:ss";
        QTest::newRow("first") << "t HH:mm" << "HH:mm";
        QTest::newRow("quoted t stays") << "H:mm:ss 'ta' t" << "H:mm:ss 'ta'";
        QTest::newRow("narrow no-break space kept") << QString::fromUtf8("h:mm:ss\u202FAP t")
                                                    << QString::fromUtf8("h:mm:ss\u202FAP");
        QTest::newRow("none") << "HH:mm:ss" << "HH:mm:ss";
    }
    void timeZoneTakenOut()
    {
        QFETCH(QString, format);
        QFETCH(QString, result);
        QCOMPARE(withoutTimeZone(format), result);
    }
};

QTEST_MAIN(TestDateRows)
#include "test_date_rows.moc"
