// --draw-links: each link of the network a thin line under the nodes, in
// every picture the commands write, and nothing else changed.
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One drawn element of an SVG picture, with the attributes of the groups it is in.
struct SvgShape {
    std::string Name;
    std::map<std::string, std::string> Attributes;

    friend bool operator==(const SvgShape&, const SvgShape&) = default;
};

// The drawn elements in order; groups, definitions and the title are not drawings.
std::vector<SvgShape> ShapesOf(const std::string& svg)
{
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<std::map<std::string, std::string>> groups{{}};
    std::vector<SvgShape> shapes;
    int inDefinitions = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const std::string name = xml.name().toString().toStdString();
        if (token == QXmlStreamReader::StartElement) {
            std::map<std::string, std::string> attributes = groups.back();
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                attributes[attribute.qualifiedName().toString().toStdString()] = attribute.value().toString().toStdString();
            if (name == "g")
                groups.push_back(std::move(attributes));
            else if (name == "defs")
                ++inDefinitions;
            else if (inDefinitions == 0 && name != "svg" && name != "title" && name != "desc")
                shapes.push_back({name, std::move(attributes)});
        } else if (token == QXmlStreamReader::EndElement) {
            if (name == "g")
                groups.pop_back();
            else if (name == "defs")
                --inDefinitions;
        } else if (token == QXmlStreamReader::Characters && !xml.isWhitespace() && !shapes.empty()) {
            shapes.back().Attributes["#text"] += xml.text().toString().toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return shapes;
}

bool IsNode(const SvgShape& shape) { return shape.Name == "circle" || shape.Name == "ellipse"; }

struct Inserted {
    std::size_t At = 0;  // where the run starts in the picture that has it
    std::vector<SvgShape> Shapes;
};

// The run of shapes `with` holds beyond `without`, when `with` is `without`
// with one run put in; absent when they differ in any other way.
std::optional<Inserted> InsertedRun(const std::vector<SvgShape>& with, const std::vector<SvgShape>& without)
{
    if (with.size() < without.size())
        return std::nullopt;
    std::size_t prefix = 0;
    while (prefix < without.size() && with[prefix] == without[prefix])
        ++prefix;
    const std::size_t extra = with.size() - without.size();
    for (std::size_t k = prefix; k < without.size(); ++k)
        if (with[k + extra] != without[k])
            return std::nullopt;
    return Inserted{prefix, {with.begin() + static_cast<std::ptrdiff_t>(prefix),
                             with.begin() + static_cast<std::ptrdiff_t>(prefix + extra)}};
}

struct Segment {
    QPointF From;
    QPointF To;
};

// A link's line: the generator writes it as a polyline of two points.
Segment SegmentOf(const SvgShape& shape)
{
    EXPECT_EQ(shape.Name, "polyline");
    const QStringList points = QString::fromStdString(shape.Attributes.at("points")).split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(points.size(), 2) << shape.Attributes.at("points");
    const auto point = [&](int k) {
        const QStringList xy = points.value(k).split(',');
        return QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
    };
    return {point(0), point(1)};
}

std::vector<Segment> SegmentsOf(const std::vector<SvgShape>& shapes)
{
    std::vector<Segment> segments;
    for (const SvgShape& shape : shapes)
        segments.push_back(SegmentOf(shape));
    return segments;
}

std::vector<QPointF> NodeCentres(const std::vector<SvgShape>& shapes)
{
    std::vector<QPointF> centres;
    for (const SvgShape& shape : shapes)
        if (IsNode(shape))
            centres.emplace_back(std::stod(shape.Attributes.at("cx")), std::stod(shape.Attributes.at("cy")));
    return centres;
}

bool IsCentre(const std::vector<QPointF>& centres, QPointF point)
{
    return std::find(centres.begin(), centres.end(), point) != centres.end();
}

CommandOutcome RunSubstituted(const std::vector<std::string>& arguments,
                              const std::vector<std::pair<std::string, std::string>>& values)
{
    std::vector<std::string> substituted;
    for (const std::string& argument : arguments)
        substituted.push_back(Substituted(argument, values));
    return RunInProcess(substituted);
}

QColor PixelAt(const QImage& image, QPointF point)
{
    return image.pixelColor(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
}

// Every command that writes a network picture; {file}, {svg} and {png} stand for the paths.
struct PictureCase {
    std::string Name;
    std::vector<std::string> Arguments;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.Name; }

const PictureCase PictureCases[] = {
    {"Drawing", {"detect", "{file}", "--svg", "{svg}", "--png", "{png}"}},
    {"DrawingFitted", {"detect", "{file}", "--fit", "--svg", "{svg}", "--png", "{png}"}},
    {"Scored", {"detect", "{file}", "--score", "--svg", "{svg}", "--png", "{png}"}},
    {"ScoredFitted", {"detect", "{file}", "--score", "--fit", "--svg", "{svg}", "--png", "{png}"}},
    {"Truth", {"truth", "{file}", "--svg", "{svg}", "--png", "{png}"}},
    {"TruthFitted", {"truth", "{file}", "--fit", "--svg", "{svg}", "--png", "{png}"}},
};

class TwoNodePicture : public testing::TestWithParam<PictureCase> {
protected:
    struct Pictures {
        std::string Svg;
        QImage Png;
    };

    // The pictures of the two nodes, with --draw-links or without.
    Pictures Draw(const std::string& nodes, bool drawLinks)
    {
        const std::string tag = drawLinks ? "with" : "without";
        const std::vector<std::pair<std::string, std::string>> values{
            {"{file}", dir_.Write("two.txt", nodes)}, {"{svg}", dir_.PathOf(tag + ".svg")}, {"{png}", dir_.PathOf(tag + ".png")}};
        std::vector<std::string> arguments = GetParam().Arguments;
        if (drawLinks)
            arguments.push_back("--draw-links");
        const CommandOutcome outcome = RunSubstituted(arguments, values);
        EXPECT_EQ(outcome.Status, 0) << outcome.Err;
        Pictures pictures{ReadWholeFile(values[1].second), QImage()};
        EXPECT_TRUE(pictures.Png.load(QString::fromStdString(values[2].second), "PNG"));
        return pictures;
    }

    TempDir dir_;
};

TEST_P(TwoNodePicture, ALinkIsOneLineFromCentreToCentreUnderTheNodes)
{
    // 16 pixels apart, within the range of 18, and clear of each other's α-boundary ring.
    const std::string linked = "2\n100 100\n116 100\n";
    const Pictures without = Draw(linked, false);
    const Pictures with = Draw(linked, true);
    const std::vector<SvgShape> shapes = ShapesOf(with.Svg);
    const std::optional<Inserted> added = InsertedRun(shapes, ShapesOf(without.Svg));
    ASSERT_TRUE(added.has_value()) << "the pictures differ by more than shapes put in";
    ASSERT_EQ(added->Shapes.size(), 1u);
    // Drawn before every node.
    EXPECT_TRUE(std::none_of(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(added->At), IsNode));
    const Segment line = SegmentOf(added->Shapes[0]);
    const std::vector<QPointF> centres = NodeCentres(shapes);
    EXPECT_TRUE(IsCentre(centres, line.From)) << line.From.x() << "," << line.From.y();
    EXPECT_TRUE(IsCentre(centres, line.To)) << line.To.x() << "," << line.To.y();
    // From one node to the other: the nodes' offset, at the scale of 1 these pictures have.
    EXPECT_EQ(line.To - line.From, QPointF(16, 0));

    // In the PNG too: the line's middle was white and is light grey; its ends, under the nodes, are unchanged.
    const QPointF middle = (line.From + line.To) / 2;
    EXPECT_EQ(PixelAt(without.Png, middle), QColor(Qt::white));
    const QColor grey = PixelAt(with.Png, middle);
    EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue() && grey.red() > 150 && grey.red() < 255)
        << grey.name().toStdString();
    EXPECT_EQ(PixelAt(with.Png, line.From), PixelAt(without.Png, line.From));
    EXPECT_EQ(PixelAt(with.Png, line.To), PixelAt(without.Png, line.To));
}

TEST_P(TwoNodePicture, UnlinkedNodesLeaveThePicturesAsTheyWere)
{
    const std::string apart = "2\n100 100\n300 300\n";
    EXPECT_EQ(Draw(apart, true).Svg, Draw(apart, false).Svg);
    EXPECT_EQ(ReadWholeFile(dir_.PathOf("with.png")), ReadWholeFile(dir_.PathOf("without.png")));
}

INSTANTIATE_TEST_SUITE_P(Pictures, TwoNodePicture, testing::ValuesIn(PictureCases),
                         [](const testing::TestParamInfo<PictureCase>& tested) { return tested.param.Name; });

// A 7 x 7 grid, 12 pixels apart: under a range of 18 the unit disk links
// the rows, the columns and the diagonals (17 pixels), the quasi unit disk
// of 0.7 a part of the diagonals, and log-normal shadowing some of
// everything, out to several rows.
std::string GridNodes()
{
    std::ostringstream text;
    text << 49 << '\n';
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column)
            text << 40 + 12 * column << ' ' << 40 + 12 * row << '\n';
    return text.str();
}

using Links = std::set<std::pair<int, int>>;

Links LinksOfCsv(const std::string& csv)
{
    Links links;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "source,target");
    while (std::getline(lines, line)) {
        const std::size_t comma = line.find(',');
        links.emplace(std::stoi(line.substr(0, comma)), std::stoi(line.substr(comma + 1)));
    }
    return links;
}

// The grid node a line's end is at: within a pixel of its position in a window-frame picture.
int GridNodeAt(QPointF point)
{
    const int column = static_cast<int>(std::lround((point.x() - 40) / 12));
    const int row = static_cast<int>(std::lround((point.y() - 40) / 12));
    EXPECT_LT(std::abs(point.x() - (40 + 12 * column)), 1.0);
    EXPECT_LT(std::abs(point.y() - (40 + 12 * row)), 1.0);
    return 7 * row + column;
}

// The lines --draw-links put into a picture, as links between the grid's
// nodes: they must be lines put in before every node, each from a node's
// centre to another's.
Links DrawnLinks(const std::string& with, const std::string& without)
{
    const std::vector<SvgShape> shapes = ShapesOf(with);
    const std::optional<Inserted> added = InsertedRun(shapes, ShapesOf(without));
    if (!added) {
        ADD_FAILURE() << "the pictures differ by more than shapes put in";
        return {};
    }
    EXPECT_TRUE(std::none_of(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(added->At), IsNode));
    const std::vector<QPointF> centres = NodeCentres(shapes);
    Links links;
    for (const Segment& line : SegmentsOf(added->Shapes)) {
        EXPECT_TRUE(IsCentre(centres, line.From) && IsCentre(centres, line.To));
        const int a = GridNodeAt(line.From);
        const int b = GridNodeAt(line.To);
        EXPECT_TRUE(links.emplace(std::min(a, b), std::max(a, b)).second) << "drawn twice: " << a << "-" << b;
    }
    return links;
}

struct ModelCase {
    std::string Name;
    std::vector<std::string> Picture;  // with {file} and {svg}
    std::vector<std::string> Links;    // the options that choose the links, for the picture and for detect
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.Name; }

class LinksDrawn : public testing::TestWithParam<ModelCase> {};

TEST_P(LinksDrawn, AreExactlyTheNetworksLinks)
{
    const ModelCase& c = GetParam();
    const TempDir dir;
    const std::vector<std::pair<std::string, std::string>> values{
        {"{file}", dir.Write("grid.txt", GridNodes())}, {"{svg}", dir.PathOf("plain.svg")},
        {"{given}", dir.Write("given.csv", "source,target\n0,48\n6,42\n3,24\n10,11\n")}};
    // Truth takes link options only to draw the links: its picture without them is the plain one.
    std::vector<std::string> plain = c.Picture;
    if (c.Picture[0] != "truth")
        plain.insert(plain.end(), c.Links.begin(), c.Links.end());
    std::vector<std::string> drawn = c.Picture;
    drawn.insert(drawn.end(), c.Links.begin(), c.Links.end());
    drawn.push_back("--draw-links");
    std::replace(drawn.begin(), drawn.end(), std::string("{svg}"), dir.PathOf("links.svg"));
    std::vector<std::string> exported{"detect", "{file}", "--edges-csv", dir.PathOf("links.csv")};
    exported.insert(exported.end(), c.Links.begin(), c.Links.end());

    const CommandOutcome without = RunSubstituted(plain, values);
    const CommandOutcome with = RunSubstituted(drawn, values);
    ASSERT_EQ(RunSubstituted(exported, values).Status, 0);
    ASSERT_EQ(with.Status, 0) << with.Err;
    // The links are drawn and nothing else changes: not the report, not the truth listed.
    EXPECT_EQ(with.Out, without.Out);
    const Links links = LinksOfCsv(ReadWholeFile(dir.PathOf("links.csv")));
    EXPECT_FALSE(links.empty());
    EXPECT_EQ(DrawnLinks(ReadWholeFile(dir.PathOf("links.svg")), ReadWholeFile(dir.PathOf("plain.svg"))), links);
}

// The truth's radius of 18 is the range its links are drawn at, as detect's default range is.
INSTANTIATE_TEST_SUITE_P(
    Models, LinksDrawn,
    testing::Values(
        ModelCase{"DrawingUnitDisk", {"detect", "{file}", "--svg", "{svg}"}, {}},
        ModelCase{"DrawingQuasiUnitDisk", {"detect", "{file}", "--svg", "{svg}"}, {"--links", "qudg:0.7", "--link-seed", "3"}},
        ModelCase{"DrawingLinear", {"detect", "{file}", "--svg", "{svg}"}, {"--links", "qudg:0.5:linear", "--link-seed", "3"}},
        ModelCase{"DrawingLogNormal", {"detect", "{file}", "--svg", "{svg}"}, {"--links", "lognormal:4", "--link-seed", "3"}},
        ModelCase{"DrawingGivenLinks", {"detect", "{file}", "--svg", "{svg}"}, {"--edges", "{given}"}},
        ModelCase{"ScoredLogNormal", {"detect", "{file}", "--score", "--svg", "{svg}"}, {"--links", "lognormal:4", "--link-seed", "3"}},
        ModelCase{"ScoredGivenLinks", {"detect", "{file}", "--score", "--svg", "{svg}"}, {"--edges", "{given}"}},
        ModelCase{"TruthUnitDisk", {"truth", "{file}", "--radius", "18", "--svg", "{svg}"}, {}},
        ModelCase{"TruthQuasiUnitDisk", {"truth", "{file}", "--radius", "18", "--svg", "{svg}"},
                  {"--links", "qudg:0.7", "--link-seed", "3"}},
        ModelCase{"TruthLogNormal", {"truth", "{file}", "--radius", "18", "--svg", "{svg}"},
                  {"--links", "lognormal:4", "--link-seed", "3"}}),
    [](const testing::TestParamInfo<ModelCase>& tested) { return tested.param.Name; });

TEST(LinksDrawn, FollowTheTruthsRadiusAsTheirRange)
{
    const TempDir dir;
    const std::string grid = dir.Write("grid.txt", GridNodes());
    // At 12.5 only the rows and the columns are closer than the range.
    ASSERT_EQ(RunInProcess({"truth", grid, "--radius", "12.5", "--svg", dir.PathOf("plain.svg")}).Status, 0);
    ASSERT_EQ(RunInProcess({"truth", grid, "--radius", "12.5", "--draw-links", "--svg", dir.PathOf("t.svg")}).Status, 0);
    ASSERT_EQ(RunInProcess({"detect", grid, "--range", "12.5", "--edges-csv", dir.PathOf("e.csv")}).Status, 0);
    const Links links = LinksOfCsv(ReadWholeFile(dir.PathOf("e.csv")));
    EXPECT_EQ(links.size(), 2u * 7u * 6u);
    EXPECT_EQ(DrawnLinks(ReadWholeFile(dir.PathOf("t.svg")), ReadWholeFile(dir.PathOf("plain.svg"))), links);
}

TEST(LinksDrawn, OnlyWhenAskedForEvenWhenTheEdgesAreExported)
{
    const TempDir dir;
    const std::string grid = dir.Write("grid.txt", GridNodes());
    for (const std::string& picture : {std::string("--svg"), std::string("--png")}) {
        ASSERT_EQ(RunInProcess({"detect", grid, "--score", picture, dir.PathOf("a")}).Status, 0);
        ASSERT_EQ(RunInProcess({"detect", grid, "--score", picture, dir.PathOf("b"), "--edges-csv", dir.PathOf("e.csv"),
                                "--graphml", dir.PathOf("g.xml")})
                      .Status,
                  0);
        EXPECT_EQ(ReadWholeFile(dir.PathOf("b")), ReadWholeFile(dir.PathOf("a"))) << picture;
    }
}

}  // namespace
