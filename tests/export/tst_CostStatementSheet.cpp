/*
 * Checks the cost-statement export by running ExportCostStatementSheet on 29 statement rows and a
 * project name, then reading the saved workbook back. The reader is used to check values, labels,
 * merges, fonts, widths, borders and page set-up. init builds a fresh ExportTestRun with one
 * work-item row before every test, and cleanup drops it, so each export starts from the same
 * database and an absent work folder. The last two tests check that an export with no work item,
 * or with a spreadsheet that fails at start, returns an empty path and leaves no work folder.
 */
#include "export/CostStatementSheet.h"
#include "core/DataModule.h"
#include "core/WaitWindow.h"
#include "export/ExcelRun.h"
#include "tests/export/ExportTestRun.h"
#include "tests/support/FailingApplication.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <memory>

using namespace vek;

namespace {

// Every cell, sheet and border lookup below goes through this sheet name.
const QString Sheet = QStringLiteral("원가계산서");
// An empty cell reads back as a JSON null, so absent values are compared against this.
const QJsonValue Null(QJsonValue::Null);

// Reads one edge of a cell's border. When the cell or edge has no border, the result is an empty
// object, which makes the comparison fail instead of crashing.
QJsonObject Side(const WorkbookReader &book, const QString &address, const char *side)
{
    return book.cell(Sheet, address).value("border").toObject().value(side).toObject();
}

// The thin black edge that the grid lines are expected to use.
QJsonObject Hair()
{
    return {{"style", "hair"}, {"color", "000000"}};
}

// Statement row k as the grid shows it: "항목 k", an amount of k x 1,000 + 0.7 shown in
// whole units, a basis and a remark with the grid's leading blank.
CostStatementRows Rows()
{
    // Slot k-1 holds statement row k, so rows[2] below is statement row 3.
    CostStatementRows rows;
    // Each amount is padded to width 18, so row 3's amount is "3000" after 14 blanks, as the grid
    // pads it.
    for (int k = 1; k <= 29; ++k)
        rows[size_t(k - 1)] = {QStringLiteral("항목 %1").arg(k), QStringLiteral("%1").arg(k * 1000, 18),
                               QStringLiteral(" 근거 %1").arg(k), QStringLiteral(" 비고-%1").arg(k)};
    return rows;
}

} // namespace

class TestCostStatementSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<ExportTestRun> run;


    // The answerer is still alive while SavedWorkbook opens the file, so message boxes raised
    // during the save are also answered.
    WorkbookReader exported(const CostStatementRows &rows)
    {
        MessageAnswerer answers;
        const QString path = ExportCostStatementSheet(rows, QStringLiteral("강남 오피스텔 신축공사"));
        return SavedWorkbook(path, answers);
    }

private slots:
    void init()
    {
        run = std::make_unique<ExportTestRun>();
        // This single NDTAIL row is the work item the export needs; nothingWithoutAWorkItem
        // deletes it.
        run->db.insertRow({{"ACODE", 1}, {"ABFS", "A"}, {"TAG", "A"}, {"ODRF", 1}, {"NOADD", "가설공사"}});
    }
    void cleanup() { run.reset(); }

    // Amounts as the numbers the grid shows, basis and remark after two blanks, the row
    // numbers beside the names, the header row without a number.
    void writesTheRows()
    {
        CostStatementRows rows = Rows();
        // These edits test the amount parsing. "1,234,567" with blanks becomes the number 1234567,
        // an empty amount leaves the cell null, and "(5)" is not a number, so it stays text with
        // its blanks.
        rows[2].amount = QStringLiteral("        1,234,567");
        rows[5].amount = QString();
        rows[6].amount = QStringLiteral("  (5)");
        rows[8].basis = QStringLiteral("   =1+2");
        const WorkbookReader book = exported(rows);
        for (int k = 1; k <= 29; ++k) {
            // Statement row k lands on sheet row k+4, so the rows fill 5 to 33 under the header in
            // row 4.
            const QString row = QString::number(k + 4);
            const QJsonValue amount = book.value(Sheet, "F" + row);
            if (k == 3)
                QCOMPARE(amount, QJsonValue(1234567));
            else if (k == 6)
                QCOMPARE(amount, Null);
            else if (k == 7)
                QCOMPARE(amount, QJsonValue("  (5)"));
            else
                QCOMPARE(amount, QJsonValue(k * 1000));
            // The "#,##0" format is only checked where the cell actually holds a number.
            if (amount.isDouble())
                QCOMPARE(book.cell(Sheet, "F" + row).value("number_format").toString(), QStringLiteral("#,##0"));
            // The basis loses its own leading blanks and gains two. For example, "   =1+2" reads
            // back as "  =1+2" and " 근거 3" as "  근거 3".
            QCOMPARE(book.value(Sheet, "G" + row), QJsonValue(k == 9 ? "  =1+2" : QStringLiteral("  근거 %1").arg(k)));
            // The remark keeps its leading blank and gains two, so " 비고-5" reads back as "
            // 비고-5".
            QCOMPARE(book.value(Sheet, "H" + row), QJsonValue(QStringLiteral("   비고-%1").arg(k)));
            QCOMPARE(book.value(Sheet, "E" + row), QJsonValue(QStringLiteral("(%1)").arg(k)));
            QCOMPARE(book.cell(Sheet, "E" + row).value("type").toString(), QStringLiteral("s"));
            QCOMPARE(book.cell(Sheet, "F" + row).value("horizontal").toString(), QStringLiteral("right"));
            QCOMPARE(book.cell(Sheet, "G" + row).value("horizontal").toString(), QStringLiteral("left"));
            QCOMPARE(book.cell(Sheet, "H" + row).value("horizontal").toString(), QStringLiteral("left"));
        }
        // G13 is row 9's basis "=1+2". Type "s" shows it stays text and is not taken as a formula.
        QCOMPARE(book.cell(Sheet, "G13").value("type").toString(), QStringLiteral("s"));
        QCOMPARE(book.value(Sheet, "E4"), Null);
        QCOMPARE(book.value(Sheet, "D4"), QJsonValue("구           분"));
        // F34 lies past statement row 29, so nothing may be written there.
        QCOMPARE(book.value(Sheet, "F34"), Null);
    }

    // Names in D for rows 1-20 (subtotals fixed), in B across B:D for rows 21-29.
    void namesAndLabels()
    {
        const WorkbookReader book = exported(Rows());
        const QString subtotal = QStringLiteral("소                        계");
        for (int k = 1; k <= 20; ++k) {
            // Rows 4, 7 and 20 always show the subtotal label, whatever name the input gives them.
            const bool fixed = k == 4 || k == 7 || k == 20;
            QCOMPARE(book.value(Sheet, "D" + QString::number(k + 4)),
                     QJsonValue(fixed ? subtotal : QStringLiteral("항목 %1").arg(k)));
        }
        // Only rows 23, 27 and 29 have fixed labels. Every other row falls back to its input name
        // through the QHash default.
        const QHash<int, QString> fixed = {{23, "누                          계"},
                                           {27, "합                          계"},
                                           {29, "총           합            계"}};
        for (int k = 21; k <= 29; ++k)
            QCOMPARE(book.value(Sheet, "B" + QString::number(k + 4)),
                     QJsonValue(fixed.value(k, QStringLiteral("항목 %1").arg(k))));
        // Each entry is "address:text", split at the first colon.
        const QStringList labels = {"B7:순", "B10:공", "B13:사", "B16:비", "B19:원", "B22:가", "C5:재",
                                    "C6:료", "C7:비",  "C9:노",  "C10:무", "C11:비", "C14:경", "C22:비",
                                    "B4:비 목", "F4:금         액", "G4:구    성     비", "H4:비          고"};
        for (const QString &label : labels)
            QCOMPARE(book.value(Sheet, label.section(':', 0, 0)), QJsonValue(label.section(':', 1)));
        QCOMPARE(book.value(Sheet, "B3"), QJsonValue("공사명: 강남 오피스텔 신축공사"));
        QCOMPARE(book.cell(Sheet, "B3").value("horizontal").toString(), QStringLiteral("left"));

        // Rows 25 to 33 (statement rows 21 to 29) merge B:D. The list is sorted because the array
        // comparison depends on order.
        QStringList merged = {"B1:H2", "B3:I3", "B4:C4", "D4:E4"};
        for (int row = 25; row <= 33; ++row)
            merged.append(QStringLiteral("B%1:D%1").arg(row));
        merged.sort();
        QJsonArray expected;
        for (const QString &range : merged)
            expected.append(range);
        QCOMPARE(book.sheet(Sheet).value("merged").toArray(), expected);
    }

    // Title font, the column set-up, the row height, and the edges.
    void frame()
    {
        const WorkbookReader book = exported(Rows());
        QCOMPARE(book.sheetNames(), (QStringList{Sheet, "Sheet2", "Sheet3"}));
        // The file name joins the untitled file name and the sheet name.
        QCOMPARE(QDir(run->workFolder()).entryList({"*.xlsx"}), QStringList{"이름없음 원가계산서.xlsx"});
        const QJsonObject title = book.cell(Sheet, "B1");
        QCOMPARE(title.value("value").toString(), QStringLiteral("공 사 원 가 계 산 서"));
        QCOMPARE(title.value("font").toObject(),
                 (QJsonObject{{"name", "굴림"}, {"size", 14}, {"bold", true}, {"italic", false}, {"color", "000000"}}));
        const QJsonObject cell = book.cell(Sheet, "D10");
        QCOMPARE(cell.value("font").toObject().value("size").toDouble(), 9.0);
        QCOMPARE(cell.value("horizontal").toString(), QStringLiteral("center"));
        QCOMPARE(cell.value("vertical").toString(), QStringLiteral("center"));
        QCOMPARE(book.sheet(Sheet).value("default_row_height").toDouble(), 15.0);
        // Widths in characters. The reader reports each one plus 0.7109375, so F's 18 reads back
        // as 18.7109375.
        const double widths[] = {1, 2, 2, 15, 3, 18, 33, 30};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(book.column(Sheet, c + 1).value("width").toDouble(), widths[c] + 0.7109375);

        // The grid from B3 to H33; D and E read as one cell; the margin's black edge.
        QCOMPARE(Side(book, "F20", "top"), Hair());
        QCOMPARE(Side(book, "H33", "bottom"), Hair());
        QCOMPARE(Side(book, "H3", "top"), Hair());
        const QJsonObject white{{"style", "hair"}, {"color", "FFFFFF"}};
        // In each sampled row, D's right edge and E's left edge are white, so the two columns read
        // as one cell. Column A's right edge is the black margin line.
        for (const QString &row : {QStringLiteral("5"), QStringLiteral("17"), QStringLiteral("24")}) {
            QCOMPARE(Side(book, "D" + row, "right"), white);
            QCOMPARE(Side(book, "E" + row, "left"), white);
            QCOMPARE(Side(book, "A" + row, "right"), Hair());
        }
        // The group labels stand without lines between them, B and C parted by a line.
        QCOMPARE(Side(book, "B9", "bottom").value("color").toString(), QStringLiteral("FFFFFF"));
        QCOMPARE(Side(book, "C15", "bottom").value("color").toString(), QStringLiteral("FFFFFF"));
        QCOMPARE(Side(book, "B15", "right"), Hair());
        QCOMPARE(Side(book, "C8", "bottom"), Hair());
        QCOMPARE(Side(book, "C11", "bottom"), Hair());
        QCOMPARE(Side(book, "D33", "bottom"), Hair());
    }

    // The page set-up needs no printer: a written workbook takes it in any case.
    void pageSetUp()
    {
        VerifyPageSetUp(exported(Rows()).sheet(Sheet), 35, 20, 65);
    }

    // Without a work item nothing is written; a failed start shows the message alone.
    void nothingWithoutAWorkItem()
    {
        // With no NDTAIL row left, the export must return an empty path, show no message and
        // create no work folder.
        run->db.module().SQLConect.execute("delete from NDTAIL");
        run->db.module().SQLConect.commit();
        MessageAnswerer answers;
        QCOMPARE(ExportCostStatementSheet(Rows(), "공사"), QString());
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(!QDir(run->workFolder()).exists());
    }
    void failedStart()
    {
        // The application fails on its first "name" call, which makes the start fail. Only the
        // cannot-start message may appear.
        SetExcelApplicationFactory([] { return std::make_unique<FailingApplication>("name", 1); });
        MessageAnswerer answers;
        QCOMPARE(ExportCostStatementSheet(Rows(), "공사"), QString());
        QCOMPARE(answers.texts(), QStringList{"Excel 프로그램을 실행할 수 없습니다."});
        // A null SprSfm shows that no wait window is left open after the failure.
        QVERIFY(SprSfm.isNull());
        QVERIFY(!QDir(run->workFolder()).exists());
    }
};

VEK_TEST(TestCostStatementSheet)
#include "tst_CostStatementSheet.moc"
