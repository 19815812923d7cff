// Where each picture lies in the game's texture files, in pixels. The sprite records take
// their texture coordinates from these cells, and the content tool draws each picture at
// its cell, so the two can never disagree. Plain constant data: nothing to link but this.
#pragma once

#include <cstddef>
#include <cstdint>

// One named rectangle of a texture, in whole pixels. Code finds a cell by its name and not by its
// index, so cells can be moved about within their array. A renamed cell has to be renamed wherever
// it is looked up too: a sprite record that still asks for the old name stops the build.
struct SpriteCell {
    // Unique within its sheet; it tells the content tool what to draw there.
    const char* pszName;
    // nX and nY are the first column and row, while nX + nWidth and nY + nHeight lie just past the
    // last. Player1_1 starts at 64 and is 64 wide, so it covers columns 64 to 127 and ends at 128,
    // where Player1_2 begins. Keep both sums within the sheet's size, because a larger one gives a
    // coordinate above 1, outside the texture.
    uint16_t nX, nY, nWidth, nHeight;
};

// A texture file's path and pixel size with the cells cut from it. The fields are filled by
// position, so their order has to match the list in VANTOR_SPRITE_SHEET below. A sheet owns
// nothing: its pointers lead to constants that live as long as the program, so copying one copies
// no cells.
struct SpriteSheet {
    const char* pszFile;
    // The divisors that turn pixels into coordinates, so they must not be zero and must equal the
    // real size of the texture. A cell at x 64 starts at 0.125 on a sheet 512 wide but at 0.0625
    // on one 1024 wide.
    uint16_t nWidth, nHeight;
    // The first of nCellCount cells in a row. No end marker follows the last one, so a loop over
    // them has to stop at the count.
    const SpriteCell* pCells;
    // With a count of 0 a search reads no cell and finds nothing: FindSpriteCell returns NULL and
    // MakeSpriteRecord throws.
    size_t nCellCount;
};

// data/player.dds (slot 32): the ship and its hit mark.
inline constexpr SpriteCell LAYOUT_PLAYER[] = {
    {"Player1_0", 0, 0, 64, 58},
    {"Player1_1", 64, 0, 64, 58},
    {"Player1_2", 128, 0, 64, 58},
    {"Player1_hitmark", 192, 0, 16, 16},
};

// data/playershot.dds (slot 33): shots, laser, blade, items, particles and pop-ups.
inline constexpr SpriteCell LAYOUT_PLAYERSHOT[] = {
    // The whole texture, shown by an effect as one picture: no picture of its own.
    {"Full", 0, 0, 512, 512},
    {"Ring_1", 0, 0, 64, 64},
    {"Ring_2", 64, 0, 64, 64},
    {"PlayerBullet1", 128, 0, 48, 16},
    {"PlayerBullet2", 128, 16, 48, 16},
    {"PlayerBullet3", 128, 32, 48, 16},
    {"PlayerBulletSub1", 176, 0, 16, 16},
    {"PlayerBulletSub2", 192, 0, 16, 16},
    {"Particle_1_1", 176, 16, 16, 16},
    {"Particle_1_2", 192, 16, 16, 16},
    {"Particle_1_3", 208, 16, 16, 16},
    {"Particle_2", 224, 16, 16, 16},
    {"Particle_3", 240, 16, 16, 16},
    {"Explosion", 256, 16, 16, 16},
    {"Particle", 272, 16, 16, 16},
    {"ItemPowerup", 208, 0, 16, 16},
    {"ItemPower", 224, 0, 16, 16},
    {"ItemScore", 240, 0, 16, 16},
    {"PlayerLaser1_0", 0, 64, 48, 32},
    {"PlayerLaser1_1", 48, 64, 48, 32},
    {"PlayerLaser1_2", 96, 64, 48, 32},
    {"PlayerLaser1_3", 144, 64, 48, 32},
    {"PlayerLaser", 192, 64, 16, 64},
    {"Barrier1_0", 208, 64, 64, 32},
    {"Chain_0", 272, 64, 48, 16},
    {"GetBombItem_0", 0, 96, 64, 16},
    {"GetLifeItem_0", 64, 96, 64, 16},
    {"GetShotItem_0", 128, 96, 64, 16},
    {"Number_0", 384, 64, 12, 16},
    {"Number_1", 396, 64, 12, 16},
    {"Number_2", 408, 64, 12, 16},
    {"Number_3", 420, 64, 12, 16},
    {"Number_4", 432, 64, 12, 16},
    {"Number_5", 444, 64, 12, 16},
    {"Number_6", 456, 64, 12, 16},
    {"Number_7", 468, 64, 12, 16},
    {"Number_8", 480, 64, 12, 16},
    {"Number_9", 492, 64, 12, 16},
    {"Item_ScornSmall", 0, 128, 48, 48},
    {"Item_ScornLarge", 48, 128, 48, 48},
    {"Item_Sakura", 96, 128, 48, 48},
    {"Item_FruitDrink", 144, 128, 48, 48},
    {"Item_OrbGreen", 192, 128, 48, 48},
    {"Item_OrbRed", 240, 128, 48, 48},
    {"Item_OrbBlue", 288, 128, 48, 48},
    {"Item_Heart", 336, 128, 48, 48},
    {"Item_KeySmall", 0, 176, 48, 48},
    {"Item_KeyLarge", 48, 176, 48, 48},
    {"Player_DamageL_0", 96, 176, 32, 32},
    {"Player_DamageL_1", 128, 176, 32, 32},
    {"Player_DamageL_2", 160, 176, 32, 32},
    {"Player_DamageL_3", 192, 176, 32, 32},
    {"Player_DamageR_0", 224, 176, 32, 32},
    {"Player_DamageR_1", 256, 176, 32, 32},
    {"Player_DamageR_2", 288, 176, 32, 32},
    {"Player_DamageR_3", 320, 176, 32, 32},
    {"Player_Sweat_0", 0, 224, 32, 32},
    {"Player_Sweat_1", 32, 224, 32, 32},
    {"Player_Sweat_2", 64, 224, 32, 32},
    {"Player_Sweat_3", 96, 224, 32, 32},
    {"Player_Sweat_4", 128, 224, 32, 32},
    {"Player_Sweat_5", 160, 224, 32, 32},
    {"Player_Sweat_6", 192, 224, 32, 32},
    {"Player_Sweat_7", 224, 224, 32, 32},
    // A 4 by 4 grid of quarter-size cells; the explosion uses cells 7 to 15.
    {"Explosion0_07", 384, 128, 128, 128},
    {"Explosion0_08", 0, 256, 128, 128},
    {"Explosion0_09", 128, 256, 128, 128},
    {"Explosion0_10", 256, 256, 128, 128},
    {"Explosion0_11", 384, 256, 128, 128},
    {"Explosion0_12", 0, 384, 128, 128},
    {"Explosion0_13", 128, 384, 128, 128},
    {"Explosion0_14", 256, 384, 128, 128},
    {"Explosion0_15", 384, 384, 128, 128},
};

// data/playerbomb.dds (slot 34): the bomb and its particles.
inline constexpr SpriteCell LAYOUT_PLAYERBOMB[] = {
    {"PlayerBomb", 0, 0, 256, 256},
    {"PlayerBomb1", 256, 0, 256, 256},
    {"PlayerBomb2", 0, 256, 192, 192},
};

// data/enemy_00.dds (slot 37). Enemy01 is drawn from slot 36, which nothing loads; its
// cell keeps the picture with the other small enemies.
inline constexpr SpriteCell LAYOUT_ENEMY_00[] = {
    {"Apollo1_0", 0, 0, 48, 48},        {"Pocky1_0", 48, 0, 48, 48},        {"Printer1_0", 96, 0, 48, 48},
    {"Book1_0", 144, 0, 48, 48},        {"Book2_0", 192, 0, 48, 48},        {"Enemy01", 240, 0, 48, 48},
    {"JerryBeans1_0", 0, 48, 48, 48},   {"JerryBeans1_1", 48, 48, 48, 48},  {"JerryBeans1_2", 96, 48, 48, 48},
    {"JerryBeans1_3", 144, 48, 48, 48}, {"JerryBeans1_4", 192, 48, 48, 48}, {"JerryBeans1_5", 240, 48, 48, 48},
    {"Kuma1_0", 0, 96, 64, 64},         {"Kuma2_0", 64, 96, 64, 64},        {"Pashel1_0", 128, 96, 64, 64},
    {"Gorim0", 192, 96, 64, 64},        {"Gorim1", 256, 96, 64, 64},        {"Gorim2", 320, 96, 64, 64},
    {"Gorim3", 384, 96, 64, 64},        {"Gorim4", 448, 96, 64, 64},        {"Gorim5", 0, 160, 64, 64},
    {"Gorim6", 64, 160, 64, 64},        {"Gorim7", 128, 160, 64, 64},       {"Tovek_L", 0, 224, 128, 96},
    {"Tovek_R", 128, 224, 128, 96},
};

// data/enemy_01.dds (slot 38).
inline constexpr SpriteCell LAYOUT_ENEMY_01[] = {
    {"Kakipi1_0", 0, 0, 64, 64},       {"Kakipi1_1", 64, 0, 64, 64},      {"Kakipi1_2", 128, 0, 64, 64},
    {"Kakipi1_3", 192, 0, 64, 64},     {"Kakipi1_4", 256, 0, 64, 64},     {"Kakipi1_5", 320, 0, 64, 64},
    {"Kakipi1_6", 384, 0, 64, 64},     {"Kakipi1_7", 448, 0, 64, 64},     {"Kakipi2_0", 0, 64, 64, 64},
    {"Kakipi2_1", 64, 64, 64, 64},     {"Kakipi2_2", 128, 64, 64, 64},    {"Kakipi2_3", 192, 64, 64, 64},
    {"Kakipi2_4", 256, 64, 64, 64},    {"Kakipi2_5", 320, 64, 64, 64},    {"Kakipi2_6", 384, 64, 64, 64},
    {"Kakipi2_7", 448, 64, 64, 64},    {"FruitPunch0", 0, 128, 80, 96},   {"FruitPunch1", 80, 128, 80, 96},
    {"FruitPunch2", 160, 128, 80, 96}, {"FruitPunch3", 240, 128, 80, 96}, {"FruitPunch4", 320, 128, 80, 96},
    {"FruitPunch5", 400, 128, 80, 96}, {"FruitPunch6", 0, 224, 80, 96},   {"FruitPunch7", 80, 224, 80, 96},
    {"Sandwich1_0", 160, 224, 48, 48}, {"Sandwich1_1", 208, 224, 48, 48}, {"Kestelpen1_0", 256, 224, 48, 48},
    {"Applepie_0", 0, 320, 64, 64},    {"Applepie_1", 64, 320, 64, 64},   {"Applepie_2", 128, 320, 64, 64},
    {"Applepie_3", 192, 320, 64, 64},  {"Applepie_4", 256, 320, 64, 64},  {"Applepie_5", 320, 320, 64, 64},
    {"Applepie_6", 384, 320, 64, 64},  {"Applepie_7", 448, 320, 64, 64},
};

// data/enemy_02.dds (slot 39).
inline constexpr SpriteCell LAYOUT_ENEMY_02[] = {
    {"Takokurage1_0", 0, 0, 48, 48},   {"Takokurage1_1", 48, 0, 48, 48},  {"Takokurage1_2", 96, 0, 48, 48},
    {"Takokurage1_3", 144, 0, 48, 48}, {"Takokurage1_4", 192, 0, 48, 48}, {"Takokurage1_5", 240, 0, 48, 48},
    {"Takokurage1_6", 288, 0, 48, 48}, {"Takokurage1_7", 336, 0, 48, 48}, {"Umiushi1_0", 0, 48, 48, 48},
    {"Umiushi1_1", 48, 48, 48, 48},    {"Umiushi1_2", 96, 48, 48, 48},    {"Umiushi1_3", 144, 48, 48, 48},
    {"Umiushi1_4", 192, 48, 48, 48},   {"Umiushi1_5", 240, 48, 48, 48},   {"Umiushi1_6", 288, 48, 48, 48},
    {"Umiushi1_7", 336, 48, 48, 48},
};

// data/enemyshot.dds (slot 48): the enemy bullets, each on a 32-pixel grid cell.
inline constexpr SpriteCell LAYOUT_ENEMYSHOT[] = {
    {"EnemyBullet32", 0, 0, 32, 32},        {"EnemyBullet24", 32, 0, 24, 24},  {"EnemyBullet16", 64, 0, 16, 16},
    {"EnemyBullet12", 96, 0, 12, 12},       {"EnemyBullet12t", 128, 0, 6, 24}, {"EnemyBullet24t", 160, 0, 8, 32},
    {"EnemyBulletBarcode", 192, 0, 32, 16},
};

// data/ui_new.dds (slot 128): the status display. The FrameBG and BossHP pictures are
// an older frame that nothing draws; they keep small cells in the free column.
inline constexpr SpriteCell LAYOUT_UI_NEW[] = {
    {"PanelLeft", 0, 0, 141, 480},
    {"PanelRight", 141, 0, 140, 480},
    {"BossMeterFrame", 0, 480, 356, 24},
    {"Score0", 312, 0, 16, 24},
    {"Score1", 328, 0, 16, 24},
    {"Score2", 344, 0, 16, 24},
    {"Score3", 360, 0, 16, 24},
    {"Score4", 376, 0, 16, 24},
    {"Score5", 392, 0, 16, 24},
    {"Score6", 408, 0, 16, 24},
    {"Score7", 424, 0, 16, 24},
    {"Score8", 440, 0, 16, 24},
    {"Score9", 456, 0, 16, 24},
    {"FaceNormal", 281, 24, 140, 140},
    {"FaceFull", 281, 164, 140, 140},
    {"FaceDamage", 281, 304, 140, 140},
    {"BombIcon", 421, 24, 24, 24},
    {"LifeIcon", 445, 24, 24, 24},
    {"ShotIcon", 469, 24, 24, 24},
    {"Meter", 424, 48, 64, 16},
    {"BossMeter", 424, 64, 64, 16},
    {"FrameBG_R", 424, 80, 64, 128},
    {"FrameBG_L", 488, 80, 24, 128},
    {"FrameBG_R_Face1", 424, 208, 32, 32},
    {"FrameBG_R_Face2", 456, 208, 32, 32},
    {"FrameBG_R_Face3", 424, 240, 32, 32},
    {"FrameBG_0", 424, 272, 8, 16},
    {"FrameBG_1", 432, 272, 8, 16},
    {"FrameBG_2", 440, 272, 8, 16},
    {"FrameBG_3", 448, 272, 8, 16},
    {"FrameBG_4", 456, 272, 8, 16},
    {"FrameBG_5", 464, 272, 8, 16},
    {"FrameBG_6", 472, 272, 8, 16},
    {"FrameBG_7", 480, 272, 8, 16},
    {"FrameBG_8", 488, 272, 8, 16},
    {"FrameBG_9", 496, 272, 8, 16},
    {"FrameBG_p", 424, 288, 8, 16},
    {"FrameBG_Bomb", 432, 288, 16, 16},
    {"FrameBG_Heart", 448, 288, 16, 16},
    {"FrameBG_Gauge", 424, 304, 64, 8},
    {"FrameBG_L_Gauge", 424, 312, 64, 8},
    {"FrameBG_L_GaugeU", 424, 320, 64, 8},
    {"FrameBG_L_GaugeD", 424, 328, 64, 8},
    {"BossHPGauge", 424, 336, 64, 8},
    {"BossHPMeter", 424, 344, 64, 8},
};

// data/ui_new2.dds (slot 129): stage name plates and the stage bosses' name plates.
inline constexpr SpriteCell LAYOUT_UI_NEW2[] = {
    {"BossPlate1", 0, 0, 140, 140},     {"BossPlate2", 140, 0, 140, 140},    {"BossPlate3", 280, 0, 140, 140},
    {"BossPlate4", 0, 140, 140, 140},   {"BossPlate5a", 140, 140, 140, 140}, {"BossPlate5b", 280, 140, 140, 140},
    {"BossPlate6", 0, 280, 140, 140},   {"StagePlate1", 140, 280, 128, 24},  {"StagePlate2", 140, 304, 128, 24},
    {"StagePlate3", 140, 328, 128, 24}, {"StagePlate4", 140, 352, 128, 24},  {"StagePlate5", 140, 376, 128, 24},
    {"StagePlate6", 140, 400, 128, 24},
};

// data/ui_new3.dds (slot 130): the mid-bosses' name plates, at the same places.
inline constexpr SpriteCell LAYOUT_UI_NEW3[] = {
    {"BossPlate1", 0, 0, 140, 140},   {"BossPlate2", 140, 0, 140, 140},    {"BossPlate3", 280, 0, 140, 140},
    {"BossPlate4", 0, 140, 140, 140}, {"BossPlate5a", 140, 140, 140, 140}, {"BossPlate5b", 280, 140, 140, 140},
    {"BossPlate6", 0, 280, 140, 140},
};

// data/menu0.dds (slot 16, title): the background, which tiles seamlessly.
inline constexpr SpriteCell LAYOUT_MENU0[] = {
    {"BG", 0, 0, 640, 480},
};

// data/menu1.dds (slot 17, title): logo and decorations.
inline constexpr SpriteCell LAYOUT_MENU1[] = {
    {"SHADOW", 0, 0, 400, 356},
    {"LOGO", 0, 356, 260, 52},
    {"CIRCLE", 0, 408, 388, 36},
};

// data/menu2b.dds (slot 18, title): menu items, plain and selected.
inline constexpr SpriteCell LAYOUT_MENU2B[] = {
    {"start", 0, 0, 224, 48},           {"start_selected", 0, 48, 224, 48}, {"quit", 0, 96, 224, 48},
    {"quit_selected", 0, 144, 224, 48}, {"OPTION", 0, 192, 224, 48},        {"OPTION_A", 0, 240, 224, 48},
    {"PRACTICE", 0, 288, 224, 48},      {"REPLAY", 0, 336, 224, 48},
};

// data/go_con.dds (slot 16, end screens): both full-screen pictures.
inline constexpr SpriteCell LAYOUT_GO_CON[] = {
    {"GAMEOVER", 0, 0, 640, 480},
    {"GAMECLEAR", 0, 480, 640, 480},
};

// data/boss_all.dds (slot 42): every boss and option.
inline constexpr SpriteCell LAYOUT_BOSS_ALL[] = {
    {"bossostra", 0, 32, 128, 128},
    {"Dorsel_Stand", 128, 0, 192, 160},
    {"Dorsel_Attack", 320, 0, 192, 160},
    {"Meripo", 512, 0, 128, 160},
    {"Pirrow", 640, 0, 96, 160},
    {"Breska", 736, 0, 112, 160},
    {"Pirrownemra", 848, 0, 128, 160},
    {"EnemySmallBoss1", 0, 160, 128, 128},
    {"Jinkle_0", 128, 160, 80, 128},
    {"Jinkle_1", 208, 160, 112, 128},
    {"Jinkle_2", 320, 160, 128, 128},
    {"Jinkle_3", 448, 160, 112, 128},
    {"Jinkle_4", 560, 160, 128, 128},
    {"ufo_left", 688, 160, 48, 32},
    {"ufo_right", 736, 160, 48, 32},
    {"PirrowOption_0", 784, 160, 48, 48},
    {"EllowinOption_0", 832, 160, 96, 64},
    {"BreskaOption_0", 832, 224, 96, 64},
    {"SmallBreskaOption_0", 928, 160, 96, 64},
    {"Brom_Clear", 0, 288, 16, 16},
    {"Brom_Down", 16, 288, 48, 80},
    {"Brom_Up", 64, 288, 48, 80},
    {"Brom_Right", 112, 288, 80, 48},
    {"Syringe_Down", 256, 288, 80, 80},
    {"Syringe_DownRight", 336, 288, 80, 80},
    {"Syringe_Right", 416, 288, 80, 80},
    {"Syringe_UpRight", 496, 288, 80, 80},
    {"Syringe_Up", 576, 288, 80, 80},
    {"Syringe_UpLeft", 656, 288, 80, 80},
    {"Syringe_Left", 736, 288, 80, 80},
    {"Syringe_DownLeft", 816, 288, 80, 80},
    {"Brom_Left", 896, 288, 80, 48},
    {"SmallBreska", 0, 384, 112, 160},
    {"Kurune_Silhouette", 112, 384, 128, 160},
    {"Kurune_Stand_Silhouette", 240, 384, 96, 160},
    {"Kurune_Throw_Silhouette", 336, 384, 80, 160},
    {"Kurune", 416, 384, 128, 160},
    {"Kurune_Stand", 544, 384, 96, 160},
    {"Kurune_Throw", 640, 384, 80, 160},
    {"Nemra", 720, 384, 96, 160},
    {"Brom_DownRight", 816, 384, 80, 80},
    {"Brom_UpRight", 896, 384, 80, 80},
    {"Brom_DownLeft", 816, 464, 80, 80},
    {"Brom_UpLeft", 896, 464, 80, 80},
    {"bossostra_mid", 0, 544, 128, 128},
    {"Jinkle_B0", 128, 544, 80, 128},
    {"Jinkle_B1", 208, 544, 112, 128},
    {"Jinkle_B2", 320, 544, 128, 128},
    {"Jinkle_B3", 448, 544, 112, 128},
    {"Jinkle_B4", 560, 544, 128, 128},
};

// Fills a SpriteSheet and counts its cells with sizeof, so adding a cell needs no second edit. The
// last argument has to be the array itself: for a pointer the division would give the size of a
// pointer over that of a cell, not the number of cells. LAYOUT_PLAYER has four entries, so
// SHEET_PLAYER gets a count of 4.
#define VANTOR_SPRITE_SHEET(file, w, h, cells)                                                                         \
    SpriteSheet { file, w, h, cells, sizeof(cells) / sizeof(cells[0]) }

// Player1_1 lies at x 64 and is 64 by 58, so on this sheet it runs from 64 / 512 = 0.125 to 128 /
// 512 = 0.25 across and from 0 to 58 / 512 = 0.11328125 down.
inline constexpr SpriteSheet SHEET_PLAYER = VANTOR_SPRITE_SHEET("data/player.dds", 512, 512, LAYOUT_PLAYER);
// Full gives 0 to 1 both ways and overlaps the other cells, so a check for overlaps would have to
// leave it out. The Explosion0 cells follow their number on the grid: cell 7 is column 7 % 4 = 3
// and row 7 / 4 = 1, which puts it at 384, 128.
inline constexpr SpriteSheet SHEET_PLAYERSHOT = VANTOR_SPRITE_SHEET("data/playershot.dds", 512, 512, LAYOUT_PLAYERSHOT);
inline constexpr SpriteSheet SHEET_PLAYERBOMB = VANTOR_SPRITE_SHEET("data/playerbomb.dds", 512, 512, LAYOUT_PLAYERBOMB);
// Gorim4 ends exactly at the right edge, 448 + 64 = 512, so Gorim5 starts a new row at y 160.
// Longer runs of pictures have to be wrapped by hand like this, since nothing computes the
// positions.
inline constexpr SpriteSheet SHEET_ENEMY_00 = VANTOR_SPRITE_SHEET("data/enemy_00.dds", 512, 512, LAYOUT_ENEMY_00);
// FruitPunch pictures are 80 wide, so six fit on a row: 6 * 80 = 480, and a seventh would end at
// 560, past 512. FruitPunch6 therefore goes to x 0 on the row 96 pixels lower.
inline constexpr SpriteSheet SHEET_ENEMY_01 = VANTOR_SPRITE_SHEET("data/enemy_01.dds", 512, 512, LAYOUT_ENEMY_01);
inline constexpr SpriteSheet SHEET_ENEMY_02 = VANTOR_SPRITE_SHEET("data/enemy_02.dds", 512, 512, LAYOUT_ENEMY_02);
// This sheet is 256 pixels a side, so a 32-pixel grid step is 0.125. EnemyBullet24 fills part of
// its step: it runs from 32 / 256 = 0.125 to 56 / 256 = 0.21875, and 8 unused pixels keep it apart
// from EnemyBullet16 at x 64.
inline constexpr SpriteSheet SHEET_ENEMYSHOT = VANTOR_SPRITE_SHEET("data/enemyshot.dds", 256, 256, LAYOUT_ENEMYSHOT);
// The columns meet without a gap: PanelLeft ends at 141 where PanelRight begins, PanelRight ends
// at 281 where the faces begin, and these end at 421 where BombIcon begins. Widening one picture
// means moving the ones to its right.
inline constexpr SpriteSheet SHEET_UI_NEW = VANTOR_SPRITE_SHEET("data/ui_new.dds", 512, 512, LAYOUT_UI_NEW);
// The boss plates stand on a 140-pixel grid. The stage plates fill the space right of BossPlate6,
// from x 140 and 24 pixels apart: StagePlate3 is at 280 + 2 * 24 = 328.
inline constexpr SpriteSheet SHEET_UI_NEW2 = VANTOR_SPRITE_SHEET("data/ui_new2.dds", 512, 512, LAYOUT_UI_NEW2);
// Has to keep the size and the seven plate cells of SHEET_UI_NEW2, because SPR_BOSSPLATE is worked
// out from that sheet alone and its coordinates have to fit both textures.
inline constexpr SpriteSheet SHEET_UI_NEW3 = VANTOR_SPRITE_SHEET("data/ui_new3.dds", 512, 512, LAYOUT_UI_NEW3);
inline constexpr SpriteSheet SHEET_MENU0 = VANTOR_SPRITE_SHEET("data/menu0.dds", 1024, 1024, LAYOUT_MENU0);
inline constexpr SpriteSheet SHEET_MENU1 = VANTOR_SPRITE_SHEET("data/menu1.dds", 512, 512, LAYOUT_MENU1);
// The one sheet here that is not square, so width and height must not be swapped: a 224 by 48 item
// spans 224 / 256 = 0.875 across but 48 / 512 = 0.09375 down.
inline constexpr SpriteSheet SHEET_MENU2B = VANTOR_SPRITE_SHEET("data/menu2b.dds", 256, 512, LAYOUT_MENU2B);
// Two pictures of 480 rows, one above the other, need 960 rows. GAMECLEAR runs from 480 / 1024 =
// 0.46875 to 960 / 1024 = 0.9375 down.
inline constexpr SpriteSheet SHEET_GO_CON = VANTOR_SPRITE_SHEET("data/go_con.dds", 1024, 1024, LAYOUT_GO_CON);
// Jinkle_B0 to Jinkle_B4 repeat the columns and sizes of Jinkle_0 to Jinkle_4 exactly 544 - 160 =
// 384 pixels lower, a shift of 0.375 in the vertical coordinate. SmallBreskaOption_0 ends at 928 +
// 96 = 1024, the right edge, so its fU1 is exactly 1.
inline constexpr SpriteSheet SHEET_BOSS_ALL = VANTOR_SPRITE_SHEET("data/boss_all.dds", 1024, 1024, LAYOUT_BOSS_ALL);

#undef VANTOR_SPRITE_SHEET

// Every sheet, for tools that walk them all.
extern const SpriteSheet* const SPRITE_SHEETS[];
// The array is declared without a size, so sizeof does not work on it outside the file that
// defines it. Loops over SPRITE_SHEETS need this count, which is 15 for the list there.
extern const size_t SPRITE_SHEET_COUNT;

// The cell of that name, or NULL.
const SpriteCell* FindSpriteCell(const SpriteSheet& sheet, const char* pszName);
