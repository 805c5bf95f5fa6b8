#pragma once

#include "model/WorkStop.h"

#include <functional>

// Runs `work` on a thread of its own while the calling thread, which holds
// the GIL (the interpreter's main thread, the only one Python runs signal
// handlers on), waits for it with the GIL released, taking it back every
// tenth of a second to run them. When a handler raises (KeyboardInterrupt
// for Ctrl-C), `stop` is requested, `work` is waited for to its end and the
// handler's exception is raised, whatever `work` gave; otherwise what `work`
// throws is thrown again here. No thread is left running either way.
void RunOnItsOwnThreadInterruptibly(WorkStop& stop, const std::function<void()>& work);

// Runs `work`, which reads `stop`, on the calling thread with the GIL
// released: a judgement, an Open, a drawing. There it keeps the thread's
// OpenMP team, which a thread of its own would have to make afresh at each
// call, in milliseconds, longer than a small network's whole judgement.
// On the main thread Ctrl-C requests `stop` (CtrlCStop) and, once `work`
// has ended, Python's KeyboardInterrupt is raised, whatever `work` gave;
// otherwise what `work` throws is thrown again here. Called with the GIL.
void RunHereInterruptibly(WorkStop& stop, const std::function<void()>& work);
