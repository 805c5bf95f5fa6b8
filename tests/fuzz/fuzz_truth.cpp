// Feeds arbitrary bytes to the truth file reader as a file's text: it must
// return a field it could have written, or throw TruthFileError; any other
// exception escapes and stops the fuzzer. What it accepts must hold its
// limits, and must read back the same once written again.
#include "truth/FieldTruthFile.h"
#include "truth/TruthFileError.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// A wrong answer must stop the fuzzer just as a crash does.
void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

bool SameField(const FieldTruth& a, const FieldTruth& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.Range != b.Range || a.Seed != b.Seed ||
        a.Holes.size() != b.Holes.size())
        return false;
    for (std::size_t i = 0; i < a.Holes.size(); ++i) {
        const CircularHole& p = a.Holes[i];
        const CircularHole& q = b.Holes[i];
        if (p.CentreX != q.CentreX || p.CentreY != q.CentreY || p.Radius != q.Radius)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TruthFileContents contents;
    try {
        contents = ParseFieldTruth(text);
    } catch (const TruthFileError&) {
        return 0;
    }
    const FieldTruth& field = contents.Field;
    Require(field.Width >= 1 && field.Height >= 1);
    Require(field.Range > 0 && std::isfinite(field.Range));
    for (const CircularHole& hole : field.Holes)
        Require(hole.Radius >= 0);
    Require(!contents.PositionsDigest || contents.Nodes);
    Require(!contents.Nodes || *contents.Nodes >= 0);
    const TruthFileContents again = ParseFieldTruth(FieldTruthText(field, {}));
    Require(SameField(again.Field, field));
    Require(again.Nodes == 0);
    return 0;
}
