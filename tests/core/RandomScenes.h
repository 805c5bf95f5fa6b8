#pragma once

#include "scene/Scene.h"

#include <cstdint>
#include <ostream>

// Small seeded scenes whose every pixel a test can visit, each kind built to
// hold a case the indexes could get wrong.
enum class SceneKind {
    ConcavePolygons,     // star-shaped polygons with notches
    Circles,             // circles, some crossing the field's edge
    TouchingObstacles,   // squares sharing sides and corners, a circle touching a square
    VerticesOnTheEdge,   // polygons with vertices on and past the field's edge
    Outline,             // a concave outline with obstacles inside it
    Mixed,               // many of every kind at once
};

Scene RandomScene(SceneKind kind, std::uint32_t seed);

const char* NameOf(SceneKind kind);

struct SceneCase {
    SceneKind Kind;
    std::uint32_t Seed;

    friend void PrintTo(const SceneCase& c, std::ostream* os) { *os << NameOf(c.Kind) << "_" << c.Seed; }
};
