// The train command: a model file that reads back, the same bytes whatever
// the threads or the output, its refusals, and Ctrl-C.
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include "cli/CommandLine.h"
#include "detectors/HopProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two small networks: a sparse one and a dense one.
std::vector<std::string> SmallTrain(const std::vector<std::string>& more)
{
    // Degrees 8:14:6 run from 8 to 14 in steps of 6, so 8 and 14; with one seed each that is 2
    // networks of 1500 nodes, the 3000 the tests below look for.
    std::vector<std::string> arguments{"train", "--degrees", "8:14:6", "--seeds", "1", "--nodes", "1500", "--holes", "2"};
    // The caller's words come last and must bring the output with them, since train without -o is
    // refused.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace

TEST(TrainCommand, WritesAModelFileThatReadsBackAndTellsWhatWasFitted)
{
    const TempDir dir;
    const std::string model = dir.PathOf("hop.model");
    const CommandOutcome trained = RunInProcess(SmallTrain({"-o", model}));
    ASSERT_EQ(trained.Status, 0) << trained.Err;
    EXPECT_EQ(trained.Err, "");
    // The parentheses around the node count are escaped, so group 1 is the path. The F1 may have
    // any three decimals, but must start with 0.
    const std::regex told("Fitted hop-profile model on 2 networks \\(3000 nodes\\); training F1 0\\.[0-9]{3}; "
                          "written to (.*)\n");
    std::smatch match;
    // regex_match takes the whole text, so a further line in the output would fail here. The match
    // points into trained.Out, which has to outlive it.
    ASSERT_TRUE(std::regex_match(trained.Out, match, told)) << trained.Out;
    EXPECT_EQ(match[1].str(), model);
    const HopProfileModel loaded = LoadHopProfileModel(model);
    // This has to stop the test, as front() on an empty vector is undefined.
    ASSERT_FALSE(loaded.Notes.empty());
    // The note spells out options that were not given, such as first seed 1000001, range 18 and
    // ridge 1, so changing one of those defaults changes this text. The output path is left out of
    // it.
    EXPECT_EQ(loaded.Notes.front(), "fitted by tarvolen-cli train --degrees 8:14:6 --seeds 1 --first-seed 1000001 "
                                    "--nodes 1500 --holes 2 --range 18 --links udg --ridge 1");
}

// The threads share the work, and "-o -" sends the same bytes to standard
// output, the closing line then to standard error.
TEST(TrainCommand, TheSameOptionsGiveTheSameBytesWhateverTheThreadsOrTheOutput)
{
    const TempDir dir;
    // The three runs differ in thread count and output alone, so neither may leave a trace in the
    // model's bytes.
    const CommandOutcome one = RunInProcess(SmallTrain({"--threads", "1", "-o", dir.PathOf("one.model")}));
    const CommandOutcome three = RunInProcess(SmallTrain({"--threads", "3", "-o", dir.PathOf("three.model")}));
    const CommandOutcome standard = RunInProcess(SmallTrain({"--threads", "2", "-o", "-"}));
    ASSERT_EQ(one.Status, 0) << one.Err;
    ASSERT_EQ(three.Status, 0) << three.Err;
    ASSERT_EQ(standard.Status, 0) << standard.Err;
    const std::string bytes = ReadWholeFile(dir.PathOf("one.model"));
    EXPECT_EQ(ReadWholeFile(dir.PathOf("three.model")), bytes);
    // Equality with the file also shows that the closing line did not slip into standard output,
    // where it would spoil a piped model.
    EXPECT_EQ(standard.Out, bytes);
    EXPECT_NE(standard.Err.find("written to standard output\n"), std::string::npos) << standard.Err;

    // The counter-check: another first seed has to change the bytes, or the equalities above would
    // prove little.
    const CommandOutcome other = RunInProcess(SmallTrain({"--first-seed", "5", "-o", dir.PathOf("other.model")}));
    ASSERT_EQ(other.Status, 0) << other.Err;
    EXPECT_NE(ReadWholeFile(dir.PathOf("other.model")), bytes);
    // The notes are readable text within the file's bytes. The space after the 5 keeps a seed such
    // as 50 from matching.
    EXPECT_NE(ReadWholeFile(dir.PathOf("other.model")).find("--first-seed 5 "), std::string::npos);
}

// A further condition doubles the networks, the progress counts them all,
// and the command line the notes give writes the same bytes again.
TEST(TrainCommand, AlsoFitsOnFurtherConditionsAndTheNotesRepeatThem)
{
    const TempDir dir;
    const std::string model = dir.PathOf("also.model");
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // The test reads the progress lines, so it calls the command directly with streams of its own,
    // where the other tests go through RunInProcess.
    const int status = RunCommandLine(SmallTrain({"--also", "qudg:0.7@circles", "-o", model}), in, out, err, true);
    ASSERT_EQ(status, 0) << err.str();
    // Two networks of the fit's own and two of the further condition make 4, at 1500 nodes each
    // 6000.
    EXPECT_NE(out.str().find("Fitted hop-profile model on 4 networks (6000 nodes)"), std::string::npos) << out.str();
    // Each progress line starts with a carriage return to overwrite the one before. The first and
    // the last step are looked for, both counted out of 4.
    for (const char* step : {"\rtrain: 1/4 networks, ", "\rtrain: 4/4 networks, "})
        EXPECT_NE(err.str().find(step), std::string::npos) << step << " in " << err.str();

    const HopProfileModel loaded = LoadHopProfileModel(model);
    ASSERT_FALSE(loaded.Notes.empty());
    const std::string prefix = "fitted by tarvolen-cli ";
    const std::string& line = loaded.Notes.front();
    // rfind from position 0 can only match at the start, so this asks whether the line begins with
    // the prefix. The substr below relies on it.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // The condition went in as qudg:0.7 and comes back as qudg:0.7:0.5, with its second value
    // written out. The spaces on both sides make it a whole word with another option after it.
    EXPECT_NE(line.find(" --also qudg:0.7:0.5@circles "), std::string::npos) << line;
    EXPECT_NE(std::find(loaded.Notes.begin(), loaded.Notes.end(),
                        "also fitted on, with the same degrees and seeds (links@scene): qudg:0.7:0.5@circles"),
              loaded.Notes.end());

    std::vector<std::string> again;
    // Splitting at white space gives back the arguments as long as no value in the line holds a
    // space.
    std::istringstream words(line.substr(prefix.size()));
    for (std::string word; words >> word;)
        again.push_back(word);
    // The notes name no output, so the repeated command needs one, and a new name keeps the first
    // model for the comparison.
    again.insert(again.end(), {"-o", dir.PathOf("again.model")});
    const CommandOutcome refitted = RunInProcess(again);
    ASSERT_EQ(refitted.Status, 0) << refitted.Err;
    EXPECT_EQ(ReadWholeFile(dir.PathOf("again.model")), ReadWholeFile(model));
}

namespace {

// A fixed field: the fit chooses its node count.
const char* const FixedSceneText = R"({"scene": 1, "width": 300, "height": 240,
  "obstacles": [{"circle": [150, 120, 40]}], "deployment": "uniform"})";

// The nodes a command's fit was made on, as it tells them.
std::size_t NodesFitted(const CommandOutcome& outcome)
{
    // Unlike the full match in the first test, this is used with regex_search, so the rest of the
    // closing line may be anything.
    const std::regex told("Fitted hop-profile model on [0-9]+ networks \\(([0-9]+) nodes\\)");
    std::smatch match;
    // An ASSERT would not compile in a function that returns a value, so the failure is recorded
    // and the function goes on.
    EXPECT_TRUE(std::regex_search(outcome.Out, match, told)) << outcome.Out;
    // A failed search leaves the match empty; 0 is returned then, because stoul would throw on an
    // empty string.
    return match.empty() ? 0 : std::stoul(match[1].str());
}

// The words of the notes' command line, to run again.
std::vector<std::string> FittedByWords(const HopProfileModel& model)
{
    const std::string prefix = "fitted by tarvolen-cli ";
    std::vector<std::string> words;
    // Without the prefix the failure is recorded and no words are returned, so substr is not
    // reached with a line it does not fit.
    if (model.Notes.empty() || model.Notes.front().rfind(prefix, 0) != 0) {
        ADD_FAILURE() << "no command line in the notes";
        return words;
    }
    std::istringstream line(model.Notes.front().substr(prefix.size()));
    for (std::string word; line >> word;)
        words.push_back(word);
    return words;
}

// One field for the fit with what is expected of it, once alone and once beside a further
// condition in circles.
struct BesideCase {
    // It becomes part of the test's name, so it has to be unique in the suite and made of letters
    // and digits.
    std::string Name;
    std::vector<std::string> Own;            // the fit's own field; {scene} the fixed one
    // When this is empty the refusal step is skipped, and Refused is not looked at.
    std::vector<std::string> ForConditions;  // what the further conditions alone take
    std::string Refused;                     // what the fit alone says of them
    // Written with a space at both ends, so that 400 cannot match the start of a longer number.
    std::string Line;                        // in the notes' command line
    // The part that follows "nodes: N in all, "; the test works out N from the run itself.
    std::string Nodes;                       // the notes' line of the nodes
    // It counts twice in the total, as degrees 8 and 14 with one seed give the condition two
    // networks.
    std::size_t ConditionNodes;              // of each network of the further condition
};

// GoogleTest prints a failing parameter through this operator, which it finds because it stands in
// the namespace of the type.
std::ostream& operator<<(std::ostream& out, const BesideCase& c) { return out << c.Name; }

class ConditionsBeside : public ::testing::TestWithParam<BesideCase> {};

}  // namespace

// A further condition's built-in scene keeps --nodes, and circles --holes,
// whatever the fit's own field: beside a fixed field, whose node count the
// fit chooses, and beside a scene that places its own obstacles. The
// notes' command line repeats them and fits the same bytes again.
TEST_P(ConditionsBeside, TheConditionsKeepNodesAndHoles)
{
    const BesideCase& c = GetParam();
    const TempDir dir;
    // The fixed scene is written for every case, though only AFixedField names it. {dir} is needed
    // for the refused run's output path.
    const std::vector<std::pair<std::string, std::string>> values{{"{scene}", dir.Write("fixed.json", FixedSceneText)},
                                                                  {"{dir}", dir.Path().string()}};
    std::vector<std::string> alone{"train", "--degrees", "8:14:6", "--seeds", "1"};
    // Placeholders are filled in here for the fit's own words only, so ForConditions must not hold
    // one.
    for (const std::string& word : c.Own)
        alone.push_back(Substituted(word, values));
    std::vector<std::string> also = alone;
    also.insert(also.end(), c.ForConditions.begin(), c.ForConditions.end());
    if (!c.ForConditions.empty()) {
        // Copied before --also is added: the same options that are refused here must be accepted
        // below, once a further condition can use them.
        std::vector<std::string> refused = also;
        refused.insert(refused.end(), {"-o", "{dir}/refused.model"});
        ExpectRejected(refused, 2, "tarvolen-cli: " + c.Refused, values);
    }
    alone.insert(alone.end(), {"-o", dir.PathOf("alone.model")});
    also.insert(also.end(), {"--also", "qudg:0.7@circles", "-o", dir.PathOf("also.model")});
    const CommandOutcome fitAlone = RunInProcess(alone);
    ASSERT_EQ(fitAlone.Status, 0) << fitAlone.Err;
    const CommandOutcome fitAlso = RunInProcess(also);
    ASSERT_EQ(fitAlso.Status, 0) << fitAlso.Err;
    // The condition adds 2 times 400, so 800 nodes. Comparing with the fit alone avoids writing
    // down a count for the fixed field, which the fit chooses itself; for the concave scene it is
    // 800 alone and 1600 with the condition.
    EXPECT_EQ(NodesFitted(fitAlso), NodesFitted(fitAlone) + 2 * c.ConditionNodes);

    const HopProfileModel model = LoadHopProfileModel(dir.PathOf("also.model"));
    // With no notes the line is empty and the search below fails, where front() would be
    // undefined.
    const std::string line = model.Notes.empty() ? "" : model.Notes.front();
    EXPECT_NE(line.find(c.Line), std::string::npos) << line;
    EXPECT_NE(std::find(model.Notes.begin(), model.Notes.end(),
                        "nodes: " + std::to_string(NodesFitted(fitAlso)) + " in all, " + c.Nodes),
              model.Notes.end());
    // The repeated run takes its options from the notes alone, so one missing there would show as
    // different bytes. The scene file is still in dir at this point.
    std::vector<std::string> again = FittedByWords(model);
    again.insert(again.end(), {"-o", dir.PathOf("again.model")});
    const CommandOutcome refitted = RunInProcess(again);
    ASSERT_EQ(refitted.Status, 0) << refitted.Err;
    EXPECT_EQ(ReadWholeFile(dir.PathOf("again.model")), ReadWholeFile(dir.PathOf("also.model")));
}

// AFixedField is refused --nodes alone, and ABuiltInScene --holes. ABuiltInSceneByDefault gives no
// --holes, yet the notes must state the 3 that circles took, so that the line repeats the fit. The
// lambda names the tests after the cases instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Train, ConditionsBeside,
    ::testing::Values(
        BesideCase{"AFixedField", {"--scene", "{scene}"}, {"--nodes", "400", "--holes", "1"},
                   "--nodes: the field of a scene file or a mask is fixed", " --nodes 400 --holes 1 ",
                   "as many as the fixed field takes, and 400 a network of the further conditions", 400},
        BesideCase{"ABuiltInScene", {"--scene", "concave", "--nodes", "400"}, {"--holes", "1"},
                   "--holes: the scene places its own obstacles", " --nodes 400 --holes 1 ", "400 a network", 400},
        BesideCase{"ABuiltInSceneByDefault", {"--scene", "concave", "--nodes", "400"}, {}, "",
                   " --nodes 400 --holes 3 ", "400 a network", 400}),
    [](const ::testing::TestParamInfo<BesideCase>& param) { return param.param.Name; });

// The holes of circles beside a scene shape the fit: they are not dropped with the scene's own.
TEST(TrainCommand, CirclesBesideASceneHasItsHoles)
{
    const TempDir dir;
    std::vector<HopProfileModel> models;
    // The two fits differ only in --holes, and the concave scene places its own obstacles, so the
    // circles networks alone can tell them apart.
    for (const char* holes : {"0", "3"}) {
        const std::string path = dir.PathOf(std::string("holes") + holes + ".model");
        const CommandOutcome outcome =
            RunInProcess({"train", "--degrees", "8:14:6", "--seeds", "1", "--scene", "concave", "--nodes", "600",
                          "--also", "udg@circles", "--holes", holes, "-o", path});
        // Stopping here also keeps the comparison below from indexing a model that was not added.
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
        models.push_back(LoadHopProfileModel(path));
    }
    // The weights are compared and not the files, because the notes repeat the options and would
    // differ even if the holes were ignored.
    EXPECT_NE(models[0].Weights, models[1].Weights);
}

namespace {

// One faulty command line, with the exit status and the start of the message it must give. {dir}
// may stand in the arguments and in the message.
struct TrainReject {
    std::string Name;
    std::vector<std::string> Arguments;
    int Status;
    std::string ErrStart;
};

std::ostream& operator<<(std::ostream& out, const TrainReject& c) { return out << c.Name; }

class TrainRejected : public ::testing::TestWithParam<TrainReject> {};

}  // namespace

// Every fault is told before the first network, and no model is written.
TEST_P(TrainRejected, BeforeAnyNetwork)
{
    const TempDir dir;
    ExpectRejected(GetParam().Arguments, GetParam().Status, GetParam().ErrStart, {{"{dir}", dir.Path().string()}});
    // The cases write to this same name, so a new case has to use {dir}/m.model for this check to
    // mean anything.
    EXPECT_FALSE(fs::exists(dir.PathOf("m.model")));
}

// Faults in the options themselves give status 2; a degree that cannot be reached and a missing
// output folder give 1. Several values lie just past a limit, such as 4097 trees for 4096 or depth
// 9 for 8. SeedsPastTheLast starts at the largest 64-bit unsigned number, so a second seed has no
// value left. UnreachableDegree asks for 2000 neighbours where 1500 nodes leave a node at most
// 1499. In the many-small case --holes stays refused, because only circles would use it.
INSTANTIATE_TEST_SUITE_P(
    Train, TrainRejected,
    ::testing::Values(
        TrainReject{"NoOutput", {"train"}, 2, "tarvolen-cli: --output is required"},
        TrainReject{"RidgeZero", {"train", "--ridge", "0", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --ridge: it must be a positive number, not 0"},
        TrainReject{"RidgeNegative", {"train", "--ridge", "-1", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --ridge: it must be a positive number"},
        TrainReject{"RidgeNotANumber", {"train", "--ridge", "nan", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --ridge: it must be a positive number, not nan"},
        TrainReject{"LearningRateZero", {"train", "--trees", "1", "--learning-rate", "0", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --learning-rate: it must be above 0 and at most 1, not 0"},
        TrainReject{"NearLabelAboveOne", {"train", "--near-label", "1.5", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --near-label: it must be a number from 0 to 1, not 1.5"},
        TrainReject{"NearLabelNoNumber", {"train", "--near-label", "half", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --near-label: it must be a number from 0 to 1, not half"},
        TrainReject{"LearningRateAboveOne", {"train", "--trees", "1", "--learning-rate", "1.5", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --learning-rate: it must be above 0 and at most 1, not 1.5"},
        TrainReject{"TreesTooMany", {"train", "--trees", "4097", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --trees: must be at most 4096, not 4097"},
        TrainReject{"DepthNine", {"train", "--trees", "1", "--depth", "9", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --depth: must be at most 8, not 9"},
        TrainReject{"TreeSampleZero", {"train", "--trees", "1", "--tree-sample", "0", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --tree-sample: must be at least 1, not 0"},
        TrainReject{"DegreesBadPart", {"train", "--degrees", "6:10:2,x", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --degrees: expected FROM:TO:STEP or one degree, all positive, not x, in 6:10:2,x"},
        TrainReject{"SpheresOne", {"train", "--spheres", "1", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --spheres: must be at least 2, not 1"},
        TrainReject{"SpheresFour", {"train", "--spheres", "4", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --spheres: must be at most 3, not 4"},
        TrainReject{"FirstSeedSigned", {"train", "--first-seed", "-1", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --first-seed: must be a whole number"},
        TrainReject{"SeedsPastTheLast",
                    {"train", "--first-seed", "18446744073709551615", "--seeds", "2", "-o", "{dir}/m.model"}, 2,
                    "tarvolen-cli: --first-seed: the seeds 18446744073709551615 onwards, 2 of them, would pass"},
        TrainReject{"NoSeeds", {"train", "--seeds", "0", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --seeds: must be at least 1"},
        TrainReject{"DegreesDownwards", {"train", "--degrees", "14:8:2", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --degrees: expected FROM:TO:STEP with FROM <= TO"},
        TrainReject{"RangeNoAlphaRadius", {"train", "--range", "18.3", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --range: "},
        TrainReject{"HolesWithAScene", {"train", "--scene", "concave", "--holes", "2", "-o", "{dir}/m.model"}, 2,
                    "tarvolen-cli: --holes: the scene places its own obstacles"},
        TrainReject{"HolesWithASceneAndNoConditionInCircles",
                    {"train", "--scene", "concave", "--holes", "2", "--also", "udg@many-small", "-o", "{dir}/m.model"},
                    2, "tarvolen-cli: --holes: the scene places its own obstacles"},
        TrainReject{"TooManyThreads", {"train", "--threads", "2000", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: --threads: must be at most 1024"},
        TrainReject{"ASweepOption", {"train", "--centres", "121", "-o", "{dir}/m.model"}, 2, "tarvolen-cli: The following arguments were not expected: "},
        TrainReject{"AlsoWithoutAScene", {"train", "--also", "qudg:0.7", "-o", "{dir}/m.model"}, 2,
                    "tarvolen-cli: --also: expected LINKS@SCENE (qudg:0.7@circles), not \"qudg:0.7\""},
        TrainReject{"AlsoUnknownScene", {"train", "--also", "udg@circles,udg@moon", "-o", "{dir}/m.model"}, 2,
                    "tarvolen-cli: --also: \"moon\" is not a built-in scene"},
        TrainReject{"AlsoUnknownLinks", {"train", "--also", "disk@circles", "-o", "{dir}/m.model"}, 2,
                    "tarvolen-cli: --also: unknown link model"},
        TrainReject{"AlsoEmptyScene", {"train", "--also", "udg@", "-o", "{dir}/m.model"}, 2,
                    "tarvolen-cli: --also: \"\" is not a built-in scene"},
        TrainReject{"EmptyOutput", {"train", "-o", ""}, 2, "tarvolen-cli: --output: the path is empty"},
        TrainReject{"UnreachableDegree", {"train", "--degrees", "2000", "--nodes", "1500", "-o", "{dir}/m.model"}, 1, "tarvolen-cli: --degrees: "},
        TrainReject{"OutputFolderMissing", {"train", "-o", "{dir}/missing/m.model"}, 1, "tarvolen-cli: {dir}/missing/m.model: "}));

namespace {

// Waits until the command has taken Ctrl-C for itself, then presses it.
void CtrlCOnceListenedFor()
{
    // There is no time limit, so the loop ends only once a handler is installed; the command under
    // test has to install one.
    while (true) {
        // The word struct is needed, since a function of the same name hides the type. Passing no
        // new action makes the call only read the current one.
        struct sigaction now {};
        ::sigaction(SIGINT, nullptr, &now);
        // Raised under the default action, SIGINT would end the whole test program; if ignored, it
        // would be lost and the command would run to its end.
        if (now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN)
            break;
        std::this_thread::yield();
    }
    // raise signals the calling thread, but handlers belong to the whole process, so the command's
    // own handler runs although another thread presses.
    std::raise(SIGINT);
}

}  // namespace

// Ctrl-C lets the networks being made finish, tells how many are done and
// that nothing was written, and exits as the shell reports an interrupted command.
TEST(TrainInterrupted, TellsHowManyNetworksAreDoneAndWritesNoModel)
{
    const TempDir dir;
    const std::string model = dir.PathOf("m.model");
    // Started first, because RunInProcess does not return until the command is over.
    std::thread press(CtrlCOnceListenedFor);
    // Degrees 8 to 18 in steps of 2 are six networks. One thread and 3000 nodes a network leave
    // time for the signal to arrive before the last is done.
    const CommandOutcome outcome = RunInProcess(
        {"train", "--degrees", "8:18:2", "--seeds", "1", "--nodes", "3000", "--holes", "2", "--threads", "1", "-o", model});
    // Joined ahead of the checks: leaving the test by a failed ASSERT with the thread still
    // joinable would call std::terminate.
    press.join();
    // 130 is 128 plus 2, the number of SIGINT.
    EXPECT_EQ(outcome.Status, 130) << outcome.Err;
    const std::regex told("tarvolen-cli: interrupted: ([0-9]+) of 6 networks done; no model was written\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(outcome.Err, match, told)) << outcome.Err;
    // How many are done depends on timing, so any count below 6 passes, 0 included.
    EXPECT_LT(std::stoi(match[1].str()), 6);
    EXPECT_FALSE(fs::exists(model));
    EXPECT_EQ(outcome.Out, "");
}
