#pragma once

#include "scene/MaskError.h"
#include "scene/SceneMask.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a floor plan from a PNG image of any colour type, bit depth and
// interlacing. A pixel is black (an obstacle) when, with its samples taken
// to 8 bits (palette entries looked up, grey of 1, 2 or 4 bits scaled to
// 0..255, 16-bit samples scaled to 8 bits with rounding, a tRNS colour made
// alpha 0 and every other pixel without alpha made alpha 255):
//     alpha >= 128  and  299 R + 587 G + 114 B < 128000
// (grey G counting as R = G = B, so grey < 128). Gamma and colour chunks are
// not applied. Refuses, with a MaskError naming the path, a file that is
// empty or not PNG, a damaged or truncated one (anywhere up to its IEND), and
// an image whose flags and decoding rows would take more than budgetBytes;
// the size is checked from the header, before any pixel memory is taken.
SceneMask ReadSceneMask(const std::string& path, std::size_t budgetBytes);

// XXH3-64 over the width and the height (each u32, little-endian) and then
// the flags, one byte a pixel (0 or 1) row by row: the same pixels give the
// same digest whatever the image's encoding.
std::uint64_t MaskDigest(const SceneMask& mask);
