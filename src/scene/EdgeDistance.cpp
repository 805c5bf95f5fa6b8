/*
 * Measures how far a pixel position lies from a straight or circular border and decides whether
 * that is less than a range. Squared distances are built in 128-bit whole numbers and stay exact.
 * EdgeDistance rounds their root to long double; CloserThan tries that rounded value first and
 * turns to ExactRange only when it falls too near the range.
 */
#include "scene/EdgeDistance.h"

#include <cmath>

namespace {

using Wide = Int128;

UInt128 SquaredLength(Wide x, Wide y) { return static_cast<UInt128>(x * x + y * y); }

UInt128 SquaredCentreDistance(const CircularHole& circle, const NodePosition& p)
{
    // Widened before subtracting, since the difference of two ints may not fit in an int.
    return SquaredLength(Wide{p.X} - circle.CentreX, Wide{p.Y} - circle.CentreY);
}

// Far wider than the long double error of any distance within ±2^30 (about
// 2^-32 at worst), far narrower than a pixel.
bool ClearlyDecided(long double distance, double range, bool& closer)
{
    // On false, `closer` is left unset and the caller must decide exactly.
    const long double margin = 1e-6L + 1e-12L * static_cast<long double>(range);
    if (distance < static_cast<long double>(range) - margin) {
        closer = true;
        return true;
    }
    if (distance > static_cast<long double>(range) + margin) {
        closer = false;
        return true;
    }
    return false;
}

}  // namespace

SquaredDistance SegmentSquaredDistance(const SegmentEdge& edge, const NodePosition& p)
{
    const Wide dx = Wide{edge.B.X} - edge.A.X;
    const Wide dy = Wide{edge.B.Y} - edge.A.Y;
    const Wide vx = Wide{p.X} - edge.A.X;
    const Wide vy = Wide{p.Y} - edge.A.Y;
    const Wide along = vx * dx + vy * dy;
    // The nearest point is A. A segment of zero length also ends here, so the fraction below never
    // has a zero denominator.
    if (along <= 0)
        return {SquaredLength(vx, vy), 1};
    const UInt128 length = SquaredLength(dx, dy);
    if (along >= static_cast<Wide>(length))
        return {SquaredLength(Wide{p.X} - edge.B.X, Wide{p.Y} - edge.B.Y), 1};
    // The distance to the line is |cross| / sqrt(length). For A (0,0), B (4,2) and p (1,3), along
    // is 10 of 20 and cross is 10, giving 100/20 = 5. Within ±2^30 cross stays within 2^63, so its
    // square fits.
    const Wide cross = dx * vy - dy * vx;
    return {static_cast<UInt128>(cross * cross), length};
}

long double EdgeDistance(const SegmentEdge& edge, const NodePosition& position)
{
    const SquaredDistance squared = SegmentSquaredDistance(edge, position);
    if (squared.Denominator == 1)
        return std::sqrt(static_cast<long double>(squared.Numerator));
    return std::sqrt(static_cast<long double>(squared.Numerator) / static_cast<long double>(squared.Denominator));
}

long double EdgeDistance(const CircularHole& circle, const NodePosition& position)
{
    const long double centre = std::sqrt(static_cast<long double>(SquaredCentreDistance(circle, position)));
    // Measured to the circle's line, not its disk: a position 3 from the centre of a hole of
    // radius 10 is 7 away.
    return std::fabs(centre - static_cast<long double>(circle.Radius));
}

bool CloserThan(const SegmentEdge& edge, const NodePosition& position, const ExactRange& range)
{
    const SquaredDistance squared = SegmentSquaredDistance(edge, position);
    const long double distance =
        std::sqrt(static_cast<long double>(squared.Numerator) / static_cast<long double>(squared.Denominator));
    bool closer = false;
    if (ClearlyDecided(distance, range.Value(), closer))
        return closer;
    // The comparison is strict: a position exactly 5 away is not closer than range 5.
    return range.Above(squared.Numerator, squared.Denominator);
}

bool CloserThan(const CircularHole& circle, const NodePosition& position, const ExactRange& range)
{
    bool closer = false;
    if (ClearlyDecided(EdgeDistance(circle, position), range.Value(), closer))
        return closer;
    // A negative radius is passed as 0, because the cast to unsigned would make it huge.
    return range.AboveCircle(SquaredCentreDistance(circle, position),
                             static_cast<UInt128>(circle.Radius < 0 ? 0 : circle.Radius));
}
