#include "study/TrainingNetworks.h"

#include "study/DetectorJudgement.h"
#include "study/NetworkTruth.h"
#include "study/StudyNetwork.h"
#include "sweep/Calibration.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <numeric>
#include <span>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

std::vector<char> Chars(const std::vector<bool>& flags) { return {flags.begin(), flags.end()}; }

struct GridPoint {
    double Degree = 0.0;
    std::uint64_t Seed = 0;
};

// Degree-major, then seed: the sweep's grid order.
std::vector<GridPoint> GridOf(const SweepPlan& plan, std::uint64_t firstSeed)
{
    std::vector<GridPoint> grid;
    for (const double degree : plan.Degrees)
        for (int k = 0; k < plan.Seeds; ++k)
            grid.push_back({degree, firstSeed + static_cast<std::uint64_t>(k)});
    return grid;
}

// The failure of the earliest network in grid order, whichever thread met it first.
class EarliestFailure {
public:
    void Keep(std::size_t index, std::exception_ptr failure)
    {
        const std::lock_guard lock(mutex_);
        if (!failure_ || index < index_) {
            index_ = index;
            failure_ = std::move(failure);
        }
    }
    void ThrowIfAny() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::mutex mutex_;
    std::size_t index_ = 0;
    std::exception_ptr failure_;
};

}  // namespace

TrainingNetwork MakeTrainingNetwork(const SweepPlan& plan, double targetDegree, std::uint64_t seed)
{
    const CalibratedNetwork calibrated = CalibratePlanNetwork(plan, targetDegree, seed);
    NetworkOptions options;
    options.Range = plan.Range;
    options.Links = calibrated.Links;
    const StudyNetwork network = StudyNetwork::FromPositions(calibrated.Network.Nodes, options, "training network");
    const std::vector<std::span<const int>> lists = DetectorListsOf(network);
    DetectorInput input;
    input.Neighbours = lists;
    std::vector<int> ids(static_cast<std::size_t>(network.Nodes()));
    std::iota(ids.begin(), ids.end(), 0);

    TrainingNetwork training;
    training.TargetDegree = targetDegree;
    training.Seed = seed;
    training.Rows = HopProfileRows(input, ids);
    training.InTruth = Chars(AlphaBoundaryFlags(network, plan.Range));
    const std::vector<bool> band = BorderBandFlags(calibrated.Truth, network);
    training.InTruthPlus.resize(band.size());
    for (std::size_t i = 0; i < band.size(); ++i)
        training.InTruthPlus[i] = training.InTruth[i] != 0 || band[i] ? 1 : 0;
    return training;
}

std::vector<TrainingNetwork> MakeTrainingNetworks(const SweepPlan& plan, std::uint64_t firstSeed, int threads,
                                                  const TrainingProgress& progress, const SweepStop* stop)
{
    const std::vector<GridPoint> grid = GridOf(plan, firstSeed);
    std::vector<TrainingNetwork> networks(grid.size());
#ifdef _OPENMP
    const int wanted = threads > 0 ? threads : omp_get_max_threads();
    const int team = static_cast<int>(std::clamp<std::size_t>(grid.size(), 1, static_cast<std::size_t>(wanted)));
    // The threads left over share each network's own loops (those of a
    // team of one, whose loops are not nested in an active region): so no
    // more run than asked.
    const int inner = std::max(1, wanted / team);
#else
    (void)threads;
#endif
    EarliestFailure failure;
    std::mutex told;
    std::size_t done = 0;
    std::atomic<bool> skipped{false};
    const auto count = static_cast<std::int64_t>(grid.size());
    // Once a network has failed none after it starts; one before it still
    // runs and may fail first in grid order, so the failure thrown is the
    // same on every run.
    std::atomic<std::int64_t> firstFailed{count};
    const auto make = [&](std::int64_t k) {
        if (k > firstFailed.load())
            return;
        if (stop != nullptr && stop->Requested()) {
            skipped.store(true);
            return;
        }
        const auto at = static_cast<std::size_t>(k);
        // An exception must not leave an OpenMP region: each is kept, the earliest thrown after it.
        try {
            networks[at] = MakeTrainingNetwork(plan, grid[at].Degree, grid[at].Seed);
            const std::lock_guard lock(told);
            ++done;
            if (progress)
                progress(done, grid.size());
        } catch (...) {
            failure.Keep(at, std::current_exception());
            std::int64_t first = firstFailed.load();
            while (k < first && !firstFailed.compare_exchange_weak(first, k)) {
            }
        }
    };
#pragma omp parallel num_threads(team)
    {
#ifdef _OPENMP
        omp_set_num_threads(inner);
#endif
#pragma omp for schedule(dynamic, 1)
        for (std::int64_t k = 0; k < count; ++k)
            make(k);
    }
    failure.ThrowIfAny();
    if (skipped.load())
        throw SweepStopped();
    return networks;
}
