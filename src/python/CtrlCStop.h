#pragma once

#include "model/WorkStop.h"

// While it lives, SIGINT also requests `stop`, then goes on to the handler
// it had before, Python's own: the interpreter still learns of Ctrl-C, and
// raises KeyboardInterrupt once the main thread runs its handlers again.
// It hooks SIGINT only when Python's handler is the one that raises
// KeyboardInterrupt (not one of the script's own, nor SIG_IGN or SIG_DFL),
// so that a stop is asked for only when KeyboardInterrupt follows; Hooked()
// tells whether it did. Made and ended with the GIL, on the main thread.
class CtrlCStop {
public:
    explicit CtrlCStop(WorkStop& stop);
    ~CtrlCStop();
    CtrlCStop(const CtrlCStop&) = delete;
    CtrlCStop& operator=(const CtrlCStop&) = delete;

    bool Hooked() const { return hooked_; }

private:
    bool hooked_ = false;
};
