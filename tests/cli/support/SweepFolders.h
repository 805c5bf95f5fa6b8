#pragma once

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
