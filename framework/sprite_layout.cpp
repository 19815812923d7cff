/*
 * Gathers the addresses of the sheets into one table with its length, and finds a cell by a linear
 * scan over one sheet's cells.
 */
#include "framework/sprite_layout.h"

#include <cstring>

const SpriteSheet* const SPRITE_SHEETS[] = {
    &SHEET_PLAYER,   &SHEET_PLAYERSHOT, &SHEET_PLAYERBOMB, &SHEET_ENEMY_00, &SHEET_ENEMY_01,
    &SHEET_ENEMY_02, &SHEET_ENEMYSHOT,  &SHEET_UI_NEW,     &SHEET_UI_NEW2,  &SHEET_UI_NEW3,
    &SHEET_MENU0,    &SHEET_MENU1,      &SHEET_MENU2B,     &SHEET_GO_CON,   &SHEET_BOSS_ALL,
};
const size_t SPRITE_SHEET_COUNT = sizeof(SPRITE_SHEETS) / sizeof(SPRITE_SHEETS[0]);

const SpriteCell* FindSpriteCell(const SpriteSheet& sheet, const char* pszName)
{
    for (size_t i = 0; i < sheet.nCellCount; ++i) {
        // Exact, case-sensitive match: "start" does not find "start_selected".
        if (std::strcmp(sheet.pCells[i].pszName, pszName) == 0) {
            return &sheet.pCells[i];
        }
    }
    return nullptr;
}
