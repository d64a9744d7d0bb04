/*
 * Runs the list of line items (ABFS 'S') under the open node, on the data module's TSlst. Open
 * selects the node's rows other than TAG 'M', empties DGADEL and records hadRows_. RecalcList
 * reprices the unit-price and rate rows, sets the subtotal rows and builds the footer. CloseList
 * stores that footer into the current row of the open level's list. Finish calls DeleteDetailRows
 * for each DGADEL key that no 'D' row uses any more. A move cuts the marked rows to the move file
 * and pastes the file before a row; moveState_ records the step in between so that RescueMove can
 * end it.
 */
#include "core/LineItemList.h"

#include "core/DataModule.h"
#include "core/DocumentError.h"
#include "core/EstimateColumns.h"
#include "core/MoveFile.h"
#include "core/ProgramState.h"
#include "core/RatePlace.h"
#include "core/Recalc.h"
#include "core/SqlRoutines.h"

namespace vek {

namespace {

const QString UnitPriceTag = QStringLiteral("D");
const QString RateTag = QStringLiteral("R");
// The kinds whose amounts make the footer and the parent's sums, as RecalcItemGroup
// sums them: subtotal rows and rows left out ('E') are not among them.
const QStringList FooterKinds = {"P", "L", "C", "N", "D", "R"};

int Order(const Dataset &rows)
{
    return rows.asInteger("ODRF");
}

// The current row of the open level's list, which the line items belong to.
Dataset &ParentRow()
{
    switch (OpenListLevel()) {
    case 0: return dMf->TAlst;
    case 1: return dMf->TBlst;
    default: return dMf->TFlst;
    }
}


void SetAmounts(Dataset &rows, const SubtotalWalkRow &amounts)
{
    rows.setValue("PCST12", amounts.material);
    rows.setValue("LCST12", amounts.labour);
    rows.setValue("SCST12", amounts.expense);
    rows.setValue("CSTTAL", amounts.total);
}

// Doubles are compared exactly, so the subtotal pass posts a row only when one of its four amounts
// differs.
bool SameAmounts(const Dataset &rows, const SubtotalWalkRow &amounts)
{
    return rows.asDouble("PCST12") == amounts.material && rows.asDouble("LCST12") == amounts.labour
           && rows.asDouble("SCST12") == amounts.expense && rows.asDouble("CSTTAL") == amounts.total;
}

} // namespace

LineItemList::LineItemList() : RowList(ShiftItemOrder) {}

Dataset &LineItemList::rows() const
{
    return dMf->TSlst;
}

void LineItemList::Open()
{
    const NodeFilter node = OpenNodeFilter();
    Dataset &ds = rows();
    ds.close();
    // The 'M' rows share ABFS 'S' but are kept out of the list; ReleaseDependents deletes them and
    // the ODRF shifts skip them.
    ds.setCommandText(QStringLiteral("select * from NDTAIL where ABFS='S' and TAG<>'M'") + node.clauses
                          + QStringLiteral(" Order by ODRF"),
                      node.keys);
    ds.open();
    // Any row counts here, 'E' rows included, unlike in the group lists.
    hadRows_ = !isEmpty();
    moveState_ = NoMove;
    // DGADEL starts empty on each open, so Finish reads only what was written to it after this
    // open.
    RunTempSql(true, QStringLiteral("Delete from DGADEL"));
    CommitWork();
}

void LineItemList::Finish()
{
    PostEdit(rows());
    WorkTransaction command(dMf->SQLConect);
    Dataset &keys = dMf->qDgdel;
    keys.close();
    // The grouping yields each key once, so a key written several times is checked and deleted
    // only once.
    keys.setCommandText(
        QStringLiteral("select Icd1, Icd2, Icd3 from Dgadel group by Icd1, Icd2, Icd3 order by Icd1, Icd2, Icd3"));
    keys.open();
    for (keys.first(); !keys.eof(); keys.next()) {
        const QVariantList key{keys.value(0), keys.value(1), keys.value(2)};
        RunTempSql(false,
                   QStringLiteral("select Count(*) from NDTAIL where %1 and TAG='D' and ICD1=? and ICD2=? and ICD3=?")
                       .arg(KeyedLevel('S')),
                   key);
        const int users = dMf->sQTmp.value(0).toInt();
        dMf->sQTmp.close();
        // Only a key that no 'D' row at KeyedLevel('S') uses any more loses its detail rows.
        if (users == 0)
            DeleteDetailRows(key.at(0).toInt(), key.at(1).toInt(), key.at(2).toInt());
    }
    keys.close();
    command.commit();
}

RollupSums LineItemList::RecalcList()
{
    PostEdit(rows());
    Dataset &ds = rows();
    std::vector<SubtotalWalkRow> walk;
    walk.reserve(size_t(ds.recordCount()));
    RollupSums footer;
    QuietWalk quiet(ds);
    RunCommandOnRows(rows(), [&] {
        // The rate rows of the list are priced from one read of its rows, which follows
        // the unit-price items repriced on the way.
        ItemRateSums rateSums;
        for (ds.first(); !ds.eof(); ds.next()) {
            const QString tag = ds.asString("TAG");
            // A unit-price row is repriced before its amounts go into walk and the footer, so both
            // take its figures after repricing. rateSums hears of it before any later rate row is
            // refreshed.
            if (tag == UnitPriceTag) {
                RecalcUnitPriceRow();
                rateSums.repriced(ds);
            } else if (tag == RateTag) {
                // A rate row is refreshed from rateSums as it stands at this point of the pass, so
                // only the unit-price rows above it have been repriced.
                RefreshItemRateRow(ds, rateSums);
            }
            walk.push_back({tag, ds.asInteger("ICD1"), ds.asDouble("PCST12"), ds.asDouble("LCST12"),
                            ds.asDouble("SCST12"), ds.asDouble("CSTTAL")});
            if (FooterKinds.contains(tag)) {
                footer.material = AddRounded(footer.material, ds.asDouble("PCST12"));
                footer.labour = AddRounded(footer.labour, ds.asDouble("LCST12"));
                footer.expense = AddRounded(footer.expense, ds.asDouble("SCST12"));
            }
        }
        // The subtotal rows take their sums as the roll-ups of the groups give them.
        SubtotalWalk(walk, WalkTotals::FromParts);
        // walk holds one entry per row in the same order, so walk[i] is the row this second pass
        // stands on. Only subtotal rows whose amounts differ are edited.
        size_t i = 0;
        for (ds.first(); !ds.eof(); ds.next(), ++i) {
            if (walk[i].tag != SubtotalTag || SameAmounts(ds, walk[i]))
                continue;
            ds.edit();
            SetAmounts(ds, walk[i]);
            ds.post();
        }
    });
    // Each part is cut to whole units before SumOfParts takes the total. emptyList is true when
    // the list had no rows at all.
    footer_ = {WholeUnits(footer.material), WholeUnits(footer.labour), WholeUnits(footer.expense), {}, walk.empty()};
    footer_.total = SumOfParts(footer_);
    return footer_;
}

void LineItemList::RecalcUnitPriceRow()
{
    Dataset &ds = rows();
    // The row's ICD1, ICD2 and ICD3 select the rows at KeyedLevel('X'). Their three sums, each cut
    // by Currency::truncOf, become the row's PCST11, LCST11 and SCST11.
    RunTempSql(false,
               QStringLiteral("select sum(PCST12),sum(LCST12), sum(SCST12) from NDTAIL where %1 and ICD1=? and "
                              "ICD2=? and ICD3=?")
                   .arg(KeyedLevel('X')),
               {ds.value("ICD1"), ds.value("ICD2"), ds.value("ICD3")});
    const Dataset &sums = dMf->sQTmp;
    const double material = double(Currency::truncOf(sums.value(0).toDouble()));
    const double labour = double(Currency::truncOf(sums.value(1).toDouble()));
    const double expense = double(Currency::truncOf(sums.value(2).toDouble()));
    dMf->sQTmp.close();
    ds.edit();
    ds.setValue("PCST11", material);
    ds.setValue("LCST11", labour);
    ds.setValue("SCST11", expense);
    ds.post();
}

void LineItemList::RecalcRateRowAmounts(int n)
{
    if (n >= 1 && n <= 4)
        RefreshItemRateRow(rows());
}

void LineItemList::InsertOrdinaryRow(const QString &name, const QString &spec, const QString &unit, int order)
{
    InsertItemRow(name, spec, unit, QStringLiteral("N"), order);
}

void LineItemList::InsertItemRow(const QString &name, const QString &spec, const QString &unit, const QString &kind,
                                 int order)
{
    // OpenNodeKeys gives ACODE, BCODE and SCODE in that order. Other rows' ODRF are not shifted
    // here, and the insert is committed at once.
    const QVariantList keys = OpenNodeKeys();
    InsertEstimateRow(dMf->SQLConect, EstimateRowValues({{"ACODE", keys.at(0)},
                                                         {"BCODE", keys.at(1)},
                                                         {"SCODE", keys.at(2)},
                                                         {"NAME", name},
                                                         {"STAN", spec},
                                                         {"UNIT", unit},
                                                         {"TAG", kind},
                                                         {"ABFS", "S"},
                                                         {"MVE", "F"},
                                                         {"ODRF", order}}));
    CommitWork();
}

void LineItemList::ReleaseDependents(Dataset &row)
{
    const NodeFilter node = OpenNodeFilter();
    const QString tag = row.asString("TAG");
    // An 'L' row's 'M' rows are found by NoRT equal to its ICD3, and a 'P' row's by all three ICD
    // keys. A rate row is untied from its members instead, and other kinds release nothing. The
    // row's values are read, so this must run while the row still exists.
    if (tag == QLatin1String("L")) {
        RunTempSql(true,
                   QStringLiteral("Delete from  NDTAIL where ABFS='S' and TAG='M'") + node.clauses
                       + QStringLiteral(" and NoRT=?"),
                   node.keys + QVariantList{row.value("ICD3")});
        CommitWork();
    } else if (tag == QLatin1String("P")) {
        RunTempSql(true,
                   QStringLiteral("Delete from NDTAIL where ABFS='S' and TAG='M'") + node.clauses
                       + QStringLiteral(" and ICD1=? and ICD2=? and ICD3=?"),
                   node.keys + QVariantList{row.value("ICD1"), row.value("ICD2"), row.value("ICD3")});
        CommitWork();
    } else if (tag == RateTag) {
        const QVariantList keys = OpenNodeKeys();
        UntieRateMembers(RatePlace::Node(keys.at(0).toInt(), keys.at(1).toInt(), keys.at(2).toInt()), row);
    }
}

void LineItemList::CloseOrderGap(int order)
{
    const NodeFilter node = OpenNodeFilter();
    // Example: after the row at ODRF 3 of 5 goes, rows 4 and 5 become 3 and 4, and 'M' rows keep
    // their numbers. Nothing is committed here.
    RunTempSql(true,
               QStringLiteral("UpDate NDTAIL Set ODRF=ODRF-1 where ABFS='S' and TAG<>'M'") + node.clauses
                   + QStringLiteral(" and ODRF>?"),
               node.keys + QVariantList{order});
}

void LineItemList::Recompute()
{
    RecalcList();
}

void LineItemList::RenumberOrder()
{
    PostEdit(rows());
    if (isEmpty())
        return;
    Dataset &ds = rows();
    const int order = Order(ds);
    const int odrf = ds.fieldIndex("ODRF");
    const int mark = ds.fieldIndex("MVE");
    const int key = ds.fieldIndex("RID");
    // Only the numbers and marks change: the rows are not posted, so their amounts stay
    // as the table holds them.
    if (!RunCommandOnRows(rows(), [&] {
            for (int row = 0; row < ds.recordCount(); ++row) {
                if (ds.valueOf(row, odrf).toInt() == row + 1 && ds.valueOf(row, mark).toString() == QLatin1String("F"))
                    continue;
                RunTempSql(true, QStringLiteral("update NDTAIL set ODRF=?, MVE='F' where RID=?"),
                           {row + 1, ds.valueOf(row, key)});
            }
            CommitWork();
        }))
        return;
    ds.refresh();
    // GotoOrder looks up the number the current row held before the renumbering.
    GotoOrder(rows(), order);
    DataChanged = true;
}

bool LineItemList::ToggleSupplied()
{
    PostEdit(rows());
    Dataset &ds = rows();
    // Only 'N' and 'P' rows toggle. For other rows, or an empty list, nothing changes and false is
    // returned.
    if (isEmpty() || (ds.asString("TAG") != QLatin1String("N") && ds.asString("TAG") != QLatin1String("P")))
        return false;
    ds.edit();
    const double supplied = ds.asDouble("RECV");
    // The price moves between PCST11 and RECV. PCST11 1200 with RECV 0 becomes RECV 1200 and
    // PCST11 0, and a second toggle restores PCST11 1200. A row with both at 0 stays so but still
    // returns true.
    if (supplied != 0) {
        ds.setValue("PCST11", supplied);
        ds.setValue("RECV", 0.0);
    } else {
        ds.setValue("RECV", ds.asDouble("PCST11"));
        ds.setValue("PCST11", 0.0);
    }
    ds.post();
    RecalcList();
    DataChanged = true;
    return true;
}

void LineItemList::EndMoveWithoutMoving()
{
    PostEdit(rows());
    const NodeFilter node = OpenNodeFilter();
    RunCommandOnRows(rows(), [&] {
        // This update has no TAG condition, so the marks of 'M' rows of the node are cleared too.
        RunTempSql(true, QStringLiteral("UpDate NDTAIL Set MVE='F' where ABFS='S'") + node.clauses, node.keys);
        CommitWork();
    });
    rows().refresh();
    moveState_ = NoMove;
}

int LineItemList::Cut()
{
    PostEdit(rows());
    const NodeFilter node = OpenNodeFilter();
    // The block keeps its order: the marked rows go to the file as the list shows them.
    Dataset &marked = dMf->mvDtail;
    marked.close();
    marked.setCommandText(QStringLiteral("select * from NDTAIL where MVE='T' and ABFS='S'") + node.clauses
                              + QStringLiteral(" Order by ODRF"),
                          node.keys);
    marked.open();
    const QList<QVariantList> block = EstimateRowsOf(marked);
    marked.close();
    // The file is complete before any row goes: when it cannot be written nothing is cut.
    WriteMoveFile(block);
    // The file is written first. RenumberOrder inside this command then closes the gaps the cut
    // rows leave.
    if (!RunCommandOnRows(rows(), [&] {
            RunTempSql(true, QStringLiteral("Delete from NDTAIL where MVE='T' and ABFS='S'") + node.clauses, node.keys);
            CommitWork();
            rows().refresh();
            RenumberOrder();
        }))
        return 0;
    moveState_ = CutWaiting;
    InputKind = int(block.size());
    return int(block.size());
}

QList<QVariantList> LineItemList::ReadMoveBlock() const
{
    const QList<QVariantList> block = ReadMoveFile();
    const QStringList &columns = EstimateColumns();
    const int abfs = int(columns.indexOf("ABFS"));
    const QVariantList keys = OpenNodeKeys();
    for (const QVariantList &row : block) {
        // Each row must have ABFS 'S' and first three values equal to the open node's keys. One
        // foreign row rejects the whole block before anything is inserted; an empty block passes.
        const bool ours = row.at(abfs).toString() == QLatin1String("S") && row.at(0).toInt() == keys.at(0).toInt()
                          && row.at(1).toInt() == keys.at(1).toInt() && row.at(2).toInt() == keys.at(2).toInt();
        if (!ours)
            throw DocumentError(QStringLiteral(" 이동할 자료가 이 내역서의 자료가 아닙니다.\n%1").arg(MoveFilePath()));
    }
    return block;
}

int LineItemList::Paste()
{
    PostEdit(rows());
    const QList<QVariantList> block = ReadMoveBlock();
    // An emptied list numbers the block from 1, as every list.
    const int after = isEmpty() ? 0 : Order(rows()) - 1;
    return PasteBlock(block, after);
}

int LineItemList::PasteBlock(const QList<QVariantList> &block, int after)
{
    const NodeFilter node = OpenNodeFilter();
    const int count = int(block.size());
    const int odrf = int(EstimateColumns().indexOf("ODRF"));
    if (!RunCommandOnRows(rows(), [&] {
            if (count > 0) {
                // Example: after 3 with two rows. Rows from 4 up shift by 2, 'M' rows excepted,
                // and the block takes 4 and 5. An empty block shifts nothing.
                RunTempSql(true,
                           QStringLiteral("UpDate NDTAIL Set ODRF=ODRF+? where ODRF>? and ABFS='S' and TAG<>'M'")
                               + node.clauses,
                           QVariantList{count, after} + node.keys);
                CommitWork();
            }
            int order = after;
            for (QVariantList row : block) {
                row[odrf] = ++order;
                InsertEstimateRow(dMf->SQLConect, row);
            }
            CommitWork();
        }))
        return 0;
    rows().refresh();
    // The last pasted row becomes current, ODRF 5 in the example. An empty block goes to after +
    // 1, the row that was current for Paste.
    GotoOrder(rows(), after + std::max(count, 1));
    moveState_ = NoMove;
    RecalcList();
    DataChanged = true;
    return count;
}

void LineItemList::RescueMove()
{
    switch (moveState_) {
    case Marking:
        EndMoveWithoutMoving();
        break;
    case CutWaiting: {
        PostEdit(rows());
        const QList<QVariantList> block = ReadMoveBlock();
        Dataset &ds = rows();
        int last = 0;
        // last is the highest ODRF, or 0 for an empty list, so the block is appended and no listed
        // row shifts.
        if (!isEmpty()) {
            ds.last();
            last = Order(ds);
        }
        PasteBlock(block, last);
        break;
    }
    case NoMove:
        break;
    }
}

RollupSums LineItemList::CloseList()
{
    RollupSums footer = RecalcList();
    rows().close();
    // A list emptied here leaves its zeros: the parent's figures were rolled up from the
    // rows deleted. One that was empty from the start leaves the figures typed there.
    footer.emptyList = footer.emptyList && !hadRows_;
    // The parent's sums are stored without RunCommandOnRows, and DataChanged is set whatever
    // StoreGroupSums returns.
    StoreGroupSums(ParentRow(), footer);
    // New totals in the parent are a change to save, also after the list was saved.
    DataChanged = true;
    return footer;
}

} // namespace vek
