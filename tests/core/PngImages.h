#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An image to write as PNG in a test: the samples unpacked, one a channel,
// at the bit depth given (0..2^depth - 1), row by row.
struct PngPicture {
    int Width = 0;
    int Height = 0;
    int ColourType = PNG_COLOR_TYPE_GRAY;
    int BitDepth = 8;
    bool Interlaced = false;
    std::vector<std::uint16_t> Samples;
    std::vector<png_color> Palette;
    // tRNS: the alpha of the first palette entries, or the one colour of a
    // grey or RGB image that is transparent.
    std::vector<png_byte> PaletteAlpha;
    std::optional<png_color_16> Transparent;
};

// The PNG file's bytes, written with libpng; throws std::runtime_error if libpng refuses.
std::string EncodePng(const PngPicture& picture);

// A chunk as a PNG file holds it: length, type, data and CRC.
std::string PngChunk(const std::string& type, const std::string& data);

// The eight bytes that open every PNG file.
std::string PngSignature();
