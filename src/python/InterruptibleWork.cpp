#include "python/InterruptibleWork.h"

#include "python/CtrlCStop.h"

#include <pybind11/pybind11.h>

#include <chrono>
#include <exception>
#include <future>
#include <optional>
#include <thread>

namespace py = pybind11;

namespace {

// Short enough that Ctrl-C is answered at once, long enough to cost nothing.
constexpr std::chrono::milliseconds SignalPoll{100};

// Runs the signal handlers with the GIL taken back; true when one raised,
// its exception then being the thread's pending error.
bool HandlerRaised()
{
    const py::gil_scoped_acquire gil;
    return PyErr_CheckSignals() != 0;
}

}  // namespace

void RunOnItsOwnThreadInterruptibly(WorkStop& stop, const std::function<void()>& work)
{
    std::exception_ptr failure;
    bool interrupted = false;
    {
        const py::gil_scoped_release release;
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            done.set_value();
        });
        while (finished.wait_for(SignalPoll) != std::future_status::ready) {
            if (HandlerRaised()) {
                interrupted = true;
                stop.Request();
                break;
            }
        }
        worker.join();
    }
    if (interrupted) {
        // The handler's exception goes; a failure of the stopped work (SweepStopped, or what a callable raised) with it.
        failure = nullptr;
        throw py::error_already_set();
    }
    if (failure)
        std::rethrow_exception(failure);
}

namespace {

bool OnMainThread()
{
    const py::module_ threading = py::module_::import("threading");
    return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

}  // namespace

void RunHereInterruptibly(WorkStop& stop, const std::function<void()>& work)
{
    std::exception_ptr failure;
    bool hooked = false;
    {
        // Python runs signal handlers on its main thread alone: elsewhere no KeyboardInterrupt would follow.
        std::optional<CtrlCStop> ctrlC;
        if (OnMainThread())
            ctrlC.emplace(stop);
        hooked = ctrlC && ctrlC->Hooked();
        const py::gil_scoped_release release;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Python's handlers run now; KeyboardInterrupt goes before what the work gave.
    if (PyErr_CheckSignals() != 0)
        throw py::error_already_set();
    if (hooked && stop.Requested()) {
        // Asked for by Ctrl-C though Python's handler raised nothing: the work has no result to give.
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        throw py::error_already_set();
    }
    if (failure)
        std::rethrow_exception(failure);
}
