#pragma once

#include "detectors/HopProfileFeatures.h"
#include "detectors/HopProfileTree.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A fitted hop-profile model: a logistic score of a node's feature row and
// of that row times its density, boosted by regression trees over the row,
// and a cut that moves with the density.
// z = Intercept + Σ Weights[i]·x[i] + Σ DensityWeights[i]·x[i]·density + Σ tree(x);
// the node is flagged when z is above Cut + DensityCut·density.
struct HopProfileModel {
    // The file of a model without trees is version 1; with trees, version 2.
    static constexpr int Version = 1;
    static constexpr int TreesVersion = 2;

    double Intercept = 0.0;
    HopProfileRow Weights{};
    HopProfileRow DensityWeights{};
    double Cut = 0.0;
    double DensityCut = 0.0;
    // Empty for a linear model.
    std::vector<HopProfileTree> Trees;
    // How it was fitted, one line each, kept as the file's comment lines.
    std::vector<std::string> Notes;

    // The model's z of one row, and its linear part alone (the trees' sum
    // is added to it, tree by tree, in their order).
    double Logit(const HopProfileRow& row) const;
    double LinearLogit(const HopProfileRow& row) const;
    // The score of one row: 2 / (1 + e^(z - cut)), in [0, 2] (its ends only
    // where a double rounds to them), below 1 exactly when z is above the
    // cut, however little: it never overflows, whatever z.
    double Score(const HopProfileRow& row) const;
    // The score of a row whose z is known.
    double ScoreOfLogit(double z, const HopProfileRow& row) const;
    // How deep its rows must be searched: three spheres when it weighs a
    // feature of the third (a weight or density weight not 0, or a split
    // on one), else two, whose rows leave those features 0.
    HopProfileSpheres Spheres() const;

    bool operator==(const HopProfileModel&) const = default;
};

// A model file that cannot be read as one: the message names its line and
// fault, or, for a file that could not be opened or read, the system's
// reason, whose error number it keeps.
class HopProfileModelError : public std::runtime_error {
public:
    explicit HopProfileModelError(const std::string& message, int systemError = 0)
        : std::runtime_error(message), systemError_(systemError)
    {
    }
    // The errno of a file that could not be opened or read; 0 for a fault of its text.
    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// The most bytes a model file may hold: a linear model is a few dozen
// lines, and trees of a few thousand nodes in all, a line each, fit well within.
inline constexpr std::size_t MostHopProfileModelBytes = 4 * 1024 * 1024;
// The most nodes of one tree, and the most trees, a model file may hold:
// far beyond what a fit grows, near enough that a count of garbage is refused at once.
inline constexpr std::size_t MostHopProfileTreeNodes = 1024;
inline constexpr std::size_t MostHopProfileTrees = 4096;

// Reads a model's text strictly; `source` names it in messages. Throws HopProfileModelError.
HopProfileModel ReadHopProfileModel(std::string_view text, std::string_view source);
// Reads a model file, at most MostHopProfileModelBytes. Throws HopProfileModelError.
HopProfileModel LoadHopProfileModel(const std::filesystem::path& path);
// The model's text, which ReadHopProfileModel reads back to the same model:
// every number in its shortest exact form, so the same model gives the same bytes.
// Throws std::invalid_argument for what no file could hold: a number that is
// not finite, a note that is not one line, or a tree the reader would refuse
// (a feature index of no feature, a child not after its split or outside the
// tree, a node with no parent or two, beyond the bounds above) or could not
// read back the same (a leaf with a threshold or children, a split with a value).
std::string HopProfileModelText(const HopProfileModel& model);

// The model shipped with Tarvolen: hop-profile.model, built in and read
// once, on first use.
const HopProfileModel& ShippedHopProfileModel();
