// Feeds arbitrary bytes to the hop-profile model reader as a file's text:
// it must return a model or throw HopProfileModelError; any other exception
// escapes and stops the fuzzer. What it accepts must hold finite numbers
// and trees a walk from the root takes to a leaf within them, and be written again as text that reads back to the same model and is
// written once more as the same bytes.
#include "detectors/HopProfileModel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// A wrong answer must stop the fuzzer just as a crash does.
void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HopProfileModel model;
    try {
        model = ReadHopProfileModel(text, "fuzz");
    } catch (const HopProfileModelError&) {
        return 0;
    }
    Require(std::isfinite(model.Intercept) && std::isfinite(model.Cut) && std::isfinite(model.DensityCut));
    for (std::size_t i = 0; i < HopProfileFeatureCount; ++i)
        Require(std::isfinite(model.Weights[i]) && std::isfinite(model.DensityWeights[i]));
    for (const HopProfileTree& tree : model.Trees) {
        const auto count = static_cast<int>(tree.Nodes.size());
        Require(count > 0);
        for (int at = 0; at < count; ++at) {
            const HopProfileTreeNode& node = tree.Nodes[static_cast<std::size_t>(at)];
            if (node.IsLeaf()) {
                Require(node.Feature == -1 && std::isfinite(node.Value));
                continue;
            }
            Require(node.Feature < static_cast<int>(HopProfileFeatureCount) && std::isfinite(node.Threshold));
            Require(node.Left > at && node.Left < count && node.Right > at && node.Right < count);
        }
    }
    const std::string written = HopProfileModelText(model);
    const HopProfileModel read = ReadHopProfileModel(written, "written");
    Require(read == model);
    Require(HopProfileModelText(read) == written);
    HopProfileRow row{};
    row.fill(1.0);
    const double score = model.Score(row);
    Require(std::isnan(score) || (score >= 0.0 && score <= 2.0));
    return 0;
}
