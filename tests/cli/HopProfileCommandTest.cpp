// The hop-profile detector on the command line: the shipped model by its
// name, a model file by its path in every output, and in a sweep's curve
// each model with a curve of its own.
#include "support/CommandRun.h"
#include "support/Fixtures.h"
#include "support/SweepFolders.h"
#include "support/TempDir.h"

#include "detectors/HopProfileModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string Sample = std::string(TARVOLEN_SAMPLES) + "/Node_1500 (400x400) holes.txt";

// z = 5 for every row, far above the cut: every node scores 2e⁻⁵/(1 + e⁻⁵) and is flagged.
std::string EveryNodeModel()
{
    HopProfileModel model;
    model.Intercept = 5.0;
    model.Notes = {"flags every node"};
    return HopProfileModelText(model);
}

}  // namespace

TEST(HopProfileCommand, TheShippedModelJudgesAndScoresEveryNode)
{
    const CommandOutcome outcome =
        RunInProcess({"detect", Sample, "--json", "--explain", "--detector", "hop-profile", "--centres", "all", "--score"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const nlohmann::json report = nlohmann::json::parse(outcome.Out);
    EXPECT_EQ(report["detector"], "hop-profile");
    EXPECT_EQ(report["position_aware"], false);
    ASSERT_EQ(report["details"].size(), 1500u);
    for (const nlohmann::json& d : report["details"]) {
        const double score = d["score"].get<double>();
        EXPECT_TRUE(score >= 0.0 && score <= 2.0) << d;
        EXPECT_EQ(d["boundary"].get<bool>(), score < 1.0) << d;
        EXPECT_EQ(d["reason"], score < 1.0 ? "hop profile scored as boundary" : "hop profile scored as interior");
    }
    EXPECT_TRUE(report.contains("score"));
}

TEST(HopProfileCommand, AModelFileIsNamedByItsPath)
{
    const TempDir dir;
    const std::string model = dir.Write("every.model", EveryNodeModel());
    const CommandOutcome outcome =
        RunInProcess({"detect", Sample, "--detector", "hop-profile:" + model, "--centres", "40"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_NE(outcome.Out.find("\nDetector: hop-profile:" + model + "\n"), std::string::npos) << outcome.Out;
    EXPECT_NE(outcome.Out.find("\nBoundary nodes (40): 0 1 2 "), std::string::npos) << outcome.Out;
}

// The shipped model and a model file in one sweep: a curve each, named as
// chosen, beside two-hop's; at the threshold 1 a model's curve is its row.
TEST(HopProfileCommand, EachModelOfASweepHasItsOwnCurve)
{
    const TempDir dir;
    const std::string model = dir.Write("every.model", EveryNodeModel());
    const std::string other = "hop-profile:" + model;
    const CommandOutcome outcome =
        RunInProcess({"sweep", "--degrees", "8:12:4", "--seeds", "1", "--nodes", "800", "--holes", "1", "--detectors",
                      "two-hop,hop-profile," + other, "--curve", "0.5:1.5:0.5", "--threads", "2", "-o",
                      dir.PathOf("out")});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    std::map<std::string, std::vector<std::string>> atOne;  // detector, target degree: counts
    std::set<std::string> curves;
    for (const std::string& line : SplitLines(ReadWholeFile(dir.PathOf("out/curve.csv")))) {
        const std::vector<std::string> f = CsvFields(line);
        if (f[0] == "detector")
            continue;
        curves.insert(f[0]);
        if (f[1] == "1")
            atOne[f[0] + "/" + f[2]] = std::vector<std::string>(f.begin() + 7, f.begin() + 18);
        if (f[0] == other) {
            EXPECT_EQ(f[8], f[7]) << "every judged node is flagged: " << line;
        }
    }
    EXPECT_EQ(curves, (std::set<std::string>{"two-hop", "hop-profile", other}));
    std::size_t matched = 0;
    for (const std::string& line : SplitLines(ReadWholeFile(dir.PathOf("out/sweep.csv")))) {
        const std::vector<std::string> f = CsvFields(line);
        if (f[0] != "hop-profile" && f[0] != other)
            continue;
        ++matched;
        EXPECT_EQ(atOne.at(f[0] + "/" + f[1]), std::vector<std::string>(f.begin() + 6, f.begin() + 17)) << line;
    }
    EXPECT_EQ(matched, 4u);
    EXPECT_NE(outcome.Out.find("Area under the precision-recall curve of hop-profile, degree 8: "), std::string::npos)
        << outcome.Out;
    EXPECT_NE(outcome.Out.find("Area under the precision-recall curve of " + other + ", degree 12: "),
              std::string::npos)
        << outcome.Out;
}

// Guards a resumed sweep mixing two models: the path alone named the model,
// so a file changed between the runs went unnoticed; and a model's absolute
// path in the table, which the table's reader refused, so that such a
// sweep could not be resumed at all.
TEST(HopProfileCommand, AResumedSweepRefusesAModelFileThatChanged)
{
    const TempDir dir;
    const std::string model = dir.Write("m.model", EveryNodeModel());
    const std::vector<std::string> sweep{"sweep", "--degrees", "8:12:4", "--seeds", "1", "--nodes", "600", "--holes",
                                         "1", "--detectors", "two-hop,hop-profile:" + model, "-o", dir.PathOf("out")};
    const CommandOutcome first = RunInProcess(sweep);
    ASSERT_EQ(first.Status, 0) << first.Err;
    const nlohmann::json record = nlohmann::json::parse(ReadWholeFile(dir.PathOf("out/sweep-plan.json")));
    ASSERT_TRUE(record.contains("detector_models")) << record;
    EXPECT_EQ(record["detector_models"].size(), 1u);
    EXPECT_EQ(record["detector_models"]["hop-profile:" + model].get<std::string>().size(), 16u);

    std::vector<std::string> resume = sweep;
    resume.push_back("--resume");
    const CommandOutcome resumed = RunInProcess(resume);
    EXPECT_EQ(resumed.Status, 0) << "the same model resumes: " << resumed.Err;

    HopProfileModel changed = ReadHopProfileModel(EveryNodeModel(), "m.model");
    changed.Intercept = -5.0;
    dir.Write("m.model", HopProfileModelText(changed));
    const CommandOutcome refused = RunInProcess(resume);
    EXPECT_EQ(refused.Status, 1) << refused.Err;
    EXPECT_NE(refused.Err.find("holds a sweep of another plan: --detectors (their model files' digests) is hop-profile:" +
                               model),
              std::string::npos)
        << refused.Err;
}

TEST(HopProfileCommand, ASweepRefusesAModelPathItsTableCannotHold)
{
    const TempDir dir;
    const std::string model = dir.Write("m\"odd.model", EveryNodeModel());
    const CommandOutcome outcome = RunInProcess({"sweep", "--degrees", "8", "--seeds", "1", "--nodes", "600",
                                                 "--detectors", "hop-profile:" + model, "-o", dir.PathOf("out")});
    EXPECT_EQ(outcome.Status, 2) << outcome.Err;
    EXPECT_NE(outcome.Err.find("--detectors: a detector's model path cannot hold a quote or a control character"),
              std::string::npos)
        << outcome.Err;
}
