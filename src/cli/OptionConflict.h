#pragma once

#include <stdexcept>

// A command line that parses but is wrong all the same, as only the command
// itself can tell: a --range other than the truth file's, an alpha radius
// the exact test cannot take. Reported as "tarvolen-cli: MESSAGE" with exit
// status 2, as a bad command line is; the message names the options, and
// the file when one is involved.
class OptionConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
