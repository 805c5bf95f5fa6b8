/*
 * Exercises the way from a node file's text to a loaded and drawn network. Two tables of cases,
 * one of texts accepted or refused and one of what follows the declared pairs, run through
 * parameterized tests that read the same text from a temporary file and from memory and expect
 * equal results. Single tests then cover memory use, long tokens, and what loading leaves in the
 * network and on a recording display. Each test builds its own folder, network and display, so
 * only the constant tables are shared and the order of tests does not matter.
 */
#include "support/AllocationProbe.h"
#include "support/RecordingDisplay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "network/NodeFileReader.h"
#include "network/NodeLoader.h"
#include "network/OpenNetwork.h"
#include "detect/RunDriver.h"
#include "model/Errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The last two kinds cannot be put as text, so the test makes a path for them instead and their
// Text stays empty.
enum class Source { Text, MissingFile, Folder };

// Accepted decides which half of a row counts: Positions for a text that is read, Fragments for
// one that is refused. The other half is left empty.
struct ReaderCase {
    const char* Name;
    std::string Text;
    bool Accepted;
    std::vector<NodePosition> Positions;  // when accepted
    std::vector<std::string> Fragments;   // of the message, when rejected
    Source From = Source::Text;

    // GoogleTest finds this by argument-dependent lookup and shows the case's name on a failure,
    // where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.Name; }
};

// Globals of one source file are initialised from top to bottom, so this must stay above the
// tables that copy it.
const std::vector<NodePosition> ThreeNodes{{10, 20}, {30, 40}, {50, 60}};

ReaderCase Accept(const char* name, std::string text, std::vector<NodePosition> positions)
{
    return {name, std::move(text), true, std::move(positions), {}};
}

// Every fragment must occur in the message; the wording around them is free to change.
ReaderCase Reject(const char* name, std::string text, std::vector<std::string> fragments, Source from = Source::Text)
{
    return {name, std::move(text), false, {}, std::move(fragments), from};
}

const std::vector<ReaderCase> ReaderCases{
    Accept("Blanks", "3 10 20 30 40 50 60", ThreeNodes),
    Accept("OnePairPerLine", "3\n10 20\n30 40\n50 60\n", ThreeNodes),
    Accept("OneNumberPerLine", "3\n10\n20\n30\n40\n50\n60\n", ThreeNodes),
    Accept("Tabs", "3\t10\t20\t30\t40\t50\t60\t", ThreeNodes),
    Accept("CrLf", "3\r\n10 20\r\n30 40\r\n50 60\r\n", ThreeNodes),
    Accept("MixedWhiteSpace", "\n\n  3 \t\r\n 10\v20\f\f30\n\n\n40 \t 50\r\n\t60\n\n", ThreeNodes),
    Accept("DigitsEndAtEndOfFile", "3 10 20 30 40 50 60", ThreeNodes),
    Accept("LeadingPlus", "+2 +5 +6 7 +8\n", {{5, 6}, {7, 8}}),
    Accept("LeadingZeros", "002 007 -008 0 -0\n", {{7, -8}, {0, 0}}),
    Accept("NegativeCoordinates", "2 -5 -6 7 -8\n", {{-5, -6}, {7, -8}}),
    Accept("ExtraPairsIgnored", "2 5 5 7 7 9 9\n", {{5, 5}, {7, 7}}),
    Accept("GarbageAfterLastPairIgnored", "1 4 4 abc 12.5 0x1F 99999999999 -\n", {{4, 4}}),
    Accept("LoneNumberAfterLastPairIgnored", "1 4 4 9", {{4, 4}}),
    Accept("GarbageGluedOnAfterWhiteSpace", "1\n4 4\nnot a number", {{4, 4}}),
    Accept("CountZero", "0\n", {}),
    Accept("CountZeroThenGarbage", "0 x y z", {}),
    Accept("Int32Limits", "2\n-2147483648 2147483647\n2147483647 -2147483648\n",
           {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}}),
    Reject("MissingFile", "", {"cannot be opened", "No such file"}, Source::MissingFile),
    Reject("Folder", "", {"cannot be opened", "folder"}, Source::Folder),
    Reject("Empty", "", {"no node count"}),
    Reject("WhiteSpaceOnly", " \n\t \r\n  \n", {"no node count"}),
    Reject("NegativeCount", "-1 5 5\n", {"-1", "negative"}),
    Reject("DecimalPoint", "2\n1 2\n3 12.5\n", {"line 3", "\"12.5\"", "not a whole decimal number"}),
    Reject("Hexadecimal", "1\n0x1F 3\n", {"line 2", "\"0x1F\"", "not a whole decimal number"}),
    Reject("LettersAsCount", "abc\n1 2\n", {"line 1", "\"abc\"", "not a whole decimal number"}),
    Reject("LettersAsY", "2 1 2\r\n3 abc\r\n", {"line 2", "\"abc\""}),
    Reject("DigitsThenLetters", "1 12ab 4", {"line 1", "\"12ab\""}),
    Reject("PlusThenMinus", "1 +-3 4\n", {"\"+-3\"", "not a whole decimal number"}),
    Reject("TwoPluses", "1 ++3 4\n", {"\"++3\""}),
    Reject("SignAlone", "1 - 4\n", {"\"-\""}),
    Reject("AboveInt32", "1\n2147483648 0\n", {"line 2", "\"2147483648\"", "32-bit"}),
    Reject("BelowInt32", "1\n0\n\n-2147483649\n", {"line 4", "\"-2147483649\"", "32-bit"}),
    Reject("CountAboveInt32", "4294967296 1 2", {"line 1", "\"4294967296\""}),
    Reject("FewerPairs", "3 1 2 3 4\n", {"3 nodes", "2 coordinate pairs"}),
    Reject("FewerPairsDigitsAtEnd", "3 1 2 3 4", {"3 nodes", "2 coordinate pairs"}),
    Reject("LastXWithoutY", "2 1 2 3\n", {"2 nodes", "X of node 1"}),
    Reject("HugeCountTwoPairs", "2000000000 1 2 3 4\n", {"2000000000 nodes", "2 coordinate pairs"}),
    // What is not printable ASCII is shown as bytes: a byte order mark or a
    // no-break space would otherwise look like nothing or like a blank. Neither
    // is white space to the reader.
    Reject("ByteOrderMark", "\xEF\xBB\xBF" "2\n1 2\n3 4\n", {"line 1", "\"\\xEF\\xBB\\xBF" "2\""}),
    Reject("NoBreakSpace", "2\n1\xC2\xA0" "2\n3 4\n", {"line 2", "\"1\\xC2\\xA0" "2\""}),
    Reject("LetterOutsideAscii", "1\n4 \xC3\xA9\n", {"line 2", "\"\\xC3\\xA9\""}),
    // A CR alone ends a line as LF and CR LF do; a CR LF is one line end, also
    // when the CR ends the file's first block of 64 KiB and the LF begins the next.
    Reject("CrOnlyLineEnds", "2\r1 2\r3 x\r", {"line 3", "\"x\""}),
    Reject("CrCrLfIsTwoLineEnds", "1\r\r\n4 x\n", {"line 3", "\"x\""}),
    Reject("CrLfAcrossBlocks", "1\r4" + std::string(65532, ' ') + "\r\nx", {"line 3", "\"x\""}),
};

class NodeFileReading : public testing::TestWithParam<ReaderCase> {};

}  // namespace

// Accepted cases compare positions only. Rejected ones check the error's file, its message, and
// the two joined.
TEST_P(NodeFileReading, AcceptsOrRejectsWithAMessageNamingFileAndFault)
{
    const ReaderCase& c = GetParam();
    TempDir dir;
    std::string path;
    switch (c.From) {
    case Source::Text:
        path = dir.Write("nodes.txt", c.Text);
        break;
    case Source::MissingFile:
        // The folder exists and only the file in it does not, so the error is about the file
        // itself.
        path = (dir.Path() / "no such file.txt").string();
        break;
    case Source::Folder:
        // An existing folder given as the file: its message must say so and not pass for a missing
        // file.
        path = dir.Path().string();
        break;
    }

    if (c.Accepted) {
        EXPECT_EQ(ReadNodeFile(path), c.Positions);
        // The second argument only names the source for errors; no file called "memory" is needed.
        EXPECT_EQ(ParseNodeText(c.Text, "memory"), c.Positions);
        // Leaving here keeps accepted cases away from the try below, which counts a read without
        // an exception as a failure.
        return;
    }
    try {
        ReadNodeFile(path);
        // Reached only when nothing was thrown. An exception of another type passes the catch
        // below, and GoogleTest then fails the test by itself.
        ADD_FAILURE() << "read without an error";
    } catch (const NodeFileError& e) {
        const std::string message = e.what();
        // The file is named once, by whoever shows the message.
        EXPECT_EQ(e.File(), path);
        EXPECT_EQ(message.find(path), std::string::npos) << message;
        // WithFile puts the name in front of the same message, so a caller picks one form or the
        // other and the path does not appear twice.
        EXPECT_EQ(e.WithFile(), "Node file " + path + ": " + message);
        for (const std::string& fragment : c.Fragments)
            EXPECT_NE(message.find(fragment), std::string::npos) << "missing \"" << fragment << "\" in: " << message;
        // A missing file or a folder has an empty Text, which from memory would be refused for
        // having no node count, a different message from the one about opening.
        if (c.From == Source::Text) {
            // Read from memory, the same text gives the same message.
            try {
                ParseNodeText(c.Text, path);
                ADD_FAILURE() << "read from memory without an error";
            } catch (const NodeFileError& fromMemory) {
                // One side is a std::string, so this compares characters and not pointers.
                EXPECT_EQ(fromMemory.what(), message);
            }
        }
    }
}

// The names become parts of test names, so each must be unique in its table and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, NodeFileReading, testing::ValuesIn(ReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& tested) { return std::string(tested.param.Name); });

// The count alone must not decide how much is allocated: a file that claims
// two billion nodes and holds two pairs is refused without reserving room
// for the claim.
TEST(NodeFileReadingMemory, HugeCountIsRefusedWithoutAllocatingForIt)
{
    // The texts break off in different places: after two whole pairs, after one, and after an X
    // without its Y. 2147483647 is the largest count that fits in 32 bits, so the range check
    // alone does not refuse it.
    for (const char* text : {"2000000000 1 2 3 4\n", "2147483647 1 2", "2147483647 1 2 3"}) {
        SCOPED_TRACE(text);
        // Declared outside the block so that the value outlives the probe.
        std::size_t largest = 0;
        {
            // The block ends the probe before the comparison, so that what GoogleTest allocates to
            // report a result is not measured.
            AllocationProbe probe;
            EXPECT_THROW(ParseNodeText(text, "huge.txt"), NodeFileError);
            largest = probe.Largest();
        }
        // One MiB leaves room for buffers and the message, yet is far below the claim: two 32-bit
        // coordinates for each of two billion nodes would take 16 GB.
        EXPECT_LT(largest, std::size_t{1} << 20);
    }
}

// A message that quoted the token whole would be over 100,000 characters long. It must stay short
// and still tell the token's full length.
TEST(NodeFileReadingMemory, LongTokenIsShortenedInTheMessage)
{
    // The x glued on below makes the token invalid and its length 100000 + 1, the 100001 looked
    // for in the message.
    const std::string token(100000, '7');
    try {
        ParseNodeText("1 " + token + "x 2", "long.txt");
        ADD_FAILURE() << "read without an error";
    } catch (const NodeFileError& e) {
        const std::string message = e.what();
        EXPECT_LT(message.size(), 300u) << message;
        EXPECT_NE(message.find("100001 characters"), std::string::npos) << message;
    }
}

namespace {

// What follows a file's pairs: read as now, and told to a caller who asks.
struct TailCase {
    const char* Name;
    std::string Text;
    std::vector<NodePosition> Positions;
    // Pairs counts the whole pairs directly after the declared ones; OtherText tells whether
    // anything but white space comes after those.
    IgnoredTail Tail;
    // Empty when nothing was ignored, so a caller can show the text only if there is one.
    std::string Warning;

    friend void PrintTo(const TailCase& c, std::ostream* os) { *os << c.Name; }
};

// Counting stops at the first thing that is not a whole valid pair. In PairThenText, "5 5" counts,
// "abc" ends the count, and "6 6" after it is no longer a pair, which gives {1, true}. A lone
// number, or a pair with one number out of range, is other text. PairBeyondTheFirstBlock has
// 70,000 line ends before its pair, more than the 65,536 bytes of a block, so the search for a
// tail must go on past the first block.
const std::vector<TailCase> TailCases{
    {"NothingAfterThePairs", "3\n10 20\n30 40\n50 60\n", ThreeNodes, {0, false}, ""},
    {"TwoMorePairs", "2 5 5 7 7 9 9 1 1\n", {{5, 5}, {7, 7}}, {2, false},
     "the count declares 2 nodes, but 2 more coordinate pairs follow; they were ignored"},
    {"OneMorePair", "1 4 4 5 5", {{4, 4}}, {1, false},
     "the count declares 1 node, but 1 more coordinate pair follows; it was ignored"},
    {"LoneNumber", "1 4 4 9\n", {{4, 4}}, {0, true}, "the count declares 1 node, but other text follows; it was ignored"},
    {"PairThenText", "1 4 4 5 5 abc 6 6\n", {{4, 4}}, {1, true},
     "the count declares 1 node, but 1 more coordinate pair and other text follow; they were ignored"},
    {"PairOutsideTheRange", "1 4 4 5 99999999999\n", {{4, 4}}, {0, true},
     "the count declares 1 node, but other text follows; it was ignored"},
    {"CountZeroWithPairs", "0\n1 2\n3 4\n", {}, {2, false},
     "the count declares 0 nodes, but 2 more coordinate pairs follow; they were ignored"},
    {"PairBeyondTheFirstBlock", "1 4 4" + std::string(70000, '\n') + "5\n5\n", {{4, 4}}, {1, false},
     "the count declares 1 node, but 1 more coordinate pair follows; it was ignored"},
};

class NodeFileTail : public testing::TestWithParam<TailCase> {};

}  // namespace

// Asking for the tail must not change what is read, so the file is read both without and with a
// place for it.
TEST_P(NodeFileTail, IsIgnoredAndToldWhenAskedFor)
{
    const TailCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("nodes.txt", c.Text);
    // In an accepted text the number of positions equals the declared count, so it can serve as
    // the count the warning names.
    const auto expectTail = [&](const IgnoredTail& tail) {
        EXPECT_EQ(tail.Pairs, c.Tail.Pairs);
        EXPECT_EQ(tail.OtherText, c.Tail.OtherText);
        EXPECT_EQ(IgnoredTailText(tail, c.Positions.size()), c.Warning);
    };

    EXPECT_EQ(ReadNodeFile(path), c.Positions);
    IgnoredTail fromFile;
    EXPECT_EQ(ReadNodeFile(path, &fromFile), c.Positions);
    expectTail(fromFile);
    IgnoredTail fromMemory;
    EXPECT_EQ(ParseNodeText(c.Text, "memory", &fromMemory), c.Positions);
    expectTail(fromMemory);

    // The command asks through its Open, from a file or from standard input.
    if (!c.Positions.empty()) {
        // A case without nodes does not come here, because opening an empty network raises an
        // error even though reading its file succeeds.
        for (const bool fromInput : {false, true}) {
            SCOPED_TRACE(fromInput ? "standard input" : "file");
            // Made anew in each turn, since reading uses a stream up.
            std::istringstream input(c.Text);
            IgnoredTail opened;
            OpenSettings settings;
            // Null makes Open read from the path; otherwise it gets the stream. Both hold the same
            // text and must give the same tail.
            settings.Input = fromInput ? &input : nullptr;
            settings.Tail = &opened;
            NetworkState network;
            RecordingDisplay display;
            OpenNetwork(network, path, display, settings);
            EXPECT_EQ(network.NodeCount, static_cast<int>(c.Positions.size()));
            expectTail(opened);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeFileTail, testing::ValuesIn(TailCases),
                         [](const testing::TestParamInfo<TailCase>& tested) { return std::string(tested.param.Name); });

// Ids follow the order of the positions, counted from 0, and the list's rows show id, X and Y as
// text.
TEST(NodeLoading, ThreeNodesAreNumberedDrawnAndListed)
{
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, ThreeNodes, display);
    ASSERT_EQ(network.NodeCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(network.Nodes[i].Id, i);
        EXPECT_EQ(network.Nodes[i].X, ThreeNodes[i].X);
        EXPECT_EQ(network.Nodes[i].Y, ThreeNodes[i].Y);
    }
    EXPECT_EQ(display.Rows(), (std::vector<RecordingDisplay::Row>{{"0", "10", "20"}, {"1", "30", "40"}, {"2", "50", "60"}}));
    using E = RecordedEllipse;
    // Each ellipse is given by the corner at +2 and then the one at -2 from the node: (10, 20)
    // gives 12, 22, 8, 18.
    EXPECT_EQ(display.Ellipses(), (std::vector<E>{{PenColour::Black, BrushStyle::Solid, 12, 22, 8, 18},
                                                  {PenColour::Black, BrushStyle::Solid, 32, 42, 28, 38},
                                                  {PenColour::Black, BrushStyle::Solid, 52, 62, 48, 58}}));
    // Per node: a pump, then pen, brush, ellipse and row.
    using K = RecordingDisplay::Kind;
    // Rows and ellipses were compared each on their own; the kinds of all calls in one sequence
    // show how they interleave.
    std::vector<K> kinds;
    for (const auto& call : display.Calls)
        kinds.push_back(call.What);
    std::vector<K> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), {K::Pump, K::Pen, K::Brush, K::Ellipse, K::Row});
    EXPECT_EQ(kinds, expected);
    EXPECT_TRUE(display.MemoLines().empty());
}

// INT_MAX + 2 and INT_MIN - 2 do not fit in an int, so corners have to be worked out in 64 bits.
// The expected values widen before they add for the same reason.
TEST(NodeLoading, CornersOfExtremeAndNegativeNodesDoNotOverflow)
{
    NetworkState network;
    RecordingDisplay display;
    LoadNodes(network, {{0, 0}, {-7, -300}, {INT_MAX, INT_MIN}}, display);
    using E = RecordedEllipse;
    EXPECT_EQ(display.Ellipses(),
              (std::vector<E>{{PenColour::Black, BrushStyle::Solid, 2, 2, -2, -2},
                              {PenColour::Black, BrushStyle::Solid, -5, -298, -9, -302},
                              {PenColour::Black, BrushStyle::Solid, std::int64_t{INT_MAX} + 2, std::int64_t{INT_MIN} + 2,
                               std::int64_t{INT_MAX} - 2, std::int64_t{INT_MIN} - 2}}));
    EXPECT_EQ(display.Rows()[2], (RecordingDisplay::Row{"2", "2147483647", "-2147483648"}));
}

TEST(NodeLoading, CountZeroGivesAnEmptyArrayAndDrawsNothing)
{
    TempDir dir;
    NetworkState network;
    RecordingDisplay display;
    LoadNodeFile(network, dir.Write("zero.txt", "0\n"), display);
    // A network of no nodes still has an array, so a null pointer does not stand for a count of
    // zero here.
    EXPECT_NE(network.Nodes, nullptr);
    EXPECT_EQ(network.NodeCount, 0);
    EXPECT_TRUE(display.Calls.empty());
}

// A load must read and check the whole file before it replaces anything. Each bad file gets a
// fresh network, so one case cannot hide what another changed.
TEST(NodeLoading, BadFileLeavesThePreviousNetworkAndDisplayUntouched)
{
    TempDir dir;
    const std::string good = dir.Write("good.txt", "3 0 0 10 0 20 0\n");
    const std::vector<std::pair<const char*, std::string>> badFiles{
        {"missing", (dir.Path() / "missing.txt").string()},
        {"folder", dir.Path().string()},
        {"empty", dir.Write("empty.txt", "")},
        {"malformed", dir.Write("malformed.txt", "3 1 1 2 x 3 3\n")},
        {"fewer pairs", dir.Write("short.txt", "5 1 1 2 2\n")},
        {"negative count", dir.Write("negative.txt", "-3\n")},
    };
    for (const auto& [what, path] : badFiles) {
        SCOPED_TRACE(what);
        NetworkState network;
        RecordingDisplay display;
        // A full Open, not just a load, so that there are neighbour arrays and a degree sum to
        // lose.
        OpenNetwork(network, good, display);
        // Fresh records have a Mark of -1, so a 4 that is still there shows the record was neither
        // rebuilt nor reset.
        network.Nodes[1].Mark = 4;
        // The raw addresses are kept because equal contents alone would not reveal a copy put in
        // place of the old array.
        Node_Attribute* nodes = network.Nodes;
        const int* neighbours = network.Nodes[1].Neighbours;
        const double degreeSum = network.DegreeSum;
        const auto callsBefore = display.Calls.size();

        EXPECT_THROW(LoadNodeFile(network, path, display), NodeFileError);
        EXPECT_EQ(network.Nodes, nodes);
        EXPECT_EQ(network.NodeCount, 3);
        EXPECT_EQ(network.DegreeSum, degreeSum);
        EXPECT_EQ(network.Nodes[1].X, 10);
        EXPECT_EQ(network.Nodes[1].Mark, 4);
        EXPECT_EQ(network.Nodes[1].Neighbours, neighbours);
        // Node 1 at X 10 is 10 away from nodes 0 and 2, within the range of 18, so its list is 0,
        // 2 and the second entry is 2.
        EXPECT_EQ(network.Nodes[1].Neighbours[1], 2);  // the neighbour arrays are still there
        // LoadNodeFile fails without one display call, whereas OpenNetwork on a bad file has
        // already added to the caption.
        EXPECT_EQ(display.Calls.size(), callsBefore);
    }
}

TEST(NodeLoading, OpenAfterARunGivesFreshRecordsDrawnInBlackAgain)
{
    NetworkState network;
    RecordingDisplay display;
    OpenNetwork(network, FixturePath("closed_ring.txt"), display);
    RunOptions keeping;
    // Keeps the Run's state for each centre, so that there is something for the second Open to
    // drop.
    keeping.KeepCentreStates = true;
    DetectBoundaries(network, display, keeping);
    // Makes sure the Run did leave texts behind; without that, finding no centres held later would
    // prove nothing.
    ASSERT_EQ(network.Centre(0).CycleText, "Find Cycle");

    // Forgets the calls of the first Open and the Run, so the 121 ellipses below are those of the
    // second Open alone.
    display.Clear();
    OpenNetwork(network, FixturePath("closed_ring.txt"), display);
    ASSERT_EQ(network.NodeCount, 121);
    // The Run's pairs, groups, sets and texts went with the old network.
    EXPECT_EQ(network.CentresHeld(), 0u);
    for (int i = 0; i < network.NodeCount; ++i)
        EXPECT_EQ(network.Nodes[i].Mark, -1) << i;
    const auto ellipses = display.Ellipses();
    ASSERT_EQ(ellipses.size(), 121u);
    for (const auto& e : ellipses) {
        EXPECT_EQ(e.Pen, PenColour::Black);
        EXPECT_EQ(e.Brush, BrushStyle::Solid);
    }
}
