// "tarvolen-cli generate": its options reach the generator, its output is a
// node file, and it still makes the sample networks byte for byte.
#include "generate/NetworkGenerator.h"
#include "network/NodeFileReader.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Width and height differ on purpose. With a square area, passing one for the other would give the
// same bounds and go unseen.
TEST(GenerateCommand, OptionsShapeTheNetwork)
{
    const CommandOutcome outcome =
        RunInProcess({"generate", "--nodes", "300", "--width", "50", "--height", "20", "--seed", "4"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_EQ(outcome.Err, "");
    const std::vector<NodePosition> nodes = ParseNodeText(outcome.Out, "generated");
    // Stops the test on a wrong count, since the threshold after the loop is a share of exactly
    // 300 nodes.
    ASSERT_EQ(nodes.size(), 300u);
    int beyondHeight = 0;
    for (const NodePosition& node : nodes) {
        EXPECT_LT(node.X, 50);
        EXPECT_LT(node.Y, 20);
        // An even spread over a width of 50 puts about 30/50 of the 300 nodes, near 180, at x = 20
        // or beyond, so 100 leaves wide room for chance. With the sides swapped, x would stay
        // below 20 and the count would be 0.
        beyondHeight += node.X >= 20 ? 1 : 0;
    }
    // Width and height not swapped: many nodes lie right of x = 20.
    EXPECT_GT(beyondHeight, 100);
}

TEST(GenerateCommand, DefaultsAreFifteenHundredNodesOverFourHundredSquare)
{
    const CommandOutcome outcome = RunInProcess({"generate"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    const std::vector<NodePosition> nodes = ParseNodeText(outcome.Out, "generated");
    // The expected nodes come from a default-constructed GenerateOptions, so this holds the
    // command's defaults equal to the generator's own. The comparison is exact, so the printed
    // text must carry the coordinates without loss.
    EXPECT_EQ(nodes, GenerateNetwork(GenerateOptions{}));
}

TEST(GenerateCommand, HolesOptionLeavesTheHolesEmpty)
{
    const CommandOutcome outcome = RunInProcess({"generate", "--holes", "4", "--seed", "11"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    GenerateOptions options;
    options.Holes = 4;
    options.Seed = 11;
    // Fields not set here keep their defaults, as the options left off the command line do. Of the
    // result, just the nodes are compared.
    const GeneratedNetwork expected = GenerateNetworkWithHoles(options);
    EXPECT_EQ(ParseNodeText(outcome.Out, "generated"), expected.Nodes);
}

TEST(GenerateCommand, OutputFileHoldsWhatStandardOutputWouldShow)
{
    const TempDir scratch;
    const std::string path = scratch.PathOf("nodes.txt");
    const CommandOutcome toFile = RunInProcess({"generate", "--nodes", "40", "--seed", "2", "-o", path});
    ASSERT_EQ(toFile.Status, 0) << toFile.Err;
    EXPECT_EQ(toFile.Out, "");
    // The second run leaves out -o and repeats the seed, so the check also relies on equal seeds
    // giving equal text.
    EXPECT_EQ(ReadWholeFile(path), RunInProcess({"generate", "--nodes", "40", "--seed", "2"}).Out);
}

TEST(GenerateCommand, OutputFileIsReplacedNotAppended)
{
    const TempDir scratch;
    // The old text is there to outlast a one-node network: a file opened without being cut to zero
    // length would keep its tail, which the parse or the search below would meet.
    const std::string path = scratch.Write("nodes.txt", "a much longer text than the new network holds\n\n\n\n\n");
    ASSERT_EQ(RunInProcess({"generate", "--nodes", "1", "-o", path}).Status, 0);
    EXPECT_EQ(ParseNodeText(ReadWholeFile(path), path).size(), 1u);
    EXPECT_EQ(ReadWholeFile(path).find("longer"), std::string::npos);
}

struct SampleCase {
    std::string File;
    std::vector<std::string> Arguments;  // as samples/README.md gives them
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SampleCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.File; }

class SampleNetwork : public testing::TestWithParam<SampleCase> {};

TEST_P(SampleNetwork, IsWhatItsCommandMakes)
{
    const SampleCase& c = GetParam();
    const CommandOutcome outcome = RunInProcess(c.Arguments);
    ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    // Compares raw text, not parsed nodes, so a change in number format or line ends fails too.
    // TARVOLEN_SAMPLES is a macro the build must define as the path of the samples folder.
    EXPECT_EQ(outcome.Out, ReadWholeFile(std::string(TARVOLEN_SAMPLES) + "/" + c.File));
}

// The file names hold spaces and brackets, which test names may not, so the names come from the
// index. Any index but 0 is called Holes: a third case needs a name of its own, as GoogleTest
// rejects duplicates.
INSTANTIATE_TEST_SUITE_P(
    Samples, SampleNetwork,
    testing::Values(SampleCase{"Node_1500 (400x400).txt",
                               {"generate", "--nodes", "1500", "--width", "400", "--height", "400", "--seed", "1"}},
                    SampleCase{"Node_1500 (400x400) holes.txt",
                               {"generate", "--nodes", "1500", "--width", "400", "--height", "400", "--holes", "3",
                                "--seed", "5"}}),
    [](const testing::TestParamInfo<SampleCase>& tested) { return tested.index == 0 ? "Uniform" : "Holes"; });

}  // namespace
