/*
 * Hooks SIGINT for the life of one object, so that Ctrl-C sets a WorkStop and still reaches the
 * earlier handler. The handler can be given no argument of its own, so the stop and the earlier
 * action sit in the process-wide Target and Before.
 */
#include "python/CtrlCStop.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <csignal>

namespace py = pybind11;

namespace {

std::atomic<WorkStop*> Target{nullptr};
struct sigaction Before {};

// Only what a signal handler may do: a lock-free load and store, and the
// handler it had before, which is Python's (made to be called so).
extern "C" void RequestStopThenTellPython(int signal, siginfo_t* info, void* context)
{
    if (WorkStop* stop = Target.load())
        stop->Request();
    // SA_SIGINFO tells which of the two handler fields is the valid one.
    if ((Before.sa_flags & SA_SIGINFO) != 0)
        Before.sa_sigaction(signal, info, context);
    else if (Before.sa_handler != SIG_DFL && Before.sa_handler != SIG_IGN)
        Before.sa_handler(signal);
}

bool PythonRaisesOnCtrlC()
{
    const py::module_ signal = py::module_::import("signal");
    return signal.attr("getsignal")(signal.attr("SIGINT")).is(signal.attr("default_int_handler"));
}

}  // namespace

static_assert(std::atomic<WorkStop*>::is_always_lock_free, "the handler loads the stop's address without a lock");

CtrlCStop::CtrlCStop(WorkStop& stop)
{
    if (!PythonRaisesOnCtrlC())
        return;
    struct sigaction current {};
    // Passing the signal on needs a real function to call, so a default or ignored action is left
    // unhooked.
    if (::sigaction(SIGINT, nullptr, &current) != 0 ||
        ((current.sa_flags & SA_SIGINFO) == 0 && (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)))
        return;
    Before = current;
    // Target and Before are set before the hook goes in, since a signal may arrive at once.
    Target.store(&stop);
    struct sigaction request = current;
    request.sa_sigaction = RequestStopThenTellPython;
    request.sa_flags = current.sa_flags | SA_SIGINFO;
    hooked_ = ::sigaction(SIGINT, &request, nullptr) == 0;
    if (!hooked_)
        Target.store(nullptr);
}

CtrlCStop::~CtrlCStop()
{
    if (!hooked_)
        return;
    ::sigaction(SIGINT, &Before, nullptr);
    Target.store(nullptr);
}
