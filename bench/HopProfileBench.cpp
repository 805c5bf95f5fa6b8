#include "detectors/HopProfileFeatures.h"
#include "detectors/HopProfileForest.h"
#include "detectors/HopProfileModel.h"
#include "network/NeighbourLists.h"
#include "support/RandomPositions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

// 10,000 uniform nodes at a mean degree of about `degree`, their lists as a detector reads them.
class DegreeNetwork {
public:
    explicit DegreeNetwork(int degree)
    {
        constexpr int Nodes = 10000;
        constexpr double Range = 18.0;
        const int side = static_cast<int>(std::lround(Range * std::sqrt(Nodes * std::numbers::pi / degree)));
        lists_ = FindNeighbourLists(UniformPositions(static_cast<std::uint32_t>(degree), Nodes, side), Range);
        for (std::size_t k = 0; k < Nodes; ++k)
            spans_.push_back(lists_.Of(k));
        ids_.resize(Nodes);
        std::iota(ids_.begin(), ids_.end(), 0);
    }

    DetectorInput Input() const { return DetectorInput{spans_, {}, nullptr}; }
    const std::vector<int>& Ids() const { return ids_; }

private:
    NeighbourLists lists_;
    std::vector<std::span<const int>> spans_;
    std::vector<int> ids_;
};

// Every node's row, its search two or three spheres deep: what a sweep's
// hop-profile spends most of its time on. Run it with OMP_NUM_THREADS=1
// for figures that do not depend on the machine's other work.
void HopProfileRowsOfEveryNode(benchmark::State& state)
{
    const DegreeNetwork network(static_cast<int>(state.range(0)));
    const auto spheres = static_cast<HopProfileSpheres>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(HopProfileRows(network.Input(), network.Ids(), spheres));
}
BENCHMARK(HopProfileRowsOfEveryNode)
    ->ArgNames({"degree", "spheres"})
    ->ArgsProduct({{6, 10, 14, 18, 30}, {2, 3}})
    ->Unit(benchmark::kMillisecond);

// The built-in model's trees walked by every row of a network: the part of
// a judgement that grows with the trees, apart from the search.
void HopProfileForestWalkOfEveryRow(benchmark::State& state)
{
    const DegreeNetwork network(static_cast<int>(state.range(0)));
    const std::vector<HopProfileRow> rows = HopProfileRows(network.Input(), network.Ids());
    const HopProfileForest forest(ShippedHopProfileModel().Trees);
    for (auto _ : state) {
        double sum = 0.0;
        for (const HopProfileRow& row : rows)
            sum += forest.AddTo(0.0, row);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(HopProfileForestWalkOfEveryRow)->ArgName("degree")->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
