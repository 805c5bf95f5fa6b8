#pragma once

// Networks meant to break the program, made in the test from fixed seeds, and
// a reference for what their positions alone imply.

#include "model/NetworkDisplay.h"
#include "model/NodePosition.h"

#include <cstdint>
#include <string>
#include <vector>

// `count` nodes all at one position.
std::vector<NodePosition> Pile(int count, NodePosition at);

// Node 0 at `centre`, the others drawn uniformly from the whole-pixel points
// within `radius` of it.
std::vector<NodePosition> DenseDisc(int count, int radius, NodePosition centre, std::uint32_t seed);

// `count` nodes on only `positions` distinct points of a disc: many nodes
// share each point.
std::vector<NodePosition> CrowdedDisc(int count, int positions, int radius, NodePosition centre, std::uint32_t seed);

// Nodes within `spread` pixels of the four corners of the 32-bit plane, taken
// round the corners in turn, plus nodes on the very limits.
std::vector<NodePosition> NearLimits(int count, int spread, std::uint32_t seed);

// The text of a node file for `nodes`.
std::string NodeText(const std::vector<NodePosition>& nodes);

// Every node's neighbours, ascending: distinct nodes whose squared distance,
// computed exactly in 128-bit integers, is below 18 squared.
std::vector<std::vector<int>> ExactNeighbours(const std::vector<NodePosition>& nodes);

// A display that keeps what it is asked to show.
class LogDisplay : public NetworkDisplay {
public:
    struct Drawn {
        PenColour Pen;
        BrushStyle Brush;
        std::int64_t X1, Y1, X2, Y2;
    };

    void SetPenColour(PenColour colour) override { pen_ = colour; }
    void SetBrushStyle(BrushStyle style) override { brush_ = style; }
    void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override
    {
        Ellipses.push_back({pen_, brush_, x1, y1, x2, y2});
    }
    void AddListRow(const std::string&, const std::string&, const std::string&) override { ++Rows; }
    void AddMemoLine(const std::string& line) override { Memo.push_back(line); }
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void ProcessMessages() override { ++Pumps; }

    std::vector<Drawn> Ellipses;
    std::vector<std::string> Memo;
    std::size_t Rows = 0;
    std::size_t Pumps = 0;

private:
    PenColour pen_ = PenColour::Black;
    BrushStyle brush_ = BrushStyle::Solid;
    std::string caption_;
};
