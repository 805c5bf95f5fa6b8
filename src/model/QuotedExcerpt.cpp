#include "model/QuotedExcerpt.h"

namespace {

constexpr std::size_t Shown = 24;

// Every byte but printable ASCII is written as \xNN: a NUL would end the
// message, other control bytes would reach the terminal or the message box as
// they are, and a byte order mark or a no-break space would look like nothing
// or like a blank, hiding why the text was refused.
std::string Printable(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F)
            out += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        else
            out += c;
    }
    return out;
}

}  // namespace

// A long text is cut: a file may hold megabytes without a separator.
std::string QuotedExcerpt(std::string_view start, std::size_t length)
{
    if (length <= Shown)
        return "\"" + Printable(start.substr(0, length)) + "\"";
    return "\"" + Printable(start.substr(0, Shown)) + "...\" (" + std::to_string(length) + " characters)";
}

std::string QuotedExcerpt(std::string_view text) { return QuotedExcerpt(text, text.size()); }

std::string QuotedStart(std::string_view start, std::size_t least)
{
    return "\"" + Printable(start.substr(0, Shown)) + "...\" (more than " + std::to_string(least) + " characters)";
}
