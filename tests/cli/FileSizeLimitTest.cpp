// A write past the file size limit (prlimit --fsize, ulimit -f) is a failed
// write like a full disk's: the programs are run as a user's shell runs
// them, SIGXFSZ at its default whatever this test process inherited, and must
// exit 1 naming the file, leaving no temporary file behind.
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* Prlimit = "/usr/bin/prlimit";

// Runs `command` under `prlimit --fsize=LIMIT` with SIGXFSZ at its default and
// no signal blocked (a disposition this process inherited, such as ignored
// from a test runner, would pass to the child and hide the fault), its
// standard output into `out` and standard error into `err`. Returns the
// wait status.
int RunUnderFileSizeLimit(int limit, const std::vector<std::string>& command, const std::string& out,
                          const std::string& err)
{
    std::vector<std::string> words{Prlimit, "--fsize=" + std::to_string(limit)};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, Prlimit, &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start ") + Prlimit);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

struct LimitCase {
    std::string Name;
    std::string Program;  // TARVOLEN_CLI or TARVOLEN_WINDOW
    std::vector<std::string> Arguments;  // {dir}: the folder written in; {net}: a node file there
    bool StandardOutputToAFile;  // the write that fails is the program's standard output, to {dir}/stdout
    std::string Err;
    std::set<std::string> Left;  // the folder's files after the run

    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }
};

const LimitCase LimitCases[] = {
    {"DetectPicture", TARVOLEN_CLI, {"detect", "{net}", "--png", "{dir}/out.png"}, false,
     "tarvolen-cli: {dir}/out.png: cannot write: File too large\n", {"net.txt"}},
    // The record and the rows are small; the plot is the first file past the limit.
    {"Sweep", TARVOLEN_CLI, {"sweep", "--degrees", "10", "--seeds", "1", "--nodes", "300", "--holes", "0", "-o", "{dir}/s"},
     false, "tarvolen-cli: {dir}/s/sweep.png: cannot write: File too large\n",
     {"net.txt", "s", "s/sweep-plan.json", "s/sweep-rows.csv", "s/sweep.csv"}},
    {"WindowHelp", TARVOLEN_WINDOW, {"--help-all"}, true, "tarvolen: cannot write to standard output: File too large\n",
     {"net.txt", "stdout"}},
};

class FileSizeLimit : public ::testing::TestWithParam<LimitCase> {};

}  // namespace

TEST_P(FileSizeLimit, FailsTheWriteNamingItWithoutATemporaryFile)
{
    const LimitCase& c = GetParam();
    const TempDir dir;
    const TempDir streams;
    // 1500 nodes: far more than the limit of its picture, written here without one.
    fs::copy_file(fs::path(TARVOLEN_SAMPLES) / "Node_1500 (400x400).txt", dir.PathOf("net.txt"));
    const std::vector<std::pair<std::string, std::string>> values{{"{dir}", dir.Path().string()},
                                                                  {"{net}", dir.PathOf("net.txt")}};
    std::vector<std::string> command{c.Program};
    for (const std::string& argument : c.Arguments)
        command.push_back(Substituted(argument, values));
    const std::string out = c.StandardOutputToAFile ? dir.PathOf("stdout") : streams.PathOf("stdout");
    const int status = RunUnderFileSizeLimit(1000, command, out, streams.PathOf("stderr"));
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadWholeFile(streams.PathOf("stderr")), Substituted(c.Err, values));
    EXPECT_EQ(FilesIn(dir.Path()), c.Left);
}

INSTANTIATE_TEST_SUITE_P(Programs, FileSizeLimit, ::testing::ValuesIn(LimitCases),
                         [](const auto& param) { return param.param.Name; });
