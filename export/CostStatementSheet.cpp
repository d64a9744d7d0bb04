/*
 * Writes the cost statement sheet: 29 statement rows, with row k on sheet row k + 4, under a
 * merged title and header row 4. ExportCostStatementSheet first counts NDTAIL rows with ABFS 'A'
 * and, when there are none, returns an empty text before ExcelRun::Execute is called. The run sets
 * page and column defaults, then draws in a fixed order. WriteGrid draws every border of B3:H33
 * black before whitening some, and WriteGroupLabels whitens inner lines before redrawing the ones
 * that stay, so later steps overwrite borders set by earlier ones. rows must hold at least 29
 * entries.
 */
#include "export/CostStatementSheet.h"

#include "core/Currency.h"
#include "core/DataModule.h"
#include "core/SqlRoutines.h"
#include "core/TextUtils.h"
#include "export/CellRules.h"
#include "export/ExcelRun.h"
#include "platform/spreadsheet/ExcelApplication.h"

#include <utility>

namespace vek {
namespace {

const QString SheetName = QStringLiteral("원가계산서");
const QString FontName = QStringLiteral("굴림");
const QString Subtotal = QStringLiteral("소                        계");
constexpr int White = 16777215;
constexpr int Black = 0;
constexpr int FirstRow = 5; // statement row 1
constexpr int LastRow = 33; // statement row 29
constexpr double Widths[] = {1, 2, 2, 15, 3, 18, 33, 30};
enum Column { B = 2, C, D, E, F, G, H };

bool HasWorkItem()
{
    // The count arrives on the shared query dMf->sQTmp, which is closed once its one value is
    // read.
    RunTempSql(false, QStringLiteral("select count(*) from NDTAIL where ABFS='A'"));
    const bool found = dMf->sQTmp.value(0).toInt() > 0;
    dMf->sQTmp.close();
    return found;
}

void BlackLine(ExcelBorders border)
{
    border.setWeight(xlHairline);
    border.setColor(Black);
}

void WriteTitle(ExcelApplication &app, ExcelWorksheet sheet, const QString &projectName)
{
    sheet.Range(QStringLiteral("B1:H2")).Merge();
    PutText(app.Cells(1, B), QStringLiteral("공 사 원 가 계 산 서"));
    app.Cells(1, B).Font().setSize(14);
    app.Cells(1, B).Font().setFontStyle(QStringLiteral("굵게"));
    app.Cells(1, B).Font().setName(FontName);
    sheet.Range(QStringLiteral("B3:I3")).Merge();
    PutText(app.Cells(3, B), QStringLiteral("공사명: ") + projectName);
    app.Cells(3, B).setHorizontalAlignment(xlLeft);
}

void WriteGrid(ExcelApplication &app)
{
    ExcelBorders grid = app.Range(QStringLiteral("B3"), QStringLiteral("H33")).Cells().Borders();
    grid.setLineStyle(xlContinuous);
    grid.setWeight(xlHairline);
    grid.setColor(Black);
    // Rows 4 to 33 are the header row and the 29 statement rows; row 5 is numbered (1) and row 33
    // is numbered (29).
    for (int row = 4; row <= LastRow; ++row) {
        // Column A's right border draws the table's left edge. The line between D and E is
        // whitened so the two cells read as one.
        BlackLine(app.Cells(row, 1).Borders().Item(xlRight));
        app.Cells(row, D).Borders().Item(xlRight).setColor(White);
        app.Cells(row, E).Borders().Item(xlLeft).setColor(White);
        // The statement's row numbers; the header row has none.
        if (row >= FirstRow)
            PutText(app.Cells(row, E), QStringLiteral("(%1)").arg(row - 4));
    }
}

void WriteHeader(ExcelApplication &app)
{
    app.Range(QStringLiteral("B4:C4")).Merge();
    PutText(app.Cells(4, B), QStringLiteral("비 목"));
    app.Range(QStringLiteral("D4:E4")).Merge();
    PutText(app.Cells(4, D), QStringLiteral("구           분"));
    PutText(app.Cells(4, F), QStringLiteral("금         액"));
    PutText(app.Cells(4, G), QStringLiteral("구    성     비"));
    PutText(app.Cells(4, H), QStringLiteral("비          고"));
}

void WriteGroupLabels(ExcelApplication &app)
{
    // Inside B5:C24 the inner lines are whitened so each group's label characters stand together;
    // the line between B and C is drawn again below.
    const ExcelBorders inner = app.Range(QStringLiteral("B5:C24")).Borders();
    inner.Item(xlInsideHorizontal).setColor(White);
    inner.Item(xlInsideVertical).setColor(White);
    // Each label is a single character placed in one cell of columns B and C; cells not listed
    // stay blank.
    const std::pair<const char *, const char *> labels[] = {
        {"B7", "순"}, {"B10", "공"}, {"B13", "사"}, {"B16", "비"}, {"B19", "원"}, {"B22", "가"}, {"C5", "재"},
        {"C6", "료"}, {"C7", "비"},  {"C9", "노"},  {"C10", "무"}, {"C11", "비"}, {"C14", "경"}, {"C22", "비"}};
    for (const auto &[address, label] : labels)
        PutText(app.Range(QString::fromLatin1(address)), QString::fromUtf8(label));
    // Sheet rows 5 to 24 hold statement rows 1 to 20, the rows whose names sit in column D.
    for (int row = FirstRow; row <= 24; ++row) {
        BlackLine(app.Cells(row, B).Borders().Item(xlRight));
        BlackLine(app.Cells(row, C).Borders().Item(xlLeft));
    }
    BlackLine(app.Range(QStringLiteral("C8")).Borders().Item(xlBottom));
    BlackLine(app.Range(QStringLiteral("C11")).Borders().Item(xlBottom));
}

// Column D names statement rows 1-20 (the subtotals 4, 7 and 20 by the fixed text);
// rows 21-29 are merged across B:D and named in B, four of them by fixed texts.
void WriteItemNames(ExcelApplication &app, const CostStatementRows &rows)
{
    for (int k = 1; k <= 20; ++k) {
        // A subtotal row takes the fixed text in place of rows[k - 1].name.
        const bool subtotal = k == 4 || k == 7 || k == 20;
        PutText(app.Cells(k + 4, D), subtotal ? Subtotal : rows[k - 1].name);
    }
    const QHash<int, QString> fixed = {{23, QStringLiteral("누                          계")},
                                       {27, QStringLiteral("합                          계")},
                                       {29, QStringLiteral("총           합            계")}};
    for (int k = 21; k <= 29; ++k) {
        const int row = k + 4;
        app.Range(QStringLiteral("B%1").arg(row), QStringLiteral("D%1").arg(row)).Merge();
        // fixed.value falls back to the row's own name for any k without a fixed text.
        PutText(app.Cells(row, B), fixed.value(k, rows[k - 1].name));
    }
    // The bottom edge of the merged rows is drawn again at row 33 as a black hairline.
    BlackLine(app.Range(QStringLiteral("B33"), QStringLiteral("D33")).Borders().Item(xlBottom));
}

void WriteAmounts(ExcelApplication &app, const CostStatementRows &rows)
{
    for (int k = 1; k <= 29; ++k) {
        const int row = k + 4;
        const CostStatementRow &line = rows[k - 1];
        app.Cells(row, F).setHorizontalAlignment(xlRight);
        app.Cells(row, G).setHorizontalAlignment(xlLeft);
        app.Cells(row, H).setHorizontalAlignment(xlLeft);
        // A blank amount leaves F empty, and one that reads as no number is written as text.
        PutShownNumber(app.Cells(row, F), line.amount);
        // The basis loses its leading blanks, and both texts get two blanks in front, even when
        // empty.
        PutText(app.Cells(row, G), QStringLiteral("  ") + TrimLeftText(line.basis));
        PutText(app.Cells(row, H), QStringLiteral("  ") + line.remark);
    }
}

} // namespace

QString ExportCostStatementSheet(const CostStatementRows &rows, const QString &projectName,
                                 const QString &documentName)
{
    if (!HasWorkItem())
        return QString();
    return ExcelRun::Execute(
        [](ExcelApplication &app) { app.WorkBooks(1).WorkSheets(1).setName(SheetName); },
        [&](ExcelRun &run) {
            ExcelApplication &app = run.app();
            // The sheet is looked up by the name set in the first callback, so the two must agree.
            const ExcelWorksheet sheet = app.WorkBooks(1).WorkSheets(SheetName);
            sheet.PageSetup().setPaperSize(xlPaperA4);
            sheet.PageSetup().setOrientation(xlLandscape);
            sheet.PageSetup().setTopMargin(35);
            sheet.PageSetup().setLeftMargin(65);
            sheet.PageSetup().setBottomMargin(20);
            FitOnePageWide(sheet.PageSetup());
            // Every border starts white, so only the borders drawn afterwards show.
            app.Columns().Borders().setColor(White);
            app.Columns().Font().setName(FontName);
            app.Columns().Font().setSize(9);
            app.Columns().Font().setColor(Black);
            app.Columns().setVerticalAlignment(xlCenter);
            app.Columns().setHorizontalAlignment(xlCenter);
            app.Columns(1).setRowheight(15);
            // Widths holds one entry for each column from A to H.
            for (int column = 1; column <= H; ++column)
                app.Columns(column).setColumnWidth(Widths[column - 1]);
            app.setVisible(true);
            WriteTitle(app, sheet, projectName);
            WriteGrid(app);
            WriteHeader(app);
            WriteGroupLabels(app);
            WriteItemNames(app, rows);
            WriteAmounts(app, rows);
        },
        documentName);
}

} // namespace vek
