// The floor the command is measured against: the least any program must do
// for the same answer's size. It reads the node file, finds the neighbour
// indices with the same grid and prints a JSON array for the first 121 nodes
// (their degrees), with no records, no Run and no display.
//   usage: tarvolen_floor FILE
#include "model/Errors.h"
#include "network/NeighbourLists.h"
#include "network/NodeFileReader.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvolen_floor FILE\n");
        return 2;
    }
    try {
        const std::vector<NodePosition> nodes = ReadNodeFile(argv[1]);
        const NeighbourLists lists = FindNeighbourLists(nodes, 18.0);
        std::string json = "{\"degrees\":[";
        for (std::size_t i = 0; i < nodes.size() && i < 121; ++i)
            json += (i ? "," : "") + std::to_string(lists.Degree(i));
        json += "]}\n";
        std::fputs(json.c_str(), stdout);
        return 0;
    } catch (const NodeFileError& error) {
        std::fprintf(stderr, "tarvolen_floor: %s: %s\n", argv[1], error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvolen_floor: %s\n", error.what());
        return 1;
    }
}
