/*
 * Holds the bullet-pattern packs in static storage and overwrites them in place with the bytes of
 * files. FIREINFO_FILES pairs file names with packs and drives the load; FIREINFO_TABLES lists
 * packs by address and length and drives the reset. A new pack therefore needs an entry in both to
 * be loaded and reset. The load does not reset first, so on a second load a missing or short file
 * leaves earlier bytes in place; call ResetFireInfoTables before it to start from defaults.
 */
#include "world/fire_pattern_tables.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/debug_output.h"

// Has to stay a constant expression: constinit rejects anything else, and so the packs hold their
// defaults before any dynamic initialiser runs.
#define DEFAULT_PACK MakeDefaultFireInfoPack()
// The four entries match FIREINFO_BOSS_PACKS. Raising that count needs more entries here, or the
// added packs would not come from MakeDefaultFireInfoPack.
#define DEFAULT_BOSS_TABLE                                                                                             \
    {                                                                                                                  \
        DEFAULT_PACK, DEFAULT_PACK, DEFAULT_PACK, DEFAULT_PACK                                                         \
    }

constinit FireInfoPack g_fipApollo = DEFAULT_PACK;
constinit FireInfoPack g_fipApplepie = DEFAULT_PACK;
constinit FireInfoPack g_fipBook = DEFAULT_PACK;
constinit FireInfoPack g_fipBook2 = DEFAULT_PACK;
constinit FireInfoPack g_fipTovek = DEFAULT_PACK;
constinit FireInfoPack g_fipFruitPunch = DEFAULT_PACK;
constinit FireInfoPack g_fipJerryBeans = DEFAULT_PACK;
constinit FireInfoPack g_fipKakipi = DEFAULT_PACK;
constinit FireInfoPack g_fipKuma = DEFAULT_PACK;
constinit FireInfoPack g_fipPocky = DEFAULT_PACK;
constinit FireInfoPack g_fipPrinter = DEFAULT_PACK;
constinit FireInfoPack g_fipPashel = DEFAULT_PACK;
constinit FireInfoPack g_fipSandwich = DEFAULT_PACK;
constinit FireInfoPack g_fipKestelpen = DEFAULT_PACK;
constinit FireInfoPack g_fipTakokurage = DEFAULT_PACK;
constinit FireInfoPack g_fipUmiushi = DEFAULT_PACK;
constinit FireInfoPack g_fipItachoco = DEFAULT_PACK;
constinit FireInfoPack g_fipMoveTable2 = DEFAULT_PACK;
constinit FireInfoPack g_fipOstroSBoss = DEFAULT_PACK;
constinit FireInfoPack g_fipOstroBBossUfo1 = DEFAULT_PACK;
constinit FireInfoPack g_fipOstroBBossUfo2 = DEFAULT_PACK;
constinit FireInfoPack g_fipPirrowOption = DEFAULT_PACK;
constinit FireInfoPack g_fipNemra = DEFAULT_PACK;
constinit FireInfoPack g_fipSBreskaOption = DEFAULT_PACK;
constinit FireInfoPack g_fipSJinkle = DEFAULT_PACK;
constinit FireInfoPack g_fipBreskaOption = DEFAULT_PACK;
constinit FireInfoPack g_fipJinkle = DEFAULT_PACK;
constinit FireInfoPack g_fipCorvelleOption = DEFAULT_PACK;
constinit FireInfoPack g_fipDawselOption = DEFAULT_PACK;
constinit FireInfoPack g_fipEllowinOption = DEFAULT_PACK;

constinit FireInfoPack g_afipOstroBBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipPirrowSBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipPirrowBBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipBreskaSBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipBreskaBBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipCorvelleSBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipCorvelleBBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipEllowinBBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipDawselBBoss[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;
constinit FireInfoPack g_afipBossScript[FIREINFO_BOSS_PACKS] = DEFAULT_BOSS_TABLE;

// File numbers count from 1 and table indices from 0, so "pirrow_sboss" gives "pirrow_sboss1" for
// g_afipPirrowSBoss[0]. The digit is joined on as an adjacent string literal, so name must itself
// be a literal.
#define BOSS_TABLE_FILES(name, table)                                                                                  \
    {name "1", &table[0]}, {name "2", &table[1]}, {name "3", &table[2]}, { name "4", &table[3] }

// The list and FIREINFO_FILE_COUNT change together: an entry too many does not compile, and one
// too few leaves a null name and pack that the load would use. The bossscript files are written
// out because their numbers start at 0, not at 1 as in BOSS_TABLE_FILES.
const FireInfoFileEntry FIREINFO_FILES[FIREINFO_FILE_COUNT] = {
    {"apollo", &g_fipApollo},
    {"applepie", &g_fipApplepie},
    {"book", &g_fipBook},
    {"book2", &g_fipBook2},
    {"tovek", &g_fipTovek},
    {"fruitpunch", &g_fipFruitPunch},
    {"jerrybeans", &g_fipJerryBeans},
    {"kakipi", &g_fipKakipi},
    {"kuma", &g_fipKuma},
    {"pocky", &g_fipPocky},
    {"printer", &g_fipPrinter},
    {"pashel", &g_fipPashel},
    {"sandwich", &g_fipSandwich},
    {"kestelpen", &g_fipKestelpen},
    {"takokurage", &g_fipTakokurage},
    {"umiushi", &g_fipUmiushi},
    {"itachoco", &g_fipItachoco},
    {"movetable2", &g_fipMoveTable2},
    {"ostro_sboss", &g_fipOstroSBoss},
    {"ostro_bboss1", &g_afipOstroBBoss[0]},
    {"ostro_bboss2", &g_afipOstroBBoss[1]},
    {"ostro_bboss3", &g_afipOstroBBoss[2]},
    {"ostro_bboss_ufo1", &g_fipOstroBBossUfo1},
    {"ostro_bboss_ufo2", &g_fipOstroBBossUfo2},
    BOSS_TABLE_FILES("pirrow_sboss", g_afipPirrowSBoss),
    BOSS_TABLE_FILES("pirrow_bboss", g_afipPirrowBBoss),
    {"pirrowoption", &g_fipPirrowOption},
    {"nemra", &g_fipNemra},
    BOSS_TABLE_FILES("breska_sboss", g_afipBreskaSBoss),
    {"sbreskaoption", &g_fipSBreskaOption},
    {"sjinkle", &g_fipSJinkle},
    BOSS_TABLE_FILES("breska_bboss", g_afipBreskaBBoss),
    {"breskaoption", &g_fipBreskaOption},
    {"jinkle", &g_fipJinkle},
    BOSS_TABLE_FILES("corvelle_sboss", g_afipCorvelleSBoss),
    BOSS_TABLE_FILES("corvelle_bboss", g_afipCorvelleBBoss),
    {"corvelleoption", &g_fipCorvelleOption},
    BOSS_TABLE_FILES("ellowin_bboss", g_afipEllowinBBoss),
    {"ellowinoption", &g_fipEllowinOption},
    BOSS_TABLE_FILES("dawsel_bboss", g_afipDawselBBoss),
    {"dawseloption", &g_fipDawselOption},
    {"bossscript_0", &g_afipBossScript[0]},
    {"bossscript_1", &g_afipBossScript[1]},
    {"bossscript_2", &g_afipBossScript[2]},
    {"bossscript_3", &g_afipBossScript[3]},
};

namespace {

// A run of nPacks adjacent packs, not owned. A single pack is a run of one, which lets the reset
// treat both kinds alike.
struct FireInfoTable {
    FireInfoPack* pPacks;
    size_t nPacks;
};

// Every pack, including Ostro's fourth, which no file fills.
const FireInfoTable FIREINFO_TABLES[] = {
    {&g_fipApollo, 1},         {&g_fipApplepie, 1},      {&g_fipBook, 1},        {&g_fipBook2, 1},
    {&g_fipTovek, 1},          {&g_fipFruitPunch, 1},    {&g_fipJerryBeans, 1},  {&g_fipKakipi, 1},
    {&g_fipKuma, 1},           {&g_fipPocky, 1},         {&g_fipPrinter, 1},     {&g_fipPashel, 1},
    {&g_fipSandwich, 1},       {&g_fipKestelpen, 1},     {&g_fipTakokurage, 1},  {&g_fipUmiushi, 1},
    {&g_fipItachoco, 1},       {&g_fipMoveTable2, 1},    {&g_fipOstroSBoss, 1},  {&g_fipOstroBBossUfo1, 1},
    {&g_fipOstroBBossUfo2, 1}, {&g_fipPirrowOption, 1},  {&g_fipNemra, 1},       {&g_fipSBreskaOption, 1},
    {&g_fipSJinkle, 1},        {&g_fipBreskaOption, 1},  {&g_fipJinkle, 1},      {&g_fipCorvelleOption, 1},
    {&g_fipDawselOption, 1},   {&g_fipEllowinOption, 1}, {g_afipOstroBBoss, 4},  {g_afipPirrowSBoss, 4},
    {g_afipPirrowBBoss, 4},    {g_afipBreskaSBoss, 4},   {g_afipBreskaBBoss, 4}, {g_afipCorvelleSBoss, 4},
    {g_afipCorvelleBBoss, 4},  {g_afipEllowinBBoss, 4},  {g_afipDawselBBoss, 4}, {g_afipBossScript, 4},
};

// The format must take the path as %s first, then at most two %lu; printf ignores arguments the
// format does not use, so callers with one number or none can share this. A line that does not fit
// in the buffer is cut short but still terminated.
void ReportFireInfo(const std::string& strPath, const char* pszFormat, unsigned long nA, unsigned long nB = 0)
{
    char szLine[512];
    std::snprintf(szLine, sizeof(szLine), pszFormat, strPath.c_str(), nA, nB);
    OutputDebugStringA(szLine);
}

// The records stay as read; the evaluation bounds these values where it uses them.
void ReportBadRecords(const std::string& strPath, const FireInfoPack& pack)
{
    for (size_t i = 0; i < FIREINFO_PACK_RECORDS; ++i) {
        const FireInfo& info = pack[i];
        // The two tests are independent, so one record can produce two lines.
        if (info.nBulletType >= FIREINFO_BULLET_TYPE_COUNT) {
            ReportFireInfo(strPath, "FireInfo: %s record %lu: bullet type %lu fires nothing\n", i, info.nBulletType);
        }
        // The 256 in the text is written out and has to follow FIREINFO_MAX_WAYS.
        if (info.nWays > FIREINFO_MAX_WAYS) {
            ReportFireInfo(strPath, "FireInfo: %s record %lu: %lu ways are fired as 256\n", i, info.nWays);
        }
    }
}

} // namespace

// The limit is tested by division, so the product is formed only once nBytes is known to be at
// least that large and it cannot overflow. For a 512-byte pack, 513 bytes are cut to 512, while
// 100 bytes are copied as 100, even if that ends inside a record.
size_t ReadFireInfoBytes(const BYTE* pBytes, size_t nBytes, FireInfo* pRecords, size_t nRecords)
{
    size_t nCopy = nBytes;
    if (nCopy / FIREINFO_SIZE >= nRecords) {
        nCopy = nRecords * FIREINFO_SIZE;
    }
    // memcpy may not be given a null pointer even for zero bytes; the test lets an empty buffer be
    // null.
    if (nCopy > 0) {
        std::memcpy(pRecords, pBytes, nCopy);
    }
    return nCopy;
}

DWORD LoadFireInfoTables(const char* pszFolder)
{
    DWORD nFound = 0;
    for (const FireInfoFileEntry& entry : FIREINFO_FILES) {
        // The parts are joined with no separator, hence the folder's closing slash: "data/" and
        // "apollo" give "data/apollo_tool_bullet.bin".
        std::string strPath = std::string(pszFolder) + entry.pszName + "_tool_bullet.bin";
        FILE* fp = std::fopen(strPath.c_str(), "rb");
        // Any failure to open counts as a missing file and is passed over without a report.
        if (fp == nullptr) {
            continue;
        }
        // Counted on opening, so an empty or short file is included in the result.
        ++nFound;
        // One byte more than a pack tells an oversized file from an exact one.
        BYTE abBuffer[FIREINFO_PACK_SIZE + 1];
        // An element size of 1 makes the result a byte count, which the short and long tests below
        // depend on.
        size_t nRead = std::fread(abBuffer, 1, sizeof(abBuffer), fp);
        std::fclose(fp);

        // The bytes land directly in the structs, so the memory layout of FireInfo is the file
        // format; changing a field's size or place changes how existing files are read.
        ReadFireInfoBytes(abBuffer, nRead, entry.pPack->aInfo, FIREINFO_PACK_RECORDS);
        // 300 bytes are reported as short, 512 pass without a message, and 513 or more are
        // reported as long.
        if (nRead < FIREINFO_PACK_SIZE) {
            ReportFireInfo(strPath, "FireInfo: %s is short: %lu of 512 bytes read, the rest keeps the defaults\n",
                           nRead);
        } else if (nRead > FIREINFO_PACK_SIZE) {
            ReportFireInfo(strPath, "FireInfo: %s is longer than 512 bytes; only the first 512 are read\n", 0);
        }
        // Runs after the copy because it checks the pack as it now stands, including any records a
        // short file did not reach.
        ReportBadRecords(strPath, *entry.pPack);
    }
    return nFound;
}

// Assigns into the existing packs, so pointers to them stay valid while the records behind them
// change.
void ResetFireInfoTables()
{
    for (const FireInfoTable& table : FIREINFO_TABLES) {
        for (size_t i = 0; i < table.nPacks; ++i) {
            table.pPacks[i] = MakeDefaultFireInfoPack();
        }
    }
}
