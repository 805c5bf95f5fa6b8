// The hop-profile model: its file read strictly (every refusal naming its
// line and fault), with and without trees, written back byte for byte,
// loaded within its bound, its score on rows worked out by hand, its trees'
// share of the logit against a walk of its own, and the model built into the library.
#include "detectors/HopProfileModel.h"
#include "detectors/ShippedHopProfileText.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// A model file's lines: 1 the first, 2 hops, 3 intercept, 4 cut, then the
// features of two spheres in their order, degree on line 5 and density on
// line 27, as the files before the third sphere's features were.
std::vector<std::string> GoodLines()
{
    // The texts compared byte for byte use this exact layout, so the order of the lines, the
    // single spaces and the number forms all matter. Changing the count or order of these four
    // lines shifts every line number the refusal cases quote.
    std::vector<std::string> lines{"tarvolen hop-profile model 1", "hops 4", "intercept 0.5", "cut 0.25 -1"};
    // Weight and density weight both follow from the feature's index: index 0 gives "0 -0.5" and
    // index 22, density, gives "22 -22.5". No two features share a pair, so a weight stored under
    // the wrong feature makes the comparison with GoodModel fail. Halves are exact in binary, so
    // the text and the computed value in GoodModel agree without rounding.
    for (std::size_t i = 0; i < HopProfileFirstThirdSphereFeature; ++i)
        lines.push_back("feature " + std::string(HopProfileFeatureNames[i]) + " " + std::to_string(i) + " -" +
                        std::to_string(i) + ".5");
    return lines;
}

// The good lines and the third sphere's features after them: lines 28 to 33, ring3 first.
std::vector<std::string> ThreeSphereLines()
{
    // Built on GoodLines so that the two-sphere lines keep their numbers.
    std::vector<std::string> lines = GoodLines();
    // The index runs on from the first two spheres, so ring3 is "feature ring3 23 -23.5" and the
    // same rule gives the weights in ThreeSphereModel.
    for (std::size_t i = HopProfileFirstThirdSphereFeature; i < HopProfileFeatureCount; ++i)
        lines.push_back("feature " + std::string(HopProfileFeatureNames[i]) + " " + std::to_string(i) + " -" +
                        std::to_string(i) + ".5");
    return lines;
}

// Ends every line with a newline, the last one too. That is the form HopProfileModelText is
// expected to write, so a joined text can be compared with its output directly. An empty list
// gives an empty text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The good lines with line `number` (from 1) replaced, or removed when `line` is absent.
std::string WithLine(std::size_t number, std::optional<std::string> line)
{
    std::vector<std::string> lines = GoodLines();
    if (line)
        lines.at(number - 1) = *line;
    else
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(number - 1));
    return Joined(lines);
}

// The good lines with two of them removed, both numbered as they stand before either removal.
// `first` must be the smaller number.
std::string WithoutLines(std::size_t first, std::size_t second)
{
    std::vector<std::string> lines = GoodLines();
    // The later line goes first: erasing the earlier one would move the later one up and make its
    // number point at its neighbour. With 10 and 11, links2 is erased and then ring2, which leaves
    // 25 lines.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(second - 1));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first - 1));
    return Joined(lines);
}

std::string WithMore(const std::string& line) { return Joined(GoodLines()) + line + "\n"; }

// A version-2 file's lines: the good lines under its first line, then two
// trees from line 28 (its five nodes on lines 29 to 33) and from line 34.
std::vector<std::string> TreeLines()
{
    std::vector<std::string> lines = GoodLines();
    lines.front() = "tarvolen hop-profile model 2";
    lines.insert(lines.end(), {"tree 5", "split degree 1.5 1 2", "leaf -0.25", "split density 2 3 4", "leaf 0.5",
                               "leaf 1", "tree 1", "leaf 0.125"});
    return lines;
}

// The tree lines with some lines (from 1) replaced, or removed where absent,
// and `more` lines after them.
std::string WithTreeLines(const std::map<std::size_t, std::optional<std::string>>& changes,
                          const std::vector<std::string>& more = {})
{
    // The keys of `changes` are line numbers of the unchanged tree lines, whatever else the same
    // map removes.
    std::vector<std::string> lines = TreeLines();
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        if (change->second)
            lines.at(change->first - 1) = *change->second;
        else
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(change->first - 1));
    lines.insert(lines.end(), more.begin(), more.end());
    return Joined(lines);
}

// The first `count` of the tree lines.
std::string FirstTreeLines(std::size_t count)
{
    std::vector<std::string> lines = TreeLines();
    // Cuts the text off inside a tree when `count` is 28 to 32, or just after a tree's own line
    // when it is 34. A count above 35 would add empty lines instead of cutting.
    lines.resize(count);
    return Joined(lines);
}

// A version-2 file of `count` one-leaf trees.
std::string WithLeafTrees(std::size_t count)
{
    // Each tree takes two lines, so tree k, counted from 0, has its "tree 1" line at 28 + 2k. The
    // case with one tree too many works out its expected line from this. A count of 0 gives a
    // version-2 file without trees.
    std::vector<std::string> lines = GoodLines();
    lines.front() = "tarvolen hop-profile model 2";
    for (std::size_t k = 0; k < count; ++k)
        lines.insert(lines.end(), {"tree 1", "leaf 0"});
    return Joined(lines);
}

// A split node, with Value left at its default. The writer is expected to refuse a split that
// carries a value, so none is taken here.
HopProfileTreeNode Split(int feature, double threshold, int left, int right)
{
    return HopProfileTreeNode{.Feature = feature, .Threshold = threshold, .Left = left, .Right = right};
}

// A leaf, with all but its value left at the defaults. LeafReached knows a leaf by a Feature of
// -1, and a leaf with a threshold or children is expected to be refused by the writer, so those
// defaults matter.
HopProfileTreeNode Leaf(double value) { return HopProfileTreeNode{.Value = value}; }

// The model the good lines should read as, built without the reader so that the two can be checked
// against each other. It has to be changed together with GoodLines.
HopProfileModel GoodModel()
{
    HopProfileModel model;
    model.Intercept = 0.5;
    model.Cut = 0.25;
    model.DensityCut = -1;
    // The same rule as in GoodLines, in numbers: index 22 gets 22 and -22.5. The loop stops before
    // the third sphere, whose weights stay at their defaults; that is why this model is expected
    // to count as one of two spheres.
    for (std::size_t i = 0; i < HopProfileFirstThirdSphereFeature; ++i) {
        model.Weights[i] = static_cast<double>(i);
        model.DensityWeights[i] = -(static_cast<double>(i) + 0.5);
    }
    return model;
}

// The model of the tree lines.
HopProfileModel ThreeSphereModel()
{
    // The good model with the third sphere weighed as well, index 23 getting 23 and -23.5. It is
    // the counterpart of ThreeSphereLines.
    HopProfileModel model = GoodModel();
    for (std::size_t i = HopProfileFirstThirdSphereFeature; i < HopProfileFeatureCount; ++i) {
        model.Weights[i] = static_cast<double>(i);
        model.DensityWeights[i] = -(static_cast<double>(i) + 0.5);
    }
    return model;
}

// The good model plus the two trees written out in TreeLines. The writer's refusal cases also
// start from it and spoil one thing at a time.
HopProfileModel TreeModel()
{
    HopProfileModel model = GoodModel();
    // The 22 is the index of density, which the text names instead. Nodes stand in the order of
    // their lines, and the children are indexes into this same list.
    model.Trees = {HopProfileTree{{Split(0, 1.5, 1, 2), Leaf(-0.25), Split(22, 2, 3, 4), Leaf(0.5), Leaf(1)}},
                   HopProfileTree{{Leaf(0.125)}}};
    return model;
}

// Reads the text under the name "m.model" and returns the refusal's message. An exception of
// another type is not caught and fails the calling test.
std::string MessageOf(std::string_view text)
{
    try {
        ReadHopProfileModel(text, "m.model");
    } catch (const HopProfileModelError& error) {
        return error.what();
    }
    // Stands for a text that was accepted. It does not begin with "m.model: ", so a refusal case
    // whose text is read after all fails on the prefix check and shows this word.
    return "(read)";
}

// One text the reader must refuse. Name becomes the test's name, so it has to be unique in the
// table and made of letters, digits or underscores. Fragment is searched for anywhere in the
// message and may stop before the message does.
struct Refusal {
    std::string Name;
    std::string Text;
    std::string Fragment;
};

// Lets GoogleTest print a case by its name. Some of the texts hold NUL bytes or run to megabytes,
// so printing them in a failure would be of no use.
std::ostream& operator<<(std::ostream& out, const Refusal& c) { return out << c.Name; }

// Ties the table of refusals to the one test body that checks them. To cover another fault, add a
// Refusal to the table.
class ModelRefused : public ::testing::TestWithParam<Refusal> {};

}  // namespace

// Each text is compared with a model built in code, so a reader that mixes up two features or two
// nodes is noticed, which reading back its own writer's output might not show.
TEST(HopProfileModelFile, TheGoodLinesReadAsTheirModel)
{
    EXPECT_EQ(ReadHopProfileModel(Joined(GoodLines()), "m.model"), GoodModel());
    EXPECT_EQ(ReadHopProfileModel(Joined(TreeLines()), "m.model"), TreeModel());
}

TEST(HopProfileModelFile, ThirdSphereFeaturesAreReadAndWrittenOnlyByAModelThatWeighsThem)
{
    // A model of two spheres reads and writes as the files before the third sphere did.
    EXPECT_EQ(GoodModel().Spheres(), HopProfileSpheres::Two);
    EXPECT_EQ(HopProfileModelText(GoodModel()), Joined(GoodLines()));
    const HopProfileModel three = ReadHopProfileModel(Joined(ThreeSphereLines()), "m.model");
    EXPECT_EQ(three, ThreeSphereModel());
    EXPECT_EQ(three.Spheres(), HopProfileSpheres::Three);
    EXPECT_EQ(HopProfileModelText(three), Joined(ThreeSphereLines()));
    // Its lines of weight 0 are still written, so that the file reads back whole.
    std::vector<std::string> lines = ThreeSphereLines();
    lines[28] = "feature links3 0 0";
    EXPECT_EQ(HopProfileModelText(ReadHopProfileModel(Joined(lines), "m.model")), Joined(lines));
    // Weighed by a split alone.
    HopProfileModel split = GoodModel();
    // The split is on the last feature, which belongs to the third sphere, while the linear
    // weights of that sphere are all 0. Counting the spheres from the weights alone would give
    // two, and the written file would lack the feature lines that such a split needs.
    split.Trees = {HopProfileTree{{Split(static_cast<int>(HopProfileFeatureCount) - 1, 0.5, 1, 2), Leaf(-1), Leaf(1)}}};
    EXPECT_EQ(split.Spheres(), HopProfileSpheres::Three);
    EXPECT_EQ(ReadHopProfileModel(HopProfileModelText(split), "m.model"), split);
}

TEST(HopProfileModelFile, ReadsTreesUpToTheirBounds)
{
    // Exactly the bound must be read. One tree more is the case TooManyTrees in the refusals.
    EXPECT_EQ(ReadHopProfileModel(WithLeafTrees(MostHopProfileTrees), "m.model").Trees.size(), MostHopProfileTrees);
    // The most nodes a tree can have within the bound: one split has two
    // children, so a tree's count is odd. A chain: split 2j sends its row to
    // leaf 2j + 1 or on to node 2j + 2.
    const std::size_t most = MostHopProfileTreeNodes - 1;
    std::vector<std::string> lines = TreeLines();
    lines.resize(27);
    lines.push_back("tree " + std::to_string(most));
    // With a bound of 1024 the tree has 1023 nodes. `at` takes the even numbers 0 to 1020, which
    // makes 511 splits each followed by its left leaf, and the last leaf, node 1022, comes after
    // the loop. For at = 0 the lines are "split ball2 0 1 2" and "leaf 0". The chain is also the
    // deepest shape this many nodes can take.
    for (std::size_t at = 0; at + 1 < most; at += 2)
        lines.insert(lines.end(), {"split ball2 " + std::to_string(at) + " " + std::to_string(at + 1) + " " +
                                       std::to_string(at + 2),
                                   "leaf " + std::to_string(at)});
    lines.push_back("leaf -1");
    const HopProfileModel model = ReadHopProfileModel(Joined(lines), "m.model");
    ASSERT_EQ(model.Trees.size(), 1u);
    ASSERT_EQ(model.Trees[0].Nodes.size(), most);
    // The last split, node 1020: feature 1 is ball2, its threshold is its own number, and its
    // children are 1021 and 1022. Being right here means that no node was lost or shifted along
    // the way.
    EXPECT_EQ(model.Trees[0].Nodes[most - 3], Split(1, static_cast<double>(most - 3), static_cast<int>(most - 2),
                                                    static_cast<int>(most - 1)));
    EXPECT_EQ(HopProfileModelText(model), Joined(lines));
}

TEST_P(ModelRefused, NamingTheLineAndTheFault)
{
    const std::string message = MessageOf(GetParam().Text);
    // rfind from position 0 can match only at the start, so this checks that the message opens
    // with the name given to the reader. It also catches the "(read)" of an accepted text.
    EXPECT_EQ(message.rfind("m.model: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().Fragment), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    HopProfileModelFile, ModelRefused,
    ::testing::Values(
        Refusal{"Empty", "", "the file is empty; a hop-profile model's first line is \"tarvolen hop-profile model 1\""},
        Refusal{"FirstLineOfAnother", WithLine(1, "tarvolen model 1"),
                "line 1: the first line must be \"tarvolen hop-profile model 1\", not \"tarvolen model 1\""},
        Refusal{"FirstLineWithoutVersion", WithLine(1, "tarvolen hop-profile model"), "line 1: the first line must be"},
        Refusal{"FirstLineWithAWord", WithLine(1, "tarvolen hop-profile model one"), "line 1: the first line must be"},
        Refusal{"FirstLineAKey", WithLine(1, "hops 4"), "line 1: the first line must be"},
        Refusal{"FirstLineBlank", "\n" + Joined(GoodLines()), "line 1: the first line must be"},
        Refusal{"CommentBeforeTheFirstLine", "# fitted\n" + Joined(GoodLines()), "line 1: the first line must be"},
        Refusal{"AnotherVersion", WithLine(1, "tarvolen hop-profile model 3"),
                "line 1: version 3 is not known: this Tarvolen reads versions 1 and 2"},
        Refusal{"UnknownKey", WithLine(3, "weight 0.5"),
                "line 3: \"weight\" is not a key of a hop-profile model; the keys are hops, intercept, cut, feature, "
                "tree, split and leaf"},
        Refusal{"UnknownKeyWithinATree", WithTreeLines({{30, "node -0.25"}}),
                "line 30: \"node\" is not a key of a hop-profile model"},
        Refusal{"TreeInVersion1", WithMore("tree 1"),
                "line 28: a tree line in a version-1 model: trees need version 2, whose first line is \"tarvolen "
                "hop-profile model 2\""},
        Refusal{"LeafInVersion1", WithMore("leaf 1"), "line 28: a leaf line in a version-1 model: trees need version 2"},
        Refusal{"SplitInVersion1", WithMore("split degree 1 1 2"),
                "line 28: a split line in a version-1 model: trees need version 2"},
        Refusal{"Version2WithoutTrees", WithLine(1, "tarvolen hop-profile model 2"),
                "the model ends at line 27 without a tree: a version-2 model holds at least one"},
        Refusal{"TreeOfNoNodes", WithTreeLines({{34, "tree 0"}}),
                "line 34: a tree's node count must be a whole number from 1 to 1024, not \"0\""},
        Refusal{"TreeOfNegativeNodes", WithTreeLines({{34, "tree -1"}}),
                "line 34: a tree's node count must be a whole number from 1 to 1024, not \"-1\""},
        Refusal{"TreeCountAWord", WithTreeLines({{34, "tree one"}}), "line 34: a tree's node count must be"},
        Refusal{"TreeCountNotWhole", WithTreeLines({{34, "tree 1.0"}}), "line 34: a tree's node count must be"},
        Refusal{"TreeCountWithAPlus", WithTreeLines({{34, "tree +1"}}), "line 34: a tree's node count must be"},
        Refusal{"TreeCountOverTheBound", WithTreeLines({{34, "tree 1025"}}),
                "line 34: a tree's node count must be a whole number from 1 to 1024, not \"1025\""},
        Refusal{"TreeCountBeyondAnInteger", WithTreeLines({{34, "tree 99999999999999999999999"}}),
                "line 34: a tree's node count must be"},
        Refusal{"TreeWithoutCount", WithTreeLines({{34, "tree"}}),
                "line 34: a line \"tree NODES\" has 1 field after tree, not 0"},
        Refusal{"TreeCutShortByAKey", WithTreeLines({{31, "intercept 1"}}),
                "line 31: an intercept line within the tree at line 28, after 2 of its 5 node lines"},
        Refusal{"TreeCutShortByAFeatureLine", WithTreeLines({{33, "feature degree 1 1"}}),
                "line 33: a feature line within the tree at line 28, after 4 of its 5 node lines"},
        Refusal{"TreeCutShortByAnotherTree", WithTreeLines({{32, std::nullopt}, {33, std::nullopt}}),
                "line 32: a tree line within the tree at line 28, after 3 of its 5 node lines"},
        Refusal{"TreeCutShortByTheEnd", FirstTreeLines(32),
                "the model ends at line 32 within the tree at line 28, after 4 of its 5 node lines"},
        Refusal{"TreeOfNoNodeLinesAtTheEnd", FirstTreeLines(34),
                "the model ends at line 34 within the tree at line 34, after 0 of its 1 node lines"},
        Refusal{"MoreNodeLinesThanTheCount", WithTreeLines({}, {"leaf 2"}),
                "line 36: a leaf line outside a tree: a tree's node lines follow its line \"tree N\", exactly N of them"},
        Refusal{"SplitBeforeAnyTree", WithTreeLines({{28, std::nullopt}}), "line 28: a split line outside a tree"},
        Refusal{"SplitOfAnUnknownFeature", WithTreeLines({{29, "split ball5 1.5 1 2"}}),
                "line 29: \"ball5\" is not a hop-profile feature; the features are degree, ball2"},
        Refusal{"SplitOnANan", WithTreeLines({{29, "split degree nan 1 2"}}), "line 29: \"nan\" is not a finite number"},
        Refusal{"SplitOnInfinity", WithTreeLines({{29, "split degree -inf 1 2"}}),
                "line 29: \"-inf\" is not a finite number"},
        Refusal{"SplitOnAWord", WithTreeLines({{29, "split degree half 1 2"}}),
                "line 29: \"half\" is not a finite number"},
        Refusal{"SplitBeyondADouble", WithTreeLines({{29, "split degree 1e999 1 2"}}),
                "line 29: \"1e999\" is beyond the range of a double"},
        Refusal{"SplitWithOneChild", WithTreeLines({{29, "split degree 1.5 1"}}),
                "line 29: a line \"split FEATURE THRESHOLD LEFT RIGHT\" has 4 fields after split, not 3"},
        Refusal{"ChildBeforeItsParent", WithTreeLines({{31, "split density 2 1 4"}}),
                "line 31: the split's left child, node 1, is not after the split, node 2: a child comes after its parent"},
        Refusal{"ChildItsOwnParent", WithTreeLines({{31, "split density 2 3 2"}}),
                "line 31: the split's right child, node 2, is not after the split, node 2"},
        Refusal{"RootAChild", WithTreeLines({{29, "split degree 1.5 0 2"}}),
                "line 29: the split's left child, node 0, is not after the split, node 0"},
        Refusal{"ChildOutsideTheTree", WithTreeLines({{31, "split density 2 3 5"}}),
                "line 31: the split's right child, \"5\", is not within the tree's 5 nodes (0 to 4)"},
        Refusal{"ChildBeyondAnInteger", WithTreeLines({{31, "split density 2 99999999999999999999999 4"}}),
                "line 31: the split's left child, \"99999999999999999999999\", is not within the tree's 5 nodes"},
        Refusal{"ChildNegative", WithTreeLines({{31, "split density 2 3 -4"}}),
                "line 31: the split's right child must be a node's place in the tree, a whole number, not \"-4\""},
        Refusal{"ChildAWord", WithTreeLines({{31, "split density 2 three 4"}}),
                "line 31: the split's left child must be a node's place in the tree, a whole number, not \"three\""},
        Refusal{"ChildNotWhole", WithTreeLines({{31, "split density 2 3 4.0"}}),
                "line 31: the split's right child must be a node's place"},
        Refusal{"BothChildrenOneNode", WithTreeLines({{31, "split density 2 3 3"}}),
                "line 31: the split's two children are the same node, 3"},
        Refusal{"ChildOfTwoSplits", WithTreeLines({{30, "split ring1 0 3 4"}, {31, "split density 2 4 3"}}),
                "line 31: node 4 is already the child of the split at line 30: a node has one parent"},
        Refusal{"NodeNoSplitReaches", WithTreeLines({{29, "split degree 1.5 1 3"}}),
                "line 31: node 2 of the tree at line 28 is the child of no split before it: every node but the root is "
                "the child of one split"},
        Refusal{"LastNodeNoSplitReaches", WithTreeLines({{31, "leaf 2"}}),
                "line 32: node 3 of the tree at line 28 is the child of no split before it"},
        Refusal{"LeafOfInfinity", WithTreeLines({{30, "leaf inf"}}), "line 30: \"inf\" is not a finite number"},
        Refusal{"LeafOfANan", WithTreeLines({{35, "leaf nan"}}), "line 35: \"nan\" is not a finite number"},
        Refusal{"LeafWithoutValue", WithTreeLines({{35, "leaf"}}),
                "line 35: a line \"leaf VALUE\" has 1 field after leaf, not 0"},
        Refusal{"LeafWithChildren", WithTreeLines({{30, "leaf -0.25 3 4"}}),
                "line 30: a line \"leaf VALUE\" has 1 field after leaf, not 3"},
        Refusal{"TooManyTrees", WithLeafTrees(MostHopProfileTrees + 1),
                "line " + std::to_string(28 + 2 * MostHopProfileTrees) + ": a tree beyond the 4096 a model may hold"},
        Refusal{"UnknownFeature", WithLine(7, "feature ball5 1 0"),
                "line 7: \"ball5\" is not a hop-profile feature; the features are degree, ball2, ball3, "
                "clustering"},
        Refusal{"FeatureNameInCapitals", WithLine(5, "feature Degree 1 0"), "line 5: \"Degree\" is not a hop-profile"},
        Refusal{"NoHops", WithLine(2, std::nullopt), "the model ends at line 26 without a hops line"},
        Refusal{"NoIntercept", WithLine(3, std::nullopt), "the model ends at line 26 without an intercept line"},
        Refusal{"NoCut", WithLine(4, std::nullopt), "the model ends at line 26 without a cut line"},
        Refusal{"NoRing2", WithLine(10, std::nullopt), "the model ends at line 26 without a feature line for \"ring2\""},
        Refusal{"NoDensity", WithLine(28, std::nullopt), "without a feature line for \"density\""},
        Refusal{"SomeOfTheThirdSphere",
                [] {
                    std::vector<std::string> lines = ThreeSphereLines();
                    lines.erase(lines.begin() + 30, lines.begin() + 32);
                    return Joined(lines);
                }(),
                "the model ends at line 31 without feature lines for \"max-ring3\", \"mean-links3\""},
        Refusal{"SplitOnTheThirdSphereWithoutItsLines",
                [] {
                    std::vector<std::string> lines = TreeLines();
                    lines[28] = "split ring3 1.5 1 2";
                    return Joined(lines);
                }(),
                "a tree splits on \"ring3\", but the model has no feature lines of the third sphere (ring3, links3, "
                "mean-ring3, max-ring3, mean-links3, max-links3)"},
        Refusal{"NoRing2NorLinks2", WithoutLines(10, 11),
                "the model ends at line 25 without feature lines for \"ring2\", \"links2\""},
        Refusal{"SecondHops", WithMore("hops 4"), "line 28: a second hops line (the first is line 2)"},
        Refusal{"SecondIntercept", WithMore("intercept 1"), "line 28: a second intercept line (the first is line 3)"},
        Refusal{"SecondCut", WithMore("cut 1 1"), "line 28: a second cut line (the first is line 4)"},
        Refusal{"SecondFeature", WithMore("feature degree 1 1"),
                "line 28: a second feature line for \"degree\" (the first is line 5)"},
        Refusal{"OtherHops", WithLine(2, "hops 3"), "line 2: hops must be 4, the hops the features reach, not \"3\""},
        Refusal{"HopsNotWhole", WithLine(2, "hops 4.0"), "line 2: hops must be 4, the hops the features reach, not \"4.0\""},
        Refusal{"InfiniteIntercept", WithLine(3, "intercept inf"), "line 3: \"inf\" is not a finite number"},
        Refusal{"NanCut", WithLine(4, "cut nan 0"), "line 4: \"nan\" is not a finite number"},
        Refusal{"DensityCutNotANumber", WithLine(4, "cut 0 x"), "line 4: \"x\" is not a finite number"},
        Refusal{"WeightWithTrailingText", WithLine(5, "feature degree 1.5x 0"), "line 5: \"1.5x\" is not a finite number"},
        Refusal{"DensityWeightWithAComma", WithLine(6, "feature ball2 1 0,5"), "line 6: \"0,5\" is not a finite number"},
        Refusal{"WeightWithAPlus", WithLine(5, "feature degree +1 0"), "line 5: \"+1\" is not a finite number"},
        Refusal{"WeightTooLarge", WithLine(5, "feature degree 1e999 0"), "line 5: \"1e999\" is beyond the range"},
        Refusal{"InterceptWithoutNumber", WithLine(3, "intercept"),
                "line 3: a line \"intercept NUMBER\" has 1 field after intercept, not 0"},
        Refusal{"InterceptWithTwo", WithLine(3, "intercept 1 2"),
                "line 3: a line \"intercept NUMBER\" has 1 field after intercept, not 2"},
        Refusal{"CutWithOne", WithLine(4, "cut 1"), "line 4: a line \"cut CUT DENSITY-CUT\" has 2 fields after cut, not 1"},
        Refusal{"FeatureWithoutDensityWeight", WithLine(9, "feature clustering 1"),
                "line 9: a line \"feature NAME WEIGHT DENSITY-WEIGHT\" has 3 fields after feature, not 2"},
        Refusal{"FeatureWithFour", WithLine(9, "feature clustering 1 2 3"), "has 3 fields after feature, not 4"},
        Refusal{"HopsWithTwo", WithLine(2, "hops 4 4"), "line 2: a line \"hops 4\" has 1 field after hops, not 2"},
        Refusal{"NulByte", WithLine(3, std::string("intercept 0.5\0", 14)), "line 3: a NUL byte"},
        Refusal{"NulInTheFirstLine", std::string("tarvolen\0", 9), "line 1: a NUL byte"},
        Refusal{"LongLine", WithLine(2, "# " + std::string(5000, 'x')),
                "line 2: the line is 5002 bytes long, more than the 4096"},
        Refusal{"LongNote", WithLine(2, "#" + std::string(4095, 'x')),
                "line 2: the note is 4095 bytes long, more than the 4094 a note may hold"},
        Refusal{"CarriageReturnWithin", WithLine(3, "intercept\r0.5"), "line 3: a carriage return within the line"},
        Refusal{"CarriageReturnInANote", WithLine(2, "# fitted\r\r"), "line 2: a carriage return within the line"},
        Refusal{"OverTheBound", Joined(GoodLines()) + std::string(MostHopProfileModelBytes, '\n'),
                "not a hop-profile model: it is " + std::to_string(Joined(GoodLines()).size() + MostHopProfileModelBytes) +
                    " bytes, more than the 4194304"}),
    [](const auto& param) { return param.param.Name; });

TEST(HopProfileModelFile, TakesCommentsBlankLinesAnyOrderAndCrLf)
{
    std::vector<std::string> lines = GoodLines();
    // Only the first line has a fixed place. The three spaces are a blank line and leave no note,
    // while the lone "#" is a note without text. Density comes first here, ahead of the other
    // features, which the loop below adds.
    std::vector<std::string> loose{lines[0], "# fitted by hand", "", "   ", "#", "feature density 22 -22.5"};
    for (std::size_t line = lines.size() - 2; line >= 4; --line)
        loose.push_back(lines[line]);
    // Space before the "#", a tab between fields and spaces at a line's end are all accepted. The
    // hops, intercept and cut lines come after the features and in reverse order.
    loose.insert(loose.end(), {"  #  indented", "cut\t0.25   -1  ", "intercept 0.5", "hops 4", "# the end"});
    std::string crlf;
    for (const std::string& line : loose)
        crlf += line + "\r\n";
    const HopProfileModel model = ReadHopProfileModel(crlf, "m.model");
    HopProfileModel expected = GoodModel();
    // "# " is taken off a note, "#" alone leaves it empty, and any further space is the note's.
    expected.Notes = {"fitted by hand", "", " indented", "the end"};
    EXPECT_EQ(model, expected);
    // Without the last line's end, too.
    crlf.resize(crlf.size() - 2);
    EXPECT_EQ(ReadHopProfileModel(crlf, "m.model"), expected);
}

TEST(HopProfileModelFile, TextModelTextIsTheSameBytes)
{
    // The values are chosen for their text: 0.1 and a third have no exact binary form, the largest
    // and smallest positive doubles stand at the ends of the range, and -0 has a sign that is
    // easily lost. The expected strings are the shortest that read back as the same double, so a
    // fixed number of digits would not do.
    HopProfileModel model = GoodModel();
    model.Notes = {"fitted on 13 degrees x 20 seeds", "", "  indented", "ridge 1"};
    model.Intercept = 0.1;
    model.Cut = -0.0;
    model.DensityCut = 1.0 / 3.0;
    model.Weights[0] = std::numeric_limits<double>::max();
    model.Weights[1] = std::numeric_limits<double>::denorm_min();
    model.Weights[2] = -1e-300;
    model.DensityWeights[3] = 123456789.125;
    const std::string text = HopProfileModelText(model);
    const std::string start = "tarvolen hop-profile model 1\n# fitted on 13 degrees x 20 seeds\n#\n#   indented\n"
                              "# ridge 1\nhops 4\nintercept 0.1\ncut -0 0.3333333333333333\nfeature degree ";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find("\nfeature degree 1.7976931348623157e+308 -0.5\nfeature ball2 5e-324 -1.5\n"), std::string::npos)
        << text;
    const HopProfileModel read = ReadHopProfileModel(text, "m.model");
    EXPECT_EQ(read, model);
    // Needed beside the comparison of the models, because -0.0 == 0.0 is true and a lost sign
    // would pass unnoticed there.
    EXPECT_TRUE(std::signbit(read.Cut));
    EXPECT_EQ(HopProfileModelText(read), text);
}

TEST(HopProfileModelFile, TakesCommentsAndBlankLinesAmongATreesNodes)
{
    std::vector<std::string> lines = TreeLines();
    lines.insert(lines.begin() + 30, {"", "# within the tree", "\t"});
    HopProfileModel expected = TreeModel();
    expected.Notes = {"within the tree"};
    EXPECT_EQ(ReadHopProfileModel(Joined(lines), "m.model"), expected);
}

TEST(HopProfileModelFile, TreesTextModelTextIsTheSameBytes)
{
    HopProfileModel model = GoodModel();
    model.Notes = {"boosted"};
    // Leaf and threshold values at the edges of a double, as in the test without trees. The last
    // tree names its children as 2 and 1: left and right may come in either order as long as both
    // stand after their parent, and the writer must keep them as they are. Its feature index, two
    // before the third sphere, is max-shared.
    model.Trees = {
        HopProfileTree{{Split(0, 1.0 / 3.0, 1, 2), Split(22, -0.0, 3, 4), Leaf(std::numeric_limits<double>::max()),
                        Leaf(-1e-300), Leaf(0.1)}},
        HopProfileTree{{Leaf(-2.5)}},
        HopProfileTree{{Split(static_cast<int>(HopProfileFirstThirdSphereFeature) - 2,
                              std::numeric_limits<double>::denorm_min(), 2, 1),
                        Leaf(0), Leaf(123456789.125)}},
    };
    const std::string text = HopProfileModelText(model);
    EXPECT_EQ(text.rfind("tarvolen hop-profile model 2\n# boosted\nhops 4\n", 0), 0u) << text;
    const std::string trees = "\nfeature density 22 -22.5\n"
                              "tree 5\nsplit degree 0.3333333333333333 1 2\nsplit density -0 3 4\n"
                              "leaf 1.7976931348623157e+308\nleaf -1e-300\nleaf 0.1\n"
                              "tree 1\nleaf -2.5\n"
                              "tree 3\nsplit max-shared 5e-324 2 1\nleaf 0\nleaf 123456789.125\n";
    // Guards the subtraction below: with a text shorter than the expected end, the unsigned
    // difference would wrap and substr would throw.
    ASSERT_GE(text.size(), trees.size());
    EXPECT_EQ(text.substr(text.size() - trees.size()), trees);
    const HopProfileModel read = ReadHopProfileModel(text, "m.model");
    EXPECT_EQ(read, model);
    // As with the cut, == cannot tell -0.0 from 0.0, so the sign is checked apart.
    EXPECT_TRUE(std::signbit(read.Trees[0].Nodes[1].Threshold));
    EXPECT_EQ(HopProfileModelText(read), text);
}

namespace {

// One way to spoil the tree model and a part of the message its writing must give. Change works on
// the test's own copy, so the cases do not affect each other. Name becomes the test's name.
struct UnwritableTree {
    std::string Name;
    std::function<void(HopProfileModel&)> Change;
    std::string Fragment;
};

// Prints a case by name, since the function in it has no readable form.
std::ostream& operator<<(std::ostream& out, const UnwritableTree& c) { return out << c.Name; }

// Ties the table of unwritable trees to its single test body.
class TreeNotWritten : public ::testing::TestWithParam<UnwritableTree> {};

// Node `at` of the first tree of the tree model, whose nodes are split 1 2, leaf, split 3 4, leaf, leaf.
HopProfileTreeNode& NodeOf(HopProfileModel& model, std::size_t at) { return model.Trees.at(0).Nodes.at(at); }

}  // namespace

TEST_P(TreeNotWritten, ButRefusedNamingTheTreeAndFault)
{
    // TreeModel can be written as it stands, so a refusal comes from the change. Each change
    // should therefore break just one rule, or the message might name another fault than the one
    // expected.
    HopProfileModel model = TreeModel();
    GetParam().Change(model);
    try {
        HopProfileModelText(model);
        // Reached only if no exception came. The writer reports with std::invalid_argument, unlike
        // the reader's HopProfileModelError, and any other type would pass the handler and fail
        // the test.
        ADD_FAILURE() << "written";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Fragment), std::string::npos) << error.what();
    }
}

// Tree and node numbers in these messages count from 0, unlike the file's lines: "tree 1" is the
// second tree, the one with a single leaf. These are the reader's rules on trees applied to a
// model in memory, and a few that a file cannot break, such as a leaf with a threshold or a split
// with a value.
INSTANTIATE_TEST_SUITE_P(
    HopProfileModelFile, TreeNotWritten,
    ::testing::Values(
        UnwritableTree{"NoNodes", [](HopProfileModel& m) { m.Trees.at(1).Nodes.clear(); },
                       "tree 1 cannot be written: it has 0 nodes, not 1 to 1024"},
        UnwritableTree{"OverTheBound",
                       [](HopProfileModel& m) { m.Trees.at(1).Nodes.assign(MostHopProfileTreeNodes + 1, Leaf(0)); },
                       "tree 1 cannot be written: it has 1025 nodes"},
        UnwritableTree{"TooManyTrees",
                       [](HopProfileModel& m) { m.Trees.resize(MostHopProfileTrees + 1, HopProfileTree{{Leaf(0)}}); },
                       "a hop-profile model of 4097 trees cannot be written"},
        UnwritableTree{"FeatureBeyondTheRow",
                       [](HopProfileModel& m) { NodeOf(m, 2).Feature = static_cast<int>(HopProfileFeatureCount); },
                       "tree 0 cannot be written: node 2's feature index " + std::to_string(HopProfileFeatureCount) +
                           " is no feature's"},
        UnwritableTree{"FeatureBelowALeaf", [](HopProfileModel& m) { NodeOf(m, 1).Feature = -2; },
                       "node 1's feature index -2 is no feature's"},
        UnwritableTree{"ThresholdNan", [](HopProfileModel& m) { NodeOf(m, 0).Threshold = std::nan(""); },
                       "node 0's threshold nan is not finite"},
        UnwritableTree{"ThresholdInfinite",
                       [](HopProfileModel& m) { NodeOf(m, 2).Threshold = std::numeric_limits<double>::infinity(); },
                       "node 2's threshold inf is not finite"},
        UnwritableTree{"LeafInfinite",
                       [](HopProfileModel& m) { m.Trees.at(1).Nodes[0].Value = -std::numeric_limits<double>::infinity(); },
                       "tree 1 cannot be written: node 0's value -inf is not finite"},
        UnwritableTree{"ChildBeforeItsParent", [](HopProfileModel& m) { NodeOf(m, 2).Left = 1; },
                       "node 2's child 1 is not after it within the tree"},
        UnwritableTree{"ChildItself", [](HopProfileModel& m) { NodeOf(m, 2).Right = 2; },
                       "node 2's child 2 is not after it"},
        UnwritableTree{"ChildOutside", [](HopProfileModel& m) { NodeOf(m, 2).Right = 5; },
                       "node 2's child 5 is not after it within the tree"},
        UnwritableTree{"ChildNegative", [](HopProfileModel& m) { NodeOf(m, 0).Left = -1; },
                       "node 0's child -1 is not after it"},
        UnwritableTree{"SameChildTwice", [](HopProfileModel& m) { NodeOf(m, 2).Right = 3; },
                       "node 2's two children are the same node"},
        UnwritableTree{"ChildOfTwoSplits",
                       [](HopProfileModel& m) {
                           // Nodes 1 and 2 now both claim nodes 3 and 4. Node 2 names 4 as its
                           // left child, so 4 is the first node met a second time and the one the
                           // message must name.
                           NodeOf(m, 1) = Split(3, 0.5, 3, 4);
                           NodeOf(m, 2) = Split(3, 0.5, 4, 3);
                       },
                       "node 4 is the child of two splits"},
        UnwritableTree{"NoParent", [](HopProfileModel& m) { NodeOf(m, 0).Right = 3; },
                       "node 2 is the child of no split before it"},
        UnwritableTree{"LeafWithAThreshold", [](HopProfileModel& m) { NodeOf(m, 3).Threshold = 1; },
                       "node 3 is a leaf with a threshold or children"},
        UnwritableTree{"LeafWithAChild", [](HopProfileModel& m) { NodeOf(m, 4).Left = 1; },
                       "node 4 is a leaf with a threshold or children"},
        UnwritableTree{"SplitWithAValue", [](HopProfileModel& m) { NodeOf(m, 0).Value = 0.5; },
                       "node 0 is a split with a value"}),
    [](const auto& param) { return param.param.Name; });

TEST(HopProfileModelFile, WritesNoTextItCouldNotReadBack)
{
    // Takes the model by value, so the caller can go on changing its own for the next case.
    const auto refused = [](HopProfileModel model) {
        EXPECT_THROW(HopProfileModelText(model), std::invalid_argument);
    };
    HopProfileModel model = GoodModel();
    // Written as it is, this note would become two lines, and the second, "lines", would not read
    // back as part of a note.
    model.Notes = {"two\nlines"};
    refused(model);
    model.Notes = {"carriage\rreturn"};
    refused(model);
    // Longer than the 4094 bytes a note may hold, so the reader would refuse the file.
    model.Notes = {std::string(5000, 'x')};
    refused(model);
    // Starts again from the good model, so that the long note is gone and the intercept is the
    // only fault left.
    model = GoodModel();
    model.Intercept = std::nan("");
    refused(model);
    model = GoodModel();
    model.DensityWeights[HopProfileDensityFeature] = -std::numeric_limits<double>::infinity();
    refused(model);
}

namespace {

// The place of density in a row. It is both a feature of its own and the factor that multiplies
// the density weights and DensityCut.
constexpr std::size_t Density = HopProfileDensityFeature;

// A model whose z is the row's first feature and whose cut is Cut + DensityCut * density.
HopProfileModel FirstFeature(double cut = 0.0, double densityCut = 0.0)
{
    HopProfileModel model;
    model.Weights[0] = 1.0;
    model.Cut = cut;
    model.DensityCut = densityCut;
    return model;
}

// A row with all but its first feature and its density at 0. With FirstFeature the logit is then
// exactly `first`, so the score depends on `first` and on the cut alone.
HopProfileRow RowOf(double first, double density = 0.0)
{
    HopProfileRow row{};
    row[0] = first;
    row[Density] = density;
    return row;
}

// z = Weight · X, the model's weight on the row's first feature.
struct ScoreCase {
    std::string Name;
    double Weight;
    double X;
    double Score;
};

// Shows a case by its name in test output instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ScoreCase& c) { return out << c.Name; }

// Runs one body over scores worked out by hand for a cut of 0.
class ScoreOfZ : public ::testing::TestWithParam<ScoreCase> {};

}  // namespace

TEST(HopProfileModelScore, LogitIsTheInterceptAndBothSums)
{
    // The index is a constant in this file and in the model, so its name is checked first; if the
    // features moved, the sums below would test something else.
    ASSERT_EQ(HopProfileFeatureNames[Density], "density");
    // Other weights stay 0. Feature 1 has both kinds of weight and feature 4 a density weight
    // alone, so leaving out either sum, or the factor of density, changes the result.
    HopProfileModel model;
    model.Intercept = 0.5;
    model.Weights[1] = 2.0;
    model.Weights[Density] = -1.0;
    model.DensityWeights[1] = 3.0;
    model.DensityWeights[4] = -0.5;
    HopProfileRow row{};
    row[1] = 1.5;
    row[4] = 4.0;
    row[Density] = 2.0;
    // 0.5 + 2·1.5 − 1·2 + 3·1.5·2 − 0.5·4·2
    EXPECT_DOUBLE_EQ(model.Logit(row), 6.5);
}

namespace {

// The leaf a row reaches, walked apart from the model's own walk.
std::size_t LeafReached(const HopProfileTree& tree, std::size_t at, const HopProfileRow& row)
{
    const HopProfileTreeNode& node = tree.Nodes.at(at);
    if (node.Feature == -1)
        return at;
    // Written as "not greater" rather than "less or equal": a value equal to the threshold goes
    // left, and so does a NaN, for which every ordered comparison is false.
    const bool left = !(row.at(static_cast<std::size_t>(node.Feature)) > node.Threshold);
    // Ends because a child always stands after its parent in a tree that was read from a file, so
    // `at` grows with each step. Both lookups use at(), which throws on an index outside its
    // range.
    return LeafReached(tree, static_cast<std::size_t>(left ? node.Left : node.Right), row);
}

// The place of clustering in a row, checked by name in the test on the table's leaves.
constexpr std::size_t Clustering = 3;

// A row of degree, clustering and density, and the leaf of each tree it reaches.
struct TreeRow {
    // Leaves holds node indexes, one for each tree of BoostedModel in order, not leaf values. The
    // members Clustering and Density are values, while the constants of the same names are places
    // in a row.
    std::string Name;
    double Degree;
    double Clustering;
    double Density;
    std::vector<std::size_t> Leaves;
};

std::ostream& operator<<(std::ostream& out, const TreeRow& c) { return out << c.Name; }

// Runs the logit check once for each row of the table.
class LogitWithTrees : public ::testing::TestWithParam<TreeRow> {};

// Together the rows reach every leaf; a row exactly at a threshold goes left.
const std::vector<TreeRow>& TreeRows()
{
    // Worked for the second row, degree 1, clustering 0.75, density -1. In the first tree 1 is not
    // above 2, so it goes to node 1; 0.75 is above 0.5, so to node 4; -1 is not above -1, so to
    // leaf 5. In the second tree 0.75 is above 0, which gives leaf 2, and the third tree is only
    // leaf 0. std::nextafter gives the closest double beside a threshold, so a comparison with any
    // tolerance would fail.
    static const std::vector<TreeRow> rows{
        {"AtEveryThresholdOnItsWay", 2, 0.5, 5, {3, 2, 0}},
        {"AtTheDensityThreshold", 1, 0.75, -1, {5, 2, 0}},
        {"JustAboveTheClusteringThreshold", 2, std::nextafter(0.5, 1.0), -0.5, {6, 2, 0}},
        {"JustAboveTheDegreeThreshold", std::nextafter(2.0, 3.0), 0, 0, {2, 1, 0}},
        {"BelowEveryThreshold", -7, -1, -2, {3, 1, 0}},
        {"JustBelowTheDensityThreshold", 0, 1, std::nextafter(-1.0, -2.0), {5, 2, 0}},
    };
    return rows;
}

// Leaf values of distinct powers of two, so a wrong leaf changes the sum.
HopProfileModel BoostedModel()
{
    HopProfileModel model;
    model.Intercept = 0.5;
    model.Weights[0] = 2.0;
    model.Weights[Clustering] = -1.0;
    model.DensityWeights[0] = 0.25;
    model.DensityWeights[Density] = 3.0;
    // The first tree splits on three different features and has leaves at depths 1 to 3, the
    // second is a single split, and the third is a lone leaf that every row reaches. The trees
    // read clustering at two thresholds, so rows must satisfy both tables of leaves at once.
    model.Trees = {
        HopProfileTree{{Split(0, 2, 1, 2), Split(Clustering, 0.5, 3, 4), Leaf(8), Leaf(1), Split(Density, -1, 5, 6),
                        Leaf(16), Leaf(64)}},
        HopProfileTree{{Split(Clustering, 0, 1, 2), Leaf(0.25), Leaf(-0.5)}},
        HopProfileTree{{Leaf(-1024)}},
    };
    return model;
}

}  // namespace

TEST_P(LogitWithTrees, IsTheLinearPartPlusEachTreesLeaf)
{
    // The model as read back from its file, so the trees' text is walked too.
    const HopProfileModel model = ReadHopProfileModel(HopProfileModelText(BoostedModel()), "m.model");
    HopProfileRow row{};
    row[0] = GetParam().Degree;
    row[Clustering] = GetParam().Clustering;
    row[Density] = GetParam().Density;
    double linear = model.Intercept;
    // Each feature counts once by its weight and once multiplied by the density; for density
    // itself that product is its square. For degree 2, clustering 0.5 and density 5 this gives 0.5
    // + 4 + 2.5 - 0.5 + 75 = 81.5.
    for (std::size_t i = 0; i < HopProfileFeatureCount; ++i)
        linear += model.Weights[i] * row[i] + model.DensityWeights[i] * row[i] * row[Density];
    double trees = 0.0;
    // Stops the test before the loop indexes Leaves with a tree the row has no entry for.
    ASSERT_EQ(model.Trees.size(), GetParam().Leaves.size());
    for (std::size_t k = 0; k < model.Trees.size(); ++k) {
        const std::size_t leaf = LeafReached(model.Trees[k], 0, row);
        // Checks the hand-worked table against the walk in this file. The next check then holds
        // the model's own walk to the same leaf, so a failure shows whether the table or the model
        // is at odds.
        EXPECT_EQ(leaf, GetParam().Leaves[k]) << "tree " << k;
        EXPECT_EQ(model.Trees[k].Of(row), model.Trees[k].Nodes[leaf].Value) << "tree " << k;
        trees += model.Trees[k].Nodes[leaf].Value;
    }
    // Compared within a few units in the last place, since the model may add the same terms in
    // another order. For the first row the trees add 1 - 0.5 - 1024, so the logit is 81.5 - 1023.5
    // = -942.
    EXPECT_DOUBLE_EQ(model.Logit(row), linear + trees);
}

INSTANTIATE_TEST_SUITE_P(HopProfileModelScore, LogitWithTrees, ::testing::ValuesIn(TreeRows()),
                         [](const auto& param) { return param.param.Name; });

// Guards the table itself: a threshold or tree changed in BoostedModel without a row to match
// could leave a leaf untested while the other tests still passed.
TEST(HopProfileModelScore, TheRowsOfTheTreeTableReachEveryLeaf)
{
    ASSERT_EQ(HopProfileFeatureNames[Clustering], "clustering");
    const HopProfileModel model = BoostedModel();
    for (std::size_t k = 0; k < model.Trees.size(); ++k) {
        std::set<std::size_t> leaves;
        for (const TreeRow& row : TreeRows())
            leaves.insert(row.Leaves.at(k));
        std::set<std::size_t> all;
        for (std::size_t at = 0; at < model.Trees[k].Nodes.size(); ++at)
            if (model.Trees[k].Nodes[at].IsLeaf())
                all.insert(at);
        // Equal sets mean that no leaf is missed and that no row names a split as its leaf. For
        // the first tree both are {2, 3, 5, 6}.
        EXPECT_EQ(leaves, all) << "tree " << k;
    }
}

TEST_P(ScoreOfZ, IsTwoOverOnePlusEToTheZAboveTheCut)
{
    HopProfileModel model = FirstFeature();
    model.Weights[0] = GetParam().Weight;
    const double z = GetParam().Weight * GetParam().X;
    // Makes sure the logit is exactly the product, infinite ones included, before the score is
    // judged by it. The cut is 0 in these cases, so z is also the distance from the cut.
    ASSERT_EQ(model.Logit(RowOf(GetParam().X)), z);
    const double score = model.Score(RowOf(GetParam().X));
    EXPECT_DOUBLE_EQ(score, GetParam().Score);
    EXPECT_GE(score, 0.0);
    EXPECT_LE(score, 2.0);
    // An exact comparison, unlike the one above that allows rounding. For z = 1e-300 the expected
    // 1.0 is met within rounding, but the score must still lie below 1, so that the side of the
    // cut can be read from the score alone.
    EXPECT_EQ(score < 1.0, z > 0.0);
}

// ln 3 gives 2 / (1 + 3); a z too small for e^z to leave 1 still scores
// below 1 above the cut; a z far off, or beyond a double, does not overflow.
constexpr double Largest = std::numeric_limits<double>::max();
// ln 3 makes e^z equal 3, so the score is 2 / 4 = 0.5, and -ln 3 gives 2 / (1 + 1/3) = 1.5. At z =
// 800 e^z is beyond a double and the score must be 0, not NaN. In the two infinite cases the
// product of weight and value itself overflows, so the logit reaches the score as an infinity.
INSTANTIATE_TEST_SUITE_P(
    HopProfileModelScore, ScoreOfZ,
    ::testing::Values(ScoreCase{"AtTheCut", 1.0, 0.0, 1.0}, ScoreCase{"Ln3", 1.0, std::log(3.0), 0.5},
                      ScoreCase{"MinusLn3", 1.0, -std::log(3.0), 1.5}, ScoreCase{"JustAbove", 1.0, 1e-300, 1.0},
                      ScoreCase{"JustBelow", 1.0, -1e-300, 1.0}, ScoreCase{"Far", 1.0, 800.0, 0.0},
                      ScoreCase{"FarBelow", 1.0, -800.0, 2.0}, ScoreCase{"Largest", 1.0, Largest, 0.0},
                      ScoreCase{"Lowest", 1.0, -Largest, 2.0}, ScoreCase{"Infinite", Largest, 4.0, 0.0},
                      ScoreCase{"MinusInfinite", -Largest, 4.0, 2.0}),
    [](const auto& param) { return param.param.Name; });

TEST(HopProfileModelScore, TheCutMovesWithTheDensity)
{
    // Cut 0.5 + 0.25 · density 2 = 1: z = 1 + ln 3 scores 0.5.
    const HopProfileModel model = FirstFeature(0.5, 0.25);
    EXPECT_DOUBLE_EQ(model.Score(RowOf(1.0 + std::log(3.0), 2.0)), 0.5);
    EXPECT_DOUBLE_EQ(model.Score(RowOf(1.0, 2.0)), 1.0);
    // The same z at density 0 is further above its cut of 0.5.
    EXPECT_DOUBLE_EQ(model.Score(RowOf(1.0 + std::log(3.0), 0.0)), 2.0 / (1.0 + 3.0 * std::exp(0.5)));
    // Scores mirror about 1: z − cut = ±d give s and 2 − s.
    for (const double d : {0.1, 1.0, 7.5, 30.0})
        EXPECT_NEAR(model.Score(RowOf(1.0 + d, 2.0)) + model.Score(RowOf(1.0 - d, 2.0)), 2.0, 1e-15) << d;
}

TEST(HopProfileModelLoad, ReadsAFileAndNamesItsPathInEveryRefusal)
{
    const TempDir dir;
    EXPECT_EQ(LoadHopProfileModel(dir.Write("good.model", Joined(GoodLines()))), GoodModel());
    // Like MessageOf, but for a path: the refusal's message, or "(read)" if the file was loaded.
    const auto message = [](const std::filesystem::path& path) -> std::string {
        try {
            LoadHopProfileModel(path);
        } catch (const HopProfileModelError& error) {
            return error.what();
        }
        return "(read)";
    };
    const std::string bad = dir.Write("bad.model", WithLine(2, "hops 3"));
    // The path takes the place of "m.model", and the rest is the reader's own message with its
    // line number.
    EXPECT_EQ(message(bad).rfind(bad + ": line 2: hops must be 4", 0), 0u) << message(bad);
    const std::string missing = dir.PathOf("missing.model");
    // The end of this message is the system's text for a missing file, so the whole comparison
    // depends on its wording.
    EXPECT_EQ(message(missing), missing + ": cannot open the hop-profile model: No such file or directory");
    EXPECT_EQ(message(dir.Path()), dir.Path().string() + ": cannot open the hop-profile model: it is a folder");
    // The bound is passed by the length of the good lines. The message differs from the reader's
    // own: the loader says only that the file is larger than the bound, without giving its size.
    const std::string large = dir.Write("large.model", Joined(GoodLines()) + std::string(MostHopProfileModelBytes, '#'));
    EXPECT_EQ(message(large), large + ": not a hop-profile model: it is larger than the 4194304 bytes a model may hold");
    // A model within the bound but over several blocks of the reading is read whole.
    std::string trees = WithLeafTrees(MostHopProfileTrees);
    // Each note line is 4003 bytes with its newline, within the bounds on a line and a note. Fifty
    // of them make about 200 kB, and the 4096 trees of 14 bytes each add about 57 kB, well over
    // the 196608 asserted below and far under the bound of 4194304.
    for (std::size_t k = 0; k < 50; ++k)
        trees += "# " + std::string(4000, 'x') + "\n";
    ASSERT_GT(trees.size(), 3u * 64u * 1024u);
    const HopProfileModel read = LoadHopProfileModel(dir.Write("trees.model", trees));
    // Counting trees and notes shows that nothing was dropped or doubled where two blocks meet,
    // and that the end of the file was reached, since the notes stand last.
    EXPECT_EQ(read.Trees.size(), MostHopProfileTrees);
    EXPECT_EQ(read.Notes.size(), 50u);
}

TEST(HopProfileModelLoad, StopsAtTheBoundOnAFileWithoutEnd)
{
    // The device exists on Unix-like systems and yields zero bytes without end. Its reported size
    // says nothing about that, so the loader must count what it reads; if it read to the end
    // first, this test would never finish.
    if (!std::filesystem::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero";
    EXPECT_THROW(LoadHopProfileModel("/dev/zero"), HopProfileModelError);
}

TEST(ShippedHopProfileModel, IsTheFileInTheRepositoryReadOnceAndWrittenBackTheSame)
{
    // Compares the text built into the library with the model file in the source tree. A model
    // changed in one place and not in the other fails here.
    EXPECT_EQ(ShippedHopProfileModelText(), ReadWholeFile(TARVOLEN_SHIPPED_MODEL));
    const HopProfileModel& shipped = ShippedHopProfileModel();
    EXPECT_EQ(shipped, ReadHopProfileModel(ShippedHopProfileModelText(), "hop-profile.model"));
    // Stricter than reading the text: the file must already have the writer's form, in its order
    // of lines, its spacing and its shortest numbers. A blank line or a 0.50 added by hand would
    // still read as the same model but fail here.
    EXPECT_EQ(HopProfileModelText(shipped), ShippedHopProfileModelText());
    EXPECT_FALSE(shipped.Notes.empty());
}

TEST(ShippedHopProfileModel, IsOneModelForEveryThread)
{
    // Sized before the threads start, so the vector never reallocates while they write, and each
    // thread writes its own element, which needs no lock.
    std::vector<const HopProfileModel*> seen(4, nullptr);
    std::vector<std::thread> threads;
    // `k` is captured by value, because the loop changes it while the threads run; `seen` can be
    // captured by reference since it outlives them.
    for (std::size_t k = 0; k < seen.size(); ++k)
        threads.emplace_back([&seen, k] { seen[k] = &ShippedHopProfileModel(); });
    // All threads are joined before `seen` is read, which makes their writes visible here. A
    // std::thread destroyed while still joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    // Addresses are compared, not contents: every caller must get the same object, and equal
    // copies would not pass.
    for (const HopProfileModel* model : seen)
        EXPECT_EQ(model, &ShippedHopProfileModel());
}
