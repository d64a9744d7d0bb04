#include "core/Recalc.h"

#include "core/DataModule.h"
#include "core/SqlRoutines.h"
#include "core/WaitWindow.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace vek {

namespace {

const QString RateTag = QStringLiteral("R");

// The walks read only the columns they use: the row key, the kind, the subtotal kind and
// the amounts of every row, and of group rows what pricing them needs (most of the
// estimate's rows are line items that a walk only sums). A row's key is enough to write
// it back.
const QString WalkColumns = QStringLiteral("RID,TAG,ICD1,PCST12,LCST12,SCST12,CSTTAL");
const QString GroupColumns = WalkColumns + QStringLiteral(",ABFS,INO,SUB,ACODE,BCODE,SCODE,PCST11,LCST11,SCST11");
const QString RateColumns = GroupColumns
                            + QStringLiteral(",NORT,RECV,PRT1,LRT1,SRT1,PRT2,LRT2,SRT2,PRT3,LRT3,SRT3,PRT4,LRT4,SRT4");

const QString SmallGroupsSql = QStringLiteral("select %1 from NDTAIL where ABFS='F' and TAG<>'E' and ACODE=? and BCODE=? "
                                              "Order by ODRF")
                                   .arg(GroupColumns);
const QString MiddleGroupsSql =
    QStringLiteral("select %1 from NDTAIL where ABFS='B' and TAG<>'E' and ACODE=? Order by ODRF").arg(GroupColumns);

// Opens a scratch dataset on a select for one walk and closes it however the walk ends.
class ScratchCursor {
public:
    ScratchCursor(Dataset &dataset, const QString &sql, const QVariantList &params) : dataset_(dataset)
    {
        dataset_.close();
        dataset_.setCommandText(sql, params);
        dataset_.open();
    }
    ~ScratchCursor() { dataset_.close(); }
    ScratchCursor(const ScratchCursor &) = delete;
    ScratchCursor &operator=(const ScratchCursor &) = delete;

private:
    Dataset &dataset_;
};

// Int of a sum that the engine or a double computed, through the fixed-point value: a
// sum that binary floating point leaves just below a whole unit truncates right.
double IntOfSum(double sum)
{
    return double(Currency::truncOf(sum));
}

Currency WholeOfSum(const QVariant &sum)
{
    return Currency::fromDouble(IntOfSum(sum.toDouble()));
}

// Walks the rows of sql with the subtotal walk, writing each subtotal row back; returns
// the walk's running sums.
RollupSums WalkList(const QString &sql, const QVariantList &params, WalkTotals totals)
{
    Dataset &cursor = dMf->mvDtail;
    ScratchCursor open(cursor, sql, params);
    std::vector<SubtotalWalkRow> rows;
    for (cursor.first(); !cursor.eof(); cursor.next())
        rows.push_back({cursor.asString("TAG"), cursor.asInteger("ICD1"), cursor.asDouble("PCST12"),
                        cursor.asDouble("LCST12"), cursor.asDouble("SCST12"), cursor.asDouble("CSTTAL")});
    RollupSums sums = SubtotalWalk(rows, totals);
    sums.emptyList = rows.empty();
    size_t i = 0;
    for (cursor.first(); !cursor.eof(); cursor.next(), ++i) {
        const SubtotalWalkRow &row = rows[i];
        if (row.tag != SubtotalTag)
            continue;
        cursor.edit();
        cursor.setValue("PCST12", row.material);
        cursor.setValue("LCST12", row.labour);
        cursor.setValue("SCST12", row.expense);
        cursor.setValue("CSTTAL", row.total);
        cursor.post();
    }
    cursor.applyUpdates();
    return sums;
}

RollupSums WalkGroupList(const QString &sql, const QVariantList &params)
{
    WorkTransaction command(dMf->SQLConect);
    const RollupSums sums = WalkList(sql, params, WalkTotals::Summed);
    command.commit();
    return {WholeUnits(sums.material), WholeUnits(sums.labour), WholeUnits(sums.expense), WholeUnits(sums.total),
            sums.emptyList};
}

// The members of a breakdown's rate row: its breakdown's other rows but rate rows.
const QString BreakdownMembers =
    QStringLiteral(" and TAG<>'R' and %1 and ICD1=? and ICD2=? and ICD3=?").arg(KeyedLevel('X'));
// The members of a line-item rate row: the line items of its node of the base kinds.
const QString ItemMembers =
    QStringLiteral(" and TAG in ('P','L','C','N','D') and ABFS='S' and ACODE=? and BCODE=? and SCODE=?");

// Puts the current row of cursor in edit state with prices.
void StoreRatePrices(Dataset &cursor, const RatePrices &prices)
{
    cursor.edit();
    cursor.setValue("PCST11", prices.material);
    cursor.setValue("PCST12", prices.material);
    cursor.setValue("LCST11", prices.labour);
    cursor.setValue("LCST12", prices.labour);
    cursor.setValue("SCST11", prices.expense);
    cursor.setValue("SCST12", prices.expense);
    cursor.setValue("CSTTAL", prices.material + prices.labour + prices.expense);
}

// Each unit price of a rate row: the Int of the sum of three of its nine sums.
RatePrices WholeRatePrices(const double (&sums)[9])
{
    const auto whole = [&sums](int first) { return IntOfSum(sums[first] + sums[first + 1] + sums[first + 2]); };
    return {whole(0), whole(3), whole(6)};
}

// Puts the rate row at cursor's current row in edit state priced from the rows its slot
// covers (members: the clauses that pick them, with the values keys): each unit price and
// amount the Int, through the fixed-point value, of the sum of its rate times the members'
// full amounts (quantity x material, labour and expense unit price), the total their sum.
// A row without a slot 1-4 has no base: it stays as it is, and the answer is false.
bool PriceRateRow(Dataset &cursor, const QString &table, const QString &members, const QVariantList &keys)
{
    const int n = cursor.asInteger("NORT");
    if (n < 1 || n > 4)
        return false;
    StoreRatePrices(cursor, RateRowPrices(table, cursor, members, keys));
    return true;
}

// Posts the rate row being edited in rows as one unit of the rate: the amounts are the prices.
void PostRateUnit(Dataset &rows)
{
    rows.setValue("INO", 1.0);
    rows.post();
}

// Walks the breakdown rows of a key, rate rows priced first; returns the sums of their
// amounts, material only from rows without supplied material.
RollupSums SumBreakdown(int i1, int i2, int i3)
{
    const QVariantList key{i1, i2, i3};
    Dataset &rows = dMf->mvDtail;
    ScratchCursor open(rows,
                       QStringLiteral("select %1 from NDTAIL where %2 and ICD1=? and ICD2=? and ICD3=? Order by ODRF")
                           .arg(RateColumns, KeyedLevel('X')),
                       key);
    RollupSums sums;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (rows.asString("TAG") == RateTag && PriceRateRow(rows, QStringLiteral("NDTAIL"), BreakdownMembers, key))
            rows.post();
        if (rows.asDouble("RECV") == 0)
            sums.material = AddRounded(sums.material, rows.asDouble("PCST12"));
        sums.labour = AddRounded(sums.labour, rows.asDouble("LCST12"));
        sums.expense = AddRounded(sums.expense, rows.asDouble("SCST12"));
    }
    rows.applyUpdates();
    return sums;
}

// Every unit-price item of the estimate, one breakdown key at a time.
void RefreshUnitPriceItems()
{
    Dataset &items = dMf->qDList;
    ScratchCursor open(items, UnitPriceItemsSql, {});
    for (items.first(); !items.eof(); items.next()) {
        const int i1 = items.asInteger("ICD1");
        const int i2 = items.asInteger("ICD2");
        const int i3 = items.asInteger("ICD3");
        const RollupSums sums = SumBreakdown(i1, i2, i3);
        WriteUnitPrices(i1, i2, i3, double(sums.material.trunc()), double(sums.labour.trunc()),
                        double(sums.expense.trunc()));
    }
}

// The rate rows among the line items of work item A, middle group B and small group F, a
// key of 0 standing for all: the whole-estimate recalculation passes (0, 0, 0), the
// middle-group list (A, 0, 0), the roll-up of a repriced unit-price item its node, and
// none of their rate rows may keep a stale amount.
void RefreshItemRateRows(int A, int B, int F)
{
    QString sql = QStringLiteral("select %1 from NDTAIL where ABFS='S' and TAG='R'").arg(RateColumns);
    QVariantList keys;
    const std::array<std::pair<const char *, int>, 3> node = {{{"ACODE", A}, {"BCODE", B}, {"SCODE", F}}};
    for (size_t i = 0; i < node.size() && node[i].second != 0; ++i) {
        sql += QStringLiteral(" and %1=?").arg(QLatin1String(node[i].first));
        keys.append(node[i].second);
    }
    Dataset &rows = dMf->mvDtail;
    ScratchCursor open(rows, sql + QStringLiteral(" Order by ODRF"), keys);
    ItemRateSums sums;
    for (rows.first(); !rows.eof(); rows.next())
        RefreshItemRateRow(rows, sums);
    rows.applyUpdates();
}

// Prices every row of kind tag in the list that sql selects, in the scratch dataset
// cursor, and applies the changes.
void PriceScratchRows(Dataset &cursor, const QString &sql, const QVariantList &params, const QString &tag)
{
    ScratchCursor open(cursor, sql, params);
    PriceGroupRows(cursor, tag);
}

} // namespace

QString RateSumsSql(const QString &table, int n)
{
    QStringList sums;
    for (const char *rate : {"PRT", "LRT", "SRT"})
        for (const char *price : {"PCST11", "LCST11", "SCST11"})
            sums.append(QStringLiteral("sum(iNO*%1*%2%3)").arg(QLatin1String(price), QLatin1String(rate)).arg(n));
    return QStringLiteral("select %1 FROM %2 where PRT%3=? and LRT%3=? and SRT%3=?")
        .arg(sums.join(QLatin1Char(',')), table)
        .arg(n);
}

RatePrices RateRowPrices(const QString &table, const Dataset &rateRow, const QString &members, const QVariantList &keys)
{
    const QString slot = QString::number(rateRow.asInteger("NORT"));
    RunTempSql(false, RateSumsSql(table, slot.toInt()) + members,
               QVariantList{rateRow.value("PRT" + slot), rateRow.value("LRT" + slot), rateRow.value("SRT" + slot)}
                   + keys);
    double sums[9];
    for (int i = 0; i < 9; ++i)
        sums[i] = dMf->sQTmp.value(i).toDouble();
    dMf->sQTmp.close();
    return WholeRatePrices(sums);
}

void RepriceRateRow(Dataset &rows, const QString &table, const QString &members, const QVariantList &keys)
{
    if (PriceRateRow(rows, table, members, keys))
        PostRateUnit(rows);
}

const QString UnitPriceItemsSql =
    QStringLiteral("Select NAME,STAN,UNIT,ETC, PCST11,LCST11, SCST11,ICD1,ICD2,ICD3 from NDTAIL where  TAG='D' and "
                   "ABFS='S' Group by NAME,STAN,UNIT,ETC, PCST11,LCST11,SCST11,ICD1,ICD2,ICD3 Order by ICD1,ICD2,ICD3");

bool StoreGroupSums(Dataset &rows, const RollupSums &sums)
{
    // A group row with nothing below it is a lump the estimator typed (가설공사 1식):
    // there is nothing to roll up into it, and its figures stay.
    if (sums.emptyList)
        return false;
    const double quantity = rows.asDouble("INO");
    const double material = sums.material.toDouble();
    const double labour = sums.labour.toDouble();
    const double expense = sums.expense.toDouble();
    const std::pair<const char *, double> figures[] = {
        {"PCST11", material}, {"PCST12", quantity * material}, {"LCST11", labour},
        {"LCST12", quantity * labour}, {"SCST11", expense}, {"SCST12", quantity * expense},
        {"CSTTAL", quantity * sums.total.toDouble()}};
    bool changed = false;
    rows.edit();
    for (const auto &[field, value] : figures) {
        changed = changed || rows.asDouble(QLatin1String(field)) != value;
        rows.setValue(QLatin1String(field), value);
    }
    rows.post();
    return changed;
}

RollupSums RecalcGroupRow(const Dataset &group)
{
    if (group.asInteger("SUB") == 1) {
        const QString level = group.asString("ABFS");
        if (level == QLatin1String("A"))
            return RecalcMiddleGroupRows(group.asInteger("ACODE"));
        if (level == QLatin1String("B"))
            return RecalcSmallGroupRows(group.asInteger("ACODE"), group.asInteger("BCODE"));
    }
    return GroupListSums(group);
}

RollupSums GroupListSums(const Dataset &group)
{
    const QString level = group.asString("ABFS");
    const int A = group.asInteger("ACODE");
    const bool sub = group.asInteger("SUB") == 1;
    if (level == QLatin1String("A"))
        return sub ? RecalcSectionRows(0, A) : RecalcItemGroup(A, 0, 0);
    const int B = group.asInteger("BCODE");
    if (level == QLatin1String("B"))
        return sub ? RecalcTopRows(B, A) : RecalcItemGroup(A, B, 0);
    return RecalcItemGroup(A, B, group.asInteger("SCODE"));
}

void RollUpUnitPriceItems(int i1, int i2, int i3)
{
    WorkTransaction command(dMf->SQLConect);
    // The nodes whose line items hold the key, and the groups above them, each level
    // once: (A, B, F) of the small groups, (A, B) of the middle groups, A of the work items.
    std::set<std::array<int, 3>> itemNodes, smallGroups, middleGroups, workItems;
    RunTempSql(false,
               QStringLiteral("select ACODE,BCODE,SCODE from NDTAIL where %1 and TAG='D' and ICD1=? and ICD2=? "
                              "and ICD3=? group by ACODE,BCODE,SCODE")
                   .arg(KeyedLevel('S')),
               {i1, i2, i3});
    Dataset &nodes = dMf->sQTmp;
    for (nodes.first(); !nodes.eof(); nodes.next()) {
        const std::array<int, 3> node{nodes.value(0).toInt(), nodes.value(1).toInt(), nodes.value(2).toInt()};
        itemNodes.insert(node);
        if (node[2] != 0)
            smallGroups.insert(node);
        if (node[1] != 0)
            middleGroups.insert({node[0], node[1], 0});
        workItems.insert({node[0], 0, 0});
    }
    nodes.close();
    // The rate rows beside the items first: their amounts follow the items' new prices.
    for (const std::array<int, 3> &node : itemNodes)
        RefreshItemRateRows(node[0], node[1], node[2]);
    // Bottom up, so that each group adds the new figures of the groups below it. The group
    // row has a cursor of its own: the walks of its list use the scratch cursor.
    Dataset row(QStringLiteral("GroupRollUp"), &dMf->SQLConect);
    row.setCachedUpdates(true);
    for (const auto &[groups, level] : {std::pair{&smallGroups, "F"}, std::pair{&middleGroups, "B"},
                                        std::pair{&workItems, "A"}}) {
        for (const std::array<int, 3> &keys : *groups) {
            ScratchCursor open(row,
                               QStringLiteral("select %1 from NDTAIL where ABFS=? and TAG=? and ACODE=? and BCODE=? "
                                              "and SCODE=?")
                                   .arg(GroupColumns),
                               {level, level, keys[0], keys[1], keys[2]});
            for (row.first(); !row.eof(); row.next())
                StoreGroupSums(row, GroupListSums(row));
            row.applyUpdates();
        }
    }
    // The work-item list's subtotal rows.
    RecalcTopRows(0, 0);
    command.commit();
}

bool PriceGroupRows(Dataset &rows, const QString &tag)
{
    bool changed = false;
    for (rows.first(); !rows.eof(); rows.next())
        if (rows.asString("TAG") == tag)
            changed = StoreGroupSums(rows, RecalcGroupRow(rows)) || changed;
    rows.applyUpdates();
    return changed;
}

RollupSums RecalcSmallGroupRows(int A, int B)
{
    WorkTransaction command(dMf->SQLConect);
    PriceScratchRows(dMf->TmFst, SmallGroupsSql, {A, B}, QStringLiteral("F"));
    const RollupSums sums = RecalcTopRows(B, A);
    command.commit();
    return sums;
}

RollupSums RecalcMiddleGroupRows(int A)
{
    WorkTransaction command(dMf->SQLConect);
    PriceScratchRows(dMf->TABFs, MiddleGroupsSql, {A}, QStringLiteral("B"));
    const RollupSums sums = RecalcSectionRows(0, A);
    command.commit();
    return sums;
}

RollupSums RecalcWholeEstimate()
{
    RecalcWaitMessage wait;
    WorkTransaction command(dMf->SQLConect);
    RecalcUnitPrices(0, 0);
    // The work items walk a cursor of their own: the main window's list keeps its rows
    // and its place, and the recalculation runs where no list is open at all.
    Dataset workItems(QStringLiteral("WorkItemWalk"), &dMf->SQLConect);
    workItems.setCachedUpdates(true);
    PriceScratchRows(workItems, QStringLiteral("select %1 from NDTAIL where ABFS='A' Order by ODRF").arg(GroupColumns), {},
                   QStringLiteral("A"));
    const RollupSums sums = RecalcTopRows(0, 0);
    // A refused commit took the run back: the totals are then those the table kept.
    return command.commit() ? sums : RecalcTopRows(0, 0);
}

RollupSums RecalcItemGroup(int A, int B, int F)
{
    const QVariantList keys{A, B, F};
    WorkTransaction command(dMf->SQLConect);
    // Labour rows stay out of the walk as they stay out of the line-item list, so that a
    // subtotal row holds the same amounts whichever of the two last rewrote it.
    const bool empty = WalkList(QStringLiteral("select %1 from NDTAIL where ABFS='S' and TAG<>'M' and ACODE=? and "
                                               "BCODE=? and SCODE=? Order by ODRF")
                                    .arg(WalkColumns),
                                keys, WalkTotals::FromParts)
                           .emptyList;
    RunTempSql(false,
               QStringLiteral("select sum(PCST12),sum(LCST12), sum(SCST12) FROM NDTAIL where ABFS='S' and "
                              "TAG in ('P','L','C','N','D','R') and ACODE=? and BCODE=? and SCODE=?"),
               keys);
    RollupSums sums{WholeOfSum(dMf->sQTmp.value(0)), WholeOfSum(dMf->sQTmp.value(1)), WholeOfSum(dMf->sQTmp.value(2)),
                    {}, empty};
    dMf->sQTmp.close();
    sums.total = SumOfParts(sums);
    command.commit();
    return sums;
}

RollupSums RecalcSectionRows(int B, int A)
{
    if (B != 0)
        return WalkGroupList(SmallGroupsSql, {A, B});
    return WalkGroupList(MiddleGroupsSql, {A});
}

RollupSums RecalcTopRows(int B, int A)
{
    if (A != 0)
        return WalkGroupList(SmallGroupsSql, {A, B});
    return WalkGroupList(QStringLiteral("select %1 from NDTAIL where ABFS='A' and TAG<>'E' Order by ODRF").arg(WalkColumns), {});
}

void RecalcUnitPrices(int A, int B)
{
    WorkTransaction command(dMf->SQLConect);
    RefreshUnitPriceItems();
    RefreshItemRateRows(A, B, 0);
    command.commit();
}

void RefreshItemRateRow(Dataset &rows)
{
    RepriceRateRow(rows, QStringLiteral("NDTAIL"), ItemMembers,
                   {rows.value("ACODE"), rows.value("BCODE"), rows.value("SCODE")});
}

void RefreshItemRateRow(Dataset &rows, ItemRateSums &sums)
{
    const int n = rows.asInteger("NORT");
    if (n < 1 || n > 4)
        return;
    StoreRatePrices(rows, sums.pricesOf(rows));
    PostRateUnit(rows);
}

struct ItemRateSums::Node {
    struct Member {
        std::optional<double> quantity;
        std::optional<double> prices[3]; // material, labour, expense
        std::optional<double> rates[12]; // PRT1, LRT1, SRT1, PRT2, ...
    };
    using Slot = std::tuple<int, double, double, double>; // n and its three rates
    struct Sums {
        double values[9] = {};
    };

    explicit Node(const QVariantList &keys)
    {
        enum { Key, Quantity, FirstPrice, FirstRate = FirstPrice + 3 };
        QSqlQuery rows = dMf->SQLConect.select(
            QStringLiteral("select RID,INO,PCST11,LCST11,SCST11,PRT1,LRT1,SRT1,PRT2,LRT2,SRT2,PRT3,LRT3,SRT3,PRT4,"
                           "LRT4,SRT4 FROM NDTAIL where")
                + ItemMembers.mid(4),
            keys);
        const auto read = [&rows](int column) {
            return rows.isNull(column) ? std::nullopt : std::optional(rows.value(column).toDouble());
        };
        while (rows.next()) {
            Member member{read(Quantity), {}, {}};
            for (int i = 0; i < 3; ++i)
                member.prices[i] = read(FirstPrice + i);
            for (int i = 0; i < 12; ++i)
                member.rates[i] = read(FirstRate + i);
            byKey.insert(rows.value(Key).toLongLong(), members.size());
            members.push_back(member);
        }
    }

    // Every slot and rate triple of the members summed in one pass, in their order.
    void sum()
    {
        sums.clear();
        for (const Member &member : members) {
            for (int n = 1; n <= 4; ++n) {
                const std::optional<double> *rates = member.rates + 3 * (n - 1);
                if (!rates[0] || !rates[1] || !rates[2])
                    continue;
                Sums &slot = sums[{n, *rates[0], *rates[1], *rates[2]}];
                // A NULL factor makes the product NULL, which a sum leaves out.
                if (!member.quantity)
                    continue;
                for (int r = 0; r < 3; ++r)
                    for (int p = 0; p < 3; ++p)
                        if (member.prices[p])
                            slot.values[3 * r + p] += *member.quantity * *member.prices[p] * *rates[r];
            }
        }
        summed = true;
    }

    std::vector<Member> members; // in the order the rate query reads them
    QHash<qint64, size_t> byKey;
    std::map<Slot, Sums> sums;
    bool summed = false;
};

ItemRateSums::ItemRateSums() = default;
ItemRateSums::~ItemRateSums() = default;

ItemRateSums::Node &ItemRateSums::node(const Dataset &row)
{
    const std::tuple<int, int, int> key{row.asInteger("ACODE"), row.asInteger("BCODE"), row.asInteger("SCODE")};
    auto found = nodes_.find(key);
    if (found == nodes_.end())
        found = nodes_.emplace(key, std::make_unique<Node>(QVariantList{std::get<0>(key), std::get<1>(key),
                                                                        std::get<2>(key)}))
                    .first;
    return *found->second;
}

RatePrices ItemRateSums::pricesOf(const Dataset &rateRow)
{
    Node &members = node(rateRow);
    if (!members.summed)
        members.sum();
    const QString slot = rateRow.asString("NORT");
    const QVariant rates[3] = {rateRow.value("PRT" + slot), rateRow.value("LRT" + slot), rateRow.value("SRT" + slot)};
    if (rates[0].isNull() || rates[1].isNull() || rates[2].isNull())
        return {}; // no row carries a NULL rate
    const auto sums = members.sums.find({slot.toInt(), rates[0].toDouble(), rates[1].toDouble(), rates[2].toDouble()});
    return sums == members.sums.end() ? RatePrices{} : WholeRatePrices(sums->second.values);
}

void ItemRateSums::repriced(const Dataset &member)
{
    const auto key = std::make_tuple(member.asInteger("ACODE"), member.asInteger("BCODE"), member.asInteger("SCODE"));
    const auto found = nodes_.find(key);
    if (found == nodes_.end())
        return; // read when first needed, with the new prices
    Node &members = *found->second;
    const auto place = members.byKey.constFind(member.value("RID").toLongLong());
    if (place == members.byKey.constEnd())
        return;
    Node::Member &row = members.members[place.value()];
    const char *const prices[3] = {"PCST11", "LCST11", "SCST11"};
    for (int i = 0; i < 3; ++i)
        row.prices[i] = member.value(prices[i]).isNull() ? std::nullopt : std::optional(member.asDouble(prices[i]));
    members.summed = false;
}

void RefreshBreakdownRateRow(Dataset &rows, int i1, int i2, int i3)
{
    RepriceRateRow(rows, QStringLiteral("NDTAIL"), BreakdownMembers, {i1, i2, i3});
}

void WriteUnitPrices(int i1, int i2, int i3, double material, double labour, double expense)
{
    // The engine reads the old column values on the right of SET, so the amounts take
    // the new prices themselves, not the columns being set.
    RunTempSql(true,
               QStringLiteral("Update NDTAIL Set\nPCST11=?,\nLCST11=?,\nSCST11=?,\nPCST12=INO*?,\nLCST12=INO*?,\n"
                              "SCST12=INO*?,\nCSTTAL=INO*?+INO*?+INO*?\nwhere TAG='D' and %1\n"
                              "and ICD1=?\nand ICD2=?\nand ICD3=?")
                   .arg(KeyedLevel('S')),
               {material, labour, expense, material, labour, expense, material, labour, expense, i1, i2, i3});
    CommitWork();
}

} // namespace vek
