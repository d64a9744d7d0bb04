#include "core/DataModule.h"
#include "core/ProgramState.h"
#include "export/BreakdownOverviewWorkbook.h"
#include "export/BreakdownSheet.h"
#include "export/CostStatementSheet.h"
#include "export/LineItemSheet.h"
#include "export/WholeEstimateExport.h"
#include "tests/export/BreakdownFixture.h"
#include "tests/export/ExportTestRun.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/PrintedWorkbook.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace vek;
using namespace vek::BreakdownFixture;

namespace {

// Exports a workbook from the run's database and gives its path.
using Export = std::function<QString(ExportTestRun &)>;
// The texts each printed page must show, page by page.
using PageTexts = QList<QStringList>;

const QString Project = QStringLiteral("강남 오피스텔 신축공사");
// The largest amount and unit price an estimate is to print whole.
constexpr double UnitPrice = 999'999'999;
constexpr double Quantity = 10;

// Work item 1, its material amount and total the largest amount.
void AddWorkItem(TempDatabase &db)
{
    db.insertRow({{"ACODE", 1}, {"ABFS", "A"}, {"TAG", "A"}, {"ODRF", 1}, {"NOADD", "가설공사"}, {"INO", 1},
                  {"PCST12", 9'999'999'999.0}, {"CSTTAL", 9'999'999'999.0}});
}

// Line items of work item 1 with a price of 999,999,999 in each of the three columns,
// times 10 (amounts of 9,999,999,990), and a quantity with decimals.
void AddLargeLineItems(TempDatabase &db)
{
    AddWorkItem(db);
    int order = 0;
    for (const auto &[price, amount] : {std::pair{"PCST11", "PCST12"}, {"LCST11", "LCST12"}, {"SCST11", "SCST12"}})
        db.insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", ++order}, {"NAME", "대형 구조물"},
                      {"UNIT", "식"}, {"INO", Quantity}, {price, UnitPrice}, {amount, UnitPrice * Quantity},
                      {"CSTTAL", UnitPrice * Quantity}, {"ETC", "비고끝"}});
    db.insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", ++order}, {"NAME", "터파기"}, {"UNIT", "m3"},
                  {"INO", 1234.56}, {"LCST11", 12000}, {"LCST12", 14814720}, {"CSTTAL", 14814720}});
}

Dataset &OpenLineItems(TdMf &m)
{
    m.TSlst.setCommandText("select * from NDTAIL where ABFS='S' and TAG<>'M' and ACODE=1 Order by ODRF");
    m.TSlst.open();
    return m.TSlst;
}

// The footer case, and a row of 999,999,999.9 (a unit price of 99,999,999.99 times 10).
void AddLargeBreakdown(TempDatabase &db)
{
    AddItem(db, 1, 1, 1, {{"NAME", "철근콘크리트 타설"}, {"STAN", "25-240-15"}, {"UNIT", "m3"}, {"ETC", "A-1"}});
    AddFooterBreakdown(db, 1, 1, 1);
    AddRow(db, 1, 1, 1, 5, {{"NAME", "대형 장비"}, {"UNIT", "대"}, {"INO", Quantity}, {"LCST11", 99999999.99}});
}

QString ExportLines(ExportTestRun &run)
{
    AddLargeLineItems(run.db);
    ExportLineItemList(OpenLineItems(run.module()), "01", " 가설공사");
    return QDir(run.workFolder()).filePath("이름없음 01내역서.xlsx");
}

QString ExportBreakdown(ExportTestRun &run)
{
    AddLargeBreakdown(run.db);
    Dataset &list = OpenOverviewList(run.module());
    const RollupSums footer = OpenPageOne(run.module());
    return ExportBreakdownSheet(run.module().Tdtail, BreakdownItemOf(list), footer);
}

QString ExportOverview(ExportTestRun &run)
{
    AddLargeBreakdown(run.db);
    OpenOverviewList(run.module());
    OverviewRows rows;
    return ExportBreakdownOverview(run.module().qDList, rows.Tdtail, Project);
}

QString ExportStatement(ExportTestRun &run)
{
    AddWorkItem(run.db);
    CostStatementRows rows;
    for (int k = 1; k <= 29; ++k)
        rows[size_t(k - 1)] = {QStringLiteral("항목 %1").arg(k), QStringLiteral("%1").arg(k * 1000, 18),
                               QStringLiteral(" 근거 %1").arg(k), QStringLiteral(" 비고 %1").arg(k)};
    rows[28].amount = QStringLiteral("    9,999,999,999");
    return ExportCostStatementSheet(rows, Project);
}

QString ExportEstimate(ExportTestRun &run)
{
    AddLargeLineItems(run.db);
    return ExportWholeEstimate(Project, UntitledFileName);
}

// The header of a line-item or breakdown table, first and last column.
const QStringList TableEnds = {"명 칭", "비 고"};

} // namespace

Q_DECLARE_METATYPE(Export)

// Every landscape sheet prints one page wide at its own size in LibreOffice, the program
// our users open the workbooks with; no amount shows as "###".
class TestPrintedWorkbooks : public QObject {
    Q_OBJECT

private slots:
    void printsOnePageWide_data()
    {
        QTest::addColumn<Export>("exporter");
        QTest::addColumn<PageTexts>("pages");
        const QStringList largeAmounts = {"999,999,999", "9,999,999,990", "1234.56", "14,814,720", "비고끝"};
        QTest::newRow("내역서") << Export(ExportLines) << PageTexts{TableEnds + largeAmounts + QStringList{"01. 가설공사"}};
        const QStringList breakdown = {"100,000.0", "4,999.9", "10.5", "5,010.4", "지 급", "108,710", "999,999,999.9"};
        QTest::newRow("일위대가표") << Export(ExportBreakdown) << PageTexts{TableEnds + breakdown + QStringList{"대가명:"}};
        QTest::newRow("일위대가일람표")
            << Export(ExportOverview)
            << PageTexts{{"공사명 : " + Project, "철근콘크리트 타설", "비 고"},
                         {"[A-1]", "명 칭", "비 고", "999,999,999.9", "1,000,108,708", "금액합계"}};
        QTest::newRow("원가계산서") << Export(ExportStatement)
                                  // pdftotext runs the 14 point title's letters together.
                                  << PageTexts{{"공사원가계산서", "공사명: " + Project, "(29)", "9,999,999,999",
                                                "비고 29", "비 고"}};
        QTest::newRow("내역서집계") << Export(ExportEstimate)
                                  << PageTexts{{"공사명:" + Project, "공 종 명", "비 고", "9,999,999,999"},
                                               TableEnds + largeAmounts};
    }
    void printsOnePageWide()
    {
        QFETCH(Export, exporter);
        QFETCH(PageTexts, pages);
        ExportTestRun run;
        MessageAnswerer answers;
        const PrintedWorkbook printed(exporter(run));
        QCOMPARE(answers.texts(), QStringList());
        QCOMPARE(printed.pageCount(), pages.size());
        for (int page = 1; page <= pages.size(); ++page) {
            for (const QString &text : pages[page - 1])
                if (!printed.page(page).contains(OneBlank(text)))
                    QFAIL(qPrintable(QStringLiteral("page %1 lacks \"%2\": %3").arg(page).arg(text, printed.page(page))));
            QVERIFY2(!printed.page(page).contains("###"), qPrintable(printed.page(page)));
        }
        // Laid out in the metrics the widths were made for, and not shrunk to fit.
        QCOMPARE(printed.fonts(), QStringList{"LexiGulim"});
        QVERIFY2(printed.smallestTextPoints() > 8.9, qPrintable(QString::number(printed.smallestTextPoints())));
    }
};

VEK_TEST(TestPrintedWorkbooks)
#include "tst_PrintedWorkbooks.moc"
