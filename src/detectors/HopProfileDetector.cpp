/*
 * Scores each node's hop-profile row by passing the model's linear logit through the forest and
 * then back to the model, and flags scores below 1; exactly 1 counts as interior.
 */
#include "detectors/HopProfileDetector.h"

#include <stdexcept>
#include <utility>

// Members initialise in declaration order, so model_ must stay declared before forest_, which is
// built from it.
HopProfileDetector::HopProfileDetector(std::shared_ptr<const HopProfileModel> model, std::string modelName)
    : model_(std::move(model)), forest_(ForestOf(model_.get())), modelName_(std::move(modelName))
{
}

HopProfileForest HopProfileDetector::ForestOf(const HopProfileModel* model)
{
    if (model == nullptr)
        throw std::invalid_argument("a hop-profile detector needs a model");
    return HopProfileForest(model->Trees);
}

std::string HopProfileDetector::Name() const
{
    return modelName_.empty() ? std::string(CatalogueName) : std::string(CatalogueName) + ":" + modelName_;
}

std::vector<DetectorVerdict> HopProfileDetector::Judge(const DetectorInput& input, std::span<const int> ids) const
{
    // Sized up front because rows arrive on several threads: each call writes only its own slot k,
    // which needs no lock and keeps the order of ids.
    std::vector<DetectorVerdict> verdicts(ids.size());
    VisitHopProfileRows(input, ids, model_->Spheres(), [&](std::size_t k, const HopProfileRow& row) {
        const double score = model_->ScoreOfLogit(forest_.AddTo(model_->LinearLogit(row), row), row);
        const bool flagged = score < 1.0;
        verdicts[k] = {ids[k], flagged, score, flagged ? "hop profile scored as boundary" : "hop profile scored as interior"};
    });
    return verdicts;
}
