/*
 * Checks that calls made on ExcelApplication end up in an xlsx file as the expected cells, styles,
 * sheets and page settings. Most cases run a Calls lambda on a new application with one added
 * workbook. They write workbook 1 through WriteXlsx and look up the WorkbookReader's JSON with At,
 * using slash-separated paths. Other tests cover the order of sheets, the column runs, the calls
 * that must throw SpreadsheetError, and the rule that each member call passes through the
 * overridable invoke.
 */
#include "platform/spreadsheet/ExcelApplication.h"
#include "platform/spreadsheet/SpreadsheetError.h"
#include "platform/spreadsheet/XlsxFile.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WorkbookReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace vek;

using Calls = std::function<void(ExcelApplication &)>;
// Registers the lambda type with Qt's meta-type system, so a QTest data column can carry it.
Q_DECLARE_METATYPE(Calls)

namespace {

// Expected where the file holds a key with a null value, as opposed to Absent, where the key is
// missing altogether.
const QJsonValue Null(QJsonValue::Null);
// What the table expects where the file holds nothing.
const QJsonValue Absent = QStringLiteral("<absent>");

// The value at path in the reader's answer: the first segment names the sheet, the others
// walk its objects and arrays ("Sheet1/cells/B1/font/color"); Absent where there is none.
QJsonValue At(const WorkbookReader &book, const QString &path)
{
    const QStringList steps = path.split(u'/');
    QJsonValue value = book.sheet(steps.first());
    for (const QString &step : steps.mid(1)) {
        bool index = false;
        // A numeric step is used as an index only when the current value is an array. On an
        // object, as in rows/3, the digits are looked up as a key.
        const int i = step.toInt(&index);
        // A miss at any step gives an undefined value, and toObject on it gives an empty object.
        // Every later step then stays undefined, so the result is Absent.
        value = index && value.isArray() ? value.toArray().at(i) : value.toObject().value(step);
    }
    return value.isUndefined() ? Absent : value;
}

// Builds one border side the way the reader reports it: a style name and a colour, which is either
// a hex string or auto.
QJsonObject Side(const char *style, const QJsonValue &colour)
{
    return {{"style", style}, {"color", colour}};
}

const QJsonObject HairBlack = Side("hair", "000000");

} // namespace

class TestExcelApplication : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The calls made on a new workbook, written and read back.
    WorkbookReader written(const Calls &calls)
    {
        ExcelApplication app;
        // The application starts without a workbook; add gives one with the three default sheets
        // that the tables refer to.
        app.WorkBooks().add();
        calls(app);
        // Every call writes the same book.xlsx, replacing the file from the previous row.
        const QString path = dir_.filePath(QStringLiteral("book.xlsx"));
        WriteXlsx(app.workbook(1), path);
        return WorkbookReader(path);
    }

private slots:
    void callsReachTheFile_data()
    {
        QTest::addColumn<Calls>("calls");
        QTest::addColumn<QJsonObject>("expected");

        // Colour integers hold red in the low byte. So 255 comes out as FF0000, and 16711680, with
        // 255 in the high byte, comes out as blue 0000FF.
        QTest::newRow("red in the low byte") << Calls([](ExcelApplication &app) {
            app.Cells(1, 2).Font().setColor(255);
            app.Range("C1").interior().setColor(16711680);
        }) << QJsonObject{{"Sheet1/cells/B1/font/color", "FF0000"}, {"Sheet1/cells/C1/fill", "0000FF"}};
        QTest::newRow("0 is black") << Calls([](ExcelApplication &app) {
            // Columns() with no number styles every column, which appears as the first column run.
            // Setting only a colour on a cell's borders gives thin lines.
            app.Columns().Font().setColor(0);
            app.Cells(3, 3).Borders().setColor(0);
        }) << QJsonObject{{"Sheet1/columns/0/font/color", "000000"},
                          {"Sheet1/cells/C3/border/left", Side("thin", "000000")}};
        // A column font name and size set after the cell is made bold change the cell's name and
        // size but keep its bold.
        QTest::newRow("bold kept under a later font name") << Calls([](ExcelApplication &app) {
            app.Cells(1, 2).Font().setBold(true);
            app.Columns().Font().setName("굴림");
            app.Columns().Font().setSize(9);
        }) << QJsonObject{{"Sheet1/cells/B1/font/bold", true},
                          {"Sheet1/cells/B1/font/name", "굴림"},
                          {"Sheet1/cells/B1/font/size", 9},
                          {"Sheet1/columns/0/font/name", "굴림"}};
        // A cell first touched after column formatting copies its column's font. B7 gets bold from
        // column 2, while C7 gets only the name set on all columns.
        QTest::newRow("a later cell starts from its column") << Calls([](ExcelApplication &app) {
            app.Columns().Font().setName("굴림");
            app.Columns(2).Font().setBold(true);
            app.Cells(7, 2).setValue(QStringLiteral("x"));
            app.Cells(7, 3).setValue(QStringLiteral("y"));
        }) << QJsonObject{{"Sheet1/cells/B7/font/name", "굴림"}, {"Sheet1/cells/B7/font/bold", true},
                          {"Sheet1/cells/C7/font/name", "굴림"}, {"Sheet1/cells/C7/font/bold", false}};
        // The style name 굵게 sets bold and clears italic.
        QTest::newRow("font style 굵게") << Calls([](ExcelApplication &app) {
            app.Range("B1").Font().setFontStyle("굵게");
        }) << QJsonObject{{"Sheet1/cells/B1/font/bold", true}, {"Sheet1/cells/B1/font/italic", false}};
        // Setting only the weight on B2's bottom gives a hair line with colour auto. Once B3
        // exists it carries the same line as its top, while B2's unset top reads null.
        QTest::newRow("weight 1 is hair, shared by the cell below") << Calls([](ExcelApplication &app) {
            app.Cells(2, 2).Borders().Item(xlBottom).setWeight(xlHairline);
            app.Cells(3, 2).setValue(QStringLiteral("below"));
        }) << QJsonObject{{"Sheet1/cells/B2/border/bottom", Side("hair", "auto")},
                          {"Sheet1/cells/B3/border/top", Side("hair", "auto")},
                          {"Sheet1/cells/B2/border/top", Null}};
        // A right edge set on A3 is copied, colour included, into B3's left edge.
        QTest::newRow("A3's right is B3's left") << Calls([](ExcelApplication &app) {
            app.Cells(3, 1).Borders().Item(xlRight).setWeight(xlHairline);
            app.Cells(3, 1).Borders().Item(xlRight).setColor(0);
            app.Cells(3, 2).setValue(QStringLiteral("right"));
        }) << QJsonObject{{"Sheet1/cells/A3/border/right", HairBlack}, {"Sheet1/cells/B3/border/left", HairBlack}};
        // Past the last row and column that show anything, a cell holding only its
        // neighbour's line would print a row or column more; the neighbour draws the line.
        QTest::newRow("a shared line past the sheet's end is its neighbour's") << Calls([](ExcelApplication &app) {
            app.Range("B2").Borders().Item(xlRight).setWeight(xlHairline);
            app.Range("B2").Borders().Item(xlBottom).setWeight(xlHairline);
        }) << QJsonObject{{"Sheet1/cells/B2/border/right", Side("hair", "auto")},
                          {"Sheet1/cells/B2/border/bottom", Side("hair", "auto")}, {"Sheet1/cells/C2", Absent},
                          {"Sheet1/cells/B3", Absent}, {"Sheet1/max_row", 2}, {"Sheet1/max_column", 2}};
        // The last row and the last column come from different cells.
        QTest::newRow("a wide row above a narrow last row") << Calls([](ExcelApplication &app) {
            // Borders() on B2:D2 sets every edge of every cell in the range. C5 takes B5's right
            // edge as its left, while E2 and B6 lie past the extent and stay absent.
            app.Range("B2:D2").Borders().setWeight(xlHairline);
            app.Cells(5, 2).setValue(QStringLiteral("last"));
            app.Cells(5, 2).Borders().Item(xlRight).setWeight(xlHairline);
        }) << QJsonObject{{"Sheet1/cells/D2/border/right", Side("hair", "auto")}, {"Sheet1/cells/E2", Absent},
                          {"Sheet1/cells/C5/border/left", Side("hair", "auto")}, {"Sheet1/cells/B6", Absent},
                          {"Sheet1/max_row", 5}, {"Sheet1/max_column", 4}};
        // Line style, colour and weight set in three calls combine into one black hair grid. A2
        // and B1, inside the sheet's extent, take the shared edges, while B4 and D3 past it stay
        // absent and A2's own left stays null.
        QTest::newRow("grid of a range") << Calls([](ExcelApplication &app) {
            app.Range("B2", "C3").Cells().Borders().setLineStyle(xlContinuous);
            app.Range("B2", "C3").Cells().Borders().setColor(0);
            app.Range("B2", "C3").Cells().Borders().setWeight(xlHairline);
        }) << QJsonObject{{"Sheet1/cells/B2/border/left", HairBlack}, {"Sheet1/cells/C3/border/bottom", HairBlack},
                          {"Sheet1/cells/A2/border/right", HairBlack}, {"Sheet1/cells/B4", Absent},
                          {"Sheet1/cells/D3", Absent}, {"Sheet1/cells/B1/border/bottom", HairBlack},
                          {"Sheet1/cells/A2/border/left", Null}};
        // Item picks edges. xlTop and xlLeft reach only the outer top row and left column; the
        // inside items reach only edges between cells. So D3's right and C4's bottom, on the outer
        // edges, stay null. A line style or a colour alone gives a thin line.
        QTest::newRow("outer and inner items") << Calls([](ExcelApplication &app) {
            app.Range("B2:D4").Borders().Item(xlTop).setLineStyle(xlContinuous);
            app.Range("B2:D4").Borders().Item(xlLeft).setWeight(xlMedium);
            app.Range("B2:D4").Borders().Item(xlInsideVertical).setWeight(xlThick);
            app.Range("B2:D4").Borders().Item(xlInsideHorizontal).setColor(255);
        }) << QJsonObject{{"Sheet1/cells/C2/border/top", Side("thin", "auto")},
                          {"Sheet1/cells/C1/border/bottom", Side("thin", "auto")},
                          {"Sheet1/cells/B3/border/left", Side("medium", "auto")},
                          {"Sheet1/cells/B3/border/right", Side("thick", "auto")},
                          {"Sheet1/cells/D3/border/right", Null},
                          {"Sheet1/cells/C3/border/bottom", Side("thin", "FF0000")},
                          {"Sheet1/cells/C4/border/bottom", Null}};
        // Borders set on all columns reach cells made later, such as E9. B2's black hair grid
        // overrides them on both sides of each shared edge, so C2 is black on its left and still
        // white on its right.
        QTest::newRow("white borders everywhere, black grid over them") << Calls([](ExcelApplication &app) {
            app.Columns().Borders().setColor(16777215);
            app.Range("B2", "B2").Cells().Borders().setWeight(xlHairline);
            app.Range("B2", "B2").Cells().Borders().setColor(0);
            app.Cells(9, 5).setValue(QStringLiteral("later"));
        }) << QJsonObject{{"Sheet1/columns/0/border/left", Side("thin", "FFFFFF")},
                          {"Sheet1/cells/E9/border/top", Side("thin", "FFFFFF")},
                          {"Sheet1/cells/B2/border/right", Side("hair", "000000")},
                          {"Sheet1/cells/C2/border/left", Side("hair", "000000")},
                          {"Sheet1/cells/C2/border/right", Side("thin", "FFFFFF")}};
        // xlLineStyleNone removes B2's left line, so A2 has nothing to share and is not written,
        // while B2's other sides stay thin.
        QTest::newRow("line style none removes the line") << Calls([](ExcelApplication &app) {
            app.Range("B2").Borders().setLineStyle(xlContinuous);
            app.Range("B2").Borders().Item(xlLeft).setLineStyle(xlLineStyleNone);
        }) << QJsonObject{{"Sheet1/cells/B2/border/left", Null},
                          {"Sheet1/cells/A2", Absent},
                          {"Sheet1/cells/B2/border/right", Side("thin", "auto")}};
        // The colour value comes out as fill C0C0C0, and D2 inherits the vertical alignment set on
        // all columns.
        QTest::newRow("alignments and fill") << Calls([](ExcelApplication &app) {
            app.Columns().setVerticalAlignment(xlCenter);
            app.Cells(2, 2).setHorizontalAlignment(xlCenter);
            app.Cells(2, 3).setHorizontalAlignment(xlRight);
            app.Cells(2, 4).setHorizontalAlignment(xlLeft);
            app.Range("B2", "D2").interior().setColor(12632256);
        }) << QJsonObject{{"Sheet1/cells/B2/horizontal", "center"}, {"Sheet1/cells/C2/horizontal", "right"},
                          {"Sheet1/cells/D2/horizontal", "left"}, {"Sheet1/cells/D2/vertical", "center"},
                          {"Sheet1/cells/C2/fill", "C0C0C0"}, {"Sheet1/columns/0/vertical", "center"}};
        // Strings are stored as text even when they look like a formula, a subtraction or a
        // bracketed number, with blanks and tabs kept. Doubles become numbers in General format
        // unless a format is set. An empty string leaves no cell at all.
        QTest::newRow("typed values") << Calls([](ExcelApplication &app) {
            app.Cells(1, 1).setValue(QStringLiteral("=1+2"));
            app.Cells(1, 2).setValue(QStringLiteral("1-2"));
            app.Cells(1, 3).setValue(QStringLiteral("(5)"));
            app.Cells(1, 4).setValue(QStringLiteral("  지   급     "));
            app.Cells(1, 5).setValue(1234.0);
            app.Cells(1, 5).setNumberFormat("#,##0");
            app.Cells(1, 6).setValue(0.25);
            app.Cells(1, 7).setValue(QString());
            app.Cells(1, 8).setValue(QStringLiteral("tab\there"));
        }) << QJsonObject{{"Sheet1/cells/A1/value", "=1+2"}, {"Sheet1/cells/A1/type", "s"},
                          {"Sheet1/cells/B1/value", "1-2"}, {"Sheet1/cells/B1/type", "s"},
                          {"Sheet1/cells/C1/value", "(5)"}, {"Sheet1/cells/D1/value", "  지   급     "},
                          {"Sheet1/cells/E1/value", 1234}, {"Sheet1/cells/E1/type", "n"},
                          {"Sheet1/cells/E1/number_format", "#,##0"}, {"Sheet1/cells/F1/value", 0.25},
                          {"Sheet1/cells/F1/number_format", "General"}, {"Sheet1/cells/G1", Absent},
                          {"Sheet1/cells/H1/value", "tab\there"}};
        // After a merge only the top-left value shows: C1 stays in the file, with its value null.
        QTest::newRow("merge shows the top-left value") << Calls([](ExcelApplication &app) {
            app.Cells(1, 2).setValue(QStringLiteral("title"));
            app.Cells(1, 3).setValue(QStringLiteral("gone"));
            app.WorkSheets(1).Range("B1:M1").Merge();
        }) << QJsonObject{{"Sheet1/merged", QJsonArray{"B1:M1"}}, {"Sheet1/cells/B1/value", "title"},
                          {"Sheet1/cells/C1/value", Null}};
        // setRowheight on a column sets the sheet's default row height and every row's height.
        // Each width is stored 0.7109375 larger. Columns 3 to 16384 form one run with the column
        // font, which makes exactly three runs.
        QTest::newRow("widths and every row's height") << Calls([](ExcelApplication &app) {
            app.Columns().Font().setName("굴림");
            app.Columns(1).setRowheight(17);
            app.Columns(1).setColumnWidth(1);
            app.Columns(2).setColumnWidth(20);
            app.Cells(3, 2).setValue(QStringLiteral("x"));
        }) << QJsonObject{{"Sheet1/default_row_height", 17}, {"Sheet1/rows/3", 17},
                          {"Sheet1/columns/0/min", 1}, {"Sheet1/columns/0/max", 1},
                          {"Sheet1/columns/0/width", 1.7109375}, {"Sheet1/columns/1/width", 20.7109375},
                          {"Sheet1/columns/2/min", 3}, {"Sheet1/columns/2/max", 16384},
                          {"Sheet1/columns/2/font/name", "굴림"}, {"Sheet1/columns/3", Absent}};
        // Margins given in points are stored in inches, so 60 becomes 60/72. The unset right
        // margin keeps the default 0.7, and Sheet2's set-up is untouched.
        QTest::newRow("page set-up in inches") << Calls([](ExcelApplication &app) {
            app.WorkBooks(1).WorkSheets(1).PageSetup().setPaperSize(xlPaperA4);
            app.WorkBooks(1).WorkSheets(1).PageSetup().setOrientation(xlLandscape);
            app.WorkBooks(1).WorkSheets(1).PageSetup().setTopMargin(60);
            app.WorkBooks(1).WorkSheets(1).PageSetup().setBottomMargin(47);
            app.WorkBooks(1).WorkSheets(1).PageSetup().setLeftMargin(65);
        }) << QJsonObject{{"Sheet1/page/paper_size", 9}, {"Sheet1/page/orientation", "landscape"},
                          {"Sheet1/page/margins/top", 60.0 / 72}, {"Sheet1/page/margins/bottom", 47.0 / 72},
                          {"Sheet1/page/margins/left", 65.0 / 72}, {"Sheet1/page/margins/right", 0.7},
                          {"Sheet2/page/orientation", Null}};
        // A sheet that only gets a value has no print titles or breaks, the default top margin
        // 0.75 and the default row height 15.
        QTest::newRow("nothing set, nothing printed extra") << Calls([](ExcelApplication &app) {
            app.Cells(30, 2).setValue(QStringLiteral("x"));
        }) << QJsonObject{{"Sheet1/print_title_rows", Null}, {"Sheet1/print_title_cols", Null},
                          {"Sheet1/row_breaks", QJsonArray()}, {"Sheet1/col_breaks", QJsonArray()},
                          {"Sheet1/page/margins/top", 0.75}, {"Sheet1/default_row_height", 15}};
        // Sheets().Add puts the new sheet after the active Sheet2 and makes it active. It becomes
        // WorkSheets(3), Cells writes to it, and it is the only selected sheet.
        QTest::newRow("a sheet added after the active one") << Calls([](ExcelApplication &app) {
            app.WorkSheets(2).Select();
            app.Sheets().Add(app.ActiveSheet());
            app.Cells(1, 1).setValue(QStringLiteral("on the new sheet"));
            app.WorkSheets(3).setName("셋째");
        }) << QJsonObject{{"Sheet1/cells/A1", Absent},
                          {"셋째/cells/A1/value", "on the new sheet"},
                          {"셋째/selected", true}, {"Sheet1/selected", false}, {"Sheet2/selected", false},
                          {"Sheet3/selected", false}};
        // Sheet lookups by name ignore case, so TOTALS finds Totals.
        QTest::newRow("a sheet by name, in any case") << Calls([](ExcelApplication &app) {
            app.WorkSheets(1).setName("원가계산서");
            app.WorkSheets(2).setName("Totals");
            app.WorkSheets("원가계산서").Range("B1").setValue(QStringLiteral("by name"));
            app.WorkBooks(1).WorkSheets("TOTALS").Select();
        }) << QJsonObject{{"원가계산서/cells/B1/value", "by name"}, {"Totals/selected", true}};
        // Select leaves exactly one sheet selected, and a bare Range then addresses that active
        // sheet.
        QTest::newRow("one selected sheet") << Calls([](ExcelApplication &app) {
            app.WorkBooks(1).WorkSheets(3).Select();
            app.Range("C3").setValue(QStringLiteral("third"));
        }) << QJsonObject{{"Sheet1/selected", false}, {"Sheet2/selected", false}, {"Sheet3/selected", true},
                          {"Sheet3/cells/C3/value", "third"}};
    }
    void callsReachTheFile()
    {
        QFETCH(Calls, calls);
        QFETCH(QJsonObject, expected);
        const WorkbookReader book = written(calls);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // Each key is a path for At, and the first mismatch fails the row. Both values are
            // printed as compact JSON wrapped in an array, because a QJsonDocument cannot hold a
            // bare scalar.
            const QJsonValue actual = At(book, it.key());
            if (actual != it.value())
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                     .arg(it.key(), QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact),
                                          QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact))));
        }
    }

    void sheetsInOrderWithTheActiveOneLast()
    {
        // Each added sheet goes after the active one, becomes active and takes the next number
        // after the three defaults: Sheet4 after 01내역서, then Sheet5 after Sheet4. Selecting sheet
        // 1 afterwards makes it active again.
        const WorkbookReader book = written([](ExcelApplication &app) {
            app.WorkBooks(1).WorkSheets(1).setName("01내역서");
            app.Sheets().Add(app.ActiveSheet());
            app.Sheets().Add(app.ActiveSheet());
            app.WorkSheets(1).Select();
        });
        QCOMPARE(book.sheetNames(), (QStringList{"01내역서", "Sheet4", "Sheet5", "Sheet2", "Sheet3"}));
        QCOMPARE(book.activeSheet(), QStringLiteral("01내역서"));
    }

    // Column runs in the file never overlap and together cover what was set.
    void columnRunsDoNotOverlap()
    {
        const WorkbookReader book = written([](ExcelApplication &app) {
            // The colour on all columns makes one run over every column. The widths of columns 1
            // to 13 and the bold on column 20 then split that run.
            app.Columns().Borders().setColor(16777215);
            const int widths[] = {1, 20, 13, 3, 5, 7, 8, 7, 8, 7, 8, 8, 9};
            for (int i = 0; i < 13; ++i)
                app.Columns(i + 1).setColumnWidth(widths[i]);
            app.Columns(20).Font().setBold(true);
        });
        // Each run must start one past the end of the one before, beginning at 1. Ending at 16385
        // means the runs reach the last column, 16384, with no gap.
        int next = 1;
        for (const QJsonValue &column : book.sheet("Sheet1").value("columns").toArray()) {
            QCOMPARE(column.toObject().value("min").toInt(), next);
            next = column.toObject().value("max").toInt() + 1;
        }
        QCOMPARE(next, 16385);
        // The bold must stay on column 20 alone and not spill into column 21.
        QCOMPARE(book.column("Sheet1", 20).value("font").toObject().value("bold"), QJsonValue(true));
        QCOMPARE(book.column("Sheet1", 21).value("font").toObject().value("bold"), QJsonValue(false));
        QCOMPARE(book.column("Sheet1", 13).value("width"), QJsonValue(9.7109375));
    }

    void refusedCalls_data()
    {
        QTest::addColumn<Calls>("calls");
        // Sheet names clash regardless of case, so sheet2 is refused once Sheet2 is taken.
        QTest::newRow("duplicate name in another case") << Calls([](ExcelApplication &app) {
            app.WorkSheets(1).setName("Sheet2");
            app.WorkSheets(3).setName("sheet2");
        });
        // A name of 32 characters is too long.
        QTest::newRow("name of 32 characters") << Calls([](ExcelApplication &app) {
            app.WorkSheets(1).setName(QString(32, u'가'));
        });
        QTest::newRow("name with a colon") << Calls([](ExcelApplication &app) { app.WorkSheets(1).setName("01:02"); });
        QTest::newRow("name with a slash") << Calls([](ExcelApplication &app) { app.WorkSheets(1).setName("01/02"); });
        QTest::newRow("empty name") << Calls([](ExcelApplication &app) { app.WorkSheets(1).setName(""); });
        QTest::newRow("apostrophe at the end") << Calls([](ExcelApplication &app) { app.WorkSheets(1).setName("a'"); });
        // A new workbook holds three sheets, so there is no sheet 4.
        QTest::newRow("missing sheet") << Calls([](ExcelApplication &app) { app.WorkBooks(1).WorkSheets(4).Select(); });
        QTest::newRow("missing sheet name") << Calls([](ExcelApplication &app) { app.WorkSheets("Sheet9").Select(); });
        QTest::newRow("missing workbook") << Calls([](ExcelApplication &app) { app.WorkBooks(2); });
        QTest::newRow("row 0") << Calls([](ExcelApplication &app) { app.Range("B0").setValue(1.0); });
        QTest::newRow("digits first") << Calls([](ExcelApplication &app) { app.Range("1B").setValue(1.0); });
        // XFE is one past XFD, the last column.
        QTest::newRow("past the last column") << Calls([](ExcelApplication &app) { app.Range("XFE1").setValue(1.0); });
        QTest::newRow("cell 0, 1") << Calls([](ExcelApplication &app) { app.Cells(0, 1).setValue(1.0); });
        // The A1:B2 merge overlaps the B1:M1 merge already made.
        QTest::newRow("overlapping merge") << Calls([](ExcelApplication &app) {
            app.Range("B1:M1").Merge();
            app.Range("A1", "B2").Merge();
        });
        QTest::newRow("unknown border item") << Calls([](ExcelApplication &app) {
            app.Range("B2").Borders().Item(99).setWeight(xlThin);
        });
        QTest::newRow("item of an item") << Calls([](ExcelApplication &app) {
            // An item cannot be taken from an item, so border items do not chain.
            app.Range("B2").Borders().Item(xlTop).Item(xlLeft);
        });
        // 16777216 is one past white, 16777215.
        QTest::newRow("colour past white") << Calls([](ExcelApplication &app) { app.Cells(1, 1).Font().setColor(16777216); });
        QTest::newRow("negative colour") << Calls([](ExcelApplication &app) { app.Range("A1").interior().setColor(-1); });
        QTest::newRow("line style 7") << Calls([](ExcelApplication &app) { app.Range("A1").Borders().setLineStyle(7); });
        QTest::newRow("weight 3") << Calls([](ExcelApplication &app) { app.Range("A1").Borders().setWeight(3); });
        QTest::newRow("orientation 3") << Calls([](ExcelApplication &app) {
            app.WorkSheets(1).PageSetup().setOrientation(3);
        });
        QTest::newRow("negative pages to fit") << Calls([](ExcelApplication &app) {
            app.WorkSheets(1).PageSetup().setFitToPagesWide(-1);
        });
        QTest::newRow("unknown font style") << Calls([](ExcelApplication &app) {
            app.Range("A1").Font().setFontStyle("두껍게");
        });
        // Values go only into cells, not into a whole column.
        QTest::newRow("value into a whole column") << Calls([](ExcelApplication &app) {
            app.Columns(2).setValue(QStringLiteral("x"));
        });
        QTest::newRow("not a number") << Calls([](ExcelApplication &app) {
            app.Cells(1, 1).setValue(std::numeric_limits<double>::quiet_NaN());
        });
    }
    void refusedCalls()
    {
        QFETCH(Calls, calls);
        // Each row gets a new application and workbook and must throw SpreadsheetError from inside
        // its calls.
        ExcelApplication app;
        app.WorkBooks().add();
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, calls(app));
    }

    void nothingWithoutAWorkbook()
    {
        // Before WorkBooks().add() there is no sheet to act on, so even column and sheet access
        // throws.
        ExcelApplication app;
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, app.Columns().Font().setBold(true));
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, app.WorkSheets(1));
    }

    // A refused name leaves the sheet as it was.
    void refusedNameKeepsTheOldOne()
    {
        // The refused rename throws inside the lambda, where QVERIFY_THROWS_EXCEPTION catches it,
        // so the workbook is still written and sheet 2 must keep the name Sheet2.
        const WorkbookReader book = written([](ExcelApplication &app) {
            app.WorkSheets(1).setName("01내역서");
            QVERIFY_THROWS_EXCEPTION(SpreadsheetError, app.WorkSheets(2).setName("01내역서"));
        });
        QCOMPARE(book.sheetNames(), (QStringList{"01내역서", "Sheet2", "Sheet3"}));
    }

    // Every member call passes invoke() by name, in the order made.
    void everyCallPassesInvoke()
    {
        // Recording overrides invoke only to log member names. The calls still take effect, as
        // isVisible shows at the end.
        struct Recording : ExcelApplication {
            QStringList members;
            void invoke(const char *member) override { members.append(QString::fromLatin1(member)); }
        } app;
        app.WorkBooks().add();
        app.Columns().Borders().setColor(0);
        app.Range("B1", "M1").Borders().Item(xlBottom).setWeight(xlHairline);
        app.setVisible(true);
        // Each accessor in a chain is logged once, and each setter under its property name without
        // set. Range with two addresses counts as a single call.
        QCOMPARE(app.members, (QStringList{"WorkBooks", "add", "Columns", "Borders", "Color", "Range", "Borders",
                                           "Item", "Weight", "Visible"}));
        QVERIFY(app.isVisible());
    }
};

VEK_TEST(TestExcelApplication)
#include "tst_ExcelApplication.moc"
