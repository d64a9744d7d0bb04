/*
 * Exercises the Excel exports end to end. Each test builds a temporary database with a few NDTAIL
 * rows, calls ConnectExports, creates the main window with a project name in dGongSa, and clicks
 * an export button. It then reads the written .xlsx back to check sheet names and cells. A
 * MessageAnswerer records every message box, and each test requires that none appeared. The export
 * hooks, entry points and current file name are program-wide, so cleanup resets them after every
 * test.
 */
#include "app/Program.h"
#include "app/MainWindow.h"
#include "app/WorkItemList.h"
#include "components/SpeedButton.h"
#include "core/MoneyFormat.h"
#include "core/ProgramState.h"
#include "core/ScreenEntryPoints.h"
#include "export/ExcelRun.h"
#include "unitprice/BreakdownOverview.h"
#include "unitprice/BreakdownScreen.h"
#include "unitprice/CostSheetPage.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WhileModalShown.h"
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace vek;

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test. Each test calls ConnectExports and may set CurrentFileName, so
    // without this reset the next test would run against hooks or a file name left from the one
    // before.
    void cleanup()
    {
        EntryPoints() = ScreenEntryPoints();
        CostSheetExport() = {};
        BreakdownSheetExport() = {};
        BreakdownOverviewExport() = {};
        // The second and third tests never set a file name, so their workbook names come from the
        // untitled name restored here.
        CurrentFileName = UntitledFileName;
    }

    // The work-item list's Excel button writes the whole estimate: titled with the project
    // name, named after the open document, the list back on its row.
    void excelButtonExportsTheWholeEstimate()
    {
        TempDatabase db;
        // Two work items with codes 1 and 2, and one line item under code 2. Only code 2 gets a
        // detail sheet ("02내역서"), because code 1 has no line items.
        db.insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "가설공사"}});
        db.insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 2}, {"ODRF", 2}, {"NOADD", "토공사"}});
        db.insertRow({{"ABFS", "S"}, {"TAG", "N"}, {"ACODE", 2}, {"ODRF", 1}, {"NAME", "터파기"}});
        // The workbook takes its name from the document's base name without the .Vek extension. It
        // lands in the work folder, not in the document's folder.
        CurrentFileName = db.home().filePath("문서/강남 오피스텔.Vek");
        ConnectExports();
        Tmainf window;
        window.dGongSa->setText(QStringLiteral("강남 오피스텔 신축공사"));
        window.WorkItems->OpenList();
        // The current list row is set to 1 here and compared again after the export, so walking
        // the list to write it must restore the row.
        db.module().TAlst.setRecNo(1);

        MessageAnswerer answers;
        window.WorkItems->ExcelBtn0->DoClick();
        const QString path = QDir(db.home().workFolder()).filePath("강남 오피스텔 【내역서집계】.xlsx");
        QVERIFY(answers.texts().isEmpty());
        const WorkbookReader book(path);
        QCOMPARE(book.sheetNames(), (QStringList{"【내역서집계】", "02내역서", "Sheet3"}));
        QCOMPARE(book.cell("【내역서집계】", "B1").value("value").toString(),
                 QStringLiteral("공사명:강남 오피스텔 신축공사"));
        QCOMPARE(book.cell("02내역서", "B3").value("value").toString(), QStringLiteral("터파기"));
        QCOMPARE(db.module().TAlst.recNo(), 1);
    }

    // The cost statement's Excel button writes the statement as its grid shows it, an
    // amount typed and not saved included, under the main window's project name.
    void costStatementButtonWritesTheSheet()
    {
        TempDatabase db;
        db.insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "가설공사"}});
        ConnectExports();
        Tmainf window;
        window.dGongSa->setText(QStringLiteral("강남 오피스텔 신축공사"));
        // The raw values carry four digits below the unit, which is why F5 expects 1,000,000 from
        // a raw 1000000'0000.
        const RollupSums totals{Currency::fromRaw(1000000'0000), Currency::fromRaw(2000000'0000),
                                Currency::fromRaw(300000'0000), Currency::fromRaw(3300000'0000)};
        // Runs without a parent, with the lambda supplying the rolled-up sums the statement starts
        // from.
        TCostSheetPage page(nullptr, [totals] { return totals; });
        page.LoadCostSheet();
        // Typed into grid row 8 only. Nothing saves it, and the last check proves that.
        page.SetCells(CostSheet::AmountCol, 8, QStringLiteral("123,456"));

        MessageAnswerer answers;
        page.slExl2Click();
        QVERIFY(answers.texts().isEmpty());
        const WorkbookReader book(QDir(db.home().workFolder()).filePath("이름없음 원가계산서.xlsx"));
        const QString sheet = QStringLiteral("원가계산서");
        QCOMPARE(book.value(sheet, "B3"), QJsonValue("공사명: 강남 오피스텔 신축공사"));
        // The export computes the statement first: the typed amount stands, and the rows
        // that sum it take it in.
        const QList<Currency> untyped = CostStatementAmounts(totals.material, totals.labour, totals.expense);
        bool summed = false;
        // Grid rows 1 to 29 land in F5 to F33 (row k in F(k+4)), so row 8 is F12. Each written
        // cell must equal the grid cell as shown, truncated to whole units.
        for (int k = 1; k <= 29; ++k) {
            const double shown = double(ParseAmount(page.Cells(CostSheet::AmountCol, k)).trunc());
            const QJsonValue written = book.value(sheet, "F" + QString::number(k + 4));
            QCOMPARE(written, QJsonValue(shown));
            // Set when some row below 8 is written as its untyped amount plus 123,456. That shows
            // a summing row took the typed figure in.
            summed |= k > 8 && written == QJsonValue(double(untyped[k - 1].trunc()) + 123456);
        }
        QCOMPARE(book.value(sheet, "F12"), QJsonValue(123456));
        QVERIFY(summed);
        QCOMPARE(book.value(sheet, "F5"), QJsonValue(1000000));
        QCOMPARE(book.value(sheet, "D5"), QJsonValue(page.Cells(CostSheet::NameCol, 1)));
        // Nothing was saved: the stored row 8 keeps its amount.
        QVERIFY(db.scalar("select CSTTAL from NDTAIL where ABFS='W' and ODRF=8").toDouble() != 123456);
    }

    // The overview's Excel button writes every breakdown, titled with the project name; the
    // breakdown it opens writes its page-1 sheet with the footer the page shows.
    void breakdownButtonsWriteTheirWorkbooks()
    {
        TempDatabase db;
        db.insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "골조공사"}});
        // One unit-price item with keys 1/1/1, and two component rows with the same keys. Labour
        // is 0.5 × 200,000 = 100,000 (I5), material is 1.1 × 9,000 = 9,900 (G5), and the sum is
        // 109,900 (L5 in the overview's workbook).
        db.insertRow({{"ABFS", "S"}, {"TAG", "D"}, {"ACODE", 1}, {"ODRF", 1}, {"NAME", "거푸집"}, {"UNIT", "m2"},
                      {"ICD1", 1}, {"ICD2", 1}, {"ICD3", 1}});
        db.insertRow({{"ABFS", "X"}, {"TAG", "N"}, {"ODRF", 1}, {"NAME", "형틀목공"}, {"INO", 0.5}, {"LCST11", 200000},
                      {"ICD1", 1}, {"ICD2", 1}, {"ICD3", 1}});
        db.insertRow({{"ABFS", "X"}, {"TAG", "N"}, {"ODRF", 2}, {"NAME", "합판"}, {"INO", 1.1}, {"PCST11", 9000},
                      {"ICD1", 1}, {"ICD2", 1}, {"ICD3", 1}});
        ConnectExports();
        Tmainf window;
        window.dGongSa->setText(QStringLiteral("강남 오피스텔 신축공사"));
        TTreVewf overview;
        overview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overview));

        MessageAnswerer answers;
        // Registered before the click, because the breakdown opens modally and the click would not
        // return. The handler writes the breakdown's workbook and then closes it, which lets
        // dBtn's click finish.
        WhenModalShown<TSudetaif>([](TSudetaif *shown) {
            shown->slExl1->DoClick();
            shown->sClose1->DoClick();
        });
        overview.dBtn->DoClick();
        overview.slExl0->DoClick();
        QVERIFY(answers.texts().isEmpty());

        const QDir work(db.home().workFolder());
        const WorkbookReader sheet(work.filePath("이름없음 단위일위대가표.xlsx"));
        QVERIFY(sheet.value("단위일위대가표", "B1").toString().startsWith("대가명: 거푸집 "));
        QCOMPARE(sheet.value("단위일위대가표", "B5"), QJsonValue("      계"));
        QCOMPARE(sheet.value("단위일위대가표", "G5"), QJsonValue(9900));
        QCOMPARE(sheet.value("단위일위대가표", "I5"), QJsonValue(100000));
        // The overview's sheet name begins with a space, so the file name has two spaces after the
        // untitled name.
        const WorkbookReader book(work.filePath("이름없음  일위대가일람표.xlsx"));
        QCOMPARE(book.sheetNames(), (QStringList{" 일위대가일람표", "단위일위대가표", "Sheet3"}));
        QCOMPARE(book.value(" 일위대가일람표", "B1"), QJsonValue("공사명 : 강남 오피스텔 신축공사"));
        QCOMPARE(book.value("단위일위대가표", "B5"), QJsonValue("  금액합계 ▷▶"));
        QCOMPARE(book.value("단위일위대가표", "L5"), QJsonValue(109900));
        // After the exports the overview's Tdtail dataset must be closed again.
        QVERIFY(!overview.Tdtail.isActive());
    }
};

VEK_TEST(TestProgram)
#include "tst_Program.moc"
