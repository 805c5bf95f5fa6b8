#pragma once

#include "detectors/Detector.h"

// Neighbourhood-size statistics on the degree (after Fekete et al., 2004):
// a node is flagged when its degree over the network's average degree is
// below the threshold τ. Its score is that ratio.
class DegreeDetector final : public Detector {
public:
    static constexpr double DefaultThreshold = 0.8;

    explicit DegreeDetector(double threshold = DefaultThreshold) : threshold_(threshold) {}

    std::string Name() const override;
    bool HasScore() const override { return true; }
    std::vector<DetectorVerdict> Judge(const DetectorInput& input, std::span<const int> ids) const override;

private:
    double threshold_;
};
