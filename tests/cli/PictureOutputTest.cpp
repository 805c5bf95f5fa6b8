// The --png and --svg pictures: the window's drawing after Run.
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include <string>

namespace {

bool IsRed(QColor colour) { return colour.red() > 200 && colour.green() < 80 && colour.blue() < 80; }
bool IsBlack(QColor colour) { return colour.red() < 60 && colour.green() < 60 && colour.blue() < 60; }

struct MarkColours {
    int Red = 0;
    int Black = 0;
};

// The colours inside a node's mark: corners (X + 2, Y + 2) and (X - 2, Y - 2),
// the right and bottom edges excluded.
MarkColours ColoursAround(const QImage& image, int x, int y)
{
    MarkColours colours;
    for (int px = x - 2; px < x + 2; ++px) {
        for (int py = y - 2; py < y + 2; ++py) {
            const QColor colour = image.pixelColor(px, py);
            colours.Red += IsRed(colour) ? 1 : 0;
            colours.Black += IsBlack(colour) ? 1 : 0;
        }
    }
    return colours;
}

class RingPicture : public testing::Test {
protected:
    void SetUp() override
    {
        const CommandOutcome outcome = RunInProcess({"detect", FixturePath("closed_ring.txt"), "--png", png_, "--svg", svg_});
        ASSERT_EQ(outcome.Status, 0) << outcome.Err;
    }

    TempDir scratch_;
    std::string png_ = scratch_.PathOf("ring.png");
    std::string svg_ = scratch_.PathOf("ring.svg");
};

TEST_F(RingPicture, PngIsTheWhiteFiveHundredSquare)
{
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png_), "PNG"));
    EXPECT_EQ(image.size(), QSize(500, 500));
    // Far from every node.
    EXPECT_EQ(image.pixelColor(480, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(RingPicture, PngMarksBoundaryNodeOneInRed)
{
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png_), "PNG"));
    // Node 1 at (183, 200): its red mark is drawn over its black one.
    const MarkColours node1 = ColoursAround(image, 183, 200);
    EXPECT_GT(node1.Red, 0);
    EXPECT_EQ(node1.Black, 0);
}

TEST_F(RingPicture, PngLeavesInteriorNodeZeroBlack)
{
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png_), "PNG"));
    // Node 0 at (200, 200) closes a ring: only its black node mark.
    const MarkColours node0 = ColoursAround(image, 200, 200);
    EXPECT_GT(node0.Black, 0);
    EXPECT_EQ(node0.Red, 0);
}

TEST_F(RingPicture, SvgIsValidXmlOfFiveHundredSquare)
{
    QFile file(QString::fromStdString(svg_));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement()) << xml.errorString().toStdString();
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    EXPECT_EQ(xml.attributes().value("width"), QStringLiteral("500"));
    EXPECT_EQ(xml.attributes().value("height"), QStringLiteral("500"));
    EXPECT_EQ(xml.attributes().value("viewBox"), QStringLiteral("0 0 500 500"));

    int marks = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            (xml.name() == QStringLiteral("circle") || xml.name() == QStringLiteral("ellipse")))
            ++marks;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // 121 node marks, then a boundary mark for each of the nodes 1 to 120.
    EXPECT_EQ(marks, 121 + 120);
}

TEST_F(RingPicture, SvgDrawsRedMarks)
{
    const std::string svg = ReadWholeFile(svg_);
    EXPECT_NE(svg.find("stroke=\"#ff0000\""), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#000000\""), std::string::npos);
}

}  // namespace
