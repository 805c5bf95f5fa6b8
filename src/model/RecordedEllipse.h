#pragma once

#include "model/NetworkDisplay.h"

#include <cstdint>

// One ellipse the network operations drew, with the pen and brush in force
// at that moment: enough to paint the picture again on any canvas.
struct RecordedEllipse {
    PenColour Pen = PenColour::Black;
    BrushStyle Brush = BrushStyle::Solid;
    std::int64_t X1 = 0;
    std::int64_t Y1 = 0;
    std::int64_t X2 = 0;
    std::int64_t Y2 = 0;

    friend bool operator==(const RecordedEllipse&, const RecordedEllipse&) = default;
};
