#pragma once

#include "detect/RunDriver.h"
#include "model/NetworkDisplay.h"
#include "model/NetworkState.h"

#include <vector>

// How many threads judge the centres: `wanted`, or every core for 0; one
// without OpenMP, and never more than there are centres.
int JudgementThreads(int wanted, int centres);

// Judges the nodes 0 .. centres - 1 each on its own (MarkMode::PerCentre),
// `threads` at once, in blocks: the threads share a block's centres, each in
// its own judge and without touching the records' marks; then the
// calling thread makes the display calls of the block's centres in centre
// order, the very calls the sequential Run makes. So the verdicts and
// everything shown are the same for any number of threads. A failure is
// thrown after the calls of the centres before it; WorkStopped, when
// options.Stop is requested, before any call of the block it was requested in.
std::vector<CentreVerdict> JudgeCentresInParallel(const NetworkState& network, NetworkDisplay& display,
                                                  const RunOptions& options, int centres, int threads);
