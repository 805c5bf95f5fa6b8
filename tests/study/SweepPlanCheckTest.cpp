// The checks both front ends make of a sweep's plan before any network: the
// degrees' text, with its bound, and the field each fault is told under.
#include "study/SweepPlanCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// One text and its expected outcome. Message decides first: if it is set, the text must be refused
// with exactly that message. If both Message and Degrees are empty, the text must be accepted and
// give MostSweepDegrees values.
struct DegreesCase {
    const char* Name;
    std::string Text;
    std::vector<double> Degrees;  // empty: refused
    std::string Message;          // what() of the refusal
};

// Adding 0.1 three times to 1 in doubles gives slightly more than 1.3, so the tenths row fails if
// a running sum is compared with the end. The bound holds for the whole list: 1:9999:1 gives 9999
// degrees and 2:3:1 two more, 10001 together. A bad part among several is named first, then the
// whole text.
const DegreesCase DegreesCases[] = {
    {"One", "8", {8.0}, ""},
    {"Steps", "6:9:1", {6.0, 7.0, 8.0, 9.0}, ""},
    {"TenthsDoNotDriftPastTo", "1:1.3:0.1", {1.0, 1.1, 1.2, 1.3}, ""},
    {"TheBoundItself", "1:10000:1", {}, ""},  // 10000 degrees: checked by count below
    {"PastTheBound", "1:100000001:1", {}, "at most 10000 degrees, not 1:100000001:1"},
    {"Letters", "six", {}, "expected FROM:TO:STEP or one degree, all positive, not six"},
    {"Negative", "-1:5:1", {}, "expected FROM:TO:STEP or one degree, all positive, not -1:5:1"},
    {"ZeroStep", "1:5:0", {}, "expected FROM:TO:STEP or one degree, all positive, not 1:5:0"},
    {"TwoParts", "1:5", {}, "expected FROM:TO:STEP or one degree, not 1:5"},
    {"Backwards", "9:7:1", {}, "expected FROM:TO:STEP with FROM <= TO, not 9:7:1"},
    {"Empty", "", {}, "expected FROM:TO:STEP or one degree, all positive, not "},
    {"StepsAndDegrees", "6:10:2,45,80", {6.0, 8.0, 10.0, 45.0, 80.0}, ""},
    {"PartsInTheirOrder", "20,6:7:1", {20.0, 6.0, 7.0}, ""},
    {"ABadPartNamedInTheWhole", "6:10:2,1:5", {}, "expected FROM:TO:STEP or one degree, not 1:5, in 6:10:2,1:5"},
    {"AnEmptyPart", "6:10:2,", {}, "expected FROM:TO:STEP or one degree, all positive, not , in 6:10:2,"},
    {"PartsPastTheBound", "1:9999:1,2:3:1", {}, "at most 10000 degrees, not 1:9999:1,2:3:1"},
};

// Adds nothing to the base class; it gives this table's tests a suite name of their own.
class DegreeSteps : public testing::TestWithParam<DegreesCase> {};

}  // namespace

TEST_P(DegreeSteps, ParsedOrRefusedAsDegrees)
{
    const DegreesCase& c = GetParam();
    if (c.Message.empty()) {
        const std::vector<double> degrees = ParseDegreeSteps(c.Text);
        // Reached by the row 1:10000:1, whose 10000 values are counted instead of being written
        // out in the table.
        if (c.Degrees.empty()) {
            EXPECT_EQ(degrees.size(), MostSweepDegrees);
            return;
        }
        // Stops the test on a wrong count, since the loop below indexes both vectors by the same
        // k.
        ASSERT_EQ(degrees.size(), c.Degrees.size());
        for (std::size_t k = 0; k < degrees.size(); ++k)
            EXPECT_DOUBLE_EQ(degrees[k], c.Degrees[k]);
        return;
    }
    try {
        ParseDegreeSteps(c.Text);
        ADD_FAILURE() << "accepted";
    } catch (const SweepPlanError& error) {
        EXPECT_EQ(error.Field(), PlanField::Degrees);
        // The full text is compared, so a change of wording in the parser has to be made in the
        // table too.
        EXPECT_EQ(std::string(error.what()), c.Message);
    }
}

// GoogleTest builds the test names from Name, so each row needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, DegreeSteps, testing::ValuesIn(DegreesCases),
                         [](const testing::TestParamInfo<DegreesCase>& param) { return std::string(param.param.Name); });

namespace {

// One change to a plan that is otherwise good, and the field to be blamed for it. An empty Message
// leaves the wording unchecked, so only the field counts.
struct PlanCase {
    const char* Name;
    std::function<void(SweepPlan&)> Spoil;
    std::optional<PlanField> Field;  // none: the plan runs
    std::string Message;             // the start of what()
};

const PlanCase PlanCases[] = {
    {"AGoodPlan", [](SweepPlan&) {}, std::nullopt, ""},
    {"NoDegrees", [](SweepPlan& p) { p.Degrees.clear(); }, PlanField::Degrees, "at least one degree"},
    {"TooManyDegrees", [](SweepPlan& p) { p.Degrees.assign(MostSweepDegrees + 1, 8.0); }, PlanField::Degrees,
     "at most 10000 degrees, not 10001"},
    {"ANegativeDegree", [](SweepPlan& p) { p.Degrees = {8.0, -2.0}; }, PlanField::Degrees,
     "a degree must be a positive number, not -2"},
    {"ADegreeNoFieldGives", [](SweepPlan& p) { p.Degrees = {5000.0}; }, PlanField::Degrees, ""},
    {"NoSeeds", [](SweepPlan& p) { p.Seeds = 0; }, PlanField::Seeds, "it must be at least 1, not 0"},
    {"OneNode", [](SweepPlan& p) { p.Nodes = 1; }, PlanField::Nodes, "it must be at least 2, not 1"},
    {"TooManyNodes", [](SweepPlan& p) { p.Nodes = MostSweepNodes + 1; }, PlanField::Nodes,
     "it must be at most 100000000, not 100000001"},
    {"NegativeHoles", [](SweepPlan& p) { p.Holes = -1; }, PlanField::Holes, "it must be at least 0, not -1"},
    {"NoRange", [](SweepPlan& p) { p.Range = 0.0; }, PlanField::Range, "it must be a positive number of pixels, not 0"},
    {"ARangeTheTruthCannotTake", [](SweepPlan& p) { p.Range = 0.3; }, PlanField::Range, ""},
    {"TooLargeAGrid",
     [](SweepPlan& p) {
         // The degrees stay at their own bound, so their count is no fault; it is the product
         // 10000 * 1001 = 10010000 that passes the limit of 10000000.
         p.Degrees.assign(MostSweepDegrees, 8.0);
         p.Seeds = 1001;
     },
     PlanField::Grid, "the grid of 10010000 networks is larger than 10000000"},
};

class SweepPlanChecks : public testing::TestWithParam<PlanCase> {};

}  // namespace

TEST_P(SweepPlanChecks, NameTheFieldAtFault)
{
    const PlanCase& c = GetParam();
    SweepPlan plan;
    // The starting plan must pass by itself, which the row AGoodPlan shows; otherwise a refusal
    // could not be put down to what Spoil changed.
    plan.Degrees = {8.0, 10.0};
    plan.Seeds = 2;
    plan.Nodes = 500;
    plan.Holes = 1;
    c.Spoil(plan);
    try {
        CheckSweepPlan(plan);
        // Getting here means the plan was accepted, which is right only for a row without a field.
        EXPECT_FALSE(c.Field) << "accepted";
    } catch (const SweepPlanError& error) {
        // Must stop the test when no field is expected, because the next line dereferences the
        // optional.
        ASSERT_TRUE(c.Field) << error.what();
        EXPECT_EQ(error.Field(), *c.Field) << error.what();
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix; an empty Message matches any text.
        EXPECT_EQ(std::string(error.what()).rfind(c.Message, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, SweepPlanChecks, testing::ValuesIn(PlanCases),
                         [](const testing::TestParamInfo<PlanCase>& param) { return std::string(param.param.Name); });
