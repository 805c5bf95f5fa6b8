/*
 * Tests the reading of measured links from comma-separated text and the small filter language that
 * picks which links to keep. Tables of cases drive the parameterised tests: each row holds an
 * input and either the links expected or a piece of the refusal message. The refusal and column
 * tables go through both ParseLinkText and ReadLinkFile, so a difference between reading from
 * memory and reading a file shows up as a failure. Neighbour lists are flattened to sorted pairs
 * before being compared. Two larger generated files then exercise lines that cross read blocks,
 * and the last cases pin the memory budget to the byte.
 */
#include "support/TempDir.h"
#include "network/LinkFileReader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Reading a network's measured links.

namespace {

// One text that must be refused. Name becomes part of the test's name, so it must be unique in its
// table and hold just letters, digits or underscores.
struct BadLinkFile {
    std::string Name;
    std::string Text;
    // Searched for as a substring, so a row may quote just the part of the message that it is
    // about.
    std::string Fault;  // a part of the message
    // The default lets the rows that need no filter leave this member out.
    std::string Filter = "";  // none when empty
};

// Turns a table's filter text into the optional argument the readers take. Empty text means no
// filter here and never reaches ParseLinkFilter, so the refusal of an empty filter is tested in
// BadFilters instead.
std::optional<LinkFilter> FilterOf(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return ParseLinkFilter(text);
}

const BadLinkFile BadLinkFiles[] = {
    {"Empty", "", "empty"},
    {"NoHeader", "0,1\n",
     "line 1: the first line must be a header naming the columns source and target, such as \"source,target\"; this "
     "one is two ids: add the header"},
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
     "line 1: the header must name the columns source and target, not "
     "\"\\xEF\\xBB\\xBFsource,target\""},
    {"LongId", "source,target\n0," + std::string(3000, '7') + "\n",
     "line 2: \"777777777777777777777777...\" (3000 characters) is not a node id"},
    {"LongHeader", std::string(200, 'h') + "\n", "line 1: the header must name the columns source and target, not "
                                                 "\"hhhhhhhhhhhhhhhhhhhhhhhh...\" (200 characters)"},
    {"LeadingZerosOutOfRange", "source,target\n0,0000000000000000000000000000000009\n", "line 2: node 9 is not in the network"},
    // A line longer than the limit is refused without being read to its end.
    {"LineOverTheLimit", "source,target\n0," + std::string(LinkFileLineLimit, '1') + "\n",
     "line 2: \"0,1111111111111111111111...\" (more than 4096 characters) is too long for a link"},
    {"HeaderOverTheLimit", std::string(LinkFileLineLimit + 2, '\0'),
     "line 1: the header must name the columns source and target, not \"\\x00\\x00"},
    // Testbeds' headers: what is missing, or given twice, is named.
    {"HeaderWithoutTarget", "time,source,rssi\n0,1,2\n",
     "line 1: the header must name the columns source and target, not \"time,source,rssi\""},
    {"SourceTwice", "source,target,source\n0,1,2\n", "line 1: the header names the column \"source\" twice, as columns 1 and 3"},
    {"CaseMatters", "Source,Target\n0,1\n", "line 1: the header must name the columns source and target"},
    {"FewerCellsThanTheHeader", "time,source,target\n1,2\n",
     "line 2: \"1,2\" is not a link: it holds 2 columns, the header names 3"},
    {"MoreCellsThanTheHeader", "time,source,target\n5,1,2,3\n",
     "line 2: \"5,1,2,3\" is not a link: it holds 4 columns, the header names 3"},
    {"BadIdAmongColumns", "time,source,rssi,target\n5,1,-70,x\n", "line 2: \"x\" is not a node id"},
    {"LongLineAmongColumns", "time,source,target\n0,1," + std::string(LinkFileLineLimit, '2') + "\n",
     "line 2: \"0,1," + std::string(20, '2') + "...\" (more than 4096 characters) is too long for a link, which is two node "
     "ids and a few measurements"},
    // Quotes, as spreadsheets write them, and a file without its header: told what to write.
    {"QuotedIds", "source,target\n\"3\",\"1\"\n", "line 2: ids must be bare numbers: write 3,1 not \"3\",\"1\""},
    {"OneQuotedId", "source,target\n3, \"1\"\n", "line 2: ids must be bare numbers: write 3,1 not 3,\"1\""},
    {"QuotedIdAmongColumns", "time,target,source\n\"5\",1,\"3\"\n",
     "line 2: ids must be bare numbers: write 3 not \"3\""},
    {"QuotedHeader", "\"source\",\"target\"\n0,1\n",
     "line 1: the header's names must be bare, without quotes: write source,target not \"source\",\"target\""},
    {"QuotedTestbedHeader", "\"time\",\"source\",\"target\",\"prr\"\n",
     "line 1: the header's names must be bare, without quotes: write time,source,target,prr not "
     "\"time\",\"source\",\"target\",\"prr\""},
    {"QuotedIdsWithoutHeader", "\"3\",\"1\"\n",
     "line 1: the first line must be a header naming the columns source and target, such as \"source,target\"; this "
     "one is two ids: add the header, and write the ids bare: 3,1 not \"3\",\"1\""},
    {"IdsWithBlanksWithoutHeader", " 3 , 1 \r\n", "this one is two ids: add the header"},
    // The filter's column must be there, and hold a number on every line, kept or not.
    {"FilterColumnMissing", "time,source,target,rssi\n",
     "line 1: the filter's column \"prr\" is not in the header, whose columns are \"time\", \"source\", \"target\", "
     "\"rssi\"", "prr>=0.5"},
    {"FilterColumnMissingAmongMany", "a,b,c,d,e,f,g,h,i,j,source,target\n",
     "whose columns are \"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\", \"h\" and 4 more", "prr>=0.5"},
    {"FilterColumnTwice", "prr,source,target,prr\n", "line 1: the header names the column \"prr\" twice", "prr>=0.5"},
    {"FilterCellNotANumber", "source,target,prr\n0,1,0.9\n1,2,n/a\n",
     "line 3: \"n/a\" in the column \"prr\" is not a number, which the filter prr>=0.5 needs", "prr>=0.5"},
    {"FilterCellEmpty", "source,target,prr\n0,1, \n", "line 2: \"\" in the column \"prr\" is not a number", "prr>=0.5"},
    {"FilterCellNaN", "source,target,prr\n0,1,nan\n", "line 2: \"nan\" in the column \"prr\" is not a number", "prr>=0.5"},
    {"FilterCellOutOfRange", "source,target,prr\n0,1,1e999\n", "line 2: \"1e999\" in the column", "prr>=0.5"},
    {"FilterCellQuoted", "source,target,prr\n0,1,\"0.9\"\n", "line 2: \"\"0.9\"\" in the column", "prr>=0.5"},
    {"FilteredOutLinkIsStillChecked", "source,target,prr\n0,9,0.1\n", "line 2: node 9 is not in the network", "prr>=0.5"},
};

// Runs each row of BadLinkFiles as a test of its own, so one failing text does not hide the
// others.
class LinkFileRefusal : public ::testing::TestWithParam<BadLinkFile> {};

// Copies one node's neighbours into a vector, so that they can be compared with a literal list and
// printed when they differ.
std::vector<int> Of(const NeighbourLists& lists, std::size_t node)
{
    const auto ids = lists.Of(node);
    return {ids.begin(), ids.end()};
}

}  // namespace

// Each bad text is refused twice, first from memory and then from a file, and the two messages
// must be the same.
TEST_P(LinkFileRefusal, NamesTheLine)
{
    // Declared outside the try block because the second half compares the file reader's message
    // with it.
    std::string message;
    try {
        // The largest possible budget keeps the memory limit from being the cause of a refusal.
        // The filter is parsed inside the try block, but a filter error is not a LinkFileError and
        // would fail the test.
        ParseLinkText(GetParam().Text, "links.csv", 4, SIZE_MAX, FilterOf(GetParam().Filter));
        // FAIL returns from the test, so the file half runs just when the text was refused and
        // there is a message to compare with.
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        message = error.what();
        EXPECT_NE(message.find(GetParam().Fault), std::string::npos) << message;
        // The file's name is reported apart from the message. That is why the two messages can be
        // equal below although the names given to the two readers differ.
        EXPECT_EQ(error.File(), "links.csv");
        EXPECT_EQ(error.Kind(), LinkFileError::Fault::Text);
        // Bounds the message even where the input is huge: LongId holds an id of 3000 digits and
        // LineOverTheLimit a line of more than 4096 characters, yet both must be quoted cut short.
        EXPECT_LT(message.size(), 200u) << message;
    }
    // Read from a file in blocks, the same text gives the same message.
    const TempDir dir;
    const std::string path = dir.Write("links.csv", GetParam().Text);
    try {
        ReadLinkFile(path, 4, SIZE_MAX, FilterOf(GetParam().Filter));
        // Reaching this line means that the file reader took a text that the text parser had
        // refused.
        ADD_FAILURE() << "accepted from a file";
    } catch (const LinkFileError& error) {
        // The message is a std::string, so this compares characters and not pointers.
        EXPECT_EQ(error.what(), message);
        EXPECT_EQ(error.File(), path);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkFileRefusal, ::testing::ValuesIn(BadLinkFiles),
                         [](const auto& c) { return c.param.Name; });

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Each link once, the smaller id first, ascending.
Pairs LinksOf(const NeighbourLists& lists)
{
    // Every link stands in the lists of both its ends, so it is taken just from the smaller one:
    // 0-3 is found under node 0 and skipped under node 3. The result is ascending only if each
    // node's own list is, so comparing it with an expected list checks that order as well. Writing
    // the loop's bound as node + 1 avoids subtracting from a size of zero.
    Pairs links;
    for (std::size_t node = 0; node + 1 < lists.Offsets.size(); ++node)
        for (const int other : lists.Of(node))
            if (static_cast<int>(node) < other)
                links.emplace_back(static_cast<int>(node), other);
    return links;
}

// A testbed's log of four links, its measurements beside the ids.
const std::string Testbed = "time,source,rssi,target,prr\n"
                            "10,0,-70,1,0.95\n"
                            "11,1,-82,2,0.5\n"
                            "12,2,-75,3,0.9\n"
                            "13,3,-90,0,0.2\n";

// One text that must be read, with the links that must remain after its filter.
struct ReadCase {
    std::string Name;
    std::string Text;
    std::string Filter;  // none when empty
    // Written in the form LinksOf returns: smaller id first, pairs ascending, no repeats.
    Pairs Links;
};

// The thresholds sit on measured values to tell the comparisons apart. Link 2-3 has a prr of 0.9,
// so prr>=0.9 keeps it and prr>0.9 drops it. Likewise link 1-2 has 0.5, which prr<=0.5 keeps and
// prr<0.5 drops. The expected ids stay below 4, the size of the network in the test.
const ReadCase ReadCases[] = {
    {"AllLinksWithoutAFilter", Testbed, "", {{0, 1}, {0, 3}, {1, 2}, {2, 3}}},
    {"AtLeast", Testbed, "prr>=0.9", {{0, 1}, {2, 3}}},
    {"MoreThan", Testbed, "prr>0.9", {{0, 1}}},
    {"AtMost", Testbed, "prr<=0.5", {{0, 3}, {1, 2}}},
    {"LessThan", Testbed, "prr<0.5", {{0, 3}}},
    {"EqualTo", Testbed, "prr==0.9", {{2, 3}}},
    {"NegativeThreshold", Testbed, "rssi>-80", {{0, 1}, {2, 3}}},
    {"BlanksAroundTheParts", Testbed, " rssi >= -82 ", {{0, 1}, {1, 2}, {2, 3}}},
    {"AnExponent", Testbed, "prr>=2e-1", {{0, 1}, {0, 3}, {1, 2}, {2, 3}}},
    {"Infinity", Testbed, "prr<inf", {{0, 1}, {0, 3}, {1, 2}, {2, 3}}},
    {"NoneKept", Testbed, "prr>1", {}},
    {"ByTheFirstColumn", Testbed, "time<=11", {{0, 1}, {1, 2}}},
    {"ByAnIdColumn", Testbed, "target==3", {{2, 3}}},
    // The ids' columns found wherever they stand, blanks around names and CR LF too.
    {"TargetBeforeSource", "target,source\n1,0\n3,2\n", "", {{0, 1}, {2, 3}}},
    {"IdsAtTheEnds", "source,time,rssi,target\r\n0,5,-1,3\r\n", "", {{0, 3}}},
    {"BlanksAroundNames", " target ,\tsource\t, prr \n1,2,0.5\n", "prr>0.4", {{1, 2}}},
    {"AnEmptyIgnoredCell", "source,note,target\n0,,2\n", "", {{0, 2}}},
    // A link measured twice counts once when either passes.
    {"RepeatsPassingOnce", "source,target,prr\n0,1,0.1\n1,0,0.95\n2,3,0.3\n", "prr>=0.9", {{0, 1}}},
};

class LinkFileColumns : public ::testing::TestWithParam<ReadCase> {};

}  // namespace

// Reads the same text from memory and from a file, and expects the same links from both.
TEST_P(LinkFileColumns, KeepTheLinksThatPass)
{
    // Parsed once and handed to both readers, so any difference between them comes from the
    // reading and not from the filter.
    const std::optional<LinkFilter> filter = FilterOf(GetParam().Filter);
    EXPECT_EQ(LinksOf(ParseLinkText(GetParam().Text, "links.csv", 4, SIZE_MAX, filter)), GetParam().Links);
    const TempDir dir;
    EXPECT_EQ(LinksOf(ReadLinkFile(dir.Write("links.csv", GetParam().Text), 4, SIZE_MAX, filter)), GetParam().Links);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkFileColumns, ::testing::ValuesIn(ReadCases),
                         [](const auto& c) { return c.param.Name; });

// Only the links kept count against the budget: a filter that drops most
// of a file lets it be read under a budget the whole file would pass.
TEST(LinkFileReader, TheBudgetCountsTheLinksKept)
{
    // A hundred repeats of a link that the filter drops, then one link that it keeps: 101 link
    // lines for a budget of two.
    std::string text = "source,target,prr\n";
    for (int k = 0; k < 100; ++k)
        text += "0,1,0.1\n";
    text += "1,2,0.9\n";
    // Room for two links. With the filter just one is counted and the text is read; without it the
    // hundred repeats alone exceed the budget.
    const std::size_t budget = 2 * LinkFileBytesPerLink;
    // The extra parentheses around the expected pairs are needed because the macro would otherwise
    // split its arguments at the comma inside the braces.
    EXPECT_EQ(LinksOf(ParseLinkText(text, "links.csv", 3, budget, ParseLinkFilter("prr>0.5"))), (Pairs{{1, 2}}));
    EXPECT_THROW(ParseLinkText(text, "links.csv", 3, budget), LinkFileError);
}

namespace {

// A filter's text and the three parts it must be split into.
struct GoodFilter {
    std::string Name;
    std::string Text;
    std::string Column;
    LinkFilter::Comparison Test;
    double Threshold;
};

using C = LinkFilter::Comparison;

// Covers each of the five comparisons. The row Blanks shows that blanks are dropped around the
// column and the number but kept inside the column's name, as in "link quality".
const GoodFilter GoodFilters[] = {
    {"AtLeast", "prr>=0.9", "prr", C::GreaterOrEqual, 0.9},
    {"MoreThan", "prr>0.9", "prr", C::Greater, 0.9},
    {"AtMost", "prr<=1", "prr", C::LessOrEqual, 1.0},
    {"LessThan", "rssi<-80", "rssi", C::Less, -80.0},
    {"EqualTo", "channel==26", "channel", C::Equal, 26.0},
    {"Blanks", "  link quality\t>=  5e-1 ", "link quality", C::GreaterOrEqual, 0.5},
    {"Infinity", "etx<inf", "etx", C::Less, std::numeric_limits<double>::infinity()},
};

class LinkFilterReading : public ::testing::TestWithParam<GoodFilter> {};

// A filter's text that must be refused, with a piece of the message that explains why.
struct BadFilter {
    std::string Name;
    std::string Text;
    std::string Fault;  // a part of the message
};

// Most rows are near misses of a valid filter, such as = for == or => for >=, and each has to be
// answered with its own reason. Numbers are held to plain decimal form: nan, 0x1, 1e999 and
// trailing letters are all refused.
const BadFilter BadFilters[] = {
    {"Empty", "", "\"\": no comparison: a filter is a column, one of <, <=, >, >=, == and a number, such as prr>=0.9"},
    {"NoComparison", "prr", "\"prr\": no comparison"},
    {"NoColumn", ">=0.9", "\">=0.9\": no column before the comparison"},
    {"BlankColumn", "  <3", "no column before the comparison"},
    {"NoNumber", "prr>= ", "\"prr>= \": no number after the comparison"},
    {"SingleEquals", "prr=0.9", "\"prr=0.9\": equality is ==, not ="},
    {"NotEqual", "prr!=0.9", "\"!=\" is no comparison"},
    {"Reversed", "prr=>0.9", "\"=>\" is no comparison"},
    {"Tripled", "prr===1", "\"===\" is no comparison"},
    {"Word", "prr>=high", "\"high\" is not a number"},
    {"NaN", "prr>=nan", "\"nan\" is not a number"},
    {"TrailingText", "prr>=0.9x", "\"0.9x\" is not a number"},
    {"Hexadecimal", "prr>=0x1", "\"0x1\" is not a number"},
    {"TwoComparisons", "0<prr<1", "\"0<prr<1\": one comparison only"},
    {"OutOfRange", "prr<1e999", "\"1e999\" is not a number"},
    {"TwoColumns", "prr,rssi>1", "one column only"},
};

class LinkFilterRefusal : public ::testing::TestWithParam<BadFilter> {};

}  // namespace

TEST_P(LinkFilterReading, ReadsItsParts)
{
    const LinkFilter filter = ParseLinkFilter(GetParam().Text);
    EXPECT_EQ(filter.Column, GetParam().Column);
    EXPECT_EQ(filter.Test, GetParam().Test);
    // Compared exactly, without a tolerance, since the text and the literal name the same double:
    // 5e-1 must give 0.5 itself. This also works for infinity, which equals itself.
    EXPECT_EQ(filter.Threshold, GetParam().Threshold);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkFilterReading, ::testing::ValuesIn(GoodFilters),
                         [](const auto& c) { return c.param.Name; });

TEST_P(LinkFilterRefusal, SaysWhatIsWrong)
{
    try {
        ParseLinkFilter(GetParam().Text);
        // Without this the test would pass when nothing is thrown, as the checks stand in the
        // handler.
        FAIL() << "accepted";
    } catch (const LinkFilterError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().Fault), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkFilterRefusal, ::testing::ValuesIn(BadFilters),
                         [](const auto& c) { return c.param.Name; });

TEST(LinkFileReader, EitherDirectionLinksBothAndRepeatsCountOnce)
{
    // Six link lines name just three different links: 0-3 in both directions, 0-1 three times in
    // either direction, and 2-3 with blanks around its ids. LF, CR LF and an empty line are mixed
    // in between.
    const NeighbourLists lists =
        ParseLinkText("source,target\r\n3,0\r\n\r\n0,3\n1,0\n0,1\n0,1\n 2 , 3 \n", "links.csv", 5);
    // One offset more than there are nodes, so that node i's neighbours lie between offsets i and
    // i + 1. Node 4 has no link but still has its entry.
    EXPECT_EQ(lists.Offsets.size(), 6u);
    EXPECT_EQ(Of(lists, 0), (std::vector<int>{1, 3}));
    EXPECT_EQ(Of(lists, 1), (std::vector<int>{0}));
    EXPECT_EQ(Of(lists, 2), (std::vector<int>{3}));
    EXPECT_EQ(Of(lists, 3), (std::vector<int>{0, 2}));
    EXPECT_EQ(Of(lists, 4), (std::vector<int>{}));
    // Links() counts list entries, so the three links count twice each, once from either end.
    EXPECT_EQ(lists.Links(), 6u);
}

TEST(LinkFileReader, AHeaderAloneIsANetworkWithoutLinks)
{
    const NeighbourLists lists = ParseLinkText("source,target\n", "links.csv", 3);
    // Three nodes need four offsets, and with no links every range is empty.
    EXPECT_EQ(lists.Offsets, (std::vector<std::size_t>{0, 0, 0, 0}));
}

TEST(LinkFileReader, AMissingFileIsUnreadable)
{
    try {
        ReadLinkFile("/nonexistent/links.csv", 3);
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        // Checks just that the system's error code is passed on, without fixing which one it is.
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
        // The error code must say folder as well, so that a caller can tell this case from a
        // missing file without reading the message.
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
        // The second LF makes an empty line, which the reader has to pass over without taking it
        // for a bad link.
        return line + "\n\n";
    }
}

}  // namespace

// Lines that cross the reader's blocks, in any of the line endings, give
// the lists a set of the links gives.
TEST(LinkFileReader, ARandomFileReadInBlocksGivesTheListsOfItsLinks)
{
    constexpr std::size_t nodes = 300;
    // The fixed seed makes a failure repeatable: the same library builds the same text on each
    // run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> id(0, static_cast<int>(nodes) - 1);
    std::uniform_int_distribution<int> ending(0, 2);
    std::uniform_int_distribution<int> blanks(0, 3);
    // The set removes repeated links and keeps the pairs ascending, which is also the order in
    // which the lists are walked below.
    std::set<std::pair<int, int>> expected;
    std::string text = "source,target\n";
    // Grows the file to about 200000 characters, far more than one line, so that lines fall at
    // many different offsets in the file.
    while (text.size() < 200000) {
        const int a = id(random);
        const int b = id(random);
        // A node linked to itself is refused by the reader, and one such line would fail the whole
        // file.
        if (a == b)
            continue;
        // Both directions are expected, because a line a,b must put each node in the other's list.
        expected.insert({a, b});
        expected.insert({b, a});
        // Up to three spaces before the first id and up to three tabs after the second, all of
        // which must be ignored. They also vary the lines' lengths.
        text += Ended(std::string(static_cast<std::size_t>(blanks(random)), ' ') + std::to_string(a) + "," +
                          std::to_string(b) + std::string(static_cast<std::size_t>(blanks(random)), '\t'),
                      ending(random));
    }
    // Appended after the loop so that the file ends inside a line: the reader must still take what
    // is left when the input runs out.
    text += "0,1";  // the last line without its end
    expected.insert({0, 1});
    expected.insert({1, 0});

    const TempDir dir;
    const NeighbourLists read = ReadLinkFile(dir.Write("links.csv", text), nodes);
    // Collected in list order and not sorted, so the comparison also fails if a node's neighbours
    // are out of order or repeated.
    std::vector<std::pair<int, int>> found;
    for (std::size_t node = 0; node < nodes; ++node)
        for (const int other : read.Of(node))
            found.emplace_back(static_cast<int>(node), other);
    const std::vector<std::pair<int, int>> all(expected.begin(), expected.end());
    EXPECT_EQ(found, all);
    // The same text parsed from memory must give identical arrays, not merely the same set of
    // links.
    const NeighbourLists parsed = ParseLinkText(text, "memory", nodes);
    EXPECT_EQ(parsed.Offsets, read.Offsets);
    EXPECT_EQ(parsed.Ids, read.Ids);
}

// A testbed's log, its lines crossing the reader's blocks, keeps exactly
// the links whose measurement passes.
TEST(LinkFileReader, ARandomTestbedLogReadInBlocksKeepsTheLinksThatPass)
{
    constexpr std::size_t nodes = 200;
    std::mt19937 random(20240612);
    std::uniform_int_distribution<int> id(0, static_cast<int>(nodes) - 1);
    std::uniform_int_distribution<int> permille(0, 1000);
    // Holds each passing link once, smaller id first, to match what LinksOf returns.
    std::set<std::pair<int, int>> expected;
    std::string text = "rssi,target,time,source,prr\n";
    // The time also advances when a pair is skipped, so the column may have gaps. The filter does
    // not look at it.
    for (int time = 0; text.size() < 150000; ++time) {
        const int a = id(random);
        const int b = id(random);
        if (a == b)
            continue;
        // The measurement is drawn in whole thousandths, so the test's own decision is made on
        // integers, without rounding.
        const int prr = permille(random);
        // 900 is written as 0.900, which equals the threshold and must pass. A pair drawn several
        // times is expected as soon as one of its measurements passes, since a failing repeat
        // removes nothing.
        if (prr >= 900)
            expected.insert({std::min(a, b), std::max(a, b)});
        // Adding 1000 and cutting the first digit keeps the leading zeros of the fraction: 45
        // gives 1045, then "045", and so 0.045, while 1000 gives 1.000. Every third time value
        // ends its line with CR LF. The ids go in as target then source, matching the header.
        text += "-" + std::to_string(40 + prr % 50) + "," + std::to_string(b) + "," + std::to_string(time) + "," +
                std::to_string(a) + "," + std::to_string(prr / 1000) + "." + std::to_string(prr % 1000 + 1000).substr(1) +
                (time % 3 == 0 ? "\r\n" : "\n");
    }
    const TempDir dir;
    const NeighbourLists read = ReadLinkFile(dir.Write("links.csv", text), nodes, SIZE_MAX, ParseLinkFilter("prr>=0.9"));
    EXPECT_EQ(LinksOf(read), Pairs(expected.begin(), expected.end()));
    // Guards against a test that proves nothing: if no link passed, an empty result would match an
    // empty expectation.
    EXPECT_FALSE(expected.empty());
}

namespace {

// One budget close to the exact need, and whether the text must be accepted under it.
struct BudgetCase {
    const char* Name;
    // Signed, because one case lies below the need.
    long Slack;  // budget minus what the links take while read
    bool Accepted;
};

// The limit is inclusive: a budget equal to the need is enough, and one byte less is refused.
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
    // Four link lines but three different links, as the last line repeats the first.
    const std::string text = "source,target\n0,1\n1,2\n2,0\n0,1\n";
    const std::size_t need = 4 * LinkFileBytesPerLink;
    // Added as signed numbers so that a slack of -1 takes one byte off the need, then turned back
    // into the size the parser expects.
    const auto budget = static_cast<std::size_t>(static_cast<long>(need) + GetParam().Slack);
    if (GetParam().Accepted) {
        // Six entries are the three different links seen from both ends. The repeat has cost
        // budget but leaves no trace in the lists.
        EXPECT_EQ(ParseLinkText(text, "links.csv", 3, budget).Links(), 6u);
        return;
    }
    try {
        ParseLinkText(text, "links.csv", 3, budget);
        FAIL() << "accepted";
    } catch (const LinkFileError& error) {
        // Tells a budget refusal apart from a fault in the text, which the refusal tests above
        // expect as Fault::Text.
        EXPECT_EQ(error.Kind(), LinkFileError::Fault::OverBudget);
        EXPECT_EQ(std::string(error.what()), "line 5: 4 links need " + std::to_string(need) +
                                                 " bytes as they are read and listed, more than the memory budget of " +
                                                 std::to_string(budget) + " bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, LinkFileBudget, ::testing::ValuesIn(BudgetCases),
                         [](const auto& c) { return std::string(c.param.Name); });
