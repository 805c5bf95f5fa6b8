/*
 * Fits hop-profile models to small generated networks and checks the model, its text form, its
 * notes and how a fit ends. Each test takes a fresh plan from TinyPlan or TinyBoostedPlan, changes
 * the few fields it is about, and compares results as text, as a model read back or by F1.
 * MeanSweepF1 makes the plan's networks again from the same seeds, so a fit can be scored outside
 * the fitting code. Stops requested from the progress callback arrive at a known point of the fit.
 * The last tests read and write links@scene conditions and add one to a plan.
 */
#include "detectors/DegreeDetector.h"
#include "detectors/HopProfileForest.h"
#include "network/LinkModel.h"
#include "study/DetectorJudgement.h"
#include "study/HopProfileFit.h"
#include "study/JudgementScore.h"
#include "study/RidgeLogistic.h"
#include "study/SweepPlanCheck.h"
#include "study/TrainingNetworks.h"
#include "sweep/Calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace {

// Two small networks: a sparse one and a dense one.
HopProfileFitPlan TinyPlan()
{
    // One seed for each of two degrees makes two networks. Fields not set here keep their
    // defaults, and the expected notes spell some of them out (first seed 1000001, ridge 1), so a
    // changed default fails those tests.
    HopProfileFitPlan plan;
    plan.Networks.Degrees = {8.0, 14.0};
    plan.Networks.Seeds = 1;
    plan.Networks.Nodes = 1500;
    plan.Networks.Holes = 2;
    plan.Networks.Range = 18.0;
    return plan;
}

std::string FittedText(HopProfileFitPlan plan, int threads)
{
    // The plan is a copy, so the caller's keeps its own thread count. The whole text is compared,
    // notes included, so nothing that depends on the threads may be written into it.
    plan.Threads = threads;
    return HopProfileModelText(FitHopProfile(plan));
}

// The tiny plan with a few small trees on top.
HopProfileFitPlan TinyBoostedPlan()
{
    HopProfileFitPlan plan = TinyPlan();
    plan.Boosting.Trees = 4;
    plan.Boosting.Depth = 3;
    plan.Boosting.LearningRate = 0.3;
    plan.TreeSample = 2;
    return plan;
}

TEST(HopProfileFit, TheSamePlanGivesTheSameBytesWhateverTheThreads)
{
    for (const HopProfileFitPlan& plan : {TinyPlan(), TinyBoostedPlan()}) {
        SCOPED_TRACE(plan.Boosting.Trees);
        const std::string once = FittedText(plan, 1);
        // Run twice on three threads, because two such runs can share out the work differently.
        EXPECT_EQ(FittedText(plan, 3), once);
        EXPECT_EQ(FittedText(plan, 3), once);
    }
}

TEST(HopProfileFit, TreesMakeAVersionTwoFileThatReadsBackToTheSameModel)
{
    const HopProfileFitResult fit = FitHopProfileModel(TinyBoostedPlan());
    ASSERT_EQ(fit.Model.Trees.size(), 4u);
    // Depth 3 allows at most 1 + 2 + 4 + 8 = 15 nodes.
    for (const HopProfileTree& tree : fit.Model.Trees)
        EXPECT_LE(tree.Nodes.size(), 15u);
    const std::string text = HopProfileModelText(fit.Model);
    EXPECT_EQ(text.substr(0, text.find('\n')), "tarvolen hop-profile model 2");
    EXPECT_EQ(ReadHopProfileModel(text, "fitted"), fit.Model);
    // Two degrees are told as a grid, 8:14:6, from 8 to 14 in one step of 6. The tree options are
    // told because the plan has trees; the commands of linear plans leave them out.
    EXPECT_EQ(fit.Model.Notes.front(), "fitted by tarvolen-cli train --degrees 8:14:6 --seeds 1 --first-seed 1000001 "
                                       "--nodes 1500 --holes 2 --range 18 --links udg --ridge 1 --trees 4 --depth 3 "
                                       "--learning-rate 0.3 --tree-sample 2");
}

TEST(HopProfileFit, TwoSpheresFitAModelThatWeighsNoneOfTheThirdAndSaysSo)
{
    const HopProfileFitResult three = FitHopProfileModel(TinyPlan());
    EXPECT_EQ(three.Model.Spheres(), HopProfileSpheres::Three);
    EXPECT_NE(HopProfileModelText(three.Model).find("\nfeature max-links3 "), std::string::npos);
    HopProfileFitPlan plan = TinyPlan();
    plan.Spheres = HopProfileSpheres::Two;
    const HopProfileFitResult two = FitHopProfileModel(plan);
    EXPECT_EQ(two.Model.Spheres(), HopProfileSpheres::Two);
    const std::string text = HopProfileModelText(two.Model);
    EXPECT_EQ(text.find("ring3"), std::string::npos) << text;
    // The option is told only when it departs from the default of three spheres: the commands
    // expected in the other tests have no --spheres.
    EXPECT_TRUE(two.Model.Notes.front().ends_with(" --ridge 1 --spheres 2")) << two.Model.Notes.front();
    EXPECT_EQ(ReadHopProfileModel(text, "fitted"), two.Model);
}

TEST(HopProfileFit, OtherSeedsGiveAnotherModel)
{
    HopProfileFitPlan plan = TinyPlan();
    const std::string first = FittedText(plan, 2);
    plan.FirstSeed = 7;
    EXPECT_NE(FittedText(plan, 2), first);
}

// The networks of the plan scored as a sweep scores them: the ids each
// network's `flags` returns, against the truth the score labels itself.
template <class Flags>
double MeanSweepF1(const HopProfileFitPlan& plan, Flags&& flags)
{
    double sum = 0.0;
    int networks = 0;
    for (const double degree : plan.Networks.Degrees)
        for (int k = 0; k < plan.Networks.Seeds; ++k) {
            // Seeds count up from FirstSeed and start over at each degree: two degrees with two
            // seeds from 5 use 5, 6, 5, 6. This has to match the fit's numbering, or the score
            // would be taken on other networks.
            const CalibratedNetwork calibrated =
                CalibratePlanNetwork(plan.Networks, degree, plan.FirstSeed + static_cast<std::uint64_t>(k));
            NetworkOptions options;
            options.Range = plan.Networks.Range;
            options.Links = calibrated.Links;
            const StudyNetwork network = StudyNetwork::FromPositions(calibrated.Network.Nodes, options);
            std::vector<int> ids(static_cast<std::size_t>(network.Nodes()));
            std::iota(ids.begin(), ids.end(), 0);
            const Judgement judgement = JudgementOfFlags(network, ids, flags(network, ids));
            const ScoredJudgement scored =
                ScoreAgainstTruth(network, judgement, TruthSource{plan.Networks.Range, calibrated.Truth});
            // A network whose F1 has no value adds 0 and still counts in the divisor.
            sum += scored.Result.F1().value_or(0.0);
            ++networks;
        }
    // The mean of the networks' F1s, not one F1 over pooled nodes: 0.9 and 0.7 give 0.8 whatever
    // the sizes. The plan needs at least one degree and one seed, or this divides by 0.
    return sum / networks;
}

std::vector<std::span<const int>> ListsOf(const StudyNetwork& network)
{
    // Entry k is the list of node k. The spans own nothing, so the network has to outlive the
    // returned vector.
    std::vector<std::span<const int>> lists;
    for (int id = 0; id < network.Nodes(); ++id)
        lists.push_back(network.Neighbours(id));
    return lists;
}

// The model flags by its raw weights and its cut what the fit chose on the
// standardised ones, and the score, labelling the truth on its own, agrees
// with the F1 the fit measured; and that F1 is better than the degree
// detector's on the same networks.
TEST(HopProfileFit, TheModelScoresOnItsNetworksAsTheFitMeasuredAndBeatsTheDegreeDetector)
{
  for (const HopProfileFitPlan& plan : {TinyPlan(), TinyBoostedPlan()}) {
    SCOPED_TRACE(plan.Boosting.Trees);
    const HopProfileFitResult fit = FitHopProfileModel(plan);
    EXPECT_EQ(fit.Networks, 2u);
    // More than one step shows that the regression did some work, and fewer than the limit that it
    // was not cut off at the last step allowed.
    EXPECT_GT(fit.Iterations, 1);
    EXPECT_LT(fit.Iterations, MostRidgeLogisticSteps);
    const double modelF1 = MeanSweepF1(plan, [&](const StudyNetwork& network, std::span<const int> ids) {
        const std::vector<std::span<const int>> lists = ListsOf(network);
        DetectorInput input;
        input.Neighbours = lists;
        const std::vector<HopProfileRow> rows = HopProfileRows(input, ids);
        // rows[k] belongs to ids[k], which lets the loop turn an index back into an id. Low scores
        // flag: the fitted cut is built into the score and lies at 1, and a node at exactly 1 is
        // not flagged.
        std::vector<int> flagged;
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (fit.Model.Score(rows[k]) < 1.0)
                flagged.push_back(ids[k]);
        return flagged;
    });
    // The two F1s come by different routes, so only rounding may part them; a single node flagged
    // differently would move an F1 by far more than 1e-12.
    EXPECT_NEAR(modelF1, fit.TrainingF1, 1e-12);
    const double degreeF1 = MeanSweepF1(plan, [](const StudyNetwork& network, std::span<const int> ids) {
        return JudgementOfDetector(network, DegreeDetector(), ids).BoundaryIds();
    });
    EXPECT_GT(fit.TrainingF1, degreeF1 + 0.05) << "degree detector " << degreeF1;
  }
}

TEST(HopProfileFit, TheNotesTellHowToFitItAgain)
{
    HopProfileFitPlan plan = TinyPlan();
    plan.Networks.Degrees = {8.0, 11.0, 14.0};
    plan.Networks.Nodes = 400;
    plan.Networks.Links.Seed = 5;
    plan.Ridge = 2.5;
    const HopProfileFitResult fit = FitHopProfileModel(plan);
    ASSERT_FALSE(fit.Model.Notes.empty());
    EXPECT_EQ(fit.Model.Notes.front(), "fitted by tarvolen-cli train --degrees 8:14:3 --seeds 1 --first-seed 1000001 "
                                       "--nodes 400 --holes 2 --range 18 --links udg --link-seed 5 --ridge 2.5");
    // The model's text is made of lines, so a line break inside a note would leave its rest
    // standing as a line of its own.
    for (const std::string& note : fit.Model.Notes)
        EXPECT_EQ(note.find('\n'), std::string::npos) << note;

    // Two rising degrees make a grid whatever their gap: 9.5 - 8 = 1.5 is the step. With 14 added
    // below, the gaps are 1.5 and 4.5, no one step fits, and the three are listed.
    plan.Networks.Degrees = {8.0, 9.5};
    EXPECT_EQ(FitHopProfileModel(plan).Model.Notes.front(),
              "fitted by tarvolen-cli train --degrees 8:9.5:1.5 --seeds 1 --first-seed 1000001 --nodes 400 --holes 2 "
              "--range 18 --links udg --link-seed 5 --ridge 2.5");
    plan.Networks.Degrees = {8.0, 9.5, 14.0};
    EXPECT_EQ(FitHopProfileModel(plan).Model.Notes.front(),
              "fitted by tarvolen-cli train --degrees 8,9.5,14 --seeds 1 --first-seed 1000001 --nodes 400 --holes 2 "
              "--range 18 --links udg --link-seed 5 --ridge 2.5");
    // The step of 2 holds from 6 to 12 and breaks at 16, so the grid is followed by a single
    // degree.
    plan.Networks.Degrees = {6.0, 8.0, 10.0, 12.0, 16.0};
    EXPECT_EQ(FitHopProfileModel(plan).Model.Notes.front(),
              "fitted by tarvolen-cli train --degrees 6:12:2,16 --seeds 1 --first-seed 1000001 --nodes 400 --holes 2 "
              "--range 18 --links udg --link-seed 5 --ridge 2.5");
}

TEST(HopProfileFit, TheNotesTellTheNearLabelAndItsOption)
{
    HopProfileFitPlan plan = TinyPlan();
    plan.Networks.Nodes = 400;
    plan.NearLabel = 0.15;
    const HopProfileFitResult fit = FitHopProfileModel(plan);
    EXPECT_EQ(fit.Model.Notes.front(), "fitted by tarvolen-cli train --degrees 8:14:6 --seeds 1 --first-seed 1000001 "
                                       "--nodes 400 --holes 2 --range 18 --links udg --near-label 0.15 --ridge 1");
    EXPECT_NE(std::find(fit.Model.Notes.begin(), fit.Model.Notes.end(),
                        "near label: 0.15, the target of a node in T+ but not in T (a node of T: 1, any other: 0)"),
              fit.Model.Notes.end());
}

// The mean logit, regression and trees, over the nodes of the plan's
// networks that lie in T+ but not in T.
double MeanLogitBesideTheBoundary(const HopProfileFitPlan& plan, const HopProfileModel& model)
{
    const HopProfileForest forest(model.Trees);
    double sum = 0.0;
    int count = 0;
    // The same settings and first seed as the fit give the same nodes to measure on. Networks of
    // further conditions in plan.Also are not made here. At least one node must lie in T+ but not
    // in T, or the mean is 0 / 0.
    for (const TrainingNetwork& network : MakeTrainingNetworks(plan.Networks, plan.FirstSeed, 2))
        for (std::size_t i = 0; i < network.Rows.size(); ++i)
            if (network.InTruthPlus[i] != 0 && network.InTruth[i] == 0) {
                sum += forest.AddTo(model.LinearLogit(network.Rows[i]), network.Rows[i]);
                ++count;
            }
    return sum / count;
}

// Both the regression and the trees fit the near label: fitted to 1, the
// nodes beside the boundary score as boundary nodes, far above where a fit
// to 0 puts them.
TEST(HopProfileFit, TheNearLabelIsWhatTheNodesBesideTheBoundaryAreFittedTo)
{
    for (const int trees : {0, 4}) {
        SCOPED_TRACE(trees);
        HopProfileFitPlan plan = TinyBoostedPlan();
        plan.Boosting.Trees = trees;
        const HopProfileModel shunned = FitHopProfile(plan);
        plan.NearLabel = 1.0;
        const HopProfileModel taken = FitHopProfile(plan);
        const double before = MeanLogitBesideTheBoundary(plan, shunned);
        const double after = MeanLogitBesideTheBoundary(plan, taken);
        // A logit of 0 is a chance of one half, so below it these nodes lean away from the
        // boundary. A rise of 1 multiplies the odds by e: from a chance of 0.27 (logit -1) to 0.5
        // (logit 0).
        EXPECT_LT(before, 0.0);
        EXPECT_GT(after, before + 1.0);
        if (trees > 0) {
            // The copy keeps the regression of `taken` and drops its trees, so the two means
            // differ by what the trees alone add.
            HopProfileModel linear = taken;
            linear.Trees.clear();
            // Trees fitted to 0 there would pull these logits back down.
            EXPECT_GT(after, MeanLogitBesideTheBoundary(plan, linear) + 0.1);
        }
    }
}

// More parts than a note lists: the command cannot be repeated, and the note says so.
TEST(HopProfileFit, TheNotesSayWhenTheDegreesAreTooManyToRepeat)
{
    HopProfileFitPlan plan = TinyPlan();
    // The gap before degree k is k / 256, wider each time, so no run shortens to a grid and the
    // list takes 65 parts. Dividing by 512 keeps each value exact in binary, and the last is 8 +
    // 64 * 65 / 512 = 16.125, as the note tells.
    plan.Networks.Degrees.clear();
    for (int k = 0; k < 65; ++k)
        plan.Networks.Degrees.push_back(8.0 + k * (k + 1) / 512.0);  // no three of them an even grid
    EXPECT_EQ(FitHopProfileModel(plan).Model.Notes.front(),
              "fitted on 65 target degrees from 8 to 16.125, too many to repeat on a command line");
}

TEST(HopProfileFit, ProgressIsToldAfterEachNetworkInOrder)
{
    HopProfileFitPlan plan = TinyPlan();
    plan.Networks.Nodes = 300;
    plan.Networks.Seeds = 2;
    plan.Threads = 3;
    // Filled without a lock although three threads work, so the test relies on progress calls that
    // do not overlap. Networks may finish in another order than they began; the count told must
    // still rise by one.
    std::vector<std::pair<std::size_t, std::size_t>> told;
    FitHopProfile(plan, [&](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
    const std::vector<std::pair<std::size_t, std::size_t>> expected{{1, 4}, {2, 4}, {3, 4}, {4, 4}};
    EXPECT_EQ(told, expected);
}

TEST(HopProfileFit, AStopRequestedEndsItWithSweepStopped)
{
    HopProfileFitPlan plan = TinyPlan();
    plan.Networks.Nodes = 300;
    plan.Networks.Seeds = 3;
    // One thread makes the count exact: with more, networks already begun could finish after the
    // request and be told too.
    plan.Threads = 1;
    SweepStop stop;
    std::size_t told = 0;
    // Asked to stop after the first network: none starts after it.
    const auto progress = [&](std::size_t done, std::size_t) {
        told = done;
        stop.Request();
    };
    EXPECT_THROW(FitHopProfile(plan, progress, &stop), SweepStopped);
    EXPECT_EQ(told, 1u);
}

// Asked once every network is made, while the regression, the trees or the
// cut are being fitted: no model is returned, for a linear model too.
TEST(HopProfileFit, AStopRequestedAfterTheNetworksEndsItWithSweepStopped)
{
    for (const int trees : {0, 4}) {
        SCOPED_TRACE(trees);
        HopProfileFitPlan plan = TinyBoostedPlan();
        plan.Boosting.Trees = trees;
        plan.Threads = 1;
        SweepStop stop;
        // By the last progress call the networks are made, so only a later step can notice the
        // request. With no trees, that falls to the regression or the cut search.
        const auto progress = [&](std::size_t done, std::size_t total) {
            if (done == total)
                stop.Request();
        };
        EXPECT_THROW(FitHopProfile(plan, progress, &stop), SweepStopped);
    }
}

TEST(HopProfileFit, APlanThatCannotBeFittedIsRefusedBeforeAnyNetwork)
{
    struct Case {
        const char* Name;
        void (*Change)(HopProfileFitPlan&);
    };
    // NaN has cases of its own because every ordered comparison with it is false: a check written
    // as `value <= 0` would let it through, as it would infinity.
    const Case cases[] = {
        {"no degrees", [](HopProfileFitPlan& p) { p.Networks.Degrees.clear(); }},
        {"no seeds", [](HopProfileFitPlan& p) { p.Networks.Seeds = 0; }},
        {"a degree no field gives", [](HopProfileFitPlan& p) { p.Networks.Degrees = {2000.0}; }},
        {"a ridge of 0", [](HopProfileFitPlan& p) { p.Ridge = 0.0; }},
        {"a negative ridge", [](HopProfileFitPlan& p) { p.Ridge = -1.0; }},
        {"a ridge that is no number", [](HopProfileFitPlan& p) { p.Ridge = std::nan(""); }},
        {"an infinite ridge", [](HopProfileFitPlan& p) { p.Ridge = std::numeric_limits<double>::infinity(); }},
        {"negative threads", [](HopProfileFitPlan& p) { p.Threads = -1; }},
        {"negative trees", [](HopProfileFitPlan& p) { p.Boosting.Trees = -1; }},
        {"trees of depth 0", [](HopProfileFitPlan& p) { p.Boosting.Depth = 0; }},
        {"a learning rate of 0", [](HopProfileFitPlan& p) { p.Boosting.LearningRate = 0.0; }},
        {"a tree sample of 0", [](HopProfileFitPlan& p) { p.TreeSample = 0; }},
        {"a negative near label", [](HopProfileFitPlan& p) { p.NearLabel = -0.1; }},
        {"a near label above 1", [](HopProfileFitPlan& p) { p.NearLabel = 1.5; }},
        {"a near label that is no number", [](HopProfileFitPlan& p) { p.NearLabel = std::nan(""); }},
        {"seeds past 2^64 - 1",
         [](HopProfileFitPlan& p) {
             // The second seed would be 2^64, which wraps to 0 in 64 bits. With one seed the last
             // would still be in range.
             p.Networks.Seeds = 2;
             p.FirstSeed = std::numeric_limits<std::uint64_t>::max();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HopProfileFitPlan plan = TinyPlan();
        c.Change(plan);
        // Progress is told after each network made, so a call would mean that work was done before
        // the plan was refused.
        bool told = false;
        EXPECT_THROW(FitHopProfile(plan, [&](std::size_t, std::size_t) { told = true; }), std::invalid_argument);
        EXPECT_FALSE(told);
    }
}

}  // namespace

namespace {

TEST(FitCondition, ReadsLinksAtASceneAndWritesItBackWithEveryParameter)
{
    // Written differs from Text where a parameter was left out: qudg:0.7 gains 0.5 and lognormal:6
    // gains 3. A written condition thus keeps its meaning even if a default changes.
    struct Case {
        const char* Text;
        const char* Written;
        const char* Scene;
    };
    const Case cases[] = {
        {"udg@circles", "udg@circles", "circles"},
        {"qudg:0.7@many-small", "qudg:0.7:0.5@many-small", "many-small"},
        {"qudg:0.7:linear@concave", "qudg:0.7:linear@concave", "concave"},
        {"lognormal:6@circles", "lognormal:6:3@circles", "circles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const FitCondition condition = ParseFitCondition(c.Text);
        EXPECT_EQ(condition.Scene, c.Scene);
        EXPECT_EQ(FitConditionText(condition), c.Written);
        const FitCondition again = ParseFitCondition(FitConditionText(condition));
        EXPECT_EQ(again.Links, condition.Links);
        EXPECT_EQ(again.Scene, condition.Scene);
    }
    EXPECT_EQ(ParseFitCondition("qudg:0.7:linear@concave").Links, ParseLinkModel("qudg:0.7:linear"));
}

TEST(FitCondition, AConditionThatDoesNotReadIsRefusedSayingWhy)
{
    struct Case {
        const char* Text;
        const char* Fragment;
    };
    const Case cases[] = {
        {"qudg:0.7", "expected LINKS@SCENE (qudg:0.7@circles), not \"qudg:0.7\""},
        {"udg@moon", "\"moon\" is not a built-in scene, in \"udg@moon\""},
        {"disk@circles", "unknown link model"},
        {"qudg:2@circles", "ALPHA"},
        {"@circles", "link model"},
        {"udg@", "\"\" is not a built-in scene, in \"udg@\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Caught by hand because EXPECT_THROW does not look at the message. ADD_FAILURE reports a
        // text that was read after all, and an exception of another type leaves the test and fails
        // it.
        try {
            ParseFitCondition(c.Text);
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.Fragment), std::string::npos) << error.what();
        }
    }
}

TEST(HopProfileFit, FurtherConditionsAddTheirNetworksAndAreTold)
{
    HopProfileFitPlan plan = TinyPlan();
    // The further condition repeats the plan's two degrees and one seed, so the networks go from 2
    // to 4, and progress counts them in one run.
    plan.Also = {ParseFitCondition("qudg:0.7@circles")};
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const HopProfileFitResult fit =
        FitHopProfileModel(plan, [&](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
    EXPECT_EQ(fit.Networks, 4u);
    EXPECT_EQ(fit.Nodes, 4u * 1500u);
    const std::vector<std::pair<std::size_t, std::size_t>> expected{{1, 4}, {2, 4}, {3, 4}, {4, 4}};
    EXPECT_EQ(told, expected);
    ASSERT_FALSE(fit.Model.Notes.empty());
    // --also carries the condition as FitConditionText writes it, with the 0.5 that the text read
    // above left out.
    EXPECT_EQ(fit.Model.Notes.front(), "fitted by tarvolen-cli train --degrees 8:14:6 --seeds 1 --first-seed 1000001 "
                                       "--nodes 1500 --holes 2 --range 18 --links udg --also qudg:0.7:0.5@circles "
                                       "--ridge 1");
    EXPECT_NE(std::find(fit.Model.Notes.begin(), fit.Model.Notes.end(),
                        "also fitted on, with the same degrees and seeds (links@scene): qudg:0.7:0.5@circles"),
              fit.Model.Notes.end());

    const std::string text = HopProfileModelText(fit.Model);
    EXPECT_EQ(HopProfileModelText(FitHopProfile(plan)), text);
    HopProfileFitPlan without = plan;
    without.Also.clear();
    EXPECT_NE(HopProfileModelText(FitHopProfile(without)), text);
}

}  // namespace
