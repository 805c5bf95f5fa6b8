// A sweep table saved again by another tool reads as it was written; what
// cannot be read is told for what it is.
#include "sweep/SweepCsv.h"
#include "sweep/SweepFolder.h"
#include "sweep/SweepRowsFile.h"

#include "support/Fixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Feeds sweep tables to ReadSweepCsv and ReadSweepRows and checks both what they accept and the
// wording of what they refuse. Nearly all input is text glued together from Header, RowA and RowB,
// with other columns put before or after them, and read from a string stream under the name t.csv,
// which serves only the messages. Accepted tables are mostly written out again and compared as
// whole text, so a column order or a number format that changes on the way fails the test.
// Refusals arrive as exceptions, whose text is compared in full or searched for a part.
const std::string Header = SweepCsvHeader;
const std::string RowA = "8.0000,8.0200,1,420,1000,121,40,4,30,4,10,26,0,81,0.350000,1.000000,0.518519,0.120";
// Seed 2 in the third field tells this row from RowA. It adds up likewise: 5 + 9 + 28 = 42 and 14
// / 42 = 0.333333.
const std::string RowB = "8.0000,7.9800,2,420,1000,121,42,5,31,5,9,28,0,79,0.333333,1.000000,0.500000,0.118";

// A refused table throws out of here, so the calling test fails with the reader's own message
// rather than with a count.
std::size_t RowsOf(const std::string& text)
{
    std::istringstream in(text);
    return ReadSweepCsv(in, "t.csv").size();
}

// Only a std::runtime_error counts as a refusal; an exception of another kind goes through to the
// test.
std::string RefusalOf(const std::string& text)
{
    std::istringstream in(text);
    try {
        ReadSweepCsv(in, "t.csv");
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // An accepted table gives the empty string. No expected message is empty, and a find in it
    // gives npos, so acceptance by mistake fails both kinds of check.
    return "";
}

}  // namespace

TEST(SweepCsvRead, OtherLineEndsAMarkAndBlankEndsReadAsWritten)
{
    const std::string plain = Header + "\n" + RowA + "\n" + RowB + "\n";
    // Asserted first, because the variants tell nothing if the plain table does not read.
    ASSERT_EQ(RowsOf(plain), 2u);
    // The differences lie only in \r\n line ends, the three-byte UTF-8 mark before the header, and
    // blank lines or no line end at the end. Blank lines are fine only there: between rows they
    // are refused, as the next test shows.
    const std::string variants[] = {
        Header + "\r\n" + RowA + "\r\n" + RowB + "\r\n",
        "\xEF\xBB\xBF" + plain,
        "\xEF\xBB\xBF" + Header + "\r\n" + RowA + "\r\n" + RowB + "\r\n",
        plain + "\n",
        plain + "\n\n\n",
        plain + "\r\n",
        Header + "\n" + RowA + "\n" + RowB,  // no line end at the end
    };
    for (const std::string& text : variants)
        EXPECT_EQ(RowsOf(text), 2u) << text;
}

TEST(SweepCsvRead, WhatCannotBeReadIsToldForWhatItIs)
{
    struct Case {
        std::string Text;
        std::string Message;
    };
    const Case cases[] = {
        {"", "t.csv: line 1: not the header of a sweep.csv: the file is empty"},
        {"\n\n", "t.csv: line 1: not the header of a sweep.csv: the file is empty"},
        {"a,b,c\n1,2,3\n", "t.csv: line 1: not the header of a sweep.csv: \"a,b,c\""},
        {"\xFF\xFE" "t\0a", "t.csv: line 1: not the header of a sweep.csv: \"\\xFF\\xFEt\""},
        {Header + "\n" + RowA + "\n\n" + RowB + "\n", "t.csv: line 3: an empty line among the rows"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefusalOf(c.Text), c.Message);
}

namespace {

// Text from a table in a message is quoted as every reader quotes bad text:
// bytes outside printable ASCII as \xNN, cut after 24 characters.
struct QuotedCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* Name;
    bool RowsFile;  // sweep-rows.csv rather than sweep.csv
    std::string Text;
    std::string Message;
};

// Puts value in place of one field of RowA, counted from 0. For index 2 the loop steps over
// "8.0000," and "8.0200," to position 14, and the seed "1" up to the next comma is replaced. The
// last field, 17, works too, since replace stops at the end of the row. The index must stay below
// 18: past the last comma find gives npos, and adding 1 wraps to 0, the first field.
std::string WithField(std::size_t index, const std::string& value)
{
    std::string row = RowA;
    std::size_t start = 0;
    for (std::size_t k = 0; k < index; ++k)
        start = row.find(',', start) + 1;
    return row.replace(start, row.find(',', start) - start, value);
}

// The length in parentheses appears only when the text was cut: 3000 h's show 24 of them and the
// count, while the five characters of "1\x1b[2J" are shown whole without one. The NUL is added as
// a char to a std::string, since a literal would end before it.
const QuotedCase QuotedCases[] = {
    {"LongHeader", false, std::string(3000, 'h') + "\n",
     "t.csv: line 1: not the header of a sweep.csv: \"hhhhhhhhhhhhhhhhhhhhhhhh...\" (3000 characters)"},
    {"EscapeInANumber", false, Header + "\n" + WithField(2, "1\x1b[2J") + "\n",
     "t.csv: line 2: not a number: \"1\\x1B[2J\""},
    {"LongNumber", false, Header + "\n" + WithField(2, std::string(100, '9')) + "\n",
     "t.csv: line 2: not a number: \"999999999999999999999999...\" (100 characters)"},
    {"NulInARatio", false, Header + "\n" + WithField(14, std::string("0.5") + '\0') + "\n",
     "t.csv: line 2: not a number: \"0.5\\x00\""},
    {"DetectorOutsideAscii", false, SweepCsvDetectorHeader + std::string("\n\xC3\xA9,") + RowA + "\n",
     "t.csv: line 2: not a detector: \"\\xC3\\xA9\""},
    {"GridIndexWithEscape", true, SweepRowsHeader() + "\n\x1b," + RowA + "\n",
     "t.csv: line 2: not a grid index: \"\\x1B\""},
};

class SweepTableQuoting : public ::testing::TestWithParam<QuotedCase> {};

}  // namespace

TEST_P(SweepTableQuoting, QuotesTheTablesTextEscapedAndCut)
{
    std::istringstream in(GetParam().Text);
    try {
        if (GetParam().RowsFile)
            ReadSweepRows(in, "t.csv");
        else
            ReadSweepCsv(in, "t.csv");
        // Reached only if the reader threw nothing; without it an accepted table would pass the
        // test unnoticed.
        FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, SweepTableQuoting, ::testing::ValuesIn(QuotedCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(SweepCsvRead, AFolderNamedLikeTheTableIsToldAsAFolder)
{
    const TempDir dir;
    // A stream can open a folder on some platforms and fail only at the first read, which would
    // look much like an empty file. The expected message names the real cause.
    std::filesystem::create_directory(dir.PathOf("sweep.csv"));
    try {
        ReadFolderTable(dir.Path());
        FAIL() << "a folder was read as a table";
    } catch (const SweepFolderError& error) {
        EXPECT_EQ(std::string(error.what()), "is a folder, not a sweep table");
    }
}

TEST(SweepCsvRead, ALinkModelColumnReadsBackAndMustMatchItsHeader)
{
    // The parameters of a model are parted by colons, so a model fills one field of the table
    // however many it has.
    for (const std::string model : {"qudg:0.7:0.5", "qudg:0.7:linear", "lognormal:6:3", "ranges:0.3"}) {
        for (const bool detectors : {false, true}) {
            SCOPED_TRACE(model + (detectors ? " with detectors" : ""));
            const std::string header = (detectors ? "detector,links," : "links,") + Header;
            const std::string prefix = (detectors ? "degree:0.8," : "") + model + ",";
            const std::string text = header + "\n" + prefix + RowA + "\n" + prefix + RowB + "\n";
            std::istringstream in(text);
            const std::vector<SweepRow> rows = ReadSweepCsv(in, "t.csv");
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0].Links, model);
            EXPECT_EQ(rows[0].Detector, detectors ? "degree:0.8" : "");
            std::ostringstream again;
            WriteSweepCsv(again, rows);
            // The writer is given only the rows, so the header it writes, with or without detector
            // and links, has to come from what the rows hold.
            EXPECT_EQ(again.str(), text);
        }
    }
    const std::string linked = "links," + Header + "\n";
    // Header and rows must agree both ways: a links column without a model in the row is refused,
    // and so is a model without the column.
    EXPECT_NE(RefusalOf(linked + RowA + "\n").find("line 2: no link model"), std::string::npos);
    EXPECT_NE(RefusalOf(Header + "\nqudg:0.7:0.5," + RowA + "\n").find("line 2: a link model"), std::string::npos);
    // A model must be written as the table writes it, every parameter given.
    EXPECT_NE(RefusalOf(linked + "qudg:0.7," + RowA + "\n").find("line 2:"), std::string::npos);
    // Both parameters are given here, as in the accepted qudg:0.7:0.5, so it is the value 3 that
    // is refused and not the form.
    EXPECT_NE(RefusalOf(linked + "qudg:3:0.5," + RowA + "\n").find("line 2: not a link model"), std::string::npos);
}

namespace {

// The columns before target_degree: the detector and the link model, each
// when the sweep has it, as this version writes them and as earlier ones
// did (the link model first in the table, and no "links" in the header of
// the rows file).
struct LeadCase {
    const char* Name;
    // Empty when the sweep has no such column; the same holds for Links.
    std::string Detector;  // as the rows name it
    std::string Links;
    std::string Lead;     // this version's header, before target_degree
    std::string RowLead;  // this version's rows, before the target degree
    std::string EarlierLead;
    // Does not mention links even where EarlierRowLead holds a model, so the reader has to know
    // the model by the row's own text.
    std::string EarlierRowsLead;  // the rows file's header, after index
    std::string EarlierRowLead;
};

// Each lead is empty or ends with its comma, so it can be put straight before Header or a row. For
// DetectorAndQuasiUnitDisk the current row starts "degree:0.8,qudg:0.7:linear,8.0000" and the
// earlier one "qudg:0.7:linear,degree:0.8,8.0000".
const LeadCase LeadCases[] = {
    {"Neither", "", "", "", "", "", "", ""},
    {"DetectorAlone", "two-hop:0.9", "", "detector,", "two-hop:0.9,", "detector,", "detector,", "two-hop:0.9,"},
    {"QuasiUnitDiskAlone", "", "qudg:0.7:0.5", "links,", "qudg:0.7:0.5,", "links,", "", "qudg:0.7:0.5,"},
    {"UnevenRadiosAlone", "", "ranges:0.3", "links,", "ranges:0.3,", "links,", "", "ranges:0.3,"},
    {"DetectorAndQuasiUnitDisk", "degree:0.8", "qudg:0.7:linear", "detector,links,", "degree:0.8,qudg:0.7:linear,",
     "links,detector,", "detector,", "qudg:0.7:linear,degree:0.8,"},
    {"DetectorAndLogNormal", "cycles", "lognormal:6:3", "detector,links,", "cycles,lognormal:6:3,", "links,detector,",
     "detector,", "lognormal:6:3,cycles,"},
    {"DetectorAndUnevenRadios", "hop-extremes:4", "ranges:0.3", "detector,links,", "hop-extremes:4,ranges:0.3,",
     "links,detector,", "detector,", "ranges:0.3,hop-extremes:4,"},
};

class SweepLeadingColumns : public ::testing::TestWithParam<LeadCase> {};

// Two rows after the header, with border columns when `ends` has them.
std::string TableText(const std::string& lead, const std::string& rowLead, const std::string& ends)
{
    // The same `ends` is appended directly to Header, so it brings its own leading comma. Both
    // rows then get seven border fields; RowB's describe three obstacles with nothing seen and no
    // false nodes.
    const bool borders = !ends.empty();
    return lead + Header + ends + "\n" + rowLead + RowA + (borders ? ",3,2,1,1,1,2,5" : "") + "\n" + rowLead + RowB +
           (borders ? ",3,0,0,0,0,0,0" : "") + "\n";
}

}  // namespace

TEST_P(SweepLeadingColumns, ATableInEitherOrderReadsToTheSameRowsWrittenInThisVersionsOrder)
{
    const LeadCase& c = GetParam();
    for (const std::string ends : {"", SweepCsvBorderColumns}) {
        SCOPED_TRACE(ends.empty() ? "no border columns" : "border columns");
        const std::string current = TableText(c.Lead, c.RowLead, ends);
        for (const std::string& text : {current, TableText(c.EarlierLead, c.EarlierRowLead, ends)}) {
            SCOPED_TRACE(text);
            std::istringstream in(text);
            const std::vector<SweepRow> rows = ReadSweepCsv(in, "t.csv");
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0].Detector, c.Detector);
            EXPECT_EQ(rows[0].Links, c.Links);
            // The seed stands after the leading columns, so a wrong count of them would show here.
            EXPECT_EQ(rows[1].Seed, 2u);
            EXPECT_EQ(rows[0].Borders.has_value(), !ends.empty());
            std::ostringstream again;
            WriteSweepCsv(again, rows);
            // Compared with the current text even when the earlier one was read: reading and
            // writing moves a table to the current order.
            EXPECT_EQ(again.str(), current);
        }
    }
}

TEST_P(SweepLeadingColumns, ARowsFileInEitherOrderReadsToTheSameRowsWrittenInThisVersionsOrder)
{
    const LeadCase& c = GetParam();
    // Index 5 stands before 2 on purpose: rows keep the order of the file, on reading and on
    // writing back, and are not sorted by index.
    const std::string current =
        "index," + c.Lead + Header + "\n5," + c.RowLead + RowA + "\n2," + c.RowLead + RowB + "\n";
    const std::string earlier = "index," + c.EarlierRowsLead + Header + "\n5," + c.EarlierRowLead + RowA + "\n2," +
                                c.EarlierRowLead + RowB + "\n";
    const TempDir dir;
    const std::string path = dir.PathOf("sweep-rows.csv");
    for (const std::string& text : {current, earlier}) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        const std::vector<IndexedSweepRow> rows = ReadSweepRows(in, "rows");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].Index, 5u);
        EXPECT_EQ(rows[1].Row.Detector, c.Detector);
        EXPECT_EQ(rows[1].Row.Links, c.Links);
        EXPECT_EQ(rows[1].Row.Seed, 2u);
        // What a resume writes back before it appends.
        { const SweepRowsFile file(path, rows, ColumnsOf({rows[0].Row})); }
        EXPECT_EQ(ReadWholeFile(path), current);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, SweepLeadingColumns, ::testing::ValuesIn(LeadCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(SweepCsvRead, TheDetectorAndTheLinkModelMustStandInTheHeadersOrder)
{
    struct Case {
        std::string Text;
        std::string Message;
    };
    // The lengths in the last two messages depend on Header: its 149 characters plus 21 for
    // "links,detector,links," make 170, plus 18 for "detector,detector," make 167. A column added
    // or renamed there changes both.
    const Case cases[] = {
        {"detector,links," + Header + "\nqudg:0.7:0.5,cycles," + RowA + "\n",
         "t.csv: line 2: the link model before the detector, where the header has it after"},
        {"links,detector," + Header + "\ncycles,qudg:0.7:0.5," + RowA + "\n",
         "t.csv: line 2: the detector before the link model, where the header has it after"},
        // Two models, or two names: one of them stands where the other column belongs.
        {"detector,links," + Header + "\nranges:0.3,qudg:0.7:0.5," + RowA + "\n",
         "t.csv: line 2: not a detector: \"qudg:0.7:0.5\""},
        {"detector,links," + Header + "\ncycles,degree:0.8," + RowA + "\n",
         "t.csv: line 2: 20 fields instead of 18 (one more with a detector, one more with a link model, 7 more by "
         "border)"},
        // A column twice is no header of a table.
        {"links,detector,links," + Header + "\n",
         "t.csv: line 1: not the header of a sweep.csv: \"links,detector,links,tar...\" (170 characters)"},
        {"detector,detector," + Header + "\n",
         "t.csv: line 1: not the header of a sweep.csv: \"detector,detector,target...\" (167 characters)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefusalOf(c.Text), c.Message);
}

// RowA's counts: 40 flagged, 26 of them false alarms.
TEST(SweepCsvRead, BorderColumnsReadBackAfterAnyOtherColumns)
{
    // In order: obstacles, seen, found, enclosed, whether the edge is enclosed, groups, and nodes
    // in them. The values have to be possible beside RowA, here 5 nodes of its 26 false alarms, or
    // the reader refuses the row.
    const std::string fields = ",3,2,1,1,1,2,5";
    for (const bool links : {false, true}) {
        for (const bool detectors : {false, true}) {
            SCOPED_TRACE(std::string(links ? "links " : "") + (detectors ? "detectors" : ""));
            const std::string header = SweepCsvHeaderOf({.Detector = detectors, .Links = links, .Borders = true});
            const std::string prefix = std::string(detectors ? "degree:0.8," : "") + (links ? "qudg:0.7:0.5," : "");
            const std::string text = header + "\n" + prefix + RowA + fields + "\n" + prefix + RowB + ",3,0,0,0,0,0,0\n";
            std::istringstream in(text);
            const std::vector<SweepRow> rows = ReadSweepCsv(in, "t.csv");
            ASSERT_EQ(rows.size(), 2u);
            ASSERT_TRUE(rows[0].Borders.has_value());
            EXPECT_EQ(*rows[0].Borders, (BorderSummary{3, 2, 1, 1, true, 2, 5}));
            EXPECT_EQ(rows[0].Detector, detectors ? "degree:0.8" : "");
            // The last field before the border columns, so it shows that the row was split at the
            // right place.
            EXPECT_EQ(rows[0].Seconds, 0.12);
            std::ostringstream again;
            WriteSweepCsv(again, rows);
            EXPECT_EQ(again.str(), text);
        }
    }
}

TEST(SweepCsvRead, BorderColumnsMustMatchTheHeaderAndTellAPossibleScore)
{
    const std::string header = Header + SweepCsvBorderColumns + "\n";
    EXPECT_NE(RefusalOf(header + RowA + "\n").find("line 2: no border columns"), std::string::npos);
    EXPECT_NE(RefusalOf(Header + "\n" + RowA + ",3,2,1,1,1,2,5\n").find("line 2: border columns"), std::string::npos);
    struct Case {
        const char* Fields;
        const char* Told;
    };
    // Each case but the last changes one number of the valid ",3,2,1,1,1,2,5", so just one rule is
    // broken at a time. The bounds are tried one step beyond: 4 seen of 3 obstacles, 6 groups for
    // 5 nodes, 27 false nodes for 26 false alarms.
    const Case cases[] = {
        {",3,4,1,1,1,2,5", "do not add up"},    // more seen than obstacles
        {",3,2,3,1,1,2,5", "do not add up"},    // more found than seen
        {",3,2,1,4,1,2,5", "do not add up"},    // more enclosed than obstacles
        {",3,2,1,1,1,6,5", "do not add up"},    // more groups than nodes
        {",3,2,1,1,1,0,5", "do not add up"},    // nodes in no group
        {",3,2,1,1,1,2,27", "do not add up"},   // more false nodes than false alarms
        {",3,2,1,1,2,2,5", "edge_enclosed is neither 1 nor 0"},
        {",3,2,1,1,yes,2,5", "edge_enclosed is neither 1 nor 0"},
        {",3,2,1,1,1,2", "fields instead of"},  // a column short
    };
    for (const Case& c : cases) {
        const std::string refusal = RefusalOf(header + RowA + c.Fields + "\n");
        EXPECT_NE(refusal.find("line 2: "), std::string::npos) << c.Fields << ": " << refusal;
        EXPECT_NE(refusal.find(c.Told), std::string::npos) << c.Fields << ": " << refusal;
    }
}

TEST(SweepRowsRead, TheBorderColumnsReadBackFromTheRowsFile)
{
    const TempDir dir;
    const std::string path = dir.PathOf("sweep-rows.csv");
    SweepRow row = ParseSweepCsvLine(RowA);
    // Another possible set, 3 of 4 seen, 2 of 3 found, 1 group of 2 nodes, this time with the edge
    // not enclosed, so the 0 of that column is read back too.
    row.Borders = BorderSummary{4, 3, 2, 1, false, 1, 2};
    {
        // One row goes in through the constructor and one through Append, the two ways a row
        // reaches the file; the block closes it before it is read.
        SweepRowsFile file(path, {{5, row}}, {.Borders = true});
        file.Append(7, row);
    }
    std::ifstream in(path);
    const std::vector<IndexedSweepRow> rows = ReadSweepRows(in, path);
    ASSERT_EQ(rows.size(), 2u);
    // The second row is the appended one, so its border values show that Append writes those
    // columns as well.
    EXPECT_EQ(rows[1].Index, 7u);
    EXPECT_EQ(rows[1].Row.Borders, row.Borders);
    std::ifstream header(path);
    std::string first;
    std::getline(header, first);
    // Checked on the raw first line, apart from the reader, which also takes headers of an earlier
    // form.
    EXPECT_EQ(first, SweepRowsHeader({.Borders = true}));
}
