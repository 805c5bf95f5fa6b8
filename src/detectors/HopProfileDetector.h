#pragma once

#include "detectors/Detector.h"
#include "detectors/HopProfileForest.h"
#include "detectors/HopProfileModel.h"

#include <memory>
#include <string>
#include <string_view>

// Judges each node by its hop profile (HopProfileFeatures) through a
// fitted model: flagged when the model's score is below 1. Reads the links
// alone, and a node's verdict depends only on the nodes within
// HopProfileHops hops of it.
class HopProfileDetector final : public Detector {
public:
    // How the catalogue names it.
    static constexpr std::string_view CatalogueName = "hop-profile";

    // `modelName` is how outputs name the model: empty for the shipped one, otherwise the path given.
    HopProfileDetector(std::shared_ptr<const HopProfileModel> model, std::string modelName);

    std::string Name() const override;
    bool HasScore() const override { return true; }
    std::vector<DetectorVerdict> Judge(const DetectorInput& input, std::span<const int> ids) const override;

private:
    static HopProfileForest ForestOf(const HopProfileModel* model);

    std::shared_ptr<const HopProfileModel> model_;
    HopProfileForest forest_;
    std::string modelName_;
};
