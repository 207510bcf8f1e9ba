/*
 * Checks the HTML text that tableHtml builds from a TableProps record and a TableCells grid
 * against whole expected strings. The table test is data-driven: each row gives the table settings
 * and a row-by-row list of CellSpec values, cellsOf copies them into a fresh TableCells, and the
 * result must match the joined expected lines exactly. The other tests check that the per-row
 * callback runs once for each row, that new cells hold default values, and that reading outside
 * the grid raises RuntimeError number 9, both directly and through tableHtml.
 */
#include "RuntimeError.h"
#include "TableHtml.h"

#include <QtTest>

namespace {

// One cell as a test gives it; the cells of a table are given row by row.
struct CellSpec {
    // Copied unchanged into CellProps::align; the expected rows show that 1 writes no ALIGN, 2
    // writes CENTER and 3 writes RIGHT.
    int align;
    // Copied into CellProps::valign; the expected rows show that 1 writes TOP, 2 writes nothing
    // and 3 writes BOTTOM.
    int valign;
    QString color;
    QString text;
};

} // namespace

// Registering both types lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(CellSpec)
Q_DECLARE_METATYPE(TableProps)

namespace {

// Starts from default cells and overwrites only the first given.size() of them, so a short or
// empty list leaves the rest at their defaults. The flat index maps row by row: with cols 3, entry
// 4 lands at row 1, column 1. A list longer than rows times cols would ask at() for a row past the
// grid.
TableCells cellsOf(int rows, int cols, const QList<CellSpec> &given = {})
{
    TableCells cells(rows, cols);
    for (int i = 0; i < given.size(); ++i) {
        CellProps &cell = cells.at(i / cols, i % cols);
        cell.align = given[i].align;
        cell.valign = given[i].valign;
        cell.bgColor = given[i].color;
        cell.text = given[i].text;
    }
    return cells;
}

QString lines(const QStringList &l)
{
    // Joined with CR LF and no trailing break, which is how the expected tableHtml output ends
    // after </TABLE>.
    return l.join("\r\n");
}

} // namespace

class TestTableHtml : public QObject {
    Q_OBJECT

private slots:
    void table_data()
    {
        QTest::addColumn<TableProps>("table");
        QTest::addColumn<QList<CellSpec>>("cells");
        QTest::addColumn<QString>("html");

        // Fields left unset keep their defaults, which the expected text shows as BORDER 0,
        // CELLSPACING 0 and CELLPADDING 0, with no width or colour.
        TableProps twoByOne;
        twoByOne.rows = 2;
        twoByOne.cols = 1;
        twoByOne.border = 1;
        QTest::newRow("2 by 1, border 1") << twoByOne << QList<CellSpec>()
            << lines({"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>", "\t<TD></TD>", "</TR>", "<TR>",
                      "\t<TD></TD>", "</TR>", "</TABLE>"});

        TableProps centred;
        centred.rows = 1;
        centred.cols = 1;
        // A nonzero center (-1 here) wraps the table in CENTER tags, the opening one on the same
        // line as the TABLE tag.
        centred.center = -1;
        centred.cellSpacing = 2;
        centred.cellPadding = 3;
        QTest::newRow("centred") << centred << QList<CellSpec>()
            << lines({"<CENTER><TABLE BORDER=\"0\" CELLSPACING=\"2\" CELLPADDING=\"3\">", "<TR>", "\t<TD></TD>", "</TR>",
                      "</TABLE>", "</CENTER>"});

        // The copy keeps spacing 2 and padding 3; setting center to 0 removes the CENTER wrapper.
        TableProps percent = centred;
        percent.center = 0;
        percent.widthMode = WidthMode::Percent;
        percent.width = 80;
        QTest::newRow("percent 80") << percent << QList<CellSpec>()
            << lines({"<TABLE BORDER=\"0\" CELLSPACING=\"2\" CELLPADDING=\"3\" WIDTH=\"80%\">", "<TR>", "\t<TD></TD>",
                      "</TR>", "</TABLE>"});
        TableProps pixels = percent;
        pixels.widthMode = WidthMode::Pixels;
        pixels.width = 640;
        QTest::newRow("pixels 640") << pixels << QList<CellSpec>()
            << lines({"<TABLE BORDER=\"0\" CELLSPACING=\"2\" CELLPADDING=\"3\" WIDTH=\"640\">", "<TR>", "\t<TD></TD>",
                      "</TR>", "</TABLE>"});
        TableProps ignore = pixels;
        // With WidthMode::None the width of 640 kept from the copy is not written.
        ignore.widthMode = WidthMode::None;
        QTest::newRow("ignore with a number") << ignore << QList<CellSpec>()
            << lines({"<TABLE BORDER=\"0\" CELLSPACING=\"2\" CELLPADDING=\"3\">", "<TR>", "\t<TD></TD>", "</TR>",
                      "</TABLE>"});

        TableProps colored;
        colored.rows = 1;
        colored.cols = 1;
        colored.bgColor = "#00FF80";
        // A border of 32767 is written as given.
        colored.border = 32767;
        QTest::newRow("table colour") << colored << QList<CellSpec>()
            << lines({"<TABLE BGCOLOR=\"#00FF80\" BORDER=\"32767\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>",
                      "\t<TD></TD>", "</TR>", "</TABLE>"});
        TableProps typedColor = colored;
        // The blanks around the colour are dropped in the attribute.
        typedColor.bgColor = "  silver ";
        QTest::newRow("typed table colour, blanks around") << typedColor << QList<CellSpec>()
            << lines({"<TABLE BGCOLOR=\"silver\" BORDER=\"32767\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>",
                      "\t<TD></TD>", "</TR>", "</TABLE>"});
        TableProps blankColor = colored;
        // An all-blank colour drops the BGCOLOR attribute entirely.
        blankColor.bgColor = "       ";
        QTest::newRow("blank table colour") << blankColor << QList<CellSpec>()
            << lines({"<TABLE BORDER=\"32767\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>", "\t<TD></TD>", "</TR>",
                      "</TABLE>"});

        // Each ALIGN and VALIGN, one cell each, in a 3 by 3 table.
        TableProps grid;
        grid.rows = 3;
        grid.cols = 3;
        // Entry n fills cell (n/3, n%3), so each table row has one align value paired with all
        // three valign values.
        const QList<CellSpec> aligned = {
            {1, 1, "", "a"}, {1, 2, "", "b"}, {1, 3, "", "c"}, {2, 1, "", "d"}, {2, 2, "", "e"},
            {2, 3, "", "f"}, {3, 1, "", "g"}, {3, 2, "", "h"}, {3, 3, "", "i"},
        };
        QTest::newRow("every ALIGN and VALIGN") << grid << aligned
            << lines({"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>",
                      "\t<TD VALIGN=\"TOP\">a</TD>",
                      "\t<TD>b</TD>",
                      "\t<TD VALIGN=\"BOTTOM\">c</TD>",
                      "</TR>", "<TR>",
                      "\t<TD ALIGN=\"CENTER\" VALIGN=\"TOP\">d</TD>",
                      "\t<TD ALIGN=\"CENTER\">e</TD>",
                      "\t<TD ALIGN=\"CENTER\" VALIGN=\"BOTTOM\">f</TD>",
                      "</TR>", "<TR>",
                      "\t<TD ALIGN=\"RIGHT\" VALIGN=\"TOP\">g</TD>",
                      "\t<TD ALIGN=\"RIGHT\">h</TD>",
                      "\t<TD ALIGN=\"RIGHT\" VALIGN=\"BOTTOM\">i</TD>",
                      "</TR>", "</TABLE>"});

        TableProps row;
        row.rows = 1;
        row.cols = 4;
        // Cell colours follow the table colour rules: trimmed, and left out when blank, while
        // black "#000000" is still written.
        const QList<CellSpec> colors = {
            {1, 2, "#000000", "black"}, {3, 3, "#FFFFFF", ""}, {1, 2, "       ", "none"}, {2, 2, "#12AB34 ", "x"},
        };
        QTest::newRow("cell colours, black included") << row << colors
            << lines({"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>",
                      "\t<TD BGCOLOR=\"#000000\">black</TD>",
                      "\t<TD ALIGN=\"RIGHT\" VALIGN=\"BOTTOM\" BGCOLOR=\"#FFFFFF\"></TD>",
                      "\t<TD>none</TD>",
                      "\t<TD ALIGN=\"CENTER\" BGCOLOR=\"#12AB34\">x</TD>",
                      "</TR>", "</TABLE>"});

        // Trailing spaces are removed while leading blanks stay, and an all-blank cell becomes
        // empty; a tab stops the trimming, so "\tin \t " loses only its final space.
        const QList<CellSpec> blanks = {
            {1, 2, "", "  lead"}, {1, 2, "", "trail   "}, {1, 2, "", "   "}, {1, 2, "", "\tin \t "},
        };
        QTest::newRow("leading and trailing blanks") << row << blanks
            << lines({"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>",
                      "\t<TD>  lead</TD>", "\t<TD>trail</TD>", "\t<TD></TD>", "\t<TD>\tin \t</TD>",
                      "</TR>", "</TABLE>"});

        TableProps one;
        one.rows = 1;
        one.cols = 1;
        // 600 characters, checked to be written whole without being cut.
        const QString long600 = QString("0123456789").repeated(60);
        QTest::newRow("600 characters, whole") << one << QList<CellSpec>{{1, 2, "", long600}}
            << lines({"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>",
                      "\t<TD>" + long600 + "</TD>", "</TR>", "</TABLE>"});
        // Bare LF and CR LF both come out as CR LF, including the break at the very end of the
        // text.
        QTest::newRow("line breaks as CR LF") << one << QList<CellSpec>{{1, 2, "", "a\nb\r\nc\n"}}
            << lines({"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">", "<TR>",
                      "\t<TD>a\r\nb\r\nc\r\n</TD>", "</TR>", "</TABLE>"});
    }
    void table()
    {
        QFETCH(TableProps, table);
        QFETCH(QList<CellSpec>, cells);
        QFETCH(QString, html);
        // The grid size passed to cellsOf comes from the record itself, so these rows never build
        // a grid smaller than the table.
        QCOMPARE(tableHtml(table, cellsOf(table.rows, table.cols, cells)), html);
    }

    // tableHtml takes an optional callable third argument; with 7 rows it must be invoked exactly
    // 7 times, whatever the column count.
    void eventsRunOncePerRow()
    {
        TableProps table;
        table.rows = 7;
        table.cols = 3;
        int calls = 0;
        tableHtml(table, TableCells(7, 3), [&calls] { ++calls; });
        QCOMPARE(calls, 7);
    }

    void cellsStartAsDefaults()
    {
        // Cells read through at() right after construction hold Left, Middle and empty text and
        // colour; (1, 2) is the last cell of a 2 by 3 grid.
        TableCells cells(2, 3);
        QCOMPARE(cells.rows(), 2);
        QCOMPARE(cells.cols(), 3);
        const CellProps &cell = cells.at(1, 2);
        QCOMPARE(cell.align, CellAlign::Left);
        QCOMPARE(cell.valign, CellVAlign::Middle);
        QVERIFY(cell.text.isEmpty());
        QVERIFY(cell.bgColor.isEmpty());
    }

    void cellsOutsideTheTableAreAnError_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // Each point lies just outside a 2 by 3 grid: row 2, column 3, or a negative row.
        QTest::newRow("row past") << 2 << 0;
        QTest::newRow("column past") << 0 << 3;
        QTest::newRow("negative") << -1 << 0;
    }
    void cellsOutsideTheTableAreAnError()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        TableCells cells(2, 3);
        try {
            // at() must throw rather than return; reaching QFAIL means it handed back a cell.
            cells.at(row, col);
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            // Every out-of-range point is expected to give error number 9.
            QCOMPARE(e.number(), 9);
        }
        // A record counting more rows than the cells hold never reads past them.
        TableProps table;
        table.rows = 3;
        table.cols = 3;
        // The record asks for 3 rows while the cells hold 2, so tableHtml must raise RuntimeError
        // when it reaches the missing row.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, tableHtml(table, cells));
    }
};

QTEST_MAIN(TestTableHtml)
#include "test_table_html.moc"
