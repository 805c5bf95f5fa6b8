// The --json report and its --explain details.
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Expects success and a silent error stream before parsing. These are EXPECT checks because ASSERT
// needs a function returning void, so after a failed run parsing still goes ahead and throws if
// the output is not JSON.
Json DetectJson(const std::vector<std::string>& arguments)
{
    const CommandOutcome outcome = RunInProcess(arguments);
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(outcome.Err, "");
    return Json::parse(outcome.Out);
}

// Gives the keys in the order they were written. That depends on Json being ordered_json, as the
// plain json type would sort them.
std::vector<std::string> Keys(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

// Comparing against this list pins the order of the keys as well as their presence, and a new key
// in the report has to be added here.
const std::vector<std::string> ReportKeys{"file", "nodes", "range", "centres", "average_degree", "average_degree_text",
                                          "boundary"};

TEST(DetectJsonReport, ClosedRingHasExactlyTheReportKeys)
{
    const std::string path = FixturePath("closed_ring.txt");
    const Json report = DetectJson({"detect", path, "--json"});
    EXPECT_EQ(Keys(report), ReportKeys);
    EXPECT_EQ(report["file"], path);
    EXPECT_EQ(report["nodes"], 121);
    // No --range is given, so this is the range the command uses by itself.
    EXPECT_EQ(report["range"], 18.0);
    EXPECT_EQ(report["centres"], 121);
    // 24 neighbour entries over 121 nodes (see the ring's degrees).
    EXPECT_DOUBLE_EQ(report["average_degree"].get<double>(), 24.0 / 121.0);
    // The text form is rounded to 15 significant digits, while the number above keeps the
    // precision of a double.
    EXPECT_EQ(report["average_degree_text"], "0.198347107438017");

    std::vector<int> expected;
    // Node 0 is the one node with a closed ring around it, so every other id from 1 to 120 is
    // expected.
    for (int id = 1; id <= 120; ++id)
        expected.push_back(id);
    EXPECT_EQ(report["boundary"].get<std::vector<int>>(), expected);
}

TEST(DetectJsonReport, IsOneObjectOnOneLine)
{
    const CommandOutcome outcome = RunInProcess({"detect", FixturePath("closed_ring.txt"), "--json", "--explain"});
    ASSERT_EQ(outcome.Status, 0);
    // Needed before the next check: for empty output find gives npos and size() - 1 wraps round to
    // the same value, so the comparison would pass.
    ASSERT_FALSE(outcome.Out.empty());
    // The first newline being the last character proves both that there is just one and that the
    // line is ended.
    EXPECT_EQ(outcome.Out.find('\n'), outcome.Out.size() - 1);
    EXPECT_TRUE(Json::parse(outcome.Out).is_object());
}

TEST(DetectJsonReport, CentresAndRangeReportWhatWasDone)
{
    // Centres are taken from id 0 upwards, so 7 means nodes 0 to 6. Node 0 has its closed ring,
    // which leaves 1 to 6 on the boundary.
    const Json fewer = DetectJson({"detect", FixturePath("closed_ring.txt"), "--json", "--centres", "7", "--explain"});
    EXPECT_EQ(fewer["centres"], 7);
    EXPECT_EQ(fewer["details"].size(), 7u);
    EXPECT_EQ(fewer["boundary"].get<std::vector<int>>(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // More centres than nodes: only the nodes there are get judged.
    const Json more = DetectJson({"detect", FixturePath("closed_ring.txt"), "--json", "--centres", "1000"});
    EXPECT_EQ(more["centres"], 121);

    // At 2.5 no node of this fixture has a neighbour, and the average is written as a bare 0
    // without decimals.
    const Json wider = DetectJson({"detect", FixturePath("closed_ring.txt"), "--json", "--range", "2.5"});
    EXPECT_EQ(wider["range"], 2.5);
    EXPECT_EQ(wider["average_degree_text"], "0");
}

TEST(DetectJsonReport, ExplainAddsDetailsForEveryJudgedNode)
{
    const Json report = DetectJson({"detect", FixturePath("closed_ring.txt"), "--json", "--explain"});
    // The details come after the ordinary keys and leave their order unchanged.
    std::vector<std::string> keys = ReportKeys;
    keys.push_back("details");
    EXPECT_EQ(Keys(report), keys);
    const Json& details = report["details"];
    ASSERT_EQ(details.size(), 121u);
    // The details are in id order, so the index and the id agree.
    for (int id = 0; id < 121; ++id)
        EXPECT_EQ(details[id]["id"], id);

    // Each cycle set is a two-hop node with the pair of neighbours it joins. The pairs 1-2, 2-3,
    // 3-4 and 1-4 lead round all four neighbours and back, which is the closed ring that keeps
    // node 0 off the boundary.
    EXPECT_EQ(details[0], Json::parse(R"({"id": 0, "degree": 4,
        "cycle_sets": [{"node": 5, "one_hop": [1, 2]}, {"node": 6, "one_hop": [2, 3]},
                       {"node": 7, "one_hop": [3, 4]}, {"node": 8, "one_hop": [1, 4]}],
        "boundary": false, "reason": "closed ring"})"));
    // Node 5's two-hop nodes were all marked by node 0 and its neighbours.
    EXPECT_EQ(details[5], Json::parse(R"({"id": 5, "degree": 2, "cycle_sets": [], "boundary": true, "reason": "no cycle sets"})"));
}

TEST(DetectJsonReport, WithoutExplainThereAreNoDetails)
{
    const Json report = DetectJson({"detect", FixturePath("open_chain.txt"), "--json"});
    EXPECT_FALSE(report.contains("details"));
}

// Detail is the whole expected entry for node 0, and its boundary flag also tells whether node 0
// should be in the report's boundary list.
struct CentreZeroCase {
    std::string Fixture;
    Json Detail;
};

void PrintTo(const CentreZeroCase& c, std::ostream* os) { *os << c.Fixture; }

class CentreZeroVerdict : public testing::TestWithParam<CentreZeroCase> {};

TEST_P(CentreZeroVerdict, MatchesTheNeighbourhoodOfTheFixture)
{
    const CentreZeroCase& c = GetParam();
    const Json report = DetectJson({"detect", FixturePath(c.Fixture), "--json", "--explain"});
    EXPECT_EQ(report["details"][0], c.Detail);
    const std::vector<int> boundary = report["boundary"].get<std::vector<int>>();
    // The list is in ascending order, so node 0 can only be its first entry. The empty check must
    // come first, because front() on an empty vector is undefined.
    const bool listed = !boundary.empty() && boundary.front() == 0;
    EXPECT_EQ(listed, c.Detail["boundary"].get<bool>());
}

// The three fixtures differ in how the neighbours are joined. three_sets has no set for the pair
// 1-4, leaving three. open_chain has four sets, but they run 1-2-3-4-5 with none joining 5 to 1,
// so the count alone does not make a node interior.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CentreZeroVerdict,
    testing::Values(
        CentreZeroCase{"closed_ring.txt", Json::parse(R"({"id": 0, "degree": 4,
            "cycle_sets": [{"node": 5, "one_hop": [1, 2]}, {"node": 6, "one_hop": [2, 3]},
                           {"node": 7, "one_hop": [3, 4]}, {"node": 8, "one_hop": [1, 4]}],
            "boundary": false, "reason": "closed ring"})")},
        CentreZeroCase{"three_sets.txt", Json::parse(R"({"id": 0, "degree": 4,
            "cycle_sets": [{"node": 5, "one_hop": [1, 2]}, {"node": 6, "one_hop": [2, 3]},
                           {"node": 7, "one_hop": [3, 4]}],
            "boundary": true, "reason": "fewer than four cycle sets"})")},
        CentreZeroCase{"open_chain.txt", Json::parse(R"({"id": 0, "degree": 5,
            "cycle_sets": [{"node": 10, "one_hop": [1, 2]}, {"node": 11, "one_hop": [2, 3]},
                           {"node": 12, "one_hop": [3, 4]}, {"node": 13, "one_hop": [4, 5]}],
            "boundary": true, "reason": "open chain"})")}),
    [](const testing::TestParamInfo<CentreZeroCase>& tested) {
        // Test names may not contain a dot, so closed_ring.txt becomes closed_ring.
        return tested.param.Fixture.substr(0, tested.param.Fixture.find('.'));
    });

TEST(DetectJsonReport, FileNameThatIsNotUtf8StillGivesValidJson)
{
    const TempDir scratch;
    // The byte 0xFF never occurs in UTF-8, so the path cannot go into JSON as it is.
    const std::string path = scratch.Write("ring\xff.txt", ReadFixture("closed_ring.txt"));
    const CommandOutcome outcome = RunInProcess({"detect", path, "--json"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const Json report = Json::parse(outcome.Out);
    EXPECT_EQ(report["nodes"], 121);
    // Only the readable part of the name is checked, which leaves open what stands in for the bad
    // byte.
    EXPECT_NE(report["file"].get<std::string>().find("ring"), std::string::npos);
}

// Every node of the sample judged on its own: the report, with every
// verdict's cycle sets, is the same byte for byte on one thread as on two
// or three, and the judgement is not a trivial one.
TEST(DetectJsonReport, PerCentreReportIsTheSameForAnyNumberOfThreads)
{
    const std::string sample = std::string(TARVOLEN_SAMPLES) + "/Node_1500 (400x400).txt";
    // Returns the raw text, so the comparisons below cover key order and number formatting as well
    // as values.
    const auto report = [&](const char* threads) {
        const CommandOutcome outcome = RunInProcess(
            {"detect", sample, "--centres", "all", "--marks", "per-centre", "--json", "--explain", "--threads", threads});
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        return outcome.Out;
    };
    const std::string one = report("1");
    const Json parsed = Json::parse(one);
    ASSERT_EQ(parsed["centres"], 1500);
    const std::size_t boundary = parsed["boundary"].size();
    // Neither none nor all of the nodes may be flagged, since a report with one verdict throughout
    // would say little about the threads agreeing.
    EXPECT_GT(boundary, 0u);
    EXPECT_LT(boundary, 1500u);
    EXPECT_EQ(report("2"), one);
    EXPECT_EQ(report("3"), one);
}

TEST(DetectJsonReport, ThreadsOutsideTheirRangeAreRefused)
{
    // One value below the range, one above it and one that is not a number. All are refused with a
    // message that starts by naming the option.
    for (const char* threads : {"-1", "5000", "two"}) {
        SCOPED_TRACE(threads);
        ExpectRejected({"detect", FixturePath("closed_ring.txt"), "--threads", threads}, 2, "tarvolen-cli: --threads", {});
    }
}

}  // namespace
