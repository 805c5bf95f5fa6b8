#pragma once

#include "scene/Scene.h"

#include <span>
#include <string>
#include <string_view>

// The field a built-in scene is made for: its sides, the range its network
// is meant for and its node count. The shapes are fractions of the sides,
// so that they scale with the field; the range and the node spacing only
// set a floor under the sizes that must stay wider than them.
struct SceneSize {
    int Width = 0;
    int Height = 0;
    double Range = 0.0;
    int Nodes = 0;
};

// The names of the built-in scenes, in the order they are listed:
//   circles         today's field: the rectangle, uniform, with the
//                   generator's random round holes (--holes). Its scene is
//                   the plain rectangle, and the front ends take
//                   "--scene circles" exactly as no scene at all, so that its
//                   outputs stay those of a field without one.
//   concave         two C-shaped and one U-shaped polygon, walls at least 3
//                   ranges thick.
//   many-small      round holes of radius 1.2 ranges (at least 1 pixel) on a
//                   staggered lattice, 2.5 ranges apart; their count grows
//                   with the field's area.
//   corridors       three rooms above and three below a corridor across the
//                   field, the walls at least 2.5 ranges and 1.5 node spacings
//                   thick (the α-truth's empty disk fits in them), each room
//                   opening on the corridor by a doorway at least 2.5 ranges wide.
//   perturbed-grid  a lattice of spacing sqrt(W·H/Nodes), jitter 0.25.
//   clusters        8 Gaussian clusters of sigma 0.06 of the shorter side.
//   gradient        density 4 times as high on the right as on the left.
//   range-dip       uniform, the range halved in the middle square of half
//                   each side.
std::span<const std::string_view> BuiltInSceneNames();

// The built-in scene of that name for the field. A polygon that the field is
// too small to hold is left out, so that every one is simple. Throws
// std::invalid_argument for an unknown name (the message lists the names)
// and for a field the scene file cannot hold, or without a positive range
// or node count.
Scene BuiltInScene(std::string_view name, const SceneSize& size);
