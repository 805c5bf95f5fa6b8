// The scored picture with the borders asked for: one closed line through the
// nodes of each enclosing ring, a mark at each obstacle's reference point in
// the colour of its verdict, their legend entries; and without them the
// picture as it was.
#include "draw/PictureFrame.h"
#include "draw/ScoredPicture.h"
#include "pictures/NetworkPictures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Six nodes on a hexagon around the circle at (150, 150), one node far off.
std::vector<NodePosition> HexagonNodes()
{
    return {{210, 150}, {180, 202}, {120, 202}, {90, 150}, {120, 98}, {180, 98}, {400, 400}};
}

const std::vector<int> Hexagon{0, 1, 2, 3, 4, 5};

std::vector<JudgedNode> JudgedHexagon()
{
    std::vector<JudgedNode> judged;
    for (const int id : Hexagon)
        judged.push_back({id, true, true, true});
    judged.push_back({6, false, false, false});
    return judged;
}

BorderVerdict Verdict(int id, BorderKind kind, NodePosition reference, std::size_t truth, std::size_t found,
                      bool enclosed)
{
    BorderVerdict verdict;
    verdict.Border = {id, kind, reference};
    verdict.Truth = truth;
    verdict.Found = found;
    verdict.Enclosed = enclosed;
    return verdict;
}

// The field's edge (its reference the window's centre, never marked) and the circle.
BorderPicture HexagonBorders(BorderVerdict circle, bool ringed)
{
    BorderPicture borders;
    borders.Verdicts = {Verdict(0, BorderKind::Edge, {250, 250}, 0, 0, false), circle};
    borders.Rings = {{}, ringed ? Hexagon : std::vector<int>{}};
    return borders;
}

BorderVerdict EnclosedCircle() { return Verdict(1, BorderKind::Circle, {150, 150}, 6, 6, true); }

std::string ScoredBytes(bool svg, const std::optional<BorderPicture>& borders, bool fit = false)
{
    PictureTargets targets;
    (svg ? targets.SvgPath : targets.PngPath) = "-";
    targets.Fit = fit;
    const std::vector<NodePosition> nodes = HexagonNodes();
    std::vector<bool> alpha(nodes.size(), false);
    for (const int id : Hexagon)
        alpha[static_cast<std::size_t>(id)] = true;
    std::ostringstream out;
    WriteScoredPictures(targets, nodes, JudgedHexagon(), alpha, {{150, 150, 40}}, out, {}, {}, {}, borders);
    return out.str();
}

QImage ScoredImage(const std::optional<BorderPicture>& borders)
{
    QImage image = QImage::fromData(QByteArray::fromStdString(ScoredBytes(false, borders)), "74223322924692aad29454ad75b86e739c6715146629a35fd21ca823e39a068b");
    EXPECT_FALSE(image.isNull());
    return image;
}

std::string Sha256(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

// The points of each line the SVG draws, as the generator writes them.
std::vector<std::string> PolylinePoints(const std::string& svg)
{
    std::vector<std::string> found;
    const QRegularExpression polyline(QStringLiteral("<polyline[^>]*points=\"([^\"]*)\""));
    auto matches = polyline.globalMatch(QString::fromStdString(svg));
    while (matches.hasNext())
        found.push_back(matches.next().captured(1).simplified().toStdString());
    return found;
}

// The ring's nodes in order, back to the first.
std::string PointsOf(const PictureFrame& frame, std::vector<int> ring)
{
    const std::vector<NodePosition> nodes = HexagonNodes();
    ring.push_back(ring.front());
    std::string points;
    for (const int id : ring) {
        const QPointF p = InPicture(frame, nodes[static_cast<std::size_t>(id)]);
        points += (points.empty() ? "" : " ") + QString::number(p.x()).toStdString() + "," +
                  QString::number(p.y()).toStdString();
    }
    return points;
}

TEST(BorderPicture, RingIsALineThroughItsNodesInOrderBackToTheFirst)
{
    for (const bool fit : {false, true}) {
        const std::vector<NodePosition> nodes = HexagonNodes();
        const PictureFrame frame = fit ? FrameAround(nodes) : WindowFrame();
        const std::vector<std::string> with = PolylinePoints(ScoredBytes(true, HexagonBorders(EnclosedCircle(), true), fit));
        const std::vector<std::string> without = PolylinePoints(ScoredBytes(true, std::nullopt, fit));
        const std::string ring = PointsOf(frame, Hexagon);
        EXPECT_EQ(std::count(with.begin(), with.end(), ring), 1) << (fit ? "fitted" : "window frame");
        EXPECT_EQ(std::count(without.begin(), without.end(), ring), 0) << (fit ? "fitted" : "window frame");
    }
}

TEST(BorderPicture, BorderWithoutRingDrawsNoLine)
{
    const std::string ring = PointsOf(WindowFrame(), Hexagon);
    const std::vector<std::string> drawn = PolylinePoints(ScoredBytes(true, HexagonBorders(EnclosedCircle(), false)));
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), ring), 0);
}

struct MarkCase {
    const char* Name;
    BorderVerdict Circle;
    BorderMarkStyle Expected;
    const char* Legend;
};

class BorderMarkColour : public testing::TestWithParam<MarkCase> {};

TEST_P(BorderMarkColour, ObstacleIsMarkedByItsVerdict)
{
    const MarkCase& c = GetParam();
    const QImage image = ScoredImage(HexagonBorders(c.Circle, false));
    // In the window's frame a network pixel is the picture's pixel.
    EXPECT_EQ(image.pixelColor(150, 150), BorderMarkFill(c.Expected));
    // The field's edge has no mark: its reference point shows the field.
    EXPECT_EQ(image.pixelColor(250, 250), QColor(Qt::white));
    const std::string svg = ScoredBytes(true, HexagonBorders(c.Circle, false));
    EXPECT_NE(svg.find(c.Legend), std::string::npos) << c.Legend;
}

// Enclosed comes before found: a ring around an obstacle is the stronger verdict.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, BorderMarkColour,
    testing::Values(MarkCase{"enclosed", Verdict(1, BorderKind::Circle, {150, 150}, 6, 6, true),
                             BorderMarkStyle::Enclosed, "obstacle enclosed"},
                    MarkCase{"enclosed_not_found", Verdict(1, BorderKind::Circle, {150, 150}, 6, 2, true),
                             BorderMarkStyle::Enclosed, "obstacle enclosed"},
                    MarkCase{"found_at_half", Verdict(1, BorderKind::Circle, {150, 150}, 6, 3, false),
                             BorderMarkStyle::Found, "obstacle found"},
                    MarkCase{"missed", Verdict(1, BorderKind::Circle, {150, 150}, 6, 2, false), BorderMarkStyle::Missed,
                             "obstacle missed"},
                    MarkCase{"unseen", Verdict(1, BorderKind::Circle, {150, 150}, 0, 0, false),
                             BorderMarkStyle::Unseen, "obstacle unseen"}),
    [](const testing::TestParamInfo<MarkCase>& param) { return std::string(param.param.Name); });

TEST(BorderPicture, LegendNamesTheRingOnlyWhenOneIsDrawn)
{
    EXPECT_NE(ScoredBytes(true, HexagonBorders(EnclosedCircle(), true)).find("enclosing ring"), std::string::npos);
    EXPECT_EQ(ScoredBytes(true, HexagonBorders(EnclosedCircle(), false)).find("enclosing ring"), std::string::npos);
}

TEST(BorderPicture, PictureWithBordersDiffersFromOneWithout)
{
    for (const bool svg : {false, true})
        EXPECT_NE(ScoredBytes(svg, HexagonBorders(EnclosedCircle(), true)), ScoredBytes(svg, std::nullopt));
}

// The SHA-256 of the scored picture of this fixture, recorded from the version
// before borders could be drawn (in the window's frame and fitted).
TEST(BorderPicture, WithoutBordersThePictureIsAsBefore)
{
    EXPECT_EQ(Sha256(ScoredBytes(false, std::nullopt)), "74223322924692aad29454ad75b86e739c6715146629a35fd21ca823e39a068b");
    EXPECT_EQ(Sha256(ScoredBytes(true, std::nullopt)), "740dc08e890f4ca42ab5fefba66f27c272da72397e2028dd99bc5fa0120fe3ad");
    EXPECT_EQ(Sha256(ScoredBytes(false, std::nullopt, true)), "d79dc3a8df4e1b2f8355ede01c32e24b1b5551482067c63653c0d2f63c8c7f78");
}

}  // namespace
