// The plan record of a sweep folder: written and read back exactly, refused
// when damaged, compared option by option, and joined over a set of shards.
#include "sweep/PlanDifference.h"
#include "sweep/ShardSet.h"
#include "sweep/SweepRecord.h"
#include "scene/SceneFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds sweep records in memory, writes them as text and reads them back, then checks that
// nothing changed, either field by field or through DifferenceOfSweeps and DifferenceOfPlans.
// Refusals are tested from tables: Record() spoils one good set of keys, and the reader has to
// throw an error that names the file. Further tables start from Base(), change it, and expect the
// option at fault with both values, or pass folders made from it to JoinShardRecords. The tables
// are filled by calling these helpers during static initialisation, so a helper that throws there
// ends the program before any test runs.
SweepPlan Plan()
{
    SweepPlan plan;
    // Degrees that four decimals would not tell apart, and steps summed in binary.
    plan.Degrees = {6.0, 6.0 + 0.1 + 0.1 + 0.1, 6.000000000000001, 1e-7, 30.25};
    // Seven seeds over the five degrees above make the 35 jobs that JobsOfItsShards counts on, so
    // a change to either number has to be carried over there.
    plan.Seeds = 7;
    plan.Nodes = 2500;
    plan.Holes = 2;
    plan.Range = 17.5;
    plan.Centres = 40;
    plan.Marks = MarkMode::PerCentre;
    return plan;
}

// A small scene of fixed geometry, as a record holds it.
std::string SceneObject()
{
    // Kept as one JSON object because it is used in two ways: ParseScene reads it as a scene, and
    // the table of bad records puts it in unquoted as the value of the "scene" key.
    return "{\"scene\": 1, \"width\": 200, \"height\": 150, \"obstacles\": [{\"circle\": [100, 75, 30]}], "
           "\"deployment\": \"uniform\"}";
}

SweepRecord ReadBack(const SweepRecord& record)
{
    // One stream serves both ways: reading starts at the beginning of what was just written. If
    // the reader refuses the text, its exception leaves this helper and fails the calling test.
    std::stringstream text;
    WriteSweepRecord(text, record);
    return ReadSweepRecord(text, "sweep-plan.json");
}

}  // namespace

TEST(SweepRecord, ReadsBackTheVeryPlanWritten)
{
    SweepPlan plan = Plan();
    // The shard goes in through the plan and comes out in the record as ShardCount 4 and Shards
    // {3}. A single shard is not partial, although three of the four are absent; Partial marks a
    // merge that lacks shards.
    plan.Shard = {3, 4};
    const SweepRecord written = RecordOfSweep(plan, "0.2.0");
    const SweepRecord read = ReadBack(written);
    // This has to be an ASSERT: with fewer degrees read back, the loop below would index past the
    // end of the vector.
    ASSERT_EQ(read.Plan.Degrees.size(), plan.Degrees.size());
    for (std::size_t k = 0; k < plan.Degrees.size(); ++k)
        EXPECT_EQ(read.Plan.Degrees[k], plan.Degrees[k]) << k;  // exactly, not nearly
    EXPECT_EQ(read.Plan.Seeds, 7);
    EXPECT_EQ(read.Plan.Nodes, 2500);
    EXPECT_EQ(read.Plan.Holes, 2);
    EXPECT_EQ(read.Plan.Range, 17.5);
    EXPECT_EQ(read.Plan.Centres, 40);
    EXPECT_EQ(read.Plan.Marks, MarkMode::PerCentre);
    EXPECT_EQ(read.Version, "0.2.0");
    EXPECT_EQ(read.ShardCount, 4);
    EXPECT_EQ(read.Shards, std::vector<int>{3});
    EXPECT_FALSE(read.Partial);
    EXPECT_EQ(ShardsText(read), "3/4");
    // Compares the shards held as well as the plan, so it also covers what DifferenceOfPlans
    // leaves out.
    EXPECT_FALSE(DifferenceOfSweeps(read, written).has_value());
}

TEST(SweepRecord, ReadsBackTheLinkModelAndItsSeed)
{
    for (const std::string text : {"qudg:0.7:linear", "lognormal:6:2.5"}) {
        SweepPlan plan = Plan();
        plan.Links = ParseLinkModel(text);
        // The largest 64-bit value, 2^64 - 1. A reader that took the number through a double would
        // round it to 2^64, since a double holds integers exactly only up to 2^53.
        plan.Links.Seed = 18446744073709551615u;
        const SweepRecord read = ReadBack(RecordOfSweep(plan, "0.2.0"));
        EXPECT_EQ(read.Plan.Links, plan.Links) << text;
        SweepRecord otherSeed = RecordOfSweep(plan, "0.2.0");
        // The model stays the same and only its seed differs, so the comparison has to get past
        // --links and name --link-seed.
        otherSeed.Plan.Links.Seed = 1;
        const std::optional<PlanDifference> difference = DifferenceOfPlans(read, otherSeed);
        ASSERT_TRUE(difference.has_value());
        EXPECT_EQ(difference->Option, "--link-seed");
    }
    // The unit disk writes neither key, as before there were models.
    std::stringstream text;
    WriteSweepRecord(text, RecordOfSweep(Plan(), "0.2.0"));
    // The bare "link" is part of both "links" and "link_seed", so one search rules out both keys.
    EXPECT_EQ(text.str().find("link"), std::string::npos);
}

TEST(SweepRecord, ReadsBackTheDetectorsModelDigestsAndTellsAChangedOne)
{
    SweepPlan plan = Plan();
    plan.Detectors = {"two-hop:0.8", "hop-profile:m.model"};
    // The map is keyed by the detector's full text as it stands in Detectors. A key that is not in
    // that list is refused on reading, as the case ModelsOfAnotherDetector shows.
    plan.DetectorModels = {{"hop-profile:m.model", "0123456789abcdef"}};
    const SweepRecord written = RecordOfSweep(plan, "0.2.0");
    const SweepRecord read = ReadBack(written);
    EXPECT_EQ(read.Plan.DetectorModels, plan.DetectorModels);
    EXPECT_FALSE(DifferenceOfSweeps(read, written).has_value());
    SweepRecord changed = written;
    // The list of detectors stays equal and only the digest changes, so the difference must come
    // from the digests. The changed record is passed first below, which makes its digest the First
    // value.
    changed.Plan.DetectorModels["hop-profile:m.model"] = "fedcba9876543210";
    const auto difference = DifferenceOfSweeps(changed, written);
    ASSERT_TRUE(difference.has_value());
    EXPECT_EQ(difference->Option, "--detectors (their model files' digests)");
    EXPECT_EQ(difference->First, "hop-profile:m.model fedcba9876543210");
    EXPECT_EQ(difference->Second, "hop-profile:m.model 0123456789abcdef");
}

TEST(SweepRecord, ReadsBackTheScoreByBorder)
{
    SweepPlan plan = Plan();
    plan.Borders = true;
    EXPECT_TRUE(ReadBack(RecordOfSweep(plan, "0.2.0")).Plan.Borders);
    // Without it the record is as it was before there were border columns.
    std::stringstream text;
    WriteSweepRecord(text, RecordOfSweep(Plan(), "0.2.0"));
    EXPECT_EQ(text.str().find("borders"), std::string::npos);
    // A record without the key has to read as false, not be refused as one that lacks a key.
    EXPECT_FALSE(ReadBack(RecordOfSweep(Plan(), "0.2.0")).Plan.Borders);
}

TEST(SweepRecord, ReadsBackTheScene)
{
    SweepPlan named = Plan();
    named.Field.Name = "concave";
    EXPECT_EQ(ReadBack(RecordOfSweep(named, "0.6.0")).Plan.Field.Name, "concave");

    SweepPlan fixed = Plan();
    fixed.Field.Fixed = ParseScene(SceneObject());
    // The mask is filled in by hand and no image is opened; its size is that of the scene, 200 by
    // 150.
    auto mask = std::make_shared<SceneMask>();
    mask->Width = 200;
    mask->Height = 150;
    mask->Path = "plans/floor.png";
    // The leading zero is deliberate work for the writer: the digest needs all 16 hex digits, as
    // the reader refuses a shorter one (MaskDigestShort). Written without padding, this value
    // would have 15.
    mask->Digest = 0x0123456789abcdefu;
    // Fixed must already hold the parsed scene here, as the mask is attached to it through the
    // optional.
    fixed.Field.Fixed->Mask = mask;
    const SweepRecord read = ReadBack(RecordOfSweep(fixed, "0.6.0"));
    ASSERT_TRUE(read.Plan.Field.Fixed.has_value());
    EXPECT_EQ(SceneText(*read.Plan.Field.Fixed), SceneText(*fixed.Field.Fixed));
    // Stops the test before the next two lines would go through a null pointer.
    ASSERT_NE(read.Plan.Field.Fixed->Mask, nullptr);
    EXPECT_EQ(read.Plan.Field.Fixed->Mask->Digest, 0x0123456789abcdefu);
    EXPECT_EQ(read.Plan.Field.Fixed->Mask->Path, "plans/floor.png");
    EXPECT_FALSE(DifferenceOfPlans(read, RecordOfSweep(fixed, "0.6.0")).has_value());

    // The plain field writes neither key, as before there were scenes.
    std::stringstream text;
    WriteSweepRecord(text, RecordOfSweep(Plan(), "0.2.0"));
    EXPECT_EQ(text.str().find("scene"), std::string::npos);
    EXPECT_EQ(text.str().find("mask"), std::string::npos);
}

TEST(SweepRecord, ReadsBackAPartialMergeAndEveryCentre)
{
    // A plan names a single shard, so a merge of several is made by editing the record after
    // RecordOfSweep has built it.
    SweepRecord record = RecordOfSweep(Plan(), "0.2.0");
    record.Plan.Centres = INT_MAX;
    record.Plan.Marks = MarkMode::Accumulate;
    record.ShardCount = 5;
    record.Shards = {1, 3, 4};
    // Three shards of five are accepted only with this flag; the reader refuses several shards
    // with "partial" false, and also every shard with it true. ShardsText then lists the shards,
    // "1, 3, 4 of 5", in place of the short form "3/4".
    record.Partial = true;
    const SweepRecord read = ReadBack(record);
    EXPECT_EQ(read.Plan.Centres, INT_MAX);
    EXPECT_EQ(read.Plan.Marks, MarkMode::Accumulate);
    EXPECT_EQ(read.Shards, (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(read.Partial);
    EXPECT_EQ(ShardsText(read), "1, 3, 4 of 5");
}

// The jobs of the shards a record holds, in grid order.
TEST(SweepRecord, JobsOfItsShards)
{
    SweepRecord record = RecordOfSweep(Plan(), "0.2.0");  // 5 degrees x 7 seeds
    record.ShardCount = 4;
    record.Shards = {2, 3};
    record.Partial = true;
    std::vector<std::size_t> indices;
    for (const SweepJob& job : RecordJobs(record))
        indices.push_back(job.Index);
    std::vector<std::size_t> expected;
    // Shard s of 4 holds the grid indices k with k % 4 == s - 1, so shards 2 and 3 together hold
    // 1, 2, 5, 6 and so on up to 33, 34: 18 of the 35 jobs. The vectors are compared in order, so
    // listing shard 2 in full before shard 3 would fail.
    for (std::size_t k = 0; k < 35; ++k)
        if (k % 4 == 1 || k % 4 == 2)
            expected.push_back(k);
    EXPECT_EQ(indices, expected);
}

namespace {

// Name becomes the end of the test's name, so within the table it has to be unique and made of
// letters, digits and underscores. Text is the whole record, not just the part that is spoilt.
struct BadRecordCase {
    const char* Name;
    std::string Text;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name; without it
    // the struct would be shown as raw bytes.
    friend void PrintTo(const BadRecordCase& c, std::ostream* os) { *os << c.Name; }
};

// A good record's keys and values, as JSON text.
const std::vector<std::pair<std::string, std::string>> GoodRecord = {
    {"sweep_plan", "1"}, {"version", "\"0.2.0\""}, {"degrees", "[8.0, 10.0]"}, {"seeds", "3"},
    {"nodes", "500"},    {"holes", "0"},         {"range", "18.0"},         {"centres", "121"},
    {"marks", "\"accumulate\""}, {"shard_count", "2"}, {"shards", "[1]"}, {"partial", "false"},
};

// The good record with `changes`: a new value for a key, or without it for an empty value.
std::string Record(const std::vector<std::pair<std::string, std::string>>& changes = {})
{
    std::string text;
    // Works on a copy, so GoodRecord stays as it is for the next case. A known key is changed in
    // place and an unknown one goes to the end: {"threads", "4"} adds a key, while {"shards", ""}
    // leaves that key out.
    std::vector<std::pair<std::string, std::string>> fields = GoodRecord;
    for (const auto& [key, value] : changes) {
        const auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return field.first == key; });
        if (at == fields.end())
            fields.emplace_back(key, value);
        else
            at->second = value;
    }
    // The brace goes before the first field that is written and a comma before the later ones, so
    // leaving out a field does not upset the punctuation.
    for (const auto& [key, value] : fields)
        if (!value.empty())
            text += (text.empty() ? "{" : ", ") + ("\"" + key + "\": ") + value;
    return text + "}";
}

// Sets the three shard keys together because their rules depend on each other: [1, 2] is wrong
// with a count of 3 when "partial" is false, and with a count of 2 when it is true. The arguments
// are raw JSON, so "0" is a number and not a text.
std::string Shards(const std::string& count, const std::string& shards, const std::string& partial)
{
    return Record({{"shard_count", count}, {"shards", shards}, {"partial", partial}});
}

// Must stay below GoodRecord, which Record() reads while this table is initialised. Values are raw
// JSON, so a text carries its own escaped quotes. A case should break one rule only: the bad link
// models bring a valid link_seed, for instance, so that its absence is not what gets refused. In
// GridTooLarge the seeds fit an int, but 2 degrees x 2000000000 seeds are 4000000000 networks,
// beyond INT_MAX. In DegreeTooLarge, 1e400 is beyond the largest double, about 1.8e308.
const BadRecordCase BadRecordCases[] = {
    {"Empty", ""},
    {"NotJson", "sweep.csv\n"},
    {"TrailingText", Record() + " {}"},
    {"AList", "[1, 2]"},
    {"NoShards", Record({{"shards", ""}})},
    {"NoVersion", Record({{"version", ""}})},
    {"AnUnknownKey", Record({{"threads", "4"}})},
    {"AnotherFormat", Record({{"sweep_plan", "2"}})},
    {"VersionEmpty", Record({{"version", "\"\""}})},
    {"VersionANumber", Record({{"version", "2"}})},
    {"VersionWithAnEscape", Record({{"version", "\"0.5.0\\u001b[31m\""}})},
    {"VersionLong", Record({{"version", "\"" + std::string(65, '9') + "\""}})},
    {"DegreesEmpty", Record({{"degrees", "[]"}})},
    {"DegreesANumber", Record({{"degrees", "8"}})},
    {"DegreeNegative", Record({{"degrees", "[8.0, -1]"}})},
    {"DegreeZero", Record({{"degrees", "[0]"}})},
    {"DegreeAText", Record({{"degrees", "[\"8\"]"}})},
    {"DegreeTooLarge", Record({{"degrees", "[1e400]"}})},
    {"SeedsZero", Record({{"seeds", "0"}})},
    {"SeedsAFraction", Record({{"seeds", "2.5"}})},
    {"SeedsBeyondAnyInteger", Record({{"seeds", "18446744073709551615"}})},
    {"GridTooLarge", Record({{"seeds", "2000000000"}})},
    {"NodesOne", Record({{"nodes", "1"}})},
    {"NodesAText", Record({{"nodes", "\"500\""}})},
    {"HolesNegative", Record({{"holes", "-1"}})},
    {"RangeZero", Record({{"range", "0"}})},
    {"CentresNegative", Record({{"centres", "-1"}})},
    {"MarksOther", Record({{"marks", "\"none\""}})},
    {"ShardCountZero", Shards("0", "[1]", "false")},
    {"ShardBeyondCount", Shards("2", "[3]", "false")},
    {"ShardZero", Shards("2", "[0]", "false")},
    {"NoShardHeld", Shards("2", "[]", "true")},
    {"TwoShardsNotPartial", Shards("3", "[1, 2]", "false")},
    {"PartialWithEveryShard", Shards("2", "[1, 2]", "true")},
    {"ShardsNotAscending", Shards("4", "[3, 1]", "true")},
    {"ShardsTwice", Shards("4", "[1, 1]", "true")},
    {"PartialNotABoolean", Shards("2", "[1]", "0")},
    {"LinksUnknown", Record({{"links", "\"disk\""}, {"link_seed", "1"}})},
    {"LinksOutOfBounds", Record({{"links", "\"qudg:1.5:0.5\""}, {"link_seed", "1"}})},
    {"LinksANumber", Record({{"links", "0.7"}, {"link_seed", "1"}})},
    {"LinksWithoutSeed", Record({{"links", "\"qudg:0.7:0.5\""}})},
    {"LinkSeedNegative", Record({{"links", "\"lognormal:6:3\""}, {"link_seed", "-1"}})},
    {"LinkSeedWithoutLinks", Record({{"link_seed", "1"}})},
    {"SceneUnknown", Record({{"scene", "\"crcles\""}})},
    // The plain field is the record without a scene, as before there were scenes.
    {"SceneCircles", Record({{"scene", "\"circles\""}})},
    {"SceneANumber", Record({{"scene", "3"}})},
    {"SceneFileBroken", Record({{"scene", "{\"scene\": 1, \"width\": 0}"}})},
    {"MaskWithoutScene", Record({{"mask", "{\"path\": \"plan.png\", \"xxh3_64\": \"0123456789abcdef\"}"}})},
    {"MaskWithABuiltInScene",
     Record({{"scene", "\"concave\""}, {"mask", "{\"path\": \"plan.png\", \"xxh3_64\": \"0123456789abcdef\"}"}})},
    {"MaskDigestShort", Record({{"scene", SceneObject()}, {"mask", "{\"path\": \"plan.png\", \"xxh3_64\": \"0123\"}"}})},
    {"MaskWithoutPath", Record({{"scene", SceneObject()}, {"mask", "{\"xxh3_64\": \"0123456789abcdef\"}"}})},
    {"BordersANumber", Record({{"borders", "1"}})},
    {"BordersAText", Record({{"borders", "\"true\""}})},
    {"ModelsWithoutDetectors", Record({{"detector_models", "{\"hop-profile:m.model\": \"0123456789abcdef\"}"}})},
    {"ModelsOfAnotherDetector", Record({{"detectors", "[\"hop-profile:m.model\"]"},
                                        {"detector_models", "{\"hop-profile:n.model\": \"0123456789abcdef\"}"}})},
    {"ModelDigestShort",
     Record({{"detectors", "[\"hop-profile:m.model\"]"}, {"detector_models", "{\"hop-profile:m.model\": \"0123\"}"}})},
    {"ModelDigestUpperCase", Record({{"detectors", "[\"hop-profile:m.model\"]"},
                                     {"detector_models", "{\"hop-profile:m.model\": \"0123456789ABCDEF\"}"}})},
    {"ModelsEmpty", Record({{"detectors", "[\"hop-profile:m.model\"]"}, {"detector_models", "{}"}})},
    {"ModelsAList", Record({{"detectors", "[\"hop-profile:m.model\"]"}, {"detector_models", "[\"0123456789abcdef\"]"}})},
};

// Adds nothing to its base, but the parameterized test needs a suite of its own: GoogleTest does
// not let tests with different fixture classes share a suite name such as SweepRecord.
class BadSweepRecord : public testing::TestWithParam<BadRecordCase> {};

}  // namespace

// The control for the table above: if the unchanged record were refused, the bad cases would pass
// without testing their own fault.
TEST(SweepRecord, TheCasesSpoilAGoodRecord)
{
    std::istringstream in(Record());
    EXPECT_EQ(ReadSweepRecord(in, "good.json").Plan.Nodes, 500);
}

TEST_P(BadSweepRecord, RefusedNamingTheFile)
{
    std::istringstream in(GetParam().Text);
    try {
        ReadSweepRecord(in, "shard2/sweep-plan.json");
        ADD_FAILURE() << "accepted " << GetParam().Text;
    } catch (const std::runtime_error& error) {
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the file name and the fixed words. The reason that follows is left open, and
        // the whole message is printed on failure.
        EXPECT_EQ(std::string(error.what()).rfind("shard2/sweep-plan.json: not a plan record: ", 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Records, BadSweepRecord, testing::ValuesIn(BadRecordCases),
                         [](const testing::TestParamInfo<BadRecordCase>& param) { return std::string(param.param.Name); });

// A key from the file is quoted as every reader quotes bad text.
TEST(SweepRecord, AnUnknownKeyIsQuotedEscapedAndCut)
{
    for (const auto& [key, quoted] :
         {std::pair<std::string, std::string>{"\\u001b[2J", "\"\\x1B[2J\""},
          {std::string(300, 'k'), "\"kkkkkkkkkkkkkkkkkkkkkkkk...\" (300 characters)"}}) {
        std::istringstream in(Record({{key, "1"}}));
        try {
            ReadSweepRecord(in, "sweep-plan.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            // Compares the whole message, unlike the table test, because the quoted end is what
            // matters here.
            EXPECT_EQ(std::string(error.what()), "sweep-plan.json: not a plan record: an unknown key " + quoted);
        }
    }
}

// --- Differences between plans ---------------------------------------------------

namespace {

// Change edits a copy of Base(). Expected.First is therefore the value in Base() and
// Expected.Second the changed one.
struct DifferenceCase {
    const char* Name;
    std::function<void(SweepRecord&)> Change;
    PlanDifference Expected;  // with the first record's value first

    friend void PrintTo(const DifferenceCase& c, std::ostream* os) { *os << c.Name; }
};

// Range, Centres and Marks are left at the defaults of SweepPlan, and the table below expects
// those as 18, 121 and accumulate. A new default there has to be followed in that table.
SweepRecord Base()
{
    SweepPlan plan;
    plan.Degrees = {8.0, 10.0};
    plan.Seeds = 3;
    plan.Nodes = 500;
    plan.Holes = 1;
    plan.Shard = {1, 2};
    return RecordOfSweep(plan, "0.2.0");
}

// Takes the expected text from the function that makes it, so the cases depend on which scene is
// named and not on how it is laid out.
std::string OneLineScene() { return SweepSceneText(SweepScene{"", ParseScene(SceneObject())}); }

// Numbers are expected in their shortest exact form: 8 for 8.0, but 10.000000000000002 in full, as
// rounding would make both sides read the same. Link models are expected with every parameter, so
// "qudg:0.7" shows as qudg:0.7:0.5.
const DifferenceCase DifferenceCases[] = {
    {"Version", [](SweepRecord& r) { r.Version = "0.3.0"; }, {"the program version", "0.2.0", "0.3.0"}},
    {"Degrees", [](SweepRecord& r) { r.Plan.Degrees.push_back(12.0); }, {"--degrees", "8,10", "8,10,12"}},
    // The last bit of a double: the same text in sweep.csv, another network.
    {"DegreeInTheLastBit", [](SweepRecord& r) { r.Plan.Degrees[1] = 10.000000000000002; },
     {"--degrees", "8,10", "8,10.000000000000002"}},
    {"Seeds", [](SweepRecord& r) { r.Plan.Seeds = 4; }, {"--seeds", "3", "4"}},
    {"Nodes", [](SweepRecord& r) { r.Plan.Nodes = 600; }, {"--nodes", "500", "600"}},
    {"Holes", [](SweepRecord& r) { r.Plan.Holes = 0; }, {"--holes", "1", "0"}},
    {"Range", [](SweepRecord& r) { r.Plan.Range = 17.5; }, {"--range", "18", "17.5"}},
    {"Centres", [](SweepRecord& r) { r.Plan.Centres = 50; }, {"--centres", "121", "50"}},
    {"Marks", [](SweepRecord& r) { r.Plan.Marks = MarkMode::PerCentre; }, {"--marks", "accumulate", "per-centre"}},
    {"ShardCount", [](SweepRecord& r) { r.ShardCount = 3; }, {"the number of shards (N of --shard K/N)", "2", "3"}},
    {"Links", [](SweepRecord& r) { r.Plan.Links = ParseLinkModel("qudg:0.7"); }, {"--links", "udg", "qudg:0.7:0.5"}},
    {"LinkSeed",
     [](SweepRecord& r) {
         r.Plan.Links = ParseLinkModel("lognormal:6");
         // The seed differs too but is not what gets named: the models are compared first, and udg
         // against lognormal:6:3 already differs.
         r.Plan.Links.Seed = 5;
     },
     {"--links", "udg", "lognormal:6:3"}},
    {"SceneNamed", [](SweepRecord& r) { r.Plan.Field.Name = "concave"; }, {"--scene", "not given", "concave"}},
    {"SceneOfAFile",
     [](SweepRecord& r) { r.Plan.Field.Fixed = ParseScene(SceneObject()); },
     {"--scene", "not given", OneLineScene()}},
    {"MaskOfOtherPixels",
     [](SweepRecord& r) {
         r.Plan.Field.Fixed = ParseScene(SceneObject());
         auto mask = std::make_shared<SceneMask>();
         // Base() has no scene at all, so the scene is named before the mask is looked at.
         // AnotherMaskIsNamedByItsDigest covers two equal scenes with different masks.
         mask->Digest = 0xfedcba9876543210u;
         r.Plan.Field.Fixed->Mask = mask;
     },
     {"--scene", "not given", OneLineScene()}},
    {"Borders", [](SweepRecord& r) { r.Plan.Borders = true; }, {"--borders", "not given", "given"}},
    // The first difference is named, in the order the options are read.
    {"NodesAndMarks",
     [](SweepRecord& r) {
         // Marks is changed before Nodes, so that a result in the order of the changes would be
         // told from one in the order of the options.
         r.Plan.Marks = MarkMode::PerCentre;
         r.Plan.Nodes = 700;
     },
     {"--nodes", "500", "700"}},
};

class PlanDifferenceTest : public testing::TestWithParam<DifferenceCase> {};

}  // namespace

TEST_P(PlanDifferenceTest, NamesTheOptionAndBothValues)
{
    SweepRecord changed = Base();
    GetParam().Change(changed);
    // Both comparisons must give the same answer, since the two records hold the same shard and
    // differ only in what DifferenceOfPlans covers, the number of shards included.
    for (const auto& difference : {DifferenceOfPlans(Base(), changed), DifferenceOfSweeps(Base(), changed)}) {
        ASSERT_TRUE(difference.has_value());
        EXPECT_EQ(difference->Option, GetParam().Expected.Option);
        EXPECT_EQ(difference->First, GetParam().Expected.First);
        EXPECT_EQ(difference->Second, GetParam().Expected.Second);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, PlanDifferenceTest, testing::ValuesIn(DifferenceCases),
                         [](const testing::TestParamInfo<DifferenceCase>& param) { return std::string(param.param.Name); });

// Two plans in one scene file whose masks differ in their pixels.
TEST(PlanDifference, AnotherMaskIsNamedByItsDigest)
{
    // Scene and path are the same for every digest, which leaves the digest as the only thing that
    // can differ. The values 1 and 2 are expected as 16 hex digits, padded with zeros.
    const auto withMask = [](std::uint64_t digest) {
        SweepRecord record = Base();
        record.Plan.Field.Fixed = ParseScene(SceneObject());
        auto mask = std::make_shared<SceneMask>();
        mask->Digest = digest;
        mask->Path = "same.png";
        record.Plan.Field.Fixed->Mask = mask;
        return record;
    };
    const std::optional<PlanDifference> difference = DifferenceOfPlans(withMask(1), withMask(2));
    ASSERT_TRUE(difference.has_value());
    EXPECT_EQ(difference->Option, "--mask (its pixels' digest)");
    EXPECT_EQ(difference->First, "0000000000000001");
    EXPECT_EQ(difference->Second, "0000000000000002");
}

// Two shards of one sweep are of one plan, but are not the same sweep.
TEST(PlanDifference, OtherShardsOfOnePlan)
{
    SweepRecord second = Base();
    // The count stays 2, so this is shard 2/2 beside the 1/2 of Base(). DifferenceOfPlans ignores
    // which shard is held, and only DifferenceOfSweeps names --shard.
    second.Shards = {2};
    EXPECT_FALSE(DifferenceOfPlans(Base(), second).has_value());
    const std::optional<PlanDifference> difference = DifferenceOfSweeps(Base(), second);
    ASSERT_TRUE(difference.has_value());
    EXPECT_EQ(difference->Option, "--shard");
    EXPECT_EQ(difference->First, "1/2");
    EXPECT_EQ(difference->Second, "2/2");
    EXPECT_FALSE(DifferenceOfSweeps(Base(), Base()).has_value());
}

// --- A set of shards --------------------------------------------------------------

namespace {

RecordedFolder Folder(const std::string& name, int count, std::vector<int> shards)
{
    RecordedFolder folder{name, Base()};
    folder.Record.ShardCount = count;
    // Has to be read before the move below, which may leave the vector empty. A folder of one
    // shard counts as a plain run, and one of several, such as {1, 3} of 4, as a partial merge.
    folder.Record.Partial = shards.size() > 1;
    folder.Record.Shards = std::move(shards);
    return folder;
}

// Partial is handed to JoinShardRecords as its second argument. Message needs to be only the
// beginning of the error, so a case may leave out the advice that follows.
struct RefusedSetCase {
    const char* Name;
    std::vector<RecordedFolder> Folders;
    bool Partial;
    std::string Message;

    friend void PrintTo(const RefusedSetCase& c, std::ostream* os) { *os << c.Name; }
};

// Takes the folder by value, so the change stays in the copy that is returned.
RecordedFolder WithNodes(RecordedFolder folder, int nodes)
{
    folder.Record.Plan.Nodes = nodes;
    return folder;
}

// Missing shards are refused only without the partial flag; different plans and a shard given
// twice are refused with it as well. Missing shards are told in ascending order whatever the order
// of the folders. At most ten are listed: with shard 1 of 30 there, 29 are missing, so 2 to 11 are
// named and 19 more are counted.
const RefusedSetCase RefusedSetCases[] = {
    {"DifferentPlans", {Folder("a", 2, {1}), WithNodes(Folder("b", 2, {2}), 600)}, false,
     "a and b are sweeps of different plans: --nodes is 500 in a and 600 in b"},
    {"DifferentPlansEvenPartial", {Folder("a", 2, {1}), WithNodes(Folder("b", 2, {2}), 600)}, true,
     "a and b are sweeps of different plans: --nodes is 500 in a and 600 in b"},
    {"DifferentShardCounts", {Folder("a", 2, {1}), Folder("b", 3, {2})}, false,
     "a and b are sweeps of different plans: the number of shards (N of --shard K/N) is 2 in a and 3 in b"},
    {"AShardTwice", {Folder("a", 2, {1}), Folder("b", 2, {1}), Folder("c", 2, {2})}, false,
     "shard 1 of 2 is given twice: a and b"},
    {"AShardTwiceByOneName", {Folder("a", 2, {1}), Folder("a", 2, {1})}, true, "shard 1 of 2 is given twice: a and a"},
    {"AShardInAPartialMergeToo", {Folder("m", 4, {1, 3}), Folder("c", 4, {3})}, true, "shard 3 of 4 is given twice: m and c"},
    {"AShardMissing", {Folder("a", 2, {1})}, false, "shard 2 of 2 is missing; --partial merges the shards there are"},
    {"ShardsMissing", {Folder("b", 4, {3}), Folder("a", 4, {1})}, false, "shards 2 and 4 of 4 are missing"},
    {"ManyShardsMissing", {Folder("a", 30, {1})}, false, "shards 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 19 more of 30 are missing"},
};

class RefusedShardSet : public testing::TestWithParam<RefusedSetCase> {};

}  // namespace

TEST_P(RefusedShardSet, WithAMessage)
{
    try {
        JoinShardRecords(GetParam().Folders, GetParam().Partial);
        ADD_FAILURE() << "joined";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().Message, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, RefusedShardSet, testing::ValuesIn(RefusedSetCases),
                         [](const testing::TestParamInfo<RefusedSetCase>& param) { return std::string(param.param.Name); });

// Every shard there, in any order or through a partial merge: the whole
// grid, shard 1/1, whether or not --partial was given.
TEST(ShardSet, EveryShardIsTheWholeGrid)
{
    const std::vector<std::vector<RecordedFolder>> sets = {
        {Folder("b", 2, {2}), Folder("a", 2, {1})},
        {Folder("m", 4, {1, 3}), Folder("b", 4, {4}), Folder("d", 4, {2})},
        {Folder("a", 1, {1})},
    };
    for (const std::vector<RecordedFolder>& set : sets) {
        // The flag permits gaps but does not mark the result: a complete set gives Partial false
        // with either value.
        for (const bool partial : {false, true}) {
            const SweepRecord joined = JoinShardRecords(set, partial);
            EXPECT_EQ(joined.ShardCount, 1);
            EXPECT_EQ(joined.Shards, std::vector<int>{1});
            EXPECT_FALSE(joined.Partial);
            // The number of shards is part of this comparison, so it holds only if the plan inside
            // Base() no longer carries the shard 1/2 it was made with; otherwise RecordOfSweep
            // would give a count of 2 against the joined 1.
            EXPECT_FALSE(DifferenceOfPlans(joined, RecordOfSweep(Base().Plan, "0.2.0")).has_value());
            EXPECT_EQ(joined.Plan.Nodes, 500);
        }
    }
}

TEST(ShardSet, PartialHoldsTheShardsThereAre)
{
    // Shard 3 is absent and the folders come as 4, 1, 2. The joined list has to be ascending, as
    // the reader refuses any other order.
    const SweepRecord joined = JoinShardRecords({Folder("c", 4, {4}), Folder("a", 4, {1}), Folder("m", 4, {2})}, true);
    EXPECT_EQ(joined.ShardCount, 4);
    EXPECT_EQ(joined.Shards, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(joined.Partial);
    EXPECT_EQ(ShardsText(joined), "1, 2, 4 of 4");
    // And it reads back as written.
    std::stringstream text;
    // A joined record has to meet the reader's own rules on order and on the partial flag, or a
    // merged folder could not be read again.
    WriteSweepRecord(text, joined);
    EXPECT_FALSE(DifferenceOfSweeps(ReadSweepRecord(text, "merged"), joined).has_value());
}
