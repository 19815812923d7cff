/*
 * Each power level's volley is a constant array, and the table at the end pairs that array with
 * its length, so a level used as index yields the entries and how many to walk.
 */
#include "world/shot_pattern.h"

#include <iterator>

namespace {

// The side shots leave 15 degrees (2730) and 5 degrees (910) off the vertical.
const ShotPatternEntry SHOTS_LEVEL0[] = {{0, -16, 0, 0}};
const ShotPatternEntry SHOTS_LEVEL1[] = {{0, -16, 0, 1}};
// 62806 is 65536 - 2730, the mirror of 2730 in a 16-bit angle: 32768 - 62806 wraps to 35498, which
// is 32768 + 2730.
const ShotPatternEntry SHOTS_LEVEL2[] = {{0, -16, 0, 1}, {-8, -12, 62806, 4}, {8, -12, 2730, 4}};
const ShotPatternEntry SHOTS_LEVEL3[] = {{0, -16, 0, 1}, {-8, -12, 62806, 3}, {8, -12, 2730, 3}};
const ShotPatternEntry SHOTS_LEVEL4[] = {
    {0, -16, 0, 1}, {-4, -16, 64626, 3}, {4, -16, 910, 3}, {-8, -12, 62806, 3}, {8, -12, 2730, 3},
};
const ShotPatternEntry SHOTS_LEVEL5[] = {
    {0, -16, 0, 2}, {-4, -16, 64626, 3}, {4, -16, 910, 3}, {-8, -12, 62806, 3}, {8, -12, 2730, 3},
};

} // namespace

// Row n serves power level n, so the order of the rows matters.
const ShotPattern SHOT_PATTERN_TABLE[SHOT_POWER_LEVELS] = {
    {SHOTS_LEVEL0, (DWORD)std::size(SHOTS_LEVEL0)}, {SHOTS_LEVEL1, (DWORD)std::size(SHOTS_LEVEL1)},
    {SHOTS_LEVEL2, (DWORD)std::size(SHOTS_LEVEL2)}, {SHOTS_LEVEL3, (DWORD)std::size(SHOTS_LEVEL3)},
    {SHOTS_LEVEL4, (DWORD)std::size(SHOTS_LEVEL4)}, {SHOTS_LEVEL5, (DWORD)std::size(SHOTS_LEVEL5)},
};
