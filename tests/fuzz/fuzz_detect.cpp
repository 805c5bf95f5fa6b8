// Reads a small network from arbitrary bytes and runs the whole detection on
// it: neighbours, pairs, groups, selection and the cycle search.
#include "network/NeighbourDiscovery.h"
#include "network/NodeFileReader.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"
#include "model/Errors.h"
#include "model/QuietDisplay.h"

#include <cstdint>
#include <string_view>

namespace {
// Keeps each input fast: dense networks of a few hundred nodes already reach
// thousands of pairs per centre.
constexpr std::size_t MaxNodes = 400;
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
        DiscoverNeighbours(network, display);
        DetectBoundaries(network, display);
        DetectBoundaries(network, display);
    } catch (const NodeFileError&) {
    } catch (const InvalidFloatingPointOperation&) {
    }
    return 0;
}
