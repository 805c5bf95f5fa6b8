// A sweep's detectors are chosen once, as it starts: a model file replaced
// or removed after that changes none of the sweep's rows, curves or record.
#include "detectors/HopProfileModel.h"
#include "study/ChosenDetectors.h"
#include "study/DetectorSweep.h"
#include "study/Judgement.h"
#include "study/StudySweep.h"
#include "study/ThresholdCurve.h"
#include "support/TempDir.h"
#include "sweep/FolderSweep.h"
#include "sweep/SweepFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Four small networks, every node judged.
SweepPlan SmallPlan()
{
    SweepPlan plan;
    plan.Degrees = {8.0, 11.0};
    plan.Seeds = 2;
    plan.Nodes = 300;
    plan.Holes = 1;
    plan.Centres = AllCentres;
    return plan;
}

// The model a sweep starts with, and the one put in its place: it flags every node.
std::string FirstModel() { return HopProfileModelText(ShippedHopProfileModel()); }

std::string SecondModel()
{
    HopProfileModel model = ShippedHopProfileModel();
    model.Cut = -1e6;
    model.Notes = {"flags every node"};
    return HopProfileModelText(model);
}

std::string CountsText(const ScoreCounts& c)
{
    return std::to_string(c.Judged) + " " + std::to_string(c.Flagged) + " " + std::to_string(c.Truth) + " " +
           std::to_string(c.TruthPlus) + " " + std::to_string(c.Found) + " " + std::to_string(c.Accepted) + " " +
           std::to_string(c.FalseAlarms) + " " + std::to_string(c.Missed);
}

// What a sweep gave, but its seconds: its rows, its curve's and its record's model digests.
std::vector<std::string> Outcome(const std::vector<SweepRow>& rows, const std::vector<CurveRow>& curve = {},
                                 const std::map<std::string, std::string>& digests = {})
{
    std::vector<std::string> lines;
    for (const SweepRow& row : rows)
        lines.push_back(row.Detector + " " + std::to_string(row.Seed) + " " + std::to_string(row.Degree) + ": " +
                        CountsText(row.Counts));
    for (const CurveRow& point : curve)
        lines.push_back("curve " + std::to_string(point.Network) + " " + point.Detector + " " +
                        std::to_string(point.Threshold) + ": " + CountsText(point.Counts));
    for (const auto& [name, digest] : digests)
        lines.push_back("model " + name + " " + digest);
    return lines;
}

// One way a sweep judges with a model file's detector ("hop-profile:PATH"),
// beside the Run and a baseline. `changed` is called once the detectors are
// chosen (the model file read) and before the sweep starts; `options` tells
// the progress of the sweep.
using SweepWay = std::function<std::vector<std::string>(const std::string& detector, const TempDir& dir,
                                                        const std::function<void()>& changed, SweepRunOptions options)>;

std::vector<DetectorChoice> Chosen(const std::string& detector)
{
    return ChooseDetectors({"cycles", "degree:0.8", detector});
}

// As the command sweeps: a folder's sweep, its record written before the
// first network and each network judged by the runner of the choices.
std::vector<std::string> FolderWay(const std::string& detector, const TempDir& dir, const std::function<void()>& changed,
                                   SweepRunOptions options)
{
    const std::vector<DetectorChoice> chosen = Chosen(detector);
    changed();
    const std::filesystem::path folder = dir.Path() / "sweep";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FolderSweep sweep = FolderSweep::Start(folder, RecordOfSweep(PlanJudgedBy(SmallPlan(), chosen), "0.0.0"));
    const std::vector<SweepRow> rows =
        sweep.Run(options.Threads, options.Progress, DetectorSweepRunner(chosen), options.Stop);
    return Outcome(rows, {}, ReadFolderRecord(folder).Plan.DetectorModels);
}

// As the module sweeps a bench: its detectors chosen, then handed to it.
std::vector<std::string> BenchWay(const std::string& detector, const TempDir&, const std::function<void()>& changed,
                                  SweepRunOptions options)
{
    std::vector<SweepDetector> bench;
    for (DetectorChoice& choice : Chosen(detector))
        bench.push_back(ChosenSweepDetector(std::move(choice)));
    changed();
    return Outcome(RunBenchSweep(SmallPlan(), options, bench));
}

// A bench given by names, which it chooses itself once it starts.
std::vector<std::string> BenchByNamesWay(const std::string& detector, const TempDir&,
                                         const std::function<void()>&, SweepRunOptions options)
{
    std::vector<SweepDetector> bench(3);
    bench[1].Name = "degree:0.8";
    bench[2].Name = detector;
    return Outcome(RunBenchSweep(SmallPlan(), options, bench));
}

// A threshold curve, as the command and the module draw one.
std::vector<std::string> CurveWay(const std::string& detector, const TempDir&, const std::function<void()>& changed,
                                  SweepRunOptions options)
{
    std::vector<DetectorChoice> chosen = Chosen(detector);
    changed();
    const SweepPlan plan = PlanJudgedBy(SmallPlan(), chosen);
    const CurveSweep sweep = RunCurveSweep(plan, std::move(chosen), options, {0.5, 1.0, 1.5});
    return Outcome(sweep.Rows, sweep.Curve, plan.DetectorModels);
}

// A curve of a plan that names its detectors, which it chooses itself once it starts.
std::vector<std::string> CurveByNamesWay(const std::string& detector, const TempDir&, const std::function<void()>&,
                                         SweepRunOptions options)
{
    SweepPlan plan = SmallPlan();
    plan.Detectors = {"cycles", "degree:0.8", detector};
    const CurveSweep sweep = RunCurveSweep(plan, options, {0.5, 1.0, 1.5});
    return Outcome(sweep.Rows, sweep.Curve);
}

enum class Change { Replaced, Removed };
enum class When { OnceChosen, AfterTheFirstNetwork };

struct ChangeCase {
    const char* Name;
    SweepWay Way;
    Change What;
    When At;

    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.Name; }
};

const ChangeCase ChangeCases[] = {
    {"FolderReplacedOnceChosen", FolderWay, Change::Replaced, When::OnceChosen},
    {"FolderReplacedAfterTheFirstNetwork", FolderWay, Change::Replaced, When::AfterTheFirstNetwork},
    {"FolderRemovedAfterTheFirstNetwork", FolderWay, Change::Removed, When::AfterTheFirstNetwork},
    {"BenchReplacedOnceChosen", BenchWay, Change::Replaced, When::OnceChosen},
    {"BenchRemovedAfterTheFirstNetwork", BenchWay, Change::Removed, When::AfterTheFirstNetwork},
    {"BenchByNamesReplacedAfterTheFirstNetwork", BenchByNamesWay, Change::Replaced, When::AfterTheFirstNetwork},
    {"CurveReplacedOnceChosen", CurveWay, Change::Replaced, When::OnceChosen},
    {"CurveRemovedAfterTheFirstNetwork", CurveWay, Change::Removed, When::AfterTheFirstNetwork},
    {"CurveByNamesReplacedAfterTheFirstNetwork", CurveByNamesWay, Change::Replaced, When::AfterTheFirstNetwork},
};

class ModelFileChanged : public testing::TestWithParam<ChangeCase> {};

}  // namespace

TEST_P(ModelFileChanged, WhileTheSweepRunsChangesNothingOfIt)
{
    const ChangeCase& c = GetParam();
    const TempDir dir;
    const std::string path = dir.Write("m.model", FirstModel());
    const std::string detector = "hop-profile:" + path;
    // One network at a time, so that the first is done before any other starts.
    SweepRunOptions options;
    options.Threads = 1;
    const auto unchanged = [] {};
    const std::vector<std::string> expected = c.Way(detector, dir, unchanged, options);

    // The second model judges otherwise: a sweep that read it part-way would show it.
    dir.Write("m.model", SecondModel());
    EXPECT_NE(c.Way(detector, dir, unchanged, options), expected);
    dir.Write("m.model", FirstModel());

    const auto change = [&] {
        if (c.What == Change::Replaced)
            dir.Write("m.model", SecondModel());
        else
            std::filesystem::remove(path);
    };
    std::size_t told = 0;
    options.Progress = [&](std::size_t done, std::size_t) {
        told = done;
        if (done == 1 && c.At == When::AfterTheFirstNetwork)
            change();
    };
    const auto onceChosen = [&] {
        if (c.At == When::OnceChosen)
            change();
    };
    EXPECT_EQ(c.Way(detector, dir, onceChosen, options), expected);
    EXPECT_EQ(told, SmallPlan().Degrees.size() * static_cast<std::size_t>(SmallPlan().Seeds));
}

INSTANTIATE_TEST_SUITE_P(Ways, ModelFileChanged, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.Name); });
