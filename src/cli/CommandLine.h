#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses of the command.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;  // the work could not be done: bad file, empty network, ...
inline constexpr int ExitUsage = 2;    // the command line itself is wrong
inline constexpr int ExitInterrupted = 130;  // stopped by Ctrl-C: 128 + SIGINT, as the shell tells it

// Runs "tarvolen-cli" with `arguments` (without the program name) and returns
// the exit status. Reports go to `out`, messages and usage to `err`, and
// with `showProgress` (for a terminal) a sweep's or a fit's progress line too.
int RunCommandLine(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
                   bool showProgress = false);
