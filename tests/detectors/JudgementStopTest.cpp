// A judgement asked to stop: every detector of the catalogue, and the Run
// with either marks, throws WorkStopped instead of returning verdicts when
// the stop is requested, and judges exactly as without one when it is not.
#include "detectors/DetectorCatalogue.h"
#include "detectors/HopProfileFeatures.h"
#include "model/QuietDisplay.h"
#include "model/WorkStop.h"
#include "study/DetectorJudgement.h"
#include "study/StudyNetwork.h"
#include "support/RandomPositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// More nodes than a block of the stop's reads, so that a stop asked for
// mid-run is read again before the run ends.
StudyNetwork Seeded() { return StudyNetwork::FromPositions(UniformPositions(29, 1500, 400)); }

struct StopCase {
    std::string Detector;
    MarkMode Marks = MarkMode::Accumulate;

    friend void PrintTo(const StopCase& c, std::ostream* os)
    {
        *os << c.Detector << (c.Marks == MarkMode::PerCentre ? " per centre" : "");
    }
};

// Every detector the catalogue lists, as the programs name it, and the Run
// once more with per-centre marks: its centres shared among the cores.
std::vector<StopCase> CatalogueCases()
{
    std::vector<StopCase> cases;
    for (const DetectorEntry& entry : DetectorCatalogue())
        cases.push_back({entry.Name});
    cases.push_back({std::string(RunDetectorName), MarkMode::PerCentre});
    return cases;
}

JudgeOptions EveryNode(const StopCase& c, const WorkStop* stop)
{
    JudgeOptions options;
    options.Centres = AllCentres;
    options.Marks = c.Marks;
    options.KeepDrawing = true;
    options.Stop = stop;
    return options;
}

class JudgementStop : public testing::TestWithParam<StopCase> {};

}  // namespace

TEST_P(JudgementStop, RequestedThrowsInsteadOfVerdicts)
{
    StudyNetwork network = Seeded();
    WorkStop stop;
    stop.Request();
    EXPECT_THROW(Judge(network, GetParam().Detector, EveryNode(GetParam(), &stop)), WorkStopped);
}

TEST_P(JudgementStop, NotRequestedChangesNoVerdict)
{
    StudyNetwork network = Seeded();
    const Judgement without = Judge(network, GetParam().Detector, EveryNode(GetParam(), nullptr));
    WorkStop stop;
    const Judgement with = Judge(network, GetParam().Detector, EveryNode(GetParam(), &stop));
    ASSERT_EQ(with.Ids(), without.Ids());
    EXPECT_EQ(with.BoundaryIds(), without.BoundaryIds());
    EXPECT_FALSE(with.BoundaryIds().empty());
    EXPECT_EQ(with.Scores, without.Scores);
    EXPECT_EQ(with.Reasons, without.Reasons);
    EXPECT_EQ(with.MemoLines, without.MemoLines);
    EXPECT_EQ(with.Marks.size(), without.Marks.size());
}

TEST_P(JudgementStop, AStoppedJudgementLeavesTheNextAsAFreshOne)
{
    const StopCase& c = GetParam();
    StudyNetwork fresh = Seeded();
    const Judgement expected = Judge(fresh, c.Detector, EveryNode(c, nullptr));
    StudyNetwork network = Seeded();
    WorkStop stop;
    stop.Request();
    EXPECT_THROW(Judge(network, c.Detector, EveryNode(c, &stop)), WorkStopped);
    const Judgement next = Judge(network, c.Detector, EveryNode(c, nullptr));
    EXPECT_EQ(next.BoundaryIds(), expected.BoundaryIds());
    EXPECT_EQ(next.Scores, expected.Scores);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, JudgementStop, testing::ValuesIn(CatalogueCases()),
                         [](const testing::TestParamInfo<StopCase>& c) {
                             std::string name = c.param.Detector;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (c.param.Marks == MarkMode::PerCentre ? "_per_centre" : "");
                         });

namespace {

// Asks for the stop at its first memo line, while the run has centres left to judge.
class StopAtFirstLine : public QuietDisplay {
public:
    explicit StopAtFirstLine(WorkStop& stop) : stop_(stop) {}
    void AddMemoLine(const std::string&) override { stop_.Request(); }

private:
    WorkStop& stop_;
};

}  // namespace

TEST(StopWhileJudging, TheRunReadsAStopAskedForWhileItJudges)
{
    StudyNetwork network = Seeded();
    WorkStop stop;
    StopAtFirstLine display(stop);
    RunOptions options;
    options.Centres = AllCentres;
    options.Stop = &stop;
    network.Use([&](NetworkState& state) { EXPECT_THROW(DetectBoundaries(state, display, options), WorkStopped); });
    // The marks it left behind bear on no later run.
    StudyNetwork fresh = Seeded();
    JudgeOptions all;
    all.Centres = AllCentres;
    EXPECT_EQ(Judge(network, all).BoundaryIds(), Judge(fresh, all).BoundaryIds());
}

TEST(StopWhileJudging, HopProfileRowsReadAStopAskedForWhileTheyAreHandedOn)
{
    const StudyNetwork network = Seeded();
    const std::vector<std::span<const int>> lists = DetectorListsOf(network);
    WorkStop stop;
    DetectorInput input;
    input.Neighbours = lists;
    input.Stop = &stop;
    std::vector<int> ids(lists.size());
    for (std::size_t k = 0; k < ids.size(); ++k)
        ids[k] = static_cast<int>(k);
    const HopProfileRowVisit askToStop = [&](std::size_t, const HopProfileRow&) { stop.Request(); };
    EXPECT_THROW(VisitHopProfileRows(input, ids, HopProfileSpheres::Three, askToStop), WorkStopped);
}
