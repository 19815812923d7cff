/*
 * Turns named pixel cells into constant texture-coordinate records and gathers the address of each
 * record in one table. REC or SAME picks the sheet; MakeSpriteRecord finds the cell by name
 * through SameText, copies the label and divides the pixel edges by the sheet's size. constinit
 * makes this happen in the build, so the records are ready before any start-up code runs. A record
 * keeps no link to its sheet, so the code that draws it has to select the matching texture. A new
 * record needs a definition, an entry in SPRITE_RECORDS and a raised count.
 */
#include "framework/sprite_records.h"

#include "framework/sprite_layout.h"

// Compares two texts while compiling, where std::strcmp cannot be relied on in a constant
// expression. Both have to be non-NULL and end in '\0'.
static constexpr bool SameText(const char* a, const char* b)
{
    // Stops at the first difference or at the end of a. The end of b needs no test of its own:
    // there *b is '\0' and differs from a *a that is not, so neither text is read past its end.
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    // True only if both texts ended together. For "Kurune" against "Kurune_Stand" the loop stops
    // with '\0' against '_', so a name does not match a longer one that begins with it.
    return *a == *b;
}

// Evaluated at compile time: a cell missing from its sheet or a label too long for the
// record stops the build instead of leaving a record blank.
static constexpr SpriteRecord MakeSpriteRecord(const SpriteSheet& sheet, const char* pszCell, const char* pszLabel)
{
    // An index rather than a pointer: sanitizer checks on a pointer would not fold.
    size_t nCell = 0;
    // The bound is tested first so that pCells[nCellCount] is never read; in constant evaluation
    // such a read would be an error. The first match wins: "Player1_2" stops at index 2 of
    // SHEET_PLAYER.
    while (nCell < sheet.nCellCount && !SameText(sheet.pCells[nCell].pszName, pszCell)) {
        ++nCell;
    }
    // An index equal to the count means that no name matched, as it also does for a sheet without
    // cells. The test has to come before the cell is used below.
    if (nCell == sheet.nCellCount) {
        // A throw cannot be part of a constant expression, so reaching this line makes a constinit
        // record an error in the build. Called at run time instead, the function would really
        // throw this text.
        throw "sprite cell missing from its sheet";
    }
    const SpriteCell& cell = sheet.pCells[nCell];
    // The braces set the whole record to zero. The loop below copies no '\0', so the label's end
    // and the unused bytes after it come from here.
    SpriteRecord record{};
    for (size_t n = 0; pszLabel[n] != '\0'; ++n) {
        // Leaves room for the ending zero. With 48 bytes the last accepted index is 46, so a label
        // may have 47 bytes; a 48th would give 47 + 1 >= 48 and stop. Bytes are counted, not
        // characters: "フルーツポンチ0" is 7 * 3 + 1 = 22 bytes in UTF-8.
        if (n + 1 >= SPRITE_NAME_SIZE) {
            throw "sprite label too long";
        }
        record.szName[n] = pszLabel[n];
    }
    // The casts have to come before the division: as integers 64 / 512 would be 0, while as floats
    // Player1_1 gets 0.125. The sheet sizes are powers of two, so the quotients are exact in a
    // float.
    record.fU0 = (float)cell.nX / (float)sheet.nWidth;
    record.fV0 = (float)cell.nY / (float)sheet.nHeight;
    // The sum is made in int, since uint16_t values are widened first, and cannot wrap. It is the
    // edge past the last pixel, so Player1_0 ends at exactly the 0.125 where Player1_1 begins.
    record.fU1 = (float)(cell.nX + cell.nWidth) / (float)sheet.nWidth;
    // Vertical edges are divided by the height, which differs from the width on SHEET_MENU2B:
    // REPLAY ends at (336 + 48) / 512 = 0.75, where 256 would give 1.5.
    record.fV1 = (float)(cell.nY + cell.nHeight) / (float)sheet.nHeight;
    // The size in pixels is not kept, so the drawn width and height have to come from elsewhere,
    // such as an AnimFrameRecord.
    return record;
}

// The sheet is given by the part of its name after SHEET_: REC(PLAYER, ...) pastes to
// SHEET_PLAYER, and an unknown sheet is a plain compile error. The cell decides the rectangle,
// while the label just goes into szName.
#define REC(sheet, cell, label) MakeSpriteRecord(SHEET_##sheet, cell, label)
// For a record whose label is the cell's own name, so that the two cannot drift apart.
#define SAME(sheet, name) REC(sheet, name, name)

// Chain and pick-up pop-ups.
constinit const SpriteRecord SPR_CHAIN_0 = SAME(PLAYERSHOT, "Chain_0");
// Element n shows the cell Number_n, so a digit can be used as the index. The rectangles are those
// of SPR_NUMBER further down and only the labels differ: Number_7 gives 468 / 512 = 0.9140625 to
// 480 / 512 = 0.9375 in both.
constinit const SpriteRecord SPR_CHAINNUMBER[10] = {
    REC(PLAYERSHOT, "Number_0", "ChainNumber_0"), REC(PLAYERSHOT, "Number_1", "ChainNumber_1"),
    REC(PLAYERSHOT, "Number_2", "ChainNumber_2"), REC(PLAYERSHOT, "Number_3", "ChainNumber_3"),
    REC(PLAYERSHOT, "Number_4", "ChainNumber_4"), REC(PLAYERSHOT, "Number_5", "ChainNumber_5"),
    REC(PLAYERSHOT, "Number_6", "ChainNumber_6"), REC(PLAYERSHOT, "Number_7", "ChainNumber_7"),
    REC(PLAYERSHOT, "Number_8", "ChainNumber_8"), REC(PLAYERSHOT, "Number_9", "ChainNumber_9"),
};
constinit const SpriteRecord SPR_GETBOMBITEM_0 = SAME(PLAYERSHOT, "GetBombItem_0");
constinit const SpriteRecord SPR_GETLIFEITEM_0 = SAME(PLAYERSHOT, "GetLifeItem_0");
constinit const SpriteRecord SPR_GETSHOTITEM_0 = SAME(PLAYERSHOT, "GetShotItem_0");
constinit const SpriteRecord SPR_NUMBER[10] = {
    SAME(PLAYERSHOT, "Number_0"), SAME(PLAYERSHOT, "Number_1"), SAME(PLAYERSHOT, "Number_2"),
    SAME(PLAYERSHOT, "Number_3"), SAME(PLAYERSHOT, "Number_4"), SAME(PLAYERSHOT, "Number_5"),
    SAME(PLAYERSHOT, "Number_6"), SAME(PLAYERSHOT, "Number_7"), SAME(PLAYERSHOT, "Number_8"),
    SAME(PLAYERSHOT, "Number_9"),
};

// Enemies.
constinit const SpriteRecord SPR_APOLLO1_0 = SAME(ENEMY_00, "Apollo1_0");
constinit const SpriteRecord SPR_APPLEPIE[8] = {
    SAME(ENEMY_01, "Applepie_0"), SAME(ENEMY_01, "Applepie_1"), SAME(ENEMY_01, "Applepie_2"),
    SAME(ENEMY_01, "Applepie_3"), SAME(ENEMY_01, "Applepie_4"), SAME(ENEMY_01, "Applepie_5"),
    SAME(ENEMY_01, "Applepie_6"), SAME(ENEMY_01, "Applepie_7"),
};
constinit const SpriteRecord SPR_BOOK1_0 = SAME(ENEMY_00, "Book1_0");
constinit const SpriteRecord SPR_BOOK2_0 = SAME(ENEMY_00, "Book2_0");
constinit const SpriteRecord SPR_TOVEK_LEFT = REC(ENEMY_00, "Tovek_L", "トヴェク(左)");
constinit const SpriteRecord SPR_TOVEK_RIGHT = REC(ENEMY_00, "Tovek_R", "トヴェク(右)");
// The index hides a row change: elements 0 to 5 lie on one row and element 6 is back at x 0 on the
// next, 0.4375 to 0.625 down. Stepping through the array works, but adding a fixed offset to fU0
// would not.
constinit const SpriteRecord SPR_FRUITPUNCH[8] = {
    REC(ENEMY_01, "FruitPunch0", "フルーツポンチ0"), REC(ENEMY_01, "FruitPunch1", "フルーツポンチ1"),
    REC(ENEMY_01, "FruitPunch2", "フルーツポンチ2"), REC(ENEMY_01, "FruitPunch3", "フルーツポンチ3"),
    REC(ENEMY_01, "FruitPunch4", "フルーツポンチ4"), REC(ENEMY_01, "FruitPunch5", "フルーツポンチ5"),
    REC(ENEMY_01, "FruitPunch6", "フルーツポンチ6"), REC(ENEMY_01, "FruitPunch7", "フルーツポンチ7"),
};
constinit const SpriteRecord SPR_GORIM[8] = {
    REC(ENEMY_00, "Gorim0", "ゴリム0"), REC(ENEMY_00, "Gorim1", "ゴリム1"), REC(ENEMY_00, "Gorim2", "ゴリム2"),
    REC(ENEMY_00, "Gorim3", "ゴリム3"), REC(ENEMY_00, "Gorim4", "ゴリム4"), REC(ENEMY_00, "Gorim5", "ゴリム5"),
    REC(ENEMY_00, "Gorim6", "ゴリム6"), REC(ENEMY_00, "Gorim7", "ゴリム7"),
};
constinit const SpriteRecord SPR_JERRYBEANS1[6] = {
    SAME(ENEMY_00, "JerryBeans1_0"), SAME(ENEMY_00, "JerryBeans1_1"), SAME(ENEMY_00, "JerryBeans1_2"),
    SAME(ENEMY_00, "JerryBeans1_3"), SAME(ENEMY_00, "JerryBeans1_4"), SAME(ENEMY_00, "JerryBeans1_5"),
};
constinit const SpriteRecord SPR_KAKIPI1[8] = {
    SAME(ENEMY_01, "Kakipi1_0"), SAME(ENEMY_01, "Kakipi1_1"), SAME(ENEMY_01, "Kakipi1_2"), SAME(ENEMY_01, "Kakipi1_3"),
    SAME(ENEMY_01, "Kakipi1_4"), SAME(ENEMY_01, "Kakipi1_5"), SAME(ENEMY_01, "Kakipi1_6"), SAME(ENEMY_01, "Kakipi1_7"),
};
constinit const SpriteRecord SPR_KAKIPI2[8] = {
    SAME(ENEMY_01, "Kakipi2_0"), SAME(ENEMY_01, "Kakipi2_1"), SAME(ENEMY_01, "Kakipi2_2"), SAME(ENEMY_01, "Kakipi2_3"),
    SAME(ENEMY_01, "Kakipi2_4"), SAME(ENEMY_01, "Kakipi2_5"), SAME(ENEMY_01, "Kakipi2_6"), SAME(ENEMY_01, "Kakipi2_7"),
};
constinit const SpriteRecord SPR_KESTELPEN1_0 = SAME(ENEMY_01, "Kestelpen1_0");
constinit const SpriteRecord SPR_KUMA1_0 = SAME(ENEMY_00, "Kuma1_0");
constinit const SpriteRecord SPR_KUMA2_0 = SAME(ENEMY_00, "Kuma2_0");
constinit const SpriteRecord SPR_POCKY1_0 = SAME(ENEMY_00, "Pocky1_0");
// The label is the same as that of SPR_POCKY1_0, while the rectangle is the cell's own, 96 / 512 =
// 0.1875 to 144 / 512 = 0.28125. Labels are not unique, so szName cannot serve to tell records
// apart.
constinit const SpriteRecord SPR_PRINTER1_0 = REC(ENEMY_00, "Printer1_0", "Pocky1_0");
constinit const SpriteRecord SPR_SANDWICH1_0 = SAME(ENEMY_01, "Sandwich1_0");
constinit const SpriteRecord SPR_SANDWICH1_1 = SAME(ENEMY_01, "Sandwich1_1");
constinit const SpriteRecord SPR_TAKOKURAGE1[8] = {
    SAME(ENEMY_02, "Takokurage1_0"), SAME(ENEMY_02, "Takokurage1_1"), SAME(ENEMY_02, "Takokurage1_2"),
    SAME(ENEMY_02, "Takokurage1_3"), SAME(ENEMY_02, "Takokurage1_4"), SAME(ENEMY_02, "Takokurage1_5"),
    SAME(ENEMY_02, "Takokurage1_6"), SAME(ENEMY_02, "Takokurage1_7"),
};
constinit const SpriteRecord SPR_UMIUSHI1[8] = {
    SAME(ENEMY_02, "Umiushi1_0"), SAME(ENEMY_02, "Umiushi1_1"), SAME(ENEMY_02, "Umiushi1_2"),
    SAME(ENEMY_02, "Umiushi1_3"), SAME(ENEMY_02, "Umiushi1_4"), SAME(ENEMY_02, "Umiushi1_5"),
    SAME(ENEMY_02, "Umiushi1_6"), SAME(ENEMY_02, "Umiushi1_7"),
};
constinit const SpriteRecord SPR_PASHEL1_0 = SAME(ENEMY_00, "Pashel1_0");

// Player.
constinit const SpriteRecord SPR_PLAYER1[3] = {
    SAME(PLAYER, "Player1_0"),
    SAME(PLAYER, "Player1_1"),
    SAME(PLAYER, "Player1_2"),
};
constinit const SpriteRecord SPR_PLAYER1_HITMARK = SAME(PLAYER, "Player1_hitmark");
constinit const SpriteRecord SPR_PLAYERBOMB = SAME(PLAYERBOMB, "PlayerBomb");
// SPR_COMMON_PLAYERBOMB1 further down takes the same cell. They are two objects with equal
// coordinates but different addresses, so a comparison of sprite pointers treats them as different
// pictures.
constinit const SpriteRecord SPR_PLAYERBOMB1 = SAME(PLAYERBOMB, "PlayerBomb1");
constinit const SpriteRecord SPR_PLAYERLASER1[4] = {
    SAME(PLAYERSHOT, "PlayerLaser1_0"),
    SAME(PLAYERSHOT, "PlayerLaser1_1"),
    SAME(PLAYERSHOT, "PlayerLaser1_2"),
    SAME(PLAYERSHOT, "PlayerLaser1_3"),
};
constinit const SpriteRecord SPR_BARRIER1_0 = SAME(PLAYERSHOT, "Barrier1_0");

// Bosses and their options.
constinit const SpriteRecord SPR_DORSEL_STAND = REC(BOSS_ALL, "Dorsel_Stand", "ドーセル(立ち)");
constinit const SpriteRecord SPR_DORSEL_ATTACK = REC(BOSS_ALL, "Dorsel_Attack", "ドーセル(攻撃)");
constinit const SpriteRecord SPR_MERIPO = REC(BOSS_ALL, "Meripo", "めりぽ");
constinit const SpriteRecord SPR_BOSSOSTRA = SAME(BOSS_ALL, "bossostra");
constinit const SpriteRecord SPR_PIRROW = SAME(BOSS_ALL, "Pirrow");
constinit const SpriteRecord SPR_BRESKA = SAME(BOSS_ALL, "Breska");
constinit const SpriteRecord SPR_BOSSOSTRA_MID = REC(BOSS_ALL, "bossostra_mid", "bossostra");
constinit const SpriteRecord SPR_PIRROWNEMRA = SAME(BOSS_ALL, "Pirrownemra");
constinit const SpriteRecord SPR_SMALLBRESKA = SAME(BOSS_ALL, "SmallBreska");
constinit const SpriteRecord SPR_KURUNE_SILHOUETTE = REC(BOSS_ALL, "Kurune_Silhouette", "くる姉(シルエット)");
// Ten Japanese characters of three UTF-8 bytes each make 30 bytes before the brackets and the
// ending zero are added, so this label would not fit in 32 bytes.
constinit const SpriteRecord SPR_KURUNE_STAND_SILHOUETTE =
    REC(BOSS_ALL, "Kurune_Stand_Silhouette", "くる姉(立ち)(シルエット)");
constinit const SpriteRecord SPR_KURUNE_THROW_SILHOUETTE =
    REC(BOSS_ALL, "Kurune_Throw_Silhouette", "くる姉(投げ)(シルエット)");
constinit const SpriteRecord SPR_KURUNE = REC(BOSS_ALL, "Kurune", "くる姉");
constinit const SpriteRecord SPR_KURUNE_STAND = REC(BOSS_ALL, "Kurune_Stand", "くる姉(立ち)");
constinit const SpriteRecord SPR_KURUNE_THROW = REC(BOSS_ALL, "Kurune_Throw", "くる姉(投げ)");
// The order is a turn in steps of 45 degrees: index 0 is down, 2 right, 4 up and 6 left, and the
// opposite of n is (n + 4) % 8. Keep it if an index is worked out from a direction.
constinit const SpriteRecord SPR_SYRINGE[8] = {
    REC(BOSS_ALL, "Syringe_Down", "注射器(下)"),  REC(BOSS_ALL, "Syringe_DownRight", "注射器(右下)"),
    REC(BOSS_ALL, "Syringe_Right", "注射器(右)"), REC(BOSS_ALL, "Syringe_UpRight", "注射器(右上)"),
    REC(BOSS_ALL, "Syringe_Up", "注射器(上)"),    REC(BOSS_ALL, "Syringe_UpLeft", "注射器(左上)"),
    REC(BOSS_ALL, "Syringe_Left", "注射器(左)"),  REC(BOSS_ALL, "Syringe_DownLeft", "注射器(左下)"),
};
constinit const SpriteRecord SPR_ELLOWINOPTION_0 = SAME(BOSS_ALL, "EllowinOption_0");
constinit const SpriteRecord SPR_UFO_LEFT = SAME(BOSS_ALL, "ufo_left");
constinit const SpriteRecord SPR_UFO_RIGHT = SAME(BOSS_ALL, "ufo_right");
// The pictures are 80, 112, 128, 112 and 128 pixels wide and each 128 high, so the drawn size has
// to be chosen for the element shown, or the picture is stretched. Element 2 carries the label
// Jinkle_0 with the rectangle of Jinkle_2.
constinit const SpriteRecord SPR_JINKLE[5] = {
    REC(BOSS_ALL, "Jinkle_0", "Jinkle_0"), REC(BOSS_ALL, "Jinkle_1", "Jinkle_1"), REC(BOSS_ALL, "Jinkle_2", "Jinkle_0"),
    REC(BOSS_ALL, "Jinkle_3", "Jinkle_3"), REC(BOSS_ALL, "Jinkle_4", "Jinkle_4"),
};
constinit const SpriteRecord SPR_NEMRA = SAME(BOSS_ALL, "Nemra");
constinit const SpriteRecord SPR_PIRROWOPTION_0 = SAME(BOSS_ALL, "PirrowOption_0");
constinit const SpriteRecord SPR_BRESKAOPTION_0 = SAME(BOSS_ALL, "BreskaOption_0");
// Element n has the size, the columns and the label of SPR_JINKLE[n], with both vertical edges 384
// / 1024 = 0.375 greater, so one set can replace the other with unchanged drawn sizes.
constinit const SpriteRecord SPR_JINKLE_B[5] = {
    REC(BOSS_ALL, "Jinkle_B0", "Jinkle_0"), REC(BOSS_ALL, "Jinkle_B1", "Jinkle_1"),
    REC(BOSS_ALL, "Jinkle_B2", "Jinkle_0"), REC(BOSS_ALL, "Jinkle_B3", "Jinkle_3"),
    REC(BOSS_ALL, "Jinkle_B4", "Jinkle_4"),
};
constinit const SpriteRecord SPR_SMALLBRESKAOPTION_0 = SAME(BOSS_ALL, "SmallBreskaOption_0");
constinit const SpriteRecord SPR_BROM_CLEAR = REC(BOSS_ALL, "Brom_Clear", "ブロム(透明)");
// The Down and Up pictures are 48 by 80, Left and Right 80 by 48 and the diagonal ones 80 by 80,
// so a change of direction also changes the size to draw.
constinit const SpriteRecord SPR_BROM_DOWN = REC(BOSS_ALL, "Brom_Down", "ブロム(下)");
constinit const SpriteRecord SPR_BROM_DOWNRIGHT = REC(BOSS_ALL, "Brom_DownRight", "ブロム(右下)");
constinit const SpriteRecord SPR_BROM_RIGHT = REC(BOSS_ALL, "Brom_Right", "ブロム(右)");
constinit const SpriteRecord SPR_BROM_UPRIGHT = REC(BOSS_ALL, "Brom_UpRight", "ブロム(右上)");
constinit const SpriteRecord SPR_BROM_UP = REC(BOSS_ALL, "Brom_Up", "ブロム(上)");
constinit const SpriteRecord SPR_BROM_DOWNLEFT = REC(BOSS_ALL, "Brom_DownLeft", "ブロム(左下)");
constinit const SpriteRecord SPR_BROM_LEFT = REC(BOSS_ALL, "Brom_Left", "ブロム(左)");
constinit const SpriteRecord SPR_BROM_UPLEFT = REC(BOSS_ALL, "Brom_UpLeft", "ブロム(左上)");

// HUD and end pictures. The boss plates are the same rectangles on slots 129 and 130.
constinit const SpriteRecord SPR_GAMECLEAR = SAME(GO_CON, "GAMECLEAR");
constinit const SpriteRecord SPR_STAGEPLATE[6] = {
    REC(UI_NEW2, "StagePlate1", "ステージ表示1"), REC(UI_NEW2, "StagePlate2", "ステージ表示2"),
    REC(UI_NEW2, "StagePlate3", "ステージ表示3"), REC(UI_NEW2, "StagePlate4", "ステージ表示4"),
    REC(UI_NEW2, "StagePlate5", "ステージ表示5"), REC(UI_NEW2, "StagePlate6", "ステージ表示6"),
};
// Plate 5 comes in two versions, so from there the index is no longer the plate number less one:
// 5a is element 4, 5b element 5 and plate 6 element 6.
constinit const SpriteRecord SPR_BOSSPLATE[7] = {
    REC(UI_NEW2, "BossPlate1", "ボス表示1"),   REC(UI_NEW2, "BossPlate2", "ボス表示2"),
    REC(UI_NEW2, "BossPlate3", "ボス表示3"),   REC(UI_NEW2, "BossPlate4", "ボス表示4"),
    REC(UI_NEW2, "BossPlate5a", "ボス表示5a"), REC(UI_NEW2, "BossPlate5b", "ボス表示5b"),
    REC(UI_NEW2, "BossPlate6", "ボス表示6"),
};
constinit const SpriteRecord SPR_PANEL_LEFT = REC(UI_NEW, "PanelLeft", "下敷き左");
constinit const SpriteRecord SPR_PANEL_RIGHT = REC(UI_NEW, "PanelRight", "下敷き右");
constinit const SpriteRecord SPR_BOSSMETER = REC(UI_NEW, "BossMeter", "ボスメーター");
constinit const SpriteRecord SPR_FACE_NORMAL = REC(UI_NEW, "FaceNormal", "顔ノーマル");
constinit const SpriteRecord SPR_FACE_FULL = REC(UI_NEW, "FaceFull", "顔まんぷく");
constinit const SpriteRecord SPR_FACE_DAMAGE = REC(UI_NEW, "FaceDamage", "顔ダメージ");
constinit const SpriteRecord SPR_SCOREDIGIT[10] = {
    REC(UI_NEW, "Score0", "スコア0"), REC(UI_NEW, "Score1", "スコア1"), REC(UI_NEW, "Score2", "スコア2"),
    REC(UI_NEW, "Score3", "スコア3"), REC(UI_NEW, "Score4", "スコア4"), REC(UI_NEW, "Score5", "スコア5"),
    REC(UI_NEW, "Score6", "スコア6"), REC(UI_NEW, "Score7", "スコア7"), REC(UI_NEW, "Score8", "スコア8"),
    REC(UI_NEW, "Score9", "スコア9"),
};
constinit const SpriteRecord SPR_BOMBICON = REC(UI_NEW, "BombIcon", "ボム");
constinit const SpriteRecord SPR_LIFEICON = REC(UI_NEW, "LifeIcon", "ライフ");
constinit const SpriteRecord SPR_SHOTICON = REC(UI_NEW, "ShotIcon", "ショット");
constinit const SpriteRecord SPR_BOSSMETER_FRAME = REC(UI_NEW, "BossMeterFrame", "ボスメーター下敷き");
constinit const SpriteRecord SPR_METER = REC(UI_NEW, "Meter", "メーター");
constinit const SpriteRecord SPR_GAMEOVER = SAME(GO_CON, "GAMEOVER");

// Title screen.
constinit const SpriteRecord SPR_TITLE_START = SAME(MENU2B, "start");
constinit const SpriteRecord SPR_TITLE_START_SELECTED = REC(MENU2B, "start_selected", "start選択");
constinit const SpriteRecord SPR_TITLE_OPTION = SAME(MENU2B, "OPTION");
constinit const SpriteRecord SPR_TITLE_OPTION_A = SAME(MENU2B, "OPTION_A");
constinit const SpriteRecord SPR_TITLE_QUIT = SAME(MENU2B, "quit");
constinit const SpriteRecord SPR_TITLE_QUIT_SELECTED = REC(MENU2B, "quit_selected", "quit選択");
constinit const SpriteRecord SPR_TITLE_LOGO = SAME(MENU1, "LOGO");
constinit const SpriteRecord SPR_TITLE_CIRCLE = SAME(MENU1, "CIRCLE");
constinit const SpriteRecord SPR_TITLE_SHADOW = SAME(MENU1, "SHADOW");
constinit const SpriteRecord SPR_TITLE_BG = SAME(MENU0, "BG");
constinit const SpriteRecord SPR_TITLE_PRACTICE = SAME(MENU2B, "PRACTICE");
constinit const SpriteRecord SPR_TITLE_REPLAY = SAME(MENU2B, "REPLAY");

// Common sprites of bullets, items, effects and the old frame.
constinit const SpriteRecord SPR_FULL = SAME(PLAYERSHOT, "Full");
constinit const SpriteRecord SPR_ENEMYBULLET32 = SAME(ENEMYSHOT, "EnemyBullet32");
constinit const SpriteRecord SPR_ENEMYBULLET24 = SAME(ENEMYSHOT, "EnemyBullet24");
constinit const SpriteRecord SPR_ENEMYBULLET16 = SAME(ENEMYSHOT, "EnemyBullet16");
constinit const SpriteRecord SPR_ENEMYBULLET12 = SAME(ENEMYSHOT, "EnemyBullet12");
constinit const SpriteRecord SPR_ENEMYBULLET12T = SAME(ENEMYSHOT, "EnemyBullet12t");
constinit const SpriteRecord SPR_ENEMYBULLET24T = SAME(ENEMYSHOT, "EnemyBullet24t");
constinit const SpriteRecord SPR_ENEMYBULLETBARCODE = SAME(ENEMYSHOT, "EnemyBulletBarcode");
constinit const SpriteRecord SPR_FRAMEBG_R = SAME(UI_NEW, "FrameBG_R");
constinit const SpriteRecord SPR_FRAMEBG_R_FACE[3] = {
    SAME(UI_NEW, "FrameBG_R_Face1"),
    SAME(UI_NEW, "FrameBG_R_Face2"),
    SAME(UI_NEW, "FrameBG_R_Face3"),
};
constinit const SpriteRecord SPR_FRAMEBG_DIGIT[10] = {
    SAME(UI_NEW, "FrameBG_0"), SAME(UI_NEW, "FrameBG_1"), SAME(UI_NEW, "FrameBG_2"), SAME(UI_NEW, "FrameBG_3"),
    SAME(UI_NEW, "FrameBG_4"), SAME(UI_NEW, "FrameBG_5"), SAME(UI_NEW, "FrameBG_6"), SAME(UI_NEW, "FrameBG_7"),
    SAME(UI_NEW, "FrameBG_8"), SAME(UI_NEW, "FrameBG_9"),
};
constinit const SpriteRecord SPR_FRAMEBG_P = SAME(UI_NEW, "FrameBG_p");
constinit const SpriteRecord SPR_FRAMEBG_BOMB = SAME(UI_NEW, "FrameBG_Bomb");
constinit const SpriteRecord SPR_FRAMEBG_HEART = SAME(UI_NEW, "FrameBG_Heart");
constinit const SpriteRecord SPR_FRAMEBG_L = SAME(UI_NEW, "FrameBG_L");
constinit const SpriteRecord SPR_FRAMEBG_GAUGE = SAME(UI_NEW, "FrameBG_Gauge");
constinit const SpriteRecord SPR_FRAMEBG_L_GAUGE = SAME(UI_NEW, "FrameBG_L_Gauge");
constinit const SpriteRecord SPR_FRAMEBG_L_GAUGEU = SAME(UI_NEW, "FrameBG_L_GaugeU");
constinit const SpriteRecord SPR_FRAMEBG_L_GAUGED = SAME(UI_NEW, "FrameBG_L_GaugeD");
constinit const SpriteRecord SPR_BOSSHPGAUGE = SAME(UI_NEW, "BossHPGauge");
constinit const SpriteRecord SPR_BOSSHPMETER = SAME(UI_NEW, "BossHPMeter");
// Stacked downwards: the horizontal edges are 0.25 and 0.34375 in each, and element n starts at n
// * 16 / 512, so at 0.0625 for the last.
constinit const SpriteRecord SPR_PLAYERBULLET[3] = {
    SAME(PLAYERSHOT, "PlayerBullet1"),
    SAME(PLAYERSHOT, "PlayerBullet2"),
    SAME(PLAYERSHOT, "PlayerBullet3"),
};
constinit const SpriteRecord SPR_PLAYERBULLETSUB[2] = {
    SAME(PLAYERSHOT, "PlayerBulletSub1"),
    SAME(PLAYERSHOT, "PlayerBulletSub2"),
};
constinit const SpriteRecord SPR_COMMON_PLAYERBOMB1 = SAME(PLAYERBOMB, "PlayerBomb1");
constinit const SpriteRecord SPR_PLAYERBOMB2 = SAME(PLAYERBOMB, "PlayerBomb2");
constinit const SpriteRecord SPR_ITEMPOWERUP = SAME(PLAYERSHOT, "ItemPowerup");
constinit const SpriteRecord SPR_ITEMPOWER = SAME(PLAYERSHOT, "ItemPower");
constinit const SpriteRecord SPR_ITEMSCORE = SAME(PLAYERSHOT, "ItemScore");
constinit const SpriteRecord SPR_PARTICLE_1_1 = SAME(PLAYERSHOT, "Particle_1_1");
constinit const SpriteRecord SPR_PARTICLE_1_2 = SAME(PLAYERSHOT, "Particle_1_2");
constinit const SpriteRecord SPR_PARTICLE_1_3 = SAME(PLAYERSHOT, "Particle_1_3");
constinit const SpriteRecord SPR_PARTICLE_2 = SAME(PLAYERSHOT, "Particle_2");
constinit const SpriteRecord SPR_PARTICLE_3 = SAME(PLAYERSHOT, "Particle_3");
constinit const SpriteRecord SPR_RING_1 = SAME(PLAYERSHOT, "Ring_1");
constinit const SpriteRecord SPR_RING_2 = SAME(PLAYERSHOT, "Ring_2");
// Element 0 is cell 7 of the grid, so element n is cell n + 7. Element 5 is cell 12: column 12 % 4
// = 0 and row 12 / 4 = 3, or 0 to 0.25 across and 0.75 to 1 down.
constinit const SpriteRecord SPR_EXPLOSION0[9] = {
    SAME(PLAYERSHOT, "Explosion0_07"), SAME(PLAYERSHOT, "Explosion0_08"), SAME(PLAYERSHOT, "Explosion0_09"),
    SAME(PLAYERSHOT, "Explosion0_10"), SAME(PLAYERSHOT, "Explosion0_11"), SAME(PLAYERSHOT, "Explosion0_12"),
    SAME(PLAYERSHOT, "Explosion0_13"), SAME(PLAYERSHOT, "Explosion0_14"), SAME(PLAYERSHOT, "Explosion0_15"),
};
constinit const SpriteRecord SPR_PARTICLE = SAME(PLAYERSHOT, "Particle");
constinit const SpriteRecord SPR_ENEMY01 = SAME(ENEMY_00, "Enemy01");
constinit const SpriteRecord SPR_ENEMYSMALLBOSS1 = SAME(BOSS_ALL, "EnemySmallBoss1");
constinit const SpriteRecord SPR_COMMON_PLAYER1_0 = SAME(PLAYER, "Player1_0");
constinit const SpriteRecord SPR_COMMON_PLAYER1_1 = SAME(PLAYER, "Player1_1");
constinit const SpriteRecord SPR_PLAYER_SWEAT[8] = {
    SAME(PLAYERSHOT, "Player_Sweat_0"), SAME(PLAYERSHOT, "Player_Sweat_1"), SAME(PLAYERSHOT, "Player_Sweat_2"),
    SAME(PLAYERSHOT, "Player_Sweat_3"), SAME(PLAYERSHOT, "Player_Sweat_4"), SAME(PLAYERSHOT, "Player_Sweat_5"),
    SAME(PLAYERSHOT, "Player_Sweat_6"), SAME(PLAYERSHOT, "Player_Sweat_7"),
};
// The DamageR set comes first here although the sheet lists DamageL first. Cells are found by
// name, so the two orders need not agree.
constinit const SpriteRecord SPR_PLAYER_DAMAGER[4] = {
    SAME(PLAYERSHOT, "Player_DamageR_0"),
    SAME(PLAYERSHOT, "Player_DamageR_1"),
    SAME(PLAYERSHOT, "Player_DamageR_2"),
    SAME(PLAYERSHOT, "Player_DamageR_3"),
};
constinit const SpriteRecord SPR_PLAYER_DAMAGEL[4] = {
    SAME(PLAYERSHOT, "Player_DamageL_0"),
    SAME(PLAYERSHOT, "Player_DamageL_1"),
    SAME(PLAYERSHOT, "Player_DamageL_2"),
    SAME(PLAYERSHOT, "Player_DamageL_3"),
};
constinit const SpriteRecord SPR_EXPLOSION = SAME(PLAYERSHOT, "Explosion");
constinit const SpriteRecord SPR_PLAYERLASER = SAME(PLAYERSHOT, "PlayerLaser");
constinit const SpriteRecord SPR_ITEM_SCORNSMALL = SAME(PLAYERSHOT, "Item_ScornSmall");
constinit const SpriteRecord SPR_ITEM_SCORNLARGE = SAME(PLAYERSHOT, "Item_ScornLarge");
constinit const SpriteRecord SPR_ITEM_SAKURA = SAME(PLAYERSHOT, "Item_Sakura");
constinit const SpriteRecord SPR_ITEM_FRUITDRINK = SAME(PLAYERSHOT, "Item_FruitDrink");
constinit const SpriteRecord SPR_ITEM_ORBGREEN = SAME(PLAYERSHOT, "Item_OrbGreen");
constinit const SpriteRecord SPR_ITEM_ORBRED = SAME(PLAYERSHOT, "Item_OrbRed");
constinit const SpriteRecord SPR_ITEM_ORBBLUE = SAME(PLAYERSHOT, "Item_OrbBlue");
constinit const SpriteRecord SPR_ITEM_HEART = SAME(PLAYERSHOT, "Item_Heart");
constinit const SpriteRecord SPR_ITEM_KEYSMALL = SAME(PLAYERSHOT, "Item_KeySmall");
constinit const SpriteRecord SPR_ITEM_KEYLARGE = SAME(PLAYERSHOT, "Item_KeyLarge");
constinit const SpriteRecord SPR_COMMON_PLAYERLASER1[4] = {
    SAME(PLAYERSHOT, "PlayerLaser1_0"),
    SAME(PLAYERSHOT, "PlayerLaser1_1"),
    SAME(PLAYERSHOT, "PlayerLaser1_2"),
    SAME(PLAYERSHOT, "PlayerLaser1_3"),
};
constinit const SpriteRecord SPR_COMMON_BARRIER1_0 = SAME(PLAYERSHOT, "Barrier1_0");

#define ONE(r) &r
#define RUN3(a) &a[0], &a[1], &a[2]
// Each longer run adds one element to the run before it: RUN5(SPR_JINKLE) is RUN4(SPR_JINKLE)
// followed by &SPR_JINKLE[4], which gives five pointers in index order.
#define RUN4(a) RUN3(a), &a[3]
#define RUN5(a) RUN4(a), &a[4]
#define RUN6(a) RUN5(a), &a[5]
#define RUN7(a) RUN6(a), &a[6]
#define RUN8(a) RUN7(a), &a[7]
#define RUN9(a) RUN8(a), &a[8]
// The number in the macro's name has to equal the array's length. RUN9 on ten digits would leave
// out element 9.
#define RUN10(a) RUN9(a), &a[9]

// One pointer for each record, array elements included, in the order of the definitions above. The
// records are constants with static lifetime, so the pointers stay valid and nothing is freed.
// Records that share a cell have an entry each, so a walk over the table can meet the same
// rectangle or label more than once.
const SpriteRecord* const SPRITE_RECORDS[] = {
    // Chain and pick-up pop-ups.
    ONE(SPR_CHAIN_0),
    RUN10(SPR_CHAINNUMBER),
    ONE(SPR_GETBOMBITEM_0),
    ONE(SPR_GETLIFEITEM_0),
    ONE(SPR_GETSHOTITEM_0),
    RUN10(SPR_NUMBER),
    // Enemies.
    ONE(SPR_APOLLO1_0),
    RUN8(SPR_APPLEPIE),
    ONE(SPR_BOOK1_0),
    ONE(SPR_BOOK2_0),
    ONE(SPR_TOVEK_LEFT),
    ONE(SPR_TOVEK_RIGHT),
    RUN8(SPR_FRUITPUNCH),
    RUN8(SPR_GORIM),
    RUN6(SPR_JERRYBEANS1),
    RUN8(SPR_KAKIPI1),
    RUN8(SPR_KAKIPI2),
    ONE(SPR_KESTELPEN1_0),
    ONE(SPR_KUMA1_0),
    ONE(SPR_KUMA2_0),
    ONE(SPR_POCKY1_0),
    ONE(SPR_PRINTER1_0),
    ONE(SPR_SANDWICH1_0),
    ONE(SPR_SANDWICH1_1),
    RUN8(SPR_TAKOKURAGE1),
    RUN8(SPR_UMIUSHI1),
    ONE(SPR_PASHEL1_0),
    // Player.
    RUN3(SPR_PLAYER1),
    ONE(SPR_PLAYER1_HITMARK),
    ONE(SPR_PLAYERBOMB),
    ONE(SPR_PLAYERBOMB1),
    RUN4(SPR_PLAYERLASER1),
    ONE(SPR_BARRIER1_0),
    // Bosses and their options.
    ONE(SPR_DORSEL_STAND),
    ONE(SPR_DORSEL_ATTACK),
    ONE(SPR_MERIPO),
    ONE(SPR_BOSSOSTRA),
    ONE(SPR_PIRROW),
    ONE(SPR_BRESKA),
    ONE(SPR_BOSSOSTRA_MID),
    ONE(SPR_PIRROWNEMRA),
    ONE(SPR_SMALLBRESKA),
    ONE(SPR_KURUNE_SILHOUETTE),
    ONE(SPR_KURUNE_STAND_SILHOUETTE),
    ONE(SPR_KURUNE_THROW_SILHOUETTE),
    ONE(SPR_KURUNE),
    ONE(SPR_KURUNE_STAND),
    ONE(SPR_KURUNE_THROW),
    RUN8(SPR_SYRINGE),
    ONE(SPR_ELLOWINOPTION_0),
    ONE(SPR_UFO_LEFT),
    ONE(SPR_UFO_RIGHT),
    RUN5(SPR_JINKLE),
    ONE(SPR_NEMRA),
    ONE(SPR_PIRROWOPTION_0),
    ONE(SPR_BRESKAOPTION_0),
    RUN5(SPR_JINKLE_B),
    ONE(SPR_SMALLBRESKAOPTION_0),
    ONE(SPR_BROM_CLEAR),
    ONE(SPR_BROM_DOWN),
    ONE(SPR_BROM_DOWNRIGHT),
    ONE(SPR_BROM_RIGHT),
    ONE(SPR_BROM_UPRIGHT),
    ONE(SPR_BROM_UP),
    ONE(SPR_BROM_DOWNLEFT),
    ONE(SPR_BROM_LEFT),
    ONE(SPR_BROM_UPLEFT),
    // HUD and end pictures.
    ONE(SPR_GAMECLEAR),
    RUN6(SPR_STAGEPLATE),
    RUN7(SPR_BOSSPLATE),
    ONE(SPR_PANEL_LEFT),
    ONE(SPR_PANEL_RIGHT),
    ONE(SPR_BOSSMETER),
    ONE(SPR_FACE_NORMAL),
    ONE(SPR_FACE_FULL),
    ONE(SPR_FACE_DAMAGE),
    RUN10(SPR_SCOREDIGIT),
    ONE(SPR_BOMBICON),
    ONE(SPR_LIFEICON),
    ONE(SPR_SHOTICON),
    ONE(SPR_BOSSMETER_FRAME),
    ONE(SPR_METER),
    ONE(SPR_GAMEOVER),
    // Title screen.
    ONE(SPR_TITLE_START),
    ONE(SPR_TITLE_START_SELECTED),
    ONE(SPR_TITLE_OPTION),
    ONE(SPR_TITLE_OPTION_A),
    ONE(SPR_TITLE_QUIT),
    ONE(SPR_TITLE_QUIT_SELECTED),
    ONE(SPR_TITLE_LOGO),
    ONE(SPR_TITLE_CIRCLE),
    ONE(SPR_TITLE_SHADOW),
    ONE(SPR_TITLE_BG),
    ONE(SPR_TITLE_PRACTICE),
    ONE(SPR_TITLE_REPLAY),
    // Common sprites.
    ONE(SPR_FULL),
    ONE(SPR_ENEMYBULLET32),
    ONE(SPR_ENEMYBULLET24),
    ONE(SPR_ENEMYBULLET16),
    ONE(SPR_ENEMYBULLET12),
    ONE(SPR_ENEMYBULLET12T),
    ONE(SPR_ENEMYBULLET24T),
    ONE(SPR_ENEMYBULLETBARCODE),
    ONE(SPR_FRAMEBG_R),
    RUN3(SPR_FRAMEBG_R_FACE),
    RUN10(SPR_FRAMEBG_DIGIT),
    ONE(SPR_FRAMEBG_P),
    ONE(SPR_FRAMEBG_BOMB),
    ONE(SPR_FRAMEBG_HEART),
    ONE(SPR_FRAMEBG_L),
    ONE(SPR_FRAMEBG_GAUGE),
    ONE(SPR_FRAMEBG_L_GAUGE),
    ONE(SPR_FRAMEBG_L_GAUGEU),
    ONE(SPR_FRAMEBG_L_GAUGED),
    ONE(SPR_BOSSHPGAUGE),
    ONE(SPR_BOSSHPMETER),
    RUN3(SPR_PLAYERBULLET),
    &SPR_PLAYERBULLETSUB[0],
    &SPR_PLAYERBULLETSUB[1],
    ONE(SPR_COMMON_PLAYERBOMB1),
    ONE(SPR_PLAYERBOMB2),
    ONE(SPR_ITEMPOWERUP),
    ONE(SPR_ITEMPOWER),
    ONE(SPR_ITEMSCORE),
    ONE(SPR_PARTICLE_1_1),
    ONE(SPR_PARTICLE_1_2),
    ONE(SPR_PARTICLE_1_3),
    ONE(SPR_PARTICLE_2),
    ONE(SPR_PARTICLE_3),
    ONE(SPR_RING_1),
    ONE(SPR_RING_2),
    RUN9(SPR_EXPLOSION0),
    ONE(SPR_PARTICLE),
    ONE(SPR_ENEMY01),
    ONE(SPR_ENEMYSMALLBOSS1),
    ONE(SPR_COMMON_PLAYER1_0),
    ONE(SPR_COMMON_PLAYER1_1),
    RUN8(SPR_PLAYER_SWEAT),
    RUN4(SPR_PLAYER_DAMAGER),
    RUN4(SPR_PLAYER_DAMAGEL),
    ONE(SPR_EXPLOSION),
    ONE(SPR_PLAYERLASER),
    ONE(SPR_ITEM_SCORNSMALL),
    ONE(SPR_ITEM_SCORNLARGE),
    ONE(SPR_ITEM_SAKURA),
    ONE(SPR_ITEM_FRUITDRINK),
    ONE(SPR_ITEM_ORBGREEN),
    ONE(SPR_ITEM_ORBRED),
    ONE(SPR_ITEM_ORBBLUE),
    ONE(SPR_ITEM_HEART),
    ONE(SPR_ITEM_KEYSMALL),
    ONE(SPR_ITEM_KEYLARGE),
    RUN4(SPR_COMMON_PLAYERLASER1),
    ONE(SPR_COMMON_BARRIER1_0),
};
// Compares the number of entries with the declared count while compiling. A count raised without a
// new entry, or a RUN macro one too short, no longer agrees and stops the build. Only the number
// is compared: one record missing and another listed twice would still agree.
static_assert(sizeof(SPRITE_RECORDS) / sizeof(SPRITE_RECORDS[0]) == SPRITE_RECORD_COUNT);
