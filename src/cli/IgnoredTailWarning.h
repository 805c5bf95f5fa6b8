#pragma once

#include "network/NodeFileReader.h"

#include <cstddef>
#include <iosfwd>
#include <string>

// With --verbose: one line on `err` when the node file held more after its
// pairs than its count declares, which is read as before but no longer
// passes unseen.
void WarnOfIgnoredTail(std::ostream& err, const std::string& file, const IgnoredTail& tail, std::size_t declared);
