/*
 * Builds PNG data in memory for tests. EncodePng packs a picture's samples into rows and lets
 * libpng write them into a string. PngSignature and PngChunk assemble a file by hand instead, with
 * lengths and checksums computed here rather than by libpng.
 */
#include "PngImages.h"

#include <stdexcept>

namespace {

// Grey and palette pictures fall to the default: one sample per pixel, which for a palette is the
// index.
int ChannelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
    }
}

// Samples packed as PNG rows hold them: the first sample in the high bits, 16-bit big-endian.
std::vector<png_byte> PackedRows(const PngPicture& picture, std::size_t& rowBytes)
{
    // Samples must hold width times channels times height entries, row after row; the count is not
    // checked.
    const auto samplesPerRow = static_cast<std::size_t>(picture.Width * ChannelsOf(picture.ColourType));
    const auto depth = static_cast<std::size_t>(picture.BitDepth);
    // Rounds up to whole bytes: 10 grey pixels at depth 1 need (10 + 7) / 8 = 2 bytes, the last 6
    // bits staying zero.
    rowBytes = (samplesPerRow * depth + 7) / 8;
    std::vector<png_byte> rows(rowBytes * static_cast<std::size_t>(picture.Height), 0);
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.Height); ++y) {
        png_byte* row = rows.data() + y * rowBytes;
        for (std::size_t i = 0; i < samplesPerRow; ++i) {
            const std::uint16_t sample = picture.Samples[y * samplesPerRow + i];
            if (depth == 16) {
                row[2 * i] = static_cast<png_byte>(sample >> 8);
                row[2 * i + 1] = static_cast<png_byte>(sample & 0xff);
            } else {
                // At depth 2, sample 5 starts at bit 10: byte 1, shift 8 - 2 - 2 = 4, so a value
                // of 3 adds 0x30. A sample must fit its depth, or its extra bits run into the
                // neighbour before it.
                const std::size_t bit = i * depth;
                const auto shift = 8 - depth - bit % 8;
                row[bit / 8] = static_cast<png_byte>(row[bit / 8] | (sample << shift));
            }
        }
    }
    return rows;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A null flush function would make libpng use its own, which takes the string pointer for a FILE.
void NoFlush(png_structp) {}

// No object with a destructor lives here: libpng leaves by longjmp.
bool WritePng(png_structp png, png_infop info, const PngPicture& picture, png_bytepp rowPointers, std::string* out)
{
    // Any libpng error below jumps back here with a nonzero value, so this must come before the
    // other calls.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width), static_cast<png_uint_32>(picture.Height),
                 picture.BitDepth, picture.ColourType,
                 picture.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.Palette.empty())
        png_set_PLTE(png, info, picture.Palette.data(), static_cast<int>(picture.Palette.size()));
    if (!picture.PaletteAlpha.empty())
        png_set_tRNS(png, info, picture.PaletteAlpha.data(), static_cast<int>(picture.PaletteAlpha.size()), nullptr);
    if (picture.Transparent) {
        png_color_16 colour = *picture.Transparent;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // Takes whole rows even for Adam7, as libpng makes the passes itself.
    png_write_image(png, rowPointers);
    png_write_end(png, nullptr);
    return true;
}

std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        // Without the cast, a signed char such as 0x89 would spread ones into the upper bits.
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

std::string BigEndian(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    return bytes;
}

}  // namespace

std::string EncodePng(const PngPicture& picture)
{
    std::size_t rowBytes = 0;
    // The row pointers point into this buffer, so it must outlive the write.
    std::vector<png_byte> rows = PackedRows(picture, rowBytes);
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < picture.Height; ++y)
        rowPointers.push_back(rows.data() + static_cast<std::size_t>(y) * rowBytes);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::string out;
    const bool written = info != nullptr && WritePng(png, info, picture, rowPointers.data(), &out);
    // Freed before the throw, so a failed write leaks nothing.
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw std::runtime_error("libpng could not write the test image");
    return out;
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers type and data. The type should
    // be four characters, which is not checked.
    return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian(Crc32(type + data));
}

std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }
