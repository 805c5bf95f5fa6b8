#pragma once

#include "scene/Scene.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Which pairs of nodes an Open links. The unit disk links every pair closer
// than the range; the quasi unit disk and log-normal shadowing draw each
// pair's fate from a hash of the link seed and the pair's ids (PairDraw),
// and uneven radios each node's range from the seed and its id (NodeDraw),
// so the same positions and seed give the same links everywhere.
struct LinkModel {
    enum class Kind { UnitDisk, QuasiUnitDisk, LogNormal, Ranges };
    Kind Model = Kind::UnitDisk;
    // Quasi unit disk: pairs closer than Alpha · range are linked, pairs at or
    // beyond the range are not; between, a pair is linked with GreyChance, or,
    // when it is absent, with a chance falling linearly from 1 to 0.
    double Alpha = 1.0;
    std::optional<double> GreyChance = 0.5;
    // Log-normal shadowing: a pair at distance d is linked with chance
    // Q(10 · Eta · log10(d / range) / Sigma), ½ at the range; Sigma in dB.
    double Sigma = 0.0;
    double Eta = 3.0;
    // Uneven radios: node i's own range is range · (1 − Spread + 2 · Spread ·
    // NodeDraw(seed, i)), uniform over [1 − Spread, 1 + Spread) ranges, and
    // two nodes are linked when closer than the smaller of their ranges.
    // 0 <= Spread < 1.
    double Spread = 0.0;
    std::uint64_t Seed = 0;
    // The scene's regions of another range, in its order: a node inside one
    // or on its edge has its range scaled by the first such region's factor
    // (positive). Every model then decides a pair at the smaller of the two
    // nodes' ranges. Filled from the scene, not from the model's text.
    std::vector<RangeRegion> RangeRegions;

    bool IsUnitDisk() const { return Model == Kind::UnitDisk; }
    // Whether the nodes' ranges may differ: a spread of uneven radios, or range regions.
    bool HasNodeRanges() const { return (Model == Kind::Ranges && Spread > 0.0) || !RangeRegions.empty(); }
    friend bool operator==(const LinkModel&, const LinkModel&) = default;
};

// A link model text that cannot be read; the message tells why.
class LinkModelError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads "udg", "qudg:ALPHA[:P|linear]", "lognormal:SIGMA[:ETA]" or
// "ranges:SPREAD" (the seed stays 0, no range regions). Throws LinkModelError
// for anything else or a value out of bounds: 0 < ALPHA <= 1, 0 <= P <= 1,
// SIGMA > 0, ETA > 0, a log-normal reach of at most MostLogNormalReach
// ranges, 0 <= SPREAD < 1.
LinkModel ParseLinkModel(const std::string& text);

// The model as it reads back, every parameter written: "udg", "qudg:0.7:0.5",
// "qudg:0.7:linear", "lognormal:6:3", "ranges:0.3". Neither the seed nor the
// range regions are part of it.
std::string LinkModelText(const LinkModel& model);

// The chance that a log-normal link is drawn at which the search stops: pairs
// whose chance is lower are never linked.
inline constexpr double LogNormalCut = 1e-6;

// How far a link can reach under the model: the range for the unit disk and
// the quasi unit disk, range · (1 + Spread) for uneven radios; for
// log-normal shadowing the distance at which the chance falls to
// LogNormalCut, range · 10^(Q⁻¹(cut) · Sigma / (10 · Eta)). Range regions
// multiply it by their largest factor when that is more than 1.
double LinkReach(const LinkModel& model, double range);

// The same reach for a pair whose range is already the pair's own (its
// nodes' smaller range): the model's reach without the spread and regions.
double PairReach(const LinkModel& model, double pairRange);

// The farthest log-normal shadowing may reach, in ranges: SIGMA / ETA at most
// MostSigmaPerEta. Every pair within the reach is drawn, so a reach without
// bound makes the search quadratic in the nodes, however few are linked.
inline constexpr double MostLogNormalReach = 1000.0;
// 10 · log10(MostLogNormalReach) / Q⁻¹(LogNormalCut), as the messages print it.
inline constexpr const char* MostSigmaPerEta = "6.3112";
