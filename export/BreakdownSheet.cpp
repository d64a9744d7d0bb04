/*
 * Writes breakdown rows into cells, through WriteBreakdownRow, either on the single-breakdown
 * sheet that ExportBreakdownSheet builds or as the blocks of the overview workbook. Amounts first
 * pass through Tenths, which cuts them to one decimal on the fixed-point value. The cell rules
 * then show them in whole units or with one decimal. The sheet export writes the frame, header and
 * rows, then a total row placed by BreakdownTotalRow from the footer sums.
 */
#include "export/BreakdownSheet.h"

#include "core/Dataset.h"
#include "core/Environment.h"
#include "core/TextUtils.h"
#include "export/CellRules.h"
#include "export/ExcelRun.h"
#include "export/LineItemSheet.h"
#include "platform/spreadsheet/ExcelApplication.h"

namespace vek {
namespace {

const QString SheetName = QStringLiteral("단위일위대가표");
const QString TotalLabel = QStringLiteral("      계");

// Int(v x 10) / 10, through the fixed-point value.
Currency Tenths(double value)
{
    // Taking off the remainder below Scale / 10 raw units keeps whole tenths. The C++ remainder
    // keeps the value's sign, so negatives cut toward zero: 12.37 gives 12.3 and -12.37 gives
    // -12.3.
    const std::int64_t raw = Currency::fromDouble(value).raw();
    return Currency::fromRaw(raw - raw % (Currency::Scale / 10));
}

// A unit price or a total-row amount: cut to one decimal, the whole units it shows.
void PutTenthsAmount(ExcelRange cell, double value)
{
    // A value below one tenth passes this test but cuts to 0, which PutAmount then leaves empty;
    // 12.37 cuts to 12.3 and shows as 12.
    if (value != 0)
        PutAmount(cell, Tenths(value).toDouble());
}

// An amount with one decimal, as the number its text shows.
void PutTenthsNumber(ExcelRange cell, double value)
{
    if (value != 0)
        PutTenths(cell, Tenths(value));
}

void PutMaterialText(ExcelRange cell, const QString &text)
{
    const QString bare = RemoveBlanks(text);
    // Blanks are removed only for the comparisons; the cell gets the text as given.
    if (bare != QLatin1String("0.0"))
        PutShownNumber(cell, text);
    cell.setHorizontalAlignment(bare == QStringLiteral("지급") ? xlCenter : xlRight);
}

} // namespace

BreakdownItem BreakdownItemOf(const Dataset &items)
{
    // The remark is ETC without its right padding.
    return {items.asString("NAME"), items.asString("STAN"), items.asString("UNIT"), WithoutPadding(items.asString("ETC"))};
}

QString BreakdownSheetTitle(const BreakdownItem &item)
{
    return QStringLiteral("대가명: ") + PadRightChar(u' ', item.name, 35) + QStringLiteral("규격: ")
           + PadRightChar(u' ', item.standard, 21) + QStringLiteral("단위: ") + item.unit + QStringLiteral(" 당");
}

int BreakdownTotalRow(int rowCount)
{
    // Rows start at sheet row 3, so 10 rows fill rows 3 to 12 and the total goes to row 13.
    return rowCount + 3;
}

int BreakdownFrameLastRow(int rowCount)
{
    return ExcelLastRow(rowCount + 1);
}

void WriteBreakdownRow(ExcelApplication &app, int row, const RowValues &values, BreakdownRowStyle style)
{
    using enum ListRow::Column;
    using enum ListRow::Field;
    const auto cell = [&](int column) { return app.Cells(row, column); };
    const bool onSheet = style == BreakdownRowStyle::Sheet;
    PutText(cell(NameColumn), values[Name].toString());
    PutStandard(cell(SpecColumn), values[Spec].toString());
    PutText(cell(UnitColumn), values[Unit].toString());
    const double quantity = values[Quantity].toDouble();
    // On the sheet a zero quantity leaves the cell empty; in a block the quantity is written as it
    // is, 0 included.
    if (onSheet)
        PutQuantity(cell(QuantityColumn), quantity);
    else
        cell(QuantityColumn).setValue(quantity);
    PutTenthsAmount(cell(MaterialPrice), values[MaterialPriceField].toDouble());
    PutMaterialText(cell(MaterialAmount), values[MaterialAmountText].toString());
    PutTenthsAmount(cell(LabourPrice), values[LabourPriceField].toDouble());
    PutTenthsAmount(cell(ExpensePrice), values[ExpensePriceField].toDouble());
    // Only a block's total row shows these three amounts in whole units; every other row gets one
    // decimal.
    const auto amount = style == BreakdownRowStyle::BlockTotal ? PutTenthsAmount : PutTenthsNumber;
    for (const auto &[column, field] : {std::pair{LabourAmount, LabourAmountField}, {ExpenseAmount, ExpenseAmountField},
                                        {TotalAmount, TotalField}}) {
        amount(cell(column), values[field].toDouble());
        cell(column).setHorizontalAlignment(xlRight);
    }
    const QString remark = values[Remark].toString();
    PutText(cell(RemarkColumn), onSheet ? StripChar(u'-', TrimText(remark)) : WithoutPadding(remark));
}

QString ExportBreakdownSheet(Dataset &rows, const BreakdownItem &item, const RollupSums &footer,
                             const QString &documentName)
{
    return ExcelRun::Execute(
        rows, [](ExcelApplication &app) { app.WorkBooks(1).WorkSheets(1).setName(SheetName); },
        [&](ExcelRun &run) {
            ExcelApplication &app = run.app();
            const int count = rows.recordCount();
            run.SetUpPage(1);
            WriteFrameToRow(app, 1, LineItemLayout(), BreakdownSheetTitle(item), BreakdownFrameLastRow(count));
            WriteHeaderRow(app, LineItemLayout());
            app.setVisible(true);
            WriteListRows(rows, ListRow::Fields(), [&](int row, const RowValues &values) {
                WriteBreakdownRow(app, row, values, BreakdownRowStyle::Sheet);
            });
            // The footer sums go to PutAmount without being cut to tenths, unlike the amounts of
            // each row.
            const int total = BreakdownTotalRow(count);
            using enum ListRow::Column;
            PutText(app.Cells(total, NameColumn), TotalLabel);
            PutAmount(app.Cells(total, MaterialAmount), footer.material.toDouble());
            PutAmount(app.Cells(total, LabourAmount), footer.labour.toDouble());
            PutAmount(app.Cells(total, ExpenseAmount), footer.expense.toDouble());
            PutAmount(app.Cells(total, TotalAmount), footer.total.toDouble());
        },
        documentName);
}

} // namespace vek
