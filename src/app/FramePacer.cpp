/*
 * Grants a frame once the time set by the last one has come, then sets the next from that frame's
 * start and cost.
 */
#include "app/FramePacer.h"

#include <algorithm>

FramePacer::FramePacer(Now now) : now_(std::move(now)) {}

bool FramePacer::Due()
{
    const Clock::time_point now = now_();
    if (nextFrame_ && now < *nextFrame_)
        return false;
    frameStart_ = now;
    return true;
}

void FramePacer::FrameDone()
{
    if (!frameStart_)
        return;
    const Clock::time_point end = now_();
    const Clock::duration cost = std::max(end - *frameStart_, Clock::duration::zero());
    // Counted from the frame's start: one of 10 ms puts the next at 40 ms, one of 2 ms at 16 ms.
    nextFrame_ = *frameStart_ + std::max(MinimumInterval, CostFactor * cost);
    frameStart_.reset();
}
