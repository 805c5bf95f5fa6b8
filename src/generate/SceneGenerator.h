#pragma once

#include "generate/NetworkGenerator.h"
#include "model/NodePosition.h"
#include "scene/Scene.h"

#include <cstdint>
#include <vector>

// Places a network's nodes in a scene by its deployment, at whole pixels the
// scene allows (SceneRoom): never inside or on an obstacle, never outside
// the outline or the field, never on a black pixel of the mask. A seed means
// the same network on every machine: the draws are the project's
// Xoshiro256StarStar, UniformBelow and UniformUnit, and the arithmetic is
// IEEE-exact (+, -, x, /, sqrt, floor; no contraction into fused multiply-adds).
// The rules, each drawing from one stream seeded by the seed:
//
// uniform: each node in turn, X = UniformBelow(Width) then Y =
//   UniformBelow(Height), drawn again while the scene does not allow it, at
//   most PlacementAttempts times. In a scene without outline, obstacles or
//   mask this is GenerateNetwork's network without holes, draw for draw.
//
// grid:SPACING[:JITTER]: the lattice points ((i + 0.5) S, (j + 0.5) S) for
//   every whole i, j >= 0 whose point lies within [0, Width) x [0, Height),
//   row by row from the top (j), each row from the left (i). Each point
//   draws a = UniformUnit then b = UniformUnit and moves to
//   x = floor(cx + ((2a - 1) J) S + 0.5), y likewise with b (J the jitter,
//   in [0, 1]); a point that leaves the field or that the scene does not
//   allow is dropped, its draws spent all the same. The node count is the
//   lattice's: `nodes` is not used, and a sweep over a grid scene scales
//   the spacing, not the count, to reach a degree.
//
// clusters:K:SIGMA: first K centres, each drawn as a uniform node. Then each
//   node draws its centre c = UniformBelow(K) and, up to PlacementAttempts
//   times, a DrawGaussianPair (g, h): x = floor(cx + SIGMA g + 0.5), y
//   likewise with h, kept the first time the scene allows it (its centre
//   stays the same while it draws again, so each cluster holds 1/K of the
//   nodes on average).
//
// gradient:RATIO: each node draws, up to PlacementAttempts times, X =
//   UniformBelow(Width), Y = UniformBelow(Height) and A = the upper 32 bits
//   of one draw, and is kept when A < T(X) and the scene allows (X, Y).
//   T(x) = floor(p(x) 2^32), p(x) = (1 + (RATIO - 1) x / (Width - 1)) /
//   max(1, RATIO) (p = 1 for a field one pixel wide): a density rising
//   (falling, for RATIO below 1) linearly from the left column to the right
//   one, RATIO times the left's there.
//
// The holes of the network returned are empty: the scene holds its obstacles.
// Throws GenerateError for a negative node count, an empty field, a
// deployment's parameter out of its range, a lattice of more than INT_MAX
// points, and a scene that leaves no room (a node, or a centre, finds no
// position within PlacementAttempts draws; no lattice point is kept).
GeneratedNetwork GenerateInScene(const Scene& scene, int nodes, std::uint64_t seed);

// The centres a clusters deployment places its nodes about for this seed:
// the first draws of GenerateInScene's stream. Empty for any other rule.
std::vector<NodePosition> ClusterCentres(const Scene& scene, std::uint64_t seed);
