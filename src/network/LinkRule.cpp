/*
 * Decides whether two nodes are linked from their squared distance, the link model and, where the
 * chance is neither 0 nor 1, a draw fixed by the seed and the ids. Construction prepares limits
 * and a table for a single range; ranges given per node switch Links to a path that works each
 * pair out at the smaller of its two ranges. On the single-range path the log-normal table settles
 * what it can, and the exact chance is computed for the rest.
 */
#include "network/LinkRule.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Enough rows that a draw falls between two neighbouring rows' chances
// rarely, and few enough that the table stays in the fastest cache.
constexpr std::size_t TableRows = 1 << 12;

double NormalTail(double deviations) { return 0.5 * std::erfc(deviations / std::numbers::sqrt2); }

// Whole squared distances d below 2^62 satisfy d < limit exactly when d < ceil(limit).
constexpr long double WholeBound = static_cast<long double>(std::uint64_t{1} << 62);

std::uint64_t WholeCeiling(long double limit) { return static_cast<std::uint64_t>(std::ceil(limit)); }

}  // namespace

LinkRule::LinkRule(const LinkModel& model, double range) : model_(model), range_(range)
{
    if (model.Model == LinkModel::Kind::QuasiUnitDisk) {
        const long double inner = static_cast<long double>(model.Alpha) * range;
        sureBelow_ = inner * inner;
        const long double never = static_cast<long double>(range) * range;
        wholeLimits_ = never <= WholeBound;
        // The cast to a 64-bit integer needs limits within the bound. With Alpha 0.5 and range 5
        // the limits 6.25 and 25 become 7 and 25: whole squared distances 0 to 6 are sure links,
        // 25 and up are none.
        if (wholeLimits_) {
            sureBelowWhole_ = WholeCeiling(sureBelow_);
            neverFromWhole_ = WholeCeiling(never);
        }
        if (model.GreyChance)
            greyChance_ = *model.GreyChance;
    }
    if (model.Model == LinkModel::Kind::LogNormal) {
        const long double reach = LinkReach(model, range);
        step_ = reach * reach / TableRows;
        inverseStep_ = static_cast<double>(1.0L / step_);
        wholeLimits_ = reach * reach <= WholeBound;
        // Rows are even steps of squared distance, so finding one needs no root. The extra row
        // closes the last step, which Links reads as row + 1. Chances are stored without the cut.
        table_.resize(TableRows + 1);
        for (std::size_t k = 0; k <= TableRows; ++k)
            table_[k] = LogNormalChance(step_ * static_cast<long double>(k), range);
    }
}

LinkRule::LinkRule(const LinkModel& model, double range, std::vector<double> nodeRanges) : LinkRule(model, range)
{
    if (nodeRanges.empty())
        return;
    nodeRanges_ = std::move(nodeRanges);
    // The limits set by the delegated constructor belong to one range and cannot decide a pair
    // whose range is its own.
    wholeLimits_ = false;
    if (model.Model != LinkModel::Kind::UnitDisk && model.Model != LinkModel::Kind::Ranges)
        return;
    nodeWhole_.reserve(nodeRanges_.size());
    for (const double nodeRange : nodeRanges_) {
        const long double limit = static_cast<long double>(nodeRange) * nodeRange;
        // nodeWhole_ covers every node or is empty: one limit too large for the whole-number form
        // drops them all.
        if (!(limit <= WholeBound)) {
            nodeWhole_.clear();
            return;
        }
        nodeWhole_.push_back(WholeCeiling(limit));
    }
}

double LinkRule::LogNormalChance(long double squaredDistance, double range) const
{
    if (squaredDistance <= 0)
        return 1.0;
    // log10(d / range) = ½ log10(d² / range²)
    const double ratio = static_cast<double>(squaredDistance / (static_cast<long double>(range) * range));
    // At twice the range with Eta 3 and Sigma 6, ratio is 4 and the tail is taken at 15 · 0.602 /
    // 6 = 1.5 deviations, a chance of about 0.066.
    return NormalTail(10.0 * model_.Eta * 0.5 * std::log10(ratio) / model_.Sigma);
}

double LinkRule::Chance(long double squaredDistance) const
{
    switch (model_.Model) {
    case LinkModel::Kind::UnitDisk:
    case LinkModel::Kind::Ranges:
        return squaredDistance < static_cast<long double>(range_) * range_ ? 1.0 : 0.0;
    case LinkModel::Kind::QuasiUnitDisk: {
        if (squaredDistance < sureBelow_)
            return 1.0;
        if (!(squaredDistance < static_cast<long double>(range_) * range_))
            return 0.0;
        if (model_.GreyChance)
            return *model_.GreyChance;
        const double inner = model_.Alpha * range_;
        // With Alpha 0.5, range 10 and distance 7 this is (10 - 7) / (10 - 5) = 0.6. Alpha 1
        // leaves no distance between the two tests above, so its zero divisor is not reached.
        return (range_ - std::sqrt(static_cast<double>(squaredDistance))) / (range_ - inner);
    }
    case LinkModel::Kind::LogNormal: {
        const double chance = LogNormalChance(squaredDistance, range_);
        return chance < LogNormalCut ? 0.0 : chance;
    }
    }
    return 0.0;
}

// The same arithmetic as Chance's, with the pair's range in place of the one range.
double LinkRule::ChanceAt(long double squaredDistance, double pairRange) const
{
    const long double outer = static_cast<long double>(pairRange) * pairRange;
    switch (model_.Model) {
    case LinkModel::Kind::UnitDisk:
    case LinkModel::Kind::Ranges:
        return squaredDistance < outer ? 1.0 : 0.0;
    case LinkModel::Kind::QuasiUnitDisk: {
        const long double inner = static_cast<long double>(model_.Alpha) * pairRange;
        if (squaredDistance < inner * inner)
            return 1.0;
        if (!(squaredDistance < outer))
            return 0.0;
        if (model_.GreyChance)
            return *model_.GreyChance;
        return (pairRange - std::sqrt(static_cast<double>(squaredDistance))) / (pairRange - model_.Alpha * pairRange);
    }
    case LinkModel::Kind::LogNormal: {
        const double chance = LogNormalChance(squaredDistance, pairRange);
        return chance < LogNormalCut ? 0.0 : chance;
    }
    }
    return 0.0;
}

bool LinkRule::LinksAt(int a, int b, long double squaredDistance, double pairRange) const
{
    const double chance = ChanceAt(squaredDistance, pairRange);
    if (chance >= 1.0)
        return true;
    if (chance <= 0.0)
        return false;
    return PairDraw(model_.Seed, a, b) < chance;
}

bool LinkRule::Links(int a, int b, long double squaredDistance) const
{
    // Comes first because sureBelow_ and table_ hold for the single range only. Here a and b index
    // nodeRanges_ and must lie within it.
    if (!nodeRanges_.empty())
        return LinksAt(a, b, squaredDistance,
                       std::min(nodeRanges_[static_cast<std::size_t>(a)], nodeRanges_[static_cast<std::size_t>(b)]));
    if (model_.Model == LinkModel::Kind::UnitDisk || model_.Model == LinkModel::Kind::Ranges)
        return Chance(squaredDistance) > 0.0;
    if (squaredDistance < sureBelow_)
        return true;
    const double draw = PairDraw(model_.Seed, a, b);
    if (model_.Model == LinkModel::Kind::LogNormal) {
        // The chance falls with distance: the row below bounds it from above, the row above from below.
        const auto row = static_cast<std::size_t>(squaredDistance / step_);
        if (row < TableRows) {
            // Between rows of 0.35 and 0.32, a draw of 0.36 is refused and one of 0.30 linked at
            // once; 0.33 is settled by neither test and goes on to the exact chance.
            if (draw >= table_[row])
                return false;
            // A next row under the cut cannot prove a link, because the pair's own chance may then
            // be cut to 0.
            if (draw < table_[row + 1] && table_[row + 1] >= LogNormalCut)
                return true;
        }
    }
    return draw < Chance(squaredDistance);
}
