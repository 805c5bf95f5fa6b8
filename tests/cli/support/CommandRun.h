#pragma once

#include "support/Fixtures.h"

#include <string>
#include <utility>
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

// The same with standard output sent to the file or device `standardOutput`
// (such as /dev/full); the outcome's Out is then empty.
CommandOutcome RunBinaryTo(const std::string& standardOutput, const std::vector<std::string>& arguments,
                           const std::string& input = "");

// `text` with every placeholder replaced by its value, such as {"{dir}", "/tmp/x"}.
std::string Substituted(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

// Runs the command in this process with the placeholders of `arguments`
// substituted, and expects that status and a standard error starting with
// `errStart` (substituted too).
void ExpectRejected(const std::vector<std::string>& arguments, int status, const std::string& errStart,
                    const std::vector<std::pair<std::string, std::string>>& values);

// The lines of `text`, each without its "\n".
std::vector<std::string> SplitLines(const std::string& text);
