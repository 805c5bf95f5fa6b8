/*
 * Routes SIGINT to one SweepStop for the life of an InterruptStop, through a file-wide pointer
 * since a signal handler is given no context.
 */
#include "cli/InterruptStop.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<SweepStop*> Target{nullptr};
struct sigaction Before {};

// Only what a signal handler may do: a lock-free store and sigaction.
extern "C" void RequestStop(int)
{
    if (SweepStop* stop = Target.load())
        stop->Request();
    struct sigaction kill {};
    kill.sa_handler = SIG_DFL;
    sigemptyset(&kill.sa_mask);
    ::sigaction(SIGINT, &kill, nullptr);
}

}  // namespace

static_assert(std::atomic<SweepStop*>::is_always_lock_free, "the handler stores the stop's address without a lock");

InterruptStop::InterruptStop(SweepStop& stop)
{
    // Set before the handler is installed, so that a signal arriving at once finds its stop.
    Target.store(&stop);
    struct sigaction request {};
    request.sa_handler = RequestStop;
    sigemptyset(&request.sa_mask);
    ::sigaction(SIGINT, &request, &Before);
}

InterruptStop::~InterruptStop()
{
    ::sigaction(SIGINT, &Before, nullptr);
    // Cleared only once the earlier action is back.
    Target.store(nullptr);
}
