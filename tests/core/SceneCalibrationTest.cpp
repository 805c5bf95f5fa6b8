// Sweeps in a scene: each network reaches its target degree within the
// tolerance, a built-in scene keeps the node count, a fixed field keeps
// its geometry and chooses the count (or a grid's spacing), and the links
// are measured with the scene's range regions.
#include "scene/SceneFile.h"
#include "scene/SceneRoom.h"
#include "sweep/Calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Calibration and the later MeasuredDegree check share this range; with different values the two
// degrees would not be comparable.
constexpr double Range = 18.0;

// A fixed field with a concave obstacle and a circle.
Scene FixedField(const std::string& deployment)
{
    // The deployment is spliced into the JSON without escaping, so it must hold no quote or
    // backslash. The polygon is a C open to the right: its spine spans x 100 to 140, and its arms
    // span y 100 to 140 and y 220 to 260, both reaching x 260.
    return ParseScene(R"({"scene": 1, "width": 420, "height": 360,
        "obstacles": [{"polygon": [[100, 100], [260, 100], [260, 140], [140, 140], [140, 220], [260, 220],
                                   [260, 260], [100, 260]]},
                      {"circle": [330, 90, 40]}],
        "deployment": ")" + deployment + R"("})");
}

struct SceneCase {
    const char* Name;
    double Target;
    SweepScene Field;
};

// Named sets a name and no field, Fixed an empty name and a parsed field; the checks below tell
// the two kinds apart by these members.
SweepScene Named(const char* name) { return SweepScene{name, std::nullopt}; }
SweepScene Fixed(const char* deployment) { return SweepScene{"", FixedField(deployment)}; }

class SceneCalibration : public testing::TestWithParam<SceneCase> {};

void ExpectPlacedInItsScene(const CalibratedNetwork& calibrated)
{
    // The optional is tested first because the next line dereferences it.
    ASSERT_TRUE(calibrated.Truth.Geometry.has_value());
    const Scene& scene = *calibrated.Truth.Geometry;
    // An assertion here stops at the first node outside the scene, so a bad placement reports one
    // position rather than hundreds.
    for (const NodePosition& node : calibrated.Network.Nodes)
        ASSERT_TRUE(SceneAllows(scene, node)) << node.X << "," << node.Y;
    EXPECT_EQ(calibrated.Truth.Width, scene.Width);
    EXPECT_EQ(calibrated.Truth.Height, scene.Height);
}

}  // namespace

TEST_P(SceneCalibration, ReachesTheTargetInTheScene)
{
    const SceneCase& c = GetParam();
    const CalibratedNetwork calibrated = CalibrateInScene(c.Target, 3, 1500, 0, Range, LinkModel{}, c.Field);
    // The tolerance is a fraction of the target, so a target of 16 allows twice the absolute error
    // of a target of 8.
    EXPECT_LE(std::fabs(calibrated.Degree - c.Target), CalibrationTolerance * c.Target) << calibrated.Degree;
    // The degree is measured again with the returned links, not with the default LinkModel passed
    // in, because the returned ones carry the scene's range regions.
    EXPECT_DOUBLE_EQ(calibrated.Degree, MeasuredDegree(calibrated.Network.Nodes, Range, calibrated.Links));
    ExpectPlacedInItsScene(calibrated);
    // An empty name means a fixed field, where the node count is free to change, so the count is
    // checked for named scenes alone.
    if (!c.Field.Name.empty() && c.Field.Name != "perturbed-grid") {
        EXPECT_EQ(calibrated.Network.Nodes.size(), 1500u);
    }
    if (c.Field.Fixed) {
        EXPECT_EQ(calibrated.Truth.Geometry->Obstacles, c.Field.Fixed->Obstacles);
        EXPECT_EQ(calibrated.Truth.Width, 420);
    }
    EXPECT_EQ(calibrated.Links.RangeRegions, calibrated.Truth.Geometry->RangeRegions);
}

TEST_P(SceneCalibration, SameArgumentsSameNetwork)
{
    const SceneCase& c = GetParam();
    const CalibratedNetwork first = CalibrateInScene(c.Target, 5, 1500, 0, Range, LinkModel{}, c.Field);
    const CalibratedNetwork second = CalibrateInScene(c.Target, 5, 1500, 0, Range, LinkModel{}, c.Field);
    // Node positions are compared exactly and in order, so a placement that differs in one node or
    // in sequence fails.
    EXPECT_EQ(first.Network.Nodes, second.Network.Nodes);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneCalibration,
    testing::Values(SceneCase{"Concave", 10, Named("concave")}, SceneCase{"ManySmall", 14, Named("many-small")},
                    SceneCase{"Corridors", 12, Named("corridors")}, SceneCase{"PerturbedGrid", 10, Named("perturbed-grid")},
                    SceneCase{"Clusters", 16, Named("clusters")}, SceneCase{"Gradient", 8, Named("gradient")},
                    SceneCase{"RangeDip", 10, Named("range-dip")}, SceneCase{"FixedUniform", 9, Fixed("uniform")},
                    SceneCase{"FixedGrid", 12, Fixed("grid:10:0.2")}, SceneCase{"FixedClusters", 14, Fixed("clusters:4:40")}),
    [](const testing::TestParamInfo<SceneCase>& param) { return std::string(param.param.Name); });

// The plain scene is the field with round holes, exactly as before scenes.
TEST(SceneCalibration, ThePlainSceneIsThePlainField)
{
    const CalibratedNetwork plain = CalibrateNetwork(10, 2, 800, 2, Range);
    const CalibratedNetwork scene = CalibrateInScene(10, 2, 800, 2, Range, LinkModel{}, SweepScene{});
    EXPECT_EQ(plain.Network.Nodes, scene.Network.Nodes);
    // With a default SweepScene no geometry is recorded, which is why ExpectPlacedInItsScene is
    // not used here.
    EXPECT_FALSE(scene.Truth.Geometry.has_value());
}
