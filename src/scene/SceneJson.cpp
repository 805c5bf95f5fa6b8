/*
 * Turns a scene into an ordered JSON object and back. Writing walks the scene's fields; reading
 * goes through one SceneReader, which checks values before storing them and reports faults through
 * the caller's StrictJson, whose refusal throws. Width and height are read before the outline,
 * because its vertices are tested against them. The outline, the polygon obstacles and the range
 * regions add to one running vertex count, so a reader serves a single scene.
 */
#include "scene/SceneJson.h"

#include "scene/DeploymentText.h"
#include "scene/PolygonSimplicity.h"
#include "scene/SceneFile.h"
#include "scene/SceneFileError.h"

#include <cmath>
#include <cstddef>
#include <variant>
#include <vector>

namespace {

using Json = StrictJson::Json;
using OrderedJson = nlohmann::ordered_json;

// Written by SceneJson and the one value that Read accepts.
constexpr int SceneVersion = 1;

OrderedJson VerticesJson(const std::vector<NodePosition>& vertices)
{
    // Starting from array() makes an empty list come out as [] rather than null, which
    // RequireArray would refuse on reading back.
    OrderedJson array = OrderedJson::array();
    for (const NodePosition& vertex : vertices)
        array.push_back({vertex.X, vertex.Y});
    return array;
}

OrderedJson ObstacleJson(const Obstacle& obstacle)
{
    // nlohmann makes an object of a list whose elements are all pairs led by a string, and an
    // array of other lists, so a circle becomes {"circle": [5, 5, 2]}. The std::get below throws
    // for a kind that is neither circle nor polygon, so a new kind needs its own branch.
    if (const auto* circle = std::get_if<CircularHole>(&obstacle))
        return {{"circle", {circle->CentreX, circle->CentreY, circle->Radius}}};
    return {{"polygon", VerticesJson(std::get<PolygonShape>(obstacle).Vertices)}};
}

// Reads the scene's keys, counting the vertices of all its polygons against the scene's bound.
class SceneReader {
public:
    SceneReader(const StrictJson& reader, const std::string& prefix) : reader_(reader), prefix_(prefix) {}

    Scene Read(const Json& value)
    {
        // The object's own key is the prefix without its final dot: "scene." gives "scene", and an
        // empty prefix gives an empty key.
        const std::string self = prefix_.empty() ? std::string() : prefix_.substr(0, prefix_.size() - 1);
        if (!value.is_object()) {
            // RequireObject would name the whole text as an empty pair of quotes, so this case has
            // its own message.
            if (self.empty())
                reader_.Refuse("", "the file must hold one JSON object, not " + Described(value));
            reader_.RequireObject(value, self);
        }
        // Runs before the members are looked up, so a misspelt "widht" is reported as unknown
        // rather than "width" as missing.
        reader_.RefuseUnknownKeys(value, prefix_,
                                  {"scene", "width", "height", "outline", "obstacles", "deployment", "range_regions"});
        const std::string versionKey = prefix_ + "scene";
        if (reader_.WholeNumber(reader_.Member(value, prefix_, "scene"), versionKey, SceneVersion, SceneVersion) !=
            SceneVersion)
            reader_.Refuse(versionKey, QuotedPath(versionKey) + " must be 1");
        Scene scene;
        scene.Width = Side(reader_.Member(value, prefix_, "width"), prefix_ + "width");
        scene.Height = Side(reader_.Member(value, prefix_, "height"), prefix_ + "height");
        // The outline and the range regions may be left out, which keeps the scene's defaults;
        // "obstacles" must be present even when it is an empty array.
        if (const auto outline = value.find("outline"); outline != value.end())
            scene.Outline = Outline(*outline, scene);
        scene.Obstacles = Obstacles(reader_.Member(value, prefix_, "obstacles"));
        scene.Placement = Placement(reader_.Member(value, prefix_, "deployment"));
        if (const auto regions = value.find("range_regions"); regions != value.end())
            scene.RangeRegions = RangeRegions(*regions);
        return scene;
    }

private:
    int Side(const Json& value, const std::string& key) const
    {
        return static_cast<int>(reader_.WholeNumber(value, key, 1, SceneLimits::MaxSide));
    }

    // Negative values pass, so obstacles and regions may reach beyond the field; the outline alone
    // is held to it, in Outline.
    int Coordinate(const Json& value, const std::string& key) const
    {
        return static_cast<int>(
            reader_.WholeNumber(value, key, -SceneLimits::MaxCoordinate, SceneLimits::MaxCoordinate));
    }

    // Must run before a caller indexes the array, since nlohmann's const operator[] does not check
    // the index. `what` completes the message: [3, 4, 5] as a vertex "must be a vertex [x, y], not
    // an array of 3".
    void RequireLength(const Json& value, const std::string& key, std::size_t length, const char* what) const
    {
        reader_.RequireArray(value, key);
        if (value.size() != length)
            reader_.Refuse(key, QuotedPath(key) + " must be " + what + ", not an array of " +
                                    std::to_string(value.size()));
    }

    NodePosition Vertex(const Json& value, const std::string& key) const
    {
        RequireLength(value, key, 2, "a vertex [x, y]");
        return {Coordinate(value[0], ElementKey(key, 0)), Coordinate(value[1], ElementKey(key, 1))};
    }

    std::vector<NodePosition> Polygon(const Json& value, const std::string& key)
    {
        reader_.RequireArray(value, key);
        // Both limits are tested before any memory is reserved or PolygonFault runs, which bounds
        // the work a large array can cause.
        if (value.size() > static_cast<std::size_t>(SceneLimits::MaxPolygonVertices))
            reader_.Refuse(key, QuotedPath(key) + " has " + std::to_string(value.size()) + " vertices, more than " +
                                    std::to_string(SceneLimits::MaxPolygonVertices));
        // The total runs on over the polygons in the order they are read, so the key refused is
        // that of the polygon that crosses the limit, not of the largest one.
        vertices_ += value.size();
        if (vertices_ > static_cast<std::size_t>(SceneLimits::MaxVertices))
            reader_.Refuse(key, QuotedPath(key) + " brings the scene's vertices past " +
                                    std::to_string(SceneLimits::MaxVertices));
        std::vector<NodePosition> vertices;
        vertices.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            vertices.push_back(Vertex(value[i], ElementKey(key, i)));
        if (const auto fault = PolygonFault(vertices))
            reader_.Refuse(key, QuotedPath(key) + " must be a simple polygon: " + *fault);
        return vertices;
    }

    std::vector<NodePosition> Outline(const Json& value, const Scene& scene)
    {
        const std::string key = prefix_ + "outline";
        reader_.RequireArray(value, key);
        // SceneJson writes a missing outline as [], so an empty array must return here and not
        // reach the polygon checks.
        if (value.empty())
            return {};  // the rectangle itself
        std::vector<NodePosition> outline = Polygon(value, key);
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const NodePosition& vertex = outline[i];
            // The far edges are included, unlike for a node's position: with a width of 400 a
            // vertex may have x = 400, so an outline can trace the whole rectangle.
            if (vertex.X < 0 || vertex.Y < 0 || vertex.X > scene.Width || vertex.Y > scene.Height)
                reader_.Refuse(ElementKey(key, i), QuotedPath(ElementKey(key, i)) + " must lie within the field, [0, " +
                                                       std::to_string(scene.Width) + "] x [0, " +
                                                       std::to_string(scene.Height) + "]");
        }
        return outline;
    }

    // The centre may lie outside the field, but the radius must be at least 1: [10, -5, 3] is
    // read, [10, 5, 0] is refused.
    CircularHole Circle(const Json& value, const std::string& key) const
    {
        RequireLength(value, key, 3, "a circle [cx, cy, r]");
        return {Coordinate(value[0], ElementKey(key, 0)), Coordinate(value[1], ElementKey(key, 1)),
                static_cast<int>(reader_.WholeNumber(value[2], ElementKey(key, 2), 1, SceneLimits::MaxCoordinate))};
    }

    Obstacle ObstacleOf(const Json& value, const std::string& key)
    {
        reader_.RequireObject(value, key);
        const std::string prefix = key + ".";
        reader_.RefuseUnknownKeys(value, prefix, {"circle", "polygon"});
        // With unknown keys already refused, a size of 1 means exactly one of the two. The plain
        // value["polygon"] below relies on this, as a const lookup of an absent key is undefined.
        if (value.size() != 1)
            reader_.Refuse(key, QuotedPath(key) + " must have one key, \"circle\" or \"polygon\"");
        if (const auto circle = value.find("circle"); circle != value.end())
            return Circle(*circle, prefix + "circle");
        return PolygonShape{Polygon(value["polygon"], prefix + "polygon")};
    }

    std::vector<Obstacle> Obstacles(const Json& value)
    {
        const std::string key = prefix_ + "obstacles";
        reader_.RequireArray(value, key);
        if (value.size() > static_cast<std::size_t>(SceneLimits::MaxObstacles))
            reader_.Refuse(key, QuotedPath(key) + " has " + std::to_string(value.size()) + " obstacles, more than " +
                                    std::to_string(SceneLimits::MaxObstacles));
        std::vector<Obstacle> obstacles;
        obstacles.reserve(value.size());
        // The element's key grows as the reading goes deeper: with the prefix "scene.", a bad
        // radius in the third obstacle is reported at "scene.obstacles[2].circle[2]".
        for (std::size_t i = 0; i < value.size(); ++i)
            obstacles.push_back(ObstacleOf(value[i], ElementKey(key, i)));
        return obstacles;
    }

    Deployment Placement(const Json& value) const
    {
        const std::string key = prefix_ + "deployment";
        const std::string* text = value.get_ptr<const std::string*>();
        if (text == nullptr)
            reader_.Refuse(key, QuotedPath(key) + " must be a text, not " + Described(value));
        try {
            // A SceneFileError from the parser is caught and refused again, so that the caller
            // gets its own kind of error, with the deployment's key in front of the parser's
            // message.
            return ParseDeployment(*text);
        } catch (const SceneFileError& error) {
            reader_.Refuse(key, QuotedPath(key) + ": " + error.what());
        }
    }

    double Factor(const Json& value, const std::string& key) const
    {
        // Whole numbers and fractions both pass. The comparisons are negated so that a NaN would
        // be refused as well. The message spells out the upper bound, so it must be kept in step
        // with MaxRangeFactor.
        if (!value.is_number() || !(value.get<double>() > 0) || !(value.get<double>() <= SceneLimits::MaxRangeFactor))
            reader_.Refuse(key, QuotedPath(key) + " must be a number above 0 and at most 100, not " + Described(value));
        return value.get<double>();
    }

    // Both keys are needed here, unlike in an obstacle: Member refuses whichever is absent.
    RangeRegion Region(const Json& value, const std::string& key)
    {
        reader_.RequireObject(value, key);
        const std::string prefix = key + ".";
        reader_.RefuseUnknownKeys(value, prefix, {"polygon", "factor"});
        RangeRegion region;
        region.Area = PolygonShape{Polygon(reader_.Member(value, prefix, "polygon"), prefix + "polygon")};
        region.Factor = Factor(reader_.Member(value, prefix, "factor"), prefix + "factor");
        return region;
    }

    std::vector<RangeRegion> RangeRegions(const Json& value)
    {
        const std::string key = prefix_ + "range_regions";
        reader_.RequireArray(value, key);
        if (value.size() > static_cast<std::size_t>(SceneLimits::MaxRangeRegions))
            reader_.Refuse(key, QuotedPath(key) + " has " + std::to_string(value.size()) + " regions, more than " +
                                    std::to_string(SceneLimits::MaxRangeRegions));
        std::vector<RangeRegion> regions;
        regions.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            regions.push_back(Region(value[i], ElementKey(key, i)));
        return regions;
    }

    // Held by reference, as is the prefix, so both must outlive the reader.
    const StrictJson& reader_;
    const std::string& prefix_;
    // Not reset by Read: a second scene read through the same reader would start from the first
    // one's total.
    std::size_t vertices_ = 0;
};

}  // namespace

// Keys keep the order in which they are assigned here. An empty outline or region list is still
// written, as []. The scene's Mask has no key, so it is not carried over.
nlohmann::ordered_json SceneJson(const Scene& scene)
{
    OrderedJson json;
    json["scene"] = SceneVersion;
    json["width"] = scene.Width;
    json["height"] = scene.Height;
    json["outline"] = VerticesJson(scene.Outline);
    OrderedJson obstacles = OrderedJson::array();
    for (const Obstacle& obstacle : scene.Obstacles)
        obstacles.push_back(ObstacleJson(obstacle));
    json["obstacles"] = std::move(obstacles);
    json["deployment"] = DeploymentText(scene.Placement);
    OrderedJson regions = OrderedJson::array();
    for (const RangeRegion& region : scene.RangeRegions)
        regions.push_back({{"polygon", VerticesJson(region.Area.Vertices)}, {"factor", region.Factor}});
    json["range_regions"] = std::move(regions);
    return json;
}

// `prefix` must be empty or end in a dot, because Read cuts its last character to name the object
// itself. A new reader for each call starts the vertex count at zero.
Scene SceneOfJson(const StrictJson::Json& value, const StrictJson& reader, const std::string& prefix)
{
    return SceneReader(reader, prefix).Read(value);
}
