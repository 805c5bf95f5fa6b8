/*
 * Checks the steps of a degree sweep that need no folder: a plan is spread into jobs and shards,
 * rows become sweep.csv text and are read back, shard tables are merged into one grid, and rows
 * are summarised per degree with confidence bands. Network calibration and the quantiles of
 * Student's t are checked on their own. Row() makes the rows for the table, merge and summary
 * tests, so a change to its figures reaches all three. The larger sets of refusals are tables of
 * cases, each a damaged input and the place or message that the thrown std::runtime_error must
 * tell. The tests share constants but no changing state, so they can run in any order.
 */
#include "sweep/Calibration.h"
#include "sweep/SweepCsv.h"
#include "sweep/SweepMerge.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepRecord.h"
#include "sweep/SweepSummary.h"

#include "model/QuietDisplay.h"
#include "network/NeighbourDiscovery.h"
#include "network/NeighbourLists.h"
#include "network/NodeLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// --- Shards of a plan ---------------------------------------------------------

SweepPlan SmallPlan()
{
    // Three degrees with five seeds each make 15 jobs. Shard is left at its default, which the
    // first test relies on to be the whole grid.
    SweepPlan plan;
    plan.Degrees = {6.0, 10.0, 14.5};
    plan.Seeds = 5;
    return plan;
}

}  // namespace

// The whole grid, degree-major, then seed 1 .. Seeds.
TEST(SweepJobs, OneShardIsTheWholeGridInOrder)
{
    const SweepPlan plan = SmallPlan();
    const std::vector<SweepJob> jobs = SweepJobs(plan);
    ASSERT_EQ(jobs.size(), 15u);
    // k runs through both loops without being reset, so it equals the place of the degree times 5
    // plus seed - 1. Job 7 is therefore degree 10.0 (place 1) with seed 3.
    std::size_t k = 0;
    for (const double degree : plan.Degrees) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed, ++k) {
            SCOPED_TRACE("job " + std::to_string(k));
            EXPECT_EQ(jobs[k].Index, k);
            EXPECT_EQ(jobs[k].TargetDegree, degree);
            EXPECT_EQ(jobs[k].Seed, seed);
        }
    }
}

// Shards 1/N .. N/N take every job of the grid exactly once, each shard in
// grid order, shard i the jobs i - 1, i - 1 + N, ...
TEST(SweepJobs, ShardsPartitionTheGrid)
{
    const std::vector<SweepJob> whole = SweepJobs(SmallPlan());
    // Of these counts 1, 3 and 15 divide the 15 jobs evenly, 2, 4 and 7 leave shards of unequal
    // length, and with 16 the last shard is empty because its first index would be 15. That empty
    // shard must come back as no jobs, not as an error.
    for (const int count : {1, 2, 3, 4, 7, 15, 16}) {
        SCOPED_TRACE("shards " + std::to_string(count));
        std::vector<int> taken(whole.size(), 0);
        for (int index = 1; index <= count; ++index) {
            SweepPlan plan = SmallPlan();
            plan.Shard = {index, count};
            const std::vector<SweepJob> jobs = SweepJobs(plan);
            for (std::size_t k = 0; k < jobs.size(); ++k) {
                const SweepJob& job = jobs[k];
                // This is an assertion that ends the test, because the index is used below to
                // reach into both whole and taken.
                ASSERT_LT(job.Index, whole.size());
                // For shard 2 of 4 this gives the indices 1, 5, 9 and 13. Index is thus the place
                // in the whole grid and not the place in the shard, which is what lets shards be
                // put back together.
                EXPECT_EQ(job.Index, static_cast<std::size_t>(index - 1) + k * static_cast<std::size_t>(count));
                EXPECT_EQ(job.TargetDegree, whole[job.Index].TargetDegree);
                EXPECT_EQ(job.Seed, whole[job.Index].Seed);
                ++taken[job.Index];
            }
        }
        // A count of 0 is a job that every shard left out, and a count of 2 or more is one that
        // several shards would run.
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i], 1) << "job " << i;
    }
}

namespace {

// --- sweep.csv ----------------------------------------------------------------

SweepRow Row(double target, std::uint64_t seed, std::optional<double> precision, std::optional<double> recall,
             std::optional<double> f1)
{
    SweepRow row;
    row.TargetDegree = target;
    // The factor gives the measured degree more decimals than the file keeps, so that rounding
    // shows in the written text.
    row.Degree = target * 1.0123456789;
    row.Seed = seed;
    row.Side = 400 + static_cast<int>(seed);
    row.Nodes = 3000;
    // The figures have to agree with each other: the outcomes 30 + 8 + 2 + 5 + 76 make the 121
    // judged, and 30 + 8 + 2 make the 40 flagged. The reader is expected to refuse a row whose
    // outcomes do not add up, so changing one number here would break the tests that read the text
    // back.
    row.Counts = {121, 40, 35, 60, 30, 8, 2, 5, 76};
    row.Precision = precision;
    row.Recall = recall;
    row.F1 = f1;
    row.Seconds = 1.23456 * static_cast<double>(seed);
    return row;
}

// Ratios written with more digits than the file keeps, and absent ones.
std::vector<SweepRow> SampleRows()
{
    // The second row has an absent precision beside a recall of exactly zero, two cases that must
    // stay apart in the file. Written() turns these rows into the text that the next tests look
    // at.
    return {
        Row(6.0, 1, 2.0 / 3.0, 0.5, 0.571428571428),
        Row(6.0, 2, std::nullopt, 0.0, std::nullopt),
        Row(12.5, 1, 1.0, std::nullopt, std::nullopt),
        Row(12.5, 10, 0.123456789, 0.987654321, 0.2),
    };
}

std::string Written(const std::vector<SweepRow>& rows)
{
    std::ostringstream out;
    WriteSweepCsv(out, rows);
    return out.str();
}

std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at))
        parts.push_back(part);
    // std::getline gives no last part when the text ends in the separator. For fields that part is
    // an empty column and has to be put back: "a,b," has three fields. For lines it is just the
    // end of the last line, so "a\nb\n" stays at two.
    if (!text.empty() && text.back() == at && at == ',')
        parts.emplace_back();
    return parts;
}

}  // namespace

TEST(SweepCsv, HeaderNamesTheColumns)
{
    // The names are spelled out here because the other tests take the header from SweepCsvHeader
    // itself and would still pass if a column were renamed.
    EXPECT_EQ(std::string(SweepCsvHeader),
              "target_degree,degree,seed,side,nodes,judged,flagged,alpha_boundary,truth_plus,found,accepted,"
              "false_alarms,missed,interior,precision,recall,f1,seconds");
}

TEST(SweepCsv, WritesFixedDecimalsAndLeavesAbsentRatiosEmpty)
{
    const std::vector<std::string> lines = Split(Written(SampleRows()), '\n');
    // The header and four rows make five lines, and the newline after the last row adds none, as
    // Split() does not restore an empty part for '\n'.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], SweepCsvHeader);
    // 6 · 1.0123456789 = 6.0740740734; 1.23456 s.
    EXPECT_EQ(lines[1], "6.0000,6.0741,1,401,3000,121,40,35,60,30,8,2,5,76,0.666667,0.500000,0.571429,1.235");
    const std::vector<std::string> second = Split(lines[2], ',');
    ASSERT_EQ(second.size(), 18u) << lines[2];
    // Fields 14, 15 and 16, counted from 0, are precision, recall and f1. An absent ratio is an
    // empty field while a measured zero is written out, so a reader can tell "not defined" from
    // "nothing found".
    EXPECT_EQ(second[14], "");
    EXPECT_EQ(second[15], "0.000000");
    EXPECT_EQ(second[16], "");
    const std::vector<std::string> third = Split(lines[3], ',');
    ASSERT_EQ(third.size(), 18u) << lines[3];
    EXPECT_EQ(third[14], "1.000000");
    EXPECT_EQ(third[15], "");
    EXPECT_EQ(third[16], "");
}

TEST(SweepCsv, ReadingAndWritingAgainGivesTheSameText)
{
    const std::string first = Written(SampleRows());
    std::istringstream in(first);
    const std::vector<SweepRow> read = ReadSweepCsv(in, "sweep.csv");
    ASSERT_EQ(read.size(), 4u);
    // The first writing rounds and the second must change nothing more: 6.07407... is written as
    // 6.0741, read as 6.0741 and written as 6.0741 again. Text is compared here because the values
    // themselves have lost digits.
    EXPECT_EQ(Written(read), first);

    const std::vector<SweepRow> original = SampleRows();
    for (std::size_t k = 0; k < read.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        EXPECT_EQ(read[k].Seed, original[k].Seed);
        EXPECT_EQ(read[k].Side, original[k].Side);
        EXPECT_EQ(read[k].Counts.Interior, 76u);
        EXPECT_EQ(read[k].Counts.Judged, 121u);
        // The tolerance is half a unit of the last decimal kept, 5e-5 for the four decimals of a
        // degree and 5e-7 for the six of a ratio below.
        EXPECT_NEAR(read[k].Degree, original[k].Degree, 5e-5);
        EXPECT_EQ(read[k].Precision.has_value(), original[k].Precision.has_value());
        EXPECT_EQ(read[k].Recall.has_value(), original[k].Recall.has_value());
        EXPECT_EQ(read[k].F1.has_value(), original[k].F1.has_value());
        // A ratio present on one side alone has already been reported above; the condition keeps
        // that failure from becoming a read of an empty optional.
        if (original[k].Precision && read[k].Precision) {
            EXPECT_NEAR(*read[k].Precision, *original[k].Precision, 5e-7);
        }
    }
}

// A value far beyond any sweep's, as a damaged table may hold: written with
// every digit, so that it reads back as the same text.
TEST(SweepCsv, LargeValuesAreWrittenWhole)
{
    SweepRow row = Row(1e300, 1, 0.5, 0.5, 0.5);
    // The double nearest to 1e200 lies slightly below it, so it has 200 digits before the point
    // and not 201. With the point, three decimals and the newline that makes the 205 characters
    // expected after the last comma.
    row.Seconds = 1e200;
    const std::string first = Written({row});
    // 200 digits before the point, three after.
    EXPECT_EQ(first.size() - first.rfind(',') - 1, 200u + 4 + 1) << first;
    std::istringstream in(first);
    EXPECT_EQ(Written(ReadSweepCsv(in, "large.csv")), first);
}

TEST(SweepCsv, NoRowsIsTheHeaderAlone)
{
    const std::string text = Written({});
    EXPECT_EQ(text, std::string(SweepCsvHeader) + "\n");
    std::istringstream in(text);
    EXPECT_TRUE(ReadSweepCsv(in, "empty.csv").empty());
}

namespace {

struct BadCsvCase {
    const char* Name;
    std::string Text;
    std::string Line;  // where the message must say the fault is

    // GoogleTest finds this through the argument's type and shows the case's name in a failure
    // instead of the bytes of the struct.
    friend void PrintTo(const BadCsvCase& c, std::ostream* os) { *os << c.Name; }
};

// Header and Good must stand above BadCsvCases: the cases are built from them when the program
// starts, and objects of one source file are initialised in the order they are defined.
const std::string Header = SweepCsvHeader;
const std::string Good = "6.0000,6.0741,1,401,3000,121,40,35,60,30,8,2,5,76,0.666667,0.500000,0.571429,1.235";

// Most cases spoil Good by cutting at its commas, so they depend on the width of its first field.
// The first comma is at position 6, so find(',') replaces the target degree, find(',', 7) skips on
// to the end of the measured degree at position 13, and rfind(',') cuts off the seconds. If Good
// gets a longer first field, the 7 has to follow.
const BadCsvCase BadCsvCases[] = {
    {"NoText", "", "line 1"},
    {"WrongHeader", "target,degree\n" + Good + "\n", "line 1"},
    {"HeaderWithAColumnMissing", Header.substr(0, Header.rfind(',')) + "\n", "line 1"},
    {"ShortLine", Header + "\n" + Good + "\n" + Good.substr(0, Good.rfind(',')) + "\n", "line 3"},
    {"LongLine", Header + "\n" + Good + ",7\n", "line 2"},
    {"NotANumber", Header + "\n" + Good + "\n" + Good + "\n" + "6.0000,six" + Good.substr(Good.find(',', 7)) + "\n",
     "line 4"},
    {"NegativeCount", Header + "\n" + "6.0000,6.0741,1,401,3000,-121,40,35,60,30,8,2,5,76,,,,1.235\n", "line 2"},
    // Blank lines at the end are read past; one among the rows is not.
    {"EmptyLine", Header + "\n" + Good + "\n\n" + Good + "\n", "line 3"},
    // Values no sweep writes: they would be plotted as if measured.
    {"TargetNotANumber", Header + "\n" + "nan" + Good.substr(Good.find(',')) + "\n", "line 2"},
    {"DegreeInfinite", Header + "\n" + "6.0000,inf" + Good.substr(Good.find(',', 7)) + "\n", "line 2"},
    {"TargetNegative", Header + "\n" + "-6" + Good.substr(Good.find(',')) + "\n", "line 2"},
    {"TargetZero", Header + "\n" + "0" + Good.substr(Good.find(',')) + "\n", "line 2"},
    {"RatioAboveOne", Header + "\n" + "6.0000,6.0741,1,401,3000,121,40,35,60,30,8,2,5,76,7.5,0.5,0.5,1.235\n", "line 2"},
    {"SecondsNotFinite", Header + "\n" + Good.substr(0, Good.rfind(',')) + ",nan\n", "line 2"},
    {"FlaggedBeyondJudged", Header + "\n" + "6.0000,6.0741,1,401,3000,5,99,35,60,30,8,2,5,76,0.5,0.5,0.5,1.235\n", "line 2"},
    {"OutcomesMissingOne", Header + "\n" + "6.0000,6.0741,1,401,3000,121,40,35,60,30,8,2,5,75,0.5,0.5,0.5,1.235\n", "line 2"},
};

class BadSweepCsvTest : public testing::TestWithParam<BadCsvCase> {};

}  // namespace

TEST_P(BadSweepCsvTest, RefusedNamingTheFileAndLine)
{
    std::istringstream in(GetParam().Text);
    try {
        ReadSweepCsv(in, "shard-2.csv");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("shard-2.csv"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().Line + ":"), std::string::npos) << message;
    }
}

// The case's name becomes the end of the test's name, so it may hold just letters, digits and
// underscores and must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Files, BadSweepCsvTest, testing::ValuesIn(BadCsvCases),
                         [](const testing::TestParamInfo<BadCsvCase>& param) { return std::string(param.param.Name); });

// --- Merging shards -----------------------------------------------------------

namespace {

SweepPlan MergePlan()
{
    // Three degrees with twelve seeds make 36 networks, so each of two shards holds 18. The row
    // counts and line numbers expected in the merge tests follow from this.
    SweepPlan plan;
    plan.Degrees = {6.0, 12.0, 20.0};
    plan.Seeds = 12;  // seeds 9, 10, 11, 12 order as numbers, not as text
    plan.Nodes = 3000;
    return plan;
}

SweepRecord MergeRecord(int count, std::vector<int> shards)
{
    SweepRecord record = RecordOfSweep(MergePlan(), "0.2.0");
    record.ShardCount = count;
    // The size has to be read before the next line moves the vector away. A record of several
    // shards stands for a merge of some of the shards, one of a single shard for a sweep's own
    // table.
    record.Partial = shards.size() > 1;
    record.Shards = std::move(shards);
    return record;
}

// The table a sweep of the record writes: its jobs in grid order, each
// marked with its grid index in Side.
ShardTable TableOf(const SweepRecord& record)
{
    ShardTable table{"shard " + ShardsText(record), record, {}};
    for (const SweepJob& job : RecordJobs(record)) {
        SweepRow row = Row(job.TargetDegree, job.Seed, 0.5, 0.5, 0.5);
        // Side is not needed as a measurement here, so it carries the grid index. After a merge it
        // shows which job a row came from, independently of its degree and seed.
        row.Side = static_cast<int>(job.Index);
        // A plan without detectors has an empty list, and indexing it with the job's detector
        // would read past its end.
        if (!record.Plan.Detectors.empty())
            row.Detector = record.Plan.Detectors[job.Detector];
        table.Rows.push_back(row);
    }
    return table;
}

// MergeRecord's plan judged by two detectors: two rows a network.
SweepRecord DetectorRecord(int count, std::vector<int> shards)
{
    // Built on MergeRecord so that the networks stay the same. RecordJobs then gives one job for
    // each network and detector, which makes 72 rows over the whole grid.
    SweepRecord record = MergeRecord(count, std::move(shards));
    record.Plan.Detectors = {"cycles", "degree"};
    return record;
}

}  // namespace

// Shards given in any order, one of them a partial merge of two others,
// come back as the grid.
TEST(SweepMerge, ShardsInAnyOrderComeBackInGridOrder)
{
    // The fixed seed makes a run repeat the same orders, so a failure can be reproduced.
    std::mt19937 random(61);
    for (const int count : {1, 3, 5}) {
        SCOPED_TRACE("shards " + std::to_string(count));
        std::vector<ShardTable> tables;
        // The merged table of shards 1 and 3 holds the grid indices 0, 2, 5, 7 and so on, with
        // gaps that the other tables fill. Putting whole tables one after another, or taking rows
        // from them in turn, would not restore the grid here.
        if (count == 5) {
            tables.push_back(TableOf(MergeRecord(5, {1, 3})));
            for (const int shard : {2, 4, 5})
                tables.push_back(TableOf(MergeRecord(5, {shard})));
        } else {
            for (int shard = 1; shard <= count; ++shard)
                tables.push_back(TableOf(MergeRecord(count, {shard})));
        }
        std::shuffle(tables.begin(), tables.end(), random);
        const std::vector<SweepRow> merged = MergeSweepRows(tables);
        const std::vector<SweepJob> grid = SweepJobs(MergePlan());
        ASSERT_EQ(merged.size(), grid.size());
        for (std::size_t k = 0; k < grid.size(); ++k) {
            EXPECT_EQ(merged[k].TargetDegree, grid[k].TargetDegree) << k;
            EXPECT_EQ(merged[k].Seed, grid[k].Seed) << k;
            EXPECT_EQ(merged[k].Side, static_cast<int>(k)) << k;
        }
    }
}

TEST(SweepMerge, NoShardsNoRows)
{
    EXPECT_TRUE(MergeSweepRows({}).empty());
}

namespace {

// Spoil changes the table of shard 1/2 before it is merged with an intact shard 2/2.
struct MismatchCase {
    const char* Name;
    std::function<void(ShardTable&)> Spoil;
    std::string Message;  // what the refusal must say

    friend void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.Name; }
};

const MismatchCase MismatchCases[] = {
    {"AnotherShardsRows", [](ShardTable& t) { t.Rows = TableOf(MergeRecord(2, {2})).Rows; },
     "line 2: the network of degree 6.0000 and seed 2 where the plan record has degree 6.0000 and seed 1"},
    {"RowsSwapped", [](ShardTable& t) { std::swap(t.Rows[3], t.Rows[4]); }, "line 5: the network of degree 6.0000 and seed 9"},
    {"AnotherDegree", [](ShardTable& t) { t.Rows.back().TargetDegree = 20.0001; },
     "line 19: the network of degree 20.0001 and seed 11 where the plan record has degree 20.0000 and seed 11"},
    {"OtherNodes", [](ShardTable& t) { t.Rows[0].Nodes = 2999; }, "line 2: a network of 2999 nodes where the plan record has 3000"},
    {"ARowMissing", [](ShardTable& t) { t.Rows.pop_back(); }, "17 networks where its plan record has 18 (shard 1/2)"},
    {"ARowMore", [](ShardTable& t) { t.Rows.push_back(t.Rows.back()); }, "19 networks where its plan record has 18 (shard 1/2)"},
};

class SweepMergeMismatch : public testing::TestWithParam<MismatchCase> {};

}  // namespace

// A table that is not the networks of the record beside it is refused,
// naming the table and the line.
TEST_P(SweepMergeMismatch, RefusedNamingTheLine)
{
    ShardTable first = TableOf(MergeRecord(2, {1}));
    // The name replaces the one TableOf gave, so that the test can see that the message begins
    // with the name of the table at fault.
    first.Name = "a/sweep.csv";
    GetParam().Spoil(first);
    try {
        MergeSweepRows({first, TableOf(MergeRecord(2, {2}))});
        ADD_FAILURE() << "merged";
    } catch (const std::runtime_error& error) {
        // A search with rfind from position 0 can match nowhere but at the start, so this checks a
        // prefix.
        EXPECT_EQ(std::string(error.what()).rfind("a/sweep.csv: ", 0), 0u) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().Message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, SweepMergeMismatch, testing::ValuesIn(MismatchCases),
                         [](const testing::TestParamInfo<MismatchCase>& param) { return std::string(param.param.Name); });

// With detectors a network has a row each: the refusals count rows, and
// say so.
TEST(SweepMerge, ATableOfDetectorsIsToldInRows)
{
    // Half of the 36 networks, with a row for each of two detectors, makes 36 rows, and the one
    // taken away leaves 35.
    ShardTable first = TableOf(DetectorRecord(2, {1}));
    ASSERT_EQ(first.Rows.size(), 36u);  // 18 networks
    first.Rows.pop_back();
    try {
        MergeSweepRows({first, TableOf(DetectorRecord(2, {2}))});
        ADD_FAILURE() << "merged";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "shard 1/2: 35 rows where its plan record has 36 (shard 1/2)");
    }
    // Both tables hold shard 2 of 3, whose first network has index 1. With two rows a network its
    // first row has grid index 2, which is the number the message gives. Shard 3 is absent too,
    // but the row held twice is what gets told.
    try {
        MergeSweepRows({TableOf(DetectorRecord(3, {1, 2})), TableOf(DetectorRecord(3, {2}))});
        ADD_FAILURE() << "merged";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "the row of grid index 2 is in more than one shard");
    }
}

// Two tables that hold one shard: the join of records refuses it first, and
// the merge itself does not count the networks twice either.
TEST(SweepMerge, RefusesANetworkInTwoTables)
{
    // First the same shard is given twice, then a merge of shards 1 and 2 together with shard 2
    // alone, where the tables differ in length and overlap in part.
    EXPECT_THROW(MergeSweepRows({TableOf(MergeRecord(2, {1})), TableOf(MergeRecord(2, {1}))}), std::runtime_error);
    EXPECT_THROW(MergeSweepRows({TableOf(MergeRecord(3, {1, 2})), TableOf(MergeRecord(3, {2}))}), std::runtime_error);
}

// --- Calibration --------------------------------------------------------------

namespace {

struct CalibrationCase {
    double Target;
    std::uint64_t Seed;
};

class CalibrationTest : public testing::TestWithParam<CalibrationCase> {};

constexpr int CalibrationNodes = 3000;
constexpr int CalibrationHoles = 2;
constexpr double CalibrationRange = 18.0;

}  // namespace

TEST_P(CalibrationTest, ReachesTheTargetAsTheToolMeasuresIt)
{
    const CalibrationCase& c = GetParam();
    // The arguments are the target, seed, nodes, holes and range, in that order. They are all
    // plain numbers that convert into one another, so two exchanged ones may well compile.
    const CalibratedNetwork calibrated = CalibrateNetwork(c.Target, c.Seed, CalibrationNodes, CalibrationHoles, CalibrationRange);
    const std::vector<NodePosition>& nodes = calibrated.Network.Nodes;
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(CalibrationNodes));

    // The tolerance is relative to the target: 5.88 to 6.12 is accepted for 6, and 29.4 to 30.6
    // for 30.
    EXPECT_LE(std::fabs(calibrated.Degree - c.Target), 0.02 * c.Target) << calibrated.Degree;
    EXPECT_GE(calibrated.Attempts, 1);
    // The reported degree is confirmed in three ways: by measuring the nodes again, by testing all
    // pairs, and by the discovery the tool itself runs. EXPECT_DOUBLE_EQ leaves room for a few
    // units in the last place, so one link too many or too few would fail.
    EXPECT_DOUBLE_EQ(MeasuredDegree(nodes, CalibrationRange), calibrated.Degree);
    // Every ordered pair tested: the degree without the grid.
    const NeighbourLists pairs = FindNeighbourListsAllPairs(nodes, CalibrationRange);
    // A pair in range counts as a link in both directions, so links divided by nodes is the mean
    // number of neighbours: 18000 links among 3000 nodes are a degree of 6.
    EXPECT_DOUBLE_EQ(static_cast<double>(pairs.Links()) / CalibrationNodes, calibrated.Degree);
    // The figure the tool shows when it opens the network.
    NetworkState network;
    QuietDisplay display;
    LoadNodes(network, nodes, display);
    // The range must be set before the neighbours are discovered, since DiscoverNeighbours takes
    // it from the network and not as an argument.
    network.CommRange = CalibrationRange;
    EXPECT_DOUBLE_EQ(DiscoverNeighbours(network, display).Value, calibrated.Degree);

    // The truth it was made from: a square field, its holes, the range.
    const FieldTruth& truth = calibrated.Truth;
    EXPECT_EQ(truth.Width, truth.Height);
    EXPECT_GT(truth.Width, 0);
    EXPECT_EQ(truth.Range, CalibrationRange);
    EXPECT_EQ(truth.Seed, c.Seed);
    ASSERT_EQ(truth.Holes.size(), static_cast<std::size_t>(CalibrationHoles));
    // The loop below indexes both lists with one counter, so differing lengths must end the test
    // here.
    ASSERT_EQ(calibrated.Network.Holes.size(), truth.Holes.size());
    for (std::size_t h = 0; h < truth.Holes.size(); ++h) {
        EXPECT_EQ(truth.Holes[h].CentreX, calibrated.Network.Holes[h].CentreX);
        EXPECT_EQ(truth.Holes[h].CentreY, calibrated.Network.Holes[h].CentreY);
        EXPECT_EQ(truth.Holes[h].Radius, calibrated.Network.Holes[h].Radius);
    }
    std::size_t strays = 0;
    for (const NodePosition& p : nodes) {
        // The field includes its left and lower edges at 0 but not the far ones, so a node at X
        // equal to Width counts as a stray.
        const bool inField = p.X >= 0 && p.X < truth.Width && p.Y >= 0 && p.Y < truth.Height;
        const bool inHole = std::any_of(truth.Holes.begin(), truth.Holes.end(), [&](const CircularHole& hole) {
            return hole.Contains(p);
        });
        // The condition reads as (!inField || inHole) ? 1 : 0. Strays are counted and checked once
        // after the loop, so a broken field gives one failure instead of up to 3000.
        strays += !inField || inHole ? 1 : 0;
    }
    EXPECT_EQ(strays, 0u);
}

TEST_P(CalibrationTest, SameArgumentsSameNetwork)
{
    const CalibrationCase& c = GetParam();
    const CalibratedNetwork first = CalibrateNetwork(c.Target, c.Seed, CalibrationNodes, CalibrationHoles, CalibrationRange);
    const CalibratedNetwork second = CalibrateNetwork(c.Target, c.Seed, CalibrationNodes, CalibrationHoles, CalibrationRange);
    // Compared exactly, without a tolerance: the seed has to fix the whole search, down to the
    // number of attempts, or a network could not be made again from its table row.
    EXPECT_EQ(first.Network.Nodes, second.Network.Nodes);
    EXPECT_EQ(first.Truth.Width, second.Truth.Width);
    EXPECT_EQ(first.Degree, second.Degree);
    EXPECT_EQ(first.Attempts, second.Attempts);
}

INSTANTIATE_TEST_SUITE_P(Targets, CalibrationTest,
                         testing::Values(CalibrationCase{6, 1}, CalibrationCase{6, 2}, CalibrationCase{12, 1},
                                         CalibrationCase{12, 2}, CalibrationCase{20, 1}, CalibrationCase{20, 2},
                                         CalibrationCase{30, 1}, CalibrationCase{30, 2}),
                         [](const testing::TestParamInfo<CalibrationCase>& param) {
                             // The target is cut to a whole number because std::to_string of a
                             // double gives "6.000000", and a point is not allowed in a test name.
                             // Two targets such as 6 and 6.5 with the same seed would get the same
                             // name.
                             return "Degree" + std::to_string(static_cast<int>(param.param.Target)) + "Seed" +
                                    std::to_string(param.param.Seed);
                         });

TEST(Calibration, OtherSeedsOtherNetworks)
{
    const CalibratedNetwork one = CalibrateNetwork(12, 1, CalibrationNodes, CalibrationHoles, CalibrationRange);
    const CalibratedNetwork two = CalibrateNetwork(12, 2, CalibrationNodes, CalibrationHoles, CalibrationRange);
    EXPECT_NE(one.Network.Nodes, two.Network.Nodes);
}

TEST(Calibration, RefusesATargetItCannotReach)
{
    // A target must be positive, and a single node has no neighbours, so it cannot reach a degree
    // of 6. These must end in an exception rather than in a search that goes on.
    EXPECT_THROW(CalibrateNetwork(0, 1, 100, 0, 18), std::runtime_error);
    EXPECT_THROW(CalibrateNetwork(-5, 1, 100, 0, 18), std::runtime_error);
    EXPECT_THROW(CalibrateNetwork(6, 1, 1, 0, 18), std::runtime_error);
    // 100 nodes have at most 99 neighbours each.
    EXPECT_THROW(CalibrateNetwork(500, 1, 100, 0, 18), std::runtime_error);
}

TEST(Calibration, NoNodesHaveNoDegree)
{
    // The mean over no nodes is defined as exactly 0, where a plain division would give 0 / 0,
    // which is not a number.
    EXPECT_EQ(MeasuredDegree({}, 18), 0.0);
}

// --- Summaries ----------------------------------------------------------------

namespace {

void ExpectNear(const std::optional<double>& actual, double expected, const char* what)
{
    // The assertion returns from this helper alone: it keeps the next line from reading an empty
    // optional, while the calling test goes on to its other checks.
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(*actual, expected, 1e-9) << what;
}

}  // namespace

TEST(MeanOf, MeanAndBandOfAFewValues)
{
    // Mean 0.4, sample deviation 0.2, half-width t(2) · 0.2 / √3.
    const MeanWithBand three = MeanOf({0.2, 0.4, 0.6});
    EXPECT_EQ(three.Count, 3u);
    ExpectNear(three.Mean, 0.4, "mean");
    // The quantile is the rounded table figure 4.303, and ExpectNear allows 1e-9, so MeanOf has to
    // use that same figure. The more exact 4.30265 would move the band by about 4e-5 and fail.
    // Here half is about 0.497.
    const double half = 4.303 * 0.2 / std::sqrt(3.0);
    ExpectNear(three.Low, 0.4 - half, "low");
    ExpectNear(three.High, 0.4 + half, "high");

    // Mean 0.6, deviation √0.02, half-width t(1) · √0.02 / √2 = 12.706 · 0.1.
    const MeanWithBand two = MeanOf({0.5, 0.7});
    ExpectNear(two.Mean, 0.6, "mean of two");
    // The band runs from -0.6706 to 1.8706. It is not cut to the range 0 to 1, even though the
    // ratios it is used for cannot leave that range.
    ExpectNear(two.Low, 0.6 - 1.2706, "low of two");
    ExpectNear(two.High, 0.6 + 1.2706, "high of two");

    // Equal values have a deviation of 0, so the band is present but has no width. That differs
    // from a single value, which has no band at all.
    const MeanWithBand same = MeanOf({0.3, 0.3, 0.3, 0.3});
    ExpectNear(same.Low, 0.3, "low of equal values");
    ExpectNear(same.High, 0.3, "high of equal values");
}

TEST(MeanOf, OneValueHasAMeanAndNoBand)
{
    // One value leaves n - 1 = 0 degrees of freedom, so no deviation can be estimated. The limits
    // are left empty rather than set to the mean, which would look like certainty.
    const MeanWithBand one = MeanOf({0.7});
    EXPECT_EQ(one.Count, 1u);
    ExpectNear(one.Mean, 0.7, "mean");
    EXPECT_FALSE(one.Low.has_value());
    EXPECT_FALSE(one.High.has_value());

    const MeanWithBand none = MeanOf({});
    EXPECT_EQ(none.Count, 0u);
    EXPECT_FALSE(none.Mean.has_value());
    EXPECT_FALSE(none.Low.has_value());
    EXPECT_FALSE(none.High.has_value());
}

TEST(SummariseSweep, GroupsByDegreeAndSkipsAbsentRatios)
{
    // The rows of degree 12 come first and are split by the one of degree 6, so the summaries can
    // be right only if the rows are both gathered and put in rising order.
    std::vector<SweepRow> rows{
        Row(12.0, 1, 0.2, 0.9, std::nullopt),
        Row(6.0, 1, std::nullopt, 0.5, 0.4),
        Row(12.0, 2, 0.4, std::nullopt, std::nullopt),
        Row(12.0, 3, 0.6, 0.7, std::nullopt),
    };
    // The measured degrees differ within a group, which shows that the grouping goes by
    // TargetDegree and that these values enter the mean alone.
    rows[0].Degree = 11.9;
    rows[1].Degree = 6.1;
    rows[2].Degree = 12.2;
    rows[3].Degree = 12.0;

    const std::vector<DegreeSummary> summaries = SummariseSweep(rows);
    ASSERT_EQ(summaries.size(), 2u);

    const DegreeSummary& six = summaries[0];
    EXPECT_EQ(six.TargetDegree, 6.0);
    // Networks counts rows while the Count of a ratio counts the values present, so this group has
    // one network but no precision.
    EXPECT_EQ(six.Networks, 1u);
    EXPECT_NEAR(six.MeanDegree, 6.1, 1e-12);
    EXPECT_EQ(six.Precision.Count, 0u);
    EXPECT_FALSE(six.Precision.Mean.has_value());
    EXPECT_EQ(six.Recall.Count, 1u);
    ExpectNear(six.Recall.Mean, 0.5, "recall at 6");
    EXPECT_FALSE(six.Recall.Low.has_value());
    ExpectNear(six.F1.Mean, 0.4, "F1 at 6");

    const DegreeSummary& twelve = summaries[1];
    EXPECT_EQ(twelve.TargetDegree, 12.0);
    EXPECT_EQ(twelve.Networks, 3u);
    EXPECT_NEAR(twelve.MeanDegree, (11.9 + 12.2 + 12.0) / 3, 1e-12);
    EXPECT_EQ(twelve.Precision.Count, 3u);
    ExpectNear(twelve.Precision.Mean, 0.4, "precision at 12");
    ExpectNear(twelve.Precision.High, 0.4 + 4.303 * 0.2 / std::sqrt(3.0), "precision band at 12");
    // Recall 0.9 and 0.7: mean 0.8, deviation √0.02, half-width 12.706 · 0.1.
    EXPECT_EQ(twelve.Recall.Count, 2u);
    ExpectNear(twelve.Recall.Mean, 0.8, "recall at 12");
    ExpectNear(twelve.Recall.Low, 0.8 - 1.2706, "recall band at 12");
    // None of the three rows has an F1, so its mean stays empty; a mean of 0 would be taken for a
    // measured result.
    EXPECT_EQ(twelve.F1.Count, 0u);
    EXPECT_FALSE(twelve.F1.Mean.has_value());
}

TEST(SummariseSweep, NoRowsNoSummaries)
{
    EXPECT_TRUE(SummariseSweep({}).empty());
}

namespace {

struct QuantileCase {
    std::size_t Freedom;
    double Value;      // from published tables of Student's t
    // 5e-4 is half a unit of the third decimal, so those values must agree with the table as
    // printed. At 40, 60 and 120 a wider 3e-3 leaves room for an approximated value.
    double Tolerance;
};

const QuantileCase QuantileCases[] = {
    {1, 12.706, 5e-4}, {2, 4.303, 5e-4},  {5, 2.571, 5e-4},  {10, 2.228, 5e-4},    {19, 2.093, 5e-4},
    {30, 2.042, 5e-4}, {40, 2.021, 3e-3}, {60, 2.000, 3e-3}, {120, 1.980, 3e-3},   {100000, 1.960, 5e-4},
};

}  // namespace

TEST(StudentT95, PublishedQuantiles)
{
    for (const QuantileCase& c : QuantileCases)
        EXPECT_NEAR(StudentT95(c.Freedom), c.Value, c.Tolerance) << c.Freedom << " degrees of freedom";
}

// Wider for fewer degrees of freedom, also where the table ends, and above
// the normal quantile throughout.
TEST(StudentT95, FallsTowardsTheNormalQuantile)
{
    for (std::size_t freedom = 1; freedom < 500; ++freedom) {
        // The comparison is strict, so two neighbouring values that are equal fail as well as a
        // jump upwards where tabulated values give way to another method. The last pair compared
        // is 499 and 500.
        EXPECT_GT(StudentT95(freedom), StudentT95(freedom + 1)) << freedom;
        // This is the limit for endless degrees of freedom. A value at or below it would make a
        // band narrower than even a known deviation allows.
        EXPECT_GT(StudentT95(freedom), 1.959963984540054) << freedom;
    }
}
