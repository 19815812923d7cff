// The built-in animation frames: each shows a sprite at a drawn size for a number of
// steps and names the frame that follows (none: held for ever). Chains close into cycles
// by pointing back to their first frame.
#pragma once

#include "framework/sprite.h"

// Held pop-up frames (60 steps).
extern const AnimFrameRecord ANIM_CHAIN_0;
extern const AnimFrameRecord ANIM_CHAINNUMBER[10];
extern const AnimFrameRecord ANIM_NUMBER[10];
extern const AnimFrameRecord ANIM_GETBOMBITEM_0;
extern const AnimFrameRecord ANIM_GETLIFEITEM_0;
extern const AnimFrameRecord ANIM_GETSHOTITEM_0;

// Enemies: held frames.
extern const AnimFrameRecord ANIM_APOLLO1_0;
extern const AnimFrameRecord ANIM_BOOK1_0;
extern const AnimFrameRecord ANIM_BOOK2_0;
extern const AnimFrameRecord ANIM_KESTELPEN1_0;
extern const AnimFrameRecord ANIM_POCKY1_0;
extern const AnimFrameRecord ANIM_PRINTER1_0;
extern const AnimFrameRecord ANIM_SANDWICH1_0;
extern const AnimFrameRecord ANIM_SANDWICH1_1;
extern const AnimFrameRecord ANIM_JERRYBEANS1[6];
extern const AnimFrameRecord ANIM_APPLEPIE[8];
extern const AnimFrameRecord ANIM_TOVEK_LEFT;
extern const AnimFrameRecord ANIM_TOVEK_RIGHT;
extern const AnimFrameRecord ANIM_KUMA1_0;
extern const AnimFrameRecord ANIM_KUMA2_0;
extern const AnimFrameRecord ANIM_PASHEL1_0;
// Pulses: 68, 64 and 60 pixels, then the held frame of the same sprite.
extern const AnimFrameRecord ANIM_KUMA1_PULSE[3];
extern const AnimFrameRecord ANIM_KUMA2_PULSE[3];
extern const AnimFrameRecord ANIM_PASHEL1_PULSE[3];
// Cycles.
extern const AnimFrameRecord ANIM_FRUITPUNCH[8];
extern const AnimFrameRecord ANIM_GORIM[8];
extern const AnimFrameRecord ANIM_KAKIPI1[8];
extern const AnimFrameRecord ANIM_KAKIPI2[8];
extern const AnimFrameRecord ANIM_TAKOKURAGE1[8];
extern const AnimFrameRecord ANIM_UMIUSHI1[8];

// Player: the ship's and the laser's cycles on the player group's records.
extern const AnimFrameRecord ANIM_PLAYER1[3];
extern const AnimFrameRecord ANIM_PLAYERLASER1[4];

// Bosses (16 steps each, held).
extern const AnimFrameRecord ANIM_DORSEL_STAND;
extern const AnimFrameRecord ANIM_DORSEL_ATTACK;
extern const AnimFrameRecord ANIM_MERIPO;
extern const AnimFrameRecord ANIM_PIRROW;
extern const AnimFrameRecord ANIM_BRESKA;
extern const AnimFrameRecord ANIM_PIRROWNEMRA;
extern const AnimFrameRecord ANIM_SMALLBRESKA;
extern const AnimFrameRecord ANIM_KURUNE_SILHOUETTE;
extern const AnimFrameRecord ANIM_KURUNE;
extern const AnimFrameRecord ANIM_KURUNE_STAND_SILHOUETTE;
extern const AnimFrameRecord ANIM_KURUNE_STAND;
extern const AnimFrameRecord ANIM_KURUNE_THROW_SILHOUETTE;
extern const AnimFrameRecord ANIM_KURUNE_THROW;
extern const AnimFrameRecord ANIM_NEMRA;

// Boss options (60 steps each, held).
extern const AnimFrameRecord ANIM_SYRINGE[8];
extern const AnimFrameRecord ANIM_ELLOWINOPTION_0;
extern const AnimFrameRecord ANIM_BRESKAOPTION_0;
extern const AnimFrameRecord ANIM_SMALLBRESKAOPTION_0;
extern const AnimFrameRecord ANIM_JINKLE[5];
extern const AnimFrameRecord ANIM_JINKLE_B[5];
extern const AnimFrameRecord ANIM_BROM_CLEAR;
extern const AnimFrameRecord ANIM_BROM_DOWN;
extern const AnimFrameRecord ANIM_BROM_DOWNRIGHT;
extern const AnimFrameRecord ANIM_BROM_RIGHT;
extern const AnimFrameRecord ANIM_BROM_UPRIGHT;
extern const AnimFrameRecord ANIM_BROM_UP;
extern const AnimFrameRecord ANIM_BROM_DOWNLEFT;
extern const AnimFrameRecord ANIM_BROM_LEFT;
extern const AnimFrameRecord ANIM_BROM_UPLEFT;

// The effects' frames, addressed by index (see the EFFECT_ANIM_ constants).
#define EFFECT_ANIM_COUNT 50
extern const AnimFrameRecord EFFECT_ANIM_TABLE[EFFECT_ANIM_COUNT];

enum {
    EFFECT_ANIM_FULL = 0,          // 0-10, 4 steps each, then 11
    EFFECT_ANIM_FULL_END = 11,     // "Particle_3", held
    EFFECT_ANIM_PARTICLE_1_1 = 12, // 12-16: the five particles, held
    EFFECT_ANIM_SWEAT = 17,        // 17-24, a cycle
    EFFECT_ANIM_DAMAGE_R = 25,     // 25-28, a cycle
    EFFECT_ANIM_DAMAGE_L = 29,     // 29-32, a cycle
    EFFECT_ANIM_EXPLOSION = 33,    // held
    EFFECT_ANIM_SPARK_GROW = 34,   // 34-36, the last held
    EFFECT_ANIM_SPARK_SHRINK = 37, // 37-39, the last held
    EFFECT_ANIM_PLAYERBOMB1 = 40,
    EFFECT_ANIM_PLAYERBOMB2 = 41,
    EFFECT_ANIM_FRAMEBG_R_FACE3 = 42,
    EFFECT_ANIM_PLAYERLASER = 43, // 43-46, a cycle
    EFFECT_ANIM_RING_1 = 47,
    EFFECT_ANIM_RING_2 = 48,
    EFFECT_ANIM_BARRIER = 49,
};

#define ANIM_FRAME_COUNT 209
// Every frame record, for checks.
extern const AnimFrameRecord* const ANIM_FRAMES[ANIM_FRAME_COUNT];
