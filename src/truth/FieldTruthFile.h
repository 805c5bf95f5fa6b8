#pragma once

#include "model/NodePosition.h"
#include "truth/FieldTruth.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The truth file of a generated network, one JSON object:
//   {"width": W, "height": H, "range": R, "seed": S,
//    "holes": [{"x": X, "y": Y, "radius": RADIUS}, ...],
//    "nodes": N, "positions_xxh3_64": "0123456789abcdef"}
// A field placed in a scene has "scene" after "holes", the scene object as
// a scene file holds it (SceneFile.h), and, when the scene has a floor
// plan's mask, "mask": {"path": "plan.png", "xxh3_64": "0123456789abcdef"},
// where the image was read from and the digest of its pixels.
// "nodes" is the node count and "positions_xxh3_64" the PositionsDigest of
// the positions as 16 lowercase hexadecimal digits: the network the file
// was written for. Files of version 0.2.0 have neither; a file may have the
// count alone, never the digest alone.

// Where a scene's mask was read from and the digest of its pixels: the
// reader does not load the image, so that the one who does can refuse an
// image changed since.
struct MaskReference {
    std::string Path;
    std::uint64_t Digest = 0;

    friend bool operator==(const MaskReference&, const MaskReference&) = default;
};

// What a truth file tells. Field.Geometry is the scene without its mask,
// which Mask names.
struct TruthFileContents {
    FieldTruth Field;
    std::optional<MaskReference> Mask;  // only with Field.Geometry
    std::optional<int> Nodes;
    std::optional<std::uint64_t> PositionsDigest;  // only with Nodes
};

// The file's text for the field and the network of `positions`, the keys in
// the order above, indented by two, with a line end after the object. A
// field without Geometry has neither "scene" nor "mask".
std::string FieldTruthText(const FieldTruth& field, std::span<const NodePosition> positions);

// A digest as the file writes it, 16 lowercase hexadecimal digits.
std::string PositionsDigestText(std::uint64_t digest);

// Reads a truth file's text strictly. Throws TruthFileError, naming the key,
// for bad JSON, a value that is not an object, a missing, unknown or
// repeated key, a value of the wrong kind (a width of 400.7) or out of its
// range (a width of 4294967697 or 0, a negative radius or seed, a range that
// is not positive and finite), a digest without a count, a digest that
// is not 16 lowercase hexadecimal digits, a scene that a scene file could
// not hold (naming the key within it, such as "scene.obstacles[0].circle")
// and a mask without a scene.
TruthFileContents ParseFieldTruth(std::string_view text);

// Reads the file at `path` as ParseFieldTruth does. Throws TruthFileError
// too when it cannot be opened or read.
TruthFileContents ReadFieldTruthFile(const std::string& path);
