#pragma once

#include <string>
#include <string_view>
#include <vector>

// The parts of `text` between its `delimiter`s, in order, empty ones kept:
// "a,,b" has three parts and "" one, so that a reader can refuse an empty part by name.
inline std::vector<std::string> TextParts(std::string_view text, char delimiter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(delimiter, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}
