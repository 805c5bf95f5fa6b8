#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// A byte count as the user writes it: decimal digits, optionally followed by
// K, M or G (either case) for 1024, 1024^2 or 1024^3. Nothing for any other
// text or for a value that does not fit a size_t.
std::optional<std::size_t> ParseByteSize(std::string_view text);
