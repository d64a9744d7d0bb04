// Times the whole-estimate recalculation against the same reads and writes done with raw
// prepared statements in one transaction on the same generated estimate: every unit-price
// item from its breakdown, every rate row of the line items, every small group, middle
// group and work item from the rows below, with their subtotal rows.

#include "BenchTiming.h"
#include "EstimateGenerator.h"
#include "RawStatements.h"

#include "core/Recalc.h"

#include <QApplication>
#include <QStringList>
#include <QSqlQuery>

#include <array>
#include <cstdio>
#include <vector>

using namespace vek;

namespace {

using Row = RawStatements::Row;

// The recalculation written with plain prepared statements: rows read into memory, the
// same sums in fixed point, each changed row written back by its key.
class RawRecalculation : RawStatements {
public:
    explicit RawRecalculation(QSqlDatabase db) : RawStatements(db) {}

    RollupSums run()
    {
        // The reads and writes all happen inside one transaction, which commits at the end.
        Check(database().transaction(), "transaction");
        // Unit-price items go first because their D rows are members of the line-item rate rows.
        // The rates must be written before any group sums read PCST12 through SCST12.
        refreshUnitPriceItems();
        refreshItemRateRows();
        // A work item with SUB 1 is summed from its middle groups; any other is summed from its
        // own line items, with BCODE and SCODE 0.
        for (const Row &item : select("select RID,INO,ACODE,SUB from NDTAIL where ABFS='A' and TAG='A' Order by ODRF", {})) {
            const int a = item[2].toInt();
            store(item, item[3].toInt() == 1 ? middleGroups(a) : itemGroup(a, 0, 0));
        }
        // The top-level list is walked last, after every work item row holds its new amounts; its
        // rows tagged E are left out.
        const RollupSums totals = groupList("select RID,TAG,ICD1,PCST12,LCST12,SCST12,CSTTAL from NDTAIL where "
                                            "ABFS='A' and TAG<>'E' Order by ODRF",
                                            {});
        clear();
        Check(database().commit(), "commit");
        return totals;
    }

private:
    // The nine rate sums of slot n over the members the clauses pick; the three amounts.
    std::array<double, 3> rateAmounts(int n, const QString &members, const QVariantList &params)
    {
        QStringList sums;
        // Nine sums, rate outer and price inner: s[0] to s[2] are the three prices times PRTn and
        // make amounts[0]. For n = 2, the first is sum(iNO*PCST11*PRT2).
        for (const char *rate : {"PRT", "LRT", "SRT"})
            for (const char *price : {"PCST11", "LCST11", "SCST11"})
                sums.append(QStringLiteral("sum(iNO*%1*%2%3)").arg(QLatin1String(price), QLatin1String(rate)).arg(n));
        // Members must share the rate row's three rates in slot n. params therefore starts with
        // those three rates, followed by whatever the members clause binds. An aggregate with no
        // grouping yields one row, so front() has a row to read.
        const Row s = select(QStringLiteral("select %1 FROM NDTAIL where PRT%2=? and LRT%2=? and SRT%2=?")
                                     .arg(sums.join(u','))
                                     .arg(n)
                                 + members,
                             params)
                          .front();
        std::array<double, 3> amounts;
        for (int k = 0; k < 3; ++k)
            amounts[k] = double(Currency::truncOf(s[3 * k].toDouble() + s[3 * k + 1].toDouble() + s[3 * k + 2].toDouble()));
        return amounts;
    }
    void writeRate(const QVariant &rid, const std::array<double, 3> &a)
    {
        // Each amount goes to both the 11 and 12 columns, and CSTTAL gets their sum.
        exec("update NDTAIL set PCST11=?,PCST12=?,LCST11=?,LCST12=?,SCST11=?,SCST12=?,CSTTAL=? where RID=?",
             {a[0], a[0], a[1], a[1], a[2], a[2], a[0] + a[1] + a[2], rid});
    }
    static QVariantList slotRates(const Row &row, int first, int n)
    {
        // The four slots' rates sit in consecutive triples from first. With first 7 and n 2, this
        // reads indexes 10 to 12, which are PRT2, LRT2 and SRT2 in the breakdown select.
        return {row[first + 3 * (n - 1)], row[first + 3 * (n - 1) + 1], row[first + 3 * (n - 1) + 2]};
    }

    void refreshUnitPriceItems()
    {
        const QString rates = "PRT1,LRT1,SRT1,PRT2,LRT2,SRT2,PRT3,LRT3,SRT3,PRT4,LRT4,SRT4";
        // Each distinct ICD1/ICD2/ICD3 key of the unit-price rows is refreshed once, with all its
        // D rows.
        for (const Row &key : select("Select ICD1,ICD2,ICD3 from NDTAIL where TAG='D' and ABFS='S' "
                                     "Group by ICD1,ICD2,ICD3 Order by ICD1,ICD2,ICD3",
                                     {})) {
            const QVariantList k{key[0], key[1], key[2]};
            RollupSums sums;
            // Rows are copied so a rate row's fresh amounts can be patched in before they are
            // summed.
            for (Row row : select("select RID,TAG,NORT,RECV,PCST12,LCST12,SCST12," + rates
                                      + " from NDTAIL where ABFS='X' and ICD1=? and ICD2=? and ICD3=? Order by ODRF",
                                  k)) {
                const int n = row[2].toInt();
                // A rate row with a slot from 1 to 4 is recomputed from the non-R breakdown rows
                // of the same key. Any other slot number keeps its stored amounts.
                if (row[1].toString() == "R" && n >= 1 && n <= 4) {
                    const auto a = rateAmounts(n, " and TAG<>'R' and ABFS='X' and ICD1=? and ICD2=? and ICD3=?",
                                               slotRates(row, 7, n) + k);
                    writeRate(row[0], a);
                    row[4] = a[0];
                    row[5] = a[1];
                    row[6] = a[2];
                }
                // Material counts only rows whose RECV is 0; labour and expense count every row.
                if (row[3].toDouble() == 0)
                    sums.material = AddRounded(sums.material, row[4].toDouble());
                sums.labour = AddRounded(sums.labour, row[5].toDouble());
                sums.expense = AddRounded(sums.expense, row[6].toDouble());
            }
            const double p = double(sums.material.trunc());
            const double l = double(sums.labour.trunc());
            const double s = double(sums.expense.trunc());
            // Every ? binds on its own, so p, l and s are repeated for each use, followed by the
            // three keys.
            exec("update NDTAIL set PCST11=?,LCST11=?,SCST11=?,PCST12=INO*?,LCST12=INO*?,SCST12=INO*?,"
                 "CSTTAL=INO*?+INO*?+INO*? where TAG='D' and ABFS='S' and ICD1=? and ICD2=? and ICD3=?",
                 QVariantList{p, l, s, p, l, s, p, l, s} + k);
        }
    }

    void refreshItemRateRows()
    {
        for (const Row &row : select("select RID,NORT,ACODE,BCODE,SCODE,PRT1,LRT1,SRT1,PRT2,LRT2,SRT2,PRT3,LRT3,SRT3,"
                                     "PRT4,LRT4,SRT4 from NDTAIL where ABFS='S' and TAG='R' Order by ODRF",
                                     {})) {
            const int n = row[1].toInt();
            // A slot outside 1 to 4 leaves the rate row unchanged.
            if (n < 1 || n > 4)
                continue;
            // Members are the P, L, C, N and D rows of the rate row's own group; R rows are
            // excluded so rates never sum each other.
            writeRate(row[0], rateAmounts(n, " and TAG in ('P','L','C','N','D') and ABFS='S' and ACODE=? and BCODE=? and SCODE=?",
                                          slotRates(row, 5, n) + QVariantList{row[2], row[3], row[4]}));
        }
    }

    // Walks rows (RID, TAG, ICD1 and the four amounts) with the subtotal walk and writes
    // the subtotal rows back.
    RollupSums walk(const std::vector<Row> &rows, WalkTotals totals)
    {
        std::vector<SubtotalWalkRow> walked;
        // Columns 1 to 6 are TAG, ICD1 and the four amounts; column 0, the RID, is kept only for
        // the write-back.
        for (const Row &row : rows)
            walked.push_back({row[1].toString(), row[2].toInt(), row[3].toDouble(), row[4].toDouble(),
                              row[5].toDouble(), row[6].toDouble()});
        RollupSums sums = SubtotalWalk(walked, totals);
        // emptyList lets store() leave a group without rows holding its own amounts.
        sums.emptyList = rows.empty();
        // Only rows tagged SubtotalTag are written back, with the values walked holds after
        // SubtotalWalk.
        for (size_t i = 0; i < rows.size(); ++i)
            if (walked[i].tag == SubtotalTag)
                exec("update NDTAIL set PCST12=?,LCST12=?,SCST12=?,CSTTAL=? where RID=?",
                     {walked[i].material, walked[i].labour, walked[i].expense, walked[i].total, rows[i][0]});
        return sums;
    }
    RollupSums groupList(const QString &sql, const QVariantList &params)
    {
        const RollupSums sums = walk(select(sql, params), WalkTotals::Summed);
        // Each of the four sums passes through WholeUnits; emptyList is carried over.
        return {WholeUnits(sums.material), WholeUnits(sums.labour), WholeUnits(sums.expense), WholeUnits(sums.total),
                sums.emptyList};
    }
    RollupSums itemGroup(int a, int b, int f)
    {
        const QVariantList keys{a, b, f};
        // The walk only writes the subtotal rows; apart from whether the list was empty, its sums
        // are discarded.
        const bool empty = walk(select("select RID,TAG,ICD1,PCST12,LCST12,SCST12,CSTTAL from NDTAIL where ABFS='S' "
                                       "and TAG<>'M' and ACODE=? and BCODE=? and SCODE=? Order by ODRF",
                                       keys),
                                WalkTotals::FromParts)
                               .emptyList;
        // The group's sums come straight from the P, L, C, N, D and R rows, so subtotal rows are
        // not counted twice.
        const Row s = select("select sum(PCST12),sum(LCST12), sum(SCST12) FROM NDTAIL where ABFS='S' and "
                             "TAG in ('P','L','C','N','D','R') and ACODE=? and BCODE=? and SCODE=?",
                             keys)
                          .front();
        RollupSums sums{Currency::fromDouble(double(Currency::truncOf(s[0].toDouble()))),
                        Currency::fromDouble(double(Currency::truncOf(s[1].toDouble()))),
                        Currency::fromDouble(double(Currency::truncOf(s[2].toDouble()))),
                        {},
                        empty};
        // The total is the sum of the three truncated parts.
        sums.total = sums.material + sums.labour + sums.expense;
        return sums;
    }
    // A group row (RID, INO first) from the sums of its rows; one without rows keeps its own.
    void store(const Row &group, const RollupSums &sums)
    {
        if (sums.emptyList)
            return;
        // Unit columns take the sums and amount columns take INO times them. With INO 2 and
        // material 1000, PCST11 is 1000 and PCST12 is 2000.
        const double q = group[1].toDouble();
        const double p = sums.material.toDouble();
        const double l = sums.labour.toDouble();
        const double s = sums.expense.toDouble();
        exec("update NDTAIL set PCST11=?,PCST12=?,LCST11=?,LCST12=?,SCST11=?,SCST12=?,CSTTAL=? where RID=?",
             {p, q * p, l, q * l, s, q * s, q * sums.total.toDouble(), group[0]});
    }
    RollupSums smallGroups(int a, int b)
    {
        for (const Row &group : select("select RID,INO,SCODE from NDTAIL where ABFS='F' and TAG='F' and ACODE=? and "
                                       "BCODE=? Order by ODRF",
                                       {a, b}))
            store(group, itemGroup(a, b, group[2].toInt()));
        return groupList("select RID,TAG,ICD1,PCST12,LCST12,SCST12,CSTTAL from NDTAIL where ABFS='F' and TAG<>'E' "
                         "and ACODE=? and BCODE=? Order by ODRF",
                         {a, b});
    }
    RollupSums middleGroups(int a)
    {
        for (const Row &group :
             select("select RID,INO,BCODE,SUB from NDTAIL where ABFS='B' and TAG='B' and ACODE=? Order by ODRF", {a})) {
            const int b = group[2].toInt();
            // A middle group with SUB 1 sums its small groups; otherwise it sums its own line
            // items, with SCODE 0.
            store(group, group[3].toInt() == 1 ? smallGroups(a, b) : itemGroup(a, b, 0));
        }
        return groupList("select RID,TAG,ICD1,PCST12,LCST12,SCST12,CSTTAL from NDTAIL where ABFS='B' and TAG<>'E' "
                         "and ACODE=? Order by ODRF",
                         {a});
    }

};

} // namespace

int main(int argc, char **argv)
{
    // The recalculation shows its wait message: a screen it needs, not a real one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QApplication must exist before the recalculation can show its wait message.
    QApplication app(argc, argv);
    SizeReport report;
    for (const int size : BenchSizes(argc, argv)) {
        GeneratedEstimate estimate(EstimateShape::times(size));
        // The raw recalculation works on the same generated database as RecalcWholeEstimate.
        RawRecalculation raw(estimate.database());
        RollupSums ours;
        RollupSums plain;
        // Both recalculations are timed on the same estimate and row count.
        report.compare("recalculate the whole estimate", size, estimate.rows(), [&] { ours = RecalcWholeEstimate(); },
                       [&] { plain = raw.run(); });
        // Only the total and material sums are compared between the two runs.
        Check(ours.total == plain.total && ours.material == plain.material, "the same totals");
        std::printf("total %s\n", qPrintable(ours.total.toText()));
    }
    return 0;
}
