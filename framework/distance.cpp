/*
 * Computes distances between points and segments, with integer input widened to LONGLONG before
 * the first subtraction and turned into float only for the division and the root. The
 * segment-to-segment distance first looks for a crossing, then takes the smallest of the
 * perpendicular and end-to-end distances.
 */
#include "framework/distance.h"

#include <cmath>

static inline LONGLONG Dot(LONGLONG ax, LONGLONG ay, LONGLONG bx, LONGLONG by) { return ax * bx + ay * by; }

// Which side of the line a-b the point p lies on: positive, negative or 0 on the line.
static inline LONGLONG Side(const POINT& a, const POINT& b, const POINT& p)
{
    LONGLONG dx = (LONGLONG)b.x - a.x;
    LONGLONG dy = (LONGLONG)b.y - a.y;
    // Cross product of a-b and a-p: with a (0,0) and b (10,0), p (3,5) gives 50 and p (3,-5) gives
    // -50.
    return dx * ((LONGLONG)p.y - a.y) - dy * ((LONGLONG)p.x - a.x);
}

// Compares signs rather than multiplying, so two large side values cannot overflow.
static inline bool StrictlyOpposite(LONGLONG s1, LONGLONG s2) { return (s1 < 0 && s2 > 0) || (s1 > 0 && s2 < 0); }

float GetDistanceI(const POINT& a, const POINT& b)
{
    LONGLONG dx = (LONGLONG)b.x - a.x;
    LONGLONG dy = (LONGLONG)b.y - a.y;
    return std::sqrt((float)Dot(dx, dy, dx, dy));
}

float GetDistanceF(const D3DXVECTOR2& a, const D3DXVECTOR2& b)
{
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

float GetPointSegmentDistance(const POINT& p, const POINT& a, const POINT& b, bool* pbOnSegment)
{
    LONGLONG abx = (LONGLONG)b.x - a.x;
    LONGLONG aby = (LONGLONG)b.y - a.y;
    // t / l is how far along a-b the foot lies. With a (0,0), b (10,0) and p (4,3), t is 40 and l
    // is 100, so the foot is (4,0) and the distance 3.
    LONGLONG t = Dot((LONGLONG)p.x - a.x, (LONGLONG)p.y - a.y, abx, aby);
    LONGLONG l = Dot(abx, aby, abx, aby);
    *pbOnSegment = (t >= 0 && t <= l);

    // Also catches a equal to b, where t and l are both 0, before the division by l.
    if (t == 0) {
        return GetDistanceI(p, a);
    }
    if (t == l) {
        return GetDistanceI(p, b);
    }
    float fx = (float)a.x + (float)abx * (float)t / (float)l;
    float fy = (float)a.y + (float)aby * (float)t / (float)l;
    float dx = (float)p.x - fx;
    float dy = (float)p.y - fy;
    return std::sqrt(dx * dx + dy * dy);
}

float GetSegmentDistance(const POINT& p0, const POINT& p1, const POINT& q0, const POINT& q1)
{
    // Segments that only touch or lie on one line give a side of 0 and fall through to the
    // distances below.
    if (StrictlyOpposite(Side(q0, q1, p0), Side(q0, q1, p1)) && StrictlyOpposite(Side(p0, p1, q0), Side(p0, p1, q1))) {
        return 0.0f;
    }

    float d = 65536.0f;
    const POINT* apPoint[4] = {&p0, &p1, &q0, &q1};
    const POINT* apFrom[4] = {&q0, &q0, &p0, &p0};
    const POINT* apTo[4] = {&q1, &q1, &p1, &p1};
    for (int i = 0; i < 4; ++i) {
        bool bOnSegment = false;
        float f = GetPointSegmentDistance(*apPoint[i], *apFrom[i], *apTo[i], &bOnSegment);
        // A foot beyond the ends is not a point of the segment; the end-to-end distances cover
        // that case.
        if (bOnSegment && f < d) {
            d = f;
        }
    }

    const float afEnds[4] = {GetDistanceI(q0, p0), GetDistanceI(q1, p0), GetDistanceI(q0, p1), GetDistanceI(q1, p1)};
    for (float f : afEnds) {
        if (f < d) {
            d = f;
        }
    }
    return d;
}
