#pragma once

#include "output/OutputPaths.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

// Declares an option that takes a path. Once given it is set, even to "",
// so that an empty path is refused instead of passing for no output.
CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::optional<std::string>& path,
                           const std::string& description);

// Adds the path to `files` under the option's name when it was given.
void AddNamedFile(std::vector<NamedFile>& files, const std::string& option, const std::optional<std::string>& path);

// Whether the path was given as "-", standard output.
bool IsStandardOutput(const std::optional<std::string>& path);
