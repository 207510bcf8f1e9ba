// The Table Wizard's table: the generator (tableHtml) against a plain
// QString append loop writing the same text, at 200 by 50 and 250 by 250
// cells; and Finish through the real wizard at 250 by 250 into a document
// of the real main window, against that loop plus one insertText into a
// shown QPlainTextEdit.
//
// Usage: bench_table [rounds, default 15]

#include "CDocument.h"
#include "Common.h"
#include "EditorTestEnvironment.h"
#include "MDIForm1.h"
#include "ScriptedUi.h"
#include "TableHtml.h"
#include "frmTableWiz.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The cells as a user would fill them: a text in every cell, every
// seventh centred at the top, every fifth coloured.
struct BenchTable {
    TableProps props;
    TableCells cells;
};

void fillCells(TableCells &cells)
{
    for (int r = 0; r < cells.rows(); ++r)
        for (int c = 0; c < cells.cols(); ++c) {
            CellProps &cell = cells.at(r, c);
            const int n = r * cells.cols() + c;
            cell.text = QStringLiteral("Row %1, column %2 <B>text</B>").arg(r + 1).arg(c + 1);
            if (n % 7 == 0) {
                cell.align = CellAlign::Center;
                cell.valign = CellVAlign::Top;
            }
            if (n % 5 == 0)
                cell.bgColor = QStringLiteral("#FFCC00");
        }
}

TableProps benchProps(int rows, int cols)
{
    TableProps props;
    props.rows = rows;
    props.cols = cols;
    props.border = 1;
    props.cellPadding = 2;
    props.widthMode = WidthMode::Percent;
    props.width = 100;
    return props;
}

// The same text, written by hand for exactly these cells.
QString appendLoop(const TableProps &props, const TableCells &cells)
{
    QString out;
    out += QStringLiteral("<TABLE BORDER=\"") + QString::number(props.border) + QStringLiteral("\" CELLSPACING=\"")
           + QString::number(props.cellSpacing) + QStringLiteral("\" CELLPADDING=\"")
           + QString::number(props.cellPadding) + QStringLiteral("\" WIDTH=\"") + QString::number(props.width)
           + QStringLiteral("%\">\r\n");
    for (int r = 0; r < props.rows; ++r) {
        out += QLatin1String("<TR>\r\n");
        for (int c = 0; c < props.cols; ++c) {
            const CellProps &cell = cells.at(r, c);
            out += QLatin1String("\t<TD");
            if (cell.align == CellAlign::Center)
                out += QLatin1String(" ALIGN=\"CENTER\"");
            if (cell.valign == CellVAlign::Top)
                out += QLatin1String(" VALIGN=\"TOP\"");
            if (!cell.bgColor.isEmpty())
                out += QLatin1String(" BGCOLOR=\"") + cell.bgColor + QLatin1Char('"');
            out += QLatin1Char('>');
            out += cell.text;
            out += QLatin1String("</TD>\r\n");
        }
        out += QLatin1String("</TR>\r\n");
    }
    out += QLatin1String("</TABLE>");
    return out;
}

void generatorAgainstLoop(int rows, int cols, int rounds)
{
    const TableProps props = benchProps(rows, cols);
    TableCells cells(rows, cols);
    fillCells(cells);
    std::vector<double> generator, loop;
    qsizetype size = 0;
    // A first round warms the allocator up and is not counted; then the
    // two take turns at going first.
    for (int i = -1; i < rounds; ++i) {
        QString html, plain;
        double generatorMs = 0, loopMs = 0;
        const auto runGenerator = [&] {
            QElapsedTimer timer;
            timer.start();
            html = tableHtml(props, cells);
            generatorMs = msSince(timer);
        };
        const auto runLoop = [&] {
            QElapsedTimer timer;
            timer.start();
            plain = appendLoop(props, cells);
            loopMs = msSince(timer);
        };
        if (i % 2 == 0) {
            runGenerator();
            runLoop();
        } else {
            runLoop();
            runGenerator();
        }
        if (html != plain)
            qFatal("the generator and the loop wrote different texts");
        size = html.size();
        if (i >= 0) {
            generator.push_back(generatorMs);
            loop.push_back(loopMs);
        }
    }
    std::printf("%3d x %3d cells (%lld characters): generator %7.2f ms, append loop %7.2f ms, ratio %.2f\n", rows,
                cols, qint64(size), best(generator), best(loop), best(generator) / best(loop));
}

// The loop and one insertText into a shown box of the same size as the
// document's.
double loopIntoBox(const TableProps &props, const TableCells &cells, QSize size)
{
    QPlainTextEdit box;
    box.resize(size);
    box.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    const QString html = appendLoop(props, cells);
    box.textCursor().insertText(html);
    QCoreApplication::processEvents();
    return msSince(timer);
}

// Finish on the wizard's cell page, the cells filled in, into the active
// document; the document is emptied again afterwards.
double finishIntoDocument(MDIForm1 &w, const TableCells &filled)
{
    auto *wiz = new frmTableWiz(&w);
    wiz->loadForm();
    wiz->txtCols->setText(QString::number(filled.cols()));
    wiz->txtRows->setText(QString::number(filled.rows()));
    wiz->Command1[0]->click();  // Next: the cells are built
    wiz->optTW[0]->click();      // Percentage
    wiz->txtTableWidth->setText(QStringLiteral("100"));
    wiz->txtBorderSize->setText(QStringLiteral("1"));
    wiz->txtCellPadding->setText(QStringLiteral("2"));
    wiz->Command1[0]->click();  // Next: the cell page
    wiz->tableCells = filled;
    wiz->show();
    QCoreApplication::processEvents();

    QPlainTextEdit *text1 = w.activeSourceBox();
    QElapsedTimer timer;
    timer.start();
    wiz->Command1[3]->click();  // Finish
    QCoreApplication::processEvents();
    const double ms = msSince(timer);
    if (!text1->toPlainText().endsWith(QStringLiteral("</TABLE>")))
        qFatal("Finish wrote no table");
    text1->clear();
    text1->document()->clearUndoRedoStacks();
    QCoreApplication::processEvents();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;

    std::printf("Table HTML, best of %d rounds:\n", rounds);
    generatorAgainstLoop(200, 50, rounds);
    generatorAgainstLoop(250, 250, rounds);

    QTemporaryDir runtime;
    QTemporaryDir dir;
    useTestFolders(runtime.path(), dir.path());
    useTestSettings(dir.filePath(QStringLiteral("Tagloom.conf")));
    ScopedScriptedUi scripted;
    MDIForm1 w;
    if (!w.MDIForm_Load())
        qFatal("the main window did not load");
    w.show();
    QFile page(dir.filePath(QStringLiteral("page.html")));
    if (!page.open(QIODevice::WriteOnly))
        qFatal("cannot write the page");
    page.close();
    if (!w.fileOpen(page.fileName(), false))
        qFatal("the document did not open");
    w.enableMenuItems();
    QCoreApplication::processEvents();

    TableCells cells(250, 250);
    fillCells(cells);
    const TableProps props = benchProps(250, 250);
    const QSize boxSize = w.activeSourceBox()->size();
    std::vector<double> finish, baseline;
    for (int i = 0; i < rounds; ++i) {
        baseline.push_back(loopIntoBox(props, cells, boxSize));
        finish.push_back(finishIntoDocument(w, cells));
    }
    std::printf("Finish into a document, 250 x 250: %8.1f ms; append loop + insertText into a QPlainTextEdit: "
                "%8.1f ms; ratio %.2f\n",
                best(finish), best(baseline), best(finish) / best(baseline));

    for (int i = 0; i < 20; ++i)
        scripted->msgAnswers.push_back(MsgAnswer::No);
    w.close();
    return 0;
}
