#include "BenchNetworks.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "detect/RunDriver.h"
#include "model/QuietDisplay.h"

#include <benchmark/benchmark.h>

// The Run's 121 centres on a loaded network.
static void DetectBoundariesRun(benchmark::State& state)
{
    const auto& nodes = BenchNetwork(static_cast<int>(state.range(0)));
    QuietDisplay display;
    NetworkState network;
    LoadNodes(network, nodes, display);
    DiscoverNeighbours(network, display);
    for (auto _ : state)
        benchmark::DoNotOptimize(DetectBoundaries(network, display));
}
BENCHMARK(DetectBoundariesRun)->Arg(1500)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
