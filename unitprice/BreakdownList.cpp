/*
 * Keeps one breakdown's rows (the NDTAIL rows of key ICD1..ICD3 at level X) in the shared dataset
 * dMf->Tdtail, opened in ODRF order. An editable Open snapshots the stored rows, so TakeBackEdits
 * can restore them and the DataChanged flag unless ApplyToItems has made the visit's edits final.
 * CalcTotals walks the rows, re-pricing rate rows and summing the footer that ApplyToItems writes
 * out as unit prices. Cut, Paste and CancelMove form a move cycle: rows marked MVE='T' are written
 * to a move file and deleted, then re-inserted either before the current row or back at their old
 * orders. Most writes run through RunCommandOnRows, and on failure these methods return without
 * changing their move state or counts.
 */
#include "unitprice/BreakdownList.h"

#include "core/BreakdownFooter.h"
#include "core/DataModule.h"
#include "core/DocumentError.h"
#include "core/EstimateColumns.h"
#include "core/MoveFile.h"
#include "core/ProgramState.h"
#include "core/RatePlace.h"
#include "core/Recalc.h"
#include "core/SqlRoutines.h"

#include <algorithm>

namespace vek {

namespace {

// Tag of rate rows: CalcTotals re-prices them and ReleaseDependents unties the rows they cover.
const QString RateTag = QStringLiteral("R");
// The rows of the breakdown's key.
const QString KeyRows = KeyedLevel('X') + QStringLiteral(" and ICD1=? and ICD2=? and ICD3=?");

// ODRF of the dataset's current row, that is, its place in the breakdown.
int Order(const Dataset &rows)
{
    return rows.asInteger("ODRF");
}

} // namespace

RatePlace BreakdownList::place() const
{
    return RatePlace::Breakdown(key_.i1, key_.i2, key_.i3);
}

BreakdownKey BreakdownKey::Of(const Dataset &rows)
{
    return {rows.asInteger("ICD1"), rows.asInteger("ICD2"), rows.asInteger("ICD3")};
}

BreakdownList::BreakdownList() : RowList(ShiftDetailOrder) {}

Dataset &BreakdownList::rows() const
{
    return dMf->Tdtail;
}

// Each open clears the move state and the footer. A read-only open uses cached updates, so its
// edits stay in memory.
void BreakdownList::Open(const BreakdownKey &key, bool readOnly)
{
    key_ = key;
    readOnly_ = readOnly;
    moveState_ = NoMove;
    footer_ = {};
    Dataset &ds = rows();
    ds.close();
    ds.setCachedUpdates(readOnly);
    ds.setCommandText(QStringLiteral("select * from NDTAIL where ") + KeyRows + QStringLiteral(" Order by ODRF"),
                      key.values());
    ds.open();
    // What a close without sClose0 puts back.
    openedRows_.reset();
    if (!readOnly) {
        openedRows_ = StoredRows();
        changedWhenOpened_ = DataChanged;
    }
}

// Reads through mvDtail, which Cut also uses, and orders by RID so that two reads compare row for
// row even after ODRF changes. Each row holds RID followed by the EstimateColumns values, the same
// layout the insert in PutBackOpenedRows expects.
QList<QVariantList> BreakdownList::StoredRows() const
{
    Dataset &stored = dMf->mvDtail;
    stored.close();
    stored.setCommandText(QStringLiteral("select RID,%1 from NDTAIL where ").arg(EstimateColumns().join(u',')) + KeyRows
                              + QStringLiteral(" Order by RID"),
                          key_.values());
    stored.open();
    QList<QVariantList> rows;
    rows.reserve(stored.recordCount());
    const int columns = int(EstimateColumns().size()) + 1;
    for (int row = 0; row < stored.recordCount(); ++row) {
        QVariantList values;
        values.reserve(columns);
        for (int column = 0; column < columns; ++column)
            values.append(stored.valueOf(row, column));
        rows.append(values);
    }
    stored.close();
    return rows;
}

void BreakdownList::TakeBackEdits()
{
    if (!openedRows_)
        return;
    // Rows are rewritten only when they differ from the snapshot, but DataChanged goes back to its
    // value at opening either way.
    if (StoredRows() != *openedRows_)
        PutBackOpenedRows();
    DataChanged = changedWhenOpened_;
}

// Deletes every row of the key, then re-inserts the snapshot. The placeholder list is one "?" for
// RID plus ",?" for each column, so three columns give "?,?,?,?".
void BreakdownList::PutBackOpenedRows()
{
    const QList<QVariantList> opened = *openedRows_;
    const QString insert = QStringLiteral("insert into NDTAIL (RID,%1) values (?%2)")
                               .arg(EstimateColumns().join(u','), QStringLiteral(",?").repeated(EstimateColumns().size()));
    RunCommandOnRows(rows(), [&] {
        RunTempSql(true, QStringLiteral("Delete from NDTAIL where ") + KeyRows, key_.values());
        // Each row as it was, under its own row key.
        for (const QVariantList &row : opened)
            dMf->SQLConect.execute(insert, row);
        CommitWork();
    });
}

// A pending edit is cancelled rather than posted, and cached updates are switched off for whatever
// opens the dataset next.
void BreakdownList::Close()
{
    Dataset &ds = rows();
    if (ds.state() == DatasetState::Edit || ds.state() == DatasetState::Insert)
        ds.cancel();
    ds.close();
    ds.setCachedUpdates(false);
}

void BreakdownList::CalcRateRow()
{
    RefreshBreakdownRateRow(rows(), key_.i1, key_.i2, key_.i3);
}

// PostEdit comes first so that a value still being edited counts in the totals. If the command
// fails, the previous footer is returned and the stored footer is left unchanged.
RollupSums BreakdownList::CalcTotals()
{
    PostEdit(rows());
    Dataset &ds = rows();
    BreakdownFooter footer;
    QuietWalk quiet(ds);
    const auto walk = [&] {
        for (ds.first(); !ds.eof(); ds.next()) {
            if (ds.asString("TAG") == RateTag)
                CalcRateRow();
            footer.Add(ds);
        }
    };
    // A read-only view prices its rate rows in memory only: nothing reaches the table.
    if (readOnly_)
        walk();
    else if (!RunCommandOnRows(rows(), walk))
        return footer_;
    footer_ = footer.Values();
    return footer_;
}

bool BreakdownList::ApplyToItems()
{
    // The totals are computed in a command of their own before the unit prices are written. On
    // failure openedRows_ stays set, so TakeBackEdits can still restore the breakdown.
    const RollupSums footer = CalcTotals();
    if (!RunCommandOnRows(rows(), [&] {
            WriteUnitPrices(key_.i1, key_.i2, key_.i3, footer.material.toDouble(), footer.labour.toDouble(),
                            footer.expense.toDouble());
            RollUpUnitPriceItems(key_.i1, key_.i2, key_.i3);
        }))
        return false;
    // The visit's edits are the breakdown now.
    openedRows_.reset();
    DataChanged = true;
    return true;
}

void BreakdownList::InsertBreakdownRow(const QString &name, const QString &basis, int order, const QString &unit)
{
    InsertEstimateRow(dMf->SQLConect, EstimateRowValues({{"NAME", name},
                                                         {"STAN", basis},
                                                         {"UNIT", unit},
                                                         {"ICD1", key_.i1},
                                                         {"ICD2", key_.i2},
                                                         {"ICD3", key_.i3},
                                                         {"TAG", "N"},
                                                         {"ABFS", "X"},
                                                         {"MVE", "F"},
                                                         {"ODRF", order}}));
    CommitWork();
}

// Only rate rows have dependents to release; any other row needs nothing here.
void BreakdownList::ReleaseDependents(Dataset &row)
{
    // A deleted rate row gives the rows it covered their slot back, so that a later rate
    // row of that slot and rate does not take them in unmarked.
    if (row.asString("TAG") == RateTag)
        UntieRateMembers(place(), row);
}

// Pulls the rows after a removed order down by one. For example, removing order 4 turns orders 5
// and 6 into 4 and 5.
void BreakdownList::CloseOrderGap(int order)
{
    RunTempSql(true, QStringLiteral("UpDate NDTAIL Set ODRF=ODRF-1 where ODRF>? and ") + KeyRows,
               QVariantList{order} + key_.values());
}

void BreakdownList::Recompute()
{
    CalcTotals();
}

// Walks the rows in dataset order and sets ODRF to position+1 only where it differs. For example,
// orders 1,2,4,5 need two updates, 4→3 and 5→4.
void BreakdownList::RenumberOrder()
{
    PostEdit(rows());
    if (isEmpty())
        return;
    Dataset &ds = rows();
    // The current record number is saved before the refresh so the same row can be selected again
    // afterwards.
    const int place = ds.recNo();
    const int odrf = ds.fieldIndex("ODRF");
    const int rowKey = ds.fieldIndex("RID");
    // Only the numbers change: the rows are not posted again.
    if (!RunCommandOnRows(rows(), [&] {
            for (int row = 0; row < ds.recordCount(); ++row) {
                if (ds.valueOf(row, odrf).toInt() != row + 1)
                    RunTempSql(true, QStringLiteral("update NDTAIL set ODRF=? where RID=?"),
                               {row + 1, ds.valueOf(row, rowKey)});
            }
            CommitWork();
        }))
        return;
    // The order of the rows stays: so does the current row.
    ds.refresh();
    ds.setRecNo(place);
}

// Only rows whose tag starts with N or P take part; the method returns false otherwise. It moves
// the amount between PCST11 and RECV: RECV 300 becomes PCST11 300 with RECV 0, and with RECV 0 the
// PCST11 amount moves into RECV.
bool BreakdownList::ToggleSupplied()
{
    PostEdit(rows());
    Dataset &ds = rows();
    const QString tag = ds.asString("TAG");
    if (isEmpty() || !(tag.startsWith(QLatin1Char('N')) || tag.startsWith(QLatin1Char('P'))))
        return false;
    ds.edit();
    const double supplied = ds.asDouble("RECV");
    if (supplied != 0) {
        ds.setValue("PCST11", supplied);
        ds.setValue("RECV", 0.0);
    } else {
        ds.setValue("RECV", ds.asDouble("PCST11"));
        ds.setValue("PCST11", 0.0);
    }
    ds.post();
    DataChanged = true;
    CalcTotals();
    return true;
}

void BreakdownList::InsertOrdinaryRow(const QString &name, const QString &spec, const QString &unit, int order)
{
    InsertBreakdownRow(name, spec, order, unit);
}

// Acts only in the Marking state. It returns the number of rows cut, 0 if nothing was cut, and
// leaves CutWaiting set for Paste or CancelMove.
int BreakdownList::Cut()
{
    PostEdit(rows());
    if (moveState_ != Marking)
        return 0;
    // The block keeps the breakdown's order, whatever order the engine returns rows in.
    Dataset &marked = dMf->mvDtail;
    marked.close();
    marked.setCommandText(QStringLiteral("select * from NDTAIL where MVE='T' and ") + KeyRows
                              + QStringLiteral(" Order by ODRF"),
                          key_.values());
    marked.open();
    const QList<QVariantList> block = EstimateRowsOf(marked);
    marked.close();
    if (block.isEmpty())
        return 0;
    // The file is complete before any row goes: when it cannot be written nothing is cut.
    WriteMoveFile(block);
    if (!RunCommandOnRows(rows(), [&] {
            RunTempSql(true, QStringLiteral("Delete from NDTAIL where MVE='T' and ") + KeyRows,
                       key_.values());
            CommitWork();
            rows().refresh();
            RenumberOrder();
        }))
        return 0;
    moveState_ = CutWaiting;
    InputKind = int(block.size());
    DataChanged = true;
    return int(block.size());
}

// Rejects the whole block, with the move file's path in the message, before any row is inserted if
// a row is not at level X or belongs to another key. ICD2 and ICD3 are read from the two columns
// right after ICD1.
QList<QVariantList> BreakdownList::ReadMoveBlock() const
{
    const QList<QVariantList> block = ReadMoveFile();
    const QStringList &columns = EstimateColumns();
    const qsizetype abfs = columns.indexOf("ABFS");
    const qsizetype icd1 = columns.indexOf("ICD1");
    for (const QVariantList &row : block) {
        const BreakdownKey key{row.at(icd1).toInt(), row.at(icd1 + 1).toInt(), row.at(icd1 + 2).toInt()};
        if (row.at(abfs).toString() != QLatin1String("X") || !(key == key_))
            throw DocumentError(QStringLiteral(" 이동할 자료가 이 일위대가의 자료가 아닙니다.\n%1").arg(MoveFilePath()));
    }
    return block;
}

// Makes room, then numbers the block after `after`. For example, with after 3 and two rows, rows 4
// and 5 shift to 6 and 7 and the block takes orders 4 and 5.
void BreakdownList::InsertBlock(const QList<QVariantList> &block, int after)
{
    const qsizetype odrf = EstimateColumns().indexOf("ODRF");
    RunTempSql(true, QStringLiteral("UpDate NDTAIL Set ODRF=ODRF+? where ODRF>? and ") + KeyRows,
               QVariantList{int(block.size()), after} + key_.values());
    int order = after;
    for (QVariantList row : block) {
        row[odrf] = ++order;
        InsertEstimateRow(dMf->SQLConect, row);
    }
    CommitWork();
}

int BreakdownList::Paste()
{
    PostEdit(rows());
    if (moveState_ != CutWaiting)
        return 0;
    const QList<QVariantList> block = ReadMoveBlock();
    // An emptied breakdown numbers the block from 1.
    const int after = isEmpty() ? 0 : Order(rows()) - 1;
    if (!RunCommandOnRows(rows(), [&] { InsertBlock(block, after); }))
        return 0;
    rows().refresh();
    // Selects the last pasted row; the max keeps an empty block at order after+1.
    GotoOrder(rows(), after + std::max(int(block.size()), 1));
    moveState_ = NoMove;
    DataChanged = true;
    return int(block.size());
}

// In Marking only the MVE marks are cleared; in CutWaiting the cut rows are re-inserted at their
// old orders.
void BreakdownList::CancelMove()
{
    PostEdit(rows());
    switch (moveState_) {
    case NoMove:
        return;
    case Marking:
        if (!RunCommandOnRows(rows(), [&] {
                RunTempSql(true, QStringLiteral("UpDate NDTAIL Set MVE='F' where ") + KeyRows, key_.values());
                CommitWork();
            }))
            return;
        break;
    case CutWaiting: {
        // In the order they had, each cut row goes back to the place it held: the rows
        // before it are all there again by then.
        QList<QVariantList> block = ReadMoveBlock();
        const qsizetype odrf = EstimateColumns().indexOf("ODRF");
        // Sorting by old ODRF ascending makes each insert land correctly. For example, cut rows 2
        // and 5: row 2 goes in after 1, then row 5 goes in after 4.
        std::stable_sort(block.begin(), block.end(),
                         [odrf](const QVariantList &a, const QVariantList &b) { return a.at(odrf).toInt() < b.at(odrf).toInt(); });
        if (!RunCommandOnRows(rows(), [&] {
                for (const QVariantList &row : block)
                    InsertBlock({row}, std::max(row.at(odrf).toInt(), 1) - 1);
            }))
            return;
        DataChanged = true;
        break;
    }
    }
    // Reached only after a successful path; a failed command returns earlier, leaving moveState_
    // as it was.
    rows().refresh();
    moveState_ = NoMove;
}

} // namespace vek
