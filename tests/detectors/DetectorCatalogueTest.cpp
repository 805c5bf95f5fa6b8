// Detectors named with their parameters: what the catalogue reads, and what it refuses.
#include "detectors/DetectorCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how detector names are read, through two tables of cases and one direct look at the
// catalogue. Both tables use the same struct: for accepted texts Canonical is the full name
// expected back, for refused ones a fragment the error message must hold. An accepted text goes
// through ParseDetectorChoice and, unless it chooses the run, on to MakeBaselineDetector, whose
// detector must carry the same name.
struct ChoiceCase {
    std::string Text;
    std::string Canonical;
};

// Two fixtures over one case type, because a TEST_P body runs for each value given to its fixture:
// a shared one would send the refused texts through the accepting test.
class GoodChoice : public ::testing::TestWithParam<ChoiceCase> {};
class BadChoice : public ::testing::TestWithParam<ChoiceCase> {};

}  // namespace

TEST_P(GoodChoice, ReadsAsItsFullName)
{
    const DetectorChoice choice = ParseDetectorChoice(GetParam().Text);
    EXPECT_EQ(choice.Text, GetParam().Canonical);
    // The full name reads back as itself, and names the detector made from it.
    EXPECT_EQ(ParseDetectorChoice(choice.Text).Text, choice.Text);
    // The name includes a default that was filled in: "degree" must make a detector named
    // "degree:0.8".
    if (!choice.IsRun()) {
        EXPECT_EQ(MakeBaselineDetector(choice)->Name(), choice.Text);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GoodChoice,
                         ::testing::Values(ChoiceCase{"cycles", "cycles"}, ChoiceCase{"degree", "degree:0.8"},
                                           ChoiceCase{"degree:0.75", "degree:0.75"}, ChoiceCase{"degree:1", "degree:1"},
                                           ChoiceCase{"two-hop", "two-hop:0.8"}, ChoiceCase{"two-hop:.5", "two-hop:0.5"},
                                           ChoiceCase{"hop-extremes", "hop-extremes:4"},
                                           ChoiceCase{"hop-extremes:12", "hop-extremes:12"}));

TEST_P(BadChoice, IsRefusedSayingWhy)
{
    try {
        ParseDetectorChoice(GetParam().Text);
        // Reached only if the parse returned. An exception of another type is not caught here and
        // fails the test through GoogleTest.
        FAIL() << GetParam().Text << " was read";
    } catch (const DetectorChoiceError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Canonical), std::string::npos) << error.what();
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
                                           ChoiceCase{"hop-extremes:1001", "from 1 to 1000"}));

TEST(Catalogue, ListsTheRunFirstThenTheBaselines)
{
    std::vector<std::string> names;
    for (const DetectorEntry& entry : DetectorCatalogue())
        names.push_back(entry.Name);
    // The vectors compare element by element, so the order counts as well as the names.
    EXPECT_EQ(names, (std::vector<std::string>{"cycles", "degree", "two-hop", "hop-extremes"}));
}
