#include "network/LinkFileReader.h"

#include <gtest/gtest.h>

#include <string>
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
    try {
        ParseLinkText(GetParam().Text, "links.csv", 4);
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Fault), std::string::npos) << error.what();
        EXPECT_EQ(error.File(), "links.csv");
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
