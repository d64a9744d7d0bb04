// Times the dataset class and the data module's rules against the same work done with raw
// prepared statements in one transaction on the same database: opening and refreshing a
// 5,000-row line-item list, posting 5,000 edited rows, and the order shift of the insert rule.

#include "BenchTiming.h"
#include "EstimateGenerator.h"
#include "RawStatements.h"

#include "core/DataModule.h"
#include "core/SqlRoutines.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace vek;

namespace {

// The raw side's read of the big list: the line items under codes 1, 1, 1 without TAG 'M', in ODRF
// order. Node supplies those three codes.
const QString NodeItems = QStringLiteral(
    "select * from NDTAIL where ABFS='S' and TAG<>'M' and ACODE=? and BCODE=? and SCODE=? Order by ODRF");
const QVariantList Node = {1, 1, 1};

void RawReadList(QSqlDatabase db, int times)
{
    for (int t = 0; t < times; ++t) {
        // Each pass prepares a fresh query, so two passes cost two prepares and two reads,
        // matching the dataset side's open and refresh.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        Check(query.prepare(NodeItems), "prepare");
        for (int i = 0; i < Node.size(); ++i)
            query.bindValue(i, Node.at(i));
        Check(query.exec(), "select");
        ReadRows(query);
    }
}

// The five amount columns of each row by one prepared update, in one transaction.
void RawPost(QSqlDatabase db, const std::vector<QVariant> &keys)
{
    Check(db.transaction(), "transaction");
    QSqlQuery update(db);
    Check(update.prepare("update NDTAIL set INO=?,PCST12=?,LCST12=?,SCST12=?,CSTTAL=? where RID=?"), "prepare");
    // Quantity rises by 0.25 per row, so each row gets different values. The first row gets 1.25,
    // 12.5, 25, 37.5 and 75, and the last figure is the sum of the three amounts.
    double quantity = 1;
    for (const QVariant &key : keys) {
        quantity += 0.25;
        const QVariantList values = {quantity, quantity * 10, quantity * 20, quantity * 30, quantity * 60, key};
        for (int i = 0; i < values.size(); ++i)
            update.bindValue(i, values.at(i));
        Check(update.exec(), "update");
    }
    update.finish();
    Check(db.commit(), "commit");
}

void RawShift(QSqlDatabase db, int first)
{
    Check(db.transaction(), "transaction");
    QSqlQuery shift(db);
    Check(shift.prepare("UpDate NDTAIL Set ODRF=ODRF+1 where ODRF>=? and ABFS='S' and TAG<>'M' and ACODE=? and "
                        "BCODE=? and SCODE=?"),
          "prepare");
    const QVariantList values = {first, 1, 1, 1};
    for (int i = 0; i < values.size(); ++i)
        shift.bindValue(i, values.at(i));
    Check(shift.exec(), "shift");
    shift.finish();
    Check(db.commit(), "commit");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SizeReport report;
    for (const int size : BenchSizes(argc, argv)) {
        GeneratedEstimate estimate(EstimateShape::times(size));
        TdMf &module = estimate.module;
        QSqlDatabase db = estimate.database();

        Dataset &items = estimate.OpenBigList();
        const int rows = items.recordCount();
        // The keys are collected before any timing, so the raw post never walks the dataset.
        std::vector<QVariant> keys;
        for (items.first(); !items.eof(); items.next())
            keys.push_back(items.value("RID"));

        const auto openTwice = [&] {
            items.open();
            items.refresh();
        };
        report.compare("open and refresh the big list", size, rows, openTwice, [&] { RawReadList(db, 2); });

        const auto postAll = [&] {
            // All the posts share one transaction, as RawPost's updates do.
            WorkTransaction command(module.SQLConect);
            for (items.first(); !items.eof(); items.next()) {
                items.edit();
                items.setValue("INO", items.asDouble("INO") + 0.25);
                items.post();
            }
            command.commit();
        };
        report.compare("post every row of the big list", size, rows, postAll, [&] { RawPost(db, keys); });

        // The list is ordered by ODRF, so its first row holds the smallest order, and shifting
        // from it moves every row of the list. Each run raises all of them by 1, so later runs
        // with the same first still cover every row.
        items.first();
        const int first = items.asInteger("ODRF");
        report.compare("shift the order of the big list", size, rows, [&] { ShiftItemOrder(first); },
                       [&] { RawShift(db, first); });
    }
    return 0;
}
