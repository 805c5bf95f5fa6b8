#pragma once

#include "model/WorkStop.h"

#include <stdexcept>

// A request to stop a sweep, made from another thread while it runs (a
// front end's Ctrl-C): the stop long work reads. Once it is made no network
// starts, the ones running finish, every thread of the sweep is joined and
// the sweep throws SweepStopped. The rows done before are told as usual, so
// a folder's sweep can be resumed from them.
using SweepStop = WorkStop;

// A sweep that ended at a SweepStop's request before all its networks were done.
class SweepStopped : public std::runtime_error {
public:
    SweepStopped() : std::runtime_error("the sweep was stopped before all its networks were done") {}
};

// Throws SweepStopped when `stop` is given and has been requested.
inline void ThrowIfSweepStopped(const SweepStop* stop)
{
    if (StopRequested(stop))
        throw SweepStopped();
}
