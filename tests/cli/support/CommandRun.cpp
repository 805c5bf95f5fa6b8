/*
 * Runs the command for the tests in two ways, each ending in a CommandOutcome. RunInProcess calls
 * the command's code with string streams, while RunBinary and RunBinaryTo start the built program
 * through the shell with its streams tied to files. The text helpers prepare arguments and
 * expected messages, and ExpectRejected joins them with an in-process run.
 */
#include "support/CommandRun.h"

#include "cli/CommandLine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace {

// POSIX shell quoting: inside single quotes only the quote itself needs care.
std::string ShellQuoted(const std::string& text)
{
    // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

CommandOutcome RunInProcess(const std::vector<std::string>& arguments, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CommandOutcome outcome;
    outcome.Status = RunCommandLine(arguments, in, out, err);
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
}

CommandOutcome RunBinary(const std::vector<std::string>& arguments, const std::string& input)
{
    return RunBinaryTo("", arguments, input);
}

CommandOutcome RunBinaryTo(const std::string& standardOutput, const std::vector<std::string>& arguments, const std::string& input)
{
    const TempDir scratch;
    const std::string in = scratch.Write("stdin", input);
    // An empty name means that the output is captured in a scratch file. A given target is not
    // read back below, since a device such as /dev/full would never come to an end.
    const std::string out = standardOutput.empty() ? scratch.PathOf("stdout") : standardOutput;
    std::string command = ShellQuoted(TARVOLEN_CLI);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += ShellQuoted(argument);
    }
    command += " <" + ShellQuoted(in) + " >" + ShellQuoted(out) + " 2>" +
               ShellQuoted(scratch.PathOf("stderr"));
    const int status = std::system(command.c_str());
    // std::system returns a wait status, so the exit code may be taken from it only after
    // WIFEXITED has held.
    if (status == -1 || !WIFEXITED(status))
        throw std::runtime_error("the command did not exit normally: " + command);
    const std::string written = standardOutput.empty() ? ReadWholeFile(out) : std::string();
    return {WEXITSTATUS(status), written, ReadWholeFile(scratch.PathOf("stderr"))};
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    // A final "\n" adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string Substituted(std::string text, const std::vector<std::pair<std::string, std::string>>& values)
{
    // The search goes on behind the inserted value, so a value that contains its own key is not
    // replaced again. Later pairs do see the text that earlier ones put in.
    for (const auto& [key, value] : values)
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

void ExpectRejected(const std::vector<std::string>& arguments, int status, const std::string& errStart,
                    const std::vector<std::pair<std::string, std::string>>& values)
{
    std::vector<std::string> substituted;
    for (const std::string& argument : arguments)
        substituted.push_back(Substituted(argument, values));
    const CommandOutcome outcome = RunInProcess(substituted);
    EXPECT_EQ(outcome.Status, status) << outcome.Err;
    const std::string start = Substituted(errStart, values);
    EXPECT_EQ(outcome.Err.substr(0, start.size()), start) << outcome.Err;
}
