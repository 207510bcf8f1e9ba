/*
 * Holds a table's cells in one flat row-major list with range-checked access, and writes the
 * table's HTML. The output is a TABLE tag with its attributes, then a TR for each row and a TD for
 * each cell, each line ending in CR LF. tableHtml takes its row and column counts from TableProps
 * but reads the cells from TableCells. If the counts reach past the cells, at throws before
 * anything is written. A callback runs before each row is written.
 */
#include "TableHtml.h"

#include "RuntimeError.h"

namespace {

const QString crlf = QStringLiteral("\r\n");

// The value goes in verbatim.
void appendAttribute(QString &out, QLatin1String name, QStringView value)
{
    out += QLatin1Char(' ');
    out += name;
    out += QLatin1String("=\"");
    out += value;
    out += QLatin1Char('"');
}

// The text without the blanks at its end (tabs and line breaks stay).
QStringView withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return QStringView(text).left(end);
}

// Only spaces are removed, at both ends: "  #FF0000 " gives "#FF0000".
QStringView withoutSurroundingBlanks(const QString &text)
{
    const QStringView kept = withoutTrailingBlanks(text);
    qsizetype start = 0;
    while (start < kept.size() && kept.at(start) == QLatin1Char(' '))
        ++start;
    return kept.sliced(start);
}

void appendCellText(QString &out, QStringView text)
{
    // Text without a LF is appended as it is.
    if (!text.contains(QLatin1Char('\n'))) {
        out += text;
        return;
    }
    for (const QChar c : text) {
        // A lone LF gets a CR in front of it, so "a\nb" becomes "a\r\nb". A CR LF pair is left as
        // it is. The check looks at the output, so a CR written just before counts.
        if (c == QLatin1Char('\n') && !(out.endsWith(QLatin1Char('\r'))))
            out += QLatin1Char('\r');
        out += c;
    }
}

void appendCell(QString &out, const CellProps &cell)
{
    out += QLatin1String("\t<TD");
    // Any other alignment value writes no ALIGN, and the same holds for VALIGN below.
    if (cell.align == CellAlign::Center)
        out += QLatin1String(" ALIGN=\"CENTER\"");
    else if (cell.align == CellAlign::Right)
        out += QLatin1String(" ALIGN=\"RIGHT\"");
    if (cell.valign == CellVAlign::Top)
        out += QLatin1String(" VALIGN=\"TOP\"");
    else if (cell.valign == CellVAlign::Bottom)
        out += QLatin1String(" VALIGN=\"BOTTOM\"");
    // A blank color leaves BGCOLOR out.
    if (const QStringView color = withoutSurroundingBlanks(cell.bgColor); !color.isEmpty())
        appendAttribute(out, QLatin1String("BGCOLOR"), color);
    out += QLatin1Char('>');
    // Trailing spaces are dropped; leading ones are kept.
    appendCellText(out, withoutTrailingBlanks(cell.text));
    out += QLatin1String("</TD>\r\n");
}

} // namespace

// Negative counts become 0. The product is taken in qsizetype, so a large rows × cols does not
// overflow int.
TableCells::TableCells(int rows, int cols)
    : m_rows(qMax(0, rows)), m_cols(qMax(0, cols)), m_cells(qsizetype(m_rows) * m_cols)
{
}

CellProps &TableCells::at(int row, int col)
{
    // The non-const form goes through the const one, so both check the range the same way.
    return const_cast<CellProps &>(std::as_const(*this).at(row, col));
}

const CellProps &TableCells::at(int row, int col) const
{
    // Any index outside the grid throws the SubscriptOutOfRange error.
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        throw RuntimeError(ErrNo::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    // Row-major: row 2, column 1 of a three-column table is entry 7.
    return m_cells.at(qsizetype(row) * m_cols + col);
}

QString tableHtml(const TableProps &table, const TableCells &cells, const std::function<void()> &letEventsRun)
{
    // One pass over the texts sizes the result, so the text is never copied
    // while it grows.
    qsizetype size = 64;
    for (int row = 0; row < table.rows; ++row) {
        size += 12;
        for (int col = 0; col < table.cols; ++col) {
            // This first pass calls at for every cell, so a count mismatch throws here, before any
            // output.
            const CellProps &cell = cells.at(row, col);
            size += 40 + cell.text.size() + cell.bgColor.size();
        }
    }
    QString out;
    out.reserve(size);

    // Only the value -1 centers the table.
    const bool centred = table.center == -1;
    out += centred ? QLatin1String("<CENTER><TABLE") : QLatin1String("<TABLE");
    if (const QStringView color = withoutSurroundingBlanks(table.bgColor); !color.isEmpty())
        appendAttribute(out, QLatin1String("BGCOLOR"), color);
    // BORDER, CELLSPACING and CELLPADDING are always written, even when they are 0.
    appendAttribute(out, QLatin1String("BORDER"), QString::number(table.border));
    appendAttribute(out, QLatin1String("CELLSPACING"), QString::number(table.cellSpacing));
    appendAttribute(out, QLatin1String("CELLPADDING"), QString::number(table.cellPadding));
    // Any other width mode writes no WIDTH.
    if (table.widthMode == WidthMode::Percent)
        appendAttribute(out, QLatin1String("WIDTH"), QString::number(table.width) + QLatin1Char('%'));
    else if (table.widthMode == WidthMode::Pixels)
        appendAttribute(out, QLatin1String("WIDTH"), QString::number(table.width));
    out += QLatin1Char('>');
    out += crlf;

    for (int row = 0; row < table.rows; ++row) {
        // The callback runs once before each row, and an empty function is skipped.
        if (letEventsRun)
            letEventsRun();
        out += QLatin1String("<TR>\r\n");
        for (int col = 0; col < table.cols; ++col)
            appendCell(out, cells.at(row, col));
        out += QLatin1String("</TR>\r\n");
    }
    // No CR LF follows the last tag. A centered table puts one between </TABLE> and </CENTER>.
    out += centred ? QLatin1String("</TABLE>\r\n</CENTER>") : QLatin1String("</TABLE>");
    return out;
}
