// Pictures painted with a stop: the drawing (in the window's square or
// fitted, PNG or SVG, with its links) and the scored picture with its
// links end with WorkStopped when the stop is requested, writing no file,
// and come out byte for byte as without one when it is not.
#include "model/WorkStop.h"
#include "pictures/NetworkPictures.h"
#include "support/RandomPositions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Nodes over the window's square, each drawn as loading draws it, the first
// ones marked as boundary nodes, and each linked to the next.
struct SmallNetwork {
    std::vector<NodePosition> Nodes = UniformPositions(43, 300, 480);
    std::vector<RecordedEllipse> Drawing;
    std::vector<std::pair<int, int>> Links;
    std::vector<JudgedNode> Judged;
    std::vector<bool> Alpha;

    // Nodes is already filled by its default initialiser when this body runs, so the other members
    // are built from it index by index.
    SmallNetwork()
    {
        for (std::size_t i = 0; i < Nodes.size(); ++i) {
            const NodePosition& p = Nodes[i];
            // The corners are stored bottom right first: a node at (100, 100) gives (102, 102) and
            // then (98, 98).
            Drawing.push_back({PenColour::Black, BrushStyle::Solid, p.X + 2, p.Y + 2, p.X - 2, p.Y - 2});
            // The three flags follow different divisors so that nodes mix them: index 0 sets all
            // three, 3 only the first, 4 the last two. Alpha repeats the second flag.
            Judged.push_back({static_cast<int>(i), i % 3 == 0, i % 4 == 0, i % 2 == 0});
            Alpha.push_back(i % 4 == 0);
            // The last node has no next one, so n nodes give n - 1 links.
            if (i + 1 < Nodes.size())
                Links.emplace_back(static_cast<int>(i), static_cast<int>(i + 1));
        }
        // A second pass, so that the red marks of nodes 0, 5, 10 and so on come after every black
        // mark in the drawing order.
        for (std::size_t i = 0; i < Nodes.size(); i += 5)
            Drawing.push_back({PenColour::Red, BrushStyle::BDiagonal, Nodes[i].X + 2, Nodes[i].Y + 2, Nodes[i].X - 2,
                               Nodes[i].Y - 2});
    }
};

using Write = void (*)(const PictureTargets&, const SmallNetwork&);

void WriteDrawing(const PictureTargets& targets, const SmallNetwork& network)
{
    std::ostringstream unused;
    WriteDrawingPictures(targets, network.Drawing, unused, {network.Nodes, network.Links});
}

// Takes the same parameters as WriteDrawing, so that either fits the Write pointer of a
// PictureCase.
void WriteScored(const PictureTargets& targets, const SmallNetwork& network)
{
    std::ostringstream unused;
    WriteScoredPictures(targets, network.Nodes, network.Judged, network.Alpha, {}, unused, "degree", network.Links);
}

struct PictureCase {
    const char* Name;
    const char* File;
    bool Fit;
    Write Paint;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages.
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.Name; }
};

const PictureCase PictureCases[] = {
    {"DrawingPng", "drawing.png", false, WriteDrawing},
    {"DrawingSvg", "drawing.svg", false, WriteDrawing},
    {"FittedDrawingPng", "fitted.png", true, WriteDrawing},
    {"FittedDrawingSvg", "fitted.svg", true, WriteDrawing},
    {"ScoredPng", "scored.png", false, WriteScored},
    {"FittedScoredSvg", "scored.svg", true, WriteScored},
};

// The conditional yields a reference to one of the two paths, chosen by the case's file extension:
// "fitted.svg" sets SvgPath and leaves PngPath at its default. The stop is only pointed to, so it
// must outlive the painting; null paints without one.
PictureTargets TargetsOf(const PictureCase& c, const std::string& path, const WorkStop* stop)
{
    PictureTargets targets;
    (std::string(c.File).ends_with(".png") ? targets.PngPath : targets.SvgPath) = path;
    targets.Fit = c.Fit;
    targets.Stop = stop;
    return targets;
}

// Binary mode keeps line endings untranslated. A file that cannot be opened reads as an empty
// string.
std::string Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class PictureStop : public testing::TestWithParam<PictureCase> {};

}  // namespace

TEST_P(PictureStop, RequestedThrowsAndWritesNothing)
{
    const TempDir folder;
    const SmallNetwork network;
    const std::string path = folder.PathOf(GetParam().File);
    WorkStop stop;
    // Requested before painting starts, so the result does not depend on timing.
    stop.Request();
    EXPECT_THROW(GetParam().Paint(TargetsOf(GetParam(), path, &stop), network), WorkStopped);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_P(PictureStop, NotRequestedPaintsTheSamePicture)
{
    const TempDir folder;
    const SmallNetwork network;
    const std::string without = folder.PathOf(std::string("without-") + GetParam().File);
    const std::string with = folder.PathOf(GetParam().File);
    GetParam().Paint(TargetsOf(GetParam(), without, nullptr), network);
    WorkStop stop;
    GetParam().Paint(TargetsOf(GetParam(), with, &stop), network);
    const std::string bytes = Bytes(with);
    // Without this check, two missing files would both read as empty and compare equal.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, Bytes(without));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureStop, testing::ValuesIn(PictureCases),
                         [](const testing::TestParamInfo<PictureCase>& c) { return std::string(c.param.Name); });
