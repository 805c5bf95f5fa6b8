/*
 * Finds the first setting in which two sweep records differ and returns its label with both values
 * as text. A fixed table pairs each label with a function that renders that setting from a record,
 * and the plan comparison walks the table in order until two texts are unequal. Two settings are
 * therefore equal when their texts are, so a renderer has to show whatever should count as a
 * difference. The sweep comparison looks at the shards only when the plans agree.
 */
#include "sweep/PlanDifference.h"

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <system_error>

namespace {

// The shortest text that reads back as the same double.
std::string Exact(double value)
{
    // to_chars writes no terminating null, so the string is built from the range up to `end`. The
    // shortest form of a double takes at most 24 characters, which fits.
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? std::string(text.data(), end) : std::string("?");
}

std::string DegreesText(const std::vector<double>& degrees)
{
    std::string text;
    for (const double degree : degrees)
        text += (text.empty() ? "" : ",") + Exact(degree);
    return text;
}

struct Aspect {
    const char* Option;
    std::function<std::string(const SweepRecord&)> Text;
};

// In the order a reader would look for them; the texts are compared, and
// Exact() makes the degrees' and the range's texts as exact as the doubles.
std::string DetectorsText(const std::vector<std::string>& detectors)
{
    // List order counts here: the same detectors chosen in another order give another text.
    std::string text;
    for (const std::string& detector : detectors)
        text += (text.empty() ? "" : ",") + detector;
    return text.empty() ? std::string("not given") : text;
}

std::string ModelsText(const std::map<std::string, std::string>& models)
{
    // The map iterates by name, so equal maps give equal texts whatever order they were filled in.
    std::string text;
    for (const auto& [name, digest] : models)
        text += (text.empty() ? "" : ",") + name + " " + digest;
    return text.empty() ? std::string("none") : text;
}

const std::array<Aspect, 16>& PlanAspects()
{
    // Built once, on the first call. The declared size must match the entries: a spare slot would
    // hold a null Option and an empty function, which throws when called.
    static const std::array<Aspect, 16> aspects{{
        {"the program version", [](const SweepRecord& r) { return r.Version; }},
        {"--degrees", [](const SweepRecord& r) { return DegreesText(r.Plan.Degrees); }},
        {"--seeds", [](const SweepRecord& r) { return std::to_string(r.Plan.Seeds); }},
        {"--nodes", [](const SweepRecord& r) { return std::to_string(r.Plan.Nodes); }},
        {"--holes", [](const SweepRecord& r) { return std::to_string(r.Plan.Holes); }},
        {"--range", [](const SweepRecord& r) { return Exact(r.Plan.Range); }},
        {"--centres", [](const SweepRecord& r) { return std::to_string(r.Plan.Centres); }},
        {"--marks", [](const SweepRecord& r) { return std::string(MarksName(r.Plan.Marks)); }},
        {"--detectors", [](const SweepRecord& r) { return DetectorsText(r.Plan.Detectors); }},
        {"--detectors (their model files' digests)", [](const SweepRecord& r) { return ModelsText(r.Plan.DetectorModels); }},
        {"--links", [](const SweepRecord& r) { return LinkModelText(r.Plan.Links); }},
        {"--link-seed", [](const SweepRecord& r) { return std::to_string(r.Plan.Links.Seed); }},
        {"--scene", [](const SweepRecord& r) { return SweepSceneText(r.Plan.Field); }},
        {"--mask (its pixels' digest)", [](const SweepRecord& r) { return SweepMaskText(r.Plan.Field); }},
        {"--borders", [](const SweepRecord& r) { return std::string(r.Plan.Borders ? "given" : "not given"); }},
        {"the number of shards (N of --shard K/N)", [](const SweepRecord& r) { return std::to_string(r.ShardCount); }},
    }};
    return aspects;
}

}  // namespace

std::optional<PlanDifference> DifferenceOfPlans(const SweepRecord& first, const SweepRecord& second)
{
    // With seeds 20 against 30 and different node counts too, the result is "--seeds", "20", "30";
    // the nodes are not reached.
    for (const Aspect& aspect : PlanAspects()) {
        std::string a = aspect.Text(first);
        std::string b = aspect.Text(second);
        if (a != b)
            return PlanDifference{aspect.Option, std::move(a), std::move(b)};
    }
    return std::nullopt;
}

std::optional<PlanDifference> DifferenceOfSweeps(const SweepRecord& first, const SweepRecord& second)
{
    if (std::optional<PlanDifference> difference = DifferenceOfPlans(first, second))
        return difference;
    // A partial record differs from one that is not, even when both list the same shards.
    if (first.Shards != second.Shards || first.Partial != second.Partial)
        return PlanDifference{"--shard", ShardsText(first), ShardsText(second)};
    return std::nullopt;
}
