// No output of the command destroys a file or passes for whole when it is
// not: an output is never an input or another output, "-" is standard
// output, and a write that fails or is killed leaves the old file.
#include "support/BackgroundCommand.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* Network = "4\n10 10\n20 10\n10 20\n20 20\n";

// Runs with the working folder at a scratch folder, so that "./name" can be tried.
class OutputSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        fs::current_path(dir_.Path());
    }
    void TearDown() override { fs::current_path(previous_); }

    // Every file in the folder (not links) and its bytes.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path()))
            if (!entry.is_symlink())
                files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
        return files;
    }

    TempDir dir_;
    fs::path previous_;
};

struct FileRole {
    std::string Option;          // as the message names it
    std::vector<std::string> Arguments;  // with {path} for the file
};

struct CommandRoles {
    std::string Name;
    std::vector<std::string> Base;  // the rest of the command line
    std::vector<FileRole> Inputs;
    std::vector<FileRole> Outputs;
};

std::vector<CommandRoles> EveryCommand()
{
    return {
        {"detect",
         {"detect", "{FILE}", "--score"},
         {{"FILE", {}}, {"--truth", {"--truth", "{path}"}}},
         {{"--png", {"--png", "{path}"}},
          {"--svg", {"--svg", "{path}"}},
          {"--graphml", {"--graphml", "{path}"}},
          {"--csv", {"--csv", "{path}"}},
          {"--edges-csv", {"--edges-csv", "{path}"}}}},
        {"truth", {"truth", "{FILE}"}, {{"FILE", {}}}, {{"--png", {"--png", "{path}"}}, {"--svg", {"--svg", "{path}"}}}},
        {"generate", {"generate", "--nodes", "4"}, {}, {{"-o", {"-o", "{path}"}}, {"--truth", {"--truth", "{path}"}}}},
    };
}

// The spellings of one file that must all be caught.
std::vector<std::string> SpellingsOf(const std::string& name, const TempDir& dir)
{
    const std::string link = "link-to-" + name;
    if (!fs::exists(dir.PathOf(link)))
        fs::create_symlink(name, dir.PathOf(link));
    return {"./" + name, dir.PathOf(name), link};
}

}  // namespace

// Every pair of an input and an output, and of two outputs, naming one file
// by another spelling: refused before any work, naming both options, with
// every file's bytes as they were.
TEST_F(OutputSafety, NoOutputMayBeAnInputOrAnotherOutput)
{
    dir_.Write("net.txt", Network);
    ASSERT_EQ(RunInProcess({"generate", "--nodes", "4", "-o", "scratch.txt", "--truth", "truth.json"}).Status, 0);
    fs::remove(dir_.PathOf("scratch.txt"));
    for (const CommandRoles& command : EveryCommand()) {
        std::vector<std::pair<const FileRole*, bool>> roles;  // bool: an input
        for (const FileRole& role : command.Inputs)
            roles.emplace_back(&role, true);
        for (const FileRole& role : command.Outputs)
            roles.emplace_back(&role, false);
        for (std::size_t a = 0; a < roles.size(); ++a) {
            for (std::size_t b = a + 1; b < roles.size(); ++b) {
                const auto [first, firstIsInput] = roles[a];
                const auto [second, secondIsInput] = roles[b];
                if (secondIsInput)
                    continue;  // two inputs may well be one file
                // The file both name: the node file or truth file when the first is an input, else an old output.
                const std::string name = first->Option == "FILE" ? "net.txt" : first->Option == "--truth" && firstIsInput ? "truth.json" : "old.out";
                if (name == "old.out")
                    dir_.Write(name, "an earlier output\n");
                for (const std::string& spelling : SpellingsOf(name, dir_)) {
                    std::vector<std::string> arguments;
                    for (const std::string& argument : command.Base)
                        arguments.push_back(Substituted(argument, {{"{FILE}", "net.txt"}}));
                    const auto add = [&](const FileRole& role, const std::string& path) {
                        if (role.Option == "FILE")
                            arguments[1] = path;
                        for (const std::string& argument : role.Arguments)
                            arguments.push_back(Substituted(argument, {{"{path}", path}}));
                    };
                    // The truth file is needed as an input whenever the command takes one.
                    if (command.Name == "detect" && first->Option != "--truth" && second->Option != "--truth")
                        add(command.Inputs[1], "truth.json");
                    add(*first, name);
                    add(*second, spelling);
                    const auto before = Snapshot();
                    const CommandOutcome outcome = RunInProcess(arguments);
                    const std::string what = command.Name + " " + first->Option + " " + name + " " + second->Option + " " + spelling;
                    EXPECT_EQ(outcome.Status, 2) << what << "\n" << outcome.Err;
                    EXPECT_NE(outcome.Err.find(first->Option), std::string::npos) << what << "\n" << outcome.Err;
                    EXPECT_NE(outcome.Err.find(second->Option), std::string::npos) << what << "\n" << outcome.Err;
                    EXPECT_EQ(Snapshot(), before) << what;
                }
            }
        }
    }
}

TEST_F(OutputSafety, DashIsStandardOutputForEveryOutput)
{
    dir_.Write("net.txt", Network);
    struct Case {
        std::vector<std::string> ToFile;    // writes out.x
        std::vector<std::string> ToOutput;  // the same with "-"
    };
    const Case cases[] = {
        {{"detect", "net.txt", "--png", "out.x"}, {"detect", "net.txt", "--png", "-"}},
        {{"detect", "net.txt", "--svg", "out.x"}, {"detect", "net.txt", "--svg", "-"}},
        {{"detect", "net.txt", "--score", "--png", "out.x"}, {"detect", "net.txt", "--score", "--png", "-"}},
        {{"detect", "net.txt", "--graphml", "out.x"}, {"detect", "net.txt", "--graphml", "-"}},
        {{"detect", "net.txt", "--csv", "out.x", "--png", "p.png"}, {"detect", "net.txt", "--csv", "-", "--png", "p.png"}},
        {{"truth", "net.txt", "--svg", "out.x"}, {"truth", "net.txt", "--svg", "-"}},
        {{"generate", "--nodes", "30", "-o", "out.x"}, {"generate", "--nodes", "30", "-o", "-"}},
        {{"generate", "--nodes", "30", "-o", "n.txt", "--truth", "out.x"}, {"generate", "--nodes", "30", "-o", "n.txt", "--truth", "-"}},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& argument : c.ToOutput)
            what += argument + " ";
        ASSERT_EQ(RunInProcess(c.ToFile).Status, 0) << what;
        const CommandOutcome outcome = RunInProcess(c.ToOutput);
        EXPECT_EQ(outcome.Status, 0) << what << "\n" << outcome.Err;
        // Only the output: the report would corrupt it.
        EXPECT_EQ(outcome.Out, ReadWholeFile(dir_.PathOf("out.x"))) << what;
        EXPECT_FALSE(fs::exists(dir_.PathOf("-"))) << what;
        fs::remove(dir_.PathOf("out.x"));
    }
}

TEST_F(OutputSafety, AtMostOneOutputOnStandardOutput)
{
    dir_.Write("net.txt", Network);
    const std::vector<std::vector<std::string>> cases = {
        {"detect", "net.txt", "--png", "-", "--svg", "-"},
        {"detect", "net.txt", "--graphml", "-", "--png", "-"},
        {"detect", "net.txt", "--csv", "-", "--edges-csv", "-"},
        {"truth", "net.txt", "--png", "-", "--svg", "-"},
        {"generate", "--truth", "-"},  // the node file is on standard output already
        {"generate", "-o", "-", "--truth", "-"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const CommandOutcome outcome = RunInProcess(arguments);
        EXPECT_EQ(outcome.Status, 2) << arguments[2];
        EXPECT_NE(outcome.Err.find("only one output can go to standard output (-)"), std::string::npos) << outcome.Err;
        EXPECT_EQ(outcome.Out, "");
    }
}

// A destination that cannot be written is told before the network is read
// or made: a missing node file is not even looked at.
TEST_F(OutputSafety, UnwritableDestinationsAreRefusedBeforeAnyWork)
{
    fs::create_directory(dir_.PathOf("folder"));
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const Case cases[] = {
        {{"detect", "missing.txt", "--png", "no/such/x.png"}, "tarvolen-cli: no/such/x.png: cannot write: its folder"},
        {{"detect", "missing.txt", "--csv", "folder"}, "tarvolen-cli: folder: cannot write: it is a folder"},
        {{"truth", "missing.txt", "--svg", "no/x.svg"}, "tarvolen-cli: no/x.svg: cannot write: its folder"},
        {{"generate", "--nodes", "100000000", "-o", "no/x.txt"}, "tarvolen-cli: no/x.txt: cannot write: its folder"},
        {{"generate", "--nodes", "4", "-o", "n.txt", "--truth", "folder"}, "tarvolen-cli: folder: cannot write: it is a folder"},
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = RunInProcess(c.Arguments);
        EXPECT_EQ(outcome.Status, 1) << c.Message;
        EXPECT_EQ(outcome.Err.substr(0, c.Message.size()), c.Message) << outcome.Err;
    }
    EXPECT_FALSE(fs::exists(dir_.PathOf("n.txt")));
}

TEST_F(OutputSafety, EmptyPathsAreABadCommandLine)
{
    dir_.Write("net.txt", Network);
    for (const std::string option : {"--png", "--svg", "--graphml", "--csv", "--edges-csv"}) {
        const CommandOutcome outcome = RunInProcess({"detect", "net.txt", option, ""});
        EXPECT_EQ(outcome.Status, 2) << option;
        EXPECT_EQ(outcome.Err, "tarvolen-cli: " + option + ": the path is empty\n");
    }
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"truth", "net.txt", "--png", ""}, {"generate", "-o", ""}, {"generate", "--truth", ""},
                                               {"detect", "net.txt", "--score", "--truth", ""}})
        EXPECT_EQ(RunInProcess(arguments).Status, 2) << arguments[2];
}

namespace {

// The temporary file beside `name`, once it holds bytes.
bool TemporaryFileGrows(const TempDir& dir, const std::string& name)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
        const std::string file = entry.path().filename().string();
        std::error_code error;
        if (file.rfind("." + name + ".tmp-", 0) == 0 && fs::file_size(entry.path(), error) > 0 && !error)
            return true;
    }
    return false;
}

}  // namespace

TEST_F(OutputSafety, ACommandKilledWhileWritingLeavesTheOldFile)
{
    const std::string path = dir_.Write("net.txt", Network);
    // Some tens of megabytes, so that the write is still going when the kill comes.
    BackgroundCommand generate({"generate", "--nodes", "6000000", "--width", "30000", "--height", "30000", "-o", path});
    bool caught = false;
    for (int wait = 0; wait < 120000 && !caught && generate.Running(); ++wait) {
        caught = TemporaryFileGrows(dir_, "net.txt");
        if (!caught)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int status = generate.Kill();
    ASSERT_TRUE(caught) << "no temporary file was seen";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the command ended before it was killed";
    EXPECT_EQ(ReadWholeFile(path), Network);
}

// A disk that fills up: the file size limit makes the kernel refuse writes
// past it, as a full disk would, and the old file stays whole. SIGXFSZ is at
// its default, as under a user's shell: the command itself must ignore it.
TEST_F(OutputSafety, AFailedWriteIsAFailureNamingTheFile)
{
    const std::string path = dir_.Write("net.txt", Network);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int out = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDERR_FILENO);
        execl(TARVOLEN_CLI, TARVOLEN_CLI, "generate", "--nodes", "5000", "-o", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadWholeFile(dir_.PathOf("stderr.txt")), "tarvolen-cli: " + path + ": cannot write: File too large\n");
    EXPECT_EQ(ReadWholeFile(path), Network);
}

TEST_F(OutputSafety, AFullDeviceIsAFailureNamingIt)
{
    dir_.Write("net.txt", Network);
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"detect", "net.txt", "--png", "/dev/full"},
             {"detect", "net.txt", "--score", "--svg", "/dev/full"},
             {"detect", "net.txt", "--csv", "/dev/full"},
             {"truth", "net.txt", "--png", "/dev/full"},
             {"generate", "--nodes", "3", "-o", "/dev/full"}}) {
        const CommandOutcome outcome = RunInProcess(arguments);
        EXPECT_EQ(outcome.Status, 1) << arguments[2];
        EXPECT_EQ(outcome.Err, "tarvolen-cli: /dev/full: cannot write: No space left on device\n");
    }
}
