#pragma once

#include "model/CircularHole.h"
#include "model/NodePosition.h"
#include "scene/PolygonShape.h"
#include "scene/SceneMask.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

// An obstacle of a scene: no node lies inside it or on its edge.
using Obstacle = std::variant<CircularHole, PolygonShape>;

// How a scene's nodes are placed over the room it leaves them.
struct Deployment {
    enum class Kind { Uniform, Grid, Clusters, Gradient };
    Kind Rule = Kind::Uniform;
    // Grid: the lattice's spacing in pixels, and each point's jitter, at
    // most Jitter · Spacing along each axis.
    double Spacing = 0.0;
    double Jitter = 0.0;
    // Clusters: K centres, each node Gaussian about one of them, Sigma pixels.
    int Clusters = 0;
    double Sigma = 0.0;
    // Gradient: the density at the right edge over the density at the left.
    double Ratio = 1.0;

    friend bool operator==(const Deployment&, const Deployment&) = default;
};

// A region whose nodes have their range scaled by Factor.
struct RangeRegion {
    PolygonShape Area;
    double Factor = 1.0;

    friend bool operator==(const RangeRegion&, const RangeRegion&) = default;
};

// Where the nodes of a network may be, and how they are placed: the field
// [0, Width) x [0, Height) of whole pixels, cut to the outline when there
// is one, less the obstacles and the black pixels of the mask.
struct Scene {
    int Width = 0;
    int Height = 0;
    // Empty for the rectangle itself.
    std::vector<NodePosition> Outline;
    std::vector<Obstacle> Obstacles;
    Deployment Placement;
    std::vector<RangeRegion> RangeRegions;
    // Shared: a floor plan of millions of pixels is not copied with each field.
    std::shared_ptr<const SceneMask> Mask;

    friend bool operator==(const Scene& a, const Scene& b);
};
