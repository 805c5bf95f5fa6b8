#include "scene/StrictJson.h"

#include "model/QuotedExcerpt.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using Json = StrictJson::Json;

// nlohmann keeps the last of two equal keys without a word: the parser's
// events tell where each key stands, so a repeated one can be named.
// nlohmann keeps the last of two equal keys without a word: a pass of its
// SAX events over the text tells where each key stands, so that a repeated
// one can be named. (Its callback parser would tell too, but it looks over
// an array's elements again as each object in it ends: quadratic in the
// length of an array of objects.)
class RepeatedKeyFinder : public nlohmann::json_sax<Json> {
public:
    bool null() override { return ElementDone(); }
    bool boolean(bool) override { return ElementDone(); }
    bool number_integer(number_integer_t) override { return ElementDone(); }
    bool number_unsigned(number_unsigned_t) override { return ElementDone(); }
    bool number_float(number_float_t, const string_t&) override { return ElementDone(); }
    bool string(string_t&) override { return ElementDone(); }
    bool binary(binary_t&) override { return ElementDone(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override
    {
        OnKey(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    // The first repeated key, as a path such as "holes[2].radius".
    const std::optional<std::string>& Found() const { return found_; }

private:
    struct Level {
        bool IsArray;
        std::set<std::string> Keys;
        std::string Key;  // the member being read
        std::size_t Index;  // the element being read
    };

    void OnKey(std::string key)
    {
        Level& level = levels_.back();
        const bool repeated = !level.Keys.insert(key).second;
        level.Key = std::move(key);
        if (repeated && !found_)
            found_ = Path();
    }

    bool Open(bool isArray)
    {
        levels_.push_back({isArray, {}, {}, 0});
        return true;
    }

    bool Close()
    {
        levels_.pop_back();
        return ElementDone();
    }

    bool ElementDone()
    {
        if (!levels_.empty() && levels_.back().IsArray)
            ++levels_.back().Index;
        return true;
    }

    std::string Path() const
    {
        std::string path;
        for (const Level& level : levels_) {
            if (level.IsArray)
                path += '[' + std::to_string(level.Index) + ']';
            else
                path += (path.empty() ? "" : ".") + level.Key;
        }
        return path;
    }

    std::vector<Level> levels_;
    std::optional<std::string> found_;
};

// nlohmann ends a parse error with the token it last read, "last read:
// '...'", which may be a string of megabytes: quoted as every reader quotes
// bad text.
std::string WithTokenQuoted(std::string_view message)
{
    constexpr std::string_view lastRead = "; last read: '";
    constexpr std::string_view expected = "'; expected ";
    const std::size_t at = message.find(lastRead);
    if (at == std::string_view::npos)
        return std::string(message);
    const std::size_t begin = at + lastRead.size();
    std::size_t end = message.rfind(expected);
    if (end == std::string_view::npos || end < begin) {
        if (!message.ends_with('\''))
            return std::string(message);
        end = message.size() - 1;
    }
    return std::string(message.substr(0, at)) + "; last read: " + QuotedExcerpt(message.substr(begin, end - begin)) +
           std::string(message.substr(end + 1));
}

}  // namespace

void StrictJson::Refuse(const std::string& key, const std::string& fault) const
{
    refuse_(key, fault);
    throw std::logic_error("a strict reader's refusal did not throw");
}

Json StrictJson::Parse(std::string_view text) const
{
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        // Past nlohmann's "[json.exception.parse_error.101] " tag, the message speaks for itself.
        std::string_view message = error.what();
        if (const auto tagEnd = message.find("] "); message.starts_with('[') && tagEnd != std::string_view::npos)
            message.remove_prefix(tagEnd + 2);
        Refuse("", "not valid JSON (" + WithTokenQuoted(message) + ")");
    }
    // Valid JSON, read again for its keys alone.
    RepeatedKeyFinder finder;
    Json::sax_parse(text.begin(), text.end(), &finder);
    if (finder.Found())
        Refuse(*finder.Found(), QuotedKey(*finder.Found()) + " is given twice");
    return json;
}

void StrictJson::RefuseUnknownKeys(const Json& object, const std::string& prefix,
                                   std::initializer_list<std::string_view> known) const
{
    for (const auto& [name, value] : object.items()) {
        if (std::find(known.begin(), known.end(), name) == known.end())
            Refuse(prefix + name, "unknown key " + QuotedKey(prefix + name));
    }
}

const Json& StrictJson::Member(const Json& object, const std::string& prefix, const std::string& name) const
{
    const auto found = object.find(name);
    if (found == object.end())
        Refuse(prefix + name, QuotedPath(prefix + name) + " is missing");
    return *found;
}

void StrictJson::RequireObject(const Json& value, const std::string& key) const
{
    if (!value.is_object())
        Refuse(key, QuotedPath(key) + " must be an object, not " + Described(value));
}

void StrictJson::RequireArray(const Json& value, const std::string& key) const
{
    if (!value.is_array())
        Refuse(key, QuotedPath(key) + " must be an array, not " + Described(value));
}

std::int64_t StrictJson::WholeNumber(const Json& value, const std::string& key, std::int64_t min, std::int64_t max) const
{
    bool inRange = false;
    if (value.is_number_unsigned())
        inRange = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                  static_cast<std::int64_t>(value.get<std::uint64_t>()) >= min;
    else if (value.is_number_integer())
        inRange = value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max;
    if (!inRange)
        Refuse(key, QuotedPath(key) + " must be a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max) + ", not " + Described(value));
    return value.get<std::int64_t>();
}

std::string Described(const Json& value)
{
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "an array";
    if (const std::string* text = value.get_ptr<const std::string*>())
        return QuotedExcerpt(*text);
    constexpr std::size_t Shown = 40;
    const std::string text = value.dump(-1, ' ', true);  // ASCII only, so that a cut splits no character
    return text.size() <= Shown ? text : text.substr(0, Shown) + "...";
}

std::string QuotedKey(const std::string& key) { return QuotedExcerpt(key); }

std::string QuotedPath(const std::string& key) { return '"' + key + '"'; }

std::string ElementKey(const std::string& array, std::size_t index) { return array + '[' + std::to_string(index) + ']'; }

std::string ReadBoundedFile(const std::string& path, std::string_view noun, std::size_t maxBytes, const FileFault& fail)
{
    const std::string name(noun);
    const auto refuse = [&fail](const std::string& message, int error) {
        fail(message, error);
        throw std::logic_error("a file reader's refusal did not throw");
    };
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        refuse("cannot open the " + name + ": it is a folder", EISDIR);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int error = errno;
        refuse("cannot open the " + name + ": " + std::strerror(error), error);
    }
    std::string text;
    std::vector<char> block(64 * 1024);
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        text.append(block.data(), static_cast<std::size_t>(file.gcount()));
        if (text.size() > maxBytes)
            refuse("not a " + name + ": it is larger than " + std::to_string(maxBytes >> 20) + " MiB", 0);
    }
    if (file.bad()) {
        const int error = errno;
        refuse("cannot read the " + name + ": " + std::strerror(error), error);
    }
    return text;
}
