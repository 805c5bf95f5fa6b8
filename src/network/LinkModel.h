#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Which pairs of nodes an Open links. The unit disk links every pair closer
// than the range; the other models draw each pair's fate from a hash of the
// link seed and the pair's ids (PairDraw), so the same positions and seed
// give the same links everywhere.
struct LinkModel {
    enum class Kind { UnitDisk, QuasiUnitDisk, LogNormal };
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
    std::uint64_t Seed = 0;

    bool IsUnitDisk() const { return Model == Kind::UnitDisk; }
    friend bool operator==(const LinkModel&, const LinkModel&) = default;
};

// A link model text that cannot be read; the message tells why.
class LinkModelError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads "udg", "qudg:ALPHA[:P|linear]" or "lognormal:SIGMA[:ETA]" (the seed
// stays 0). Throws LinkModelError for anything else or a value out of bounds:
// 0 < ALPHA <= 1, 0 <= P <= 1, SIGMA > 0, ETA > 0, and a log-normal reach of
// at most MostLogNormalReach ranges.
LinkModel ParseLinkModel(const std::string& text);

// The model as it reads back, every parameter written: "udg", "qudg:0.7:0.5",
// "qudg:0.7:linear", "lognormal:6:3". The seed is not part of it.
std::string LinkModelText(const LinkModel& model);

// The chance that a log-normal link is drawn at which the search stops: pairs
// whose chance is lower are never linked.
inline constexpr double LogNormalCut = 1e-6;

// How far a link can reach under the model, in the range's units: 1 for the
// unit disk and the quasi unit disk; for log-normal shadowing the distance at
// which the chance falls to LogNormalCut, range · 10^(Q⁻¹(cut) · Sigma / (10 · Eta)).
double LinkReach(const LinkModel& model, double range);

// The farthest log-normal shadowing may reach, in ranges: SIGMA / ETA at most
// MostSigmaPerEta. Every pair within the reach is drawn, so a reach without
// bound makes the search quadratic in the nodes, however few are linked.
inline constexpr double MostLogNormalReach = 1000.0;
// 10 · log10(MostLogNormalReach) / Q⁻¹(LogNormalCut), as the messages print it.
inline constexpr const char* MostSigmaPerEta = "6.3112";
