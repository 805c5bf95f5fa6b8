#include "detectors/HopProfileModel.h"

#include "model/QuotedExcerpt.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace {

constexpr std::size_t IndexOfFeature(std::string_view name)
{
    for (std::size_t i = 0; i < HopProfileFeatureNames.size(); ++i)
        if (HopProfileFeatureNames[i] == name)
            return i;
    return HopProfileFeatureNames.size();
}

// The feature the density terms multiply by, and the cut moves with.
constexpr std::size_t DensityIndex = IndexOfFeature("density");
static_assert(DensityIndex < HopProfileFeatureCount);

const std::string Heading = "tarvolen hop-profile model";
const std::string FirstLine = Heading + " " + std::to_string(HopProfileModel::Version);

// Longer than any line a model holds (a note of a few hundred characters),
// short enough that a line of garbage is refused at once.
constexpr std::size_t MostLineBytes = 4096;
constexpr std::size_t MostNoteBytes = MostLineBytes - 2;

std::string Number(double value)
{
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

std::string FeatureList()
{
    std::string list;
    for (const std::string_view name : HopProfileFeatureNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

std::vector<std::string_view> FieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            return fields;
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One key of the file: how its line is written, and how many fields follow the key.
struct KeyForm {
    std::string_view Key;
    std::string_view Form;
    std::size_t Fields;
};

constexpr std::array<KeyForm, 4> KeyForms{{
    {"hops", "hops 4", 1},
    {"intercept", "intercept NUMBER", 1},
    {"cut", "cut CUT DENSITY-CUT", 2},
    {"feature", "feature NAME WEIGHT DENSITY-WEIGHT", 3},
}};

// Reads a model's text line by line, remembering where each key was.
class ModelReader {
public:
    ModelReader(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    HopProfileModel Read()
    {
        if (text_.size() > MostHopProfileModelBytes)
            RefuseFile("not a hop-profile model: it is " + std::to_string(text_.size()) + " bytes, more than the " +
                       std::to_string(MostHopProfileModelBytes) + " a model may hold");
        if (text_.empty())
            RefuseFile("the file is empty; a hop-profile model's first line is \"" + FirstLine + "\"");
        std::size_t at = 0;
        while (at < text_.size()) {
            const std::size_t end = std::min(text_.find('\n', at), text_.size());
            ++line_;
            ReadLine(text_.substr(at, end - at));
            at = end + 1;
        }
        CheckComplete();
        return std::move(model_);
    }

private:
    [[noreturn]] void RefuseFile(const std::string& fault) const
    {
        throw HopProfileModelError(source_.empty() ? fault : std::string(source_) + ": " + fault);
    }
    [[noreturn]] void Refuse(const std::string& fault) const
    {
        RefuseFile("line " + std::to_string(line_) + ": " + fault);
    }

    void ReadLine(std::string_view line)
    {
        if (line.find('\0') != std::string_view::npos)
            Refuse("a NUL byte: a hop-profile model is text");
        if (line.size() > MostLineBytes)
            Refuse("the line is " + std::to_string(line.size()) + " bytes long, more than the " +
                   std::to_string(MostLineBytes) + " a line of a model may hold");
        // A file that went through an editor that ends lines with CR LF reads the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos)
            Refuse("a carriage return within the line");
        if (line_ == 1)
            return ReadFirstLine(line);
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            return;
        if (line[start] == '#')
            return ReadNote(line.substr(start + 1));
        const std::vector<std::string_view> fields = FieldsOf(line);
        const auto form = std::find_if(KeyForms.begin(), KeyForms.end(),
                                       [&](const KeyForm& f) { return f.Key == fields.front(); });
        if (form == KeyForms.end())
            Refuse(QuotedExcerpt(fields.front()) +
                   " is not a key of a hop-profile model; the keys are hops, intercept, cut and feature");
        if (fields.size() - 1 != form->Fields)
            Refuse("a line \"" + std::string(form->Form) + "\" has " + std::to_string(form->Fields) + " field" +
                   (form->Fields == 1 ? "" : "s") + " after " + std::string(form->Key) + ", not " +
                   std::to_string(fields.size() - 1));
        const std::span<const std::string_view> values(fields.begin() + 1, fields.end());
        if (form->Key == "hops")
            ReadHops(values[0]);
        else if (form->Key == "intercept")
            ReadIntercept(values[0]);
        else if (form->Key == "cut")
            ReadCut(values);
        else
            ReadFeature(values);
    }

    void ReadFirstLine(std::string_view line) const
    {
        if (line == FirstLine)
            return;
        const std::string prefix = Heading + " ";
        if (line.starts_with(prefix) && AllDigits(line.substr(prefix.size())))
            Refuse("version " + std::string(line.substr(prefix.size())) + " is not known: this Tarvolen reads version " +
                   std::to_string(HopProfileModel::Version));
        Refuse("the first line must be \"" + FirstLine + "\", not " + QuotedExcerpt(line));
    }

    void ReadNote(std::string_view note)
    {
        if (note.starts_with(' '))
            note.remove_prefix(1);
        // Every note read can be written again as "# " and the note.
        if (note.size() > MostNoteBytes)
            Refuse("the note is " + std::to_string(note.size()) + " bytes long, more than the " +
                   std::to_string(MostNoteBytes) + " a note may hold");
        model_.Notes.emplace_back(note);
    }

    // Remembers the line of a key, refusing it the second time.
    void Once(std::optional<std::size_t>& seen, const std::string& what)
    {
        if (seen)
            Refuse("a second " + what + " (the first is line " + std::to_string(*seen) + ")");
        seen = line_;
    }

    double NumberOf(std::string_view text) const
    {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range)
            Refuse(QuotedExcerpt(text) + " is beyond the range of a double");
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Refuse(QuotedExcerpt(text) + " is not a finite number");
        return value;
    }

    void ReadHops(std::string_view text)
    {
        Once(hops_, "hops line");
        if (text != std::to_string(HopProfileHops))
            Refuse("hops must be " + std::to_string(HopProfileHops) + ", the hops the features reach, not " +
                   QuotedExcerpt(text));
    }

    void ReadIntercept(std::string_view text)
    {
        Once(intercept_, "intercept line");
        model_.Intercept = NumberOf(text);
    }

    void ReadCut(std::span<const std::string_view> values)
    {
        Once(cut_, "cut line");
        model_.Cut = NumberOf(values[0]);
        model_.DensityCut = NumberOf(values[1]);
    }

    void ReadFeature(std::span<const std::string_view> values)
    {
        const std::size_t index = IndexOfFeature(values[0]);
        if (index == HopProfileFeatureCount)
            Refuse(QuotedExcerpt(values[0]) + " is not a hop-profile feature; the features are " + FeatureList());
        Once(features_[index], "feature line for \"" + std::string(values[0]) + "\"");
        model_.Weights[index] = NumberOf(values[1]);
        model_.DensityWeights[index] = NumberOf(values[2]);
    }

    void CheckComplete() const
    {
        const auto missing = [&](const std::string& what) {
            RefuseFile("the model ends at line " + std::to_string(line_) + " without " + what);
        };
        if (!hops_)
            missing("a hops line");
        if (!intercept_)
            missing("an intercept line");
        if (!cut_)
            missing("a cut line");
        std::string absent;
        std::size_t count = 0;
        for (std::size_t i = 0; i < HopProfileFeatureCount; ++i)
            if (!features_[i]) {
                absent += (absent.empty() ? "\"" : ", \"") + std::string(HopProfileFeatureNames[i]) + "\"";
                ++count;
            }
        if (count > 0)
            missing(count == 1 ? "a feature line for " + absent : "feature lines for " + absent);
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t line_ = 0;
    HopProfileModel model_;
    std::optional<std::size_t> hops_;
    std::optional<std::size_t> intercept_;
    std::optional<std::size_t> cut_;
    std::array<std::optional<std::size_t>, HopProfileFeatureCount> features_{};
};

}  // namespace

double HopProfileModel::Logit(const HopProfileRow& row) const
{
    const double density = row[DensityIndex];
    double z = Intercept;
    for (std::size_t i = 0; i < HopProfileFeatureCount; ++i)
        z += Weights[i] * row[i] + DensityWeights[i] * row[i] * density;
    for (const HopProfileTree& tree : Trees)
        z += tree.Of(row);
    return z;
}

double HopProfileModel::Score(const HopProfileRow& row) const
{
    const double over = Logit(row) - (Cut + DensityCut * row[DensityIndex]);
    if (over > 0.0) {
        // e^-over cannot overflow here, and the score stays below 1 even
        // where over is too small for 2e/(1+e) to round below it.
        const double e = std::exp(-over);
        return std::min(2.0 * e / (1.0 + e), std::nextafter(1.0, 0.0));
    }
    return 2.0 / (1.0 + std::exp(over));
}

HopProfileModel ReadHopProfileModel(std::string_view text, std::string_view source)
{
    return ModelReader(text, source).Read();
}

HopProfileModel LoadHopProfileModel(const std::filesystem::path& path)
{
    const std::string name = path.string();
    const auto refuse = [&](const std::string& fault, int systemError = 0) {
        throw HopProfileModelError(name + ": " + fault, systemError);
    };
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        refuse("cannot open the hop-profile model: it is a folder", EISDIR);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        refuse(std::string("cannot open the hop-profile model: ") + std::strerror(errno), errno);
    // One byte past the bound tells a file too long without reading the rest of it.
    std::string text(MostHopProfileModelBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad())
        refuse(std::string("cannot read the hop-profile model: ") + std::strerror(errno), errno);
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > MostHopProfileModelBytes)
        refuse("not a hop-profile model: it is larger than the " + std::to_string(MostHopProfileModelBytes) +
               " bytes a model may hold");
    return ReadHopProfileModel(text, name);
}

std::string HopProfileModelText(const HopProfileModel& model)
{
    const auto finite = [](double value, std::string_view what) {
        if (!std::isfinite(value))
            throw std::invalid_argument("a hop-profile model's " + std::string(what) + " must be finite to be written, not " +
                                        Number(value));
        return Number(value);
    };
    std::string text = FirstLine + "\n";
    for (const std::string& note : model.Notes) {
        if (note.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos || note.size() > MostNoteBytes)
            throw std::invalid_argument("a hop-profile model's note must be one line of at most " +
                                        std::to_string(MostNoteBytes) + " bytes to be written: " + QuotedExcerpt(note));
        text += note.empty() ? "#\n" : "# " + note + "\n";
    }
    text += "hops " + std::to_string(HopProfileHops) + "\n";
    text += "intercept " + finite(model.Intercept, "intercept") + "\n";
    text += "cut " + finite(model.Cut, "cut") + " " + finite(model.DensityCut, "density cut") + "\n";
    for (std::size_t i = 0; i < HopProfileFeatureCount; ++i) {
        const std::string name(HopProfileFeatureNames[i]);
        text += "feature " + name + " " + finite(model.Weights[i], name + " weight") + " " +
                finite(model.DensityWeights[i], name + " density weight") + "\n";
    }
    return text;
}
