/*
 * Checks how file arguments are compared and refused: whether two paths name one file, whether
 * inputs and outputs clash, and whether a destination can be written. Each test runs a table of
 * paths against the small folder the fixture builds. Most paths are relative, so they depend on
 * the working folder that SetUp changes and TearDown restores.
 */
#include "output/OutputError.h"
#include "output/OutputPaths.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder with one file, a link to it, a hard link and a subfolder, and
// the working folder set to it so that relative paths can be tried.
class OutputPathsTest : public ::testing::Test {
protected:
    // The working folder belongs to the whole process, so it is saved before anything changes.
    // net.txt has to exist before the hard link to it can be made.
    void SetUp() override
    {
        previous_ = fs::current_path();
        dir_.Write("net.txt", "1\n0 0\n");
        fs::create_symlink("net.txt", dir_.PathOf("link.txt"));
        fs::create_hard_link(dir_.PathOf("net.txt"), dir_.PathOf("hard.txt"));
        fs::create_directory(dir_.PathOf("sub"));
        fs::current_path(dir_.Path());
    }
    void TearDown() override { fs::current_path(previous_); }

    std::string Absolute(const std::string& name) const { return dir_.PathOf(name); }

    TempDir dir_;
    fs::path previous_;
};

}  // namespace

TEST_F(OutputPathsTest, OneFileByAnyName)
{
    struct Case {
        std::string A, B;
        bool Same;
    };
    // A hard link has a path of its own, so comparing cleaned-up paths would miss it; the file's
    // identity has to be asked for. For new.png there is no file to ask, and only the path can
    // decide.
    const Case cases[] = {
        {"net.txt", "net.txt", true},
        {"net.txt", "./net.txt", true},
        {"net.txt", Absolute("net.txt"), true},
        {"net.txt", "link.txt", true},
        {"net.txt", "hard.txt", true},
        {"net.txt", "sub/../net.txt", true},
        {"new.png", "./new.png", true},  // neither exists yet
        {"new.png", Absolute("new.png"), true},
        {"sub/new.png", "sub/./new.png", true},
        {"new.png", "new.svg", false},
        {"net.txt", "new.png", false},  // one exists, the other not
        {"net.txt", "sub", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameFile(c.A, c.B), c.Same) << c.A << " / " << c.B;
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(SameFile(c.B, c.A), c.Same) << c.B << " / " << c.A;
    }
}

TEST_F(OutputPathsTest, RolesThatCannotBeMet)
{
    struct Case {
        std::vector<NamedFile> Inputs, Outputs;
        std::string Message;  // empty: accepted
    };
    // Messages quote each path as it was given, such as ./net.txt, not in resolved form.
    const Case cases[] = {
        {{{"FILE", "net.txt"}}, {{"--csv", "./net.txt"}}, "--csv (./net.txt) would overwrite its input FILE (net.txt)"},
        {{{"FILE", "net.txt"}}, {{"--png", "link.txt"}}, "--png (link.txt) would overwrite its input FILE (net.txt)"},
        {{}, {{"-o", "a.txt"}, {"--truth", "./a.txt"}}, "-o (a.txt) and --truth (./a.txt) are the same file"},
        {{}, {{"--png", "-"}, {"--graphml", "-"}}, "--png and --graphml: only one output can go to standard output (-)"},
        {{}, {{"--svg", ""}}, "--svg: the path is empty"},
        {{{"--truth", ""}}, {}, "--truth: the path is empty"},
        {{{"FILE", "-"}}, {{"--csv", "-"}}, ""},  // standard input and standard output are not one file
        {{{"FILE", "net.txt"}}, {{"--csv", "net.csv"}, {"--png", "net.png"}}, ""},
    };
    for (const Case& c : cases) {
        try {
            CheckFileRoles(c.Inputs, c.Outputs);
            // Reached only when nothing was thrown, so a row that expects a message fails here.
            EXPECT_EQ(c.Message, "") << "accepted";
        } catch (const PathConflict& error) {
            EXPECT_EQ(error.what(), c.Message);
        }
    }
}

TEST_F(OutputPathsTest, DestinationsThatCannotBeWritten)
{
    struct Case {
        std::string Path;
        std::string Reason;  // empty: writable
    };
    // Each reason is only the start of the message. A file standing where a folder is needed is
    // told apart from a missing folder.
    const Case cases[] = {
        {"sub", "cannot write: it is a folder"},
        {"missing/out.csv", "cannot write: its folder"},
        {"net.txt/out.csv", "cannot write: net.txt is not a folder"},
        {"sub/out.csv", ""},
        {"net.txt", ""},
        {"/dev/null", ""},
        {"-", ""},
    };
    for (const Case& c : cases) {
        try {
            CheckWritable({"--csv", c.Path});
            EXPECT_EQ(c.Reason, "") << c.Path << " accepted";
        } catch (const OutputError& error) {
            EXPECT_EQ(error.Path(), c.Path);
            EXPECT_EQ(std::string(error.what()).substr(0, c.Reason.size()), c.Reason) << c.Path << ": " << error.what();
            // With an empty reason the prefix check compares two empty strings and passes, so this
            // line is what fails a writable path that was refused.
            EXPECT_FALSE(c.Reason.empty()) << c.Path << ": " << error.what();
        }
    }
}
