// The scored and truth pictures of a network placed in a scene: the outline,
// the obstacles, the floor plan's black pixels and the range regions drawn
// where they lie, in the PNG and the SVG alike.
#include "draw/FieldShapes.h"
#include "draw/PictureFrame.h"
#include "pictures/NetworkPictures.h"
#include "truth/FieldTruth.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Picture { Scored, Truth };

std::string NameOf(Picture picture) { return picture == Picture::Scored ? "scored" : "truth"; }

// A few nodes in the corners, away from every shape the tests look at.
std::vector<NodePosition> CornerNodes() { return {{20, 20}, {480, 20}, {20, 480}, {480, 480}}; }

// The picture's file as written for "-", by the path the command takes.
std::string PictureBytes(Picture picture, bool svg, const FieldTruth& field, std::vector<NodePosition> nodes,
                         bool fit = false)
{
    PictureTargets targets;
    (svg ? targets.SvgPath : targets.PngPath) = "-";
    targets.Fit = fit;
    const std::vector<bool> alpha(nodes.size(), false);
    std::ostringstream out;
    if (picture == Picture::Scored)
        WriteScoredPictures(targets, std::move(nodes), {}, alpha, field.Holes, out, {}, {}, field.Geometry);
    else
        WriteTruthPictures(targets, std::move(nodes), alpha, out, {}, field.Geometry);
    return out.str();
}

QImage PicturePng(Picture picture, const FieldTruth& field, std::vector<NodePosition> nodes = CornerNodes(),
                  bool fit = false)
{
    const std::string bytes = PictureBytes(picture, false, field, std::move(nodes), fit);
    QImage image = QImage::fromData(QByteArray::fromStdString(bytes), "PNG");
    EXPECT_FALSE(image.isNull());
    return image;
}

FieldTruth FieldOf(Scene scene)
{
    FieldTruth field{scene.Width, scene.Height, 30.0, {}, 7, {}};
    field.Geometry = std::move(scene);
    return field;
}

// In the window's frame a network pixel is the picture's pixel.
QColor At(const QImage& image, const NodePosition& p) { return image.pixelColor(p.X, p.Y); }

const QColor White(255, 255, 255);

// A U open at the bottom: its notch lies inside its bounding box but outside it.
PolygonShape Cup()
{
    return {{{100, 100}, {300, 100}, {300, 300}, {240, 300}, {240, 160}, {160, 160}, {160, 300}, {100, 300}}};
}

struct Sample {
    NodePosition At;
    QColor Expected;
};

class ScenePicture : public testing::TestWithParam<Picture> {};

TEST_P(ScenePicture, ConcaveObstacleAndCircleArePaintedWhereTheyLie)
{
    Scene scene{500, 500, {}, {Cup(), CircularHole{400, 380, 40}}, {}, {}, {}};
    const QImage image = PicturePng(GetParam(), FieldOf(scene));
    const std::vector<Sample> samples{
        {{120, 250}, ObstacleFill()},  // left arm
        {{280, 250}, ObstacleFill()},  // right arm
        {{200, 130}, ObstacleFill()},  // the bar joining them
        {{200, 250}, White},           // in the notch
        {{200, 320}, White},           // below the notch
        {{50, 200}, White},            // beside the cup
        {{400, 380}, ObstacleFill()},  // the circle's centre
        {{400, 350}, ObstacleFill()},
        {{400, 330}, White},           // just past its radius
    };
    for (const Sample& sample : samples)
        EXPECT_EQ(At(image, sample.At), sample.Expected) << "at " << sample.At.X << "," << sample.At.Y;
}

TEST_P(ScenePicture, OutsideTheOutlineIsShadedAndItsEdgeDrawn)
{
    // A pentagon: a square with its top right corner cut off.
    Scene scene{500, 500, {{40, 40}, {300, 40}, {460, 200}, {460, 460}, {40, 460}}, {}, {}, {}, {}};
    const QImage image = PicturePng(GetParam(), FieldOf(scene), {{100, 100}, {400, 400}});
    const std::vector<Sample> samples{
        {{20, 250}, OutsideFill()},   // left of the field
        {{250, 480}, OutsideFill()},  // below it
        {{440, 60}, OutsideFill()},   // in the corner cut off
        {{250, 250}, White},
        {{360, 200}, White},          // just inside the cut
    };
    for (const Sample& sample : samples)
        EXPECT_EQ(At(image, sample.At), sample.Expected) << "at " << sample.At.X << "," << sample.At.Y;
    // The edge itself is darker than either side of it.
    for (const NodePosition& edge : std::vector<NodePosition>{{40, 250}, {250, 460}, {460, 300}})
        EXPECT_LT(At(image, edge).lightness(), OutsideFill().lightness() - 40) << "at " << edge.X << "," << edge.Y;
}

std::shared_ptr<const SceneMask> MaskWithBlack(int width, int height, const std::vector<NodePosition>& black)
{
    auto mask = std::make_shared<SceneMask>();
    mask->Width = width;
    mask->Height = height;
    mask->Black.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const NodePosition& p : black)
        mask->Black[static_cast<std::size_t>(p.Y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(p.X)] = 1;
    return mask;
}

TEST_P(ScenePicture, MaskBlackPixelsArePaintedPixelForPixel)
{
    std::vector<NodePosition> black{{10, 30}, {499, 499}};
    for (int y = 100; y < 400; ++y)
        black.push_back({250, y});
    Scene scene{500, 500, {}, {}, {}, {}, MaskWithBlack(500, 500, black)};
    const QImage image = PicturePng(GetParam(), FieldOf(scene));
    for (const NodePosition& p : black)
        ASSERT_EQ(At(image, p), MaskColour()) << "at " << p.X << "," << p.Y;
    for (const NodePosition& p : std::vector<NodePosition>{{249, 200}, {251, 200}, {250, 99}, {250, 400}, {11, 30}, {10, 31}})
        EXPECT_EQ(At(image, p), White) << "at " << p.X << "," << p.Y;
}

TEST_P(ScenePicture, SceneWithNothingToDrawLeavesThePictureAsWithout)
{
    FieldTruth plain{500, 500, 30.0, {{250, 250, 60}}, 7, {}};
    FieldTruth empty = plain;
    empty.Geometry = Scene{500, 500, {}, {}, {}, {}, {}};
    if (GetParam() == Picture::Scored)
        empty.Geometry->Obstacles.push_back(plain.Holes.front());
    // The scored picture names its obstacles as such, the hole being one of the scene's.
    const bool sameLegend = GetParam() == Picture::Truth;
    const std::string without = PictureBytes(GetParam(), false, plain, CornerNodes());
    const std::string with = PictureBytes(GetParam(), false, empty, CornerNodes());
    if (sameLegend) {
        EXPECT_EQ(with, without);
        return;
    }
    const QImage a = QImage::fromData(QByteArray::fromStdString(without), "PNG");
    const QImage b = QImage::fromData(QByteArray::fromStdString(with), "PNG");
    ASSERT_EQ(a.size(), b.size());
    // The field (left of the legend) is the same: the hole drawn once, where it was.
    EXPECT_EQ(a.copy(0, 0, 500, 500), b.copy(0, 0, 500, 500));
}

TEST_P(ScenePicture, RangeRegionIsADashedOutlineOnly)
{
    Scene scene{500, 500, {}, {}, {}, {{{{{100, 200}, {400, 200}, {400, 300}, {100, 300}}}, 1.5}}, {}};
    const QImage image = PicturePng(GetParam(), FieldOf(scene));
    int marked = 0;
    int gaps = 0;
    for (int x = 110; x < 390; ++x)
        (image.pixelColor(x, 200) == White ? gaps : marked) += 1;
    EXPECT_GT(marked, 60);
    EXPECT_GT(gaps, 30);
    EXPECT_EQ(At(image, {250, 250}), White);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ScenePicture, testing::Values(Picture::Scored, Picture::Truth),
                         [](const testing::TestParamInfo<Picture>& param) { return NameOf(param.param); });

// A frame scaled down to fit a wide field keeps a one-pixel wall at whichever
// column it stands; sampling the mask at the picture's pixels would skip
// every other column.
class ScaledMask : public testing::TestWithParam<int> {};

TEST_P(ScaledMask, OnePixelWallStaysVisible)
{
    const int wall = GetParam();
    std::vector<NodePosition> black;
    for (int y = 20; y < 80; ++y)
        black.push_back({wall, y});
    Scene scene{4000, 100, {}, {}, {}, {}, MaskWithBlack(4000, 100, black)};
    const std::vector<NodePosition> nodes{{0, 0}, {3999, 99}};
    const PictureFrame frame = FrameAround(nodes);
    ASSERT_LT(frame.Scale, 0.6);
    const QImage image = PicturePng(Picture::Truth, FieldOf(scene), nodes, true);
    const QPointF centre = InPicture(frame, {wall, 50});
    EXPECT_EQ(image.pixelColor(static_cast<int>(centre.x()), static_cast<int>(centre.y())), MaskColour());
}

INSTANTIATE_TEST_SUITE_P(Columns, ScaledMask, testing::Values(2000, 2001, 2002, 2003));

struct SvgElement {
    std::string Name;
    std::string Fill;  // its own, or its group's
    std::string Path;  // a path's "d"
};

std::vector<SvgElement> DrawnElements(const std::string& svg)
{
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<std::string> fills{"none"};
    std::vector<SvgElement> elements;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const std::string name = xml.name().toString().toStdString();
        if (token == QXmlStreamReader::StartElement) {
            const auto fill = xml.attributes().value("fill");
            const std::string own = fill.isEmpty() ? fills.back() : fill.toString().toStdString();
            if (name == "g")
                fills.push_back(own);
            else
                elements.push_back({name, own, xml.attributes().value("d").toString().toStdString()});
        } else if (token == QXmlStreamReader::EndElement && name == "g") {
            fills.pop_back();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return elements;
}

// The corners a path's "d" visits, the closing return to the start left out.
std::vector<QPointF> CornersOf(const std::string& path)
{
    std::vector<double> numbers;
    const QRegularExpression number(QStringLiteral(R"(-?\d+(\.\d+)?)"));
    for (const QRegularExpressionMatch& match : number.globalMatch(QString::fromStdString(path)))
        numbers.push_back(match.captured().toDouble());
    std::vector<QPointF> corners;
    for (std::size_t k = 0; k + 1 < numbers.size(); k += 2)
        corners.emplace_back(numbers[k], numbers[k + 1]);
    if (corners.size() > 1 && corners.front() == corners.back())
        corners.pop_back();
    return corners;
}

std::vector<QPointF> PixelCentres(const PolygonShape& polygon)
{
    std::vector<QPointF> centres;
    for (const NodePosition& vertex : polygon.Vertices)
        centres.emplace_back(vertex.X + 0.5, vertex.Y + 0.5);
    return centres;
}

TEST_P(ScenePicture, SvgDrawsEachPolygonObstacleAsOnePath)
{
    const PolygonShape triangle{{{350, 60}, {450, 60}, {400, 150}}};
    Scene scene{500, 500, {{5, 5}, {495, 5}, {495, 495}, {5, 495}}, {Cup(), CircularHole{400, 380, 40}, triangle}, {},
                {{{{{60, 350}, {200, 350}, {200, 450}}}, 0.5}}, MaskWithBlack(500, 500, {{30, 300}, {31, 300}})};
    const std::string svg = PictureBytes(GetParam(), true, FieldOf(scene), CornerNodes());
    const std::string fill = ObstacleFill().name().toStdString();
    std::vector<std::vector<QPointF>> polygons;
    int circles = 0;
    int images = 0;
    for (const SvgElement& element : DrawnElements(svg)) {
        images += element.Name == "image" ? 1 : 0;
        if (element.Fill != fill)
            continue;
        EXPECT_TRUE(element.Name == "path" || element.Name == "circle") << element.Name;
        if (element.Name == "path")
            polygons.push_back(CornersOf(element.Path));
        circles += element.Name == "circle" ? 1 : 0;
    }
    // Vector shapes at the vertices' pixel centres, in the scene's order.
    const std::vector<std::vector<QPointF>> expected{PixelCentres(Cup()), PixelCentres(triangle)};
    EXPECT_EQ(polygons, expected);
    EXPECT_EQ(circles, 2);  // the obstacle and the legend's marker
    EXPECT_EQ(images, 1);   // the floor plan
}

}  // namespace
