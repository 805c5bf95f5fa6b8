/*
 * Runs one detection from its settings to a result that owns its data: RunDetection checks the
 * options, opens the network, judges it, scores the verdicts when there is a truth, and keeps the
 * positions, links and degrees asked for. The network is a local of RunDetection, so whatever a
 * report or picture needs must be in the DetectionResult before it returns. That sets the order of
 * the steps: scoring and KeepLinks read the network, and scoring reads the verdicts before they
 * are moved out.
 */
#include "study/DetectionRun.h"

#include "study/DetectorJudgement.h"
#include "study/Judgement.h"
#include "study/JudgementScore.h"
#include "study/NetworkTruth.h"
#include "study/StudyError.h"
#include "study/StudyNetwork.h"
#include "truth/FieldBorders.h"

#include <istream>
#include <optional>
#include <iterator>
#include <stdexcept>

namespace {

constexpr const char* StandardInputName = "-";

// The window's Open, with the command's range and input.
StudyNetwork Open(const DetectionSettings& settings, std::istream& standardInput, IgnoredTail* tail)
{
    NetworkOptions options;
    options.Range = settings.Range;
    options.Links = settings.Links;
    options.LinkFile = settings.LinkFile;
    options.LinkFileFilter = settings.LinkFileFilter;
    options.MemoryLimit = settings.MemoryLimit;
    options.KeepDrawing = settings.KeepDrawing;
    options.Tail = tail;
    if (settings.File == StandardInputName)
        return StudyNetwork::FromStream(standardInput, settings.File, options);
    return StudyNetwork::FromFile(settings.File, options);
}

// Turns the std::invalid_argument of the radius check into a StudyError whose subject is the
// option, so the user reads which argument to change; other exceptions pass through.
void CheckAlphaRadiusOption(double radius)
{
    try {
        CheckAlphaRadius(radius);
    } catch (const std::invalid_argument& error) {
        throw StudyError("--alpha-radius", error.what());
    }
}

// A picture or an export shows every node's flags: the judgement is scored
// against those, so that the network is tested once, not twice.
void ScoreVerdicts(const StudyNetwork& network, const Judgement& judgement, const DetectionSettings& settings,
                   DetectionResult& result)
{
    const TruthSource& truth = *settings.Truth;
    ScoredJudgement scored;
    if (settings.KeepScene || settings.KeepGraph) {
        result.Positions.assign(network.Positions().begin(), network.Positions().end());
        result.AlphaBoundary = AlphaBoundaryFlags(network, truth.AlphaRadius);
        // Stays absent for a truth without a field: ScoreAgainstFlags then goes by the neighbours
        // flagged in the α-boundary, and the exported Band comes from OneHopFlags.
        std::optional<std::vector<bool>> band;
        if (truth.Field)
            band = BorderBandFlags(*truth.Field, network);
        scored = ScoreAgainstFlags(network, judgement, result.AlphaBoundary, band);
        if (settings.KeepGraph)
            result.Band = band ? std::move(*band) : OneHopFlags(network, result.AlphaBoundary);
    } else {
        scored = ScoreAgainstTruth(network, judgement, truth);
    }
    // truth.Field is dereferenced without a test here because RunDetection has already refused
    // ByBorder without a field.
    if (settings.ByBorder) {
        // The nearest borders serve the score and, since the network is gone
        // once the run is done, the picture's rings, found now.
        const FieldBorders borders(*truth.Field);
        // One search serves both calls below. They read scored.Judged too, which is why the labels
        // are moved into the result only after this block.
        const std::vector<int> nearest = NearestOfTruthPlus(borders, network.Positions(), scored.Judged);
        result.Borders =
            ScoreBorders(network.State(), network.Positions(), scored.Judged, borders.Borders(), nearest);
        if (settings.KeepScene)
            result.EnclosingRings =
                EnclosingRings(network.State(), network.Positions(), scored.Judged, borders.Borders(), nearest);
    }
    result.Judged = std::move(scored.Judged);
    result.JudgementScore = scored.Result;
}

void KeepLinks(const StudyNetwork& network, DetectionResult& result)
{
    // ScoreVerdicts has already copied the positions when there is a truth and KeepScene or
    // KeepGraph is set; this avoids copying them twice.
    if (result.Positions.empty())
        result.Positions.assign(network.Positions().begin(), network.Positions().end());
    result.Edges = network.Edges();
}

template <typename T>
void Append(std::vector<T>& to, std::vector<T> from)
{
    // Moves the elements instead of copying them: with {a, b} in `to` and {c} in `from`, `to`
    // becomes {a, b, c}.
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

// The leading :: is needed: inside the class the plain name finds this member, which takes no
// arguments.
std::vector<int> DetectionResult::BoundaryIds() const { return ::BoundaryIds(Verdicts); }

DetectionResult RunDetection(const DetectionSettings& settings, std::istream& standardInput)
{
    if (settings.Truth)
        CheckAlphaRadiusOption(settings.Truth->AlphaRadius);  // a bad radius is told before the work, not after
    if (settings.ByBorder && !(settings.Truth && settings.Truth->Field))
        throw StudyError("--borders", "a score by border needs the field the network was made in (a truth file)");
    IgnoredTail tail;
    StudyNetwork network = Open(settings, standardInput, settings.Warnings ? &tail : nullptr);
    if (settings.Warnings) {
        const std::string text = IgnoredTailText(tail, static_cast<std::size_t>(network.Nodes()));
        if (!text.empty())
            settings.Warnings(settings.File, text);
    }
    if (settings.CheckNetwork)
        settings.CheckNetwork(network.Nodes(), network.PositionsDigest());

    DetectionResult result;
    result.File = settings.File;
    result.Nodes = network.Nodes();
    result.Range = network.Range();
    result.AverageDegree = network.AverageDegree();
    result.AverageDegreeText = network.AverageDegreeText();
    JudgeOptions judge;
    judge.Centres = settings.Centres;
    judge.Marks = settings.Marks;
    judge.KeepCycleSets = settings.KeepCycleSets;
    judge.Threads = settings.Threads;
    judge.KeepDrawing = settings.KeepDrawing;
    judge.KeepMemo = settings.KeepMemo;
    Judgement judgement = settings.Detector ? Judge(network, *settings.Detector, judge) : Judge(network, judge);
    // Naming the Run as the detector still sets result.Detector to "cycles", but Scores and
    // Reasons stay empty; with no detector chosen all four fields keep their defaults.
    if (settings.Detector) {
        result.Detector = judgement.Detector;
        result.PositionAware = judgement.PositionAware;
        result.Scores = std::move(judgement.Scores);
        result.Reasons = std::move(judgement.Reasons);
    }
    // What the open recorded comes first, then what the judgement added; the ellipses keep the
    // same order, so a replay draws the boundary marks after the nodes.
    result.MemoLines = network.OpenMemoLines();
    Append(result.MemoLines, std::move(judgement.MemoLines));
    result.Ellipses = network.TakeOpenDrawing();
    Append(result.Ellipses, std::move(judgement.Marks));
    if (settings.Truth)
        ScoreVerdicts(network, judgement, settings, result);
    result.Verdicts = std::move(judgement.Verdicts);
    if (settings.KeepGraph || settings.KeepLinks)
        KeepLinks(network, result);
    if (settings.KeepGraph)
        result.Degrees.assign(network.Degrees().begin(), network.Degrees().end());
    return result;
}
