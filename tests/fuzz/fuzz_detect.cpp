// Reads a small network from arbitrary bytes and runs the whole detection on
// it: neighbours, pairs, groups, selection and the cycle search. Besides not
// crashing, the answers must hold: the grid finds exactly the neighbours that
// testing every pair finds, every record carries them, and a second run
// decides as the first did.
#include "network/NeighbourDiscovery.h"
#include "network/NeighbourLists.h"
#include "network/NodeFileReader.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"
#include "model/Errors.h"
#include "model/QuietDisplay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Keeps each input fast: dense networks of a few hundred nodes already reach
// thousands of pairs per centre.
constexpr std::size_t MaxNodes = 400;

// A wrong answer must stop the fuzzer just as a crash does.
void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

bool SameLists(const NeighbourLists& a, const NeighbourLists& b) { return a.Offsets == b.Offsets && a.Ids == b.Ids; }

bool RecordsCarry(const NetworkState& network, const NeighbourLists& expected)
{
    for (int i = 0; i < network.NodeCount; ++i) {
        const Node_Attribute& node = network.Nodes[i];
        const auto ids = expected.Of(static_cast<std::size_t>(i));
        if (node.Degree < 0 || static_cast<std::size_t>(node.Degree) != ids.size())
            return false;
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (node.Neighbours[k] != ids[k])
                return false;
    }
    return true;
}

bool SameSet(const Two_Hop_Set& a, const Two_Hop_Set& b)
{
    return a.NodeId == b.NodeId && a.LinkCount == b.LinkCount && a.OneHopIds == b.OneHopIds && a.Visited == b.Visited;
}

bool SameVerdict(const CentreVerdict& a, const CentreVerdict& b)
{
    return a.Id == b.Id && a.Degree == b.Degree && a.Boundary == b.Boundary && a.Reason == b.Reason &&
           std::equal(a.CycleSets.begin(), a.CycleSets.end(), b.CycleSets.begin(), b.CycleSets.end(), SameSet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto positions = ParseNodeText(text, "fuzz.txt");
        if (positions.size() > MaxNodes)
            return 0;
        NetworkState network;
        QuietDisplay display;
        LoadNodes(network, positions, display);

        const NeighbourLists expected = FindNeighbourListsAllPairs(positions, network.CommRange);
        Require(SameLists(FindNeighbourLists(positions, network.CommRange), expected));
        DiscoverNeighbours(network, display);
        Require(RecordsCarry(network, expected));

        // The cycle sets are kept so that the second run is compared on them too.
        const RunOptions options{.Centres = RunCentres, .KeepCycleSets = true};
        const std::vector<CentreVerdict> first = DetectBoundaries(network, display, options);
        const std::vector<CentreVerdict> second = DetectBoundaries(network, display, options);
        Require(std::equal(first.begin(), first.end(), second.begin(), second.end(), SameVerdict));
        // A run marks and groups, but must leave every node's neighbours as discovered.
        Require(RecordsCarry(network, expected));
    } catch (const NodeFileError&) {
    } catch (const InvalidFloatingPointOperation&) {
    }
    return 0;
}
