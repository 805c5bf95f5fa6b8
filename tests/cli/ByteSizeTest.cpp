// The byte counts that --memory-limit accepts.
#include "cli/ByteSize.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

// One text for the parser and what it must give: a byte count, or an empty optional when the text
// has to be refused. Both suites below run through the same test, so this optional alone tells
// acceptance from refusal.
struct ByteSizeCase {
    std::string Text;
    std::optional<std::size_t> Bytes;
};

// GoogleTest finds this by argument-dependent lookup. The quotes keep cases such as "" and " 1"
// readable in a failure.
void PrintTo(const ByteSizeCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

class ByteSizeText : public testing::TestWithParam<ByteSizeCase> {};

TEST_P(ByteSizeText, ParsesToItsByteCountOrNothing)
{
    // Comparing optionals keeps zero apart from refusal: "0" must give an engaged 0, which is not
    // equal to nullopt.
    EXPECT_EQ(ParseByteSize(GetParam().Text), GetParam().Bytes) << "\"" << GetParam().Text << "\"";
}

// Being a size_t, Ki keeps products such as 3 * Ki * Ki * Ki (3221225472) out of int, where they
// would overflow.
constexpr std::size_t Ki = 1024;
constexpr std::size_t Max = std::numeric_limits<std::size_t>::max();

// The last case is the largest whole number of G that fits: with a 64-bit size_t, Max / 2^30 is
// 17179869183, and that many G is 2^64 - 2^30 bytes.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ByteSizeText,
    testing::Values(ByteSizeCase{"0", 0}, ByteSizeCase{"1", 1}, ByteSizeCase{"4096", 4096}, ByteSizeCase{"1K", Ki},
                    ByteSizeCase{"3k", 3 * Ki}, ByteSizeCase{"64M", 64 * Ki * Ki}, ByteSizeCase{"2m", 2 * Ki * Ki},
                    ByteSizeCase{"3G", 3 * Ki * Ki * Ki}, ByteSizeCase{"1g", Ki * Ki * Ki}, ByteSizeCase{"0G", 0},
                    ByteSizeCase{"007", 7}, ByteSizeCase{std::to_string(Max), Max},
                    ByteSizeCase{std::to_string(Max / (Ki * Ki * Ki)) + "G", (Max / (Ki * Ki * Ki)) * Ki * Ki * Ki}));

// The last case is one G more than the largest accepted: 17179869184 * 2^30 is exactly 2^64, which
// would wrap to 0 if multiplied unchecked.
INSTANTIATE_TEST_SUITE_P(
    Refused, ByteSizeText,
    testing::Values(ByteSizeCase{"", std::nullopt}, ByteSizeCase{"K", std::nullopt}, ByteSizeCase{"-1", std::nullopt},
                    ByteSizeCase{"+1", std::nullopt}, ByteSizeCase{" 1", std::nullopt}, ByteSizeCase{"1 ", std::nullopt},
                    ByteSizeCase{"1.5M", std::nullopt}, ByteSizeCase{"12Q", std::nullopt}, ByteSizeCase{"1KB", std::nullopt},
                    ByteSizeCase{"1T", std::nullopt}, ByteSizeCase{"M1", std::nullopt}, ByteSizeCase{"0x10", std::nullopt},
                    // One past the largest size_t, directly and through a suffix.
                    ByteSizeCase{"18446744073709551616", std::nullopt},
                    ByteSizeCase{std::to_string(Max / (Ki * Ki * Ki) + 1) + "G", std::nullopt}));

}  // namespace
