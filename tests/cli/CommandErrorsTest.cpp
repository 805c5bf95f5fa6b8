// Exit statuses and messages of the real tarvolen-cli binary.
#include "study/StudyDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeFileReader.h"
#include "network/NodeLoader.h"
#include "model/Errors.h"
#include "model/NetworkState.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// How stderr must look for a case.
enum class Message {
    ReaderFault,  // exactly "tarvolen-cli: FILE: " and what the reader throws for FILE
    OverBudget,   // exactly "tarvolen-cli: FILE: " and what the core throws for FILE under a budget of Text bytes
    Exact,        // exactly Text, with {file} standing for the file
    Usage,        // one line, "tarvolen-cli: " first and Text in it, then one line naming the command's help
};

// One failing run of the binary. Kind selects how Text is read: a fragment of stderr, a budget in
// decimal digits, or the whole of stderr.
struct ErrorCase {
    std::string Name;
    // Empty content and no content differ: "" creates an empty file, while nullopt leaves {file}
    // naming a path that was not written.
    std::optional<std::string> FileContent;  // written to a scratch file that {file} names
    std::vector<std::string> Arguments;
    std::string Input;  // standard input
    int Status;
    Message Kind;
    std::string Text;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Name; }

// The help a usage error points to: the command's own, when its first word names one.
std::string HelpCommand(const std::vector<std::string>& arguments)
{
    // Whole words are compared, so "sweep-merge" is not taken for "sweep". An unknown first word
    // such as "judge", or no word at all, falls through to the general help.
    for (const char* command : {"detect", "truth", "generate", "sweep", "sweep-merge"})
        if (!arguments.empty() && arguments.front() == command)
            return std::string("tarvolen-cli ") + command + " --help";
    return "tarvolen-cli --help";
}

std::string Substituted(std::string text, const std::string& file)
{
    // The search resumes behind the inserted path, so a path that itself contained "{file}" could
    // not make the loop run forever. The 6 below is the length of "{file}".
    for (std::size_t at = text.find("{file}"); at != std::string::npos; at = text.find("{file}", at + file.size()))
        text.replace(at, 6, file);
    return text;
}

// What the core reader says about the node file `file`, or `input` for "-".
std::string ReaderMessage(const std::string& file, const std::string& input)
{
    // Runs the reader inside the test process on the same input the binary gets, so the expected
    // wording follows the reader instead of being copied here. An exception of another type is not
    // caught and fails the test.
    try {
        if (file == "-")
            ParseNodeText(input, "(standard input)");
        else
            ReadNodeFile(file);
    } catch (const NodeFileError& error) {
        return error.what();
    }
    // ADD_FAILURE records the failure without returning, so it can be used in a function with a
    // result; the empty string then goes into the caller's comparison.
    ADD_FAILURE() << "the reader accepts " << file;
    return "";
}

// Provokes the budget error in the test process to obtain its exact text. The budget is set after
// the load, so the exception expected here comes from the neighbour discovery.
std::string BudgetMessage(const std::string& file, std::size_t budget)
{
    NetworkState network;
    StudyDisplay display;
    LoadNodeFile(network, file, display);
    network.MemoryBudget = budget;
    try {
        DiscoverNeighbours(network, display);
    } catch (const MemoryBudgetExceeded& error) {
        return error.what();
    }
    ADD_FAILURE() << file << " fits a budget of " << budget << " bytes";
    return "";
}

class CommandErrors : public testing::TestWithParam<ErrorCase> {};

// Runs the binary once per case, then checks status, empty stdout and stderr. For reader and
// budget faults the expected text is produced in this process from the same file, so the scratch
// folder has to last until the end of the test.
TEST_P(CommandErrors, ExitWithTheirStatusAndMessage)
{
    const ErrorCase& c = GetParam();
    const TempDir scratch;
    const std::string file = c.FileContent ? scratch.Write("network.txt", *c.FileContent) : scratch.PathOf("missing.txt");
    std::vector<std::string> arguments;
    // The placeholder may stand inside a longer argument: "{file}/picture.svg" becomes a path
    // below the scratch file.
    for (const std::string& argument : c.Arguments)
        arguments.push_back(Substituted(argument, file));

    const CommandOutcome outcome = RunBinary(arguments, c.Input);
    EXPECT_EQ(outcome.Status, c.Status);
    // No failing case may leave partial output behind, whatever its kind.
    EXPECT_EQ(outcome.Out, "");
    switch (c.Kind) {
    case Message::ReaderFault: {
        // Cases of this kind must have the file, or "-", as their second argument, as in
        // {"detect", "{file}"}.
        const std::string subject = "tarvolen-cli: " + arguments[1] + ": ";
        EXPECT_EQ(outcome.Err, subject + ReaderMessage(arguments[1], c.Input) + "\n");
        // The equality above takes its wording from the reader, so this ties the case to the fault
        // it is meant for: "4.5" must be quoted for MalformedNumber. The whole of stderr is
        // searched, subject included, which is where "missing.txt" is found.
        EXPECT_NE(outcome.Err.find(Substituted(c.Text, file)), std::string::npos) << outcome.Err;
        // The subject names the file; the reason does not again.
        const std::string name = arguments[1] == "-" ? "(standard input)" : arguments[1];
        // Starting at subject.size() skips the one permitted mention of the name.
        EXPECT_EQ(outcome.Err.find(name, subject.size()), std::string::npos) << outcome.Err;
        break;
    }
    case Message::OverBudget:
        // Text is the budget for the in-process run, so it must equal the value the case passes to
        // --memory-limit, here "1" in both places.
        EXPECT_EQ(outcome.Err, "tarvolen-cli: " + file + ": " + BudgetMessage(file, std::stoul(c.Text)) + "\n");
        break;
    case Message::Exact:
        EXPECT_EQ(outcome.Err, Substituted(c.Text, file));
        break;
    case Message::Usage:
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(outcome.Err.rfind("tarvolen-cli: ", 0), 0u) << outcome.Err;
        EXPECT_NE(outcome.Err.find(c.Text), std::string::npos) << outcome.Err;
        // Everything after the first newline must be the help line. Without a newline, npos + 1
        // wraps to 0 and the whole of stderr is compared, which fails because it begins with the
        // error.
        EXPECT_EQ(outcome.Err.substr(outcome.Err.find('\n') + 1), "Run '" + HelpCommand(c.Arguments) + "' for the options.\n")
            << "a usage error is its own line and where the help is, nothing more: " << outcome.Err;
        break;
    }
}

// Three nodes in a row, 10 pixels apart: four neighbour entries.
const std::string Row = "3\n0 0\n10 0\n20 0\n";

// Status 1 goes with a command line that was understood but whose work failed, status 2 with a
// command line that was refused. The picture cases use the scratch file as if it were a folder, so
// no path below it can be written. Name becomes part of the test's name, so it must be unique
// within the suite and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Detect, CommandErrors,
    testing::Values(
        // The file's own faults, told in the reader's words.
        ErrorCase{"MissingFile", std::nullopt, {"detect", "{file}"}, "", 1, Message::ReaderFault, "missing.txt"},
        ErrorCase{"MalformedNumber", "3\n1 2\n3 4.5\n5 6\n", {"detect", "{file}"}, "", 1, Message::ReaderFault, "4.5"},
        ErrorCase{"LetterAmongPairs", "2\n1 2\nx 4\n", {"detect", "{file}"}, "", 1, Message::ReaderFault, "x"},
        ErrorCase{"NegativeCount", "-3\n1 2\n", {"detect", "{file}"}, "", 1, Message::ReaderFault, "-3"},
        ErrorCase{"TooFewPairs", "3\n1 2\n3 4\n", {"detect", "{file}"}, "", 1, Message::ReaderFault, "3"},
        ErrorCase{"LastPairWithoutY", "2\n1 2\n3\n", {"detect", "{file}"}, "", 1, Message::ReaderFault, "2"},
        ErrorCase{"EmptyFile", "", {"detect", "{file}"}, "", 1, Message::ReaderFault, "{file}"},
        ErrorCase{"MalformedStandardInput", std::nullopt, {"detect", "-"}, "2\n1 2\n3 y\n", 1, Message::ReaderFault, "y"},
        // A readable file that cannot be judged.
        ErrorCase{"EmptyNetwork", "0\n", {"detect", "{file}"}, "", 1, Message::Exact,
                  "tarvolen-cli: {file}: the network has no nodes, so its average degree (0 / 0) is undefined\n"},
        ErrorCase{"MemoryLimitTooSmall", Row, {"detect", "{file}", "--memory-limit", "1"}, "", 1, Message::OverBudget, "1"},
        ErrorCase{"PngNotWritable", Row, {"detect", "{file}", "--png", "{file}/no/such/folder.png"}, "", 1, Message::Exact,
                  "tarvolen-cli: {file}/no/such/folder.png: cannot write: its folder {file}/no/such does not exist\n"},
        ErrorCase{"SvgNotWritable", Row, {"detect", "{file}", "--svg", "{file}/picture.svg"}, "", 1, Message::Exact,
                  "tarvolen-cli: {file}/picture.svg: cannot write: {file} is not a folder\n"},
        // The command line itself.
        ErrorCase{"UnknownOption", Row, {"detect", "{file}", "--frobnicate"}, "", 2, Message::Usage, "--frobnicate"},
        ErrorCase{"NoFile", std::nullopt, {"detect"}, "", 2, Message::Usage, "FILE"},
        // The mistyped option says more than the file it left out.
        ErrorCase{"MistypedOptionWithoutFile", std::nullopt, {"detect", "--jsno"}, "", 2, Message::Usage, "not expected: --jsno"},
        ErrorCase{"NoCommand", std::nullopt, {}, "", 2, Message::Usage, "subcommand"},
        ErrorCase{"UnknownCommand", std::nullopt, {"judge", "x.txt"}, "", 2, Message::Usage, "judge"},
        ErrorCase{"ZeroRange", Row, {"detect", "{file}", "--range", "0"}, "", 2, Message::Usage, "--range"},
        ErrorCase{"NegativeRange", Row, {"detect", "{file}", "--range=-1"}, "", 2, Message::Usage, "--range"},
        ErrorCase{"RangeNotANumber", Row, {"detect", "{file}", "--range", "nan"}, "", 2, Message::Usage, "--range"},
        ErrorCase{"InfiniteRange", Row, {"detect", "{file}", "--range", "inf"}, "", 2, Message::Usage, "--range"},
        ErrorCase{"NegativeCentres", Row, {"detect", "{file}", "--centres=-1"}, "", 2, Message::Usage, "--centres"},
        ErrorCase{"FractionalCentres", Row, {"detect", "{file}", "--centres", "2.5"}, "", 2, Message::Usage, "--centres"},
        ErrorCase{"MemoryLimitUnknownSuffix", Row, {"detect", "{file}", "--memory-limit", "12Q"}, "", 2, Message::Usage,
                  "--memory-limit"},
        ErrorCase{"MemoryLimitNegative", Row, {"detect", "{file}", "--memory-limit=-5"}, "", 2, Message::Usage,
                  "--memory-limit"}),
    [](const testing::TestParamInfo<ErrorCase>& tested) { return tested.param.Name; });

// OutputNotWritable gives "" as content so that {file} exists as a regular file; with nullopt it
// would be a missing path and the reason "is not a folder" would not fit. In HolesLeaveNoRoom no
// two points of the area are more than about 14.2 apart, well within a radius of 20.
INSTANTIATE_TEST_SUITE_P(
    Generate, CommandErrors,
    testing::Values(
        // A radius of at least 20 around a centre inside 10 x 10 covers the whole area.
        ErrorCase{"HolesLeaveNoRoom", std::nullopt, {"generate", "--width", "10", "--height", "10", "--holes", "1"}, "", 1,
                  Message::Exact,
                  "tarvolen-cli: generate: the 1 holes leave no room in the 10x10 area: no free position for node 0 in "
                  "100000 attempts\n"},
        ErrorCase{"OutputNotWritable", "", {"generate", "-o", "{file}/nodes.txt"}, "", 1, Message::Exact,
                  "tarvolen-cli: {file}/nodes.txt: cannot write: {file} is not a folder\n"},
        ErrorCase{"ZeroWidth", std::nullopt, {"generate", "--width", "0"}, "", 2, Message::Usage, "--width"},
        ErrorCase{"NegativeNodes", std::nullopt, {"generate", "--nodes=-4"}, "", 2, Message::Usage, "--nodes"},
        ErrorCase{"NegativeHoles", std::nullopt, {"generate", "--holes=-1"}, "", 2, Message::Usage, "--holes"},
        ErrorCase{"SeedNotANumber", std::nullopt, {"generate", "--seed", "abc"}, "", 2, Message::Usage, "--seed"},
        ErrorCase{"StrayArgument", std::nullopt, {"generate", "extra"}, "", 2, Message::Usage, "extra"}),
    [](const testing::TestParamInfo<ErrorCase>& tested) { return tested.param.Name; });

// A run that must succeed. Its arguments are passed on unchanged, so "{file}" has no meaning here.
struct SuccessCase {
    std::string Name;
    std::vector<std::string> Arguments;
    std::string OutStart;
};

void PrintTo(const SuccessCase& c, std::ostream* os) { *os << c.Name; }

class InformativeRuns : public testing::TestWithParam<SuccessCase> {};

TEST_P(InformativeRuns, PrintOnStandardOutputAndSucceed)
{
    const SuccessCase& c = GetParam();
    const CommandOutcome outcome = RunBinary(c.Arguments);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Err, "");
    // Only the beginning is compared, so help text may grow or change further down without
    // touching these cases.
    EXPECT_EQ(outcome.Out.rfind(c.OutStart, 0), 0u) << outcome.Out;
}

// TARVOLEN_VERSION has to be a string literal macro, since it is joined to its neighbours by
// literal concatenation.
INSTANTIATE_TEST_SUITE_P(
    HelpAndVersion, InformativeRuns,
    testing::Values(SuccessCase{"Version", {"--version"}, "tarvolen-cli " TARVOLEN_VERSION "\n"},
                    SuccessCase{"Help", {"--help"}, "Judges the boundary nodes"},
                    SuccessCase{"DetectHelp", {"detect", "--help"}, "Read a node file"},
                    SuccessCase{"GenerateHelp", {"generate", "--help"}, "Write a random network"}),
    [](const testing::TestParamInfo<SuccessCase>& tested) { return tested.param.Name; });

TEST(CommandExit, VersionIsTheWholeLine)
{
    // Full equality, where the Version case above checks a prefix: anything printed after the
    // newline fails here.
    EXPECT_EQ(RunBinary({"--version"}).Out, "tarvolen-cli " TARVOLEN_VERSION "\n");
}

// Asks for both picture formats in one run. A mere warning on stderr fails it as much as a nonzero
// status does; the contents of the pictures are not examined.
TEST(CommandExit, DetectSucceedsWithoutADisplayEvenForSvg)
{
    const TempDir scratch;
    const CommandOutcome outcome = RunBinary({"detect", FixturePath("closed_ring.txt"), "--svg", scratch.PathOf("r.svg"),
                                              "--png", scratch.PathOf("r.png")});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Err, "");
}

}  // namespace
