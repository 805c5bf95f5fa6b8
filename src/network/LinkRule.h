#pragma once

#include "network/LinkModel.h"
#include "network/PairDraw.h"

#include <cstdint>
#include <optional>
#include <vector>

// A link model's decision for one range, ready for the neighbour search:
// given a pair within LinkReach of each other and their squared distance,
// whether they are linked. The chance a distance gives is exact; for
// log-normal shadowing a table of chances over squared distance settles most
// pairs without a logarithm, and the rest are computed.
class LinkRule {
public:
    LinkRule(const LinkModel& model, double range);
    // The rule for nodes of their own ranges, by node (NodeRanges; empty for
    // every node at `range`): a pair is decided by the model at the smaller
    // of its nodes' ranges.
    LinkRule(const LinkModel& model, double range, std::vector<double> nodeRanges);

    // The chance that a pair this far apart is linked.
    double Chance(long double squaredDistance) const;
    // Whether nodes a and b, this far apart, are linked; the same for (b, a).
    bool Links(int a, int b, long double squaredDistance) const;
    // The same decision for a whole squared distance, in integer and double
    // arithmetic where it settles the pair: the search's inner loop. Valid
    // when WholeLimits() holds.
    bool LinksWhole(int a, int b, std::uint64_t squaredDistance) const
    {
        if (squaredDistance < sureBelowWhole_)
            return true;
        if (squaredDistance >= neverFromWhole_)
            return false;
        const double draw = PairDraw(model_.Seed, a, b);
        if (greyChance_)
            return draw < *greyChance_;
        if (!table_.empty()) {
            // The row is found in double arithmetic and may be one off; the
            // rows on either side still bound the chance.
            const auto row = static_cast<std::size_t>(static_cast<double>(squaredDistance) * inverseStep_);
            if (row >= 1 && row + 2 < table_.size()) {
                if (draw >= table_[row - 1])
                    return false;
                if (draw < table_[row + 2] && table_[row + 2] >= LogNormalCut)
                    return true;
            }
        }
        return draw < Chance(static_cast<long double>(squaredDistance));
    }
    // Whether the thresholds of LinksWhole are exact: every squared distance
    // that matters fits the integers they are kept in. Never for nodes of
    // their own ranges, whose thresholds are the pair's.
    bool WholeLimits() const { return wholeLimits_; }

    // For nodes of their own ranges under a disk (the unit disk, uneven
    // radios): each node's ceil(range²), so that a whole squared distance d
    // is linked exactly when d < min(limit a, limit b). Empty otherwise, or
    // when a range's square passes what the integers hold exactly.
    const std::vector<std::uint64_t>& NodeWholeLimits() const { return nodeWhole_; }

private:
    double LogNormalChance(long double squaredDistance, double range) const;
    // The chance at a pair range of the pair's own, for nodes of their own ranges.
    double ChanceAt(long double squaredDistance, double pairRange) const;
    bool LinksAt(int a, int b, long double squaredDistance, double pairRange) const;

    LinkModel model_;
    double range_;
    long double sureBelow_ = 0;  // squared: every pair closer is linked (quasi unit disk)
    // Log-normal: the chance at the squared distances k · step_, k = 0 .. table size.
    long double step_ = 1;
    double inverseStep_ = 1;
    std::vector<double> table_;
    // For whole squared distances d: d < sureBelowWhole_ exactly when d < sureBelow_, and no pair at
    // d >= neverFromWhole_ is linked (the range of a quasi unit disk; else no bound).
    std::uint64_t sureBelowWhole_ = 0;
    std::uint64_t neverFromWhole_ = UINT64_MAX;
    std::optional<double> greyChance_;
    bool wholeLimits_ = true;
    std::vector<double> nodeRanges_;
    std::vector<std::uint64_t> nodeWhole_;
};
