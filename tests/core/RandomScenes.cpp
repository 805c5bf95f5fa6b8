/*
 * Builds a small scene of obstacles for a given kind and seed. The field's size is drawn first,
 * then the kind's branch adds polygons and circles placed relative to that size. One generator
 * feeds every draw, so an added, removed or reordered draw shifts all values after it and changes
 * the scenes that existing seeds stand for.
 */
#include "RandomScenes.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

int Uniform(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// Vertices at sorted angles about a centre, at radii drawn between low and
// high: concave wherever a short radius lies between two long ones.
PolygonShape Star(std::mt19937& random, NodePosition centre, int vertices, double low, double high)
{
    PolygonShape star;
    for (int k = 0; k < vertices; ++k) {
        // Vertex k falls in the first half of its own sector, so angles rise strictly and
        // neighbours are between half a sector and one and a half apart. With 6 vertices the
        // sector is 60 degrees and vertex 1 lies between 60 and 90. Rounding to whole pixels comes
        // afterwards, so at very short radii two vertices can land on one pixel.
        const double angle = 2.0 * std::numbers::pi * (k + 0.5 * std::uniform_real_distribution<double>(0, 1)(random)) / vertices;
        const double radius = std::uniform_real_distribution<double>(low, high)(random);
        star.Vertices.push_back({centre.X + static_cast<int>(std::lround(radius * std::cos(angle))),
                                 centre.Y + static_cast<int>(std::lround(radius * std::sin(angle)))});
    }
    return star;
}

PolygonShape Square(int x, int y, int side) { return {{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}}; }

CircularHole RandomCircle(std::mt19937& random, const Scene& scene)
{
    // Centres reach 3 pixels past the field on every side, and a radius of 0 is allowed. The
    // braces fix the draws to left-to-right order.
    return {Uniform(random, -3, scene.Width + 2), Uniform(random, -3, scene.Height + 2), Uniform(random, 0, 7)};
}

NodePosition Inside(std::mt19937& random, const Scene& scene)
{
    return {Uniform(random, 0, scene.Width - 1), Uniform(random, 0, scene.Height - 1)};
}

}  // namespace

Scene RandomScene(SceneKind kind, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Scene scene;
    scene.Width = Uniform(random, 30, 48);
    scene.Height = Uniform(random, 24, 40);
    switch (kind) {
    case SceneKind::ConcavePolygons:
        for (int k = 0; k < 6; ++k)
            scene.Obstacles.push_back(Star(random, Inside(random, scene), Uniform(random, 5, 10), 1.5, 9.0));
        break;
    case SceneKind::Circles:
        for (int k = 0; k < 7; ++k)
            scene.Obstacles.push_back(RandomCircle(random, scene));
        break;
    case SceneKind::TouchingObstacles: {
        // With x = 4, y = 4 and side = 3 the squares start at (4, 4), (7, 4), (7, 7) and (10, 10),
        // and the circle about (1, 6) just reaches x = 4. The side is at least 3, so the touching
        // point at y + 2 lies within it. Large draws can carry the last square past the field's
        // edge.
        const int x = Uniform(random, 4, 12), y = Uniform(random, 4, 10), side = Uniform(random, 3, 7);
        scene.Obstacles.push_back(Square(x, y, side));
        scene.Obstacles.push_back(Square(x + side, y, side));         // shares a side
        scene.Obstacles.push_back(Square(x + side, y + side, side));  // shares a side and a corner
        scene.Obstacles.push_back(Square(x + 2 * side, y + 2 * side, side));  // shares a corner alone
        scene.Obstacles.push_back(CircularHole{x - 3, y + 2, 3});            // touches the first square's side
        break;
    }
    case SceneKind::VerticesOnTheEdge: {
        const int right = scene.Width - 1, bottom = scene.Height - 1;
        scene.Obstacles.push_back(PolygonShape{{{0, 5}, {6, 9}, {0, 14}}});
        scene.Obstacles.push_back(PolygonShape{{{right, 3}, {right - 5, 8}, {right + 4, 12}}});
        scene.Obstacles.push_back(PolygonShape{{{-5, bottom - 6}, {8, bottom + 3}, {4, bottom - 2}}});
        // Centred on the top row, so part of the star lies above the field.
        scene.Obstacles.push_back(Star(random, {Uniform(random, 0, right), 0}, 7, 2.0, 8.0));
        scene.Obstacles.push_back(CircularHole{right, bottom, Uniform(random, 2, 6)});
        break;
    }
    case SceneKind::Outline: {
        const NodePosition centre{scene.Width / 2, scene.Height / 2};
        // The radii stay in order for every size drawn: the low bound is at most 0.3 * 40 = 12,
        // the high one at least 0.75 * 30 = 22.5. Long radii can pass the field's edge.
        scene.Outline = Star(random, centre, 12, 0.3 * scene.Height, 0.75 * scene.Width).Vertices;
        for (int k = 0; k < 3; ++k)
            scene.Obstacles.push_back(Star(random, Inside(random, scene), 6, 1.0, 5.0));
        scene.Obstacles.push_back(CircularHole{centre.X, centre.Y, 3});
        break;
    }
    case SceneKind::Mixed:
        // Gives 14 circles (k = 0, 3, ... 39) and 26 stars, free to overlap.
        for (int k = 0; k < 40; ++k) {
            if (k % 3 == 0)
                scene.Obstacles.push_back(RandomCircle(random, scene));
            else
                scene.Obstacles.push_back(Star(random, Inside(random, scene), Uniform(random, 3, 8), 1.0, 6.0));
        }
        break;
    }
    return scene;
}

const char* NameOf(SceneKind kind)
{
    switch (kind) {
    case SceneKind::ConcavePolygons: return "ConcavePolygons";
    case SceneKind::Circles: return "Circles";
    case SceneKind::TouchingObstacles: return "TouchingObstacles";
    case SceneKind::VerticesOnTheEdge: return "VerticesOnTheEdge";
    case SceneKind::Outline: return "Outline";
    case SceneKind::Mixed: return "Mixed";
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new kind has no case.
    return "?";
}
