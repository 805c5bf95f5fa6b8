#pragma once

#include "network/LinkModel.h"

#include <vector>

// A link model's decision for one range, ready for the neighbour search:
// given a pair within LinkReach of each other and their squared distance,
// whether they are linked. The chance a distance gives is exact; for
// log-normal shadowing a table of chances over squared distance settles most
// pairs without a logarithm, and the rest are computed.
class LinkRule {
public:
    LinkRule(const LinkModel& model, double range);

    // The chance that a pair this far apart is linked.
    double Chance(long double squaredDistance) const;
    // Whether nodes a and b, this far apart, are linked; the same for (b, a).
    bool Links(int a, int b, long double squaredDistance) const;

private:
    double LogNormalChance(long double squaredDistance) const;

    LinkModel model_;
    double range_;
    long double sureBelow_ = 0;  // squared: every pair closer is linked (quasi unit disk)
    // Log-normal: the chance at the squared distances k · step_, k = 0 .. table size.
    long double step_ = 1;
    std::vector<double> table_;
};
