/*
 * Builds each benchmark network on the first request for its size and returns references into
 * function-local maps, whose entries stay put as more sizes are added. The text is written from
 * the same cached network.
 */
#include "BenchNetworks.h"

#include "generate/NetworkGenerator.h"
#include "generate/NodeFileWriter.h"

#include <cmath>
#include <map>
#include <sstream>

const std::vector<NodePosition>& BenchNetwork(int nodes)
{
    static std::map<int, std::vector<NodePosition>> made;
    auto [it, fresh] = made.try_emplace(nodes);
    if (fresh) {
        GenerateOptions options;
        options.Nodes = nodes;
        // For 6,000 nodes the side is 400 * sqrt(4) = 800.
        options.Width = options.Height = static_cast<int>(std::lround(400.0 * std::sqrt(nodes / 1500.0)));
        options.Seed = 1;
        it->second = GenerateNetwork(options);
    }
    return it->second;
}

const std::string& BenchNodeText(int nodes)
{
    static std::map<int, std::string> made;
    auto [it, fresh] = made.try_emplace(nodes);
    if (fresh) {
        std::ostringstream out;
        WriteNodeFile(out, BenchNetwork(nodes));
        it->second = out.str();
    }
    return it->second;
}
