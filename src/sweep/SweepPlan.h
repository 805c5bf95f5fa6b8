#pragma once

#include "detect/RunDriver.h"
#include "model/NetworkState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One slice of a sweep's grid, for running it on several machines: shard
// Index of Count (1-based) takes the jobs Index - 1, Index - 1 + Count, ...
struct SweepShard {
    int Index = 1;
    int Count = 1;
};

// What a sweep generates, judges and scores: one network for every target
// degree and seed.
struct SweepPlan {
    std::vector<double> Degrees;
    int Seeds = 20;  // seeds 1 .. Seeds
    int Nodes = 10000;
    int Holes = 3;
    double Range = OpenCommRange;
    int Centres = RunCentres;
    MarkMode Marks = MarkMode::Accumulate;
    SweepShard Shard;
};

// The most networks one sweep's grid may hold: a bound that keeps a mistyped
// grid, or a damaged plan record, from filling the memory.
inline constexpr long long MostSweepNetworks = 10000000;

struct SweepJob {
    std::size_t Index = 0;  // in the whole grid: degree-major, then seed
    double TargetDegree = 0.0;
    std::uint64_t Seed = 1;
};

// The jobs of the plan's shard, in grid order.
std::vector<SweepJob> SweepJobs(const SweepPlan& plan);
