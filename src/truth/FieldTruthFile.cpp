#include "truth/FieldTruthFile.h"

#include "model/QuotedExcerpt.h"
#include "truth/PositionsDigest.h"
#include "truth/TruthFileError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr const char* NodesKey = "nodes";
constexpr const char* DigestKey = "positions_xxh3_64";
constexpr std::size_t DigestDigits = 16;
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();
// A real truth file is a few kilobytes; this bounds what /dev/zero or a wrong path can cost.
constexpr std::size_t MaxFileBytes = std::size_t{16} << 20;

}  // namespace

std::string PositionsDigestText(std::uint64_t digest)
{
    char digits[DigestDigits];
    const auto end = std::to_chars(digits, digits + DigestDigits, digest, 16).ptr;
    const auto written = static_cast<std::size_t>(end - digits);
    return std::string(DigestDigits - written, '0') + std::string(digits, written);
}

std::string FieldTruthText(const FieldTruth& field, std::span<const NodePosition> positions)
{
    nlohmann::ordered_json holes = nlohmann::ordered_json::array();
    for (const CircularHole& hole : field.Holes)
        holes.push_back({{"x", hole.CentreX}, {"y", hole.CentreY}, {"radius", hole.Radius}});
    nlohmann::ordered_json json;
    json["width"] = field.Width;
    json["height"] = field.Height;
    json["range"] = field.Range;
    json["seed"] = field.Seed;
    json["holes"] = std::move(holes);
    json[NodesKey] = positions.size();
    json[DigestKey] = PositionsDigestText(PositionsDigestOf(positions));
    return json.dump(2) + '\n';
}

namespace {

[[noreturn]] void Refuse(const std::string& key, const std::string& fault)
{
    throw TruthFileError(key, "not a truth file: " + fault);
}

// A key as the file has it, quoted as every reader quotes bad text.
std::string Quoted(const std::string& key) { return QuotedExcerpt(key); }

// A value as a message shows it: a text quoted as every reader quotes bad
// text, any other scalar as written, cut short; a container by its kind
// alone, since printing a deeply nested one would recurse as deep.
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

// nlohmann keeps the last of two equal keys without a word: the parser's
// events tell where each key stands, so a repeated one can be named.
class RepeatedKeyFinder {
public:
    bool OnEvent(Json::parse_event_t event, const Json& parsed)
    {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            levels_.push_back({event == Json::parse_event_t::array_start, {}, {}, 0});
            break;
        case Json::parse_event_t::key:
            OnKey(parsed.get<std::string>());
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            levels_.pop_back();
            ElementDone();
            break;
        case Json::parse_event_t::value:
            ElementDone();
            break;
        }
        return true;
    }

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

    void ElementDone()
    {
        if (!levels_.empty() && levels_.back().IsArray)
            ++levels_.back().Index;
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

Json ParseJson(std::string_view text)
{
    RepeatedKeyFinder finder;
    Json json;
    try {
        json = Json::parse(text.begin(), text.end(),
                           [&finder](int, Json::parse_event_t event, Json& parsed) { return finder.OnEvent(event, parsed); });
    } catch (const Json::exception& error) {
        // Past nlohmann's "[json.exception.parse_error.101] " tag, the message speaks for itself.
        std::string_view message = error.what();
        if (const auto tagEnd = message.find("] "); message.starts_with('[') && tagEnd != std::string_view::npos)
            message.remove_prefix(tagEnd + 2);
        Refuse("", "not valid JSON (" + WithTokenQuoted(message) + ")");
    }
    if (finder.Found())
        Refuse(*finder.Found(), Quoted(*finder.Found()) + " is given twice");
    return json;
}

void RefuseUnknownKeys(const Json& object, const std::string& prefix, std::initializer_list<std::string_view> known)
{
    for (const auto& [name, value] : object.items()) {
        if (std::find(known.begin(), known.end(), name) == known.end())
            Refuse(prefix + name, "unknown key " + Quoted(prefix + name));
    }
}

const Json& Member(const Json& object, const std::string& prefix, const std::string& name)
{
    const auto found = object.find(name);
    if (found == object.end())
        Refuse(prefix + name, Quoted(prefix + name) + " is missing");
    return *found;
}

// A whole number written as one: 400.7, and 4e2 too, are refused rather than cut.
std::int64_t WholeNumber(const Json& value, const std::string& key, std::int64_t min, std::int64_t max)
{
    bool inRange = false;
    if (value.is_number_unsigned())
        inRange = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                  static_cast<std::int64_t>(value.get<std::uint64_t>()) >= min;
    else if (value.is_number_integer())
        inRange = value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max;
    if (!inRange)
        Refuse(key, Quoted(key) + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                        ", not " + Described(value));
    return value.get<std::int64_t>();
}

int IntNumber(const Json& value, const std::string& key, int min)
{
    return static_cast<int>(WholeNumber(value, key, min, IntMax));
}

std::uint64_t Seed(const Json& value)
{
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() == 0)  // "-0"
        return 0;
    Refuse("seed", Quoted("seed") + " must be a whole number from 0 to " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not " + Described(value));
}

double Range(const Json& value)
{
    if (!value.is_number() || !(value.get<double>() > 0) || !std::isfinite(value.get<double>()))
        Refuse("range", Quoted("range") + " must be a positive finite number, not " + Described(value));
    return value.get<double>();
}

CircularHole HoleOf(const Json& value, const std::string& key)
{
    if (!value.is_object())
        Refuse(key, Quoted(key) + " must be an object, not " + Described(value));
    const std::string prefix = key + ".";
    RefuseUnknownKeys(value, prefix, {"x", "y", "radius"});
    return {IntNumber(Member(value, prefix, "x"), prefix + "x", IntMin),
            IntNumber(Member(value, prefix, "y"), prefix + "y", IntMin),
            IntNumber(Member(value, prefix, "radius"), prefix + "radius", 0)};
}

std::vector<CircularHole> HolesOf(const Json& value)
{
    if (!value.is_array())
        Refuse("holes", Quoted("holes") + " must be an array, not " + Described(value));
    std::vector<CircularHole> holes;
    holes.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        holes.push_back(HoleOf(value[i], "holes[" + std::to_string(i) + "]"));
    return holes;
}

std::uint64_t DigestOf(const Json& value)
{
    const std::string* text = value.get_ptr<const std::string*>();
    std::uint64_t digest = 0;
    const bool wellFormed =
        text != nullptr && text->size() == DigestDigits &&
        text->find_first_not_of("0123456789abcdef") == std::string::npos &&
        std::from_chars(text->data(), text->data() + text->size(), digest, 16).ec == std::errc{};
    if (!wellFormed)
        Refuse(DigestKey, Quoted(DigestKey) + " must be " + std::to_string(DigestDigits) +
                              " lowercase hexadecimal digits, not " + Described(value));
    return digest;
}

}  // namespace

TruthFileContents ParseFieldTruth(std::string_view text)
{
    const Json json = ParseJson(text);
    if (!json.is_object())
        Refuse("", "the file must hold one JSON object, not " + Described(json));
    RefuseUnknownKeys(json, "", {"width", "height", "range", "seed", "holes", NodesKey, DigestKey});
    TruthFileContents contents;
    FieldTruth& field = contents.Field;
    field.Width = IntNumber(Member(json, "", "width"), "width", 1);
    field.Height = IntNumber(Member(json, "", "height"), "height", 1);
    field.Range = Range(Member(json, "", "range"));
    field.Seed = Seed(Member(json, "", "seed"));
    field.Holes = HolesOf(Member(json, "", "holes"));
    if (json.contains(NodesKey))
        contents.Nodes = IntNumber(json[NodesKey], NodesKey, 0);
    if (json.contains(DigestKey)) {
        // A digest is only ever written with its count; alone it is no file of ours.
        if (!contents.Nodes)
            Refuse(DigestKey, Quoted(DigestKey) + " is given without " + Quoted(NodesKey));
        contents.PositionsDigest = DigestOf(json[DigestKey]);
    }
    return contents;
}

TruthFileContents ReadFieldTruthFile(const std::string& path)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw TruthFileError("", "cannot open the truth file: it is a folder", EISDIR);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw TruthFileError("", std::string("cannot open the truth file: ") + std::strerror(errno), errno);
    std::string text;
    std::vector<char> block(64 * 1024);
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        text.append(block.data(), static_cast<std::size_t>(file.gcount()));
        if (text.size() > MaxFileBytes)
            throw TruthFileError("", "not a truth file: it is larger than " + std::to_string(MaxFileBytes >> 20) + " MiB");
    }
    if (file.bad())
        throw TruthFileError("", std::string("cannot read the truth file: ") + std::strerror(errno), errno);
    return ParseFieldTruth(text);
}
