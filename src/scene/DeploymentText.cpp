/*
 * Converts a deployment between its text and the Deployment struct. ParseDeployment splits the
 * text at its colons, chooses the form by the first field and the number of fields, and has
 * Bounded or ClusterCount check each number. Faults end in Refuse, which throws with the whole
 * text quoted. DeploymentText goes the other way, and its output for values within the limits
 * parses back to the same deployment. Numbers go through from_chars and to_chars, so the locale
 * has no influence.
 */
#include "scene/DeploymentText.h"

#include "model/QuotedExcerpt.h"
#include "scene/SceneFileError.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view Forms = "uniform, grid:SPACING[:JITTER], clusters:K:SIGMA or gradient:RATIO";

// Marked noreturn because Bounded, ClusterCount and ParseDeployment rely on it to end the call.
[[noreturn]] void Refuse(std::string_view text, const std::string& fault)
{
    throw SceneFileError("deployment", QuotedExcerpt(text) + " is not a deployment: " + fault);
}

// Empty fields are kept: "grid:" gives "grid" and "", and an empty text gives one empty field, so
// front() is valid on the result. The views point into the text, which must outlive them.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', start)) {
        fields.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

std::optional<double> Decimal(std::string_view field)
{
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12px". It also reads "inf" and "nan", which isfinite turns away.
    if (field.empty() || error != std::errc{} || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A number of the text, above `low` (or from it, when `lowIncluded`) and at most `high`.
double Bounded(std::string_view text, std::string_view field, const std::string& name, double low, bool lowIncluded,
               double high)
{
    const std::optional<double> value = Decimal(field);
    // With low 0, a spacing of "0" is refused because the bound is excluded, while a jitter of "0"
    // passes.
    if (!value || *value < low || (!lowIncluded && *value == low) || *value > high) {
        std::string bounds = lowIncluded ? "from " : "above ";
        char lowText[32];
        char highText[32];
        // Fixed notation shows a limit as 1000000, where the shortest form would be 1e+06.
        bounds.append(lowText, std::to_chars(lowText, lowText + sizeof lowText, low, std::chars_format::fixed).ptr);
        bounds += lowIncluded ? " to " : " and at most ";
        bounds.append(highText, std::to_chars(highText, highText + sizeof highText, high, std::chars_format::fixed).ptr);
        Refuse(text, "the " + name + " must be a number " + bounds + ", not " + QuotedExcerpt(field));
    }
    return *value;
}

int ClusterCount(std::string_view text, std::string_view field)
{
    int count = 0;
    // Reads a whole number only: "2.5" stops at the point and fails the end check, and a value too
    // big for an int comes back as an error.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), count);
    if (field.empty() || error != std::errc{} || end != field.data() + field.size() || count < 1 ||
        count > DeploymentLimits::MaxClusters)
        Refuse(text, "the cluster count must be a whole number from 1 to " +
                         std::to_string(DeploymentLimits::MaxClusters) + ", not " + QuotedExcerpt(field));
    return count;
}

std::string Shortest(double value)
{
    char digits[32];
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

Deployment ParseDeployment(std::string_view text)
{
    const std::vector<std::string_view> fields = Fields(text);
    const std::string_view rule = fields.front();
    Deployment deployment;
    // A known rule with the wrong number of fields, such as "uniform:3" or "clusters:8", matches
    // no branch and reaches the final Refuse.
    if (rule == "uniform" && fields.size() == 1)
        return deployment;
    if (rule == "grid" && (fields.size() == 2 || fields.size() == 3)) {
        deployment.Rule = Deployment::Kind::Grid;
        deployment.Spacing = Bounded(text, fields[1], "grid's spacing", 0, false, DeploymentLimits::MaxSpacing);
        // Without a third field the jitter keeps the struct's default.
        if (fields.size() == 3)
            deployment.Jitter = Bounded(text, fields[2], "grid's jitter", 0, true, 1);
        return deployment;
    }
    if (rule == "clusters" && fields.size() == 3) {
        deployment.Rule = Deployment::Kind::Clusters;
        deployment.Clusters = ClusterCount(text, fields[1]);
        deployment.Sigma = Bounded(text, fields[2], "clusters' sigma", 0, false, DeploymentLimits::MaxSigma);
        return deployment;
    }
    if (rule == "gradient" && fields.size() == 2) {
        deployment.Rule = Deployment::Kind::Gradient;
        deployment.Ratio =
            Bounded(text, fields[1], "gradient's ratio", DeploymentLimits::MinRatio, true, DeploymentLimits::MaxRatio);
        return deployment;
    }
    Refuse(text, "it must be " + std::string(Forms));
}

std::string DeploymentText(const Deployment& deployment)
{
    switch (deployment.Rule) {
    case Deployment::Kind::Grid:
        // The jitter is written even when it is zero, so "grid:12" comes back as "grid:12:0".
        return "grid:" + Shortest(deployment.Spacing) + ':' + Shortest(deployment.Jitter);
    case Deployment::Kind::Clusters:
        return "clusters:" + std::to_string(deployment.Clusters) + ':' + Shortest(deployment.Sigma);
    case Deployment::Kind::Gradient:
        return "gradient:" + Shortest(deployment.Ratio);
    case Deployment::Kind::Uniform:
        break;
    }
    return "uniform";
}
