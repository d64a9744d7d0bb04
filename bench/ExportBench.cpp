/*
 * Turns what the spreadsheet layer recorded during an export into plain RawSheet values, then
 * writes the same cells again with libxlsxwriter as the baseline the exports are timed against.
 * KeepExport installs a factory for KeptApplication, whose destructor converts each recorded sheet
 * through RawSheetOf into the shared KeptWorkbook. WriteRawWorkbook builds one Formats set per
 * workbook and lets WriteSheet lay out each sheet. ExportBench sets the environment before its
 * QApplication exists and routes message boxes to a presenter that answers them. It also owns the
 * generated estimate, whose Work folder receives the saved workbooks.
 */
#include "ExportBench.h"

#include "BenchTiming.h"

#include "core/MessageBoxes.h"
#include "export/ExcelRun.h"
#include "platform/spreadsheet/ExcelApplication.h"

#include <variant>

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

namespace vek {
namespace {

RawCell RawCellOf(const RecordedSheet &sheet, const RecordedSheet::Cell &cell)
{
    RawCell raw;
    const CellFormat &format = sheet.formats().at(cell.format);
    if (cell.isText()) {
        raw.empty = false;
        raw.text = sheet.text(cell).toUtf8();
    } else if (cell.isNumber()) {
        raw.empty = false;
        raw.isNumber = true;
        raw.number = cell.number;
    }
    // A "#,##0" format makes the cell Money even when it is centred; otherwise centring wins over
    // Number, and a cell matching neither test stays Text.
    if (format.numberFormat == QLatin1String("#,##0"))
        raw.style = RawStyle::Money;
    else if (format.horizontal == xlCenter)
        raw.style = RawStyle::Centred;
    else if (raw.isNumber)
        raw.style = RawStyle::Number;
    return raw;
}

class Silent : public MessagePresenter {
public:
    // Answers every message without showing it, so an export never waits on a box.
    bool present(const MessageRequest &) override { return true; }
};

Silent silent;

lxw_format *GridFormat(lxw_workbook *book, const char *numberFormat, bool centred, bool shaded)
{
    lxw_format *format = workbook_add_format(book);
    format_set_font_name(format, "굴림");
    format_set_font_size(format, 9);
    format_set_font_color(format, LXW_COLOR_BLACK);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    // Horizontal centring is added on top of the vertical centring that every grid format shares.
    if (centred)
        format_set_align(format, LXW_ALIGN_CENTER);
    if (shaded) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, 0xC0C0C0);
    }
    format_set_border(format, LXW_BORDER_HAIR);
    format_set_border_color(format, LXW_COLOR_BLACK);
    if (numberFormat)
        format_set_num_format(format, numberFormat);
    return format;
}

struct Formats {
    explicit Formats(lxw_workbook *book)
    {
        // Cells outside the grid get white thin borders, which hide the gridlines.
        white = workbook_add_format(book);
        format_set_font_name(white, "굴림");
        format_set_font_size(white, 9);
        format_set_align(white, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(white, LXW_BORDER_THIN);
        format_set_border_color(white, 0xFFFFFF);
        // Column A of the grid rows has white borders except for a hair right edge, which draws
        // the grid's left border.
        margin = workbook_add_format(book);
        format_set_border(margin, LXW_BORDER_THIN);
        format_set_border_color(margin, 0xFFFFFF);
        format_set_right(margin, LXW_BORDER_HAIR);
        format_set_right_color(margin, LXW_COLOR_BLACK);
        title = workbook_add_format(book);
        format_set_font_name(title, "굴림");
        format_set_font_size(title, 9);
        format_set_bold(title);
        format_set_bottom(title, LXW_BORDER_HAIR);
        text = GridFormat(book, nullptr, false, false);
        centred = GridFormat(book, nullptr, true, false);
        header = GridFormat(book, nullptr, true, true);
        money = GridFormat(book, "#,##0", false, false);
    }
    lxw_format *forStyle(RawStyle style) const
    {
        switch (style) {
        case RawStyle::Centred: return centred;
        case RawStyle::Money: return money;
        // Number and Text both fall through to the plain grid format; only Centred and Money get
        // formats of their own.
        default: return text;
        }
    }

    lxw_format *white, *margin, *title, *text, *centred, *header, *money;
};

void WriteSheet(lxw_workbook *book, const Formats &formats, const RawSheet &raw)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book, raw.name.constData());
    // The widths start at column A, so a sheet with 13 widths has last = 12, which is column M,
    // the last grid column.
    const lxw_col_t last = lxw_col_t(raw.widths.size() - 1);
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9);
    worksheet_set_margins(sheet, 0.7, 0.7, 60.0 / 72, 47.0 / 72);
    for (lxw_col_t c = 0; c <= last; ++c)
        worksheet_set_column(sheet, c, c, raw.widths[c], formats.white);
    // Every column past the grid, up to the last column a worksheet allows, also gets the white
    // format.
    worksheet_set_column(sheet, last + 1, 16383, LXW_DEF_COL_WIDTH, formats.white);
    worksheet_set_default_row(sheet, 17, LXW_FALSE);
    // The range is merged with an empty string, and the title is then written into its first cell.
    worksheet_merge_range(sheet, 0, 1, 0, lxw_col_t(raw.titleLastColumn), "", formats.title);
    worksheet_write_string(sheet, 0, 1, raw.title.constData(), formats.title);
    for (lxw_col_t c = 1; c <= last; ++c)
        worksheet_write_string(sheet, 1, c, raw.headers[c - 1].constData(), formats.header);
    // Zero-based rows 1 to lastRow - 1 are sheet rows 2 to lastRow, so the margin runs beside the
    // header and the whole grid.
    for (int r = 1; r < raw.lastRow; ++r)
        worksheet_write_blank(sheet, lxw_row_t(r), 0, formats.margin);
    for (size_t i = 0; i < raw.rows.size(); ++i) {
        // Data starts at zero-based row 2 (sheet row 3) and at column B.
        const lxw_row_t r = lxw_row_t(i + 2);
        const std::vector<RawCell> &row = raw.rows[i];
        for (size_t k = 0; k < row.size(); ++k) {
            const RawCell &cell = row[k];
            const lxw_col_t c = lxw_col_t(k + 1);
            lxw_format *format = formats.forStyle(cell.style);
            if (cell.empty)
                worksheet_write_blank(sheet, r, c, format);
            else if (cell.isNumber)
                worksheet_write_number(sheet, r, c, cell.number, format);
            else
                worksheet_write_string(sheet, r, c, cell.text.constData(), format);
        }
    }
    // Rows between the last data row and lastRow get blank grid cells, so the hair borders reach
    // the end of the grid; if the data already fills the grid, nothing is written.
    for (int r = int(raw.rows.size()) + 2; r < raw.lastRow; ++r)
        for (lxw_col_t c = 1; c <= last; ++c)
            worksheet_write_blank(sheet, lxw_row_t(r), c, formats.text);
}

// Before the application is made: no screen unless one is asked for, no file opened.
bool Quiet()
{
    // The offscreen platform is set only when none was chosen, so a screen can still be asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VEK_NO_OPEN", "1");
    return true;
}

} // namespace

// quiet_ is declared before app_, so Quiet sets the environment before QApplication is
// constructed.
ExportBench::ExportBench(int &argc, char **argv) : quiet_(Quiet()), app_(argc, argv)
{
    SetMessagePresenter(&silent);
}

void ExportBench::generate(const EstimateShape &shape)
{
    // The old estimate and its temporary home are released before the new one is made.
    estimate_.reset();
    estimate_ = std::make_unique<GeneratedEstimate>(shape);
    QDir().mkpath(workFolder());
}

ExportBench::~ExportBench()
{
    // The estimate is released while the silent presenter is still installed, and the presenter is
    // cleared last.
    estimate_.reset();
    SetMessagePresenter(nullptr);
}

void ExportBench::removeSavedWorkbooks() const
{
    const QDir folder(workFolder());
    for (const QString &file : folder.entryList({"*.xlsx"}, QDir::Files))
        QFile::remove(folder.filePath(file));
}

RawSheet RawSheetOf(const RecordedSheet &sheet)
{
    RawSheet raw;
    raw.name = sheet.name().toUtf8();
    raw.title = sheet.text(*sheet.cell(1, 2)).toUtf8();
    // A sheet without a title merge (the overview's blocks) gets the title over B1:C1.
    raw.titleLastColumn = sheet.merges().empty() ? 2 : sheet.merges().front().right - 1;
    int last = 2;
    // The headers run from B for as long as row 2 holds text; last ends as the one-based column of
    // the final header.
    while (sheet.cell(2, last + 1) && sheet.cell(2, last + 1)->isText())
        ++last;
    for (int column = 1; column <= last; ++column)
        raw.widths.push_back(sheet.columnWidth(column));
    for (int column = 2; column <= last; ++column)
        raw.headers.push_back(sheet.text(*sheet.cell(2, column)).toUtf8());
    raw.lastRow = sheet.rowCount();
    const auto holdsValues = [&](int row) {
        for (int column = 2; column <= last; ++column)
            if (!sheet.cell(row, column)->empty())
                return true;
        return false;
    };
    int lastData = sheet.rowCount();
    // Trailing rows without values are dropped, but empty rows between data rows are kept; if
    // there is no data at all, lastData stops at 2 and no rows are taken.
    while (lastData >= 3 && !holdsValues(lastData))
        --lastData;
    for (int row = 3; row <= lastData; ++row) {
        std::vector<RawCell> cells;
        for (int column = 2; column <= last; ++column)
            cells.push_back(RawCellOf(sheet, *sheet.cell(row, column)));
        raw.rows.push_back(std::move(cells));
    }
    return raw;
}

namespace {

// An application that keeps what an export wrote when it goes.
class KeptApplication : public ExcelApplication {
public:
    explicit KeptApplication(KeptWorkbook &kept) : kept_(kept) {}
    ~KeptApplication() override
    {
        const RecordedWorkbook &book = workbook(1);
        for (int index = 1; index <= book.sheetCount(); ++index) {
            // A sheet with no rows is only counted as empty and is not converted.
            if (book.sheet(index).rowCount() == 0)
                ++kept_.emptySheets;
            else
                kept_.sheets.push_back(RawSheetOf(book.sheet(index)));
        }
    }

private:
    KeptWorkbook &kept_;
};

} // namespace

size_t KeptWorkbook::rowCount() const
{
    size_t rows = 0;
    for (const RawSheet &sheet : sheets)
        rows += sheet.rows.size();
    return rows;
}

KeptWorkbook KeepExport(const ExportBench &bench, const std::function<void()> &exportRun)
{
    KeptWorkbook kept;
    // kept is captured by reference and filled only when a KeptApplication is destroyed, so it
    // holds the export's sheets once that happens inside exportRun.
    SetExcelApplicationFactory([&] { return std::make_unique<KeptApplication>(kept); });
    exportRun();
    // An empty factory is restored so that later exports are not kept.
    SetExcelApplicationFactory({});
    bench.removeSavedWorkbooks();
    return kept;
}

void WriteRawWorkbook(const std::vector<RawSheet> &sheets, int emptySheets, const QString &path)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    const Formats formats(book);
    for (const RawSheet &sheet : sheets)
        WriteSheet(book, formats, sheet);
    for (int extra = 0; extra < emptySheets; ++extra)
        workbook_add_worksheet(book, nullptr);
    // libxlsxwriter writes the file at close, so writing errors show up here.
    Check(workbook_close(book) == LXW_NO_ERROR, "writing the raw workbook");
}

} // namespace vek
