/*
 * Turns a network's field truth into JSON and back, so that a later run can score against the
 * field a network was made in. Writing and reading use the same keys, so a key changed on one side
 * must change on the other. Failures on both paths become CommandErrors naming the file.
 */
#include "cli/FieldTruthFile.h"

#include "cli/CommandError.h"

#include <cerrno>
#include <cstring>
#include <fstream>

nlohmann::ordered_json FieldTruthJson(const FieldTruth& truth)
{
    // Made an array explicitly, so that a field without holes gives [] and not null.
    nlohmann::ordered_json holes = nlohmann::ordered_json::array();
    for (const CircularHole& hole : truth.Holes)
        holes.push_back({{"x", hole.CentreX}, {"y", hole.CentreY}, {"radius", hole.Radius}});
    nlohmann::ordered_json json;
    json["width"] = truth.Width;
    json["height"] = truth.Height;
    json["range"] = truth.Range;
    json["seed"] = truth.Seed;
    json["holes"] = std::move(holes);
    return json;
}

void WriteFieldTruthFile(const std::string& path, const FieldTruth& truth)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw CommandError(path, std::string("cannot create the truth file: ") + std::strerror(errno));
    file << FieldTruthJson(truth).dump(2) << '\n';
    // Closing flushes the buffer, so a write that fails only then is still caught by the test
    // below.
    file.close();
    if (!file)
        throw CommandError(path, "cannot write the truth file");
}

namespace {

// Every key is required, "holes" too, even if its array is empty; at() and get() throw on a
// missing or mistyped one, and the caller translates that.
FieldTruth FieldTruthOf(const nlohmann::json& json)
{
    FieldTruth truth;
    truth.Width = json.at("width").get<int>();
    truth.Height = json.at("height").get<int>();
    truth.Range = json.at("range").get<double>();
    truth.Seed = json.at("seed").get<std::uint64_t>();
    for (const nlohmann::json& hole : json.at("holes"))
        truth.Holes.push_back({hole.at("x").get<int>(), hole.at("y").get<int>(), hole.at("radius").get<int>()});
    return truth;
}

}  // namespace

FieldTruth ReadFieldTruthFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw CommandError(path, std::string("cannot open the truth file: ") + std::strerror(errno));
    FieldTruth truth;
    try {
        truth = FieldTruthOf(nlohmann::json::parse(file));
    } catch (const nlohmann::json::exception& error) {
        throw CommandError(path, std::string("not a truth file: ") + error.what());
    }
    // The negated comparison would also refuse a NaN range, which "Range <= 0" would let through.
    if (truth.Width < 1 || truth.Height < 1 || !(truth.Range > 0))
        throw CommandError(path, "not a truth file: the width, height and range must be positive");
    return truth;
}
