#include "network/NodeFileReader.h"

#include "model/Errors.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Control bytes are written as \xNN: a NUL would end the message and others
// would reach the terminal or the message box as they are.
std::string Printable(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            out += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        else
            out += c;
    }
    return out;
}

// A long token is cut in messages: a file may hold megabytes without a separator.
std::string Quoted(std::string_view token)
{
    constexpr std::size_t shown = 24;
    if (token.size() <= shown)
        return "\"" + Printable(token) + "\"";
    return "\"" + Printable(token.substr(0, shown)) + "...\" (" + std::to_string(token.size()) + " characters)";
}

class Tokens {
public:
    Tokens(std::string_view text, const std::string& name) : text_(text), name_(name) {}

    // The next integer, or nothing at the end of the text.
    std::optional<int> Next()
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
        if (pos_ == text_.size())
            return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_]))
            ++pos_;
        return Parse(text_.substr(start, pos_ - start));
    }

    [[noreturn]] void Fail(const std::string& fault) const
    {
        throw NodeFileError("Node file " + name_ + ": " + fault);
    }

private:
    int Parse(std::string_view token) const
    {
        // from_chars takes a "-" but no "+": drop one "+", and then no sign may follow.
        std::string_view digits = token;
        if (digits.front() == '+') {
            digits.remove_prefix(1);
            if (digits.empty() || digits.front() == '+' || digits.front() == '-')
                FailAt(token, "is not a whole decimal number");
        }
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc::result_out_of_range && end == digits.data() + digits.size())
            FailAt(token, "is outside the signed 32-bit range");
        if (error != std::errc() || end != digits.data() + digits.size())
            FailAt(token, "is not a whole decimal number");
        return value;
    }

    [[noreturn]] void FailAt(std::string_view token, const std::string& fault) const
    {
        Fail("line " + std::to_string(line_) + ": " + Quoted(token) + " " + fault);
    }

    std::string_view text_;
    const std::string& name_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

}  // namespace

std::vector<NodePosition> ParseNodeText(std::string_view text, const std::string& name)
{
    Tokens tokens(text, name);
    const std::optional<int> count = tokens.Next();
    if (!count)
        tokens.Fail("holds no node count (the file is empty or only white space)");
    if (*count < 0)
        tokens.Fail("the node count " + std::to_string(*count) + " is negative");

    // Grown as pairs are found, never reserved from the count alone: a count
    // that the file does not back must not cost memory.
    std::vector<NodePosition> nodes;
    while (nodes.size() < static_cast<std::size_t>(*count)) {
        const std::optional<int> x = tokens.Next();
        if (!x)
            break;
        const std::optional<int> y = tokens.Next();
        if (!y)
            tokens.Fail("the count declares " + std::to_string(*count) + " nodes, but the file ends after the X of node " +
                        std::to_string(nodes.size()));
        nodes.push_back({*x, *y});
    }
    if (nodes.size() < static_cast<std::size_t>(*count))
        tokens.Fail("the count declares " + std::to_string(*count) + " nodes, but only " +
                    std::to_string(nodes.size()) + " coordinate pairs follow");
    return nodes;
}

std::vector<NodePosition> ReadNodeStream(std::istream& input, const std::string& name)
{
    // Read block by block, and no further than a block with a NUL byte: no
    // text file holds one, and an endless source such as /dev/zero must not
    // be read until memory runs out. Parsing then stops at the token that
    // holds the NUL, or before it when the pairs end first, as it would have.
    constexpr std::size_t block = std::size_t{1} << 16;
    std::string text;
    while (input) {
        const std::size_t start = text.size();
        text.resize(start + block);
        input.read(text.data() + start, static_cast<std::streamsize>(block));
        text.resize(start + static_cast<std::size_t>(input.gcount()));
        if (text.find('\0', start) != std::string::npos)
            break;
    }
    if (input.bad())
        throw NodeFileError("Cannot read node file " + name + ": " + std::strerror(errno));
    return ParseNodeText(text, name);
}

std::vector<NodePosition> ReadNodeFile(const std::string& path)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw NodeFileError("Cannot open node file " + path + ": it is a folder");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw NodeFileError("Cannot open node file " + path + ": " + std::strerror(errno));
    return ReadNodeStream(file, path);
}
