/*
 * Times the judging of nodes as boundary or not, and the labelling of those verdicts against the
 * truth. Each benchmark first loads a cached network and discovers its neighbours, in that order
 * and outside the timing, then repeats its own step on that one network. The variants differ in
 * how many centres are judged, how marks are kept, how many threads run and which judge is used.
 */
#include "BenchNetworks.h"
#include "network/NeighbourDiscovery.h"
#include "network/NodeLoader.h"
#include "detect/CentreJudge.h"
#include "detect/FlatCentreJudge.h"
#include "detect/RunDriver.h"
#include "score/JudgedTruth.h"
#include "model/QuietDisplay.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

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

namespace {

// Every node judged: per-centre marks on `threads` threads (0: every core), or accumulating marks.
void EveryCentre(benchmark::State& state, MarkMode marks, int threads)
{
    const auto& nodes = BenchNetwork(static_cast<int>(state.range(0)));
    QuietDisplay display;
    NetworkState network;
    LoadNodes(network, nodes, display);
    DiscoverNeighbours(network, display);
    // The first option is the number of centres to judge. It is read from the network, so the
    // nodes must be loaded before this line.
    RunOptions options{network.NodeCount, false, marks};
    options.Threads = threads;
    for (auto _ : state)
        benchmark::DoNotOptimize(DetectBoundaries(network, display, options));
}

}  // namespace

static void EveryCentreOnItsOwnOneThread(benchmark::State& state) { EveryCentre(state, MarkMode::PerCentre, 1); }
static void EveryCentreOnItsOwnEveryCore(benchmark::State& state) { EveryCentre(state, MarkMode::PerCentre, 0); }
// Kept to one thread, so its fair counterpart is the one-thread run above, not the one on every
// core.
static void EveryCentreAccumulating(benchmark::State& state) { EveryCentre(state, MarkMode::Accumulate, 1); }
BENCHMARK(EveryCentreOnItsOwnOneThread)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall-clock time is what shows the gain from more cores; the main thread's CPU time would leave
// out the work of the others. The neighbouring runs use it too, to stay comparable.
BENCHMARK(EveryCentreOnItsOwnEveryCore)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EveryCentreAccumulating)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The labels of every judged node against the one-hop truth: the α test of the whole network.
namespace {

// One thread judging every centre on its own, in id order, with the judge
// `Judge` made by `make`: the step-by-step judge against the flat one, side
// by side in one run.
template <class Make>
void EveryCentreWith(benchmark::State& state, Make make)
{
    const auto& nodes = BenchNetwork(static_cast<int>(state.range(0)));
    QuietDisplay display;
    NetworkState network;
    LoadNodes(network, nodes, display);
    DiscoverNeighbours(network, display);
    // Made after discovery, because the flat judge is given a fact about the network's links. The
    // one judge then serves all centres and all passes, so its construction is not timed.
    auto judge = make(network);
    for (auto _ : state) {
        // Counting the boundary nodes uses every verdict, so no call can be optimised away. Each
        // centre gets a fresh NeighbourhoodMarks, made from its own node, so none is passed from
        // one centre to the next.
        int boundary = 0;
        for (int i = 0; i < network.NodeCount; ++i)
            boundary += judge.Judge(network, i, NeighbourhoodMarks{&network.Nodes[i]}, display).Boundary ? 1 : 0;
        benchmark::DoNotOptimize(boundary);
    }
}

}  // namespace

static void EveryCentreStepJudge(benchmark::State& state)
{
    EveryCentreWith(state, [](const NetworkState&) { return CentreJudge(false); });
}
static void EveryCentreFlatJudge(benchmark::State& state)
{
    // The network is asked once, here, whether its links are listed once per end, rather than at
    // each centre.
    EveryCentreWith(state, [](const NetworkState& network) { return FlatCentreJudge(false, network.LinksListedOncePerEnd()); });
}
BENCHMARK(EveryCentreStepJudge)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EveryCentreFlatJudge)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void LabelEveryJudgedNode(benchmark::State& state)
{
    const auto& nodes = BenchNetwork(static_cast<int>(state.range(0)));
    QuietDisplay display;
    NetworkState network;
    LoadNodes(network, nodes, display);
    DiscoverNeighbours(network, display);
    RunOptions options{network.NodeCount, false, MarkMode::PerCentre};
    // The verdicts are computed once, before the loop, so only the labelling is timed. With
    // NodeCount centres there is a verdict to label for the whole network.
    const std::vector<CentreVerdict> verdicts = DetectBoundaries(network, display, options);
    // The truth uses the network's own communication range, the one its neighbours belong to, and
    // leaves the optional second part empty.
    const TruthSource truth{network.CommRange, std::nullopt};
    for (auto _ : state)
        benchmark::DoNotOptimize(LabelJudgedNodes(network, verdicts, truth));
}
BENCHMARK(LabelEveryJudgedNode)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
