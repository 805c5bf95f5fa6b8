/*
 * Times the neighbour search at radius 18 on the cached uniform networks: the grid alone, the
 * all-pairs reference, and the full discovery that stores its result in a NetworkState. The node
 * density is the same at every size, so the growth in time shows how each search scales.
 */
#include "BenchNetworks.h"
#include "network/NeighbourDiscovery.h"
#include "network/NeighbourLists.h"
#include "network/NodeLoader.h"
#include "model/QuietDisplay.h"

#include <benchmark/benchmark.h>

// The neighbour search alone: the index lists.
static void NeighbourGrid(benchmark::State& state)
{
    const auto& nodes = BenchNetwork(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindNeighbourLists(nodes, 18.0));
}
BENCHMARK(NeighbourGrid)->Arg(1500)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every ordered pair tested: the reference. A million nodes would take hours.
static void NeighbourAllPairs(benchmark::State& state)
{
    const auto& nodes = BenchNetwork(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindNeighbourListsAllPairs(nodes, 18.0));
}
BENCHMARK(NeighbourAllPairs)->Arg(1500)->Arg(10000)->Unit(benchmark::kMillisecond);
// Registered apart so that the single iteration applies to this size alone: 100,000 nodes make
// about 10 billion ordered pairs, against 100 million for 10,000.
BENCHMARK(NeighbourAllPairs)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole discovery: the search, the degrees and the nodes' id arrays.
static void DiscoverNeighboursIntoNodes(benchmark::State& state)
{
    const auto& nodes = BenchNetwork(static_cast<int>(state.range(0)));
    QuietDisplay display;
    NetworkState network;
    // Loading comes first because discovery works on the nodes held in the network; it stays
    // outside the timing. Every pass then rediscovers the same network, so passes after the first
    // start from one that already holds its neighbours.
    LoadNodes(network, nodes, display);
    for (auto _ : state) {
        DiscoverNeighbours(network, display);
        benchmark::DoNotOptimize(network.DegreeSum);
    }
    // Read after the loop, from the last pass's result.
    state.counters["links"] = static_cast<double>(network.NeighbourLinks());
    state.counters["bytes_per_link"] = static_cast<double>(sizeof(int));
}
BENCHMARK(DiscoverNeighboursIntoNodes)->Arg(1500)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
