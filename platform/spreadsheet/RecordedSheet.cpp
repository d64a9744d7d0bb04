/*
 * Records what calls do to one sheet's cells, columns and rows, keeping formats as ids into the
 * workbook's shared FormatTable. Every format change goes through changeFormat, which uses a
 * FormatMapper so that each distinct id is changed and interned once per call. Border calls run
 * changeBorders, then changeSides and changeOutside, then changeFormat, so that a line is written
 * on both cells it separates. Cells are made lazily by cellAt and start from their column's
 * format; slots that vector growth leaves behind keep format -1 and do not count as cells.
 */
#include "platform/spreadsheet/RecordedSheet.h"

#include "platform/spreadsheet/SpreadsheetError.h"

#include <QVarLengthArray>

#include <algorithm>

namespace vek {
namespace {

// A range of single cells larger than this is refused rather than filled cell by cell.
constexpr qint64 MaxCellsPerCall = 4'000'000;

// Only calls that visit cells one by one use this: a whole-column range, or one of more than four
// million cells, throws instead of making that many cells.
void RequireCells(const CellRange &range)
{
    if (range.wholeColumns() || range.cellCount() > MaxCellsPerCall)
        throw SpreadsheetError(QStringLiteral("the range %1 is too large for this call").arg(range.address()));
}

// One change applied to many cells: each distinct format is changed and interned once.
// The cells of one call share few formats, so a short list finds them fastest.
class FormatMapper {
public:
    FormatMapper(FormatTable &formats, const RecordedSheet::FormatChange &change) : formats_(formats), change_(change) {}

    // A cache miss copies the stored format, applies the change and interns the result. For cells
    // whose formats are 3, 3 and 5, the change runs twice: the second 3 is found in changed_.
    int operator()(int id)
    {
        for (const auto &[from, to] : changed_)
            if (from == id)
                return to;
        CellFormat format = formats_.at(id);
        change_(format);
        const int to = formats_.intern(format);
        changed_.append({id, to});
        return to;
    }

private:
    FormatTable &formats_;
    const RecordedSheet::FormatChange &change_;
    QVarLengthArray<std::pair<int, int>, 8> changed_;
};

// With the sides in the order left, top, right, bottom (0 to 3), adding 2 gives the facing side: 0
// becomes 2, and 3 becomes (3 + 2) % 4 = 1.
int OppositeSide(int side)
{
    return (side + 2) % 4;
}

} // namespace

RecordedSheet::RecordedSheet(FormatTable &formats, const QString &name) : formats_(&formats), name_(name) {}

// Column 0 or less wraps to a huge size_t and falls back to the sheet's format, as does a -1 entry
// or a column past the vector.
int RecordedSheet::columnFormat(int column) const
{
    const size_t index = size_t(column - 1);
    return index < columnFormats_.size() && columnFormats_[index] >= 0 ? columnFormats_[index] : sheetFormat_;
}

double RecordedSheet::columnWidth(int column) const
{
    const auto found = columnWidths_.find(column);
    return found == columnWidths_.end() ? defaultColumnWidth_ : found->second;
}

// Columns can have a format without a width and a width without a format, so this takes the larger
// of the vector's size and the highest width key.
int RecordedSheet::lastOwnColumn() const
{
    const int widths = columnWidths_.empty() ? 0 : columnWidths_.rbegin()->first;
    return std::max(int(columnFormats_.size()), widths);
}

// Returns null for out-of-range positions and for the placeholder slots that resize leaves, whose
// format is -1.
const RecordedSheet::Cell *RecordedSheet::cell(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || size_t(column) > cells(row).size())
        return nullptr;
    const Cell &found = cells(row)[size_t(column - 1)];
    return found.exists() ? &found : nullptr;
}

// Expects row and column from 1. Resizing fills new slots with format -1, so only the cell asked
// for becomes real.
RecordedSheet::Cell &RecordedSheet::cellAt(int row, int column)
{
    if (rows_.size() < size_t(row))
        rows_.resize(size_t(row));
    std::vector<Cell> &cells = rows_[size_t(row - 1)];
    if (cells.size() < size_t(column))
        cells.resize(size_t(column));
    Cell &cell = cells[size_t(column - 1)];
    if (!cell.exists())
        cell.format = columnFormat(column);
    return cell;
}

// Whole columns first change their stored formats: a column with no format of its own takes the
// changed sheet format. Then every cell already made there changes too. Placeholders are skipped,
// because they take the column format when they are made. Any other range makes and changes each
// of its cells.
void RecordedSheet::changeFormat(const CellRange &range, const FormatChange &change)
{
    FormatMapper changed(*formats_, change);
    if (range.wholeColumns()) {
        if (range.wholeSheet()) {
            sheetFormat_ = changed(sheetFormat_);
            for (int &format : columnFormats_)
                if (format >= 0)
                    format = changed(format);
        } else {
            if (columnFormats_.size() < size_t(range.right))
                columnFormats_.resize(size_t(range.right), -1);
            for (int column = range.left; column <= range.right; ++column)
                columnFormats_[size_t(column - 1)] = changed(columnFormat(column));
        }
        for (std::vector<Cell> &cells : rows_) {
            const int last = std::min(range.right, int(cells.size()));
            for (int column = range.left; column <= last; ++column) {
                Cell &cell = cells[size_t(column - 1)];
                if (cell.exists())
                    cell.format = changed(cell.format);
            }
        }
        return;
    }
    RequireCells(range);
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column) {
            Cell &cell = cellAt(row, column);
            cell.format = changed(cell.format);
        }
}

// Skips empty ranges. An inside line on a one-row range asks for rows top to bottom - 1, for
// example 4 to 3.
void RecordedSheet::changeSides(const CellRange &range, std::initializer_list<int> sides, const LineChange &change)
{
    if (range.top > range.bottom || range.left > range.right)
        return;
    changeFormat(range, [&](CellFormat &format) {
        for (int side : sides)
            change(format.sides[size_t(side)]);
    });
}

// Moves the range one step past its side and changes the facing side there. For B2:C3 and TopSide,
// the bottom side of B1:C1 changes. Outside the sheet, nothing changes.
void RecordedSheet::changeOutside(const CellRange &range, int side, const LineChange &change)
{
    CellRange next = range;
    switch (side) {
    case TopSide:
        next.top = next.bottom = range.top - 1;
        break;
    case BottomSide:
        next.top = next.bottom = range.bottom + 1;
        break;
    case LeftSide:
        next.left = next.right = range.left - 1;
        break;
    case RightSide:
        next.left = next.right = range.right + 1;
        break;
    }
    if (next.top < 1 || next.bottom > CellRange::MaxRows || next.left < 1 || next.right > CellRange::MaxColumns)
        return;
    changeSides(next, {OppositeSide(side)}, change);
}

// Each inside line is written twice: as the bottom (or right) side of every row (or column) except
// the last, and as the top (or left) side of every one except the first.
void RecordedSheet::changeBorders(const CellRange &range, int edge, const LineChange &change)
{
    const CellRange topRow{range.top, range.left, range.top, range.right};
    const CellRange bottomRow{range.bottom, range.left, range.bottom, range.right};
    const CellRange leftColumn{range.top, range.left, range.bottom, range.left};
    const CellRange rightColumn{range.top, range.right, range.bottom, range.right};
    const auto outerEdge = [&](const CellRange &strip, int side) {
        changeSides(strip, {side}, change);
        changeOutside(strip, side, change);
    };
    switch (edge) {
    case 0:
        changeSides(range, {LeftSide, TopSide, RightSide, BottomSide}, change);
        for (int side : {LeftSide, TopSide, RightSide, BottomSide})
            changeOutside(range, side, change);
        break;
    case xlTop:
        outerEdge(topRow, TopSide);
        break;
    case xlBottom:
        outerEdge(bottomRow, BottomSide);
        break;
    case xlLeft:
        outerEdge(leftColumn, LeftSide);
        break;
    case xlRight:
        outerEdge(rightColumn, RightSide);
        break;
    case xlInsideHorizontal:
        changeSides({range.top, range.left, range.bottom - 1, range.right}, {BottomSide}, change);
        changeSides({range.top + 1, range.left, range.bottom, range.right}, {TopSide}, change);
        break;
    case xlInsideVertical:
        changeSides({range.top, range.left, range.bottom, range.right - 1}, {RightSide}, change);
        changeSides({range.top, range.left + 1, range.bottom, range.right}, {LeftSide}, change);
        break;
    default:
        throw SpreadsheetError(QStringLiteral("no border item %1").arg(edge));
    }
}

// A text is stored once per call and every cell points at its index. A monostate value leaves
// content NoValue and number 0, which clears the cells. Formats are kept.
void RecordedSheet::setValue(const CellRange &range, const CellValue &value)
{
    RequireCells(range);
    Cell written;
    if (const QString *text = std::get_if<QString>(&value)) {
        written.content = int(texts_.size());
        texts_.push_back(*text);
    } else if (const double *number = std::get_if<double>(&value)) {
        written.content = Cell::Number;
        written.number = *number;
    }
    for (int row = range.top; row <= range.bottom; ++row)
        for (int column = range.left; column <= range.right; ++column) {
            Cell &cell = cellAt(row, column);
            cell.content = written.content;
            cell.number = written.number;
        }
}

// Overlap is checked before recording, so a refused range leaves merges_ unchanged. Only cells
// already made lose their values, since the others have none.
void RecordedSheet::merge(const CellRange &range)
{
    RequireCells(range);
    if (range.singleCell())
        return;
    for (const CellRange &earlier : merges_)
        if (earlier.overlaps(range))
            throw SpreadsheetError(QStringLiteral("%1 overlaps the merged cells %2").arg(range.address(), earlier.address()));
    merges_.push_back(range);
    for (int row = range.top; row <= std::min(range.bottom, rowCount()); ++row) {
        std::vector<Cell> &cells = rows_[size_t(row - 1)];
        for (int column = range.left; column <= std::min(range.right, int(cells.size())); ++column)
            if (row != range.top || column != range.left)
                cells[size_t(column - 1)].content = Cell::NoValue;
    }
}

// The whole sheet resets the default and drops every per-column width. Any narrower range sets
// each of its columns, whatever its rows.
void RecordedSheet::setColumnWidth(const CellRange &range, double width)
{
    if (range.wholeSheet()) {
        defaultColumnWidth_ = width;
        columnWidths_.clear();
        return;
    }
    for (int column = range.left; column <= range.right; ++column)
        columnWidths_[column] = width;
}

// Any whole-column range, even a single column, changes the default height of every row and drops
// the per-row heights.
void RecordedSheet::setRowHeight(const CellRange &range, double height)
{
    if (range.wholeColumns()) {
        defaultRowHeight_ = height;
        rowHeights_.clear();
        return;
    }
    for (int row = range.top; row <= range.bottom; ++row)
        rowHeights_[row] = height;
}

} // namespace vek
