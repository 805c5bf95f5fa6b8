/*
 * Turns a field truth into JSON text and reads such text back, refusing what does not fit the
 * expected shape. Writing goes straight from the struct to an ordered document. Reading goes from
 * bounded file bytes through a strict parser to one small function per kind of value, each given
 * the key it reads so that a refusal can name the place. One shared reader carries those refusals,
 * and its handler turns them into TruthFileError. The digest's text form is fixed in width, and
 * the reader holds to exactly that form.
 */
#include "truth/FieldTruthFile.h"

#include "scene/SceneJson.h"
#include "scene/StrictJson.h"
#include "truth/PositionsDigest.h"
#include "truth/TruthFileError.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = StrictJson::Json;

constexpr const char* NodesKey = "nodes";
constexpr const char* DigestKey = "positions_xxh3_64";
constexpr const char* SceneKey = "scene";
constexpr const char* MaskKey = "mask";
// Sixteen digits at four bits each cover a 64-bit digest exactly, so a text of this length cannot
// overflow when parsed.
constexpr std::size_t DigestDigits = 16;
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();
// A real truth file is a few kilobytes; this bounds what /dev/zero or a wrong path can cost.
constexpr std::size_t MaxFileBytes = std::size_t{16} << 20;

}  // namespace

// to_chars writes no leading zeros, so the gap is filled in front: 0x1f gives two digits and gets
// fourteen zeros, and a digest of 0 gives one digit and gets fifteen. DigestOf refuses any other
// length.
std::string PositionsDigestText(std::uint64_t digest)
{
    char digits[DigestDigits];
    const auto end = std::to_chars(digits, digits + DigestDigits, digest, 16).ptr;
    const auto written = static_cast<std::size_t>(end - digits);
    return std::string(DigestDigits - written, '0') + std::string(digits, written);
}

// The ordered JSON type keeps keys in the order they are assigned here, so moving a line changes
// the text of the file.
std::string FieldTruthText(const FieldTruth& field, std::span<const NodePosition> positions)
{
    nlohmann::ordered_json holes = nlohmann::ordered_json::array();
    for (const CircularHole& hole : field.Holes)
        holes.push_back({{"x", hole.CentreX}, {"y", hole.CentreY}, {"radius", hole.Radius}});
    nlohmann::ordered_json json;
    json["width"] = field.Width;
    json["height"] = field.Height;
    // The library writes a double with enough digits to read back as the same value.
    json["range"] = field.Range;
    json["seed"] = field.Seed;
    json["holes"] = std::move(holes);
    // The mask is written only along with a scene, as ParseFieldTruth refuses one without the
    // other. Its pixels stay out of this object: just the path and digest go in.
    if (field.Geometry) {
        json[SceneKey] = SceneJson(*field.Geometry);
        if (const auto& mask = field.Geometry->Mask)
            json[MaskKey] = {{"path", mask->Path}, {"xxh3_64", PositionsDigestText(mask->Digest)}};
    }
    json[NodesKey] = positions.size();
    json[DigestKey] = PositionsDigestText(PositionsDigestOf(positions));
    return json.dump(2) + '\n';
}

namespace {

// Built on the first call and shared from then on; the language makes that first construction safe
// between threads.
const StrictJson& TruthFileReader()
{
    static const StrictJson reader([](const std::string& key, const std::string& fault) {
        throw TruthFileError(key, "not a truth file: " + fault);
    });
    return reader;
}

// The noreturn promise holds because the reader's handler throws. Seed depends on it, having no
// return after its refusal.
[[noreturn]] void Refuse(const std::string& key, const std::string& fault) { TruthFileReader().Refuse(key, fault); }

std::string Quoted(const std::string& key) { return QuotedPath(key); }

void RefuseUnknownKeys(const Json& object, const std::string& prefix, std::initializer_list<std::string_view> known)
{
    TruthFileReader().RefuseUnknownKeys(object, prefix, known);
}

const Json& Member(const Json& object, const std::string& prefix, const std::string& name)
{
    return TruthFileReader().Member(object, prefix, name);
}

std::int64_t WholeNumber(const Json& value, const std::string& key, std::int64_t min, std::int64_t max)
{
    return TruthFileReader().WholeNumber(value, key, min, max);
}

// The narrowing cast relies on WholeNumber refusing whatever lies outside min to IntMax.
int IntNumber(const Json& value, const std::string& key, int min)
{
    return static_cast<int>(WholeNumber(value, key, min, IntMax));
}

// Read apart from WholeNumber, whose signed 64-bit bounds stop at half the range of a seed. The
// parser stores "-0" as a signed integer, hence the second test; other negative numbers fall
// through to the refusal.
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
    // The type is tested first, so get is reached only for a number. Zero and negative values fail
    // the comparison, and infinity fails isfinite.
    if (!value.is_number() || !(value.get<double>() > 0) || !std::isfinite(value.get<double>()))
        Refuse("range", Quoted("range") + " must be a positive finite number, not " + Described(value));
    return value.get<double>();
}

// The centre may be any int, negative included, while the radius starts at 0. The key builds up
// the names in messages: "holes[2]" leads to "holes[2].radius".
CircularHole HoleOf(const Json& value, const std::string& key)
{
    TruthFileReader().RequireObject(value, key);
    const std::string prefix = key + ".";
    RefuseUnknownKeys(value, prefix, {"x", "y", "radius"});
    return {IntNumber(Member(value, prefix, "x"), prefix + "x", IntMin),
            IntNumber(Member(value, prefix, "y"), prefix + "y", IntMin),
            IntNumber(Member(value, prefix, "radius"), prefix + "radius", 0)};
}

std::vector<CircularHole> HolesOf(const Json& value)
{
    TruthFileReader().RequireArray(value, "holes");
    std::vector<CircularHole> holes;
    holes.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        holes.push_back(HoleOf(value[i], "holes[" + std::to_string(i) + "]"));
    return holes;
}

std::uint64_t DigestOf(const Json& value, const std::string& key)
{
    // get_ptr gives null for a value that is not a string, so that test must come first. The
    // character check is needed as well: from_chars would accept uppercase digits, and would stop
    // without an error at a stray character after valid ones.
    const std::string* text = value.get_ptr<const std::string*>();
    std::uint64_t digest = 0;
    const bool wellFormed =
        text != nullptr && text->size() == DigestDigits &&
        text->find_first_not_of("0123456789abcdef") == std::string::npos &&
        std::from_chars(text->data(), text->data() + text->size(), digest, 16).ec == std::errc{};
    if (!wellFormed)
        Refuse(key, Quoted(key) + " must be " + std::to_string(DigestDigits) + " lowercase hexadecimal digits, not " +
                        Described(value));
    return digest;
}

// Yields only the path and the expected digest; the path is not opened here.
MaskReference MaskOf(const Json& value)
{
    const StrictJson& reader = TruthFileReader();
    reader.RequireObject(value, MaskKey);
    const std::string prefix = std::string(MaskKey) + ".";
    reader.RefuseUnknownKeys(value, prefix, {"path", "xxh3_64"});
    const Json& path = reader.Member(value, prefix, "path");
    const std::string* text = path.get_ptr<const std::string*>();
    if (text == nullptr || text->empty())
        Refuse(prefix + "path", Quoted(prefix + "path") + " must be a path, not " + Described(path));
    return {*text, DigestOf(reader.Member(value, prefix, "xxh3_64"), prefix + "xxh3_64")};
}

}  // namespace

TruthFileContents ParseFieldTruth(std::string_view text)
{
    const Json json = TruthFileReader().Parse(text);
    if (!json.is_object())
        Refuse("", "the file must hold one JSON object, not " + Described(json));
    // The four optional keys must be listed too, or a file holding them would be refused before
    // they are read.
    RefuseUnknownKeys(json, "", {"width", "height", "range", "seed", "holes", SceneKey, MaskKey, NodesKey, DigestKey});
    TruthFileContents contents;
    FieldTruth& field = contents.Field;
    field.Width = IntNumber(Member(json, "", "width"), "width", 1);
    field.Height = IntNumber(Member(json, "", "height"), "height", 1);
    field.Range = Range(Member(json, "", "range"));
    field.Seed = Seed(Member(json, "", "seed"));
    field.Holes = HolesOf(Member(json, "", "holes"));
    if (json.contains(SceneKey))
        field.Geometry = SceneOfJson(json[SceneKey], TruthFileReader(), std::string(SceneKey) + ".");
    if (json.contains(MaskKey)) {
        // The mask belongs to a scene; alone it tells nothing of the field.
        if (!field.Geometry)
            Refuse(MaskKey, Quoted(MaskKey) + " is given without " + Quoted(SceneKey));
        contents.Mask = MaskOf(json[MaskKey]);
    }
    // Read before the digest, whose check looks at contents.Nodes. A count without a digest is
    // accepted.
    if (json.contains(NodesKey))
        contents.Nodes = IntNumber(json[NodesKey], NodesKey, 0);
    if (json.contains(DigestKey)) {
        // A digest is only ever written with its count; alone it is no file of ours.
        if (!contents.Nodes)
            Refuse(DigestKey, Quoted(DigestKey) + " is given without " + Quoted(NodesKey));
        contents.PositionsDigest = DigestOf(json[DigestKey], DigestKey);
    }
    return contents;
}

// A failure to read carries an empty key and the error number, whereas a failure to parse names
// the key at fault.
TruthFileContents ReadFieldTruthFile(const std::string& path)
{
    return ParseFieldTruth(ReadBoundedFile(path, "truth file", MaxFileBytes, [](const std::string& message, int error) {
        throw TruthFileError("", message, error);
    }));
}
