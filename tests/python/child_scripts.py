"""Scripts run in a fresh interpreter, as a user runs them, and Ctrl-C sent
to one at a line it prints."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import tarvolen

MODULE_PATH = os.path.dirname(os.path.dirname(tarvolen.__file__))

# A child that never reaches its line (a call that hangs) is killed after this long.
LONGEST_WAIT_FOR_LINE = 120


def script(body, threads=None):
    """A child interpreter running `body` with the module under test on its
    path; on `threads` threads when given."""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [MODULE_PATH, os.environ.get("PYTHONPATH")])))
    if threads is not None:
        env["OMP_NUM_THREADS"] = str(threads)
    return subprocess.Popen([sys.executable, "-c", textwrap.dedent(body)], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)


def interrupt_at(child, line, settle, timeout=None):
    """Waits for `child` to print `line`, lets it go on for `settle` seconds
    (into the call that follows the line), sends SIGINT and waits for it to
    end, at most `timeout` seconds. Returns its output, its errors and the
    seconds it took after the signal; raises subprocess.TimeoutExpired when
    it went on. The child is never left running."""
    watchdog = threading.Timer(LONGEST_WAIT_FOR_LINE, child.kill)
    watchdog.start()
    try:
        read = ""
        while read.strip() != line:
            read = child.stdout.readline()
            assert read, f"the child ended before printing {line!r}: {child.stderr.read()}"
        watchdog.cancel()
        time.sleep(settle)
        child.send_signal(signal.SIGINT)
        signalled = time.monotonic()
        out, err = child.communicate(timeout=timeout)
        return out, err, time.monotonic() - signalled
    finally:
        watchdog.cancel()
        if child.poll() is None:
            child.kill()
            child.communicate()
