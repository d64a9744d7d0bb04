/*
 * Writes a line-item list into one worksheet: a frame with title and headings from LineItemLayout,
 * then one row per record of the dataset, read through the fields of ListRow::Fields and written
 * by WriteLineItemRow. ExportLineItemList makes this the whole export: start names sheet 1, and
 * body sets the page up, writes the frame, makes the application visible and then writes the rows.
 * WriteLineItemSheet does the same on sheet k of a larger export, with its own dataset's controls
 * disabled only while it reads.
 */
#include "export/LineItemSheet.h"

#include "core/Dataset.h"
#include "core/TextUtils.h"
#include "export/CellRules.h"
#include "export/ExcelRun.h"
#include "platform/spreadsheet/ExcelApplication.h"

namespace vek {
namespace {

// A material amount whose text, blanks removed, is "0" leaves the cell empty; "지급" is written as
// its original text, centred; any other text goes to PutShownNumber. For example " 0 " writes
// nothing, and "지 급" is written as "지 급".
void WriteMaterialAmount(ExcelRange cell, const QString &text)
{
    const QString bare = RemoveBlanks(text);
    if (bare == QLatin1String("0"))
        return;
    if (bare == QStringLiteral("지급")) {
        PutText(cell, text);
        cell.setHorizontalAlignment(xlCenter);
        return;
    }
    PutShownNumber(cell, text);
}

void WriteLineItemRow(ExcelApplication &app, int row, const RowValues &item)
{
    using enum ListRow::Column;
    using enum ListRow::Field;
    // Every cell of the row comes from this one helper, so each column differs only in its column
    // constant and the Put function used for it.
    const auto cell = [&](int column) { return app.Cells(row, column); };
    PutText(cell(NameColumn), item[Name].toString());
    PutStandard(cell(SpecColumn), item[Spec].toString());
    PutText(cell(UnitColumn), item[Unit].toString());
    PutQuantity(cell(QuantityColumn), item[Quantity].toDouble());
    PutAmount(cell(MaterialPrice), item[MaterialPriceField].toDouble());
    // Unlike the other amounts, this one is read as text, because it may hold a word rather than a
    // number.
    WriteMaterialAmount(cell(MaterialAmount), item[MaterialAmountText].toString());
    PutAmount(cell(LabourPrice), item[LabourPriceField].toDouble());
    PutAmount(cell(LabourAmount), item[LabourAmountField].toDouble());
    PutAmount(cell(ExpensePrice), item[ExpensePriceField].toDouble());
    PutAmount(cell(ExpenseAmount), item[ExpenseAmountField].toDouble());
    PutAmount(cell(TotalAmount), item[TotalField].toDouble());
    PutText(cell(RemarkColumn), StripChar(u'-', item[Remark].toString()));
}

} // namespace

const QStringList &ListRow::Fields()
{
    // These names are handed to WriteListRows for each record; the values are then looked up by
    // ListRow::Field in WriteLineItemRow, so the order here and the enum's order go together.
    static const QStringList fields = {"NAME", "STAN", "UNIT", "INO", "PCST11", "PCST22", "LCST11", "LCST22",
                                       "SCST11", "SCST22", "TCST32", "ETC"};
    return fields;
}

// The layout holds 13 widths but 12 headings: the first width, 1, is for column A, and the
// headings fill B1:M1.
const SheetLayout &LineItemLayout()
{
    // Unit prices up to 999,999,999 and amounts up to 9,999,999,999 print whole in 굴림 9
    // (laid out in the Normal font's digits); the other columns keep their widths, and the
    // sheet still prints one page wide.
    constexpr double UnitPrice = 8;
    constexpr double Amount = 9.25;
    // Built on the first call and shared by every sheet written afterwards.
    static const SheetLayout layout{
        {1, 20, 13, 3, 5, UnitPrice, Amount, UnitPrice, Amount, UnitPrice, Amount, Amount, 9},
        {QStringLiteral("명          칭"), QStringLiteral("규       격 "), QStringLiteral("단 위"),
         QStringLiteral("수  량"), QStringLiteral("자재단가"), QStringLiteral("자재금액"), QStringLiteral("노무단가"),
         QStringLiteral("노무금액"), QStringLiteral("경비단가"), QStringLiteral("경비금액"), QStringLiteral("계"),
         QStringLiteral("비    고")},
        QStringLiteral("B1:M1")};
    return layout;
}

void WriteLineItemFrame(ExcelApplication &app, int k, const QString &title, int recordCount)
{
    // The standard frame comes first and the heading row after it.
    WriteStandardFrame(app, k, LineItemLayout(), title, recordCount);
    WriteHeaderRow(app, LineItemLayout());
}

void WriteLineItemRows(ExcelApplication &app, Dataset &items)
{
    WriteListRows(items, ListRow::Fields(), [&](int row, const RowValues &item) { WriteLineItemRow(app, row, item); });
}

void WriteLineItemSheet(ExcelRun &run, int k, const QString &name, const QString &title, Dataset &items)
{
    run.OpenSheet(k, name);
    // If anything in the try block throws, the controls are enabled again before the exception
    // goes on to ExcelRun, which records it as a failure.
    items.disableControls();
    try {
        items.first();
        WriteLineItemFrame(run.app(), k, title, items.recordCount());
        WriteLineItemRows(run.app(), items);
    } catch (...) {
        items.enableControls();
        throw;
    }
    items.enableControls();
}

void ExportLineItemList(Dataset &list, const QString &lsNo, const QString &ljName)
{
    ExcelRun::Execute(
        list, [&](ExcelApplication &app) { app.WorkBooks(1).WorkSheets(1).setName(lsNo + QStringLiteral("내역서")); },
        [&](ExcelRun &run) {
            // Sheet 1 already exists from the run's first workbook and was named in start, so it
            // gets only its page set-up here, not OpenSheet.
            run.SetUpPage(1);
            WriteLineItemFrame(run.app(), 1, lsNo + u'.' + ljName, list.recordCount());
            // ExcelRun saves only a visible workbook, so making it visible before the rows means a
            // failure while writing rows still saves the rows written so far, while a failure in
            // the frame saves nothing.
            run.app().setVisible(true);
            WriteLineItemRows(run.app(), list);
        });
}

} // namespace vek
