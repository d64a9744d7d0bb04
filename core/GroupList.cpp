/*
 * Carries out the shared commands of the three group lists. The level chooses one dataset (TAlst,
 * TBlst or TFlst), the ABFS letter, and how many of ACODE, BCODE and SCODE key its rows. From
 * that, the same code builds the list query, the key clauses and the parent keys for every level.
 * OpenList sets hadRows_, which CloseList reads later. Commands that write rows run through
 * RunCommand or RunCommandOnRows.
 */
#include "core/GroupList.h"

#include "core/DataModule.h"
#include "core/ProgramState.h"
#include "core/Recalc.h"
#include "core/SqlRoutines.h"

namespace vek {

namespace {

// Level n keys its own rows by the first n+1 of these columns and its parents by the first n.
const char *const KeyColumns[] = {"ACODE", "BCODE", "SCODE"};
const QString MarkedForMove = QStringLiteral("T");
const QString NotMarked = QStringLiteral("F");

// " and ACODE=? and BCODE=?" for two keys, each clause after separator.
QString KeyClauses(int count, const QString &separator)
{
    QString clauses;
    // A count of 0 gives an empty string, so the work-item query has no key clause at all.
    for (int i = 0; i < count; ++i)
        clauses += separator + QStringLiteral("and %1=?").arg(QLatin1String(KeyColumns[i]));
    return clauses;
}

void SetOrder(Dataset &list, int odrf)
{
    list.edit();
    list.setValue("ODRF", odrf);
    list.setValue("MVE", NotMarked);
    list.post();
}

} // namespace

GroupList::GroupList(GroupLevel level) : level_(level) {}

Dataset &GroupList::rows() const
{
    switch (level_) {
    case GroupLevel::WorkItems: return dMf->TAlst;
    case GroupLevel::MiddleGroups: return dMf->TBlst;
    case GroupLevel::SmallGroups: break;
    }
    return dMf->TFlst;
}

QString GroupList::letter() const
{
    static const QString letters[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("F")};
    return letters[int(level_)];
}

QVariantList GroupList::ownKeys() const
{
    QVariantList keys;
    for (int i = 0; i <= int(level_); ++i)
        keys.append(rows().value(QLatin1String(KeyColumns[i])));
    return keys;
}

QString GroupList::ownKeyClauses(const QString &separator) const
{
    return KeyClauses(int(level_) + 1, separator);
}

QVariantList GroupList::parentKeys() const
{
    QVariantList keys;
    if (level_ != GroupLevel::WorkItems)
        keys.append(dMf->TAlst.value("ACODE"));
    if (level_ == GroupLevel::SmallGroups)
        keys.append(dMf->TBlst.value("BCODE"));
    return keys;
}

Dataset &GroupList::parentRows() const
{
    return level_ == GroupLevel::SmallGroups ? dMf->TBlst : dMf->TAlst;
}

template <typename Work>
void GroupList::RunCommand(Work work)
{
    RunCommandOnRows(rows(), work);
}

void GroupList::OpenList()
{
    Dataset &list = rows();
    list.close();
    // For the small groups this reads "select * from NDTAIL where ABFS='F' and ACODE=? and BCODE=?
    // Order by ODRF", bound to TAlst's ACODE and TBlst's BCODE.
    list.setCommandText(QStringLiteral("select * from NDTAIL where ABFS='%1'").arg(letter())
                            + KeyClauses(int(level_), QStringLiteral(" ")) + QStringLiteral(" Order by ODRF"),
                        parentKeys());
    list.open();
    // Rows left out ('E') are not rolled up: a list of nothing else has nothing to give.
    const int tag = list.fieldIndex("TAG");
    hadRows_ = false;
    // The loop stops at the first row whose TAG is not 'E'. A list of only 'E' rows, or of none,
    // leaves hadRows_ false.
    for (int row = 0; row < list.recordCount() && !hadRows_; ++row)
        hadRows_ = list.valueOf(row, tag).toString() != QLatin1String("E");
}

RollupSums GroupList::RecalcTotals()
{
    const QVariantList parents = parentKeys();
    RollupSums sums;
    switch (level_) {
    // The middle groups pass 0 and the work item's ACODE. The small groups pass BCODE first and
    // ACODE second, the reverse of parentKeys' order.
    case GroupLevel::WorkItems: sums = RecalcTopRows(0, 0); break;
    case GroupLevel::MiddleGroups: sums = RecalcSectionRows(0, parents.at(0).toInt()); break;
    case GroupLevel::SmallGroups: sums = RecalcSectionRows(parents.at(1).toInt(), parents.at(0).toInt()); break;
    }
    rows().refresh();
    return sums;
}

void GroupList::RecalcAmounts()
{
    Dataset &list = rows();
    const QVariantList parents = parentKeys();
    // The bookmark is taken before the command and restored while the controls are still frozen,
    // so the same row is current after repricing.
    const Bookmark place = list.bookmark();
    bool changed = false;
    {
        FrozenControls frozen(list);
        RunCommand([&] {
            // QVariantList::value gives an invalid variant past the end, and toInt reads that as
            // 0. So the work items pass (0, 0) and the middle groups pass (ACODE, 0).
            RecalcUnitPrices(parents.value(0).toInt(), parents.value(1).toInt());
            changed = PriceGroupRows(list, letter());
        });
        list.gotoBookmark(place);
    }
    if (changed)
        DataChanged = true;
}

void GroupList::CloseList(const RollupSums &sums)
{
    rows().close();
    Dataset &parent = parentRows();
    // A list emptied here leaves its zeros: the parent's figures were rolled up from the
    // rows deleted. One that was empty from the start leaves the figures typed there.
    RollupSums footer = sums;
    footer.emptyList = sums.emptyList && !hadRows_;
    bool changed = false;
    RunCommandOnRows(parent, [&] { changed = StoreGroupSums(parent, footer); });
    if (changed)
        DataChanged = true;
}

bool GroupList::HasLowerRows() const
{
    // For a middle-group row with ACODE 3 and BCODE 5, this counts the rows with ACODE 3, BCODE 5
    // and an ABFS other than 'B'. The row itself is not among them.
    RunTempSql(false,
               QStringLiteral("Select count(*) from NDTAIL where ABFS<>'%1'").arg(letter()) + ownKeyClauses(QStringLiteral(" ")),
               ownKeys());
    const int lower = dMf->sQTmp.value(0).toInt();
    dMf->sQTmp.close();
    return lower != 0;
}

void GroupList::Renumber()
{
    Dataset &list = rows();
    const int place = list.recNo();
    // Record numbers are 0-based here, so the row at recNo r gets ODRF r+1. A row already in place
    // with mark 'F' is not edited.
    for (int recNo = list.recordCount() - 1; recNo >= 0; --recNo) {
        list.setRecNo(recNo);
        if (list.asInteger("ODRF") != recNo + 1 || list.asString("MVE") != NotMarked)
            SetOrder(list, recNo + 1);
    }
    list.setRecNo(place);
}

void GroupList::RenumberOrder()
{
    {
        FrozenControls frozen(rows());
        RunCommand([this] { Renumber(); });
    }
    DataChanged = true;
}

void GroupList::MarkForMove()
{
    Dataset &list = rows();
    RunCommand([&list] {
        list.edit();
        list.setValue("MVE", MarkedForMove);
        list.post();
    });
}

void GroupList::ClearMoveMarks()
{
    // The marks of the list: the rows of this level under the current row's parents.
    const QVariantList parents = ownKeys().mid(0, int(level_));
    RunTempSql(true,
               QStringLiteral("UpDate NDTAIL Set MVE='F' where ABFS='%1'").arg(letter())
                   + KeyClauses(int(level_), QStringLiteral(" ")),
               parents);
    CommitWork();
    rows().refresh();
}

bool GroupList::DropMovedRows()
{
    Dataset &list = rows();
    const int target = list.asInteger("ODRF");
    bool changed = false;
    {
        FrozenControls frozen(list);
        RunCommand([&] {
            for (list.first(); !list.eof(); list.next()) {
                const int odrf = list.asInteger("ODRF");
                const bool marked = list.asString("MVE") == MarkedForMove;
                // Example: rows 1 to 4, row 1 marked, target 3. Row 1 becomes 3, row 2 stays 2,
                // row 3 becomes 4 and row 4 becomes 5. The order is now 2, the moved row, old 3,
                // old 4, and number 1 stays free.
                const int moved = marked ? target : odrf >= target ? odrf + 1 : odrf;
                // A row that keeps its number is still written when its mark is not 'F', but only
                // a changed number sets the result.
                if (moved != odrf || list.asString("MVE") != NotMarked) {
                    changed = changed || moved != odrf;
                    SetOrder(list, moved);
                }
            }
        });
        list.refresh();
        list.setRecNo(LocateRow(list, QStringLiteral("ODRF"), target));
    }
    if (changed)
        DataChanged = true;
    return changed;
}

void GroupList::DeleteCurrentRow()
{
    Dataset &list = rows();
    const int place = list.recNo();
    {
        FrozenControls frozen(list);
        RunCommand([&] {
            if (!IsNoDrillTag(list.asString("TAG"))) {
                PurgeOrphanDetails();
                // ownKeys is read before deleteRecord, while the row is still current. The delete
                // spares rows of the list's own letter and 'X' rows; deleteRecord then removes the
                // row itself, and Renumber closes the gap.
                RunTempSql(true,
                           QStringLiteral("Delete from NDTAIL where not (ABFS in ('%1','X'))").arg(letter())
                               + ownKeyClauses(QStringLiteral("\n")),
                           ownKeys());
                CommitWork();
            }
            list.deleteRecord();
            Renumber();
        });
        // The row that took the deleted row's place, or the new last row.
        list.setRecNo(place);
    }
    DataChanged = true;
}

} // namespace vek
