// Node file texts meant to break the reader: megabytes without a number,
// megabytes of one token, counts the file does not back. Each must end in a
// NodeFileError whose message stays short, and reading must not allocate in
// proportion to the count or to the token.
#include "support/AllocationProbe.h"
#include "network/NodeFileReader.h"
#include "model/Errors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <istream>
#include <streambuf>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t EightMegabytes = std::size_t{8} << 20;

std::string Repeated(std::string_view piece, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    return text;
}

struct TextCase {
    const char* Name;
    std::function<std::string()> Make;
    std::vector<std::string> Says;  // fragments the message must hold

    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.Name; }
};

const TextCase TextCases[] = {
    {"EightMegabytesOfWhiteSpace", [] { return Repeated(" \t\n\r\v\f", EightMegabytes); },
     {"holds no node count"}},
    {"EightMegabytesOfDigits", [] { return std::string(EightMegabytes, '7'); },
     {"line 1:", "\"777777777777777777777777...\"", "(8388608 characters)", "outside the signed 32-bit range"}},
    {"SignAndEightMegabytesOfDigits", [] { return "-" + std::string(EightMegabytes, '9'); },
     {"(8388609 characters)", "outside the signed 32-bit range"}},
    {"EightMegabytesOfLetters", [] { return std::string(EightMegabytes, 'x'); },
     {"(8388608 characters)", "is not a whole decimal number"}},
    {"EightMegabytesOfDigitsAfterTheCount", [] { return "3\n1 2\n" + std::string(EightMegabytes, '5'); },
     {"line 3:", "(8388608 characters)"}},
    {"BadTokenAfterAMillionLineEnds", [] { return std::string(1000000, '\n') + "12x"; },
     {"line 1000001:", "\"12x\"", "is not a whole decimal number"}},
    {"CountOfTwoBillionWithTwoPairs", [] { return std::string("2000000000\n1 2\n3 4\n"); },
     {"declares 2000000000 nodes", "only 2 coordinate pairs"}},
    {"LargestCountAndNothingElse", [] { return std::string("2147483647"); },
     {"declares 2147483647 nodes", "only 0 coordinate pairs"}},
    {"CountBeyondTheLargest", [] { return std::string("2147483648 1 2"); },
     {"\"2147483648\"", "outside the signed 32-bit range"}},
    {"MostNegativeCount", [] { return std::string("-2147483648 1 2"); },
     {"-2147483648 is negative"}},
};

class HostileTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(HostileTextTest, RefusedWithAShortMessageAndNoLargeAllocation)
{
    const TextCase& c = GetParam();
    const std::string text = c.Make();
    std::string message;
    std::string file;
    std::size_t largest = 0;
    {
        const AllocationProbe probe;
        try {
            const std::vector<NodePosition> nodes = ParseNodeText(text, "hostile.txt");
            ADD_FAILURE() << "accepted, " << nodes.size() << " nodes";
        } catch (const NodeFileError& error) {
            message = error.what();
            file = error.File();
        }
        largest = probe.Largest();
    }
    for (const std::string& fragment : c.Says)
        EXPECT_NE(message.find(fragment), std::string::npos) << "no \"" << fragment << "\" in: " << message;
    EXPECT_EQ(file, "hostile.txt");
    EXPECT_LT(message.size(), 200u) << message.substr(0, 300);
    EXPECT_LT(largest, std::size_t{64} << 10) << "largest single request: " << largest << " bytes";
}

// Fault: the whole file was read before parsing, so an endless source such
// as /dev/zero, typed into the open dialog or given to the command, was read
// until memory ran out. Reading stops after the first block with a NUL byte.
TEST(HostileText, EndlessNulBytesAreNotReadToTheEnd)
{
    if (access("/dev/zero", R_OK) != 0)
        GTEST_SKIP() << "no /dev/zero here";
    std::size_t largest = 0;
    {
        const AllocationProbe probe;
        EXPECT_THROW(ReadNodeFile("/dev/zero"), NodeFileError);
        largest = probe.Largest();
    }
    EXPECT_LT(largest, std::size_t{1} << 20) << "largest single request: " << largest << " bytes";
}

namespace {

// A stream of `blanks` spaces and newlines followed by `tail`, made as it is
// read: a file far larger than anything the test keeps.
class BlanksThenText : public std::streambuf {
public:
    BlanksThenText(std::size_t blanks, std::string tail) : blanks_(blanks), tail_(std::move(tail)) {}

protected:
    int_type underflow() override
    {
        if (blanks_ > 0) {
            const std::size_t n = std::min(blanks_, chunk_.size());
            blanks_ -= n;
            setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
        } else if (!tailGiven_) {
            tailGiven_ = true;
            setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
        } else {
            return traits_type::eof();
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    std::size_t blanks_;
    std::string tail_;
    bool tailGiven_ = false;
    std::string chunk_ = std::string(4095, ' ') + "\n";
};

}  // namespace

// Fault: the reader kept every byte it read until the pairs were parsed, so
// white space alone (a pipe of blanks, say) used up memory. It now keeps only
// the numbers: 256 MB of blanks cost no large allocation, and the lines are
// still counted for messages.
TEST(HostileText, WhiteSpaceIsReadWithoutBeingKept)
{
    BlanksThenText source(std::size_t{256} << 20, "2 1 2 3 x");
    std::istream input(&source);
    std::size_t largest = 0;
    std::string message;
    {
        const AllocationProbe probe;
        try {
            ReadNodeStream(input, "blanks");
        } catch (const NodeFileError& error) {
            message = error.what();
        }
        largest = probe.Largest();
    }
    EXPECT_LT(largest, std::size_t{1} << 20) << "largest single request: " << largest << " bytes";
    EXPECT_EQ(message, "line 65537: \"x\" is not a whole decimal number");
}

// A number after millions of leading zeros is still that number, and the
// token is not kept whole to find out.
TEST(HostileText, LongRunOfLeadingZerosKeepsItsValue)
{
    const std::string zeros(EightMegabytes, '0');
    BlanksThenText source(0, "2 " + zeros + "7 -" + zeros + "8 " + zeros + " 3");
    std::istream input(&source);
    const std::vector<NodePosition> nodes = ReadNodeStream(input, "zeros");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].X, 7);
    EXPECT_EQ(nodes[0].Y, -8);
    EXPECT_EQ(nodes[1].X, 0);
    EXPECT_EQ(nodes[1].Y, 3);
}

// Fault: the excerpt of a bad token is quoted byte for byte, so a NUL byte in
// it ends the message that error.what() gives: the window and the command
// show 'Node file F: line 1: "' and lose what was wrong. Disabled until the
// reader escapes control characters in excerpts.
// Regression: the bad token was copied into the message as it was, so a NUL
// byte ended the message before the fault was named.
TEST(HostileText, NulByteInABadTokenDoesNotCutTheMessage)
{
    const std::string text = std::string("12") + '\0' + "34 1 2";
    try {
        ParseNodeText(text, "hostile.txt");
        ADD_FAILURE() << "accepted";
    } catch (const NodeFileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"12\\x0034\" is not a whole decimal number"), std::string::npos) << message;
    }
}

TEST(HostileText, ControlBytesInABadTokenAreWrittenAsEscapes)
{
    const std::string text = "1 \x1b[2J\x7f 5";
    try {
        ParseNodeText(text, "hostile.txt");
        ADD_FAILURE() << "accepted";
    } catch (const NodeFileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"\\x1B[2J\\x7F\""), std::string::npos) << message;
        EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileTextTest, ::testing::ValuesIn(TextCases),
                         [](const ::testing::TestParamInfo<TextCase>& tested) { return std::string(tested.param.Name); });

}  // namespace
