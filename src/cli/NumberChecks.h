#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

// Checks of whole-number options that say the real bound in plain words
// ("must be at least 1, not 0"), where CLI11's own range checks print the
// largest double in 309 digits. WholeAtLeast also keeps the value within an
// int, which such options are.
CLI::Validator WholeAtLeast(long long least);
CLI::Validator WholeBetween(long long least, long long most);

// A seed: a whole number from 0 to 2^64 - 1, without a sign. Throws
// CLI::ValidationError naming `option` for anything else, where a plain
// conversion would saturate or wrap.
std::uint64_t ParseSeed(const std::string& option, const std::string& text);

// A radius of the exact α-boundary test: 4 times its square a positive
// whole number up to 2^34. Anything else is a bad command line.
const CLI::Validator& ExactAlphaRadius();
