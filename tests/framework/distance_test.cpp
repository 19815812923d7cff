#include "framework/distance.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(DistanceTest, PointDistances)
{
    EXPECT_FLOAT_EQ(GetDistanceI({0, 0}, {3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(GetDistanceF(D3DXVECTOR2(1.5f, 0), D3DXVECTOR2(-1.5f, 4)), 5.0f);
    // Squares beyond 32 bits (46341 squared) still come out right.
    EXPECT_FLOAT_EQ(GetDistanceI({-30000, 0}, {30000, 80000}), 100000.0f);
}

TEST(DistanceTest, PointToSegment)
{
    struct Case {
        POINT p, a, b;
        float fExpected;
        bool bOnSegment;
    };
    const Case aCases[] = {
        {{5, 5}, {0, 0}, {0, 0}, std::sqrt(50.0f), true}, // a segment of length 0
        {{20, 0}, {0, 0}, {10, 0}, 0.0f, false},          // on the line past B: t 200 > L 100
        {{5, 3}, {0, 0}, {10, 0}, 3.0f, true},
        {{-4, 3}, {0, 0}, {10, 0}, 3.0f, false},               // foot not clamped to the segment
        {{0, 7}, {0, 0}, {10, 0}, 7.0f, true},                 // t = 0: the foot is A
        {{10, -2}, {0, 0}, {10, 0}, 2.0f, true},               // t = L: the foot is B
        {{50000, 90000}, {0, 0}, {100000, 0}, 90000.0f, true}, // dot products past 32 bits
    };
    for (const Case& c : aCases) {
        bool bOnSegment = !c.bOnSegment;
        EXPECT_FLOAT_EQ(GetPointSegmentDistance(c.p, c.a, c.b, &bOnSegment), c.fExpected) << c.p.x << "," << c.p.y;
        EXPECT_EQ(bOnSegment, c.bOnSegment) << c.p.x << "," << c.p.y;
    }
}

TEST(DistanceTest, SegmentToSegment)
{
    struct Case {
        POINT p0, p1, q0, q1;
        float fExpected;
    };
    const Case aCases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 0.0f}, // crossing diagonals
        {{0, 0}, {10, 0}, {0, 3}, {10, 3}, 3.0f},   // parallel, 3 apart
        {{0, 0}, {10, 0}, {10, 0}, {20, 5}, 0.0f},  // touching at an end
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, 0.0f},   // collinear and overlapping
        {{0, 0}, {10, 0}, {13, 0}, {20, 0}, 3.0f},  // collinear, apart
        {{0, 0}, {0, 0}, {3, 4}, {3, 4}, 5.0f},     // two points
        {{5, 2}, {5, 9}, {0, 0}, {10, 0}, 2.0f},    // T shape, not touching
        // Long segments far apart: side values and their products pass 32 bits.
        {{-100000, -100000}, {100000, 100000}, {-100000, 100000}, {100000, -100000}, 0.0f},
        {{0, 0}, {100000, 0}, {0, 50000}, {100000, 60000}, 50000.0f},
    };
    for (const Case& c : aCases) {
        EXPECT_FLOAT_EQ(GetSegmentDistance(c.p0, c.p1, c.q0, c.q1), c.fExpected)
            << "(" << c.p0.x << "," << c.p0.y << ")-(" << c.p1.x << "," << c.p1.y << ")";
        EXPECT_FLOAT_EQ(GetSegmentDistance(c.q0, c.q1, c.p0, c.p1), c.fExpected);
    }
}

} // namespace
