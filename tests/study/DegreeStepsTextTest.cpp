// The degrees written as --degrees takes them, for the notes' command
// line: each text is the shortest the parts allow, and reads back as the
// very degrees, in their order.
#include "study/DegreeStepsText.h"
#include "study/SweepPlanCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* Name;
    std::vector<double> Degrees;
    std::size_t MostParts;
    std::string Text;  // empty: none that short
};

std::vector<double> Uneven(int count)
{
    std::vector<double> degrees;
    for (int k = 0; k < count; ++k)
        degrees.push_back(8.0 + k * (k + 1) / 2.0);  // each step one more than the last: no grid of three
    return degrees;
}

const TextCase TextCases[] = {
    {"One", {8.0}, 4, "8"},
    {"OneGrid", {6.0, 8.0, 10.0, 12.0}, 4, "6:12:2"},
    {"TwoAreAGrid", {8.0, 9.5}, 4, "8:9.5:1.5"},
    {"TenthsThatReadBack", {1.0, 1.1, 1.2, 1.3}, 4, "1:1.3:0.1"},
    {"AGridThenDegrees", {6.0, 8.0, 10.0, 12.0, 45.0, 80.0, 130.0}, 4, "6:12:2,45,80,130"},
    {"DegreesThenAGrid", {3.0, 20.0, 22.0, 24.0}, 4, "3,20:24:2"},
    {"NoGridOfThree", {8.0, 9.5, 14.0}, 4, "8,9.5,14"},
    {"TwoGrids", {6.0, 7.0, 8.0, 20.0, 25.0, 30.0}, 4, "6:8:1,20:30:5"},
    {"OutOfOrder", {14.0, 8.0, 10.0}, 4, "14,8,10"},
    {"FallingIsNoGrid", {12.0, 10.0, 8.0}, 4, "12,10,8"},
    {"JustEnoughParts", Uneven(4), 4, "8,9,11,14"},
    {"TooManyParts", Uneven(5), 4, ""},
};

class DegreeStepsTexts : public testing::TestWithParam<TextCase> {};

TEST_P(DegreeStepsTexts, AreTheShortestThatReadBack)
{
    const TextCase& c = GetParam();
    const std::string text = DegreeStepsText(c.Degrees, c.MostParts);
    EXPECT_EQ(text, c.Text);
    if (!text.empty()) {
        EXPECT_EQ(ParseDegreeSteps(text), c.Degrees) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Degrees, DegreeStepsTexts, testing::ValuesIn(TextCases),
                         [](const testing::TestParamInfo<TextCase>& textCase) { return std::string(textCase.param.Name); });

}  // namespace
