// The headless command on hostile files: each ends with the normal result or
// exit status 1 and one short line naming the file and the fault.
#include "cli/CommandLine.h"
#include "study/DetectionRun.h"
#include "HostileNetworks.h"
#include "pictures/PngPicture.h"
#include "model/RecordedEllipse.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds oversized, malformed and extreme node files to the command and checks exit status, output
// and error text. Most tests write a file into a Folder, or pass text as standard input, and call
// RunCommand, which runs the command inside the test process on string streams. The picture test
// calls RunDetection instead, to reach the recorded ellipses. Only the out-of-memory test starts
// the real program, through RunCapped, because a cap on address space applies to a whole process.
constexpr std::size_t EightMegabytes = std::size_t{8} << 20;

// A fresh folder under the system's temporary folder, removed with its files.
class Folder {
public:
    Folder()
    {
        std::random_device entropy;
        // The random number keeps test processes running at the same time out of each other's
        // folders.
        path_ = std::filesystem::temp_directory_path() / ("tarvolen-hostile-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~Folder()
    {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would hold the same path, and whichever was destroyed first would delete the other's
    // files.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string path = Path(name);
        // The stream is a temporary, closed at the end of this statement, so the content is
        // flushed before the caller gets the path.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct Outcome {
    int Exit;
    std::string Out;
    std::string Err;
};

Outcome RunCommand(const std::vector<std::string>& arguments, const std::string& standardInput = {})
{
    std::istringstream in(standardInput);
    std::ostringstream out;
    std::ostringstream err;
    const int exit = RunCommandLine(arguments, in, out, err);
    return {exit, out.str(), err.str()};
}

// Content is a function so that an eight-megabyte text is built only when its case runs, not while
// the table is initialised. Says lists fragments that must all appear in the error line.
struct RefusedCase {
    const char* Name;
    std::function<std::string()> Content;
    std::vector<std::string> Options;
    std::vector<std::string> Says;

    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }
};

// In the last case 1M is 1048576 bytes, room for 262144 ids of 4 bytes, while a pile of 3000 nodes
// has 3000 * 2999 = 8997000 links.
const RefusedCase RefusedCases[] = {
    {"EightMegabytesOfWhiteSpace", [] { return std::string(EightMegabytes, ' '); }, {}, {"holds no node count"}},
    {"EightMegabytesOfDigits", [] { return std::string(EightMegabytes, '3'); }, {}, {"(8388608 characters)", "outside the signed 32-bit range"}},
    {"CountOfTwoBillionWithTwoPairs", [] { return std::string("2000000000\n1 2\n3 4\n"); }, {}, {"declares 2000000000 nodes", "only 2"}},
    {"ZeroNodes", [] { return std::string("0\n"); }, {}, {"no nodes"}},
    {"PileOverAOneMegabyteLimit", [] { return NodeText(Pile(3000, {9, 9})); }, {"--memory-limit", "1M"},
     {"more than 262144 links", "more than the memory budget of 1048576 bytes"}},
};

class CommandRefusesTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CommandRefusesTest, WithExitStatusOneAndOneShortLine)
{
    const RefusedCase& c = GetParam();
    const Folder folder;
    const std::string path = folder.Write("hostile.txt", c.Content());
    std::vector<std::string> arguments{"detect", path};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const Outcome outcome = RunCommand(arguments);

    EXPECT_EQ(outcome.Exit, ExitFailure);
    EXPECT_EQ(outcome.Out, "");
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(outcome.Err.rfind("tarvolen-cli: " + path + ": ", 0), 0u) << outcome.Err.substr(0, 300);
    for (const std::string& fragment : c.Says)
        EXPECT_NE(outcome.Err.find(fragment), std::string::npos) << "no \"" << fragment << "\" in: " << outcome.Err.substr(0, 300);
    // The first line break must be the last character. Empty text would pass, as 0 - 1 equals
    // npos, but the prefix check above fails it.
    EXPECT_EQ(outcome.Err.find('\n'), outcome.Err.size() - 1) << "more than one line";
    // The bound grows with the path and not with the content, so a message that echoed the eight
    // megabytes of digits would fail.
    EXPECT_LT(outcome.Err.size(), 2 * path.size() + 200) << outcome.Err.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Hostile, CommandRefusesTest, ::testing::ValuesIn(RefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& tested) { return std::string(tested.param.Name); });

TEST(CommandHostile, PileFromStandardInputJudgesEveryCentreABoundaryNode)
{
    // All 600 nodes share one point, so each has the other 599 as neighbours, the average expected
    // below.
    const Outcome outcome = RunCommand({"detect", "-"}, NodeText(Pile(600, {40, 40})));
    ASSERT_EQ(outcome.Exit, ExitSuccess) << outcome.Err;
    std::istringstream lines(outcome.Out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    std::string boundary = "Boundary nodes (121):";
    for (int id = 0; id < 121; ++id) {
        boundary += ' ';
        boundary += std::to_string(id);
    }
    // One line for the average, one for each of the 121 centres and one for the boundary list.
    // Centre 120 therefore stands at index 121.
    ASSERT_EQ(got.size(), 1u + 121u + 1u);
    EXPECT_EQ(got.front(), "Average Degree\xEF\xBC\x9A 599");
    EXPECT_EQ(got[121], "Click Point 120");
    EXPECT_EQ(got.back(), boundary);
}

// Ellipses far outside the picture must leave it untouched: a corner X + 2
// formed in 32 bits would wrap round and span the whole canvas.
TEST(CommandHostile, NodesAtThe32BitLimitsLeaveThePictureUntouched)
{
    std::vector<NodePosition> nodes = NearLimits(400, 40, 31);
    // An ellipse reaches 2 to each side of its node, so the last four only just touch the canvas:
    // x = -1 gives X1 = 1, and x = 501 gives X2 = 499.
    const std::vector<NodePosition> visible{{250, 250}, {0, 499}, {-1, 100}, {501, 100}, {100, 499}};
    nodes.insert(nodes.begin() + 3, visible.begin(), visible.end());
    const Folder folder;
    DetectionSettings settings;
    settings.File = folder.Write("limits.txt", NodeText(nodes));
    std::istringstream noInput;
    const DetectionResult result = RunDetection(settings, noInput);

    ASSERT_GE(result.Ellipses.size(), nodes.size());
    std::vector<RecordedEllipse> onCanvas;
    for (std::size_t k = 0; k < result.Ellipses.size(); ++k) {
        const RecordedEllipse& e = result.Ellipses[k];
        if (k < nodes.size()) {
            // Widened before adding: INT_MAX + 2 is 2147483649, which 32 bits cannot hold.
            EXPECT_EQ(e.X1, std::int64_t{nodes[k].X} + 2) << "node " << k;
            EXPECT_EQ(e.Y2, std::int64_t{nodes[k].Y} - 2) << "node " << k;
        }
        // Corner 1 is the larger one, so this keeps each ellipse that overlaps the canvas even in
        // part.
        if (e.X2 < 500 && e.X1 > 0 && e.Y2 < 500 && e.Y1 > 0)
            onCanvas.push_back(e);
    }
    // With nothing on the canvas, two blank pictures would compare equal and prove nothing.
    ASSERT_FALSE(onCanvas.empty());

    const std::string all = folder.Path("all.png");
    const std::string visibleOnly = folder.Path("visible.png");
    std::ostringstream unused;
    WritePngPicture(all, result.Ellipses, unused);
    WritePngPicture(visibleOnly, onCanvas, unused);
    const QImage drawn(QString::fromStdString(all));
    const QImage expected(QString::fromStdString(visibleOnly));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_TRUE(drawn == expected) << "ellipses outside the canvas changed the picture";
}


// Runs the real command with its address space capped at `megabytes`;
// gives its exit status and what it wrote to standard error.
[[maybe_unused]] Outcome RunCapped(const std::vector<std::string>& arguments, rlim_t megabytes, const Folder& folder)
{
    const std::string errPath = folder.Path("stderr.txt");
    const pid_t child = fork();
    if (child == 0) {
        // Set in the child, so the test process keeps its own limit; the cap stays in force across
        // execv.
        const rlimit cap{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &cap);
        // _exit skips the exit handlers and stream buffers copied from the parent. The statuses
        // 126 and 127 tell a failed start from the command's own failure.
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr))
            _exit(126);
        std::vector<char*> argv{const_cast<char*>(TARVOLEN_CLI)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(TARVOLEN_CLI, argv.data());
        _exit(127);
    }
    int status = 0;
    // The error file is complete only once the child has ended.
    waitpid(child, &status, 0);
    std::ifstream err(errPath);
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    // A death by signal becomes 128 plus its number: an abort, signal 6, gives 134 and cannot pass
    // for exit status 1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), "", text};
}

// Fault: an allocation that failed (std::bad_alloc) left the command
// uncaught and it aborted. A pile of 17,000 nodes passes the memory budget
// (half the machine's memory) but its 1.16 GB of neighbour ids do not fit a
// 1 GB address space.
TEST(CommandHostile, RunningOutOfMemoryEndsWithAMessageNotAnAbort)
{
#ifdef TARVOLEN_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#else
    const Folder folder;
    // 17000 * 16999 ids of 4 bytes are 1155932000 bytes, above the cap of 1024 << 20 = 1073741824.
    const std::string path = folder.Write("pile.txt", NodeText(Pile(17000, {50, 50})));
    const Outcome outcome = RunCapped({"detect", path}, 1024, folder);
    EXPECT_EQ(outcome.Exit, ExitFailure) << outcome.Err;
    EXPECT_EQ(outcome.Err, "tarvolen-cli: " + path + ": not enough memory\n");
#endif
}

}  // namespace
