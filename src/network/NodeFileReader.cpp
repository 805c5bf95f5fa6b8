#include "network/NodeFileReader.h"

#include "model/Errors.h"
#include "model/QuotedExcerpt.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One token as it is read, in bounded memory however long it is: its first
// characters (for messages, and the whole token when it is short) and, for
// a long one, what decides its value: the sign, whether anything but digits
// follows it, and the digits after the leading zeros, as far as they matter.
class Token {
public:
    static constexpr std::size_t Kept = 4096;

    void Add(std::string_view piece)
    {
        for (const char c : piece)
            Add(c);
    }
    void Add(char c)
    {
        if (start_.size() < Kept)
            start_ += c;
        const bool sign = length_ == 0 && (c == '+' || c == '-');
        ++length_;
        if (sign)
            return;
        if (!IsDigit(c))
            nonDigit_ = true;
        else if (!(significant_.empty() && c == '0') && significant_.size() <= 12)
            significant_ += c;
    }
    bool Empty() const { return length_ == 0; }
    std::size_t Length() const { return length_; }
    std::string_view Start() const { return start_; }
    // The token itself while it is short; for a long one, a short text that
    // parses to the same value or fails for the same reason.
    std::string Parsable() const
    {
        if (length_ <= Kept)
            return start_;
        const std::string sign = start_.front() == '+' || start_.front() == '-' ? start_.substr(0, 1) : "";
        if (nonDigit_)
            return sign + "0x";
        return sign + (significant_.empty() ? "0" : significant_);
    }

private:
    std::string start_;
    std::size_t length_ = 0;
    bool nonDigit_ = false;
    std::string significant_;
};

// One token of the text: its value, or what is wrong with it.
struct Item {
    int Value = 0;
    std::string Fault;  // empty for a number
};

// The integers of a text in memory, or of a stream read block by block.
class Tokens {
public:
    Tokens(std::string_view text, const std::string& name) : text_(text), name_(name) {}
    Tokens(std::istream& input, const std::string& name) : input_(&input), name_(name) {}

    // The next integer, or nothing at the end of the text; a token that is
    // not one is refused.
    std::optional<int> Next()
    {
        const std::optional<Item> item = NextItem();
        if (!item)
            return std::nullopt;
        if (!item->Fault.empty())
            Fail(item->Fault);
        return item->Value;
    }

    // The next token, or nothing at the end of the text. A token that lies
    // within one block is parsed where it stands; only one that crosses a
    // block's end, or is too long to keep, goes through a Token.
    std::optional<Item> NextItem()
    {
        Token token;
        for (;;) {
            if (pos_ == text_.size() && !Refill())
                break;
            if (token.Empty()) {
                while (pos_ < text_.size() && IsSpace(text_[pos_])) {
                    // A line ends with LF, CR LF or a CR alone; the CR of a
                    // CR LF may end one block and its LF begin the next.
                    const char c = text_[pos_];
                    if (c == '\r' || (c == '\n' && !afterCr_))
                        ++line_;
                    afterCr_ = c == '\r';
                    ++pos_;
                }
                if (pos_ == text_.size())
                    continue;
            }
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !IsSpace(text_[pos_]))
                ++pos_;
            if (pos_ > start)
                afterCr_ = false;
            const std::string_view piece = text_.substr(start, pos_ - start);
            const bool complete = pos_ < text_.size() || input_ == nullptr;
            if (complete && token.Empty() && piece.size() <= Token::Kept)
                return Parse(piece, piece, piece.size());
            token.Add(piece);
            if (complete)
                break;
        }
        if (token.Empty())
            return std::nullopt;
        return Parse(token.Parsable(), token.Start(), token.Length());
    }

    [[noreturn]] void Fail(const std::string& fault) const { throw NodeFileError(name_, fault); }

private:
    // Reads no further than a block with a NUL byte: no text file holds one,
    // and an endless source such as /dev/zero must not be read for ever.
    // Parsing then stops at the token that holds the NUL, or before it when
    // the pairs end first.
    bool Refill()
    {
        if (!input_ || lastBlock_ || !*input_)
            return false;
        constexpr std::size_t blockSize = std::size_t{1} << 16;
        block_.resize(blockSize);
        input_->read(block_.data(), static_cast<std::streamsize>(blockSize));
        block_.resize(static_cast<std::size_t>(input_->gcount()));
        if (input_->bad()) {
            const int error = errno;
            throw NodeFileError(name_, std::string("cannot be read: ") + std::strerror(error), error);
        }
        lastBlock_ = block_.find('\0') != std::string::npos;
        text_ = block_;
        pos_ = 0;
        return !block_.empty();
    }

    // `text` is the token, or a short text with its value (Token::Parsable);
    // a fault quotes the token's `start` and gives its `length`.
    Item Parse(std::string_view text, std::string_view start, std::size_t length) const
    {
        const auto faulty = [&](const char* fault) {
            return Item{0, "line " + std::to_string(line_) + ": " + QuotedExcerpt(start, length) + " " + fault};
        };
        // from_chars takes a "-" but no "+": drop one "+", and then no sign may follow.
        std::string_view digits = text;
        if (digits.front() == '+') {
            digits.remove_prefix(1);
            if (digits.empty() || digits.front() == '+' || digits.front() == '-')
                return faulty("is not a whole decimal number");
        }
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc::result_out_of_range && end == digits.data() + digits.size())
            return faulty("is outside the signed 32-bit range");
        if (error != std::errc() || end != digits.data() + digits.size())
            return faulty("is not a whole decimal number");
        return {value, {}};
    }

    std::istream* input_ = nullptr;
    std::string block_;
    bool lastBlock_ = false;
    std::string_view text_;
    const std::string& name_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    bool afterCr_ = false;
};

}  // namespace

namespace {

// Reads on after the pairs, as far as whole pairs of numbers go.
IgnoredTail ReadTail(Tokens& tokens)
{
    IgnoredTail tail;
    for (;;) {
        const std::optional<Item> x = tokens.NextItem();
        if (!x)
            return tail;
        const std::optional<Item> y = x->Fault.empty() ? tokens.NextItem() : std::nullopt;
        if (!x->Fault.empty() || !y || !y->Fault.empty()) {
            tail.OtherText = true;
            return tail;
        }
        ++tail.Pairs;
    }
}

std::vector<NodePosition> ReadPositions(Tokens& tokens, IgnoredTail* tail)
{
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
    if (tail)
        *tail = ReadTail(tokens);
    return nodes;
}

}  // namespace

std::vector<NodePosition> ParseNodeText(std::string_view text, const std::string& name, IgnoredTail* tail)
{
    Tokens tokens(text, name);
    return ReadPositions(tokens, tail);
}

std::vector<NodePosition> ReadNodeStream(std::istream& input, const std::string& name, IgnoredTail* tail)
{
    // Memory grows with the pairs kept, not with the bytes read.
    Tokens tokens(input, name);
    return ReadPositions(tokens, tail);
}

std::vector<NodePosition> ReadNodeFile(const std::string& path, IgnoredTail* tail)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw NodeFileError(path, "cannot be opened: it is a folder", EISDIR);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int error = errno;
        throw NodeFileError(path, std::string("cannot be opened: ") + std::strerror(error), error);
    }
    return ReadNodeStream(file, path, tail);
}

std::string IgnoredTailText(const IgnoredTail& tail, std::size_t declared)
{
    if (tail.Pairs == 0 && !tail.OtherText)
        return {};
    std::string follows;
    if (tail.Pairs > 0)
        follows = std::to_string(tail.Pairs) + (tail.Pairs == 1 ? " more coordinate pair" : " more coordinate pairs");
    if (tail.OtherText)
        follows += follows.empty() ? "other text" : " and other text";
    const bool one = tail.Pairs + (tail.OtherText ? 1 : 0) == 1;
    return "the count declares " + std::to_string(declared) + (declared == 1 ? " node" : " nodes") + ", but " +
           follows + (one ? " follows; it was ignored" : " follow; they were ignored");
}
