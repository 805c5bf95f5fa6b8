// A floor plan read from PNG: every colour type, depth and interlacing gives
// the same flags and digest for the same picture, by the stated rule; a file
// that is not a whole PNG image within the budget is refused for what it is.
#include "scene/MaskFile.h"

#include "PngImages.h"
#include "support/AllocationProbe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// 64 MiB, far above what the small pictures here need, so a case with this budget is refused as
// over it only for the size its header declares.
constexpr std::size_t Budget = 64u << 20;

// 11 x 9: wider than a byte of 1-bit samples and taller than an Adam7 block.
SceneMask Pattern()
{
    SceneMask mask;
    mask.Width = 11;
    mask.Height = 9;
    std::mt19937 random(20240611);
    std::bernoulli_distribution black(0.4);
    for (int i = 0; i < mask.Width * mask.Height; ++i)
        mask.Black.push_back(black(random) ? 1 : 0);
    // The digest covers the size and the flags, so it is taken only once all of them are set.
    mask.Digest = MaskDigest(mask);
    return mask;
}

using Samples = std::vector<std::uint16_t>;

// One way of writing the picture: the samples of a black and of a free pixel,
// two of each, taken in turn along a row so that both are read.
struct Encoding {
    // Name also becomes the test's name, which googletest allows to hold only letters, digits and
    // underscores and which must differ from case to case.
    const char* Name;
    int ColourType;
    int BitDepth;
    bool Interlaced;
    // Each inner list is one whole pixel, with as many samples as the colour type has channels:
    // one for grey or a palette index, two for grey with alpha, three for RGB, four for RGBA.
    std::vector<Samples> BlackPixels;
    std::vector<Samples> FreePixels;
    std::vector<png_color> Palette = {};
    // Alpha of the first palette entries, in palette order. PNG lets this list be shorter than the
    // palette and takes the remaining entries as opaque, as the last entry of Palette8Transparent
    // is.
    std::vector<png_byte> PaletteAlpha = {};
    std::optional<png_color_16> Transparent = std::nullopt;
};

std::ostream& operator<<(std::ostream& out, const Encoding& encoding) { return out << encoding.Name; }

// Turns the flags into samples in row order without packing them: a 1-bit sample takes a whole
// element here just as a 16-bit one does. The expected mask and the encoded file thus come from
// the same flags.
PngPicture PictureOf(const SceneMask& mask, const Encoding& encoding)
{
    PngPicture picture{mask.Width, mask.Height, encoding.ColourType, encoding.BitDepth, encoding.Interlaced,
                       {}, encoding.Palette, encoding.PaletteAlpha, encoding.Transparent};
    for (int y = 0; y < mask.Height; ++y)
        for (int x = 0; x < mask.Width; ++x) {
            const bool black = mask.Black[static_cast<std::size_t>(y * mask.Width + x)] != 0;
            const auto& choices = black ? encoding.BlackPixels : encoding.FreePixels;
            // Using x + y shifts the turn by one on each row. With two choices, (0, 0) takes the
            // first, and (1, 0) and (0, 1) take the second if they are of the same kind; with a
            // single choice the remainder is 0 throughout.
            const Samples& pixel = choices[static_cast<std::size_t>(x + y) % choices.size()];
            picture.Samples.insert(picture.Samples.end(), pixel.begin(), pixel.end());
        }
    return picture;
}

png_color_16 TransparentColour(std::uint16_t red, std::uint16_t green, std::uint16_t blue)
{
    // The braces zero the fields not set below. Grey images look at gray and RGB images at the
    // three colours, so copying red into gray lets one helper serve both.
    png_color_16 colour{};
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    colour.gray = red;
    return colour;
}

// Each set of samples sits just on its side of the rule where it can: grey
// 127 and 128, alpha 128 and 127, 299 R + 587 G + 114 B just under and at
// 128000 (pure red is black, pure green is not, so the weights count).
const std::vector<Encoding> Encodings = {
    {"Grey1", PNG_COLOR_TYPE_GRAY, 1, false, {{0}}, {{1}}},
    {"Grey2", PNG_COLOR_TYPE_GRAY, 2, false, {{0}, {1}}, {{2}, {3}}},
    {"Grey4", PNG_COLOR_TYPE_GRAY, 4, false, {{0}, {7}}, {{8}, {15}}},
    {"Grey8", PNG_COLOR_TYPE_GRAY, 8, false, {{0}, {127}}, {{128}, {255}}},
    {"Grey8Interlaced", PNG_COLOR_TYPE_GRAY, 8, true, {{0}, {127}}, {{128}, {255}}},
    {"Grey16", PNG_COLOR_TYPE_GRAY, 16, false, {{0}, {32767}}, {{32768}, {65535}}},
    {"Grey8Transparent", PNG_COLOR_TYPE_GRAY, 8, false, {{1}, {127}}, {{0}, {255}}, {}, {},
     TransparentColour(0, 0, 0)},
    {"Grey16Transparent", PNG_COLOR_TYPE_GRAY, 16, true, {{1}, {32767}}, {{0}, {65535}}, {}, {},
     TransparentColour(0, 0, 0)},
    {"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{0, 255}, {127, 128}}, {{128, 255}, {0, 127}}},
    {"GreyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {{0, 65535}, {32767, 32768}},
     {{32768, 65535}, {0, 32767}}},
    {"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, {{255, 0, 0}, {128, 128, 127}}, {{0, 255, 0}, {128, 128, 128}}},
    {"Rgb8Interlaced", PNG_COLOR_TYPE_RGB, 8, true, {{0, 0, 255}, {128, 128, 127}}, {{0, 255, 0}, {128, 128, 128}}},
    {"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, {{65535, 0, 0}, {32896, 32896, 32639}},
     {{0, 65535, 0}, {32896, 32896, 32896}}},
    {"Rgb8Transparent", PNG_COLOR_TYPE_RGB, 8, false, {{255, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {0, 255, 0}}, {}, {},
     TransparentColour(0, 0, 0)},
    {"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {{255, 0, 0, 128}, {0, 0, 0, 255}},
     {{0, 0, 0, 127}, {0, 255, 0, 255}}},
    {"Rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, {{65535, 0, 0, 32896}, {0, 0, 0, 65535}},
     {{0, 0, 0, 32639}, {0, 65535, 0, 65535}}},
    {"Palette1", PNG_COLOR_TYPE_PALETTE, 1, false, {{0}}, {{1}}, {{0, 0, 0}, {255, 255, 255}}},
    {"Palette2", PNG_COLOR_TYPE_PALETTE, 2, false, {{0}, {1}}, {{2}, {3}},
     {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}}},
    {"Palette4Interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, {{9}, {1}}, {{2}, {15}},
     {{255, 0, 0}, {128, 128, 127}, {128, 128, 128}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
      {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 255, 0}}},
    {"Palette8Transparent", PNG_COLOR_TYPE_PALETTE, 8, false, {{0}, {2}}, {{1}, {3}},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}}, {255, 127, 128}},
};

class MaskEncodings : public testing::TestWithParam<Encoding> {};

// Every encoding is measured against the same Pattern, so the encodings are also shown to agree
// with each other. The path is compared with the one that was read, since the pattern has none.
TEST_P(MaskEncodings, ReadToThePicturesFlagsAndDigest)
{
    const SceneMask expected = Pattern();
    const TempDir folder;
    const std::string path = folder.Write("plan.png", EncodePng(PictureOf(expected, GetParam())));

    const SceneMask mask = ReadSceneMask(path, Budget);

    EXPECT_EQ(mask.Width, expected.Width);
    EXPECT_EQ(mask.Height, expected.Height);
    EXPECT_EQ(mask.Black, expected.Black);
    EXPECT_EQ(mask.Digest, expected.Digest);
    EXPECT_EQ(mask.Path, path);
}

INSTANTIATE_TEST_SUITE_P(EveryColourType, MaskEncodings, testing::ValuesIn(Encodings),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(MaskFile, ReadsAOnePixelImage)
{
    const TempDir folder;
    // The smallest image there is, once black and once free, so that neither answer can come from
    // a fixed default.
    for (const std::uint16_t grey : {std::uint16_t{0}, std::uint16_t{255}}) {
        const std::string path =
            folder.Write("dot.png", EncodePng({1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {grey}, {}, {}, {}}));
        const SceneMask mask = ReadSceneMask(path, Budget);
        EXPECT_EQ(mask.Width, 1);
        EXPECT_EQ(mask.Height, 1);
        // The braces make a list of one element. With parentheses the number would be taken as a
        // length.
        EXPECT_EQ(mask.Black, std::vector<std::uint8_t>{grey == 0 ? std::uint8_t{1} : std::uint8_t{0}});
    }
}

// The layout the digest promises, written out byte by byte.
TEST(MaskFile, DigestIsXxh3OfTheSizeAndTheFlags)
{
    const SceneMask mask = Pattern();
    // Width 11 and height 9 as four bytes each, lowest byte first, followed by the 99 flags at one
    // byte each: 107 bytes in all. Writing them out keeps the expected value independent of the
    // machine's byte order.
    std::vector<unsigned char> bytes = {11, 0, 0, 0, 9, 0, 0, 0};
    bytes.insert(bytes.end(), mask.Black.begin(), mask.Black.end());
    EXPECT_EQ(MaskDigest(mask), XXH3_64bits(bytes.data(), bytes.size()));

    // The same flags in another shape are another floor plan.
    SceneMask turned = mask;
    // 9 x 11 is still 99 pixels, so the flags fit the new shape and only the size bytes differ.
    turned.Width = 9;
    turned.Height = 11;
    EXPECT_NE(MaskDigest(turned), MaskDigest(mask));
}

// PNG stores its integers highest byte first. 1000000 is 0x000F4240 and becomes the bytes 00 0F 42
// 40; each cast keeps the low eight bits of the shifted value.
std::string BigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// A file whose header declares any size, with a correct CRC and a token IDAT.
std::string DeclaringSize(std::uint32_t width, std::uint32_t height)
{
    // The explicit length is needed because the literal holds zero bytes, at the first of which a
    // string built from the pointer alone would end. The same holds for the IDAT bytes below.
    const std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\x00\x00\x00\x00", 5);
    return PngSignature() + PngChunk("IHDR", header) + PngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
           PngChunk("IEND", "");
}

// 40 x 40 of random grey, so that its IDAT is long enough to cut inside.
std::string GoodImage(bool interlaced = false)
{
    PngPicture picture{40, 40, PNG_COLOR_TYPE_GRAY, 8, interlaced, {}, {}, {}, {}};
    // The fixed seed gives the same generator output at each call, so cases that cut or damage the
    // image start from the same one. Random greys hardly compress, which keeps the data close to
    // 1600 bytes.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grey(0, 255);
    for (int i = 0; i < 40 * 40; ++i)
        picture.Samples.push_back(static_cast<std::uint16_t>(grey(random)));
    return EncodePng(picture);
}

// Callers must keep no more than there is, since resize would otherwise pad the string with zero
// bytes instead of cutting it.
std::string Cut(std::string bytes, std::size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

// The string is copied into Cut, not moved, so its size is read correctly whichever argument is
// evaluated first. Dropping more than the size would wrap the unsigned subtraction.
std::string CutFromEnd(std::string bytes, std::size_t drop) { return Cut(bytes, bytes.size() - drop); }

std::string FlipInIdat(std::string bytes)
{
    // The search finds the chunk's type, which four bytes of name make up, so idat + 10 is the
    // seventh byte of its data. XOR with a value other than zero is sure to change that byte, and
    // the chunk's CRC no longer matches.
    const std::size_t idat = bytes.find("IDAT");
    bytes[idat + 10] = static_cast<char>(bytes[idat + 10] ^ 0x55);
    return bytes;
}

struct BadImage {
    const char* Name;
    // A function rather than a string, so a case builds its file when its test runs and not while
    // the table is being initialised.
    std::function<std::string()> Bytes;
    std::size_t BudgetBytes;
    MaskError::Fault Kind;
};

std::ostream& operator<<(std::ostream& out, const BadImage& image) { return out << image.Name; }

using Fault = MaskError::Fault;

// The cut points follow the PNG layout: 8 bytes of signature and 25 of header chunk make 33, so 20
// ends inside the header and 33 + 300 inside the pixel data. The closing chunk is 12 bytes long,
// so dropping 12 removes just that. In the last two rows, 1599 bytes cannot hold the 1600 flags,
// while 1600 hold them but leave nothing for decoding a row.
const std::vector<BadImage> BadImages = {
    {"ZeroBytes", [] { return std::string(); }, Budget, Fault::NotPng},
    {"NodeFileText", [] { return std::string("0 10 20\n1 30 40\n"); }, Budget, Fault::NotPng},
    {"HalfASignature", [] { return Cut(PngSignature(), 5); }, Budget, Fault::NotPng},
    {"SignatureOnly", [] { return Cut(GoodImage(), 8); }, Budget, Fault::Damaged},
    {"CutInTheHeader", [] { return Cut(GoodImage(), 20); }, Budget, Fault::Damaged},
    {"CutAfterTheHeader", [] { return Cut(GoodImage(), 33); }, Budget, Fault::Damaged},
    {"CutInThePixels", [] { return Cut(GoodImage(), 33 + 300); }, Budget, Fault::Damaged},
    {"CutInTheInterlacedPixels", [] { return Cut(GoodImage(true), 33 + 900); }, Budget, Fault::Damaged},
    {"CutBeforeTheEnd", [] { return CutFromEnd(GoodImage(), 12); }, Budget, Fault::Damaged},
    {"CutInTheLastByte", [] { return CutFromEnd(GoodImage(), 1); }, Budget, Fault::Damaged},
    {"DamagedPixels", [] { return FlipInIdat(GoodImage()); }, Budget, Fault::Damaged},
    {"NoColumns", [] { return DeclaringSize(0, 10); }, Budget, Fault::NotPng},
    {"NoRows", [] { return DeclaringSize(10, 0); }, Budget, Fault::NotPng},
    {"AMillionSquared", [] { return DeclaringSize(1000000, 1000000); }, Budget, Fault::OverBudget},
    {"LargestSides", [] { return DeclaringSize(0x7fffffff, 0x7fffffff); }, Budget, Fault::OverBudget},
    {"OneLongRow", [] { return DeclaringSize(0x7fffffff, 1); }, Budget, Fault::OverBudget},
    {"BudgetUnderThePixels", [] { return GoodImage(); }, 40 * 40 - 1, Fault::OverBudget},
    {"BudgetUnderTheRows", [] { return GoodImage(); }, 40 * 40, Fault::OverBudget},
};

class BadMasks : public testing::TestWithParam<BadImage> {};

// One test for every kind of refusal: the fault must be of the right kind, carry the path both as
// a field and in its message, and give a reason.
TEST_P(BadMasks, AreRefusedNamingThePathBeforeTakingTheirSize)
{
    const TempDir folder;
    const std::string path = folder.Write("plan.png", GetParam().Bytes());
    // Created after the file has been built and written, so the test's own large strings come
    // before it. The limit checked at the end is 65536 bytes, while the largest headers declare
    // more than 10^18 pixels.
    const AllocationProbe probe;
    try {
        ReadSceneMask(path, GetParam().BudgetBytes);
        // FAIL returns from the test, so the allocation check is reached only after a refusal. An
        // exception of another type is not caught here and googletest reports it as a failure.
        FAIL() << "read a bad image";
    } catch (const MaskError& error) {
        EXPECT_EQ(error.Kind(), GetParam().Kind) << error.what();
        EXPECT_EQ(error.Path(), path);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
        EXPECT_FALSE(error.Reason().empty());
    }
    // Nothing near an image's size is taken for an image refused.
    EXPECT_LT(probe.Largest(), std::size_t{64} << 10);
}

INSTANTIATE_TEST_SUITE_P(Table, BadMasks, testing::ValuesIn(BadImages),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(MaskFile, BudgetCountsTheRowsOfAnInterlacedImage)
{
    // 1600 flags, a decoded row or all 40 of them, and libpng's two rows.
    const TempDir folder;
    // With about 40 bytes a row, the plain image needs 1600 + 40 + 80, some 1720 bytes, and fits
    // in 2000. The interlaced one holds all its rows at once, 1600 + 1600 + 80, some 3280 bytes:
    // too many for 2000 but not for 4000.
    EXPECT_NO_THROW(ReadSceneMask(folder.Write("plain.png", GoodImage(false)), 2000));
    EXPECT_THROW(ReadSceneMask(folder.Write("interlaced.png", GoodImage(true)), 2000), MaskError);
    EXPECT_NO_THROW(ReadSceneMask(folder.Write("interlaced.png", GoodImage(true)), 4000));
}

TEST(MaskFile, MissingFileIsUnreadable)
{
    const TempDir folder;
    try {
        // The folder exists but nothing was written to it, so the failure lies in opening the file
        // and must be told apart from a file that opens and is not PNG.
        ReadSceneMask(folder.PathOf("absent.png"), Budget);
        FAIL() << "read a file that is not there";
    } catch (const MaskError& error) {
        EXPECT_EQ(error.Kind(), Fault::Unreadable);
    }
}

}  // namespace
