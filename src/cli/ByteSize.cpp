/*
 * Reads a byte count by first taking off a one-letter suffix, which sets the factor, then parsing
 * the rest as digits to the very end. So 4K gives factor 1024, value 4 and 4096 bytes, while a
 * lone K or 4KB gives nothing.
 */
#include "cli/ByteSize.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace {

std::optional<std::size_t> SuffixFactor(char suffix)
{
    switch (suffix) {
    case 'K': case 'k': return std::size_t{1} << 10;
    case 'M': case 'm': return std::size_t{1} << 20;
    case 'G': case 'g': return std::size_t{1} << 30;
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::size_t> ParseByteSize(std::string_view text)
{
    std::size_t factor = 1;
    if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text.back()))) {
        const std::optional<std::size_t> suffix = SuffixFactor(text.back());
        if (!suffix)
            return std::nullopt;
        factor = *suffix;
        text.remove_suffix(1);
    }
    // from_chars would take a leading "-"; a byte count has no sign.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Dividing keeps the test itself from overflowing: with K and a 64-bit size_t, 2^54 is refused
    // because the product would be 2^64.
    if (value > std::numeric_limits<std::size_t>::max() / factor)
        return std::nullopt;
    return value * factor;
}
