// The truth file's text: what the writer puts in it, and the strict reader
// that refuses, naming the key, whatever a truth file cannot hold.
#include "scene/SceneFile.h"
#include "truth/FieldTruthFile.h"
#include "truth/PositionsDigest.h"
#include "truth/TruthFileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

// A valid file whose pieces the cases below change one at a time; every
// piece they look for occurs once.
const std::string Holes = R"([{"x": 10, "y": 20, "radius": 30}, {"x": 50, "y": 60, "radius": 25}, {"x": 100, "y": 120, "radius": 40}])";
const std::string Valid = R"({"width": 400, "height": 300, "range": 18.0, "seed": 7,
 "holes": )" + Holes + R"(,
 "nodes": 1500, "positions_xxh3_64": "00ff00ff00ff00fe"})";

// The same with the scene a network was placed in, and its floor plan.
const std::string WithScene = R"({"width": 400, "height": 300, "range": 18.0, "seed": 7, "holes": [],
 "scene": {"scene": 1, "width": 400, "height": 300, "outline": [], "obstacles": [{"circle": [100, 120, 30]}],
           "deployment": "gradient:4", "range_regions": []},
 "mask": {"path": "plan.png", "xxh3_64": "0123456789abcdef"},
 "nodes": 1500})";

// Builds one case's text by swapping a single piece of a base text; an empty replacement deletes
// the piece, and passing the whole base as the piece replaces the file outright. The two checks
// keep a case honest: a piece that is absent or ambiguous fails the test instead of quietly
// testing something else.
std::string Changed(const std::string& base, const std::string& from, const std::string& to)
{
    // If the piece is absent, at is npos and the replace below throws std::out_of_range, so an
    // unchanged text never reaches the parser.
    const std::size_t at = base.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Searching from at + 1, not from the end of the match, also catches a second occurrence that
    // overlaps the first.
    EXPECT_EQ(base.find(from, at + 1), std::string::npos) << from << " occurs twice";
    return std::string(base).replace(at, from.size(), to);
}

// Shorthand for the many cases that start from Valid; cases about the scene or its mask name their
// base explicitly.
std::string Changed(const std::string& from, const std::string& to) { return Changed(Valid, from, to); }

// One row of the refusal table. The text is built from Base, From and To when the test runs, while
// Key and Fragment state what the thrown error has to say.
struct RefusedCase {
    std::string Name;
    // From has to occur exactly once in the base. In WithScene the width and height stand both at
    // the top and inside the scene, so rows that change the scene's width extend the piece up to
    // "outline" to pick the inner one.
    std::string From, To;  // the change to the valid file
    // Compared for equality with the error's key, so it is the full place: a fault in the third
    // hole's radius is "holes[2].radius", counted from zero.
    std::string Key;       // the key the error names; empty for the file as a whole
    // Kept short where one row already checks the full wording, so that a reworded range does not
    // break each row about the same key.
    std::string Fragment;  // a part of the message
    // Last and with a default, so that rows about the plain file can leave it out. It points at a
    // string of this file that lives for the whole run.
    const std::string* Base = &Valid;
};

// Some numbers are chosen so that a careless conversion would look right. 4294967697 is 2^32 +
// 401, so cutting it to 32 bits would give the plausible width 401. 4e2 equals 400, but the JSON
// library reads it as a floating-point number, hence the "400.0" in its message.
// 18446744073709551616 is 2^64, one more than the largest seed that the accepted cases below take.
const RefusedCase RefusedCases[] = {
    // Whole numbers are never cut or wrapped into range.
    {"WidthWithFraction", R"("width": 400)", R"("width": 400.7)", "width", "must be a whole number from 1 to 2147483647, not 400.7"},
    {"WidthWithExponent", R"("width": 400)", R"("width": 4e2)", "width", "not 400.0"},
    {"WidthPastInt", R"("width": 400)", R"("width": 4294967697)", "width", "not 4294967697"},
    {"WidthZero", R"("width": 400)", R"("width": 0)", "width", "from 1 to"},
    {"WidthAsText", R"("width": 400)", R"("width": "400")", "width", R"(not "400")"},
    {"HeightNegative", R"("height": 300)", R"("height": -300)", "height", "not -300"},
    {"HeightNull", R"("height": 300)", R"("height": null)", "height", "not null"},
    {"RangeZero", R"("range": 18.0)", R"("range": 0)", "range", "must be a positive finite number, not 0"},
    {"RangeNegative", R"("range": 18.0)", R"("range": -18)", "range", "not -18"},
    {"RangeAsText", R"("range": 18.0)", R"("range": "18")", "range", R"(not "18")"},
    {"SeedNegative", R"("seed": 7)", R"("seed": -7)", "seed", "must be a whole number from 0 to 18446744073709551615, not -7"},
    {"SeedWithFraction", R"("seed": 7)", R"("seed": 7.5)", "seed", "not 7.5"},
    {"SeedPastUnsigned", R"("seed": 7)", R"("seed": 18446744073709551616)", "seed", "whole number"},
    {"HoleRadiusNegative", R"("radius": 40)", R"("radius": -40)", "holes[2].radius", "from 0 to 2147483647, not -40"},
    {"HoleRadiusWithFraction", R"("radius": 40)", R"("radius": 40.5)", "holes[2].radius", "not 40.5"},
    {"HoleCentreWithFraction", R"("x": 50)", R"("x": 50.5)", "holes[1].x", "not 50.5"},
    {"HoleCentrePastInt", R"("y": 20)", R"("y": 2147483648)", "holes[0].y", "from -2147483648 to 2147483647"},
    {"HoleNotAnObject", R"({"x": 50, "y": 60, "radius": 25})", "5", "holes[1]", "must be an object, not 5"},
    {"HolesNotAnArray", Holes, R"({"a": 1})", "holes", "must be an array, not an object"},
    {"NodesNegative", R"("nodes": 1500)", R"("nodes": -1)", "nodes", "from 0 to 2147483647, not -1"},
    {"NodesWithFraction", R"("nodes": 1500)", R"("nodes": 1500.5)", "nodes", "not 1500.5"},
    {"NodesPastInt", R"("nodes": 1500)", R"("nodes": 2147483648)", "nodes", "not 2147483648"},
    // Keys: every one known, none missing, none twice.
    {"UnknownKey", R"("seed": 7,)", R"("seed": 7, "colour": "red",)", "colour", "unknown key"},
    {"UnknownHoleKey", R"("radius": 25)", R"("radius": 25, "z": 1)", "holes[1].z", "unknown key"},
    {"MissingWidth", R"("width": 400, )", "", "width", "is missing"},
    {"MissingHoles", R"("holes": )" + Holes + ",", "", "holes", "is missing"},
    {"MissingHoleRadius", R"(, "radius": 40)", "", "holes[2].radius", "is missing"},
    {"WidthTwice", R"("width": 400,)", R"("width": 400, "width": 401,)", "width", "is given twice"},
    {"WidthTwiceSameValue", R"("width": 400,)", R"("width": 400, "width": 400,)", "width", "is given twice"},
    {"HoleRadiusTwice", R"("radius": 40)", R"("radius": 40, "radius": 41)", "holes[2].radius", "is given twice"},
    {"DigestTwice", R"("nodes": 1500,)", R"("positions_xxh3_64": "0000000000000000", "nodes": 1500,)",
     "positions_xxh3_64", "is given twice"},
    // The network's digest: only with its count, and only as written.
    {"DigestWithoutNodes", R"("nodes": 1500, )", "", "positions_xxh3_64", R"(is given without "nodes")"},
    {"DigestTooShort", R"("00ff00ff00ff00fe")", R"("00ff00ff00ff00f")", "positions_xxh3_64",
     "must be 16 lowercase hexadecimal digits"},
    {"DigestUppercase", R"("00ff00ff00ff00fe")", R"("00FF00FF00FF00FE")", "positions_xxh3_64", "lowercase"},
    {"DigestSigned", R"("00ff00ff00ff00fe")", R"("-0ff00ff00ff00fe")", "positions_xxh3_64", "hexadecimal"},
    {"DigestAsNumber", R"("00ff00ff00ff00fe")", "255", "positions_xxh3_64", "not 255"},
    // The file as a whole.
    {"NotAnObject", Valid, "[400, 300]", "", "must hold one JSON object, not an array"},
    {"CutShort", R"("00ff00ff00ff00fe"})", R"("00ff00ff00ff00fe")", "", "not valid JSON (parse error at line 3"},
    {"TrailingText", R"("00ff00ff00ff00fe"})", R"("00ff00ff00ff00fe"} x)", "", "not valid JSON"},
    {"Empty", Valid, "", "", "not valid JSON"},
    {"NumberOverflow", R"("range": 18.0)", R"("range": 1e999)", "", "not valid JSON"},
    // The scene and its mask: every fault named by its key within the scene.
    {"SceneCircleRadiusZero", "[100, 120, 30]", "[100, 120, 0]", "scene.obstacles[0].circle[2]", "from 1 to 4000000, not 0",
     &WithScene},
    {"SceneCircleOfTwoNumbers", "[100, 120, 30]", "[100, 120]", "scene.obstacles[0].circle", "must be a circle", &WithScene},
    {"ScenePolygonNotSimple", R"({"circle": [100, 120, 30]})", R"({"polygon": [[0, 0], [9, 9], [9, 0], [0, 9]]})",
     "scene.obstacles[0].polygon", "must be a simple polygon", &WithScene},
    {"SceneWidthWithFraction", R"("width": 400, "height": 300, "outline")", R"("width": 400.5, "height": 300, "outline")",
     "scene.width", "not 400.5", &WithScene},
    {"SceneWidthTwice", R"("width": 400, "height": 300, "outline")", R"("width": 400, "width": 400, "height": 300, "outline")",
     "scene.width", "is given twice", &WithScene},
    {"SceneUnknownKey", R"("range_regions": [])", R"("range_regions": [], "walls": 1)", "scene.walls", "unknown key", &WithScene},
    {"SceneVersionMissing", R"("scene": 1, )", "", "scene.scene", "is missing", &WithScene},
    {"SceneDeploymentBad", R"("gradient:4")", R"("gradient:0")", "scene.deployment", "is not a deployment", &WithScene},
    {"SceneNotAnObject", R"({"scene": 1, "width": 400, "height": 300, "outline": [], "obstacles": [{"circle": [100, 120, 30]}],
           "deployment": "gradient:4", "range_regions": []})", "[]", "scene", "must be an object, not an array", &WithScene},
    {"MaskWithoutScene", R"("seed": 7,)", R"("seed": 7, "mask": {"path": "plan.png", "xxh3_64": "0123456789abcdef"},)",
     "mask", R"(is given without "scene")"},
    {"MaskDigestUppercase", R"("0123456789abcdef")", R"("0123456789ABCDEF")", "mask.xxh3_64",
     "must be 16 lowercase hexadecimal digits", &WithScene},
    {"MaskPathMissing", R"("path": "plan.png", )", "", "mask.path", "is missing", &WithScene},
    {"MaskPathEmpty", R"("plan.png")", R"("")", "mask.path", "must be a path", &WithScene},
    {"MaskPathAsNumber", R"("plan.png")", "7", "mask.path", "not 7", &WithScene},
    {"MaskUnknownKey", R"("path": "plan.png", )", R"("path": "plan.png", "width": 4, )", "mask.width", "unknown key", &WithScene},
    {"MaskNotAnObject", R"({"path": "plan.png", "xxh3_64": "0123456789abcdef"})", R"("plan.png")", "mask",
     "must be an object", &WithScene},
};

// Adds nothing to the gtest base but the row type; the suite's name ties the test body to the
// table instantiated below.
class TruthFileRefused : public ::testing::TestWithParam<RefusedCase> {};

}  // namespace

// Runs once for each row and checks four things about the error: its key, the opening of its
// message, the quoted key in that message and the row's fragment.
TEST_P(TruthFileRefused, NamingTheKey)
{
    const RefusedCase& c = GetParam();
    const std::string text = Changed(*c.Base, c.From, c.To);
    // Only TruthFileError is caught. Another exception type, such as one let through from the JSON
    // library, would not match and so would fail the test.
    try {
        ParseFieldTruth(text);
        // Reached only when the parser accepted the text, which is then printed so that the faulty
        // case can be read from the log.
        FAIL() << "accepted:\n" << text;
    } catch (const TruthFileError& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.Key(), c.Key) << message;
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // does not scan the rest of the message.
        EXPECT_EQ(message.rfind("not a truth file: ", 0), 0u) << message;
        // Faults of the whole file have an empty key. Without this condition the search would be
        // for two adjacent quotes, which such a message need not contain.
        if (!c.Key.empty()) {
            EXPECT_NE(message.find('"' + c.Key + '"'), std::string::npos) << message;
        }
        EXPECT_NE(message.find(c.Fragment), std::string::npos) << message;
    }
}

// The lambda names each test after its row, as in Reader/TruthFileRefused.NamingTheKey/WidthZero.
// gtest requires these names to be unique within the suite and made of letters, digits and
// underscores, so a new row's Name must keep to that.
INSTANTIATE_TEST_SUITE_P(Reader, TruthFileRefused, ::testing::ValuesIn(RefusedCases),
                         [](const auto& param) { return param.param.Name; });

namespace {

// Text from the file in a message is quoted as every reader quotes bad
// text: bytes outside printable ASCII as \xNN, cut after 24 characters.
struct QuotedCase {
    // Used as the test's name, so it follows the same rules as the names of the refusal rows.
    std::string Name;
    std::string From, To;
    // The complete message, not a fragment: escaping, cutting and the length note are compared
    // character by character.
    std::string Message;
};

const QuotedCase QuotedCases[] = {
    {"UnknownKeyWithEscape", R"("seed": 7,)", R"("seed": 7, "\u001b[2J": 1,)", "not a truth file: unknown key \"\\x1B[2J\""},
    {"UnknownKeyWithNul", R"("seed": 7,)", R"("seed": 7, "a\u0000b": 1,)", "not a truth file: unknown key \"a\\x00b\""},
    {"LongUnknownKey", R"("seed": 7,)", R"("seed": 7, ")" + std::string(5000, 'k') + R"(": 1,)",
     "not a truth file: unknown key \"kkkkkkkkkkkkkkkkkkkkkkkk...\" (5000 characters)"},
    {"RepeatedKeyWithEscape", R"("seed": 7,)", R"("seed": 7, "\u001b": 1, "\u001b": 2,)",
     "not a truth file: \"\\x1B\" is given twice"},
    {"LongTextAsNumber", R"("width": 400)", R"("width": ")" + std::string(5000, 'w') + R"(")",
     "not a truth file: \"width\" must be a whole number from 1 to 2147483647, not \"wwwwwwwwwwwwwwwwwwwwwwww...\" (5000 characters)"},
    {"TextOutsideAsciiAsNumber", R"("width": 400)", "\"width\": \"\xC3\xA9\"",
     "not a truth file: \"width\" must be a whole number from 1 to 2147483647, not \"\\xC3\\xA9\""},
};

// Separate from the refusal fixture because its rows have another type, and a parameterised
// fixture takes a single one.
class TruthFileQuoting : public ::testing::TestWithParam<QuotedCase> {};

}  // namespace

// Covers both ways the file's text gets into a message: as a key that is unknown or repeated, and
// as a value of the wrong type.
TEST_P(TruthFileQuoting, QuotesTheFilesTextEscapedAndCut)
{
    try {
        ParseFieldTruth(Changed(GetParam().From, GetParam().To));
        FAIL() << "accepted";
    } catch (const TruthFileError& error) {
        // The message is read as a C string, which ends at the first NUL. A NUL copied raw from a
        // key would therefore cut the text short and fail the comparison.
        EXPECT_EQ(std::string(error.what()), GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, TruthFileQuoting, ::testing::ValuesIn(QuotedCases),
                         [](const auto& param) { return param.param.Name; });

// A bad JSON token of megabytes is not quoted whole.
TEST(TruthFileReader, ALongBadTokenIsCutInTheMessage)
{
    // A control character ends the string that nlohmann read as its token.
    const std::string text = Changed(R"("seed": 7)", R"("seed": ")" + std::string(std::size_t{1} << 20, 'x') + "\x01\"");
    // The seed's string is 2^20 letters long and ends in a raw control character, which JSON
    // forbids within strings, so the parse stops with the whole string as its last token.
    try {
        ParseFieldTruth(text);
        FAIL() << "accepted";
    } catch (const TruthFileError& error) {
        const std::string message = error.what();
        // Bounds the message as a whole, whatever its wording. The failure output is itself cut to
        // 400 characters, so that a broken limit does not flood the log.
        EXPECT_LT(message.size(), 300u) << message.substr(0, 400);
        // The token begins with the string's own opening quote, so the 24 characters kept are that
        // quote and 23 letters. The length is 1 for the quote, 1048576 letters and 8 for the
        // control character, which nlohmann writes as <U+0001>: 1048585 in all.
        EXPECT_NE(message.find("last read: \"\"xxxxxxxxxxxxxxxxxxxxxxx...\" (1048585 characters)"), std::string::npos)
            << message.substr(0, 400);
    }
}

// Reads the unchanged base of the cases above. If this fails, the single-change cases prove
// little, since their text may be refused for another reason.
TEST(TruthFileReader, ReadsEveryKey)
{
    const TruthFileContents contents = ParseFieldTruth(Valid);
    const FieldTruth& field = contents.Field;
    EXPECT_EQ(field.Width, 400);
    EXPECT_EQ(field.Height, 300);
    EXPECT_EQ(field.Range, 18.0);
    EXPECT_EQ(field.Seed, 7u);
    // An ASSERT, so the test stops here instead of indexing past the end of a shorter list.
    ASSERT_EQ(field.Holes.size(), 3u);
    // The second hole has different numbers for x, y and radius, and shares none with its
    // neighbours, so swapped fields or a shifted index would show.
    EXPECT_EQ(field.Holes[1].CentreX, 50);
    EXPECT_EQ(field.Holes[1].CentreY, 60);
    EXPECT_EQ(field.Holes[1].Radius, 25);
    EXPECT_EQ(contents.Nodes, 1500);
    // The 16 digits are read as one hexadecimal number, most significant digit first.
    EXPECT_EQ(contents.PositionsDigest, 0x00ff00ff00ff00feu);
}

namespace {

// Has no expected values: a row claims only that the changed text is still a truth file.
struct AcceptedCase {
    std::string Name;
    // Several rows sit right beside a refused one: 18446744073709551615 is the largest seed, -0
    // passes where -7 does not, and a hole may have radius 0 where -40 is refused.
    std::string From, To;
};

// Edges of what a truth file may hold.
const AcceptedCase AcceptedCases[] = {
    {"WithoutTheNetwork", R"(,
 "nodes": 1500, "positions_xxh3_64": "00ff00ff00ff00fe")", ""},
    {"CountWithoutDigest", R"(, "positions_xxh3_64": "00ff00ff00ff00fe")", ""},
    {"NoHoles", Holes, "[]"},
    {"HoleOfRadiusZeroOffTheField", R"({"x": 10, "y": 20, "radius": 30})", R"({"x": -10, "y": -2147483648, "radius": 0})"},
    {"WholeRange", R"("range": 18.0)", R"("range": 18)"},
    {"SeedMinusZero", R"("seed": 7)", R"("seed": -0)"},
    {"LargestSeed", R"("seed": 7)", R"("seed": 18446744073709551615)"},
    {"KeysInAnyOrder", R"("width": 400, "height": 300)", R"("height": 300, "width": 400)"},
    {"EmptyNetwork", R"("nodes": 1500)", R"("nodes": 0)"},
};

// Ties the accepted rows to their single test below.
class TruthFileAccepted : public ::testing::TestWithParam<AcceptedCase> {};

}  // namespace

TEST_P(TruthFileAccepted, AsWritten)
{
    const AcceptedCase& c = GetParam();
    // Fails on an exception of any type. The values read are not looked at here.
    EXPECT_NO_THROW(ParseFieldTruth(Changed(c.From, c.To)));
}

INSTANTIATE_TEST_SUITE_P(Reader, TruthFileAccepted, ::testing::ValuesIn(AcceptedCases),
                         [](const auto& param) { return param.param.Name; });

// A file may lack the network altogether, and the reader then reports neither count nor digest.
TEST(TruthFileReader, FileOfVersionTwoHasNoNetwork)
{
    // Count and digest are removed together, because a digest without its count is refused. The
    // piece starts at the comma after the holes, so that what is left is still valid JSON.
    const TruthFileContents contents = ParseFieldTruth(Changed(R"(,
 "nodes": 1500, "positions_xxh3_64": "00ff00ff00ff00fe")", ""));
    EXPECT_FALSE(contents.Nodes);
    EXPECT_FALSE(contents.PositionsDigest);
}

// Failing to open is told apart from bad content by the opening of the message, which here is not
// the "not a truth file: " of the parser's errors.
TEST(TruthFileReader, MissingFileAndFolderAreRefused)
{
    const TempDir dir;
    // The first path was never written and the second is the folder itself. On some platforms a
    // folder can be opened as a stream and fails only when read, so it needs its own check.
    for (const std::string& path : {dir.PathOf("none.json"), dir.Path().string()}) {
        try {
            ReadFieldTruthFile(path);
            FAIL() << path;
        } catch (const TruthFileError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("cannot open the truth file: ", 0), 0u) << error.what();
        }
    }
}

// The parser's cases work on strings; this one goes through a file on disk and expects the same
// contents.
TEST(TruthFileReader, ReadsAFileAsItsText)
{
    const TempDir dir;
    const TruthFileContents contents = ReadFieldTruthFile(dir.Write("t.json", Valid));
    EXPECT_EQ(contents.Field.Holes.size(), 3u);
    EXPECT_EQ(contents.PositionsDigest, 0x00ff00ff00ff00feu);
}

// Pins the exact text of a truth file, then parses that text to show that writer and reader agree.
TEST(TruthFileWriter, KeepsTheOldKeysFirstAndAddsTheNetwork)
{
    // The seed is above 2^63 - 1, so passing it through a signed 64-bit number would make it
    // negative. The second hole's centre lies off the field, which is allowed. The last member is
    // the scene; left empty, it adds no "scene" key to the text.
    const FieldTruth field{120, 90, 17.5, {{30, 40, 20}, {-5, 7, 33}}, 12345678901234567890u, {}};
    const std::vector<NodePosition> positions{{1, 2}, {-3, 4}, {119, 89}};
    const std::string text = FieldTruthText(field, positions);
    // Room for 16 hexadecimal digits and the closing NUL.
    char digest[17];
    // %016llx pads with zeros to 16 digits, the only length the reader takes. The cast makes the
    // argument match the type that the format names.
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(PositionsDigestOf(positions)));
    // Comparing the whole text fixes the order of keys, the indent of two spaces and the final
    // newline, so any change in layout fails here.
    EXPECT_EQ(text, std::string(R"({
  "width": 120,
  "height": 90,
  "range": 17.5,
  "seed": 12345678901234567890,
  "holes": [
    {
      "x": 30,
      "y": 40,
      "radius": 20
    },
    {
      "x": -5,
      "y": 7,
      "radius": 33
    }
  ],
  "nodes": 3,
  "positions_xxh3_64": ")") + digest + "\"\n}\n");

    // The same text has to pass the strict reader, so a key the writer adds must also become known
    // to the reader.
    const TruthFileContents read = ParseFieldTruth(text);
    EXPECT_EQ(read.Field.Width, field.Width);
    EXPECT_EQ(read.Field.Height, field.Height);
    EXPECT_EQ(read.Field.Range, field.Range);
    EXPECT_EQ(read.Field.Seed, field.Seed);
    ASSERT_EQ(read.Field.Holes.size(), 2u);
    EXPECT_EQ(read.Field.Holes[1].CentreX, -5);
    EXPECT_EQ(read.Field.Holes[1].Radius, 33);
    // The writer is given no count; the 3 comes from the length of the list of positions.
    EXPECT_EQ(read.Nodes, 3);
    EXPECT_EQ(read.PositionsDigest, PositionsDigestOf(positions));
}

// Leading zeros are written: a digest below 2^60 still has 16 digits.
TEST(TruthFileWriter, DigestAlwaysHasSixteenDigits)
{
    const FieldTruth field{10, 10, 18.0, {}, 1, {}};
    std::vector<NodePosition> positions;
    int leadingZeros = 0;
    // Each pass adds one position and so digests a different list, giving 200 samples of the
    // padding.
    for (int i = 0; i < 200; ++i) {
        positions.push_back({i, i});
        const std::string text = FieldTruthText(field, positions);
        const std::size_t key = text.find("\"positions_xxh3_64\": \"");
        ASSERT_NE(key, std::string::npos);
        // The piece searched for is 22 characters long, its last one being the opening quote of
        // the value, so start is the digest's first digit.
        const std::size_t start = key + 22;
        // The closing quote exactly 16 places on means 16 digits, no more and no fewer.
        ASSERT_EQ(text.find('"', start), start + 16) << text;
        ASSERT_EQ(ParseFieldTruth(text).PositionsDigest, PositionsDigestOf(positions));
        // The comparison counts as 1 or 0, so this adds up the digests that begin with a zero.
        leadingZeros += text[start] == '0';
    }
    // Without at least one such digest the loop would have shown nothing about padding.
    EXPECT_GT(leadingZeros, 0);  // one in 16 digests, so about a dozen here
}

// The scene's geometry becomes part of the field, while its mask comes back beside the field as a
// path and a digest.
TEST(TruthFileReader, ReadsTheSceneAndItsMask)
{
    const TruthFileContents contents = ParseFieldTruth(WithScene);
    // The next line dereferences the geometry, so the test must stop here if there is none.
    ASSERT_TRUE(contents.Field.Geometry);
    const Scene& scene = *contents.Field.Geometry;
    EXPECT_EQ(scene.Width, 400);
    ASSERT_EQ(scene.Obstacles.size(), 1u);
    // std::get throws if the obstacle is held as another shape, so this checks the kind as well as
    // the numbers.
    EXPECT_EQ(std::get<CircularHole>(scene.Obstacles[0]), (CircularHole{100, 120, 30}));
    EXPECT_EQ(scene.Placement.Rule, Deployment::Kind::Gradient);
    EXPECT_FALSE(scene.Mask);  // the image is loaded by whoever needs it
    EXPECT_EQ(contents.Mask, (MaskReference{"plan.png", 0x0123456789abcdefu}));
    // A file without these keys yields neither a scene nor a mask, not empty ones.
    EXPECT_FALSE(ParseFieldTruth(Valid).Field.Geometry);
    EXPECT_FALSE(ParseFieldTruth(Valid).Mask);
}

// The scene is written within the truth file as the scene file writes it,
// and reads back the same, with or without a mask.
TEST(TruthFileWriter, WritesTheSceneAndReadsItBack)
{
    Scene scene;
    scene.Width = 120;
    scene.Height = 90;
    scene.Outline = {{0, 0}, {120, 0}, {60, 90}};
    // One obstacle of each shape. The polygon's corner at (60, 30) cuts a notch into it, so it is
    // simple but not convex.
    scene.Obstacles = {CircularHole{30, 40, 10}, PolygonShape{{{50, 20}, {70, 20}, {70, 40}, {60, 30}, {50, 40}}}};
    scene.Placement = ParseDeployment("grid:12:0.25");
    scene.RangeRegions.push_back({PolygonShape{{{0, 0}, {60, 0}, {0, 60}}}, 0.5});
    const std::vector<NodePosition> positions{{1, 2}, {60, 4}};
    for (const bool masked : {false, true}) {
        // The field gets its own copy of the scene. The mask set below therefore stays out of the
        // local scene, which serves as the expected value in both passes.
        FieldTruth field{120, 90, 17.5, {}, 3, scene};
        if (masked) {
            auto mask = std::make_shared<SceneMask>();
            mask->Width = 120;
            mask->Height = 90;
            // One entry for each cell of the mask, 120 by 90.
            mask->Black.assign(120 * 90, 0);
            // The space and the quotes check that the path is escaped when written and restored
            // when read.
            mask->Path = "floors/plan \"one\".png";
            // A small number, so the written digest needs 14 leading zeros.
            mask->Digest = 0x00000000000000ffu;
            field.Geometry->Mask = std::move(mask);
        }
        const std::string text = FieldTruthText(field, positions);
        // The loop below stops at the text's final newline, which gets no indent because nothing
        // follows it.
        std::string sceneText = SceneText(scene);
        // Nested one level down: each line of the scene's text indented by two more.
        for (std::size_t at = sceneText.find('\n'); at + 1 < sceneText.size(); at = sceneText.find('\n', at + 1))
            sceneText.insert(at + 1, "  ");
        // Drops that final newline, since within the truth file a comma has to follow the scene's
        // closing brace directly.
        sceneText.pop_back();
        EXPECT_NE(text.find("\"scene\": " + sceneText + ",\n"), std::string::npos) << text;
        // The key has to appear in the masked pass and be absent from the other, so one line
        // covers both.
        EXPECT_EQ(text.find("\"mask\"") != std::string::npos, masked) << text;

        const TruthFileContents read = ParseFieldTruth(text);
        ASSERT_TRUE(read.Field.Geometry);
        // Holds in the masked pass too, because the reader leaves the geometry's mask unset and
        // the expected scene has none.
        EXPECT_EQ(*read.Field.Geometry, scene);
        EXPECT_EQ(read.Nodes, 2);
        if (masked)
            EXPECT_EQ(read.Mask, (MaskReference{"floors/plan \"one\".png", 0xffu}));
        else
            EXPECT_FALSE(read.Mask);
        // Written again, with the mask the study would have loaded, it is the same text.
        FieldTruth again = read.Field;
        // The writer takes the mask's path and digest from the scene, and the reader does not put
        // them there. Without this line the second text would lose its "mask" key; in the unmasked
        // pass it copies an empty mask.
        again.Geometry->Mask = field.Geometry->Mask;
        EXPECT_EQ(FieldTruthText(again, positions), text);
    }
}

// The reader once looked for repeated keys with the JSON library's callback
// parser, which goes over an array's elements again as each object in it
// ends, quadratic in a long array of holes; it now reads the keys in one
// pass of events after the parse. A long array is read whole, and a repeated
// key deep in it is still named with its place. (The speed is measured, not
// timed here: 100,001 circles took 2.1 s, now 0.3 s.)
TEST(TruthFileReader, AnArrayOfManyHolesIsReadAndARepeatedKeyDeepInItNamed)
{
    // Hides the file's string of the same name within this test; here it is a count.
    constexpr int Holes = 20000;
    std::string holes;
    for (int i = 0; i < Holes; ++i)
        holes += std::string(i == 0 ? "" : ",") + R"({"x":1,"y":2,"radius":3})";
    // Holds just the required keys, leaving out the network and the scene.
    const std::string text = R"({"width": 10, "height": 10, "range": 18, "seed": 1, "holes": [)" + holes + "]}";
    EXPECT_EQ(ParseFieldTruth(text).Field.Holes.size(), static_cast<std::size_t>(Holes));

    std::string repeated = text;
    // The text ends in }]}, which closes the last hole, the array and the file. Three characters
    // from the end is therefore just inside the last hole, after its radius.
    repeated.insert(repeated.size() - 3, R"(,"x":4)");  // into the last hole
    try {
        ParseFieldTruth(repeated);
        ADD_FAILURE() << "a repeated key was accepted";
    } catch (const TruthFileError& error) {
        // Holes are counted from zero, so the expected key is holes[19999].x.
        EXPECT_EQ(error.Key(), "holes[" + std::to_string(Holes - 1) + "].x");
    }
}
