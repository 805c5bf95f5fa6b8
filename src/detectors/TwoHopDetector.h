#pragma once

#include "detectors/Detector.h"

// The degree statistic one hop further: a node is flagged when the number
// of other nodes within two hops of it, over the network's mean of that
// number, is below the threshold τ. Its score is that ratio.
class TwoHopDetector final : public Detector {
public:
    static constexpr double DefaultThreshold = 0.8;

    explicit TwoHopDetector(double threshold = DefaultThreshold) : threshold_(threshold) {}

    std::string Name() const override;
    bool HasScore() const override { return true; }
    std::vector<DetectorVerdict> Judge(const DetectorInput& input, std::span<const int> ids) const override;

private:
    double threshold_;
};
