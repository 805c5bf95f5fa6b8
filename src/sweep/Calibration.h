#pragma once

#include "generate/NetworkGenerator.h"
#include "network/LinkModel.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepScene.h"
#include "truth/FieldTruth.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// How close a calibrated network's average degree must come to its target.
inline constexpr double CalibrationTolerance = 0.02;

struct CalibratedNetwork {
    GeneratedNetwork Network;
    FieldTruth Truth;
    double Degree = 0.0;  // measured: 2 · links / nodes, as the tool reports it
    int Attempts = 0;
    // The model the degree was measured under.
    LinkModel Links;
};

// Why no field of `nodes` nodes can have an average degree within the
// tolerance of `target`: more than N - 1, between the steps of 2/N that a
// measured degree takes, or a field too large for a node file. Nothing when
// it can be tried.
std::optional<std::string> WhyUnreachable(double target, int nodes, double range);

// The average degree of the nodes at that range, linked by the model.
double MeasuredDegree(std::span<const NodePosition> nodes, double range, const LinkModel& links = {});

// Generates a square field of `nodes` nodes and `holes` holes whose measured
// average degree lies within CalibrationTolerance of `target`: the side
// starts from the density that degree needs away from the borders and is
// corrected until the measured degree is close enough. The same arguments
// give the same network. The degree is measured with the links of `links`,
// the unit disk's unless another model is given. Throws std::runtime_error when no side reaches
// the target (too few nodes to reach it, say).
CalibratedNetwork CalibrateNetwork(double target, std::uint64_t seed, int nodes, int holes, double range,
                                   const LinkModel& links = {});

// The same in a scene. A built-in scene is made for each square side tried
// (scaling with it) and keeps `nodes`; a scene of fixed geometry keeps its
// field, and the node count is corrected instead (for a grid deployment,
// the spacing). The links are measured with the scene's range regions
// added to `links`, and the result's Links hold them. The plain scene is
// CalibrateNetwork's field with `holes` round holes.
CalibratedNetwork CalibrateInScene(double target, std::uint64_t seed, int nodes, int holes, double range,
                                   const LinkModel& links, const SweepScene& scene);

// The network of one target degree and seed of a plan, in its scene.
CalibratedNetwork CalibratePlanNetwork(const SweepPlan& plan, double target, std::uint64_t seed);
