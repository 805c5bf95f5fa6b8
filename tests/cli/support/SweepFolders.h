#pragma once

#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

// What the sweep tests share: command lines built up, tables compared
// without their timing column, a folder's plan record.

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more);

// The lines of a sweep.csv, each without its last column, `seconds`.
std::vector<std::string> WithoutSeconds(const std::string& csv);

nlohmann::json RecordIn(const std::filesystem::path& folder);

// The fields of one CSV line without quotes; a trailing comma ends in an empty field.
std::vector<std::string> CsvFields(const std::string& line);

// A JSON score's counts as a sweep row writes them: judged, flagged,
// alpha_boundary, truth_plus_nodes, found, accepted, false_alarms, missed, interior.
std::vector<std::string> ScoreCounts(const nlohmann::json& score);

// A sweep's command line run once with --threads 1 and once with 2, each
// into a folder of its own ("1", "2"), for the tests that compare them.
class TwoThreadSweeps {
public:
    explicit TwoThreadSweeps(const std::vector<std::string>& sweep);

    std::string Folder(const char* threads) const { return folder_.PathOf(threads); }
    std::string Csv(const char* threads) const;

private:
    TempDir folder_;
};
