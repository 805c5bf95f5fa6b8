// Fits the hop-profile model. The data: for every target degree of the
// plan and every seed FirstSeed .. FirstSeed + Seeds - 1, the network the
// sweep's calibration generates (the plain field with its round holes, or
// the plan's scene, under its link model), all its nodes. Each node gives
// its hop-profile row, made from the links alone as the detector makes it,
// and two labels from the exact geometric truth of the field it was
// generated in: T, on the α-boundary of radius the plan's range, and T+, T
// or within the range of the field's border (its edge, holes and obstacles).
// The logistic regression learns T from the rows; the cut is chosen for
// the F1 the score gives, recall on T and precision on T+.
#include "study/HopProfileFit.h"

#include "detectors/DetectorCatalogue.h"
#include "detectors/HopProfileForest.h"
#include "study/DegreeStepsText.h"
#include "study/DensityCutSearch.h"
#include "study/RidgeLogistic.h"
#include "study/SceneChoice.h"
#include "study/SweepPlanCheck.h"
#include "study/TrainingNetworks.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

// The columns of the regression: the row, then the row times its density.
constexpr std::size_t FitColumns = 2 * HopProfileFeatureCount;

// Rows of one network in a block at most: enough to keep the threads busy, few enough partial sums to keep.
constexpr std::size_t BlockRows = 4096;

// What a node is fitted to: 1 on the α-boundary (T), `nearLabel` beside it (in T+ only), 0 elsewhere.
double TargetOf(const TrainingNetwork& network, std::size_t i, double nearLabel)
{
    // T is asked first, so a node with both labels is fitted to 1. With a near label of 0.3 the
    // targets are 1 on T, 0.3 in T+ only and 0 elsewhere.
    if (network.InTruth[i] != 0)
        return 1.0;
    return network.InTruthPlus[i] != 0 ? nearLabel : 0.0;
}

// Hands the networks' nodes to the regression block by block. The doubled columns are worked out
// when a block is asked for, so they are never stored here for all the nodes at once. The networks
// are held by reference and must outlive this object.
class TrainingRows final : public LogisticRows {
public:
    TrainingRows(const std::vector<TrainingNetwork>& networks, double nearLabel)
        : networks_(networks), nearLabel_(nearLabel)
    {
        // A block never crosses from one network into the next, and an empty network gives none. A
        // network of 10000 rows is cut into 0..4096, 4096..8192 and 8192..10000, the end left out.
        // The cuts depend on the data alone, not on the number of threads.
        for (std::size_t n = 0; n < networks.size(); ++n)
            for (std::size_t start = 0; start < networks[n].Rows.size(); start += BlockRows)
                blocks_.push_back({n, start, std::min(networks[n].Rows.size(), start + BlockRows)});
    }

    std::size_t Columns() const override { return FitColumns; }
    std::size_t Blocks() const override { return blocks_.size(); }

    // Writes only to the caller's two buffers and reads shared data that does not change, so
    // threads with buffers of their own can fill different blocks at the same time. The columns
    // are laid out node after node, FitColumns values each.
    void Block(std::size_t block, std::vector<double>& columns, std::vector<double>& outcomes) const override
    {
        const Slice& slice = blocks_.at(block);
        const TrainingNetwork& network = networks_[slice.Network];
        columns.resize((slice.End - slice.Start) * FitColumns);
        outcomes.resize(slice.End - slice.Start);
        for (std::size_t i = slice.Start; i < slice.End; ++i) {
            const HopProfileRow& row = network.Rows[i];
            double* out = columns.data() + (i - slice.Start) * FitColumns;
            for (std::size_t f = 0; f < HopProfileFeatureCount; ++f) {
                out[f] = row[f];
                // The product lets a feature's weight change with density: its two columns
                // together add row[f] * (w + d * density) to the logit. For the density feature
                // itself this column is the density squared. ModelOf relies on this order of
                // columns.
                out[HopProfileFeatureCount + f] = row[f] * row[HopProfileDensityFeature];
            }
            outcomes[i - slice.Start] = TargetOf(network, i, nearLabel_);
        }
    }

private:
    struct Slice {
        std::size_t Network = 0;
        std::size_t Start = 0;
        std::size_t End = 0;
    };
    const std::vector<TrainingNetwork>& networks_;
    double nearLabel_;
    std::vector<Slice> blocks_;
};

// Runs before any network is generated, so a plan with a bad setting fails at once and not after
// the long part of the work.
void CheckFitPlan(const HopProfileFitPlan& plan)
{
    CheckSweepPlan(plan.Networks);
    // The finiteness test is needed beside the sign test: NaN is not <= 0, and infinity is
    // positive.
    if (!std::isfinite(plan.Ridge) || plan.Ridge <= 0)
        throw std::invalid_argument("the ridge must be a positive number");
    // Written as the negation of a range so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(plan.NearLabel >= 0.0 && plan.NearLabel <= 1.0))
        throw std::invalid_argument("the near label must be from 0 to 1");
    if (plan.Threads < 0)
        throw std::invalid_argument("the threads must be at least 0");
    CheckTreeBoosting(plan.Boosting);
    if (plan.TreeSample < 1)
        throw std::invalid_argument("the tree sample must be at least 1 (every node)");
    // The limit is tested by subtracting, since FirstSeed + last could itself wrap round. With 20
    // seeds, last is 19 and the greatest first seed accepted is 2^64 - 20, whose last seed is 2^64
    // - 1.
    const auto last = static_cast<std::uint64_t>(plan.Networks.Seeds - 1);
    if (plan.FirstSeed > std::numeric_limits<std::uint64_t>::max() - last)
        throw std::invalid_argument("the seeds would run past 2^64 - 1");
}

// Undoes the column order of TrainingRows::Block: the first half of the fitted weights goes to the
// features, the second half to their products with density. Trees, cut and notes are not set here;
// FitHopProfileModel adds them afterwards.
HopProfileModel ModelOf(const RidgeLogisticFit& fit)
{
    HopProfileModel model;
    model.Intercept = fit.Intercept;
    for (std::size_t f = 0; f < HopProfileFeatureCount; ++f) {
        model.Weights[f] = fit.Weights[f];
        model.DensityWeights[f] = fit.Weights[HopProfileFeatureCount + f];
    }
    return model;
}

// Every node's logit under the model, its density and its labels, network
// after network; SweepStopped once `stop` is requested.
CutNodes CutNodesOf(const std::vector<TrainingNetwork>& networks, const HopProfileModel& model, const SweepStop* stop)
{
    const HopProfileForest forest(model.Trees);
    CutNodes nodes;
    for (const TrainingNetwork& network : networks) {
        ThrowIfSweepStopped(stop);
        for (const HopProfileRow& row : network.Rows) {
            // The trees add to the regression's logit, so the cut is searched on the score of the
            // whole model. The model's trees must therefore be in place before this runs.
            nodes.Logits.push_back(forest.AddTo(model.LinearLogit(row), row));
            nodes.Densities.push_back(row[HopProfileDensityFeature]);
        }
        nodes.InTruth.insert(nodes.InTruth.end(), network.InTruth.begin(), network.InTruth.end());
        nodes.InTruthPlus.insert(nodes.InTruthPlus.end(), network.InTruthPlus.begin(), network.InTruthPlus.end());
        // The running total marks where each network ends in the flat lists: networks of 300 and
        // 500 nodes push 300 and then 800. The mean F1 is taken over networks, so these borders
        // must not be lost.
        nodes.Starts.push_back(nodes.Logits.size());
    }
    return nodes;
}

// Every TreeSample-th node of each network, its place in the network
// shifted by the network's: a generated network's ids lie at random places.
BoostingRows BoostingRowsOf(const std::vector<TrainingNetwork>& networks, const HopProfileModel& linear, int sample,
                            double nearLabel)
{
    const auto every = static_cast<std::size_t>(sample);
    BoostingRows rows;
    // The first node taken moves back by one from network to network. With a sample of 8, network
    // 0 starts at node 0, network 1 at 7, network 2 at 6, network 7 at 1 and network 8 at 0 again.
    // The outer remainder turns the 8 - 0 of network 0 into 0, and with a sample of 1 every start
    // is 0.
    for (std::size_t n = 0; n < networks.size(); ++n)
        for (std::size_t i = (every - n % every) % every; i < networks[n].Rows.size(); i += every) {
            rows.Rows.push_back(networks[n].Rows[i]);
            rows.Targets.push_back(TargetOf(networks[n], i, nearLabel));
            // The trees start from what the regression already says of the node, so they learn
            // what it leaves unexplained. CutNodesOf adds them to the same linear logit.
            rows.Logits.push_back(linear.LinearLogit(networks[n].Rows[i]));
        }
    return rows;
}

// Only nodes of T count here: nodes with a near label alone would give the regression targets but
// leave the score no node to recall.
bool AnyOnTruth(const std::vector<TrainingNetwork>& networks)
{
    return std::any_of(networks.begin(), networks.end(), [](const TrainingNetwork& network) {
        return std::find(network.InTruth.begin(), network.InTruth.end(), 1) != network.InTruth.end();
    });
}

// --- The notes ---

std::string Number(double value) { return ParameterText(value); }

// At most so many degrees that are no grid are listed, and so many parts
// given to --degrees, so that the notes stay a few lines.
constexpr std::size_t MostListedDegrees = 64;

// A character that would break a note's line or hide in it.
bool IsControl(char c)
{
    // Plain char may be signed. Without the cast, the bytes of a UTF-8 letter, 0x80 and up, could
    // be negative, fall below 0x20 and count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool HoldsControl(const std::string& word) { return std::any_of(word.begin(), word.end(), IsControl); }

// A path as bash takes it: in single quotes when it holds anything but
// plain characters, and as $'...' with \xHH escapes when it holds a
// control character.
std::string ShellWord(const std::string& word)
{
    // An empty word is not plain, as it would vanish from the command line; it comes out as a pair
    // of quotes. The ranges are spelled out so that the locale has no say, and letters outside
    // ASCII are quoted.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '/' || c == '-' || c == '+' || c == ':' || c == '=' || c == ',';
    });
    if (plain)
        return word;
    if (!HoldsControl(word)) {
        // Between single quotes bash gives no character a meaning but the quote, which cannot be
        // escaped there. So the quoting is closed, an escaped quote is put in and the quoting
        // opened again: it's becomes 'it'\''s'.
        std::string quoted = "'";
        for (const char c : word)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
    std::string quoted = "$'";
    for (const char c : word) {
        if (IsControl(c)) {
            // An escape is four characters and the terminating zero, so eight bytes are enough.
            // The two digits are always written, and bash reads no more than two: a newline
            // followed by the digit 1 becomes \x0a1 and is read back as those two characters.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            quoted += escape;
            continue;
        }
        // Within $'...' a backslash begins an escape and a quote ends the word, so both need a
        // backslash before them.
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

bool SceneGivenWhole(const HopProfileFitPlan& plan)
{
    return plan.Networks.Field.Fixed && plan.SceneFile.empty() && plan.MaskFile.empty();
}

std::string AlsoText(const std::vector<FitCondition>& also, const std::string& between)
{
    std::string text;
    for (const FitCondition& condition : also)
        text += (text.empty() ? "" : between) + FitConditionText(condition);
    return text;
}

// Empty without trees, when the depth, rate and sample have no effect on the model and would only
// lengthen the command line.
std::string TreesOptions(const HopProfileFitPlan& plan)
{
    const TreeBoosting& b = plan.Boosting;
    if (b.Trees == 0)
        return {};
    return " --trees " + std::to_string(b.Trees) + " --depth " + std::to_string(b.Depth) + " --learning-rate " +
           Number(b.LearningRate) + " --tree-sample " + std::to_string(plan.TreeSample);
}

// The command that fits the same model.
std::string FittedByLine(const HopProfileFitPlan& plan)
{
    const SweepPlan& p = plan.Networks;
    // Asked first, since a fixed scene without a path of its own leaves nothing to write after
    // --scene or --mask.
    if (SceneGivenWhole(plan))
        return "fitted by tarvolen.train with a scene given whole, which no command line repeats";
    // An empty text means the degrees do not fit in the parts allowed. The line then gives their
    // count and extremes, and is no longer a command to run.
    const std::string degrees = DegreeStepsText(p.Degrees, MostListedDegrees);
    if (degrees.empty())
        return "fitted on " + std::to_string(p.Degrees.size()) + " target degrees from " +
               Number(*std::min_element(p.Degrees.begin(), p.Degrees.end())) + " to " +
               Number(*std::max_element(p.Degrees.begin(), p.Degrees.end())) + ", too many to repeat on a command line";
    std::string line = "fitted by tarvolen-cli train --degrees " + degrees + " --seeds " + std::to_string(p.Seeds) +
                       " --first-seed " + std::to_string(plan.FirstSeed);
    // A scene of fixed geometry chooses its own node count, so the option matters only for a field
    // that is not fixed or for further conditions, which do use Nodes. The holes below follow the
    // same thought: they are told when some network lies in the plain field.
    if (!p.Field.Fixed || !plan.Also.empty())
        line += " --nodes " + std::to_string(p.Nodes);
    if (p.Field.IsPlain() || plan.AlsoInCircles())
        line += " --holes " + std::to_string(p.Holes);
    line += " --range " + Number(p.Range) + " --links " + LinkModelText(p.Links);
    if (p.Links.Seed != 0)
        line += " --link-seed " + std::to_string(p.Links.Seed);
    if (!p.Field.Name.empty())
        line += " --scene " + p.Field.Name;
    if (!plan.SceneFile.empty())
        line += " --scene " + ShellWord(plan.SceneFile);
    if (!plan.MaskFile.empty())
        line += " --mask " + ShellWord(plan.MaskFile);
    if (!plan.Also.empty())
        line += " --also " + AlsoText(plan.Also, ",");
    // Options whose value is the default are left out here and for the link seed and spheres; the
    // ridge is always written.
    if (plan.NearLabel != 0.0)
        line += " --near-label " + Number(plan.NearLabel);
    return line + " --ridge " + Number(plan.Ridge) + TreesOptions(plan) +
           (plan.Spheres == HopProfileSpheres::Two ? " --spheres 2" : "");
}

// Tries the shortest exact form first: a grid, then the degrees one by one up to
// MostListedDegrees, then only the extremes. The count at the end is given in each case, so the
// last form still tells how many there were.
std::string DegreesLine(const std::vector<double>& degrees)
{
    const std::string grid = DegreeGridText(degrees);
    std::string line = "target degrees: ";
    if (!grid.empty())
        line += grid;
    else if (degrees.size() > MostListedDegrees)
        line += "from " + Number(*std::min_element(degrees.begin(), degrees.end())) + " to " +
                Number(*std::max_element(degrees.begin(), degrees.end()));
    else
        for (std::size_t k = 0; k < degrees.size(); ++k)
            line += (k == 0 ? "" : " ") + Number(degrees[k]);
    return line + " (" + std::to_string(degrees.size()) + (degrees.size() == 1 ? " degree)" : " degrees)");
}

std::string SceneLine(const HopProfileFitPlan& plan)
{
    const SweepScene& field = plan.Networks.Field;
    if (field.IsPlain())
        return "field: the plain square with " + std::to_string(plan.Networks.Holes) +
               (plan.Networks.Holes == 1 ? " round hole" : " round holes");
    if (!field.Name.empty())
        return "scene: " + field.Name + ", scaled with the field";
    // Must come before the paths are written: with both of them empty the line below would name no
    // source at all.
    if (SceneGivenWhole(plan))
        return "scene: of fixed geometry, given whole";
    // A path as it is, unless a control character would break the line.
    const auto path = [](const std::string& file) { return HoldsControl(file) ? ShellWord(file) : file; };
    std::string line = "scene: of fixed geometry";
    if (!plan.SceneFile.empty())
        line += ", from " + path(plan.SceneFile);
    if (!plan.MaskFile.empty())
        line += ", floor plan " + path(plan.MaskFile);
    return line;
}

// Reads the counts and the training F1 from the result, so those must be filled in before the
// call. The first note is the command line; the others give the same settings in words, with what
// the fit measured.
std::vector<std::string> NotesOf(const HopProfileFitPlan& plan, const HopProfileFitResult& result,
                                 const RidgeLogisticFit& fit)
{
    const SweepPlan& p = plan.Networks;
    std::vector<std::string> notes;
    notes.push_back(FittedByLine(plan));
    notes.push_back(DegreesLine(p.Degrees));
    // The last seed is included, hence the minus one: 20 seeds from 1000001 end at 1000020.
    // CheckFitPlan has made sure that the sum does not wrap.
    const std::string lastSeed = std::to_string(plan.FirstSeed + static_cast<std::uint64_t>(p.Seeds - 1));
    notes.push_back((p.Seeds == 1 ? "seed: " + std::to_string(plan.FirstSeed)
                                  : "seeds: " + std::to_string(plan.FirstSeed) + " to " + lastSeed) +
                    " (" + std::to_string(p.Seeds) + " a degree): " + std::to_string(result.Networks) + " networks");
    std::string nodes = "nodes: " + std::to_string(result.Nodes) + " in all";
    if (!p.Field.Fixed)
        nodes += ", " + std::to_string(p.Nodes) + " a network";
    else if (plan.Also.empty())
        nodes += ", as many as the fixed field takes";
    else
        nodes += ", as many as the fixed field takes, and " + std::to_string(p.Nodes) +
                 " a network of the further conditions";
    notes.push_back(nodes);
    notes.push_back(SceneLine(plan));
    notes.push_back("range: " + Number(p.Range) + ", also the alpha radius of T; T+ adds the band within the range of the border");
    notes.push_back("links: " + LinkModelText(p.Links) + ", link seed " + std::to_string(p.Links.Seed));
    // The holes are added only when the plan's own field is not plain; otherwise SceneLine has
    // already given their number.
    if (!plan.Also.empty())
        notes.push_back("also fitted on, with the same degrees and seeds (links@scene): " + AlsoText(plan.Also, ", ") +
                        (!p.Field.IsPlain() && plan.AlsoInCircles()
                             ? "; circles with " + std::to_string(p.Holes) + (p.Holes == 1 ? " round hole" : " round holes")
                             : std::string()));
    if (plan.NearLabel != 0.0)
        notes.push_back("near label: " + Number(plan.NearLabel) +
                        ", the target of a node in T+ but not in T (a node of T: 1, any other: 0)");
    notes.push_back("ridge: " + Number(plan.Ridge) + " on the standardised weights; Newton's method: " +
                    std::to_string(fit.Iterations) + (fit.Iterations == 1 ? " iteration" : " iterations") +
                    (fit.Converged ? "" : ", stopped before it converged"));
    if (plan.Boosting.Trees > 0) {
        const TreeBoosting& b = plan.Boosting;
        notes.push_back("trees: " + std::to_string(b.Trees) + " of depth " + std::to_string(b.Depth) +
                        " boost the regression's logit, learning rate " + Number(b.LearningRate) + ", grown on every " +
                        std::to_string(plan.TreeSample) + (plan.TreeSample == 1 ? "" : "th") + " node; leaf ridge " +
                        Number(b.LeafRidge) + ", least leaf weight " + Number(b.LeastLeafWeight) + ", " +
                        std::to_string(b.Bins) + " bins a feature");
    }
    notes.push_back("training F1: " + Number(result.TrainingF1) + ", the mean over the networks at the cut");
    return notes;
}

// The plan's networks under one further condition: its links (with the plan's link seed) in its scene.
SweepPlan PlanUnder(const SweepPlan& plan, const FitCondition& condition)
{
    // The copy keeps the degrees, seeds, nodes, holes and range of the plan. The field is replaced
    // whole, so a fixed scene of the plan does not carry over into the condition. The links are
    // replaced too, which is why the plan's link seed has to be put back after them.
    SweepPlan under = plan;
    under.Links = condition.Links;
    under.Links.Seed = plan.Links.Seed;
    under.Field = condition.Scene == "circles" ? SweepScene{} : SweepScene{condition.Scene, std::nullopt};
    return under;
}

// Makes the networks plan by plan, the plan's own first and then one set for each further
// condition. The place of a network in the list decides which of its nodes BoostingRowsOf takes,
// so changing this order can change the fitted trees.
std::vector<TrainingNetwork> NetworksOf(const HopProfileFitPlan& plan, const FitProgress& progress,
                                        const SweepStop* stop)
{
    std::vector<SweepPlan> plans{plan.Networks};
    for (const FitCondition& condition : plan.Also)
        plans.push_back(PlanUnder(plan.Networks, condition));
    // Each plan makes one network for each degree and seed, which lets the progress run on across
    // plans. With 5 degrees, 20 seeds and one further condition, each is 100 and the total 200,
    // and the first network of the second plan is told as 101 of 200.
    const std::size_t each = plan.Networks.Degrees.size() * static_cast<std::size_t>(plan.Networks.Seeds);
    std::vector<TrainingNetwork> networks;
    for (std::size_t k = 0; k < plans.size(); ++k) {
        const std::size_t before = k * each;
        const TrainingProgress told = [&](std::size_t done, std::size_t) {
            if (progress)
                progress(before + done, each * plans.size());
        };
        std::vector<TrainingNetwork> made =
            MakeTrainingNetworks(plans[k], plan.FirstSeed, plan.Threads, plan.Spheres, told, stop);
        // Moved, not copied: the rows of all the nodes are the bulk of the memory here.
        std::move(made.begin(), made.end(), std::back_inserter(networks));
    }
    return networks;
}

}  // namespace

bool HopProfileFitPlan::AlsoInCircles() const
{
    return std::any_of(Also.begin(), Also.end(), [](const FitCondition& c) { return c.Scene == "circles"; });
}

FitCondition ParseFitCondition(const std::string& text)
{
    // Split at the last @, so whatever stands before it goes to the link model's parser:
    // "qudg:0.7@circles" gives the links "qudg:0.7" and the scene "circles".
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos)
        throw std::invalid_argument("expected LINKS@SCENE (qudg:0.7@circles), not \"" + text + "\"");
    FitCondition condition;
    condition.Links = ParseLinkModel(text.substr(0, at));
    condition.Scene = text.substr(at + 1);
    if (!IsBuiltInSceneName(condition.Scene))
        throw std::invalid_argument("\"" + condition.Scene + "\" is not a built-in scene, in \"" + text + "\"");
    return condition;
}

std::string FitConditionText(const FitCondition& condition)
{
    return LinkModelText(condition.Links) + "@" + condition.Scene;
}

// The steps build on each other. The regression gives the linear logit, the trees are grown from
// that logit, and the cut is searched last, on the sum of both. A cut chosen before the trees
// would belong to another score. The notes close the work, as they report what the earlier steps
// found.
HopProfileFitResult FitHopProfileModel(const HopProfileFitPlan& plan, const FitProgress& progress, const SweepStop* stop)
{
    CheckFitPlan(plan);
    const std::vector<TrainingNetwork> networks = NetworksOf(plan, progress, stop);
    if (!AnyOnTruth(networks))
        throw std::invalid_argument("no node of the networks lies on the alpha-boundary: there is nothing to fit");
    // The temporary TrainingRows lives until the call returns, and the networks it refers to live
    // to the end of this function.
    const RidgeLogisticFit fit = FitRidgeLogistic(TrainingRows(networks, plan.NearLabel), plan.Ridge, plan.Threads, stop);

    HopProfileFitResult result;
    result.Model = ModelOf(fit);
    if (plan.Boosting.Trees > 0) {
        // The model has no trees yet, and BoostingRowsOf asks it only for the linear logit.
        BoostingRows rows = BoostingRowsOf(networks, result.Model, plan.TreeSample, plan.NearLabel);
        result.Model.Trees = BoostTrees(rows, plan.Boosting, plan.Threads, stop);
    }
    const CutNodes nodes = CutNodesOf(networks, result.Model, stop);
    // Gives both parts of the cut, the constant and the slope with density, which are stored
    // together: either one alone would flag other nodes than the search scored.
    const DensityCut cut = BestDensityCut(nodes, DensityCutGrid(), plan.Threads, stop);
    result.Model.Cut = cut.Cut;
    result.Model.DensityCut = cut.DensityCut;
    result.Networks = networks.size();
    result.Nodes = nodes.Logits.size();
    result.Iterations = fit.Iterations;
    // As the detector will flag them, not as the search summed its changes.
    result.TrainingF1 = MeanF1At(nodes, cut.Cut, cut.DensityCut);
    result.Model.Notes = NotesOf(plan, result, fit);
    return result;
}

HopProfileModel FitHopProfile(const HopProfileFitPlan& plan, const FitProgress& progress, const SweepStop* stop)
{
    return FitHopProfileModel(plan, progress, stop).Model;
}
