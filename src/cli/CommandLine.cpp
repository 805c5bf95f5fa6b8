#include "cli/CommandLine.h"

#include "study/StudyError.h"
#include "cli/DetectCommand.h"
#include "cli/GenerateCommand.h"
#include "cli/InterruptStop.h"
#include "cli/OptionConflict.h"
#include "cli/SweepCommand.h"
#include "cli/TrainCommand.h"
#include "cli/TruthCommand.h"
#include "output/OutputError.h"
#include "output/OutputPaths.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <istream>
#include <new>
#include <ostream>

namespace {

constexpr const char* ProgramName = "tarvolen-cli";

constexpr const char* Footer = R"(Examples:
  tarvolen-cli detect "samples/Node_1500 (400x400).txt"
  tarvolen-cli detect network.txt --json --explain --png network.png
  tarvolen-cli generate --nodes 1500 --holes 3 --seed 5 -o network.txt
  tarvolen-cli truth network.txt --json
  tarvolen-cli detect network.txt --score --truth truth.json --png scored.png --fit
  tarvolen-cli sweep --degrees 6:30:2 --seeds 20 --nodes 10000 --holes 3 -o sweep
  tarvolen-cli train --degrees 6:30:4 --seeds 2 -o hop-profile.model

"tarvolen-cli COMMAND --help" tells the options of each command.)";

// The help that tells the options of the command the error is in: the
// command's own when one was named, the program's otherwise.
std::string HelpCommandOf(const CLI::App& app)
{
    const std::vector<const CLI::App*> named = app.get_subcommands([](const CLI::App* command) { return command->parsed(); });
    const std::string command = named.empty() ? std::string() : " " + named.front()->get_name();
    return std::string(ProgramName) + command + " --help";
}

// CLI11 checks what is required before what is unknown, so a mistyped
// option beside a missing file would be reported as the missing file: the
// word it could not place says more.
std::string UsageMessage(const CLI::App& app, const CLI::ParseError& error)
{
    if (dynamic_cast<const CLI::RequiredError*>(&error) == nullptr)
        return error.what();
    const std::vector<const CLI::App*> named = app.get_subcommands([](const CLI::App* command) { return command->parsed(); });
    const std::vector<std::string> unplaced = named.empty() ? app.remaining() : named.front()->remaining();
    if (unplaced.empty())
        return error.what();
    if (named.empty())
        return unplaced.front() + " is not a command: detect, truth, generate, sweep, sweep-merge or train";
    return "The following argument was not expected: " + unplaced.front();
}

// Help and version are CLI11's "successful" parse errors; everything else is
// a bad command line, answered with its message and where the help is, on
// two lines: the whole help would bury the message.
int ReportParseOutcome(const CLI::App& app, const CLI::ParseError& error, std::ostream& out, std::ostream& err)
{
    if (dynamic_cast<const CLI::CallForVersion*>(&error) != nullptr) {
        out << error.what() << '\n';
        return ExitSuccess;
    }
    if (dynamic_cast<const CLI::CallForAllHelp*>(&error) != nullptr) {
        out << app.help("", CLI::AppFormatMode::All);
        return ExitSuccess;
    }
    if (dynamic_cast<const CLI::CallForHelp*>(&error) != nullptr) {
        out << app.help();
        return ExitSuccess;
    }
    err << ProgramName << ": " << UsageMessage(app, error) << '\n' << "Run '" << HelpCommandOf(app) << "' for the options.\n";
    return ExitUsage;
}

// Whatever was written must have reached standard output: a full disk or a
// closed pipe is a failure, for the help as for a report.
int Flushed(std::ostream& out, std::ostream& err)
{
    out.flush();
    if (!out) {
        err << ProgramName << ": cannot write to standard output\n";
        return ExitFailure;
    }
    return ExitSuccess;
}

void ParseArguments(CLI::App& app, const std::vector<std::string>& arguments)
{
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
                   bool showProgress)
{
    CLI::App app("Judges the boundary nodes of a sensor network read from a node file, without a window, "
                 "writes generated networks and fits hop-profile models.",
                 ProgramName);
    app.set_version_flag("--version", std::string(ProgramName) + " " + TARVOLEN_VERSION);
    app.set_help_all_flag("--help-all", "Print this help and the options of every command, then exit");
    app.require_subcommand(1);
    app.footer(Footer);
    DetectCommandOptions detectOptions;
    GenerateCommandOptions generateOptions;
    TruthCommandOptions truthOptions;
    SweepCommandOptions sweepOptions;
    sweepOptions.Progress = showProgress;
    SweepMergeOptions mergeOptions;
    TrainCommandOptions trainOptions;
    trainOptions.Progress = showProgress;
    const CLI::App* detect = AddDetectCommand(app, detectOptions);
    const CLI::App* truth = AddTruthCommand(app, truthOptions);
    const CLI::App* generate = AddGenerateCommand(app, generateOptions);
    const CLI::App* sweep = AddSweepCommand(app, sweepOptions);
    const CLI::App* merge = AddSweepMergeCommand(app, mergeOptions);
    AddTrainCommand(app, trainOptions);

    try {
        ParseArguments(app, arguments);
    } catch (const CLI::ParseError& error) {
        const int status = ReportParseOutcome(app, error, out, err);
        return status == ExitSuccess ? Flushed(out, err) : status;
    }

    const auto subject = [&]() -> std::string {
        if (detect->parsed())
            return detectOptions.Settings.File;
        if (truth->parsed())
            return truthOptions.File;
        if (generate->parsed())
            return "generate";
        if (sweep->parsed())
            return "sweep";
        return merge->parsed() ? "sweep-merge" : "train";
    };
    try {
        if (detect->parsed())
            RunDetectCommand(detectOptions, in, out, err);
        else if (truth->parsed())
            RunTruthCommand(truthOptions, in, out, err);
        else if (generate->parsed())
            RunGenerateCommand(generateOptions, out);
        else if (sweep->parsed())
            RunSweepCommand(sweepOptions, out, err);
        else if (merge->parsed())
            RunSweepMergeCommand(mergeOptions, out);
        else
            RunTrainCommand(trainOptions, out, err);
    } catch (const CommandInterrupted& error) {
        err << ProgramName << ": " << error.what() << '\n';
        return ExitInterrupted;
    } catch (const PathConflict& error) {
        err << ProgramName << ": " << error.what() << '\n';
        return ExitUsage;
    } catch (const OptionConflict& error) {
        err << ProgramName << ": " << error.what() << '\n';
        return ExitUsage;
    } catch (const StudyError& error) {
        err << ProgramName << ": " << error.Subject() << ": " << error.what() << '\n';
        return ExitFailure;
    } catch (const OutputError& error) {
        err << ProgramName << ": " << error.Path() << ": " << error.what() << '\n';
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        // Not enough memory for the file or the network: a message, not an abort.
        err << ProgramName << ": " << subject() << ": not enough memory\n";
        return ExitFailure;
    } catch (const std::exception& error) {
        // Whatever else goes wrong is told too, never an abort.
        err << ProgramName << ": " << subject() << ": " << error.what() << '\n';
        return ExitFailure;
    }
    return Flushed(out, err);
}
