// The bullet-pattern record: 64 bytes whose layout in memory is the layout of the pattern
// files, so a file is read (and the content tool writes it) byte for byte. Fixed-width
// types only: this header is shared with the content tool.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#define FIREINFO_SIZE 64
#define FIREINFO_PACK_RECORDS 8
#define FIREINFO_PACK_SIZE (FIREINFO_SIZE * FIREINFO_PACK_RECORDS)

// Bounds on what a record selects or counts: bullet types 0-6 exist, and more than 256
// ways only repeat a full ring (the content tool refuses both).
#define FIREINFO_BULLET_TYPE_COUNT 7
#define FIREINFO_MAX_WAYS 256

struct FireInfo {
    int32_t nOffsetX;
    int32_t nOffsetY;
    uint32_t nStartFrame;
    uint8_t bRotateAdd;
    uint8_t abPad0[3];
    uint32_t nRotateInterval;
    uint16_t nRotateStep;
    uint8_t abPad1[2];
    uint32_t nMinY;
    uint32_t nMaxY;
    uint16_t nBulletType;
    uint16_t nPeriod;
    uint16_t nInterval;
    uint16_t nShotCount;
    uint16_t nAngle;
    uint16_t nSpread;
    uint16_t nWays;
    uint8_t abPad2[2];
    float fSpeed;
    float fSpeedPerShot;
    float fSpeedPerWay;
    uint16_t nAngularVelocity;
    uint8_t abPad3[2];
};

// One pattern file: eight records, no header.
struct FireInfoPack {
    FireInfo aInfo[FIREINFO_PACK_RECORDS];

    FireInfo& operator[](size_t i) { return aInfo[i]; }
    const FireInfo& operator[](size_t i) const { return aInfo[i]; }
};

// What a missing file leaves: a record that never fires (no ways).
inline constexpr FireInfo FIREINFO_DEFAULT = {
    0, 0, 0, 0, {0, 0, 0}, 0, 0, {0, 0}, 0, 0, 0, 60, 60, 0, 0, 4096, 0, {0, 0}, 1.0f, 0.0f, 0.0f, 0, {0, 0},
};

inline constexpr FireInfoPack MakeDefaultFireInfoPack()
{
    FireInfoPack pack = {};
    for (FireInfo& info : pack.aInfo) {
        info = FIREINFO_DEFAULT;
    }
    return pack;
}

static_assert(std::endian::native == std::endian::little, "pattern files are little-endian and read byte for byte");
static_assert(sizeof(float) == 4);
static_assert(sizeof(FireInfo) == FIREINFO_SIZE);
static_assert(sizeof(FireInfoPack) == FIREINFO_PACK_SIZE);
static_assert(offsetof(FireInfo, nOffsetX) == 0);
static_assert(offsetof(FireInfo, nOffsetY) == 4);
static_assert(offsetof(FireInfo, nStartFrame) == 8);
static_assert(offsetof(FireInfo, bRotateAdd) == 12);
static_assert(offsetof(FireInfo, nRotateInterval) == 16);
static_assert(offsetof(FireInfo, nRotateStep) == 20);
static_assert(offsetof(FireInfo, nMinY) == 24);
static_assert(offsetof(FireInfo, nMaxY) == 28);
static_assert(offsetof(FireInfo, nBulletType) == 32);
static_assert(offsetof(FireInfo, nPeriod) == 34);
static_assert(offsetof(FireInfo, nInterval) == 36);
static_assert(offsetof(FireInfo, nShotCount) == 38);
static_assert(offsetof(FireInfo, nAngle) == 40);
static_assert(offsetof(FireInfo, nSpread) == 42);
static_assert(offsetof(FireInfo, nWays) == 44);
static_assert(offsetof(FireInfo, fSpeed) == 48);
static_assert(offsetof(FireInfo, fSpeedPerShot) == 52);
static_assert(offsetof(FireInfo, fSpeedPerWay) == 56);
static_assert(offsetof(FireInfo, nAngularVelocity) == 60);
