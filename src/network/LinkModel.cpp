/*
 * Reads a link model from colon-separated text, writes it back as text and works out how far its
 * links can reach. The first field picks the model, and the models with parameters each have a
 * function that checks the field count, parses the numbers and refuses values out of bounds. The
 * log-normal limit is tested on the same exponent that later scales the range. Range regions play
 * no part in the text and enter only when the reach is computed.
 */
#include "network/LinkModel.h"

#include "model/QuotedExcerpt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Q⁻¹(1e-6): the standard normal tail falls to LogNormalCut this many deviations out.
constexpr double CutDeviations = 4.753424308822899;

// Splits at each colon and keeps empty fields: "qudg:0.7:" gives three, the last one empty. Even
// an empty text gives one field, which lets the caller look at fields[0] unchecked. The fields are
// views and last only as long as the text does.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = text.find(':', from);
        fields.push_back(text.substr(from, colon - from));
        if (colon == std::string_view::npos)
            return fields;
        from = colon + 1;
    }
}

// The whole field must be the number: blanks, a leading + or trailing characters are refused.
// from_chars also reads inf and nan, which isfinite turns away, so the bound checks that follow
// see finite values.
double Number(std::string_view field, const std::string& what)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        throw LinkModelError(what + " must be a number, not " + QuotedExcerpt(field));
    return value;
}

// Gives the fewest digits that read back as the same double, so a written model parses to equal
// parameters.
std::string Shortest(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

std::string FiveDigits(double value)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 5);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// The power of ten of the log-normal reach in ranges: Q⁻¹(cut) · SIGMA / (10 · ETA).
double ReachExponent(const LinkModel& model) { return CutDeviations * model.Sigma / (10.0 * model.Eta); }

// Compared as powers of ten, so that a reach too far for a double is refused too.
void RefuseFarReach(const LinkModel& model)
{
    // For SIGMA 20 and ETA 3 the exponent is 4.7534 · 20 / 30 = 3.17, above log10(1000) = 3, so
    // the model is refused with 6.6667 against 6.3112. The negated test also refuses an exponent
    // that overflowed.
    if (!(ReachExponent(model) <= std::log10(MostLogNormalReach)))
        throw LinkModelError("log-normal shadowing reaches at most " + Shortest(MostLogNormalReach) +
                             " ranges: SIGMA / ETA must be at most " + MostSigmaPerEta + ", not " +
                             FiveDigits(model.Sigma / model.Eta));
}

LinkModel QuasiUnitDisk(const std::vector<std::string_view>& fields)
{
    if (fields.size() < 2 || fields.size() > 3)
        throw LinkModelError("a quasi unit disk is qudg:ALPHA or qudg:ALPHA:P or qudg:ALPHA:linear");
    LinkModel model;
    model.Model = LinkModel::Kind::QuasiUnitDisk;
    model.Alpha = Number(fields[1], "the quasi unit disk's ALPHA");
    if (!(model.Alpha > 0.0 && model.Alpha <= 1.0))
        throw LinkModelError("the quasi unit disk's ALPHA must lie in (0, 1], not " + Shortest(model.Alpha));
    if (fields.size() == 3) {
        // Tested before Number, which would refuse the word. An absent GreyChance stands for the
        // linear fall; with only two fields the default of 0.5 stays.
        if (fields[2] == "linear") {
            model.GreyChance.reset();
        } else {
            model.GreyChance = Number(fields[2], "the quasi unit disk's P");
            if (!(*model.GreyChance >= 0.0 && *model.GreyChance <= 1.0))
                throw LinkModelError("the quasi unit disk's P must lie in [0, 1], not " + Shortest(*model.GreyChance));
        }
    }
    return model;
}

LinkModel LogNormal(const std::vector<std::string_view>& fields)
{
    if (fields.size() < 2 || fields.size() > 3)
        throw LinkModelError("log-normal shadowing is lognormal:SIGMA or lognormal:SIGMA:ETA");
    LinkModel model;
    model.Model = LinkModel::Kind::LogNormal;
    model.Sigma = Number(fields[1], "the log-normal SIGMA");
    if (!(model.Sigma > 0.0))
        throw LinkModelError("the log-normal SIGMA must be positive, not " + Shortest(model.Sigma));
    if (fields.size() == 3) {
        model.Eta = Number(fields[2], "the log-normal ETA");
        if (!(model.Eta > 0.0))
            throw LinkModelError("the log-normal ETA must be positive, not " + Shortest(model.Eta));
    }
    // Runs once ETA is settled, since the bound is on the quotient: lognormal:20 is refused at the
    // default ETA of 3, but lognormal:20:4 passes.
    RefuseFarReach(model);
    return model;
}

LinkModel UnevenRadios(const std::vector<std::string_view>& fields)
{
    if (fields.size() != 2)
        throw LinkModelError("uneven radios are ranges:SPREAD");
    LinkModel model;
    model.Model = LinkModel::Kind::Ranges;
    model.Spread = Number(fields[1], "the uneven radios' SPREAD");
    if (!(model.Spread >= 0.0 && model.Spread < 1.0))
        throw LinkModelError("the uneven radios' SPREAD must lie in [0, 1), not " + Shortest(model.Spread));
    return model;
}

// The largest factor a node's range is scaled by: a node in no region keeps its range.
double LargestRegionFactor(const LinkModel& model)
{
    double largest = 1.0;
    for (const RangeRegion& region : model.RangeRegions)
        largest = std::max(largest, region.Factor);
    return largest;
}

}  // namespace

LinkModel ParseLinkModel(const std::string& text)
{
    const std::vector<std::string_view> fields = Fields(text);
    if (fields[0] == "udg") {
        if (fields.size() != 1)
            throw LinkModelError("the unit disk \"udg\" takes no parameters");
        return {};
    }
    if (fields[0] == "qudg")
        return QuasiUnitDisk(fields);
    if (fields[0] == "lognormal")
        return LogNormal(fields);
    if (fields[0] == "ranges")
        return UnevenRadios(fields);
    throw LinkModelError("unknown link model " + QuotedExcerpt(text) +
                         ": the models are udg, qudg:ALPHA[:P|linear], lognormal:SIGMA[:ETA] and ranges:SPREAD");
}

std::string LinkModelText(const LinkModel& model)
{
    switch (model.Model) {
    case LinkModel::Kind::QuasiUnitDisk:
        return "qudg:" + Shortest(model.Alpha) + ":" + (model.GreyChance ? Shortest(*model.GreyChance) : std::string("linear"));
    case LinkModel::Kind::LogNormal:
        return "lognormal:" + Shortest(model.Sigma) + ":" + Shortest(model.Eta);
    case LinkModel::Kind::Ranges:
        return "ranges:" + Shortest(model.Spread);
    case LinkModel::Kind::UnitDisk:
        break;
    }
    return "udg";
}

double PairReach(const LinkModel& model, double pairRange)
{
    if (model.Model != LinkModel::Kind::LogNormal)
        return pairRange;
    // Setting the log-normal chance to the cut and solving for the distance gives this power of
    // ten. With Sigma 6 and Eta 3 the exponent is 0.951, a reach of about 8.93 ranges.
    return pairRange * std::pow(10.0, ReachExponent(model));
}

// An upper bound over all nodes: ranges:0.3 at range 10 with a region of factor 2 gives 10 · 1.3 ·
// 2 = 26.
double LinkReach(const LinkModel& model, double range)
{
    const double spread = model.Model == LinkModel::Kind::Ranges ? 1.0 + model.Spread : 1.0;
    return PairReach(model, range * spread * LargestRegionFactor(model));
}
