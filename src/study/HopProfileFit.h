#pragma once

#include "detectors/HopProfileModel.h"
#include "study/BoostedTrees.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepStop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A further link model and built-in scene a model is fitted on: "circles"
// is the plain field with the plan's holes.
struct FitCondition {
    LinkModel Links;
    std::string Scene = "circles";
};

// A condition as --also names it, LINKS@SCENE ("qudg:0.7@circles"), and
// back. Throws std::invalid_argument naming what is wrong.
FitCondition ParseFitCondition(const std::string& text);
std::string FitConditionText(const FitCondition& condition);

// How a hop-profile model is fitted: on networks the sweep's calibration
// generates (one for every target degree and seed, in the plan's scene and
// under its link model), each node's feature row weighed against the exact
// truth.
struct HopProfileFitPlan {
    // Degrees, Seeds (how many), Nodes, Holes, Range, Links and Field are
    // used; the detectors, centres, marks, borders and shard are not.
    SweepPlan Networks;
    // The networks' seeds are FirstSeed .. FirstSeed + Networks.Seeds - 1:
    // far from the comparison's 1 .. 20, so that no network is fitted and judged.
    std::uint64_t FirstSeed = 1000001;
    // The ridge penalty on the standardised weights (not the intercept): positive.
    double Ridge = 1.0;
    // What a node near the boundary (in T+, not in T) is fitted to, from 0
    // to 1; a node of T is fitted to 1 and any other node to 0. Flagging such
    // a node is no error and missing it no loss, so fitted to 0, as by
    // default, it teaches the model to shun the nodes beside the border.
    double NearLabel = 0.0;
    // How many networks are made at once, and how many threads share the
    // fit's sums; 0: as many as the machine has. The model does not depend on it.
    int Threads = 0;
    // How the front end named a scene of fixed geometry and its floor plan
    // (the paths of --scene and --mask), for the command line the notes
    // give. A built-in scene is named by Networks.Field. Both empty with a
    // fixed scene: one given whole (a script's own), which no command line
    // repeats.
    std::string SceneFile;
    std::string MaskFile;
    // Further conditions fitted on, each with the grid of degrees and seeds
    // of Networks: its networks after those of Networks, in this order.
    // Their built-in scenes keep Networks' Nodes, and "circles" has its
    // Holes, whatever Networks' own field: a scene of fixed geometry, which
    // chooses its own node count, or one that places its own obstacles.
    std::vector<FitCondition> Also;
    // The trees grown on top of the logistic regression (none by default),
    // on every TreeSample-th node of each network: the trees need far fewer
    // nodes than the networks hold.
    TreeBoosting Boosting;
    int TreeSample = 8;
    // How deep each node's search goes: with Two, the third sphere's
    // features are 0 in every row, so the model weighs none of them and
    // judges as cheaply as a model fitted before they were.
    HopProfileSpheres Spheres = HopProfileSpheres::Three;

    // Whether a further condition is in the plain field, and so has Networks' Holes.
    bool AlsoInCircles() const;
};

// Told after each network's rows are made, with how many of all are done.
using FitProgress = std::function<void(std::size_t done, std::size_t total)>;

// A fitted model and what the fit measured, for a front end to tell.
struct HopProfileFitResult {
    HopProfileModel Model;
    std::size_t Networks = 0;
    std::size_t Nodes = 0;  // of all the networks
    int Iterations = 0;     // of Newton's method
    // The mean over the networks (those with a node on T) of F1 at the
    // model's cut, each node flagged as the detector flags it.
    double TrainingF1 = 0.0;
};

// Fits the model: a logistic regression of "on the α-boundary" (T), or
// NearLabel beside it, on each
// node's standardised row and row times density, by Newton's method with
// the ridge penalty; then the cut (Cut + DensityCut·density) that gives the
// highest mean F1 over the networks, F1 as the score counts it (recall on
// T, precision on T and the border band). The same plan gives the same
// model, bit for bit, whatever the thread count. Notes say how it was fitted.
// Throws SweepStopped when `stop` is requested, std::invalid_argument for a
// plan that cannot be fitted (no degrees, no seeds, a ridge that is not
// positive, or no node on T; SweepPlanError for a plan the sweep refuses).
HopProfileFitResult FitHopProfileModel(const HopProfileFitPlan& plan, const FitProgress& progress = {},
                                       const SweepStop* stop = nullptr);

// The model alone.
HopProfileModel FitHopProfile(const HopProfileFitPlan& plan, const FitProgress& progress = {},
                              const SweepStop* stop = nullptr);
