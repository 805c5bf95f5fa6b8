/*
 * Exercises AtomicFile on real files: new bytes must stand under the target name after Commit, and
 * the old file must stay when Commit is not reached, a write fails or the process is killed. Write
 * goes through open, stream and commit in that order, Bytes reads the result back, and ExpectOnly
 * shows whether a temporary file was left. The cases that need a file size limit or a kill run in
 * a forked child, so the test process keeps its own limits and signal handling.
 */
#include "output/AtomicFile.h"
#include "output/OutputError.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // mismatch against the expected text.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Only the given names in the folder: no temporary file left behind.
void ExpectOnly(const TempDir& dir, std::initializer_list<std::string> names)
{
    // A directory iterator gives names in no fixed order, so both lists are sorted before they are
    // compared.
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected(names);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

void Write(const std::string& path, const std::string& text)
{
    AtomicFile file(path);
    file.Stream() << text;
    file.Commit();
}

// Runs `body` in a child process and returns its wait status.
int InChild(const std::function<int()>& body)
{
    // The child leaves through _exit, which skips exit handlers and the flushing of stdio buffers
    // copied from the parent. The result is the raw wait status, to be read with WIFEXITED and
    // WEXITSTATUS.
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

}  // namespace

TEST(AtomicFile, WritesANewFileWithTheModeOfAnyNewFile)
{
    const TempDir dir;
    const std::string path = dir.PathOf("out.csv");
    // Fixes the mask so that the expected mode does not hang on the environment: 0666 without 022
    // is 0644. The old mask is put back before the checks.
    const mode_t mask = umask(022);
    Write(path, "a,b\n1,2\n");
    umask(mask);
    EXPECT_EQ(Bytes(path), "a,b\n1,2\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ExpectOnly(dir, {"out.csv"});
}

TEST(AtomicFile, ReplacesAnOldFileAndKeepsItsMode)
{
    const TempDir dir;
    const std::string path = dir.Write("out.csv", "old bytes that are longer than the new ones\n");
    // Mode 0600 differs from the 0644 a new file gets under mask 022, so a mode that was not
    // carried over would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    Write(path, "new\n");
    EXPECT_EQ(Bytes(path), "new\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ExpectOnly(dir, {"out.csv"});
}

TEST(AtomicFile, WithoutCommitTheOldFileStaysAndNothingIsLeft)
{
    const TempDir dir;
    const std::string path = dir.Write("out.csv", "old\n");
    {
        // The inner block ends the file's life without a Commit, so its destructor has run by the
        // time the folder is checked.
        AtomicFile file(path);
        file.Stream() << std::string(200000, 'x');  // more than one buffer, so bytes reach the disk
    }
    EXPECT_EQ(Bytes(path), "old\n");
    ExpectOnly(dir, {"out.csv"});
}

TEST(AtomicFile, ThroughASymbolicLinkTheLinkStaysAndItsFileIsReplaced)
{
    const TempDir dir;
    const std::string target = dir.Write("real.txt", "old\n");
    const std::string link = dir.PathOf("link.txt");
    // The link holds a relative name, which resolves against the link's own folder and not the
    // working directory.
    fs::create_symlink("real.txt", link);
    Write(link, "new\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Bytes(target), "new\n");
    ExpectOnly(dir, {"link.txt", "real.txt"});
}

TEST(AtomicFile, ADeviceIsWrittenInPlace)
{
    Write("/dev/null", "anything\n");  // no temporary file can replace a device: it is written as it is
    SUCCEED();
}

TEST(AtomicFile, AFullDeviceIsAFailureWithTheSystemsReason)
{
    try {
        Write("/dev/full", std::string(10, 'x'));  // less than a buffer: the failure shows only at the flush
        FAIL() << "the write to /dev/full passed";
    } catch (const OutputError& error) {
        EXPECT_EQ(error.Path(), "/dev/full");
        EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
    }
}

TEST(AtomicFile, AMissingFolderIsRefusedAtOnce)
{
    const TempDir dir;
    EXPECT_THROW(AtomicFile(dir.PathOf("no/such/folder/out.csv")), OutputError);
}

// A disk that fills up part-way: the file size limit makes the kernel refuse
// the write past it, as a full disk would.
TEST(AtomicFile, AWriteThatFailsPartWayLeavesTheOldFile)
{
    const TempDir dir;
    const std::string path = dir.Write("out.csv", "old\n");
    const int status = InChild([&] {
        // By default SIGXFSZ ends the process; ignored, the write past the limit fails with EFBIG
        // instead, whose text is "File too large". With a limit of 4096 bytes, the 100000 bytes
        // cannot fit.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Write(path, std::string(100000, 'x'));
        } catch (const OutputError& error) {
            return std::string(error.what()).find("File too large") != std::string::npos ? 3 : 4;
        }
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "3: refused with the system's reason, 0: passed, 4: another reason";
    EXPECT_EQ(Bytes(path), "old\n");
    ExpectOnly(dir, {"out.csv"});
}

TEST(AtomicFile, AProcessKilledWhileWritingLeavesTheOldFile)
{
    const TempDir dir;
    const std::string path = dir.Write("out.csv", "old\n");
    int ready[2];
    // The child sends one byte through this pipe after its flush, and the parent's read blocks
    // until then, so the kill lands after the bytes were streamed and before any Commit.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        AtomicFile file(path);
        file.Stream() << std::string(300000, 'x') << std::flush;
        const char byte = 1;
        (void)!write(ready[1], &byte, 1);
        pause();  // killed here, the temporary file half written
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status));
    // The folder's contents are not checked here: SIGKILL lets no destructor run, so the child
    // cannot tidy up after itself.
    EXPECT_EQ(Bytes(path), "old\n");
}

TEST(WriteOutputFile, DashIsStandardOutput)
{
    std::ostringstream out;
    WriteOutputFile("-", std::string_view("bytes\n"), out);
    EXPECT_EQ(out.str(), "bytes\n");
}
