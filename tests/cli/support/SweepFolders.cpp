/*
 * Helps tests run sweeps and compare what they leave behind. TwoThreadSweeps runs the built
 * program into two folders, whose tables can then be read and stripped of their timing column,
 * while the CSV and score helpers bring a table row and a JSON report to the same list of strings.
 */
#include "support/SweepFolders.h"

#include "support/CommandRun.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sstream>

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::vector<std::string> WithoutSeconds(const std::string& csv)
{
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(csv))
        lines.push_back(line.substr(0, line.rfind(',')));
    return lines;
}

nlohmann::json RecordIn(const std::filesystem::path& folder)
{
    return nlohmann::json::parse(ReadWholeFile((folder / "sweep-plan.json").string()));
}

TwoThreadSweeps::TwoThreadSweeps(const std::vector<std::string>& sweep)
{
    // The text serves as both thread count and folder name, so Csv("2") reads the table of the
    // two-thread run.
    for (const char* threads : {"1", "2"}) {
        const CommandOutcome outcome = RunBinary(With(sweep, {"--threads", threads, "-o", folder_.PathOf(threads)}));
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    }
}

std::string TwoThreadSweeps::Csv(const char* threads) const { return ReadWholeFile(folder_.PathOf(threads) + "/sweep.csv"); }

std::vector<std::string> CsvFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');)
        fields.push_back(field);
    // getline reports no empty field after a last comma: "a,b," would give two fields without
    // this, not three.
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

std::vector<std::string> ScoreCounts(const nlohmann::json& score)
{
    std::vector<std::string> counts;
    for (const char* key : {"judged", "flagged", "alpha_boundary", "truth_plus_nodes", "found", "accepted",
                            "false_alarms", "missed", "interior"})
        counts.push_back(std::to_string(score[key].get<int>()));
    return counts;
}
