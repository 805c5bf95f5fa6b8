// The hop-profile detector on networks small enough to work out by hand,
// with models made for the test: its verdicts are the model's scores of the
// nodes' feature rows, below 1 flagged.
#include "AdjacencyLists.h"

#include "detectors/HopProfileDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

std::shared_ptr<const HopProfileModel> Shared(HopProfileModel model)
{
    return std::make_shared<const HopProfileModel>(std::move(model));
}

// A 4 x 4 grid whose nodes link to the up to 8 around them, without node 5:
// corners, sides and the nodes round the gap differ to four hops.
AdjacencyLists GridWithGap()
{
    std::vector<std::pair<int, int>> edges;
    const auto kept = [](int x, int y) { return x >= 0 && x < 4 && y >= 0 && y < 4 && y * 4 + x != 5; };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{-1, 1}})
                if (kept(x, y) && kept(x + dx, y + dy))
                    edges.emplace_back(y * 4 + x, (y + dy) * 4 + x + dx);
    return AdjacencyLists::OfEdges(16, edges);
}

// Every weight and density weight of a different size and sign, and a cut
// that moves with the density; the degree weighs most, so that the grid's
// corners 0 and 15 (degrees 2 and 3) score below 1 and the nodes of degree
// 4 and more above.
HopProfileModel EveryTerm()
{
    HopProfileModel model;
    model.Intercept = 8.2;
    model.Cut = -0.05;
    model.DensityCut = 0.1;
    for (std::size_t i = 0; i < HopProfileFirstThirdSphereFeature; ++i) {
        const double k = static_cast<double>(i);
        model.Weights[i] = (i % 2 == 0 ? -0.03 : 0.02) * (1.0 + k / 10.0);
        model.DensityWeights[i] = (i % 3 == 0 ? 0.01 : -0.008) * k;
    }
    model.Weights[0] = -4.0;
    return model;
}

}  // namespace

TEST(HopProfileDetector, ScoresTheDegreeAsTheModelSays)
{
    // z = ln 2.5 − ln(1 + degree): the ends of a line (degree 1) score
    // 2 / (1 + 2.5/2) = 8/9 and are flagged; the others 2 / (1 + 2.5/3) = 12/11.
    HopProfileModel model;
    model.Intercept = std::log(2.5);
    model.Weights[0] = -1.0;
    const HopProfileDetector detector(Shared(model), "");
    const AdjacencyLists line = AdjacencyLists::OfEdges(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    const std::vector<DetectorVerdict> verdicts = detector.Judge(line.Input(), line.AllIds());
    ASSERT_EQ(verdicts.size(), 5u);
    for (const DetectorVerdict& verdict : verdicts) {
        const bool end = verdict.Id == 0 || verdict.Id == 4;
        EXPECT_EQ(verdict.Flagged, end) << verdict.Id;
        EXPECT_DOUBLE_EQ(*verdict.Score, end ? 8.0 / 9.0 : 12.0 / 11.0) << verdict.Id;
        EXPECT_EQ(verdict.Reason, end ? "hop profile scored as boundary" : "hop profile scored as interior");
    }
}

TEST(HopProfileDetector, SearchesTheThirdSphereForAModelThatWeighsIt)
{
    // On a line of seven nodes only the middle one has two nodes three hops
    // away, at both ends; a model of ring3 alone flags it and no other.
    HopProfileModel model;
    model.Intercept = -1.5;
    model.Weights[HopProfileFirstThirdSphereFeature] = 1.0;
    ASSERT_EQ(model.Spheres(), HopProfileSpheres::Three);
    const HopProfileDetector detector(Shared(model), "");
    const AdjacencyLists line = AdjacencyLists::OfEdges(7, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    for (const DetectorVerdict& verdict : detector.Judge(line.Input(), line.AllIds()))
        EXPECT_EQ(verdict.Flagged, verdict.Id == 3) << verdict.Id;
}

TEST(HopProfileDetector, GivesTheModelsScoreOfEachRowInTheOrderOfTheIds)
{
    const HopProfileModel model = EveryTerm();
    const HopProfileDetector detector(Shared(model), "grid.model");
    const AdjacencyLists grid = GridWithGap();
    const std::vector<int> ids{15, 4, 0, 6, 10, 4};
    const std::vector<HopProfileRow> rows = HopProfileRows(grid.Input(), ids);
    const std::vector<DetectorVerdict> verdicts = detector.Judge(grid.Input(), ids);
    ASSERT_EQ(verdicts.size(), ids.size());
    std::size_t flagged = 0;
    for (std::size_t k = 0; k < ids.size(); ++k) {
        EXPECT_EQ(verdicts[k].Id, ids[k]);
        ASSERT_TRUE(verdicts[k].Score);
        EXPECT_EQ(*verdicts[k].Score, model.Score(rows[k])) << ids[k];
        EXPECT_EQ(verdicts[k].Flagged, model.Logit(rows[k]) > model.Cut + model.DensityCut * rows[k][HopProfileDensityFeature]) << ids[k];
        flagged += verdicts[k].Flagged ? 1 : 0;
    }
    // The model tells the grid's nodes apart: the corners 15 and 0 flagged, the others not.
    EXPECT_EQ(flagged, 2u);
    EXPECT_TRUE(verdicts[0].Flagged);
    EXPECT_TRUE(verdicts[2].Flagged);
    // A node's verdict is the same judged alone.
    EXPECT_EQ(*detector.Judge(grid.Input(), {{6}})[0].Score, *verdicts[3].Score);
}

TEST(HopProfileDetector, IsNamedByItsModel)
{
    EXPECT_EQ(HopProfileDetector(Shared(EveryTerm()), "").Name(), "hop-profile");
    EXPECT_EQ(HopProfileDetector(Shared(EveryTerm()), "models/a b.model").Name(), "hop-profile:models/a b.model");
    EXPECT_TRUE(HopProfileDetector(Shared(EveryTerm()), "").HasScore());
    EXPECT_FALSE(HopProfileDetector(Shared(EveryTerm()), "").ReadsPositions());
    EXPECT_THROW(HopProfileDetector(nullptr, ""), std::invalid_argument);
}
