/*
 * Exercises the data module TdMf over a fresh temporary NDTAIL table for each test. Its datasets
 * are pointed at queries and opened, and their computed fields, display texts and posted rows are
 * compared with hand-worked amounts. Rows are told apart by ABFS ('A' work items, 'S' line items,
 * 'X' breakdown rows) and TAG, and are ordered by ODRF. init stores one work item before every
 * test and resets the global InsertMode. That flag decides whether a new row goes after the last
 * row or before the current one, shifting the rows after it. Helpers read ODRF values and row
 * lists from both the table and a dataset's cache, so each edit is checked in both.
 */
#include "core/DataModule.h"
#include "core/DatabaseError.h"
#include "core/ProgramState.h"
#include "core/RowAmounts.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace vek;

namespace {

// Line items of one node, keyed by ACODE, BCODE and SCODE; TAG 'M' rows are left out, so an insert
// among these rows must not renumber them.
const QString NodeItems = QStringLiteral(
    "select * from NDTAIL where ABFS='S' and TAG<>'M' and ACODE=? and BCODE=? and SCODE=? Order by ODRF");
// Breakdown rows of one key, ICD1 to ICD3, selected without any work item code.
const QString Breakdown = QStringLiteral(
    "select * from NDTAIL where ABFS='X' and ICD1=? and ICD2=? and ICD3=? Order by ODRF");

} // namespace

class TestDataModule : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db;

    // Usable only between init and cleanup, since the module is reached through db, which cleanup
    // resets.
    TdMf &m() { return db->module(); }

    // Work item 1 open in TAlst, line items of (1, 0, 0) in TSlst.
    void openWorkItem()
    {
        m().TAlst.setCommandText("select * from NDTAIL where ABFS='A' Order by ODRF");
        m().TAlst.open();
        m().TSlst.setCommandText(NodeItems, {1, 0, 0});
        m().TSlst.open();
    }

    // Stores row as a line item of work item 1 (an ordinary line unless it names its
    // TAG) and opens that work item's list.
    void openWorkItemWith(QVariantHash row)
    {
        row.insert("ACODE", 1);
        row.insert("ABFS", "S");
        if (!row.contains("TAG"))
            row.insert("TAG", "N");
        db->insertRow(row);
        openWorkItem();
    }

    QList<int> orders(const QString &where, const QVariantList &params = {})
    {
        // Rows come back in RID order, which in these tests follows the order they were stored, so
        // an expected list pairs each ODRF with a fixed row and not with its sorted place.
        QSqlQuery query = m().SQLConect.select("select ODRF from NDTAIL where " + where + " order by RID", params);
        QList<int> result;
        while (query.next())
            result.append(query.value(0).toInt());
        return result;
    }

    // Three line items a, b, c of work item 1 in ODRF order, open in TSlst.
    void openThreeItems()
    {
        for (int odrf = 1; odrf <= 3; ++odrf)
            db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", odrf}, {"NAME", QString(QChar('a' + odrf - 1))}});
        openWorkItem();
    }

    // The cached rows in their order, each "name:ODRF", and the same read from the table.
    QStringList cachedList()
    {
        Dataset &items = m().TSlst;
        QStringList list;
        for (int recNo = 0; recNo < items.recordCount(); ++recNo)
            list.append(items.displayTextOf(recNo, items.fieldIndex("NAME")) + ':'
                        + items.displayTextOf(recNo, items.fieldIndex("ODRF")));
        return list;
    }
    QStringList tableList()
    {
        // Rows sharing an ODRF are ordered by RID, so a duplicated number shows up as two adjacent
        // entries instead of vanishing.
        QSqlQuery query = m().SQLConect.select("select NAME, ODRF from NDTAIL where ABFS='S' order by ODRF, RID");
        QStringList list;
        while (query.next())
            list.append(query.value(0).toString() + ':' + query.value(1).toString());
        return list;
    }

private slots:
    void init()
    {
        // InsertMode is shared state; resetting it keeps one test's insert mode from carrying into
        // the next.
        InsertMode = false;
        db = std::make_unique<TempDatabase>();
        // Work item 1, the row that openWorkItem's TAlst finds.
        db->insertRow({{"ACODE", 1}, {"ABFS", "A"}, {"TAG", "A"}, {"ODRF", 1}});
    }
    void cleanup() { db.reset(); }

    void lineItemFields_data()
    {
        QTest::addColumn<QVariantHash>("row");
        QTest::addColumn<QString>("pcst22");
        QTest::addColumn<double>("lcst22");
        QTest::addColumn<double>("scst22");
        QTest::addColumn<double>("tcst31");
        QTest::addColumn<double>("tcst32");
        QTest::addColumn<QString>("noCal");
        QTest::addColumn<QString>("mark");
        // LCST22 = -2 × 1000.5 = -2001 and SCST22 = -2 × 10 = -20; TCST31 adds the unit prices
        // 1000.5 + 10, TCST32 the line amounts -2001 + -20, and NoCal shows the formula's value 6.
        QTest::newRow("quantity -2 x labour 1,000.5")
            << QVariantHash{{"INO", -2}, {"LCST11", 1000.5}, {"SCST11", 10}, {"NOADD", "2 * 3"}}
            << "            0" << -2001.0 << -20.0 << 1010.5 << -2021.0 << "6" << "○";
        // 1 × 1000.5 is cut to 1000 and shown grouped in a 13-character field; TAG 'D' gives the
        // mark ●.
        QTest::newRow("material 1,000.5 rounds to 1000")
            << QVariantHash{{"INO", 1}, {"PCST11", 1000.5}, {"PCST12", 1000}, {"TAG", "D"}}
            << "        1,000" << 0.0 << 0.0 << 1000.0 << 1000.0 << "" << "●";
        // Each amount is 0.29 × 100 = 29; with MVE 'T', TCST32 is 58, labour plus expense with the
        // material 29 left out, and the mark is ☞.
        QTest::newRow("0.29 x 100 gives 29")
            << QVariantHash{{"INO", 0.29}, {"PCST11", 100}, {"LCST11", 100}, {"SCST11", 100}, {"MVE", "T"}}
            << "           29" << 29.0 << 29.0 << 300.0 << 58.0 << "" << "☞";
        // With RECV set, the material shows SuppliedMaterialText and stays out of TCST32, which is
        // just the labour 2 × 50 = 100.
        QTest::newRow("supplied material")
            << QVariantHash{{"INO", 2}, {"PCST11", 300}, {"PCST12", 600}, {"LCST11", 50}, {"RECV", 300}}
            << SuppliedMaterialText << 100.0 << 0.0 << 350.0 << 100.0 << "" << "○";
        // A TAG 'T' row takes its amounts from the stored PCST12, LCST12 and SCST12, and TCST32 is
        // their sum 1234 + 5 + 6.
        QTest::newRow("subtotal row shows its stored amounts")
            << QVariantHash{{"INO", 5}, {"PCST12", 1234}, {"LCST12", 5}, {"SCST12", 6}, {"LCST11", 99}, {"TAG", "T"}}
            << "        1,234" << 5.0 << 6.0 << 99.0 << 1245.0 << "" << "○";
        QTest::newRow("invalid formula")
            << QVariantHash{{"NOADD", "2*(3"}} << "            0" << 0.0 << 0.0 << 0.0 << 0.0 << "???" << "○";
        // 123456789 × 1000.5 = 123518517394.5, whose first ten characters are 1235185173.
        QTest::newRow("formula value cut to its 10 characters")
            << QVariantHash{{"NOADD", "123456789*1000.5"}} << "            0" << 0.0 << 0.0 << 0.0 << 0.0 << "1235185173" << "○";
        // -1233.5678 is exactly ten characters, so nothing is cut.
        QTest::newRow("negative formula value of 10 characters")
            << QVariantHash{{"NOADD", "1-1234.5678"}} << "            0" << 0.0 << 0.0 << 0.0 << 0.0 << "-1233.5678" << "○";
        QTest::newRow("blank formula")
            << QVariantHash{{"NOADD", "   "}} << "            0" << 0.0 << 0.0 << 0.0 << 0.0 << "" << "○";
    }
    void lineItemFields()
    {
        QFETCH(QVariantHash, row);
        QFETCH(QString, pcst22);
        QFETCH(double, lcst22);
        QFETCH(double, scst22);
        QFETCH(double, tcst31);
        QFETCH(double, tcst32);
        QFETCH(QString, noCal);
        QFETCH(QString, mark);
        openWorkItemWith(row);
        Dataset &items = m().TSlst;
        QCOMPARE(items.recordCount(), 1);
        QCOMPARE(items.asString("PCST22"), pcst22);
        QCOMPARE(items.asDouble("LCST22"), lcst22);
        QCOMPARE(items.asDouble("SCST22"), scst22);
        QCOMPARE(items.asDouble("TCST31"), tcst31);
        QCOMPARE(items.asDouble("TCST32"), tcst32);
        QCOMPARE(items.asString("NoCal"), noCal);
        QCOMPARE(items.asString("rTg"), mark);
    }

    void postStoresTheShownAmounts_data()
    {
        QTest::addColumn<QVariantHash>("row");
        QTest::addColumn<double>("pcst12");
        QTest::addColumn<double>("lcst12");
        QTest::addColumn<double>("scst12");
        QTest::addColumn<double>("csttal");
        // Each amount is cut toward zero: 0.29 × 1000.5 = 290.145 is stored as 290, and CSTTAL =
        // 29 + 29 + 290 = 348.
        QTest::newRow("ordinary") << QVariantHash{{"INO", 0.29}, {"PCST11", 100}, {"LCST11", 100}, {"SCST11", 1000.5}}
                                  << 29.0 << 29.0 << 290.0 << 348.0;
        QTest::newRow("negative quantity") << QVariantHash{{"INO", -2}, {"LCST11", 1000.5}} << 0.0 << -2001.0 << 0.0
                                           << -2001.0;
        // Supplied material stores a material amount of 0, so CSTTAL is the labour of 100 alone.
        QTest::newRow("supplied material") << QVariantHash{{"INO", 2}, {"PCST11", 300}, {"LCST11", 50}, {"RECV", 300}}
                                           << 0.0 << 100.0 << 0.0 << 100.0;
        // Wider than the 13 places of its text: stored whole, not as 0 or cut.
        QTest::newRow("large amount") << QVariantHash{{"INO", 1000}, {"PCST11", 123456789012.0}}
                                      << 123456789012000.0 << 0.0 << 0.0 << 123456789012000.0;
        // A TAG 'T' row keeps its stored amounts; its quantity and unit price do not recompute
        // them.
        QTest::newRow("subtotal unchanged")
            << QVariantHash{{"TAG", "T"}, {"INO", 3}, {"PCST11", 7}, {"PCST12", 11}, {"LCST12", 12}, {"SCST12", 13}, {"CSTTAL", 99}}
            << 11.0 << 12.0 << 13.0 << 99.0;
    }
    void postStoresTheShownAmounts()
    {
        QFETCH(QVariantHash, row);
        QFETCH(double, pcst12);
        QFETCH(double, lcst12);
        QFETCH(double, scst12);
        QFETCH(double, csttal);
        openWorkItemWith(row);
        Dataset &items = m().TSlst;
        // Editing only the name and posting must still write the computed amounts into the stored
        // columns.
        items.edit();
        items.setValue("NAME", "고친 행");
        items.post();
        QSqlQuery stored = m().SQLConect.select("select PCST12, LCST12, SCST12, CSTTAL, NAME from NDTAIL where ABFS='S'");
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toDouble(), pcst12);
        QCOMPARE(stored.value(1).toDouble(), lcst12);
        QCOMPARE(stored.value(2).toDouble(), scst12);
        QCOMPARE(stored.value(3).toDouble(), csttal);
        QCOMPARE(stored.value(4).toString(), QStringLiteral("고친 행"));
    }

    void breakdownRowFields_data()
    {
        QTest::addColumn<QVariantHash>("row");
        QTest::addColumn<QString>("pcst22");
        QTest::addColumn<double>("lcst22");
        QTest::addColumn<double>("tcst32");
        QTest::addColumn<double>("pcst12");
        // Breakdown amounts keep one decimal, cut: 1.5 × 10.07 = 15.105 gives 15.1 and 1.5 ×
        // 333.33 = 499.995 gives 499.9, so TCST32 = 515.0.
        QTest::newRow("one decimal, cut") << QVariantHash{{"INO", 1.5}, {"PCST11", 10.07}, {"LCST11", 333.33}}
                                          << "        15.1" << 499.9 << 515.0 << 15.1;
        // 1.29495 shows 1.29 to two decimals, so 1.2: rounding to four decimals first
        // would make it 1.2950 and store 1.3.
        QTest::newRow("half past the second decimal") << QVariantHash{{"INO", 0.5}, {"PCST11", 2.5899}}
                                                      << "         1.2" << 0.0 << 1.2 << 1.2;
        // Cutting goes toward zero: -2.25 gives -2.2, -0.29 gives -0.2, and their sum is -2.4.
        QTest::newRow("negative") << QVariantHash{{"INO", -1}, {"PCST11", 2.25}, {"LCST11", 0.29}}
                                  << "        -2.2" << -0.2 << -2.4 << -2.2;
        // Supplied material shows SuppliedMaterialText, is stored as 0 and stays out of TCST32,
        // which is the labour 2 × 1.25.
        QTest::newRow("supplied") << QVariantHash{{"INO", 2}, {"PCST11", 5}, {"LCST11", 1.25}, {"RECV", 5}}
                                  << SuppliedMaterialText << 2.5 << 2.5 << 0.0;
        // 3 × 123456789.89 = 370370369.67 is cut to 370370369.6, whose grouped text runs past the
        // 12 places of the other rows and is shown whole.
        QTest::newRow("large amount") << QVariantHash{{"INO", 3}, {"PCST11", 123456789.89}}
                                      << "370,370,369.6" << 0.0 << 370370369.6 << 370370369.6;
    }
    void breakdownRowFields()
    {
        QFETCH(QVariantHash, row);
        QFETCH(QString, pcst22);
        QFETCH(double, lcst22);
        QFETCH(double, tcst32);
        QFETCH(double, pcst12);
        // The row is forced into breakdown key (4, 5, 6) with ODRF 3, whatever amounts the data
        // row gives.
        row.insert("ABFS", "X");
        row.insert("TAG", "N");
        row.insert("ICD1", 4);
        row.insert("ICD2", 5);
        row.insert("ICD3", 6);
        row.insert("ODRF", 3);
        db->insertRow(row);
        Dataset &details = m().Tdtail;
        details.setCommandText(Breakdown, {4, 5, 6});
        details.open();
        // rOdr shows the row's ODRF.
        QCOMPARE(details.asString("rOdr"), QStringLiteral("3"));
        QCOMPARE(details.asString("PCST22"), pcst22);
        QCOMPARE(details.asDouble("LCST22"), lcst22);
        QCOMPARE(details.asDouble("TCST32"), tcst32);
        // An edit with no change, followed by post, writes the computed amounts back, which the
        // three reads below compare.
        details.edit();
        details.post();
        QCOMPARE(db->scalar("select PCST12 from NDTAIL where ABFS='X'").toDouble(), pcst12);
        QCOMPARE(db->scalar("select LCST12 from NDTAIL where ABFS='X'").toDouble(), lcst22);
        QCOMPARE(db->scalar("select CSTTAL from NDTAIL where ABFS='X'").toDouble(), tcst32);
    }

    // Numbers beyond the fixed-point range, as a foreign document may hold them: every
    // list shows them in full, and working out what a row shows never throws.
    void valuesBeyondTheRangeShowInEveryListColumn()
    {
        QVariantHash huge;
        for (const char *column : {"PCST11", "PCST12", "LCST11", "LCST12", "SCST11", "SCST12", "CSTTAL", "RECV",
                                      "PRT1", "LRT4", "PCSTA", "LRTE"})
            huge.insert(column, 1e300);
        // Every row starts with all twelve columns at 1e300 and overrides only its keys and
        // quantity, so each kind of row meets the same huge amounts.
        const auto row = [&](const QVariantHash &keys, double quantity) {
            QVariantHash values = huge;
            values.insert(keys);
            values.insert("INO", quantity);
            db->insertRow(values);
        };
        row({{"ACODE", 2}, {"ABFS", "A"}, {"TAG", "A"}, {"ODRF", 2}}, 2);
        // RECV 0 keeps the huge RECV from turning this row's material into supplied material.
        row({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", 1}, {"RECV", 0}}, 2);
        row({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "D"}, {"ODRF", 2}, {"RECV", 0}}, 1e300); // products beyond any double
        row({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "T"}, {"ODRF", 3}, {"ICD1", 1}}, 2);
        row({{"ABFS", "X"}, {"TAG", "N"}, {"ICD1", 4}, {"ICD2", 5}, {"ICD3", 6}, {"ODRF", 1}}, 2);
        row({{"ABFS", "X"}, {"TAG", "N"}, {"ICD1", 4}, {"ICD2", 5}, {"ICD3", 6}, {"ODRF", 2}, {"RECV", 0}}, -2);
        openWorkItem();
        m().Tdtail.setCommandText(Breakdown, {4, 5, 6});
        m().Tdtail.open();
        m().TpSlst.setCommandText("select * from NDTAIL where ABFS='S' Order by ODRF");
        m().TpSlst.open();
        m().qDList.open();

        // 1e300 written in full: a 1 followed by one hundred groups of three zeros.
        const QString full = "1" + QString(",000").repeated(100);
        for (Dataset *list : {&m().TAlst, &m().TSlst, &m().Tdtail, &m().TpSlst, &m().qDList}) {
            QVERIFY(list->recordCount() >= 1);
            for (int recNo = 0; recNo < list->recordCount(); ++recNo) {
                for (int field = 0; field < list->fieldCount(); ++field) {
                    const QString name = list->fieldName(field);
                    QString text;
                    try {
                        text = list->displayTextOf(recNo, field);
                    } catch (const std::exception &error) {
                        QFAIL(qPrintable(list->name() + " " + name + ": " + error.what()));
                    }
                    // Only fields that hold the huge value itself and have a display format are
                    // compared in full; computed fields are checked after the loop.
                    if (huge.contains(name) && !list->displayFormat(name).isEmpty() && list->valueOf(recNo, field) == 1e300)
                        QVERIFY2(text == full, qPrintable(list->name() + " " + name + ": " + text.left(20)));
                }
            }
        }
        // 2 × 1e300 on the first line item; TCST31 adds three unit prices of 1e300.
        QCOMPARE(m().TSlst.asString("PCST22"), "2" + QString(",000").repeated(100));
        QCOMPARE(m().TSlst.displayText("TCST31"), "3" + QString(",000").repeated(100));
        m().TSlst.next();
        // 1e300 × 1e300 overflows a double to infinity, which shows as INF instead of throwing.
        QCOMPARE(m().TSlst.asString("PCST22"), QStringLiteral("INF"));
        m().TSlst.next();
        QCOMPARE(m().TSlst.asString("PCST22"), full); // a subtotal row shows its stored amount
        m().Tdtail.last();
        // The last breakdown row has quantity -2.
        QCOMPARE(m().Tdtail.asString("PCST22"), "-2" + QString(",000").repeated(100));
    }

    // The grids show the digits a person reads, not the binary tail of the product.
    void displayFormatsRoundTheDecimalDigits()
    {
        db->insertRow({{"ABFS", "X"}, {"TAG", "N"}, {"ICD1", 4}, {"ICD2", 5}, {"ICD3", 6}, {"INO", 1},
                       {"PCST11", 16917236612.349998}});
        m().Tdtail.setCommandText(Breakdown, {4, 5, 6});
        m().Tdtail.open();
        // The breakdown list's format shows one decimal, so the stored double reads .3.
        QCOMPARE(m().Tdtail.displayText("PCST11"), QStringLiteral("16,917,236,612.3"));
    }

    void displayFormats()
    {
        db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"INO", 3}, {"LCST11", 1234567.5}});
        openWorkItem();
        // LCST11 1234567.5 is shown rounded to the whole 1,234,568 by its format, while LCST22 = 3
        // × 1234567.5 = 3703702.5 is cut to 3,703,702.
        QCOMPARE(m().TSlst.displayText("LCST11"), QStringLiteral("1,234,568"));
        QCOMPARE(m().TSlst.displayText("LCST22"), QStringLiteral("3,703,702"));
        QCOMPARE(m().TSlst.displayText("SCST11"), QString()); // "#" shows no digit for 0
        QCOMPARE(m().TAlst.asString("rTg"), QStringLiteral("1"));
    }

    // What the lists show beyond their formats: no quantity on a subtotal or total row, a
    // material amount of 0 blank as the labour and expense amounts, and the
    // overview's unit prices grouped by thousands as the other lists' amounts.
    void listsShowTheirRowsAlike_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QVariantHash>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        // A line item's quantity is shown with all its decimals.
        const QVariantHash item{{"ACODE", 1}, {"ABFS", "S"}, {"INO", 5.215}, {"PCST11", 1000}, {"TAG", "N"}};
        const QVariantHash subtotal{{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "T"}, {"ICD1", 1}};
        // Labour 0.12 × 225000 = 27000 with no material or expense, so those two show blank.
        const QVariantHash detail{{"ABFS", "X"}, {"TAG", "N"}, {"ICD1", 4}, {"ICD2", 5}, {"ICD3", 6}, {"INO", 0.12},
                                  {"LCST11", 225000}};
        QTest::newRow("a line item's quantity") << "TSlst" << item << "INO" << "5.215";
        QTest::newRow("a line item without material")
            << "TSlst" << QVariantHash{{"ACODE", 1}, {"ABFS", "S"}, {"INO", 2}, {"LCST11", 10}, {"TAG", "D"}} << "PCST22"
            << "";
        QTest::newRow("a subtotal row's quantity") << "TSlst" << subtotal << "INO" << "";
        QTest::newRow("a work items' subtotal row's quantity")
            << "TAlst" << QVariantHash{{"ACODE", 2}, {"ABFS", "A"}, {"TAG", "T"}, {"ICD1", 1}, {"ODRF", 9}} << "INO" << "";
        QTest::newRow("a work item's quantity")
            << "TAlst" << QVariantHash{{"ACODE", 2}, {"ABFS", "A"}, {"TAG", "A"}, {"INO", 2}, {"ODRF", 9}} << "INO" << "2";
        QTest::newRow("a breakdown row without material") << "Tdtail" << detail << "PCST22" << "";
        QTest::newRow("its labour") << "Tdtail" << detail << "LCST22" << "27,000";
        QTest::newRow("its expense") << "Tdtail" << detail << "SCST22" << "";
        QVariantHash withMaterial = detail;
        withMaterial.insert("PCST11", 1000);
        // 0.12 × 1000 = 120, shown with the breakdown list's one decimal.
        QTest::newRow("a breakdown row's material") << "Tdtail" << withMaterial << "PCST22" << "120.0";
        QVariantHash supplied = detail;
        supplied.insert("RECV", 1000);
        QTest::newRow("supplied material") << "Tdtail" << supplied << "PCST22" << "지   급     ";
        QTest::newRow("an overview's unit price")
            << "qDList" << QVariantHash{{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "D"}, {"PCST11", 57120}} << "PCST11"
            << "57,120";
    }
    void listsShowTheirRowsAlike()
    {
        QFETCH(QString, list);
        QFETCH(QVariantHash, row);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        db->insertRow(row);
        Dataset *ds = nullptr;
        // Line items and work items need the work item's lists opened; the other lists are only
        // given their query here.
        if (list == "TSlst" || list == "TAlst") {
            openWorkItem();
            ds = list == "TSlst" ? &m().TSlst : &m().TAlst;
        } else if (list == "Tdtail") {
            m().Tdtail.setCommandText(Breakdown, {4, 5, 6});
            ds = &m().Tdtail;
        } else {
            m().qDList.setCommandText("select * from NDTAIL where TAG='D' and ABFS='S'");
            ds = &m().qDList;
        }
        // openWorkItem has already opened TSlst and TAlst; only the other lists still need
        // opening.
        if (!ds->isActive())
            ds->open();
        // The stored row is the last one: TAlst also holds init's work item at ODRF 1, ahead of
        // the one at ODRF 9.
        ds->last();
        // Both sides are trimmed because list texts are padded to a fixed width.
        QCOMPARE(ds->displayTextOf(ds->recNo(), ds->fieldIndex(field)).trimmed(), shown.trimmed());
    }

    void appendModeNumbersFromTheLastRow()
    {
        openWorkItem();
        Dataset &items = m().TSlst;
        items.insert();
        QCOMPARE(items.asInteger("ODRF"), 1); // 1 in an empty list
        items.setValue("NAME", "첫 행");
        items.post();
        items.insert();
        // Append mode numbers a new row one past the last row's ODRF.
        QCOMPARE(items.asInteger("ODRF"), 2);
        items.post();
        QCOMPARE(orders("ABFS='S'"), (QList<int>{1, 2}));
        // The posted row took ACODE 1, BCODE 0 and SCODE 0 from the node TSlst was opened on, with
        // ABFS 'S' and TAG 'N'.
        QSqlQuery row = m().SQLConect.select("select ACODE, BCODE, SCODE, ABFS, TAG, INO, PRT4, ICD3 from NDTAIL where ABFS='S'");
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.value(1).toInt(), 0);
        QCOMPARE(row.value(2).toInt(), 0);
        QCOMPARE(row.value(3).toString().trimmed(), QStringLiteral("S"));
        QCOMPARE(row.value(4).toString().trimmed(), QStringLiteral("N"));
        // INO, PRT4 and ICD3 are given values instead of being left null.
        QVERIFY(!row.value(5).isNull() && !row.value(6).isNull() && !row.value(7).isNull());
    }

    void insertModeOnAnEmptyListShiftsNothing()
    {
        // A row of another work item with ODRF 1, which the insert must not shift.
        db->insertRow({{"ACODE", 2}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", 1}});
        InsertMode = true;
        openWorkItem();
        m().TSlst.insert();
        QCOMPARE(m().TSlst.asInteger("ODRF"), 1);
        m().TSlst.post();
        QCOMPARE(orders("ABFS='S' and ACODE=2"), QList<int>{1});
    }

    void insertModeShiftsTheFollowingRowsOfItsNode()
    {
        db->insertRow({{"ACODE", 1}, {"BCODE", 1}, {"ABFS", "B"}, {"TAG", "B"}, {"ODRF", 1}});
        for (int odrf = 1; odrf <= 3; ++odrf)
            db->insertRow({{"ACODE", 1}, {"BCODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", odrf}});
        db->insertRow({{"ACODE", 1}, {"BCODE", 1}, {"ABFS", "S"}, {"TAG", "M"}, {"ODRF", 2}});  // labour row
        db->insertRow({{"ACODE", 1}, {"BCODE", 2}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", 2}});  // other group
        db->insertRow({{"ACODE", 2}, {"BCODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", 2}});  // other work item
        m().TAlst.open();
        m().TBlst.setCommandText("select * from NDTAIL where ABFS='B' and ACODE=? Order by ODRF", {1});
        m().TBlst.open();
        m().TSlst.setCommandText(NodeItems, {1, 1, 0});
        m().TSlst.open();
        InsertMode = true;
        // Record 1 is the row with ODRF 2; inserting before it takes that number.
        m().TSlst.setRecNo(1);
        m().TSlst.insert();
        QCOMPARE(m().TSlst.asInteger("ODRF"), 2);
        QCOMPARE(m().TSlst.asInteger("BCODE"), 1);
        m().TSlst.post();
        // In RID order: the three stored rows, of which 2 and 3 moved to 3 and 4, then the new row
        // at 2.
        QCOMPARE(orders("ABFS='S' and TAG<>'M' and ACODE=1 and BCODE=1"), (QList<int>{1, 3, 4, 2}));
        QCOMPARE(orders("TAG='M'"), QList<int>{2});
        // Rows of another group or another work item keep ODRF 2.
        QCOMPARE(orders("ABFS='S' and (ACODE=2 or BCODE=2)"), (QList<int>{2, 2}));
    }

    void aCancelledInsertTakesBackItsShift()
    {
        for (int odrf = 1; odrf <= 2; ++odrf)
            db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", odrf}});
        openWorkItem();
        InsertMode = true;
        m().TSlst.insert();
        // Cancelling the insert restores the numbers the insert had shifted.
        m().TSlst.cancel();
        QCOMPARE(orders("ABFS='S'"), (QList<int>{1, 2}));
    }

    void appendsWithoutARefreshEachComeLast()
    {
        openThreeItems();
        Dataset &items = m().TSlst;
        // Even with the first row current, append mode puts each new row after the last.
        items.first();
        for (const char *name : {"w", "x", "y", "z"}) {
            items.insert();
            items.setValue("NAME", name);
            items.post();
        }
        const QStringList expected{"a:1", "b:2", "c:3", "w:4", "x:5", "y:6", "z:7"};
        QCOMPARE(tableList(), expected);
        QCOMPARE(cachedList(), expected);
    }

    void insertsWithoutARefreshEachGoBeforeTheirOwnRow()
    {
        openThreeItems();
        InsertMode = true;
        Dataset &items = m().TSlst;
        items.setRecNo(2); // c
        items.insert();
        items.setValue("NAME", "x");
        items.post();
        // x takes c's number 3 and c moves to 4.
        QCOMPARE(cachedList(), (QStringList{"a:1", "b:2", "x:3", "c:4"}));
        items.setRecNo(1); // b
        items.insert();
        items.setValue("NAME", "y");
        items.post();
        const QStringList expected{"a:1", "y:2", "b:3", "x:4", "c:5"};
        QCOMPARE(tableList(), expected);
        QCOMPARE(cachedList(), expected);
        // A cancelled insert takes its shift back in the table and in the cache.
        items.setRecNo(0);
        items.insert();
        // While the insert is pending, the cache shows every existing row moved up by one, without
        // the new row itself.
        QCOMPARE(cachedList(), (QStringList{"a:2", "y:3", "b:4", "x:5", "c:6"}));
        items.cancel();
        QCOMPARE(tableList(), expected);
        QCOMPARE(cachedList(), expected);
    }

    // The engine refuses the first post of an inserted row; the retry still makes room.
    void aRefusedInsertRetriedKeepsItsPlace()
    {
        // The exception and the trigger are each committed before use, so the trigger is in force
        // when the row is posted.
        m().SQLConect.execute("CREATE EXCEPTION REFUSED 'refused by the test'");
        QVERIFY(m().SQLConect.commit());
        m().SQLConect.execute("CREATE TRIGGER REFUSE_NAMED FOR NDTAIL BEFORE INSERT AS BEGIN "
                              "IF (NEW.NAME = '거부') THEN EXCEPTION REFUSED; END");
        QVERIFY(m().SQLConect.commit());
        for (int odrf = 1; odrf <= 2; ++odrf)
            db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", odrf}, {"NAME", odrf == 1 ? "first" : "second"}});
        openWorkItem();
        InsertMode = true;
        Dataset &items = m().TSlst;
        items.setRecNo(1);
        items.insert();
        items.setValue("NAME", "거부");
        // The refused post leaves the dataset in Insert state, so the row can be corrected and
        // posted again.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, items.post());
        QCOMPARE(items.state(), DatasetState::Insert);
        items.setValue("NAME", "new");
        items.post();
        // second moved to 3 only once, though the insert was posted twice.
        const QStringList expected{"first:1", "new:2", "second:3"};
        QCOMPARE(tableList(), expected);
        QCOMPARE(cachedList(), expected);
    }

    void breakdownInsertStaysInsideItsKey()
    {
        // A unit-price line item of work item 1 with key (7, 8, 9), open in TSlst beside the
        // breakdown.
        db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "D"}, {"ICD1", 7}, {"ICD2", 8}, {"ICD3", 9}, {"ODRF", 1}});
        for (int odrf = 1; odrf <= 2; ++odrf) {
            db->insertRow({{"ABFS", "X"}, {"TAG", "N"}, {"ICD1", 7}, {"ICD2", 8}, {"ICD3", 9}, {"ODRF", odrf}});
            // Rows of the neighbouring key (7, 8, 10) with the same ODRF values, which the insert
            // must leave alone.
            db->insertRow({{"ABFS", "X"}, {"TAG", "N"}, {"ICD1", 7}, {"ICD2", 8}, {"ICD3", 10}, {"ODRF", odrf}});
        }
        openWorkItem();
        m().Tdtail.setCommandText(Breakdown, {7, 8, 9});
        m().Tdtail.open();
        InsertMode = true;
        m().Tdtail.first();
        m().Tdtail.insert();
        // The new row takes the first row's ODRF 1, MVE 'F', its key's ICD3 9 and no work item
        // code.
        QCOMPARE(m().Tdtail.asInteger("ODRF"), 1);
        QCOMPARE(m().Tdtail.asString("MVE"), QStringLiteral("F"));
        QCOMPARE(m().Tdtail.asInteger("ICD3"), 9);
        QCOMPARE(m().Tdtail.asInteger("ACODE"), 0);
        m().Tdtail.post();
        // In RID order: the two stored rows moved to 2 and 3, then the new row at 1.
        QCOMPARE(orders("ABFS='X' and ICD3=9"), (QList<int>{2, 3, 1}));
        QCOMPARE(orders("ABFS='X' and ICD3=10"), (QList<int>{1, 2}));
    }

    void deletedUnitPriceItemsAreQueued()
    {
        db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "D"}, {"ICD1", 7}, {"ICD2", 8}, {"ICD3", 9}, {"ODRF", 1}});
        db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ICD1", 1}, {"ICD2", 1}, {"ICD3", 1}, {"ODRF", 2}});
        openWorkItem();
        // Two deletes remove both line items, each acting on the row current after the one before.
        m().TSlst.deleteRecord();
        m().TSlst.deleteRecord();
        QVERIFY(m().TSlst.isEmpty());
        QCOMPARE(db->scalar("select count(*) from NDTAIL where ABFS='S'").toInt(), 0);
        m().qDgdel.open();
        // Only the TAG 'D' row is queued, carrying its ICD1 7 and ICD3 9; the TAG 'N' row is not.
        QCOMPARE(m().qDgdel.recordCount(), 1);
        QCOMPARE(m().qDgdel.value(0).toInt(), 7);
        QCOMPARE(m().qDgdel.value(2).toInt(), 9);
    }

    void exportCursorShowsTheLineAmounts()
    {
        db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"INO", -2}, {"LCST11", 1000.5}, {"RECV", 7}, {"ODRF", 1}});
        Dataset &rows = m().TpSlst;
        rows.setCommandText("select * from NDTAIL where ABFS='S' Order by ODRF");
        rows.open();
        QCOMPARE(rows.asDouble("LCST22"), -2001.0);
        // RECV 7 marks the material as supplied, as in the grids.
        QCOMPARE(rows.asString("PCST22"), SuppliedMaterialText);
        QCOMPARE(rows.displayText("RECV"), QStringLiteral("7"));
        // The export cursor has no mark field and no formula-value field.
        QCOMPARE(rows.fieldIndex("rTg"), -1);
        QCOMPARE(rows.fieldIndex("NoCal"), -1);
    }

    void unitPriceListTotal()
    {
        db->insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "D"}, {"PCST11", 1.5}, {"LCST11", 2}, {"SCST11", 3.25}});
        m().qDList.open();
        // mToTAL adds the three unit prices: 1.5 + 2 + 3.25 = 6.75.
        QCOMPARE(m().qDList.asDouble("mToTAL"), 6.75);
    }
};

VEK_TEST(TestDataModule)
#include "tst_DataModule.moc"
