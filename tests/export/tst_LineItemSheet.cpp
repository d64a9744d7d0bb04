/*
 * Tests the line-item sheet export against a temporary database. Each test adds line items under
 * work item 1 through addItem and opens the work-item and line-item lists through openList, in the
 * order the screens do. It then exports and reads the saved workbook back with WorkbookReader to
 * check cells, borders, sheets and page set-up. init gives every test a fresh database holding the
 * work item and resets the current file name to the untitled one, so each export lands at a path
 * the test can compute. The failure cases check the messages MessageAnswerer collected, the list's
 * record and that no file was written.
 */
#include "export/LineItemSheet.h"
#include "core/ProgramState.h"
#include "core/WaitWindow.h"
#include "export/ExcelRun.h"
#include "tests/export/ExportTestRun.h"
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

// The sheet name the export gives list number "01"; the saved file is named after it too.
const QString Sheet = QStringLiteral("01내역서");
const QJsonValue Null(QJsonValue::Null);
// Columns B to M, in the order of each expected row in writesEveryCell; index 3 (E) holds the
// quantity.
const QStringList Columns = {"B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"};

// The black hairline the frame draws on its grid, compared whole against each border side.
QJsonObject Hair()
{
    return {{"style", "hair"}, {"color", "000000"}};
}

// A side of a cell as {"style", "color"}; empty where the file has no line there.
QJsonObject Line(const WorkbookReader &book, const QString &address, const char *side)
{
    return book.cell(Sheet, address).value("border").toObject().value(side).toObject();
}

// A cell's value; null where the file holds no value.
QJsonValue Value(const WorkbookReader &book, const QString &address)
{
    return book.value(Sheet, address);
}

} // namespace

class TestLineItemSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db;

    // Valid only between init and cleanup, while db holds a database.
    TdMf &m() { return db->module(); }

    // Line item of work item 1, an ordinary line unless it names its TAG.
    void addItem(int order, QVariantHash row)
    {
        // Every line item is an S row of work item 1, placed by ODRF; TAG defaults to N, so only
        // rows that name their own tag (T for a subtotal, M for labour) differ from an ordinary
        // line.
        row.insert("ACODE", 1);
        row.insert("ABFS", "S");
        row.insert("ODRF", order);
        if (!row.contains("TAG"))
            row.insert("TAG", "N");
        db->insertRow(row);
    }

    // The lists as the main window and the line-item screen open them: the work items,
    // then the line items of work item 1.
    Dataset &openList()
    {
        // The work-item list must be open first: its current ACODE is the parameter of the
        // line-item query, and it starts on work item 1, the only A row. The line-item query
        // leaves out rows tagged M.
        m().TAlst.setCommandText("select * from NDTAIL where ABFS='A' Order by ODRF");
        m().TAlst.open();
        m().TSlst.setCommandText("select * from NDTAIL where ABFS='S' and TAG<>'M' and ACODE=? Order by ODRF",
                                 {m().TAlst.value("ACODE")});
        m().TSlst.open();
        return m().TSlst;
    }

    QString workFolder() const { return db->home().workFolder(); }

    QStringList savedFiles() const
    {
        return QDir(workFolder()).entryList({"*.xlsx"}, QDir::Files, QDir::Name);
    }

    // Exports the open list as work item 01 " 가설공사" and reads the workbook back.
    WorkbookReader exported()
    {
        // Made before the export so every message box it raises is answered and recorded; any
        // message at all is turned into a test failure.
        MessageAnswerer answers;
        ExportLineItemList(m().TSlst, "01", " 가설공사");
        // The untitled document's name, a space, then the sheet name.
        const QString path = QDir(workFolder()).filePath("이름없음 01내역서.xlsx");
        if (!answers.texts().isEmpty())
            throw std::runtime_error("unexpected messages: " + answers.texts().join(" | ").toStdString());
        return WorkbookReader(path);
    }

private slots:
    void init()
    {
        // Each test exports under the untitled name, whatever an earlier test set.
        CurrentFileName = UntitledFileName;
        db = std::make_unique<TempDatabase>();
        // Work item 1, under which addItem hangs every line item.
        db->insertRow({{"ACODE", 1}, {"ABFS", "A"}, {"TAG", "A"}, {"ODRF", 1}, {"NOADD", "가설공사"}});
    }
    void cleanup()
    {
        db.reset();
    }

    // Every cell of the fixture's rows, as the list screen shows them and typed.
    void writesEveryCell()
    {
        // The inputs cover a formula-like name that must stay text, an empty and a space-led
        // standard, a fractional quantity, supplied material (RECV), a row with only a name,
        // amounts past ten digits, a subtotal and a labour row.
        addItem(1, {{"NAME", "=1+2"}, {"STAN", ""}, {"UNIT", "m2"}, {"INO", 2}, {"PCST11", 1234.56},
                    {"PCST12", 2470}, {"LCST11", 1234.996}, {"ETC", "(5)"}});
        addItem(2, {{"NAME", "철근 가공조립"}, {"STAN", "D10~D13"}, {"UNIT", "ton"}, {"INO", 1.5}, {"PCST11", 800000},
                    {"PCST12", 1200000}, {"SCST11", 333.33}, {"ETC", "A-1-2"}});
        addItem(3, {{"NAME", "레미콘"}, {"STAN", " 25-240-15"}, {"UNIT", "m3"}, {"INO", 3}, {"PCST11", 5000},
                    {"RECV", 5000}, {"LCST11", 100}});
        addItem(4, {{"NAME", "소운반"}});
        addItem(5, {{"NAME", "대형 구조물"}, {"UNIT", "식"}, {"INO", 1}, {"PCST11", 12345678901.0},
                    {"PCST12", 12345678901.0}, {"LCST11", 12345678901.0}});
        addItem(6, {{"NAME", "소     계"}, {"TAG", "T"}, {"PCST12", 1000}, {"LCST12", 2000.4}});
        addItem(7, {{"NAME", "노무 행"}, {"TAG", "M"}, {"LCST11", 77}});
        Dataset &list = openList();
        // Record 2 is the third row, 레미콘, as the closing check shows; the export must leave the
        // list there.
        list.setRecNo(2);

        const WorkbookReader book = exported();

        const QJsonArray expected[] = {
            {"=1+2", Null, "m2", 2, 1234, 2470, 1235, 2469, Null, Null, 4939, "(5)"},
            {"철근 가공조립", "D10~D13", "ton", 1.5, 800000, 1200000, Null, Null, 333, 499, 1200499, "A12"},
            {"레미콘", " 25-240-15", "m3", 3, 5000, "지   급     ", 100, 300, Null, Null, 300, Null},
            {"소운반", Null, Null, Null, Null, Null, Null, Null, Null, Null, Null, Null},
            {"대형 구조물", Null, "식", 1, 12345678901.0, 12345678901.0, 12345678901.0, 12345678901.0, Null, Null,
             24691357802.0, Null},
            {"소     계", Null, Null, Null, Null, 1000, Null, 2000, Null, Null, 3000, Null},
        };
        // Data begins under the title row and header row, so expected row i is sheet row i + 3.
        // Text must be stored as strings and amounts as numbers, with only the quantity in General
        // so 1.5 keeps its decimals.
        for (int i = 0; i < 6; ++i) {
            for (int c = 0; c < Columns.size(); ++c) {
                const QString address = Columns[c] + QString::number(i + 3);
                const QJsonObject cell = book.cell(Sheet, address);
                const QJsonValue value = Value(book, address);
                if (value != expected[i][c])
                    QFAIL(qPrintable(address + ": " + value.toVariant().toString() + " instead of "
                                     + expected[i][c].toVariant().toString()));
                if (value.isString())
                    QCOMPARE(cell.value("type").toString(), QStringLiteral("s"));
                if (value.isDouble()) {
                    QCOMPARE(cell.value("type").toString(), QStringLiteral("n"));
                    QCOMPARE(cell.value("number_format").toString(),
                             QString::fromLatin1(c == 3 ? "General" : "#,##0"));
                }
            }
        }
        // Labour rows are not listed, and there is no totals row.
        QCOMPARE(Value(book, "B9"), Null);
        // Only the supplied-material text in G5 is centred; the number in G3 has no alignment of
        // its own.
        QCOMPARE(book.cell(Sheet, "G5").value("horizontal").toString(), QStringLiteral("center"));
        QVERIFY(book.cell(Sheet, "G3").value("horizontal").isNull());

        // The list is back where it was, its controls enabled.
        QCOMPARE(list.recNo(), 2);
        QCOMPARE(list.asString("NAME"), QStringLiteral("레미콘"));
        QVERIFY(!list.controlsDisabled());
        QVERIFY(SprSfm.isNull());
    }

    void writesTheFrame()
    {
        addItem(1, {{"NAME", "터파기"}});
        openList();
        const WorkbookReader book = exported();

        // The line items go into the first sheet under Sheet; the workbook's other two default
        // sheets stay.
        QCOMPARE(book.sheetNames(), (QStringList{Sheet, "Sheet2", "Sheet3"}));
        QCOMPARE(book.activeSheet(), Sheet);
        const QJsonObject sheet = book.sheet(Sheet);
        QCOMPARE(sheet.value("merged").toArray(), QJsonArray{"B1:M1"});
        const QJsonObject title = book.cell(Sheet, "B1");
        // The list number, a dot, then the given name, which brings its own leading space.
        QCOMPARE(title.value("value").toString(), QStringLiteral("01. 가설공사"));
        QCOMPARE(title.value("font").toObject(),
                 (QJsonObject{{"name", "굴림"}, {"size", 9}, {"bold", true}, {"italic", false}, {"color", "000000"}}));
        QCOMPARE(title.value("vertical").toString(), QStringLiteral("center"));

        VerifyLineItemColumns(book, Sheet);

        // Every row 17 points; black hairlines on the grid, under the title, at both sides.
        QCOMPARE(sheet.value("default_row_height").toDouble(), 17.0);
        QCOMPARE(sheet.value("rows").toObject().value("3").toDouble(), 17.0);
        const QJsonObject cell = book.cell(Sheet, "C3").value("border").toObject();
        for (const char *side : {"left", "right", "top", "bottom"})
            QCOMPARE(cell.value(side).toObject(), Hair());
        // H1 lies inside the merged title; its bottom is the rule under the title.
        QCOMPARE(Line(book, "H1", "bottom"), Hair());
        // The left edge is drawn both as A's right border and as B's left border.
        QCOMPARE(Line(book, "A17", "right"), Hair());
        QCOMPARE(Line(book, "B17", "left"), Hair());
        // With one item the grid still runs to row 28, the end of the first page, and stops there.
        QCOMPARE(Line(book, "M28", "right"), Hair());
        QCOMPARE(Line(book, "M28", "bottom"), Hair());
        QVERIFY(Line(book, "M29", "bottom") != Hair());
        QVERIFY(Line(book, "M29", "right") != Hair());
        // Elsewhere the borders are white: the sheet shows no grid of its own.
        const QJsonObject elsewhere = book.column(Sheet, 20).value("border").toObject();
        QCOMPARE(elsewhere.value("left").toObject(), (QJsonObject{{"style", "thin"}, {"color", "FFFFFF"}}));
        QCOMPARE(book.column(Sheet, 20).value("font").toObject().value("name").toString(), QStringLiteral("굴림"));
        // Column A's default right border is white, but its cells from the grid down carry the
        // hairline instead, as A17 shows.
        QCOMPARE(book.column(Sheet, 1).value("border").toObject().value("right").toObject(),
                 (QJsonObject{{"style", "thin"}, {"color", "FFFFFF"}}));
    }

    // 27 line items: data in rows 3 to 29, the grid down to row 56.
    void twentySevenItems()
    {
        // The first page holds 26 data rows (3 to 28); the 27th item starts a second page, so the
        // grid runs to row 56, two pages of 28 rows.
        for (int i = 1; i <= 27; ++i)
            addItem(i, {{"NAME", QStringLiteral("항목 %1").arg(i)}});
        openList();
        const WorkbookReader book = exported();
        QCOMPARE(Value(book, "B3"), QJsonValue("항목 1"));
        QCOMPARE(Value(book, "B29"), QJsonValue("항목 27"));
        QCOMPARE(Value(book, "B30"), Null);
        QCOMPARE(Line(book, "M56", "bottom"), Hair());
        QCOMPARE(Line(book, "A56", "right"), Hair());
        QVERIFY(Line(book, "M57", "bottom") != Hair());
        QVERIFY(Line(book, "A57", "right") != Hair());
        // No manual page breaks: the page set-up alone divides the pages.
        QCOMPARE(book.sheet(Sheet).value("row_breaks").toArray(), QJsonArray());
    }

    // The sheet of a many-sheet export: on sheet k from the export set TpSlst, left on its
    // last row with its controls enabled; the run's first sheet stays the active one.
    void sheetOfAnExportOfSeveralSheets()
    {
        // This item is the only one in TSlst; the three rows under BCODE 2, SCODE 3 fill TpSlst,
        // the set the sheets are written from.
        addItem(1, {{"NAME", "다른 공종"}});
        for (int i = 1; i <= 3; ++i)
            db->insertRow({{"ACODE", 1}, {"BCODE", 2}, {"SCODE", 3}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", i},
                           {"NAME", QStringLiteral("소공종 항목 %1").arg(i)}, {"INO", i}, {"LCST11", 1000.5}});
        Dataset &list = openList();
        Dataset &items = m().TpSlst;
        items.setCommandText("select * from NDTAIL where ABFS='S' and TAG<>'M' and ACODE=? and BCODE=? and SCODE=? "
                             "Order by ODRF",
                             {1, 2, 3});
        items.open();
        MessageAnswerer answers;
        ExcelRun::Execute(list, {}, [&](ExcelRun &run) {
            run.app().WorkBooks(1).WorkSheets(1).setName("01【중공종】");
            run.app().setVisible(true);
            // Writes into the run's sheet 2; the next call writes into sheet 3.
            WriteLineItemSheet(run, 2, "010203내역서", "010203 잡철물", items);
            // After the first sheet the set rests on its last record (record 2 of 3) with controls
            // enabled, and the second call still writes all three rows.
            QCOMPARE(items.recNo(), 2);
            QVERIFY(!items.controlsDisabled());
            WriteLineItemSheet(run, 3, "010204내역서", "010204 도장", items);
        });
        const WorkbookReader book(QDir(workFolder()).filePath("이름없음 01【중공종】.xlsx"));
        QCOMPARE(book.sheetNames(), (QStringList{"01【중공종】", "010203내역서", "010204내역서", "Sheet3"}));
        QCOMPARE(book.activeSheet(), QStringLiteral("01【중공종】"));
        for (const QString &name : {QStringLiteral("010203내역서"), QStringLiteral("010204내역서")}) {
            // Both sheets hold the same rows: B4 is the second item, and I5, the third row's
            // labour amount, is 3 × 1000.5 = 3001.5, stored as 3001.
            QCOMPARE(book.cell(name, "B4").value("value").toString(), QStringLiteral("소공종 항목 2"));
            QCOMPARE(book.cell(name, "I5").value("value").toInt(), 3001);
            QCOMPARE(book.cell(name, "M2").value("value").toString(), QStringLiteral("비    고"));
            QCOMPARE(book.sheet(name).value("merged").toArray(), QJsonArray{"B1:M1"});
            QCOMPARE(book.sheet(name).value("page").toObject().value("orientation").toString(), QStringLiteral("landscape"));
        }
        QCOMPARE(book.cell("010203내역서", "B1").value("value").toString(), QStringLiteral("010203 잡철물"));
        // The line-item writer leaves the run's first sheet empty.
        QVERIFY(book.cell("01【중공종】", "B4").isEmpty());
    }

    // The page set-up needs no printer: a written workbook takes it in any case.
    void pageSetUp()
    {
        addItem(1, {{"NAME", "터파기"}});
        openList();
        VerifyPageSetUp(exported().sheet(Sheet), 60, 47);
    }

    // With no rows there is no message, and the work folder is not even created.
    void emptyListDoesNothing()
    {
        Dataset &list = openList();
        MessageAnswerer answers;
        ExportLineItemList(list, "01", " 가설공사");
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(!QDir(workFolder()).exists());
    }

    // Home's Work is a plain file: the start message alone, the list untouched, no file.
    void workFolderThatCannotBeMade()
    {
        addItem(1, {{"NAME", "터파기"}});
        addItem(2, {{"NAME", "되메우기"}});
        Dataset &list = openList();
        list.setRecNo(1);
        // A plain file at the work folder's path keeps the folder from being made.
        QVERIFY(QFile(workFolder()).open(QIODevice::WriteOnly));
        MessageAnswerer answers;
        ExportLineItemList(list, "01", " 가설공사");
        QCOMPARE(answers.texts(), QStringList{"엑셀파일을 저장할 작업 폴더를 쓸 수 없습니다.\n" + workFolder()
                                              + "/\n같은 이름의 파일이 있어 폴더를 만들 수 없습니다"});
        QCOMPARE(list.recNo(), 1);
        QVERIFY(!list.controlsDisabled());
        QVERIFY(SprSfm.isNull());
        QCOMPARE(QDir(db->home().path()).entryList({"*.xlsx"}, QDir::Files), QStringList());
    }

    // A list number that makes no sheet name fails inside the start, like a missing
    // spreadsheet program.
    void listNumberThatMakesNoSheetName()
    {
        addItem(1, {{"NAME", "터파기"}});
        openList();
        MessageAnswerer answers;
        // A colon cannot appear in a sheet name; the failure is reported as the start failure
        // message, and nothing is saved.
        ExportLineItemList(m().TSlst, "01:02", " 가설공사");
        QCOMPARE(answers.texts(), QStringList{"Excel 프로그램을 실행할 수 없습니다."});
        QCOMPARE(savedFiles(), QStringList());
    }

    // The file is named after the open document and never replaces an earlier export.
    void namedAfterTheDocument()
    {
        addItem(1, {{"NAME", "터파기"}});
        openList();
        // The file's name is taken from the document's base name, 신축공사.
        CurrentFileName = db->home().filePath("문서/신축공사.vek");
        MessageAnswerer answers;
        ExportLineItemList(m().TSlst, "01-02", " 토공");
        // The second export keeps the first file and saves under a "(2)" suffix, with its sheet
        // still named after the list number.
        ExportLineItemList(m().TSlst, "01-02", " 토공");
        const QStringList files = savedFiles();
        QCOMPARE(QSet<QString>(files.begin(), files.end()),
                 (QSet<QString>{"신축공사 01-02내역서.xlsx", "신축공사 01-02내역서 (2).xlsx"}));
        QCOMPARE(WorkbookReader(QDir(workFolder()).filePath("신축공사 01-02내역서 (2).xlsx")).sheetNames().first(),
                 QStringLiteral("01-02내역서"));
    }
};

VEK_TEST(TestLineItemSheet)
#include "tst_LineItemSheet.moc"
