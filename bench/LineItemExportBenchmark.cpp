// Times the line-item export (the list walked, its cells recorded through the spreadsheet
// layer, the workbook written and saved) against libxlsxwriter writing the same cells with
// the same formats straight away, on the generated estimate: the 5,000-row list of one
// small group, and every line item of the estimate as one list, at each size.

#include "BenchTiming.h"
#include "EstimateGenerator.h"
#include "ExportBench.h"

#include "core/Environment.h"
#include "core/MoneyFormat.h"
#include "core/TextUtils.h"
#include "export/LineItemSheet.h"

#include <QDir>

#include <optional>

using namespace vek;

namespace {

// An empty string gives an empty cell, which WriteSheet writes as a blank in the plain format.
RawCell Text(const QString &text)
{
    RawCell cell;
    cell.empty = text.isEmpty();
    cell.text = text.toUtf8();
    return cell;
}

// isNumber is set even when the value is absent; in that case empty makes WriteSheet write a blank
// in the given style.
RawCell Number(std::optional<double> value, RawStyle style)
{
    RawCell cell;
    cell.style = style;
    cell.empty = !value;
    cell.isNumber = true;
    cell.number = value.value_or(0);
    return cell;
}

// The sheet the export writes of list, as libxlsxwriter is given it.
RawSheet LineItemSheetOf(Dataset &list)
{
    // Thirteen widths from column A, a title over B1 to M1 (12), and the grid's last row taken
    // from ExcelLastRow of the record count.
    RawSheet sheet{"01내역서", "01. 가설공사", {1, 20, 13, 3, 5, 7, 8, 7, 8, 7, 8, 8, 9}, {}, 12,
                   ExcelLastRow(list.recordCount()), {}};
    // One placeholder header for each column from B to M, matching the twelve cells of each row.
    for (int c = 0; c < 12; ++c)
        sheet.headers.push_back("header");
    const auto amount = [](double v) -> std::optional<double> {
        if (v == 0)
            return std::nullopt;
        // A zero amount stays empty; any other amount goes through the same currency formatting
        // and parsing as the export, so the numbers match what the export writes.
        return ParseAmount(FormatCurrNumberPad(1, 16, Currency::fromDouble(v))).toDouble();
    };
    for (list.first(); !list.eof(); list.next()) {
        std::vector<RawCell> row{Text(list.asString("NAME")), Text(list.asString("STAN")), Text(list.asString("UNIT")),
                                 Number(list.asDouble("INO") != 0 ? std::optional(list.asDouble("INO")) : std::nullopt,
                                        RawStyle::Number),
                                 Number(amount(list.asDouble("PCST11")), RawStyle::Money)};
        const QString material = list.asString("PCST22");
        // A material cell holding this word is written as centred text; a "0" gives an empty cell,
        // and any other text gives a parsed amount.
        if (RemoveBlanks(material) == QStringLiteral("지급")) {
            row.push_back(Text(material));
            row.back().style = RawStyle::Centred;
        } else {
            row.push_back(Number(RemoveBlanks(material) != QLatin1String("0")
                                     ? std::optional(ParseAmount(material).toDouble())
                                     : std::nullopt,
                                 RawStyle::Money));
        }
        for (const char *field : {"LCST11", "LCST22", "SCST11", "SCST22", "TCST32"})
            row.push_back(Number(amount(list.asDouble(field)), RawStyle::Money));
        // The remark is written with its '-' characters stripped.
        row.push_back(Text(StripChar(u'-', list.asString("ETC"))));
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

void Compare(SizeReport &report, const char *what, int size, Dataset &list, const ExportBench &bench)
{
    // The raw sheet is built before timing, outside both measured functions.
    const std::vector<RawSheet> sheets{LineItemSheetOf(list)};
    const QString rawPath = QDir(bench.workFolder()).filePath("raw.xlsx");
    report.compare(
        what, size, int(sheets[0].rows.size()),
        [&] {
            // Each export run removes its saved workbook, and this also removes raw.xlsx, since
            // that file sits in the same folder.
            ExportLineItemList(list, "01", " 가설공사");
            bench.removeSavedWorkbooks();
        },
        [&] { WriteRawWorkbook(sheets, 2, rawPath); });
}

} // namespace

int main(int argc, char **argv)
{
    ExportBench bench(argc, argv);
    SizeReport report;
    for (const int size : BenchSizes(argc, argv)) {
        bench.generate(EstimateShape::times(size));
        Dataset &list = bench.module().TSlst;
        list.setCommandText("select * from NDTAIL where ABFS='S' and TAG<>'M' and ACODE=? and BCODE=? and SCODE=? "
                            "Order by ODRF",
                            {1, 1, 1});
        list.open();
        Compare(report, "line items of one small group", size, list, bench);
        // The same dataset is reopened on every line item of the estimate, ordered by group and
        // then ODRF.
        list.setCommandText("select * from NDTAIL where ABFS='S' and TAG<>'M' Order by ACODE, BCODE, SCODE, ODRF");
        list.open();
        Compare(report, "every line item of the estimate", size, list, bench);
        list.close();
    }
    return 0;
}
