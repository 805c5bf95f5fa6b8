#pragma once

#include "model/NodePosition.h"
#include "model/WorkStop.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a detector is given: every node's neighbours (ascending ids, node i's
// list at Neighbours[i]) and, for a detector that reads them, the positions.
struct DetectorInput {
    std::span<const std::span<const int>> Neighbours;
    // Empty unless the detector ReadsPositions().
    std::span<const NodePosition> Positions;
    // When given and requested (from another thread, while the detector
    // judges), the judgement ends by throwing WorkStopped.
    const WorkStop* Stop = nullptr;

    int Nodes() const { return static_cast<int>(Neighbours.size()); }
};

// One judged node.
struct DetectorVerdict {
    int Id = 0;
    bool Flagged = false;
    // Lower means more boundary-like; absent for a detector without one.
    std::optional<double> Score;
    // Why, in the detector's words; static text, so that a million verdicts cost no allocation.
    std::string_view Reason;
};

// A detector of boundary nodes. The same input and ids give the same
// verdicts every time, whatever else it judged before.
class Detector {
public:
    virtual ~Detector() = default;

    // Its name with its parameters, as the catalogue reads it back: "degree:0.8".
    virtual std::string Name() const = 0;
    // Whether it reads the positions; every output of its verdicts says so.
    virtual bool ReadsPositions() const { return false; }
    // Whether its verdicts carry a score, flagged exactly when the score is below a threshold.
    virtual bool HasScore() const { return false; }
    // One verdict for each of `ids`, in their order. The ids must be nodes
    // of the input. Throws WorkStopped when input.Stop is requested.
    virtual std::vector<DetectorVerdict> Judge(const DetectorInput& input, std::span<const int> ids) const = 0;
};
