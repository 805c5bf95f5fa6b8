#pragma once

#include "support/Fixtures.h"

#include <string>
#include <vector>

// What one run of the command left: its exit status and both streams.
struct CommandOutcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the command's code in this process, with `input` as standard input.
CommandOutcome RunInProcess(const std::vector<std::string>& arguments, const std::string& input = "");

// Runs the built tarvolen-cli binary, with `input` as standard input.
CommandOutcome RunBinary(const std::vector<std::string>& arguments, const std::string& input = "");

// The lines of `text`, each without its "\n".
std::vector<std::string> SplitLines(const std::string& text);
