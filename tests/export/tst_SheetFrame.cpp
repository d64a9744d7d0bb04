/*
 * Checks how far WriteStandardFrame draws the grid for a given record count. Each case builds a
 * workbook in memory, writes the frame on sheet 1, saves it as xlsx in a temporary folder and
 * reads it back. In the cases, pages are 28 rows long, with rows 1 and 2 above the data: up to 26
 * records end at row 28, 27 to 54 at row 56, and 55 at row 84.
 */
#include "export/SheetFrame.h"
#include "platform/spreadsheet/ExcelApplication.h"
#include "platform/spreadsheet/XlsxFile.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WorkbookReader.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace vek;

class TestSheetFrame : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // The grid runs to the last row of the last printed page, whatever the rows hold.
    void gridDepth_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("lastRow");
        // No records still get a full first page of grid.
        QTest::newRow("none") << 0 << 28;
        QTest::newRow("1") << 1 << 28;
        QTest::newRow("26") << 26 << 28;
        QTest::newRow("27") << 27 << 56;
        QTest::newRow("30") << 30 << 56;
        QTest::newRow("54") << 54 << 56;
        QTest::newRow("55") << 55 << 84;
    }
    void gridDepth()
    {
        QFETCH(int, records);
        QFETCH(int, lastRow);
        // A layout of columns A to D, with the title merged over B1:D1.
        const SheetLayout layout{{1, 10, 10, 10}, {"a", "b", "c"}, "B1:D1"};
        ExcelApplication app;
        app.WorkBooks().add();
        // The returned value is the last grid row, the same row the borders stop at.
        QCOMPARE(WriteStandardFrame(app, 1, layout, "title", records), lastRow);
        const QString path = dir_.filePath("frame.xlsx");
        WriteXlsx(app.workbook(1), path);
        const WorkbookReader book(path);

        const auto line = [&](const QString &address, const char *side) {
            return book.cell("Sheet1", address).value("border").toObject().value(side).toObject();
        };
        const QJsonObject hair{{"style", "hair"}, {"color", "000000"}};
        const QString n = QString::number(lastRow);
        const QString below = QString::number(lastRow + 1);
        QCOMPARE(line("D" + n, "bottom"), hair);
        QCOMPARE(line("B" + n, "left"), hair);
        QCOMPARE(line("A" + n, "right"), hair);
        QCOMPARE(line("D" + n, "right"), hair);
        QVERIFY(line("D" + below, "bottom") != hair);
        QVERIFY(line("A" + below, "right") != hair);
        QVERIFY(line("D" + below, "right") != hair);
        // The title row has a rule beneath it, but the left side rule does not reach up to row 1.
        QCOMPARE(line("C1", "bottom"), hair);
        QVERIFY(line("A1", "right") != hair);

        // The rules right of D and under row n are D's and row n's: no cell past them to
        // print a column or row more.
        const QJsonObject sheet = book.sheet("Sheet1");
        // No cell lies right of D or below the last grid row.
        QCOMPARE(sheet.value("max_column").toInt(), 4);
        QCOMPARE(sheet.value("max_row").toInt(), lastRow);
        QCOMPARE(sheet.value("merged").toArray(), QJsonArray{"B1:D1"});
        QCOMPARE(sheet.value("row_breaks").toArray(), QJsonArray());
        QCOMPARE(sheet.value("col_breaks").toArray(), QJsonArray());
        QVERIFY(sheet.value("print_title_rows").isNull());
        QVERIFY(sheet.value("print_title_cols").isNull());
    }
};

VEK_TEST(TestSheetFrame)
#include "tst_SheetFrame.moc"
