/*
 * Compares scenes field by field, and their masks by content rather than by pointer, so that
 * separately held masks with the same pixels are equal.
 */
#include "scene/Scene.h"

namespace {

bool SameMask(const std::shared_ptr<const SceneMask>& a, const std::shared_ptr<const SceneMask>& b)
{
    // A missing mask equals only another missing one.
    if (!a || !b)
        return !a && !b;
    return a->Width == b->Width && a->Height == b->Height && a->Digest == b->Digest && a->Black == b->Black;
}

}  // namespace

bool operator==(const Scene& a, const Scene& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.Outline == b.Outline && a.Obstacles == b.Obstacles &&
           a.Placement == b.Placement && a.RangeRegions == b.RangeRegions && SameMask(a.Mask, b.Mask);
}
