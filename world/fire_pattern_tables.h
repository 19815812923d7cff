// The pattern tables: one pack per single pattern file, four per boss table. They start
// as default records (which never fire) and are filled from data/ by LoadFireInfoTables,
// which the program entry calls first; nothing is read during static initialisation.
#pragma once

#include <cstddef>

#include "platform/win32/win32_types.h"
#include "world/fire_info.h"

#define FIREINFO_BOSS_PACKS 4

extern FireInfoPack g_fipApollo;
extern FireInfoPack g_fipApplepie;
extern FireInfoPack g_fipBook;
extern FireInfoPack g_fipBook2;
extern FireInfoPack g_fipTovek;
extern FireInfoPack g_fipFruitPunch;
extern FireInfoPack g_fipJerryBeans;
extern FireInfoPack g_fipKakipi;
extern FireInfoPack g_fipKuma;
extern FireInfoPack g_fipPocky;
extern FireInfoPack g_fipPrinter;
extern FireInfoPack g_fipPashel;
extern FireInfoPack g_fipSandwich;
extern FireInfoPack g_fipKestelpen;
extern FireInfoPack g_fipTakokurage;
extern FireInfoPack g_fipUmiushi;
extern FireInfoPack g_fipItachoco;
extern FireInfoPack g_fipMoveTable2;
extern FireInfoPack g_fipOstroSBoss;
extern FireInfoPack g_fipOstroBBossUfo1;
extern FireInfoPack g_fipOstroBBossUfo2;
extern FireInfoPack g_fipPirrowOption;
extern FireInfoPack g_fipNemra;
extern FireInfoPack g_fipSBreskaOption;
extern FireInfoPack g_fipSJinkle;
extern FireInfoPack g_fipBreskaOption;
extern FireInfoPack g_fipJinkle;
extern FireInfoPack g_fipCorvelleOption;
extern FireInfoPack g_fipDawselOption;
extern FireInfoPack g_fipEllowinOption;

// Boss tables, indexed by the boss's active pack. Ostro's has files for packs 0-2 only.
extern FireInfoPack g_afipOstroBBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipPirrowSBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipPirrowBBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipBreskaSBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipBreskaBBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipCorvelleSBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipCorvelleBBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipEllowinBBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipDawselBBoss[FIREINFO_BOSS_PACKS];
extern FireInfoPack g_afipBossScript[FIREINFO_BOSS_PACKS];

// One pattern file: its name between the folder and "_tool_bullet.bin", and the pack it fills.
struct FireInfoFileEntry {
    const char* pszName;
    FireInfoPack* pPack;
};

#define FIREINFO_FILE_COUNT 69
extern const FireInfoFileEntry FIREINFO_FILES[FIREINFO_FILE_COUNT];

// Copies at most nRecords whole records' worth of bytes; a short buffer leaves the bytes
// it does not reach as they were. Returns the bytes copied.
size_t ReadFireInfoBytes(const BYTE* pBytes, size_t nBytes, FireInfo* pRecords, size_t nRecords);

// Reads every pattern file found in pszFolder (which ends in '/'); a missing file keeps
// its pack's defaults. Short and oversized files and records that select a bullet type
// or a count of ways out of bounds are reported on the debug output and kept as read.
// Returns the number of files found.
DWORD LoadFireInfoTables(const char* pszFolder = "data/");

// Every pack back to default records.
void ResetFireInfoTables();
