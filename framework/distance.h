// Distances between points and segments, used by movement and the collision passes.
// Integer points hold play-field positions; squares, dot products and side tests run in
// 64 bits so that long or far-apart segments cannot overflow.
#pragma once

#include "platform/d3d9/d3dx9.h"
#include "platform/win32/win32_types.h"

float GetDistanceI(const POINT& a, const POINT& b);
float GetDistanceF(const D3DXVECTOR2& a, const D3DXVECTOR2& b);

// Distance from P to the foot of its perpendicular on the line through A and B. The foot
// is not clamped to the segment; *pbOnSegment says whether it lies on it.
float GetPointSegmentDistance(const POINT& p, const POINT& a, const POINT& b, bool* pbOnSegment);

// Shortest distance between segments P0-P1 and Q0-Q1; 0 when they cross.
float GetSegmentDistance(const POINT& p0, const POINT& p1, const POINT& q0, const POINT& q1);
