#pragma once
// The table the Table Wizard builds: the table's own attributes, the
// attributes and text of each cell, and the HTML made of them.

#include <QString>
#include <QVector>
#include <functional>

namespace WidthMode {
constexpr int None = -1;     // no WIDTH attribute
constexpr int Percent = 1;   // WIDTH="80%"
constexpr int Pixels = 2;    // WIDTH="640"
}

// ALIGN and VALIGN of a cell, as the wizard's lists number them from 1.
namespace CellAlign {
constexpr int Left = 1, Center = 2, Right = 3;
}
namespace CellVAlign {
constexpr int Top = 1, Middle = 2, Bottom = 3;
}

struct TableProps {
    int rows = 0;          // 1..250
    int cols = 0;          // 1..250
    int center = 0;        // -1 when centred, else 0
    int cellSpacing = 0;   // 0..32767
    int cellPadding = 0;   // 0..32767
    int border = 0;        // 0..32767
    QString bgColor;       // the table colour as given; empty or blank: none
    int width = 0;         // 0..100 in percent, 0..2000 in pixels
    int widthMode = WidthMode::None;
};

struct CellProps {
    int align = CellAlign::Left;
    int valign = CellVAlign::Middle;
    QString text;          // the cell's HTML, whole; trailing blanks are not written
    QString bgColor;       // "#RRGGBB" or empty
};

// The cells of a table, rows by columns, each starting as a default cell.
class TableCells {
public:
    TableCells() = default;
    TableCells(int rows, int cols);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // A cell outside the table is the "subscript out of range" error.
    CellProps &at(int row, int col);
    const CellProps &at(int row, int col) const;

private:
    int m_rows = 0;
    int m_cols = 0;
    QVector<CellProps> m_cells;
};

// The table's HTML, lines joined by CR LF and nothing after the closing
// tag. A cell's line breaks are written as CR LF too. letEventsRun, when
// given, is called once per row.
QString tableHtml(const TableProps &table, const TableCells &cells, const std::function<void()> &letEventsRun = {});
