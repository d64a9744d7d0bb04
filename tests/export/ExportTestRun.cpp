/*
 * Sets up and tears down ExportTestRun and holds the checks that export tests share on a workbook
 * read back. The constructor makes the untitled document current. The destructor hands
 * SetExcelApplicationFactory an empty factory, so a FailingApplication that one test installs is
 * gone before the next test starts. The checks use QCOMPARE and QVERIFY, so they belong inside a
 * running test function.
 */
#include "tests/export/ExportTestRun.h"

#include "core/ProgramState.h"
#include "export/ExcelRun.h"

#include <QTest>

#include <stdexcept>

namespace vek {

ExportTestRun::ExportTestRun()
{
    // Tests that check a saved file's name depend on every run starting untitled.
    CurrentFileName = UntitledFileName;
}

ExportTestRun::~ExportTestRun()
{
    SetExcelApplicationFactory({});
}

QString ExportTestRun::workFolder() const
{
    return db.home().workFolder();
}

WorkbookReader SavedWorkbook(const QString &path, const MessageAnswerer &answers)
{
    // Any collected message fails the read, even when a path came back; joining the texts with " |
    // " puts every one of them into the error.
    if (!answers.texts().isEmpty())
        throw std::runtime_error("unexpected messages: " + answers.texts().join(" | ").toStdString());
    if (path.isEmpty())
        throw std::runtime_error("no workbook saved");
    return WorkbookReader(path);
}

void VerifyLineItemWidths(const WorkbookReader &book, const QString &sheet)
{
    // The widths in characters with the padding the file adds: unit prices 8 and amounts
    // 9.25 wide, the rest as laid out.
    const double widths[] = {1.7109375, 20.7109375, 13.7109375, 3.7109375, 5.7109375, 8.7109375, 10,
                             8.7109375, 10,        8.7109375,  10,        10,        9.7109375};
    // Columns are counted from 1, so c + 1 reads A to M.
    for (int c = 0; c < 13; ++c)
        QCOMPARE(book.column(sheet, c + 1).value("width").toDouble(), widths[c]);
}

void VerifyLineItemColumns(const WorkbookReader &book, const QString &sheet)
{
    VerifyLineItemWidths(book, sheet);
    const QStringList headers = {"명          칭", "규       격 ", "단 위", "수  량", "자재단가", "자재금액",
                                 "노무단가", "노무금액", "경비단가", "경비금액", "계", "비    고"};
    for (int c = 0; c < headers.size(); ++c) {
        // u'B' + c steps through the letters, putting the twelve headers in B2 to M2.
        const QJsonObject header = book.cell(sheet, QChar(u'B' + c) + QStringLiteral("2"));
        QCOMPARE(header.value("value").toString(), headers[c]);
        QCOMPARE(header.value("horizontal").toString(), QStringLiteral("center"));
        QCOMPARE(header.value("fill").toString(), QStringLiteral("C0C0C0"));
        QCOMPARE(header.value("font").toObject().value("bold").toBool(), false);
    }
    QVERIFY(!book.cell(sheet, "N2").value("fill").isString());
}

void VerifyPageSetUp(const QJsonObject &sheet, double top, double bottom, double left)
{
    const QJsonObject page = sheet.value("page").toObject();
    const QJsonObject margins = page.value("margins").toObject();
    QCOMPARE(page.value("paper_size").toInt(), 9);
    QCOMPARE(page.value("orientation").toString(), QStringLiteral("landscape"));
    // There are 72 points to the inch, so a top of 60 must read back as 60 / 72, about 0.833.
    QCOMPARE(margins.value("top").toDouble(), top / 72);
    QCOMPARE(margins.value("bottom").toDouble(), bottom / 72);
    QCOMPARE(margins.value("left").toDouble(), left == 0 ? 0.7 : left / 72);
    QCOMPARE(margins.value("right").toDouble(), 0.7);
    QCOMPARE(page.value("fit_to_page").toBool(), true);
    QCOMPARE(page.value("fit_to_width").toInt(), 1);
    QCOMPARE(page.value("fit_to_height").toInt(), 0);
}

} // namespace vek
