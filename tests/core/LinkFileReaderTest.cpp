#include "support/TempDir.h"
#include "network/LinkFileReader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Reading a network's measured links.

namespace {

struct BadLinkFile {
    std::string Name;
    std::string Text;
    std::string Fault;  // a part of the message
};

const BadLinkFile BadLinkFiles[] = {
    {"Empty", "", "empty"},
    {"NoHeader", "0,1\n", "line 1: the header"},
    {"WrongHeader", "from,to\n0,1\n", "line 1: the header"},
    {"SelfLink", "source,target\n0,1\n2,2\n", "line 3: node 2 is linked to itself"},
    {"UnknownId", "source,target\n0,1\n1,4\n", "line 3: node 4 is not in the network of 4 nodes"},
    {"NegativeId", "source,target\n-1,2\n", "line 2: node -1 is not in the network"},
    {"OneField", "source,target\n\n3\n", "line 3: \"3\" is not a link"},
    {"ThreeFields", "source,target\n0,1,2\n", "line 2: \"0,1,2\" is not a link"},
    {"NotANumber", "source,target\n0,x\n", "line 2: \"x\" is not a node id"},
    {"EmptyField", "source,target\n0,\n", "line 2: \"\" is not a node id"},
    {"Fraction", "source,target\r\n0,1.5\r\n", "line 2: \"1.5\" is not a node id"},
    {"HugeId", "source,target\n0,99999999999999999999\n", "line 2: \"99999999999999999999\" is not a node id"},
    // Bad text is quoted as the node file reader quotes it: every byte
    // outside printable ASCII as \xNN, and cut after 24 characters.
    {"NulInId", std::string("source,target\n0,1") + '\0' + "2\n", "line 2: \"1\\x002\" is not a node id"},
    {"EscapeInLink", "source,target\n\x1b[2J\x7f\n", "line 2: \"\\x1B[2J\\x7F\" is not a link"},
    {"ByteOrderMark", "\xEF\xBB\xBFsource,target\n0,1\n",
     "line 1: the header must be \"source,target\", not \"\\xEF\\xBB\\xBFsource,target\""},
    {"LongId", "source,target\n0," + std::string(3000, '7') + "\n",
     "line 2: \"777777777777777777777777...\" (3000 characters) is not a node id"},
    {"LongHeader", std::string(200, 'h') + "\n", "line 1: the header must be \"source,target\", not \"hhhhhhhhhhhhhhhhhhhhhhhh...\" (200 characters)"},
    {"LeadingZerosOutOfRange", "source,target\n0,0000000000000000000000000000000009\n", "line 2: node 9 is not in the network"},
    // A line longer than the limit is refused without being read to its end.
    {"LineOverTheLimit", "source,target\n0," + std::string(LinkFileLineLimit, '1') + "\n",
     "line 2: \"0,1111111111111111111111...\" (more than 4096 characters) is too long for a link"},
    {"HeaderOverTheLimit", std::string(LinkFileLineLimit + 2, '\0'),
     "line 1: the header must be \"source,target\", not \"\\x00\\x00"},
};

class LinkFileRefusal : public ::testing::TestWithParam<BadLinkFile> {};

std::vector<int> Of(const NeighbourLists& lists, std::size_t node)
{
    const auto ids = lists.Of(node);
    return {ids.begin(), ids.end()};
}

}  // namespace

TEST_P(LinkFileRefusal, NamesTheLine)
{
    std::string message;
    try {
        ParseLinkText(GetParam().Text, "links.csv", 4);
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        message = error.what();
        EXPECT_NE(message.find(GetParam().Fault), std::string::npos) << message;
        EXPECT_EQ(error.File(), "links.csv");
        EXPECT_EQ(error.Kind(), LinkFileError::Fault::Text);
        EXPECT_LT(message.size(), 200u) << message;
    }
    // Read from a file in blocks, the same text gives the same message.
    const TempDir dir;
    const std::string path = dir.Write("links.csv", GetParam().Text);
    try {
        ReadLinkFile(path, 4);
        ADD_FAILURE() << "accepted from a file";
    } catch (const LinkFileError& error) {
        EXPECT_EQ(error.what(), message);
        EXPECT_EQ(error.File(), path);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkFileRefusal, ::testing::ValuesIn(BadLinkFiles),
                         [](const auto& c) { return c.param.Name; });

TEST(LinkFileReader, EitherDirectionLinksBothAndRepeatsCountOnce)
{
    const NeighbourLists lists =
        ParseLinkText("source,target\r\n3,0\r\n\r\n0,3\n1,0\n0,1\n0,1\n 2 , 3 \n", "links.csv", 5);
    EXPECT_EQ(lists.Offsets.size(), 6u);
    EXPECT_EQ(Of(lists, 0), (std::vector<int>{1, 3}));
    EXPECT_EQ(Of(lists, 1), (std::vector<int>{0}));
    EXPECT_EQ(Of(lists, 2), (std::vector<int>{3}));
    EXPECT_EQ(Of(lists, 3), (std::vector<int>{0, 2}));
    EXPECT_EQ(Of(lists, 4), (std::vector<int>{}));
    EXPECT_EQ(lists.Links(), 6u);
}

TEST(LinkFileReader, AHeaderAloneIsANetworkWithoutLinks)
{
    const NeighbourLists lists = ParseLinkText("source,target\n", "links.csv", 3);
    EXPECT_EQ(lists.Offsets, (std::vector<std::size_t>{0, 0, 0, 0}));
}

TEST(LinkFileReader, AMissingFileIsUnreadable)
{
    try {
        ReadLinkFile("/nonexistent/links.csv", 3);
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        EXPECT_NE(error.Errno(), 0);
        EXPECT_EQ(error.File(), "/nonexistent/links.csv");
    }
}

TEST(LinkFileReader, AFolderIsSaidToBeOne)
{
    const TempDir dir;
    try {
        ReadLinkFile(dir.Path().string(), 3);
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot open the file: it is a folder");
        EXPECT_EQ(error.Errno(), EISDIR);
        EXPECT_EQ(error.Kind(), LinkFileError::Fault::Unreadable);
    }
}

namespace {

// A line ending that LF, CR LF or the end of the text gives.
std::string Ended(const std::string& line, int ending)
{
    switch (ending) {
    case 0:
        return line + "\n";
    case 1:
        return line + "\r\n";
    default:
        return line + "\n\n";
    }
}

}  // namespace

// Lines that cross the reader's blocks, in any of the line endings, give
// the lists a set of the links gives.
TEST(LinkFileReader, ARandomFileReadInBlocksGivesTheListsOfItsLinks)
{
    constexpr std::size_t nodes = 300;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> id(0, static_cast<int>(nodes) - 1);
    std::uniform_int_distribution<int> ending(0, 2);
    std::uniform_int_distribution<int> blanks(0, 3);
    std::set<std::pair<int, int>> expected;
    std::string text = "source,target\n";
    while (text.size() < 200000) {
        const int a = id(random);
        const int b = id(random);
        if (a == b)
            continue;
        expected.insert({a, b});
        expected.insert({b, a});
        text += Ended(std::string(static_cast<std::size_t>(blanks(random)), ' ') + std::to_string(a) + "," +
                          std::to_string(b) + std::string(static_cast<std::size_t>(blanks(random)), '\t'),
                      ending(random));
    }
    text += "0,1";  // the last line without its end
    expected.insert({0, 1});
    expected.insert({1, 0});

    const TempDir dir;
    const NeighbourLists read = ReadLinkFile(dir.Write("links.csv", text), nodes);
    std::vector<std::pair<int, int>> found;
    for (std::size_t node = 0; node < nodes; ++node)
        for (const int other : read.Of(node))
            found.emplace_back(static_cast<int>(node), other);
    const std::vector<std::pair<int, int>> all(expected.begin(), expected.end());
    EXPECT_EQ(found, all);
    const NeighbourLists parsed = ParseLinkText(text, "memory", nodes);
    EXPECT_EQ(parsed.Offsets, read.Offsets);
    EXPECT_EQ(parsed.Ids, read.Ids);
}

namespace {

struct BudgetCase {
    const char* Name;
    long Slack;  // budget minus what the links take while read
    bool Accepted;
};

const BudgetCase BudgetCases[] = {
    {"OneByteShort", -1, false},
    {"Exact", 0, true},
    {"OneByteOver", 1, true},
};

class LinkFileBudget : public ::testing::TestWithParam<BudgetCase> {};

}  // namespace

// Each link read is counted, repeats too, as they take room until the lists are made.
TEST_P(LinkFileBudget, HoldsForTheLinksAsTheyAreRead)
{
    const std::string text = "source,target\n0,1\n1,2\n2,0\n0,1\n";
    const std::size_t need = 4 * LinkFileBytesPerLink;
    const auto budget = static_cast<std::size_t>(static_cast<long>(need) + GetParam().Slack);
    if (GetParam().Accepted) {
        EXPECT_EQ(ParseLinkText(text, "links.csv", 3, budget).Links(), 6u);
        return;
    }
    try {
        ParseLinkText(text, "links.csv", 3, budget);
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        EXPECT_EQ(error.Kind(), LinkFileError::Fault::OverBudget);
        EXPECT_EQ(std::string(error.what()), "line 5: 4 links need " + std::to_string(need) +
                                                 " bytes as they are read and listed, more than the memory budget of " +
                                                 std::to_string(budget) + " bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, LinkFileBudget, ::testing::ValuesIn(BudgetCases),
                         [](const auto& c) { return std::string(c.param.Name); });
