/*
 * Rewrites one line of progress in place, with the rate and time left taken from the average since
 * the object was built.
 */
#include "cli/ProgressLine.h"

#include <cstdio>
#include <ostream>
#include <utility>

ProgressLine::ProgressLine(std::ostream& err, std::string command) : err_(err), command_(std::move(command)) {}

void ProgressLine::Tell(std::size_t done, std::size_t total)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Zero time or zero done would divide by zero; 120 of 260 in 28 s gives 4.3/s and 33 s left.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0.0;
    char line[128];
    std::snprintf(line, sizeof line, ": %zu/%zu networks, %.1f/s, %.0f s left  ", done, total, rate, left);
    err_ << '\r' << command_ << line << (done == total ? "\n" : "") << std::flush;
}
