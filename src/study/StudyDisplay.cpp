/*
 * Records each ellipse with the pen and brush set at that moment.
 */
#include "study/StudyDisplay.h"

void StudyDisplay::Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    if (keepDrawing_)
        ellipses_.push_back({pen_, brush_, x1, y1, x2, y2});
}
