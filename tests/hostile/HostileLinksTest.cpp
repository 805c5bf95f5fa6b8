// Link file texts meant to break the reader: an endless line, endless
// links under a small memory budget. Each must end in a LinkFileError with
// a short message, and reading must hold no more than the budget allows.
#include "support/AllocationProbe.h"
#include "network/LinkFileReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <istream>
#include <streambuf>
#include <string>

namespace {

// The header and then the same line for ever, made as it is read.
class EndlessLinks : public std::streambuf {
public:
    explicit EndlessLinks(const std::string& line)
    {
        while (chunk_.size() < 4096)
            chunk_ += line;
    }

protected:
    int_type underflow() override
    {
        std::string& next = headerGiven_ ? chunk_ : header_;
        headerGiven_ = true;
        setg(next.data(), next.data(), next.data() + next.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string header_ = "source,target\n";
    bool headerGiven_ = false;
    std::string chunk_;
};

}  // namespace

// Fault: the whole file was read into memory before a line was parsed, so
// /dev/zero was read until memory ran out, and the fault was then blamed on
// the node file. The line limit stops it after a few kilobytes.
TEST(HostileLinks, EndlessNulBytesStopAtTheLineLimit)
{
    if (access("/dev/zero", R_OK) != 0)
        GTEST_SKIP() << "no /dev/zero here";
    std::string message;
    std::size_t largest = 0;
    {
        const AllocationProbe probe;
        try {
            ReadLinkFile("/dev/zero", 10);
            ADD_FAILURE() << "accepted";
        } catch (const LinkFileError& error) {
            message = error.what();
            EXPECT_EQ(error.File(), "/dev/zero");
        }
        largest = probe.Largest();
    }
    EXPECT_EQ(message, "line 1: the header must name the columns source and target, not "
                       "\"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
                       "\\x00\\x00\\x00\\x00...\" (more than 4096 characters)");
    EXPECT_LT(largest, std::size_t{64} << 10) << "largest single request: " << largest << " bytes";
}

// Fault: the budget was weighed only once the whole file was read and its
// lists made, so an over-budget file cost many times the budget first. Now
// the links are counted as they are read and refused at the first line past
// it, with no single allocation of more than a block.
TEST(HostileLinks, EndlessLinksAreRefusedAtTheBudget)
{
    EndlessLinks source("0,1\n");
    std::istream input(&source);
    constexpr std::size_t budget = std::size_t{1} << 20;
    constexpr std::size_t most = budget / LinkFileBytesPerLink;  // 65536 links
    std::string message;
    std::size_t largest = 0;
    {
        const AllocationProbe probe;
        try {
            ReadLinkStream(input, "endless.csv", 2, budget);
            ADD_FAILURE() << "accepted";
        } catch (const LinkFileError& error) {
            message = error.what();
            EXPECT_EQ(error.Kind(), LinkFileError::Fault::OverBudget);
            EXPECT_EQ(error.File(), "endless.csv");
        }
        largest = probe.Largest();
    }
    EXPECT_EQ(message, "line " + std::to_string(most + 2) + ": " + std::to_string(most + 1) + " links need " +
                           std::to_string((most + 1) * LinkFileBytesPerLink) +
                           " bytes as they are read and listed, more than the memory budget of 1048576 bytes");
    EXPECT_LT(largest, std::size_t{64} << 10) << "largest single request: " << largest << " bytes";
}

// An endless line that is not a NUL run is stopped at the limit too.
TEST(HostileLinks, AnEndlessLineIsRefusedAtTheLimit)
{
    EndlessLinks source("0,");
    std::istream input(&source);
    try {
        ReadLinkStream(input, "endless.csv", 2);
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "line 2: \"0,0,0,0,0,0,0,0,0,0,0,0,...\" (more than 4096 characters) is too long for a link, which is "
                  "two node ids, SOURCE,TARGET");
    }
}
