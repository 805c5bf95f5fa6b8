/*
 * Turns the record of a sweep into JSON and back, and works out from it which jobs a folder holds.
 * Reading goes from ReadSweepRecord through RecordOf, which checks the keys, the format and the
 * shards, and PlanOf, which fills the plan with one reader per option. Those helpers throw
 * std::invalid_argument, which ReadSweepRecord rethrows, like the JSON library's own errors, as a
 * std::runtime_error that starts with the file's name. WriteSweepRecord leaves out several options
 * at their plain setting and the readers take an absent key as that setting, so writer and readers
 * must change together.
 */
#include "sweep/SweepRecord.h"

#include "model/QuotedExcerpt.h"
#include "scene/BuiltInScenes.h"
#include "scene/SceneFile.h"
#include "scene/SceneFileError.h"
#include "truth/FieldTruthFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <memory>
#include <climits>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

// Raised when the layout of the record changes, so that an older program
// refuses a newer record instead of misreading it.
constexpr int RecordFormat = 1;

// A program's version as it writes it ("0.5.0"): printable and short, since
// a resume or a merge quotes it when it differs.
bool IsVersionText(const std::string& text)
{
    // Bytes above ASCII fail too: where char is signed they are negative and miss the lower bound,
    // where it is unsigned they miss the upper one.
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Every key that WriteSweepRecord and WriteScene write has to be listed here, since RecordOf
// refuses all others: an option written without its key in this list would make the program refuse
// its own records.
const char* const Keys[] = {"sweep_plan", "version", "degrees", "seeds", "nodes", "holes", "range",
                            "centres", "marks", "detectors", "detector_models", "links", "link_seed", "scene", "mask", "borders", "shard_count",
                            "shards", "partial"};

// Looks the key up with find because operator[] on a const Json has undefined behaviour when the
// key is missing. The reference points into the record and is good only as long as the record
// lives.
const Json& Member(const Json& record, const char* key)
{
    const auto found = record.find(key);
    if (found == record.end())
        throw std::invalid_argument(std::string("no \"") + key + "\"");
    return *found;
}

// Both bounds are inclusive. Only a JSON integer counts, so 3.0 is refused just like "3". The most
// must not be negative, since it is cast to unsigned for the comparison below.
long long Whole(const Json& value, const std::string& what, long long least, long long most)
{
    if (!value.is_number_integer())
        throw std::invalid_argument(what + " is not a whole number");
    // The parser keeps non-negative integers as unsigned 64-bit numbers, which can exceed long
    // long: 18446744073709551615 converted straight away would become -1. Such a value is caught
    // here, before any conversion.
    const bool above = value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(most);
    const long long number = above ? most : value.get<std::int64_t>();
    if (above || number < least || number > most)
        throw std::invalid_argument(what + " is not between " + std::to_string(least) + " and " + std::to_string(most));
    return number;
}

// The bounds are ints, so the narrowing cast cannot change a number that Whole let through.
int WholeMember(const Json& record, const char* key, int least, int most)
{
    return static_cast<int>(Whole(Member(record, key), std::string("\"") + key + "\"", least, most));
}

double Positive(const Json& value, const std::string& what)
{
    // The type is tested first because get<double> on a string would throw the library's own type
    // error, without the name of the value. Zero is refused along with negative numbers.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || !(value.get<double>() > 0))
        throw std::invalid_argument(what + " is not a positive number");
    return value.get<double>();
}

std::vector<double> Degrees(const Json& record)
{
    const Json& list = Member(record, "degrees");
    if (!list.is_array() || list.empty())
        throw std::invalid_argument("\"degrees\" is not a list of degrees");
    // Bounds the list by itself before it is copied; PlanOf then bounds its product with the
    // seeds.
    if (list.size() > static_cast<std::size_t>(MostSweepNetworks))
        throw std::invalid_argument("more than " + std::to_string(MostSweepNetworks) + " degrees");
    std::vector<double> degrees;
    for (const Json& degree : list)
        degrees.push_back(Positive(degree, "a degree"));
    return degrees;
}

// A value that is not a string equals neither name, so it ends in the same error as an unknown
// name.
MarkMode Marks(const Json& record)
{
    const Json& marks = Member(record, "marks");
    if (marks == MarksName(MarkMode::Accumulate))
        return MarkMode::Accumulate;
    if (marks == MarksName(MarkMode::PerCentre))
        return MarkMode::PerCentre;
    throw std::invalid_argument("\"marks\" is neither \"accumulate\" nor \"per-centre\"");
}

// Absent for a sweep of the Run alone, whose table has no detector column.
std::vector<std::string> Detectors(const Json& record)
{
    const auto found = record.find("detectors");
    if (found == record.end())
        return {};
    if (!found->is_array() || found->empty())
        throw std::invalid_argument("\"detectors\" is not a list of detectors");
    std::vector<std::string> detectors;
    for (const Json& detector : *found) {
        if (!detector.is_string() || detector.get<std::string>().empty())
            throw std::invalid_argument("\"detectors\" holds something that is not a detector's name");
        // A name may stand only once: jobs refer to a detector by its position in this list, and
        // DetectorModels looks models up by name.
        if (std::find(detectors.begin(), detectors.end(), detector.get<std::string>()) != detectors.end())
            throw std::invalid_argument("\"detectors\" names " + detector.get<std::string>() + " twice");
        detectors.push_back(detector.get<std::string>());
    }
    return detectors;
}

// Absent without a detector that reads a model file.
std::map<std::string, std::string> DetectorModels(const Json& record, const std::vector<std::string>& detectors)
{
    const auto found = record.find("detector_models");
    if (found == record.end())
        return {};
    if (!found->is_object() || found->empty())
        throw std::invalid_argument("\"detector_models\" is not an object of the detectors' model digests");
    std::map<std::string, std::string> models;
    for (const auto& [name, digest] : found->items()) {
        if (std::find(detectors.begin(), detectors.end(), name) == detectors.end())
            throw std::invalid_argument("\"detector_models\" names " + name + ", which \"detectors\" does not");
        // The digest stays text here, so its form is checked by hand: exactly 16 characters, and
        // uppercase digits are refused.
        const bool hex = digest.is_string() && digest.get<std::string>().size() == 16 &&
                         digest.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!hex)
            throw std::invalid_argument("\"detector_models\" has a digest for " + name +
                                        " that is not 16 lowercase hexadecimal digits");
        models[name] = digest.get<std::string>();
    }
    return models;
}

// Absent for the unit disk: a record without it is one.
LinkModel Links(const Json& record)
{
    const auto found = record.find("links");
    if (found == record.end()) {
        // A seed alone would otherwise be dropped silently and the sweep taken for one on the unit
        // disk.
        if (record.contains("link_seed"))
            throw std::invalid_argument("\"link_seed\" without \"links\"");
        return {};
    }
    if (!found->is_string())
        throw std::invalid_argument("\"links\" is not a link model");
    LinkModel links;
    try {
        links = ParseLinkModel(found->get<std::string>());
    } catch (const LinkModelError& error) {
        throw std::invalid_argument(std::string("\"links\": ") + error.what());
    }
    const auto seed = record.find("link_seed");
    // A non-negative integer is parsed as unsigned, so this one test refuses -1, 1.5 and "1".
    // Whole is not used because it returns a long long, and the seed may take the full unsigned
    // 64-bit range.
    if (seed == record.end() || !seed->is_number_unsigned())
        throw std::invalid_argument("\"link_seed\" is not a whole number from 0 up");
    links.Seed = seed->get<std::uint64_t>();
    return links;
}

// Refuses "circles" by name, whatever the list of built-in scenes holds.
bool IsScalingScene(const std::string& name)
{
    const auto names = BuiltInSceneNames();
    return name != "circles" && std::find(names.begin(), names.end(), name) != names.end();
}

// Builds a mask that only refers to its file: the path and digest come from the record, the size
// from the scene, and the file itself is not opened. A null result means the scene has no mask.
std::shared_ptr<const SceneMask> MaskReference(const Json& record, const Scene& scene)
{
    const auto found = record.find("mask");
    if (found == record.end())
        return nullptr;
    const auto path = found->find("path");
    const auto digest = found->find("xxh3_64");
    // The two find calls above may run on something other than an object, where they just give
    // end(), so the type can be tested here together with the members. The size of 2 refuses extra
    // members.
    if (!found->is_object() || found->size() != 2 || path == found->end() || !path->is_string() ||
        digest == found->end() || !digest->is_string())
        throw std::invalid_argument("\"mask\" is not a mask's path and digest");
    const std::string& digits = digest->get_ref<const std::string&>();
    auto mask = std::make_shared<SceneMask>();
    mask->Width = scene.Width;
    mask->Height = scene.Height;
    mask->Path = path->get<std::string>();
    // from_chars alone would accept uppercase digits and stop quietly at a stray character, so
    // length and alphabet are tested first. Sixteen hexadecimal digits fill 64 bits exactly, so
    // the value cannot overflow: "00000000000000ff" gives 255.
    if (digits.size() != 16 || digits.find_first_not_of("0123456789abcdef") != std::string::npos ||
        std::from_chars(digits.data(), digits.data() + digits.size(), mask->Digest, 16).ec != std::errc{})
        throw std::invalid_argument("\"mask\" has a digest that is not 16 lowercase hexadecimal digits");
    return mask;
}

// Absent for the plain field: a record without it was made before scenes.
SweepScene SceneOf(const Json& record)
{
    const auto found = record.find("scene");
    if (found == record.end()) {
        if (record.contains("mask"))
            throw std::invalid_argument("\"mask\" without \"scene\"");
        return {};
    }
    SweepScene scene;
    if (found->is_string()) {
        scene.Name = found->get<std::string>();
        if (!IsScalingScene(scene.Name))
            throw std::invalid_argument("\"scene\" names no built-in scene: " + QuotedExcerpt(scene.Name));
        if (record.contains("mask"))
            throw std::invalid_argument("\"mask\" with a built-in scene");
        return scene;
    }
    if (!found->is_object())
        throw std::invalid_argument("\"scene\" is neither a built-in scene's name nor a scene");
    try {
        // The object is turned back into text so that ParseScene applies the same rules as to a
        // scene file.
        scene.Fixed = ParseScene(found->dump());
    } catch (const SceneFileError& error) {
        throw std::invalid_argument(std::string("\"scene\": ") + error.what());
    }
    // Must follow the parse, since the mask takes its width and height from the parsed scene. The
    // mask is a key of the record beside the scene, not part of it.
    scene.Fixed->Mask = MaskReference(record, *scene.Fixed);
    return scene;
}

// Writes no key when neither Name nor Fixed is set, which SceneOf reads back as the plain field.
void WriteScene(Json& json, const SweepScene& scene)
{
    if (!scene.Name.empty())
        json["scene"] = scene.Name;
    if (!scene.Fixed)
        return;
    // The scene's text is parsed so that it nests as an object; assigned as a string it would be
    // read back as a built-in scene's name.
    json["scene"] = Json::parse(SceneText(*scene.Fixed));
    if (const auto& mask = scene.Fixed->Mask)
        json["mask"] = Json{{"path", mask->Path}, {"xxh3_64", PositionsDigestText(mask->Digest)}};
}

// Absent for a sweep that does not score by border: a record without it was
// made before the border columns, or without them.
bool Borders(const Json& record)
{
    const auto found = record.find("borders");
    if (found == record.end())
        return false;
    // An explicit false is accepted too, though WriteSweepRecord writes the key only when it is
    // true.
    if (!found->is_boolean())
        throw std::invalid_argument("\"borders\" is neither true nor false");
    return found->get<bool>();
}

// The order matters twice: the seeds are checked against the number of degrees, and the detector
// models against the detectors. Plan.Shard is not touched, as the shards belong to the record.
SweepPlan PlanOf(const Json& record)
{
    SweepPlan plan;
    plan.Degrees = Degrees(record);
    plan.Seeds = WholeMember(record, "seeds", 1, INT_MAX);
    // Multiplied as long long because seeds alone may reach INT_MAX: 3 degrees with 2147483647
    // seeds make 6442450941, which an int cannot hold.
    if (static_cast<long long>(plan.Degrees.size()) * plan.Seeds > MostSweepNetworks)
        throw std::invalid_argument("a grid of more than " + std::to_string(MostSweepNetworks) + " networks");
    plan.Nodes = WholeMember(record, "nodes", 2, INT_MAX);
    plan.Holes = WholeMember(record, "holes", 0, INT_MAX);
    plan.Range = Positive(Member(record, "range"), "\"range\"");
    plan.Centres = WholeMember(record, "centres", 0, INT_MAX);
    plan.Marks = Marks(record);
    plan.Detectors = Detectors(record);
    plan.DetectorModels = DetectorModels(record, plan.Detectors);
    plan.Links = Links(record);
    plan.Field = SceneOf(record);
    plan.Borders = Borders(record);
    return plan;
}

// A sweep holds one shard; a partial merge some, never all (a whole merge is 1/1).
void CheckShards(const SweepRecord& record)
{
    // With a shard_count of 4, [2] passes as a sweep and [1, 3] as a partial merge; [1, 3] without
    // partial fails, and so does [1, 2, 3, 4] with it.
    if (record.Shards.empty() || (!record.Partial && record.Shards.size() != 1) ||
        (record.Partial && record.Shards.size() >= static_cast<std::size_t>(record.ShardCount)))
        throw std::invalid_argument("\"shards\" does not fit \"shard_count\" and \"partial\"");
    for (std::size_t k = 1; k < record.Shards.size(); ++k)
        if (record.Shards[k] <= record.Shards[k - 1])
            throw std::invalid_argument("\"shards\" is not ascending");
}

SweepRecord RecordOf(const Json& json)
{
    if (!json.is_object())
        throw std::invalid_argument("not a JSON object");
    // Runs before the format is compared, so a record with a new key is refused for that key
    // whatever its format says.
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        if (std::find_if(std::begin(Keys), std::end(Keys), [&](const char* known) { return key == known; }) == std::end(Keys))
            throw std::invalid_argument("an unknown key " + QuotedExcerpt(key));
    }
    if (Member(json, "sweep_plan") != RecordFormat)
        throw std::invalid_argument("a plan record of another format than " + std::to_string(RecordFormat));
    SweepRecord record;
    record.Plan = PlanOf(json);
    const Json& version = Member(json, "version");
    if (!version.is_string() || !IsVersionText(version.get<std::string>()))
        throw std::invalid_argument("\"version\" is not a version" +
                                    (version.is_string() ? ": " + QuotedExcerpt(version.get<std::string>()) : ""));
    record.Version = version.get<std::string>();
    // Read before the shards because it is the upper bound of each of them.
    record.ShardCount = WholeMember(json, "shard_count", 1, static_cast<int>(MostSweepNetworks));
    const Json& shards = Member(json, "shards");
    if (!shards.is_array())
        throw std::invalid_argument("\"shards\" is not a list");
    // A new record starts with shard 1 in its list; without the clear, a stored [2] would be read
    // as 1 and 2.
    record.Shards.clear();
    for (const Json& shard : shards)
        record.Shards.push_back(static_cast<int>(Whole(shard, "a shard", 1, record.ShardCount)));
    const Json& partial = Member(json, "partial");
    if (!partial.is_boolean())
        throw std::invalid_argument("\"partial\" is neither true nor false");
    record.Partial = partial.get<bool>();
    CheckShards(record);
    return record;
}

}  // namespace

// Moves the shard out of the plan into the record: shard 2 of 4 becomes ShardCount 4 and Shards
// {2}, and the plan's own shard is reset. Partial keeps its default of false.
SweepRecord RecordOfSweep(const SweepPlan& plan, std::string version)
{
    SweepRecord record;
    record.Plan = plan;
    record.Plan.Shard = {};
    record.Version = std::move(version);
    record.ShardCount = plan.Shard.Count;
    record.Shards = {plan.Shard.Index};
    return record;
}

// Puts back what RecordOfSweep took out. It does not check that the record holds the shard, so
// callers pass one from Shards.
SweepPlan ShardPlan(const SweepRecord& record, int shard)
{
    SweepPlan plan = record.Plan;
    plan.Shard = {shard, record.ShardCount};
    return plan;
}

std::vector<SweepJob> RecordJobs(const SweepRecord& record)
{
    std::vector<SweepJob> jobs;
    for (const int shard : record.Shards) {
        const std::vector<SweepJob> part = SweepJobs(ShardPlan(record, shard));
        jobs.insert(jobs.end(), part.begin(), part.end());
    }
    // The jobs were gathered shard by shard; sorting by grid index is what gives them grid order.
    std::sort(jobs.begin(), jobs.end(), [](const SweepJob& a, const SweepJob& b) { return a.Index < b.Index; });
    return jobs;
}

std::string ShardsText(const SweepRecord& record)
{
    // Partial decides the form even for a single shard: shard 3 of 4 reads "3/4" for a sweep but
    // "3 of 4" for a partial merge.
    if (!record.Partial && record.Shards.size() == 1)
        return std::to_string(record.Shards.front()) + "/" + std::to_string(record.ShardCount);
    std::string text;
    for (const int shard : record.Shards)
        text += (text.empty() ? "" : ", ") + std::to_string(shard);
    return text + " of " + std::to_string(record.ShardCount);
}

// The ordered JSON type keeps keys in the order they are assigned, so the order of these lines is
// the order in the file.
void WriteSweepRecord(std::ostream& out, const SweepRecord& record)
{
    const SweepPlan& plan = record.Plan;
    Json json;
    json["sweep_plan"] = RecordFormat;
    json["version"] = record.Version;
    json["degrees"] = plan.Degrees;
    json["seeds"] = plan.Seeds;
    json["nodes"] = plan.Nodes;
    json["holes"] = plan.Holes;
    json["range"] = plan.Range;
    json["centres"] = plan.Centres;
    json["marks"] = MarksName(plan.Marks);
    if (!plan.Detectors.empty())
        json["detectors"] = plan.Detectors;
    if (!plan.DetectorModels.empty())
        json["detector_models"] = plan.DetectorModels;
    // The seed is written only together with the model, as Links refuses one without the other.
    if (!plan.Links.IsUnitDisk()) {
        json["links"] = LinkModelText(plan.Links);
        json["link_seed"] = plan.Links.Seed;
    }
    WriteScene(json, plan.Field);
    if (plan.Borders)
        json["borders"] = true;
    json["shard_count"] = record.ShardCount;
    json["shards"] = record.Shards;
    json["partial"] = record.Partial;
    out << json.dump(2) << '\n';
}

SweepRecord ReadSweepRecord(std::istream& in, const std::string& name)
{
    try {
        // The library's exceptions do not derive from std::invalid_argument, so each kind has its
        // own handler, and both give the same form of message.
        return RecordOf(Json::parse(in));
    } catch (const Json::exception& error) {
        throw std::runtime_error(name + ": not a plan record: " + error.what());
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(name + ": not a plan record: " + error.what());
    }
}

// Marks compares against these very texts, so changing one makes records already written
// unreadable. Any value other than PerCentre is named "accumulate".
const char* MarksName(MarkMode marks) { return marks == MarkMode::PerCentre ? "per-centre" : "accumulate"; }
