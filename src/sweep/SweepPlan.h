#pragma once

#include "detect/RunDriver.h"
#include "model/NetworkState.h"
#include "network/LinkModel.h"
#include "sweep/SweepScene.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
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
    // The detectors that judge each network, as chosen ("cycles",
    // "degree:0.8"), one row each. Empty: the Run alone, and the table has
    // no detector column.
    std::vector<std::string> Detectors;
    // The digest of the model file of each detector that reads one
    // ("hop-profile:PATH"), by its name as in Detectors: the record holds
    // them, so that a resume or merge refuses a model file that changed.
    std::map<std::string, std::string> DetectorModels;
    // Which pairs each network links, with its link seed; the degree is calibrated under it.
    LinkModel Links;
    // Where the networks are placed: the plain field with Holes, a built-in
    // scene, or a scene of fixed geometry.
    SweepScene Field;
    // Score each network by border as well: the rows gain the border columns.
    bool Borders = false;
    SweepShard Shard;

    // How many rows each network gives: one a detector, at least one.
    std::size_t RowsPerNetwork() const { return Detectors.empty() ? 1 : Detectors.size(); }

    // What a row of the table is called in messages: "network" when each
    // network gives one, otherwise "row".
    const char* RowNoun() const { return RowsPerNetwork() == 1 ? "network" : "row"; }
};

// The most networks one sweep's grid may hold: a bound that keeps a mistyped
// grid, or a damaged plan record, from filling the memory.
inline constexpr long long MostSweepNetworks = 10000000;

struct SweepJob {
    std::size_t Index = 0;  // in the whole grid: degree-major, then seed, then detector
    double TargetDegree = 0.0;
    std::uint64_t Seed = 1;
    std::size_t Detector = 0;  // in the plan's Detectors

    // The network of the job: the jobs of one network share it.
    std::size_t Network(const SweepPlan& plan) const { return Index / plan.RowsPerNetwork(); }
};

// The plan's link model as its rows name it: empty for the unit disk, whose
// table has no column for it, otherwise LinkModelText.
std::string SweepLinksText(const LinkModel& links);

// The jobs of the plan's shard, in grid order. A shard holds whole
// networks: every detector's job of each network it takes.
std::vector<SweepJob> SweepJobs(const SweepPlan& plan);
