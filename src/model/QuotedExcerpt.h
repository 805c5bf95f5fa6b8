#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bad text from a file, as every reader's message quotes it: in double
// quotes, every byte outside printable ASCII written as \xNN, and cut after
// 24 characters with "..." and the length in characters, such as
// "777777777777777777777777..." (8388608 characters).
//
// `start` holds the text's first characters (at least 24 of them when it is
// longer) and `length` is the length of the whole text, which a reader that
// keeps only the start of a long token knows without holding it.
std::string QuotedExcerpt(std::string_view start, std::size_t length);

// The same for text held whole.
std::string QuotedExcerpt(std::string_view text);

// The start of a text whose end was not read, such as a line cut off at a
// reader's bound: "first 24 characters..." (more than `least` characters).
std::string QuotedStart(std::string_view start, std::size_t least);
