// Detectors named with their parameters: what the catalogue reads, and what it refuses.
#include "AdjacencyLists.h"

#include "detectors/DetectorCatalogue.h"
#include "detectors/HopProfileModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sends detector texts through ParseDetectorChoice and checks either the choice that comes back or
// the message of the DetectorChoiceError thrown. Two tables share one row type: the second field
// is the full name expected of a text that reads, or a piece of the message for one that is
// refused. A choice other than the run goes on to MakeBaselineDetector, whose detector must carry
// the choice's text as its name. The other tests check the list of detectors, where a hop-profile
// model comes from, and the names of curves.
struct ChoiceCase {
    std::string Text;
    std::string Canonical;
};

// Separate fixture types keep the two tables apart: a table is run through every TEST_P of its
// fixture, so with one shared type the refused texts would reach the reading test too.
class GoodChoice : public ::testing::TestWithParam<ChoiceCase> {};
class BadChoice : public ::testing::TestWithParam<ChoiceCase> {};

}  // namespace

TEST_P(GoodChoice, ReadsAsItsFullName)
{
    const DetectorChoice choice = ParseDetectorChoice(GetParam().Text);
    // The text is rewritten, not echoed: a parameter left out is filled in ("degree" gives
    // "degree:0.8") and a number gets one spelling ("two-hop:.5" gives "two-hop:0.5").
    EXPECT_EQ(choice.Text, GetParam().Canonical);
    // The full name reads back as itself, and names the detector made from it.
    EXPECT_EQ(ParseDetectorChoice(choice.Text).Text, choice.Text);
    // The run is no baseline, so MakeBaselineDetector is asked only for the other choices.
    if (!choice.IsRun()) {
        EXPECT_EQ(MakeBaselineDetector(choice)->Name(), choice.Text);
    }
}

// Each detector that takes a number appears both without it, to pin its default, and with it. The
// bare hop-profile stays bare, because its default model has no path to show.
INSTANTIATE_TEST_SUITE_P(Catalogue, GoodChoice,
                         ::testing::Values(ChoiceCase{"cycles", "cycles"}, ChoiceCase{"degree", "degree:0.8"},
                                           ChoiceCase{"degree:0.75", "degree:0.75"}, ChoiceCase{"degree:1", "degree:1"},
                                           ChoiceCase{"two-hop", "two-hop:0.8"}, ChoiceCase{"two-hop:.5", "two-hop:0.5"},
                                           ChoiceCase{"hop-extremes", "hop-extremes:4"},
                                           ChoiceCase{"hop-extremes:12", "hop-extremes:12"},
                                           ChoiceCase{"hop-profile", "hop-profile"}));

TEST_P(BadChoice, IsRefusedSayingWhy)
{
    try {
        ParseDetectorChoice(GetParam().Text);
        // Reached only when nothing was thrown. FAIL records the failure and returns, so the
        // handler below does not see it.
        FAIL() << GetParam().Text << " was read";
    } catch (const DetectorChoiceError& error) {
        // A substring is enough, so a row holds only the telling part of its message.
        EXPECT_NE(std::string(error.what()).find(GetParam().Canonical), std::string::npos) << error.what();
        // Only a file that could not be opened carries the system's error, for a front end to tell apart.
        const bool unopened = GetParam().Text == "hop-profile:/nonexistent/m.model";
        EXPECT_EQ(error.SystemError(), unopened ? ENOENT : 0) << GetParam().Text;
    }
}

// The second field: what the message must hold.
INSTANTIATE_TEST_SUITE_P(Catalogue, BadChoice,
                         ::testing::Values(ChoiceCase{"", "the detectors are cycles, degree[:τ]"},
                                           ChoiceCase{"Degree", "no detector is named \"Degree\""},
                                           ChoiceCase{"cycles:2", "takes no parameter"},
                                           ChoiceCase{"degree:", "positive number, not \"\""},
                                           ChoiceCase{"degree:0", "positive number"},
                                           ChoiceCase{"degree:-1", "positive number"},
                                           ChoiceCase{"degree:nan", "positive number"},
                                           ChoiceCase{"degree:0.8x", "not \"0.8x\""},
                                           ChoiceCase{"two-hop:inf", "positive number"},
                                           ChoiceCase{"hop-extremes:0", "from 1 to 1000"},
                                           ChoiceCase{"hop-extremes:2.5", "not \"2.5\""},
                                           ChoiceCase{"hop-extremes:1001", "from 1 to 1000"},
                                           ChoiceCase{"hop-profile:", "hop-profile: MODEL must be the path of a "
                                                                      "hop-profile model file, not \"\""},
                                           ChoiceCase{"hop-profile:/nonexistent/m.model",
                                                      "hop-profile: /nonexistent/m.model: cannot open the hop-profile "
                                                      "model: No such file or directory"}));

TEST(Catalogue, ListsTheRunFirstThenTheBaselines)
{
    std::vector<std::string> names;
    for (const DetectorEntry& entry : DetectorCatalogue())
        names.push_back(entry.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"cycles", "degree", "two-hop", "hop-extremes", "hop-profile"}));
}

TEST(Catalogue, TheNamesListedInARefusalShowEachParameter)
{
    try {
        ParseDetectorChoice("density");
        FAIL() << "density was read";
    } catch (const DetectorChoiceError& error) {
        // Brackets mark a parameter that may be left out; cycles has none because it refuses any.
        EXPECT_NE(std::string(error.what()).find("the detectors are cycles, degree[:τ], two-hop[:τ], hop-extremes[:K], "
                                                 "hop-profile[:MODEL]"),
                  std::string::npos)
            << error.what();
    }
}

TEST(Catalogue, HopProfileIsTheShippedModelUnlessAFileIsNamed)
{
    const DetectorChoice shipped = ParseDetectorChoice("hop-profile");
    ASSERT_TRUE(shipped.Model);
    // Addresses are compared, not contents: the choice must point at the shipped model itself, and
    // an equal copy would fail.
    EXPECT_EQ(shipped.Model.get(), &ShippedHopProfileModel());

    const TempDir dir;
    HopProfileModel model;
    model.Intercept = std::log(2.5);
    model.Weights[0] = -1.0;
    model.Notes = {"made for the test"};
    const std::string path = dir.Write("line.model", HopProfileModelText(model));
    const DetectorChoice chosen = ParseDetectorChoice("hop-profile:" + path);
    EXPECT_EQ(chosen.Name, "hop-profile");
    EXPECT_EQ(chosen.Text, "hop-profile:" + path);
    ASSERT_TRUE(chosen.Model);
    // What HopProfileModelText wrote must read back as an equal model, although ln 2.5 has no
    // finite decimal form.
    EXPECT_EQ(*chosen.Model, model);
    // The model was read when the choice was: the file may go.
    std::filesystem::remove(path);
    const auto detector = MakeBaselineDetector(chosen);
    EXPECT_EQ(detector->Name(), chosen.Text);
    const AdjacencyLists line = AdjacencyLists::OfEdges(3, {{0, 1}, {1, 2}});
    const std::vector<DetectorVerdict> verdicts = detector->Judge(line.Input(), line.AllIds());
    // The ends have degree 1 and score 2 / (1 + 2.5/2) = 8/9, below 1 and so flagged; the middle
    // node has degree 2 and scores 2 / (1 + 2.5/3) = 12/11.
    EXPECT_EQ(std::vector<bool>({verdicts[0].Flagged, verdicts[1].Flagged, verdicts[2].Flagged}),
              std::vector<bool>({true, false, true}));

    // A choice made by hand reads its model from its text.
    DetectorChoice byHand;
    byHand.Name = "hop-profile";
    byHand.Text = "hop-profile";
    EXPECT_EQ(MakeBaselineDetector(byHand)->Name(), "hop-profile");
}

TEST(Catalogue, AHopProfileModelFileThatCannotBeReadIsABadChoiceWithTheModelsMessage)
{
    const TempDir dir;
    // The first line is accepted, so the refusal comes from the second, and the message counts
    // lines from 1.
    const std::string path = dir.Write("bad.model", "tarvolen hop-profile model 1\nhops 3\n");
    try {
        ParseDetectorChoice("hop-profile:" + path);
        FAIL() << "the bad model was read";
    } catch (const DetectorChoiceError& error) {
        // The whole message is compared here: the detector's name, then the path, then what the
        // model reader said.
        EXPECT_EQ(std::string(error.what()),
                  "hop-profile: " + path + ": line 2: hops must be 4, the hops the features reach, not \"3\"");
    }
}

TEST(Catalogue, ChoicesOfOneThresholdedDetectorShareACurveAndEachModelHasItsOwn)
{
    // The threshold drops out of the curve's name, so degree:0.7 and degree:0.9 fall on one curve.
    // A model's path stays in, because the scores depend on the model.
    EXPECT_EQ(ParseDetectorChoice("degree:0.7").CurveName(), "degree");
    EXPECT_EQ(ParseDetectorChoice("two-hop").CurveName(), "two-hop");
    EXPECT_EQ(ParseDetectorChoice("hop-profile").CurveName(), "hop-profile");
    const TempDir dir;
    // Only the path matters to the curve's name, but the file must still hold a readable model,
    // since the choice reads it when it is parsed.
    const std::string path = dir.Write("m.model", HopProfileModelText(HopProfileModel{}));
    EXPECT_EQ(ParseDetectorChoice("hop-profile:" + path).CurveName(), "hop-profile:" + path);
}
