/*
 * Checks three text helpers against fixed strings: FormatGeneral, which writes a number,
 * AverageDegreeText, which writes a sum divided by a count, and CaptionSuffix, which cuts a short
 * caption out of a file path. The number cases fix the rounding, the separator and the plain
 * notation without an exponent. The path cases fix where the cut starts and that it counts
 * characters, not bytes.
 */
#include "network/CaptionSuffix.h"
#include "network/DegreeText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct FormatCase {
    const char* Name;
    long double Value;
    const char* Separator;
    const char* Expected;

    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.Name; }
};

class GeneralFormat : public testing::TestWithParam<FormatCase> {};

}  // namespace

// Significant digits count from the first digit that is not zero, so 2 / 30000 keeps its four
// leading zeros after the separator and then still shows fifteen digits, 666666666666667.
TEST_P(GeneralFormat, FifteenSignificantDigitsWithoutTrailingZeros)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatGeneral(c.Value, c.Separator), c.Expected);
}

// The two RoundsUp values have sixteen nines each, one more than is kept, so rounding carries
// through all of them: 0.9999999999999999 becomes 1 and 99.99999999999999 becomes 100, with the
// separator gone. Negative zero must print without a sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralFormat,
    testing::Values(FormatCase{"Twelve", 12.0L, ".", "12"},
                    FormatCase{"EightAndAHalf", 8.5L, ".", "8.5"},
                    FormatCase{"FourThirds", 4.0L / 3.0L, ".", "1.33333333333333"},
                    FormatCase{"TwoThirdsRoundsUp", 2.0L / 3.0L, ".", "0.666666666666667"},
                    FormatCase{"TwoOver30000", 2.0L / 30000.0L, ".", "0.0000666666666666667"},
                    FormatCase{"Zero", 0.0L, ".", "0"},
                    FormatCase{"NegativeZero", -0.0L, ".", "0"},
                    FormatCase{"CommaSeparator", 8.5L, ",", "8,5"},
                    FormatCase{"CommaSeparatorFourThirds", 4.0L / 3.0L, ",", "1,33333333333333"},
                    FormatCase{"WholeValueHasNoSeparator", 12.0L, ",", "12"},
                    FormatCase{"TwentyFourOver121", 24.0L / 121.0L, ".", "0.198347107438017"},
                    FormatCase{"OneHundredThousandth", 0.00001L, ".", "0.00001"},
                    FormatCase{"SmallWithDigits", 0.00001234L, ".", "0.00001234"},
                    FormatCase{"RoundsUpToWhole", 0.9999999999999999L, ".", "1"},
                    FormatCase{"RoundsUpAcrossTheSeparator", 99.99999999999999L, ".", "100"},
                    FormatCase{"SeventhOfAMillion", 1.0e6L / 7.0L, ".", "142857.142857143"},
                    FormatCase{"Thousand", 1000.0L, ".", "1000"},
                    FormatCase{"FifteenDigitsWhole", 123456789012345.0L, ".", "123456789012345"},
                    FormatCase{"TenToTheFourteen", 1.0e14L, ".", "100000000000000"},
                    FormatCase{"LargeWithFraction", 1234567.25L, ".", "1234567.25"},
                    FormatCase{"Negative", -8.5L, ".", "-8.5"}),
    [](const testing::TestParamInfo<FormatCase>& tested) { return std::string(tested.param.Name); });

TEST(AverageDegreeText, DividesTheSumByTheCount)
{
    struct Case {
        double Sum;
        int Count;
        const char* Separator;
        const char* Expected;
    };
    // The quotients repeat values from the format cases, such as 24 / 121 and 17 / 2 with either
    // separator, so the average must come out in the same notation. A sum of 0 over 7 gives a
    // plain 0.
    const std::vector<Case> cases{
        {18000, 1500, ".", "12"},   {17, 2, ".", "8.5"},    {17, 2, ",", "8,5"},
        {4, 3, ".", "1.33333333333333"}, {2, 30000, ".", "0.0000666666666666667"},
        {0, 7, ".", "0"},          {24, 121, ".", "0.198347107438017"}, {3, 300000, ".", "0.00001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Sum) + " / " + std::to_string(c.Count));
        EXPECT_EQ(AverageDegreeText(c.Sum, c.Count, c.Separator), c.Expected);
    }
}

namespace {

// Path is UTF-8 text, and Expected includes the three leading blanks.
struct SuffixCase {
    const char* Name;
    const char* Path;
    const char* Expected;

    friend void PrintTo(const SuffixCase& c, std::ostream* os) { *os << c.Name; }
};

class CaptionSuffixOf : public testing::TestWithParam<SuffixCase> {};

}  // namespace

// The cut does not stop at a closing bracket: "/a(b)/c(def).txt" gives "b)/". Without an opening
// bracket it starts at the path's first character, so "/nets/a.txt" gives "/ne".
TEST_P(CaptionSuffixOf, ThreeBlanksAndThreeCharactersAfterTheFirstBracket)
{
    const SuffixCase& c = GetParam();
    EXPECT_EQ(CaptionSuffix(c.Path), c.Expected);
}

// When fewer than three characters are left, the rest is taken without padding, down to the three
// blanks alone. The multi-byte cases would break if bytes were counted: three two-byte characters
// take six bytes, and a cut after three bytes would split the second one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionSuffixOf,
    testing::Values(SuffixCase{"NoBracketTakesThePathStart", "/nets/a.txt", "   /ne"},
                    SuffixCase{"ProposedName", "/home/u/Node_1500 (400x400).txt", "   400"},
                    SuffixCase{"BracketInAFolder", "/data (old)/net(5).txt", "   old"},
                    SuffixCase{"FirstOfTwoBrackets", "/a(b)/c(def).txt", "   b)/"},
                    SuffixCase{"BracketLast", "/data/net(", "   "},
                    SuffixCase{"FewerThanThreeLeft", "/data/net(ab", "   ab"},
                    SuffixCase{"BracketFirst", "(xyz)", "   xyz"},
                    SuffixCase{"ShortPathWithoutBracket", "ab", "   ab"},
                    SuffixCase{"EmptyPath", "", "   "},
                    SuffixCase{"TwoByteCharacters", "/n/(\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F).txt", "   \xC3\xA4\xC3\xB6\xC3\xBC"},
                    SuffixCase{"ThreeByteCharacters", "/n/(\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86)",
                               "   \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                    SuffixCase{"FourByteCharacter", "/n/(\xF0\x9F\x98\x80xy).txt", "   \xF0\x9F\x98\x80xy"},
                    SuffixCase{"MultiByteAtPathStart", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F/a", "   \xC3\xA4\xC3\xB6\xC3\xBC"},
                    SuffixCase{"MultiByteCutByTheEnd", "/n/(a\xC3\xA4", "   a\xC3\xA4"}),
    [](const testing::TestParamInfo<SuffixCase>& tested) { return std::string(tested.param.Name); });
