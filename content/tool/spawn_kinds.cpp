/*
 * Holds the catalogue of spawnable kinds and their waypoint routes, and works out when an enemy on
 * a route leaves the field. A kind names its route, the name finds a table of offsets, and
 * FramesToLeaveByRoute walks those offsets from the spawn position frame by frame. The catalogue
 * and the tables are built on first use and do not change afterwards, so the pointers handed out
 * stay valid. A kind whose route is not in the tables gets -1 from the walk.
 */
#include "content/tool/spawn_kinds.h"

#include <cmath>
#include <map>

namespace content {

namespace {

const float FIELD = 480.0f;

WaypointTable MakeWave()
{
    WaypointTable table;
    for (int k = 0; k < 47; ++k) {
        // The sine of a multiple of pi is not exactly 0 in floating point, so the centre crossings
        // at k = 0, 20 and 40 are set to 0. The swing peaks at 32 for k = 10 and at -32 for k =
        // 30.
        float fDx = (k % 20 == 0) ? 0.0f : (float)(32.0 * std::sin(k * M_PI / 20.0));
        table.vecPoints.push_back({fDx, 12.0f * k});
    }
    table.vecChainStarts = {0};
    return table;
}

// Appends the route again with x negated, as a second chain. The 17 points of jerrybeans thus give
// chain starts 0 and 17, and its mirrored route begins at record 17.
WaypointTable MakeMirrored(const std::vector<WaypointOffset>& vecFirst)
{
    WaypointTable table;
    table.vecPoints = vecFirst;
    for (const WaypointOffset& p : vecFirst) {
        table.vecPoints.push_back({-p.fDx, p.fDy});
    }
    table.vecChainStarts = {0, (int)vecFirst.size()};
    return table;
}

std::map<std::string, WaypointTable> MakeTables()
{
    std::map<std::string, WaypointTable> tables;
    tables["wave"] = MakeWave();
    WaypointTable tovek;
    const float aTovek[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // Six points for each of the four sign pairs give chain starts 0, 6, 12 and 18; the two-point
    // chains after them start at 24, 26, 28 and 30. Stage sources pick a route by these record
    // numbers, so inserting a point shifts the later ones.
    for (auto& s : aTovek) {
        tovek.vecChainStarts.push_back((int)tovek.vecPoints.size());
        for (WaypointOffset p :
             std::vector<WaypointOffset>{{0, 0}, {0, 224}, {16, 256}, {80, 352}, {96, 384}, {96, 608}}) {
            tovek.vecPoints.push_back({p.fDx * s[0], p.fDy * s[1]});
        }
    }
    for (WaypointOffset p : std::vector<WaypointOffset>{{608, 288}, {-608, -288}, {608, -288}, {-608, 288}}) {
        tovek.vecChainStarts.push_back((int)tovek.vecPoints.size());
        tovek.vecPoints.push_back({0, 0});
        tovek.vecPoints.push_back(p);
    }
    tables["tovek"] = tovek;
    tables["jerrybeans"] = MakeMirrored({{0, 0},
                                         {-32, 32},
                                         {-64, 64},
                                         {-80, 96},
                                         {-96, 128},
                                         {-112, 160},
                                         {-120, 192},
                                         {-124, 224},
                                         {-128, 240},
                                         {-124, 256},
                                         {-120, 288},
                                         {-112, 320},
                                         {-96, 352},
                                         {-80, 384},
                                         {-64, 416},
                                         {-32, 448},
                                         {0, 520}});
    tables["kakipi"] = MakeMirrored({{0, 0},     {0, 48},    {8, 92},    {24, 132},  {40, 152},  {56, 168},  {72, 176},
                                     {88, 184},  {104, 188}, {120, 192}, {136, 192}, {152, 192}, {168, 192}, {184, 192},
                                     {200, 192}, {216, 192}, {232, 188}, {248, 184}, {266, 176}, {280, 168}, {298, 152},
                                     {312, 132}, {328, 92},  {336, 48},  {336, 0}});
    // The two Kestelpen routes are not mirror images; only their exits matter here, so
    // each is kept as its outline: the dip and the climb out to the side.
    WaypointTable kestelpen;
    kestelpen.vecChainStarts = {0, 55};
    // k = 53 brings t to 1, so the arc is back at height 0 with x at 390, and the extra point k =
    // 54 then leads up and out to (400, -24).
    for (int k = 0; k < 55; ++k) {
        const float t = k / 53.0f;
        const float fDx = (k == 54) ? 400.0f : 390.0f * t;
        const float fDy = (k == 54) ? -24.0f : (float)(91.14 * std::sin(M_PI * t));
        kestelpen.vecPoints.push_back({fDx, fDy});
    }
    for (int k = 0; k < 55; ++k) {
        kestelpen.vecPoints.push_back({-kestelpen.vecPoints[k].fDx, kestelpen.vecPoints[k].fDy});
    }
    tables["kestelpen"] = kestelpen;
    WaypointTable kuma;
    const std::vector<std::vector<WaypointOffset>> KUMA = {
        {{0, 64}, {-88, 96}, {0, 128}, {88, 96}, {176, 64}, {164, 96}, {176, 128}, {88, 96}, {0, 64}, {-88, -64}},
        {{0, 64}, {88, 96}, {176, 128}, {264, 96}, {176, 64}, {88, 96}, {0, 128}, {-88, 96}, {0, 64}, {88, -64}},
        {{-88, 64}, {-176, 96}, {-88, 128}, {0, 96}, {88, 64}, {176, 96}, {88, 128}, {0, 96}, {-88, 64}, {-88, -64}},
        {{88, 64}, {176, 96}, {88, 128}, {0, 96}, {-88, 64}, {-176, 96}, {-88, 128}, {0, 96}, {88, 64}, {176, -64}},
        {{0, 64}, {-88, 96}, {-176, 128}, {-264, 96}, {-176, 64}, {-88, 96}, {0, 128}, {88, 96}, {176, -64}},
        {{0, 64}, {88, 96}, {0, 128}, {-88, 96}, {-176, 64}, {-264, 96}, {-176, 128}, {-88, 96}, {0, 64}, {88, -64}},
    };
    // The start is taken before the points are appended. The chains have 10 points except the
    // fifth, which has 9, so they start at 0, 10, 20, 30, 40 and 49.
    for (const auto& chain : KUMA) {
        kuma.vecChainStarts.push_back((int)kuma.vecPoints.size());
        kuma.vecPoints.insert(kuma.vecPoints.end(), chain.begin(), chain.end());
    }
    tables["kuma"] = kuma;
    tables["sandwich"] = MakeMirrored({{0, 0},
                                       {0, 96},
                                       {-10, 102},
                                       {-20, 108},
                                       {-30, 114},
                                       {-40, 120},
                                       {-50, 128},
                                       {-60, 134},
                                       {-70, 128},
                                       {-80, 120},
                                       {-90, 114},
                                       {-100, 108},
                                       {-110, 102},
                                       {-120, 96},
                                       {-120, 544}});
    return tables;
}

} // namespace

// Number 22 has no row, so a kind's number is not its index and lookups must search. Where the
// motion is not MOTION_WAYPOINTS the route is empty, which matches no table.
const std::vector<SpawnKind>& SpawnKinds()
{
    static const std::vector<SpawnKind> KINDS = {
        {"apollo", 1, 48, MOTION_WAYPOINTS, 2.5f, "wave", "apollo", true},
        {"pocky", 2, 32, MOTION_STATES, 0, "", "pocky", true},
        {"jerrybeans", 3, 48, MOTION_WAYPOINTS, 3.2f, "jerrybeans", "jerrybeans", true},
        {"kuma", 4, 64, MOTION_WAYPOINTS, 1.5f, "kuma", "kuma", true},
        {"pashel", 5, 48, MOTION_FALL, 0, "", "pashel", true},
        {"book", 6, 32, MOTION_STATES, 0, "", "book", true},
        {"book2", 7, 32, MOTION_STATES, 0, "", "book2", true},
        {"printer", 8, 32, MOTION_STATES, 0, "", "printer", true},
        {"kakipi", 9, 64, MOTION_WAYPOINTS, 1.25f, "kakipi", "kakipi", true},
        {"fruitpunch", 10, 64, MOTION_DRIFT, 0, "", "fruitpunch", true},
        {"applepie", 11, 64, MOTION_DRIFT, 0, "", "applepie", true},
        {"tovek", 12, 64, MOTION_WAYPOINTS, 1.2f, "tovek", "tovek", true},
        {"smallostra", 13, 64, MOTION_BOSS, 0, "", "ostro_sboss", false},
        {"ostra", 14, 64, MOTION_BOSS, 0, "", "ostro_bboss ostro_bboss_ufo1 ostro_bboss_ufo2", false},
        {"pirrow", 15, 64, MOTION_BOSS, 0, "", "pirrow_bboss pirrowoption nemra", false},
        {"sandwich", 16, 48, MOTION_WAYPOINTS, 2.5f, "sandwich", "sandwich", true},
        {"kestelpen", 17, 48, MOTION_WAYPOINTS, 2.5f, "kestelpen", "kestelpen", true},
        {"takokurage", 18, 48, MOTION_JELLY, 0, "", "takokurage", true},
        {"umiushi", 19, 48, MOTION_WAYPOINTS, 2.5f, "wave", "umiushi", true},
        {"smallpirrow", 20, 64, MOTION_BOSS, 0, "", "pirrow_sboss", false},
        {"smallbreska", 21, 64, MOTION_BOSS, 0, "", "breska_sboss sbreskaoption sjinkle", false},
        {"breska", 23, 64, MOTION_BOSS, 0, "", "breska_bboss breskaoption jinkle", false},
        {"smallcorvelle", 24, 64, MOTION_BOSS, 0, "", "corvelle_sboss", false},
        {"corvelle", 25, 64, MOTION_BOSS, 0, "", "corvelle_bboss corvelleoption", false},
        {"ellowin", 26, 64, MOTION_BOSS, 0, "", "ellowin_bboss", false},
        {"dawsel", 27, 64, MOTION_BOSS, 0, "", "dawsel_bboss dawseloption", false},
        {"itachoco", 28, 64, MOTION_WAYPOINTS, 2.5f, "wave", "itachoco", true},
    };
    return KINDS;
}

const SpawnKind* FindSpawnKind(const std::string& strName)
{
    for (const SpawnKind& kind : SpawnKinds()) {
        if (strName == kind.pszName) {
            return &kind;
        }
    }
    return nullptr;
}

// Null for a number without a row, such as 22, so callers test the result or rule such numbers out
// first.
const SpawnKind* FindSpawnKind(int nKind)
{
    for (const SpawnKind& kind : SpawnKinds()) {
        if (nKind == kind.nKind) {
            return &kind;
        }
    }
    return nullptr;
}

const WaypointTable* FindWaypointTable(const std::string& strName)
{
    static const std::map<std::string, WaypointTable> TABLES = MakeTables();
    auto it = TABLES.find(strName);
    return it == TABLES.end() ? nullptr : &it->second;
}

// Replays the route: step towards the target at the kind's speed, test the bounds, then go on to
// the next point once within 2 units. nStart may be any record, not just a chain's first. At the
// last point the enemy hovers, so a chain that ends inside the field gives -1.
int FramesToLeaveByRoute(const SpawnKind& kind, float x, float y, int nStart, int nLimit)
{
    const WaypointTable* pTable = FindWaypointTable(kind.pszRoute);
    if (!pTable || nStart < 0 || nStart >= (int)pTable->vecPoints.size()) {
        return -1;
    }
    // The chain ends where the next one starts.
    int nEnd = (int)pTable->vecPoints.size();
    // Finds the nearest chain start above nStart: in the tovek table both 6 and 8 give an end of
    // 12, while 30 keeps the table's size, 32.
    for (int nChain : pTable->vecChainStarts) {
        if (nChain > nStart && nChain < nEnd) {
            nEnd = nChain;
        }
    }
    const float h = kind.nSize / 2.0f;
    // Offsets count from the spawn position, not from the previous point, so it is kept while x
    // and y move.
    const float fBaseX = x, fBaseY = y;
    int nPoint = nStart;
    float tx = fBaseX + pTable->vecPoints[nPoint].fDx, ty = fBaseY + pTable->vecPoints[nPoint].fDy;
    for (int nFrame = 1; nFrame <= nLimit; ++nFrame) {
        float dx = tx - x, dy = ty - y;
        const float fLength = std::sqrt(dx * dx + dy * dy);
        // Routes that begin with (0, 0) start on their target; without this test the first frame
        // would divide by zero.
        if (fLength > 0) {
            x += dx / fLength * kind.fSpeed;
            y += dy / fLength * kind.fSpeed;
        }
        if (x < -h || x >= FIELD + h || y < -h || y >= FIELD + h) {
            return nFrame;
        }
        dx = tx - x;
        dy = ty - y;
        // The 2-unit reach must exceed half the speed, or the enemy could hop back and forth over
        // a point without ever counting as there. The fastest route speed, 3.2, comes within 1.6.
        if (std::sqrt(dx * dx + dy * dy) < 2.0f && nPoint + 1 < nEnd) {
            ++nPoint;
            tx = fBaseX + pTable->vecPoints[nPoint].fDx;
            ty = fBaseY + pTable->vecPoints[nPoint].fDy;
        }
    }
    return -1;
}

} // namespace content
