/*
 * Rolls up the amounts of a list in fixed point. SubtotalWalk feeds each row in order to an
 * Accumulator, which adds ordinary rows into three running sets and writes one set into each
 * subtotal row by its kind. AddRounded joins a double column to a Currency sum with a single
 * rounding, WholeUnits truncates the grand total to whole units, and SumOfParts rebuilds a
 * subtotal row's total exactly.
 */
#include "core/SubtotalWalk.h"

#include <array>
#include <cmath>
#include <string>

namespace vek {

namespace {

enum SubtotalKind { Subtotal = 1, Total = 2, GrandTotal = 3 };

class Accumulator {
public:
    explicit Accumulator(WalkTotals totals) : totals_(totals) {}

    void add(const SubtotalWalkRow &row)
    {
        for (RollupSums &set : sets_) {
            set.material = AddRounded(set.material, row.material);
            set.labour = AddRounded(set.labour, row.labour);
            set.expense = AddRounded(set.expense, row.expense);
            // Under FromParts the sets' totals stay zero, because take later sets each subtotal
            // row's total from its three parts.
            if (totals_ == WalkTotals::Summed)
                set.total = AddRounded(set.total, row.total);
        }
    }

    // Writes the set of row's kind into row; a kind without a set leaves row as it is.
    void take(SubtotalWalkRow &row)
    {
        RollupSums taken;
        switch (row.subtotalKind) {
        case Subtotal:
        case Total:
            // Kind 1 reads set 0 and kind 2 reads set 1, and each set then restarts, so the next
            // 소계 or 계 counts only the rows after this one.
            taken = sets_[size_t(row.subtotalKind - 1)];
            sets_[size_t(row.subtotalKind - 1)] = RollupSums();
            break;
        case GrandTotal: {
            // Set 2 never restarts, so each 합계 row shows the running sum of every ordinary row so
            // far, truncated (12.75 shows as 12).
            const RollupSums &set = sets_[2];
            taken = {WholeUnits(set.material), WholeUnits(set.labour), WholeUnits(set.expense), WholeUnits(set.total)};
            break;
        }
        default:
            return;
        }
        if (totals_ == WalkTotals::FromParts)
            taken.total = SumOfParts(taken);
        row.material = taken.material.toDouble();
        row.labour = taken.labour.toDouble();
        row.expense = taken.expense.toDouble();
        row.total = taken.total.toDouble();
    }

    const RollupSums &grandTotal() const { return sets_[2]; }

private:
    WalkTotals totals_;
    std::array<RollupSums, 3> sets_{};
};

} // namespace

Currency WholeUnits(Currency value)
{
    return Currency::fromRaw(value.trunc() * Currency::Scale);
}

Currency SumOfParts(const RollupSums &sums)
{
    // Three 64-bit parts cannot leave 128 bits.
    const __int128 total = __int128(sums.material.raw()) + sums.labour.raw() + sums.expense.raw();
    // The three parts may each fit while their sum does not; the 128-bit total is checked before
    // it is narrowed back to 64 bits.
    if (total > Currency::RawLimit || total < -Currency::RawLimit)
        throw OutOfRange(double(total) / Currency::Scale, QStringLiteral("목록 합계"));
    return Currency::fromRaw(std::int64_t(total));
}

Currency AddRounded(Currency acc, double column)
{
    return Currency::fromScaled(column * Currency::Scale + double(acc.raw()));
}

RollupSums SubtotalWalk(std::vector<SubtotalWalkRow> &rows, WalkTotals totals)
{
    Accumulator accumulator(totals);
    for (SubtotalWalkRow &row : rows) {
        if (row.tag == SubtotalTag)
            accumulator.take(row);
        else
            accumulator.add(row);
    }
    return accumulator.grandTotal();
}

} // namespace vek
