#pragma once

#include "detectors/Detector.h"

#include <vector>

// The extremal nodes of shortest-path trees (after Wang, Gao and Mitchell,
// 2006). Each connected component gets up to K roots: its lowest id first,
// then each time the node whose least hop distance to the roots chosen so
// far is largest (lowest id on ties), never a root twice. A node is flagged
// when, for some root, none of its neighbours is farther from that root in
// hops than itself; a node without neighbours is flagged. No score.
class HopExtremesDetector final : public Detector {
public:
    static constexpr int DefaultRoots = 4;

    explicit HopExtremesDetector(int roots = DefaultRoots) : roots_(roots) {}

    std::string Name() const override;
    std::vector<DetectorVerdict> Judge(const DetectorInput& input, std::span<const int> ids) const override;

private:
    int roots_;
};

// The roots of every component, as the detector chooses them: components in
// the order of their lowest ids, each component's roots in the order chosen.
std::vector<std::vector<int>> HopExtremeRoots(const DetectorInput& input, int rootsPerComponent);
