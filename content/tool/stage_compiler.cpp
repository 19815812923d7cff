/*
 * Compiles a stage's text into timed event records, refuses tables that break the stage rules and
 * writes the accepted ones as binary files. CompileStage runs the steps in a fixed order:
 * CStageParser turns commands into Pending records, a stable sort puts them in time order, and
 * CStageChecker then judges the sorted table. The first failure fills the SourceError and ends the
 * compile. BuildStages writes the six tables, while ReadFirstAppearances uses the same compile to
 * learn which stage first spawns a kind.
 */
#include "content/tool/stage_compiler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "content/tool/file_util.h"
#include "content/tool/spawn_kinds.h"

namespace content {

namespace {

const int FIELD = 480;
// Longer than any route takes; an enemy still on the field by then would rest there
// and carry into the next stage.
const int ROUTE_LIMIT_FRAMES = 40 * 60;
const float MAX_LAYER0_SPEED = 32.0f;

// Indexed by stage number less 1. SlotLoaded takes the second number as the count of slots loaded
// from 66 up, and the three flags as slots 65, 64 and 63, so stage 1 has 65 and 66-75.
const StageLoad STAGE_LOADS[6] = {
    {1, 10, {1, 0, 0}}, {2, 9, {0, 0, 0}},  {3, 10, {1, 1, 1}},
    {4, 10, {0, 0, 0}}, {5, 10, {0, 0, 0}}, {6, 9, {0, 0, 0}},
};

const int CAPTION_TYPES[6] = {STAGE_EVENT_STAGE1, STAGE_EVENT_STAGE2, STAGE_EVENT_STAGE3,
                              STAGE_EVENT_STAGE4, STAGE_EVENT_STAGE5, STAGE_EVENT_EXTRA_STAGE};

// Keeps the source line with the record, so the checker can still name it after sorting and after
// a repeat has made several records from one line.
struct Pending {
    StageEventRecord rec;
    int nLine;
};

// Record parameters are integers, so a float travels as its bit pattern: 1.0 becomes 0x3F800000.
// BitsFloat undoes it; a plain cast would lose the fraction.
uint32_t FloatBits(float f)
{
    uint32_t n;
    std::memcpy(&n, &f, 4);
    return n;
}

float BitsFloat(int32_t n)
{
    float f;
    std::memcpy(&f, &n, 4);
    return f;
}

// Turns one stage's lines into records in written order. It checks the form of each command, while
// rules that depend on other records are left to CStageChecker. The error is held by reference and
// must outlive the parser.
class CStageParser {
public:
    CStageParser(const std::string& strFile, int nStage, SourceError& error)
        : strFile(strFile), nStage(nStage), error(error)
    {
    }

    bool Parse(const std::string& strText, std::vector<Pending>& vecOut, std::vector<std::string>& vecKinds);

private:
    bool Fail(int nLine, const std::string& strRule)
    {
        error = {strFile, nLine, strRule};
        return false;
    }
    bool Command(const std::vector<std::string>& w, long long nTime, int nLine, std::vector<Pending>& vecOut,
                 std::vector<std::string>& vecKinds);
    bool Spawn(const std::vector<std::string>& w, long long nTime, int nLine, std::vector<Pending>& vecOut,
               std::vector<std::string>& vecKinds);
    // Refuses a missing word and a value outside signed 32 bits, since parameters are stored as
    // int32_t. The color command, whose values are unsigned, calls ParseInt instead.
    bool Int(const std::vector<std::string>& w, size_t i, int nLine, long long& n)
    {
        if (i >= w.size() || !ParseInt(w[i], n) || n < INT32_MIN || n > INT32_MAX) {
            return Fail(nLine, "expected a whole number after \"" + (i ? w[i - 1] : w[0]) + "\"");
        }
        return true;
    }
    // Parameters not given stay 0. A record has room for six, and a longer list would write past
    // its end.
    static StageEventRecord Make(long long nTime, int nType, std::initializer_list<int32_t> params)
    {
        StageEventRecord rec = {(DWORD)nTime, (DWORD)nType, {0, 0, 0, 0, 0, 0}};
        int i = 0;
        for (int32_t p : params) {
            rec.anParam[i++] = p;
        }
        return rec;
    }

    std::string strFile;
    int nStage;
    SourceError& error;
    // The layer named last on the current line, or -1 for none; Parse resets it for each line.
    long long nLayer = -1;
};

bool CStageParser::Parse(const std::string& strText, std::vector<Pending>& vecOut, std::vector<std::string>& vecKinds)
{
    long long nPrevious = 0;
    for (const SourceLine& line : ReadSourceLines(strText)) {
        std::string strTime = line.vecWords[0];
        // A leading + counts from the time of the line before: +30 after 100 gives 130. Repeats
        // spawned by that line do not move this base.
        const bool bRelative = strTime[0] == '+';
        long long nTime = 0;
        if (!ParseTime(bRelative ? strTime.substr(1) : strTime, nTime)) {
            return Fail(line.nLine, "a time is frames or minutes:seconds on a whole frame (60 a second)");
        }
        if (bRelative) {
            nTime += nPrevious;
        }
        if (nTime < nPrevious) {
            return Fail(line.nLine, "times go back");
        }
        if (nTime > UINT32_MAX) {
            return Fail(line.nLine, "time out of range");
        }
        nPrevious = nTime;
        nLayer = -1;
        std::vector<std::string> vecCommand;
        // Runs one step past the last word so that the final command, which needs no semicolon
        // after it, is carried out too. Empty commands are skipped, and a semicolon must stand as
        // a word of its own.
        for (size_t i = 1; i <= line.vecWords.size(); ++i) {
            if (i == line.vecWords.size() || line.vecWords[i] == ";") {
                if (!vecCommand.empty() && !Command(vecCommand, nTime, line.nLine, vecOut, vecKinds)) {
                    return false;
                }
                vecCommand.clear();
            } else {
                vecCommand.push_back(line.vecWords[i]);
            }
        }
    }
    return true;
}

bool CStageParser::Command(const std::vector<std::string>& w, long long nTime, int nLine, std::vector<Pending>& vecOut,
                           std::vector<std::string>& vecKinds)
{
    const std::string& c = w[0];
    long long a = 0, b = 0;
    auto emit = [&](const StageEventRecord& rec) { vecOut.push_back({rec, nLine}); };
    auto needLayer = [&]() {
        if (nLayer < 0) {
            return Fail(nLine, "\"" + c + "\" needs a \"layer N\" before it on the line");
        }
        return true;
    };
    if (c == "layer") {
        if (!Int(w, 1, nLine, nLayer) || nLayer < 0 || nLayer > 3) {
            return Fail(nLine, "layers are 0-3");
        }
        // "layer N queue ..." and the like: the rest of the words are a command of their own.
        if (w.size() > 2) {
            // nLayer stays set through this call and for later commands on the line, so "layer 1
            // queue 66 ; speed 2" sends both to layer 1.
            return Command(std::vector<std::string>(w.begin() + 2, w.end()), nTime, nLine, vecOut, vecKinds);
        }
        return true;
    }
    if (c == "queue" || c == "tiles") {
        if (!needLayer() || w.size() < 2) {
            return Fail(nLine, "\"" + c + "\" needs tile slots");
        }
        // queue first writes a mode record with 0, then one tile record per slot, so "queue 66 67"
        // gives three records. tiles leaves the mode alone and adds just its slots.
        if (c == "queue") {
            emit(Make(nTime, STAGE_EVENT_BG_FIXED_TEXTURE, {(int32_t)nLayer, 0, 0}));
        }
        for (size_t i = 1; i < w.size(); ++i) {
            if (!Int(w, i, nLine, a)) {
                return false;
            }
            emit(Make(nTime, STAGE_EVENT_BG_TILE, {(int32_t)nLayer, (int32_t)a}));
        }
        return true;
    }
    if (c == "fixed") {
        if (!needLayer() || !Int(w, 1, nLine, a)) {
            return false;
        }
        emit(Make(nTime, STAGE_EVENT_BG_FIXED_TEXTURE, {(int32_t)nLayer, 1, (int32_t)a}));
        return true;
    }
    if (c == "speed") {
        float f = 0;
        if (!needLayer()) {
            return false;
        }
        if (w.size() != 2 || !ParseFloat(w[1], f)) {
            return Fail(nLine, "a layer speed is a finite number");
        }
        StageEventRecord rec = Make(nTime, STAGE_EVENT_BG_SPEED, {(int32_t)nLayer});
        rec.anParam[5] = (int32_t)FloatBits(f);
        emit(rec);
        return true;
    }
    if (c == "show" || c == "hide") {
        if (!needLayer()) {
            return false;
        }
        emit(Make(nTime, STAGE_EVENT_BG_VISIBLE, {(int32_t)nLayer, c == "show" ? 1 : 0}));
        return true;
    }
    if (c == "blend") {
        static const std::map<std::string, int> MODES = {{"opaque", 0}, {"alpha", 1}, {"add", 2}};
        if (!needLayer()) {
            return false;
        }
        if (w.size() < 2 || !MODES.count(w[1])) {
            return Fail(nLine, "blend is opaque, alpha or add");
        }
        if (w.size() > 2 && (!Int(w, 2, nLine, a) || a < 0 || a > 255)) {
            return Fail(nLine, "a blend alpha is 0-255");
        }
        // Without a third word the alpha is 255; testing the word count rather than the value
        // keeps an explicit 0.
        emit(Make(nTime, STAGE_EVENT_BG_BLEND, {(int32_t)nLayer, MODES.at(w[1]), w.size() > 2 ? (int32_t)a : 255}));
        return true;
    }
    if (c == "order") {
        // The source writes the order as 16, 12, 17 or 7 and the record holds an index from 0 to
        // 3: "order 17" stores 2.
        static const std::map<long long, int> ORDERS = {{16, 0}, {12, 1}, {17, 2}, {7, 3}};
        if (!needLayer() || !Int(w, 1, nLine, a)) {
            return false;
        }
        if (!ORDERS.count(a)) {
            return Fail(nLine, "a layer order is 16, 12, 17 or 7");
        }
        emit(Make(nTime, STAGE_EVENT_BG_ORDER, {(int32_t)nLayer, ORDERS.at(a)}));
        return true;
    }
    if (c == "color") {
        // Colours are 32-bit patterns, written in hex.
        if (!needLayer()) {
            return false;
        }
        // Int would refuse 0xFFFFFFFF, which is above its signed range; the casts below keep the
        // bit pattern. Without a specular value b stays 0.
        if (w.size() < 2 || !ParseInt(w[1], a) || a < 0 || a > UINT32_MAX ||
            (w.size() > 2 && (!ParseInt(w[2], b) || b < 0 || b > UINT32_MAX))) {
            return Fail(nLine, "color <RGB> [<specular>], 32-bit values");
        }
        emit(Make(nTime, STAGE_EVENT_BG_COLOR, {(int32_t)nLayer, (int32_t)a, (int32_t)b}));
        return true;
    }
    if (c == "music") {
        if (w.size() != 3 || (w[1] != "play" && w[1] != "stop") || !Int(w, 2, nLine, a)) {
            return Fail(nLine, "music play|stop <channel>");
        }
        emit(Make(nTime, STAGE_EVENT_MUSIC, {w[1] == "play" ? 0 : 1, (int32_t)a}));
        return true;
    }
    if (c == "caption" || c == "clear" || c == "warning" || c == "caption_type") {
        long long p[4] = {0, 0, 0, 0};
        size_t nFirst = 1;
        int nType =
            c == "clear" ? STAGE_EVENT_STAGE_CLEAR : (c == "warning" ? STAGE_EVENT_WARNING : CAPTION_TYPES[nStage - 1]);
        if (c == "caption_type") {
            // Names the record type itself; only for tables that test the compiler.
            if (!Int(w, 1, nLine, a)) {
                return false;
            }
            nType = (int)a;
            nFirst = 2;
        }
        for (size_t i = nFirst; i < w.size() && i - nFirst < 4; ++i) {
            if (!Int(w, i, nLine, p[i - nFirst])) {
                return false;
            }
        }
        emit(Make(nTime, nType, {(int32_t)p[0], (int32_t)p[1], (int32_t)p[2], (int32_t)p[3]}));
        return true;
    }
    if (c == "fade" || c == "screenfade") {
        if (w.size() != 4 || (w[1] != "in" && w[1] != "out") || !Int(w, 2, nLine, a) || !Int(w, 3, nLine, b)) {
            return Fail(nLine, "fade in|out <colour> <frames>");
        }
        emit(Make(nTime, c == "fade" ? STAGE_EVENT_FADE : STAGE_EVENT_FADE2,
                  {w[1] == "out" ? 1 : 0, (int32_t)a, (int32_t)b}));
        return true;
    }
    if (c == "spawn") {
        return Spawn(w, nTime, nLine, vecOut, vecKinds);
    }
    if (c == "end") {
        emit(Make(nTime, STAGE_EVENT_END, {}));
        return true;
    }
    return Fail(nLine, "unknown command \"" + c + "\"");
}

bool CStageParser::Spawn(const std::vector<std::string>& w, long long nTime, int nLine, std::vector<Pending>& vecOut,
                         std::vector<std::string>& vecKinds)
{
    long long nKind = 0, x = 0, y = 0;
    const SpawnKind* pKind = w.size() > 1 ? FindSpawnKind(w[1]) : nullptr;
    if (pKind) {
        nKind = pKind->nKind;
    } else if (w.size() > 1 && !ParseInt(w[1], nKind)) {
        return Fail(nLine, "unknown spawn kind \"" + w[1] + "\"");
    }
    if (!Int(w, 2, nLine, x) || !Int(w, 3, nLine, y)) {
        return false;
    }
    // p3 and p4 become parameters 3 and 4. Several options share p3, since its meaning depends on
    // the kind, so the last one written wins.
    long long p3 = 0, p4 = 0, nRepeat = 1, nEvery = 0, dx = 0, dy = 0;
    for (size_t i = 4; i < w.size(); i += 2) {
        const std::string& k = w[i];
        long long v = 0;
        if (i + 1 >= w.size()) {
            return Fail(nLine, "\"" + k + "\" needs a value");
        }
        const std::string& s = w[i + 1];
        if (k == "item") {
            static const std::map<std::string, int> ITEMS = {{"sakura", 0}, {"drink", 1}, {"heart", 2}};
            if (!ITEMS.count(s)) {
                return Fail(nLine, "a Kuma item is sakura, drink or heart");
            }
            p3 = ITEMS.at(s);
        } else if (k == "side") {
            if (s != "left" && s != "right") {
                return Fail(nLine, "a side is left or right");
            }
            p3 = s == "left" ? 0 : 1;
        } else if (k == "every") {
            if (!ParseTime(s, nEvery)) {
                return Fail(nLine, "a time is frames or minutes:seconds on a whole frame (60 a second)");
            }
        } else if (!Int(w, i + 1, nLine, v)) {
            return false;
        } else if (k == "path") {
            (nKind == 4 ? p4 : p3) = v;
        } else if (k == "look") {
            p4 = v;
        } else if (k == "value" || k == "dir" || k == "orb") {
            p3 = v;
        } else if (k == "repeat") {
            nRepeat = v;
        } else if (k == "dx") {
            dx = v;
        } else if (k == "dy") {
            dy = v;
        } else {
            return Fail(nLine, "unknown spawn option \"" + k + "\"");
        }
    }
    if (nRepeat < 1 || nRepeat > 64 || (nRepeat > 1 && nEvery < 0)) {
        return Fail(nLine, "repeat is 1-64");
    }
    if (pKind) {
        vecKinds.push_back(pKind->pszName);
    }
    // Each repeat shifts time and position by one more step: at 100, "repeat 3 every 30 dx 40"
    // gives times 100, 130 and 160 at x, x + 40 and x + 80.
    for (long long r = 0; r < nRepeat; ++r) {
        vecOut.push_back(
            {Make(nTime + r * nEvery, STAGE_EVENT_SPAWN,
                  {(int32_t)nKind, (int32_t)(x + r * dx), (int32_t)(y + r * dy), (int32_t)p3, (int32_t)p4}),
             nLine});
    }
    return true;
}

// The checks on the whole table, in time order.
class CStageChecker {
public:
    CStageChecker(const std::string& strFile, int nStage, SourceError& error)
        : strFile(strFile), load(StageLoadOf(nStage)), nStage(nStage), error(error)
    {
    }
    bool Check(const std::vector<Pending>& vecTable);

private:
    bool Fail(int nLine, const std::string& strRule)
    {
        error = {strFile, nLine, strRule};
        return false;
    }
    // Slots from 66 up are loaded as far as nTileCount reaches. Slots 63-65 read the flags
    // backwards: 65 is anLayers[0] and 63 is anLayers[2].
    bool SlotLoaded(int32_t nSlot) const
    {
        if (nSlot >= 66 && nSlot < 66 + load.nTileCount) {
            return true;
        }
        return nSlot >= 63 && nSlot <= 65 && load.anLayers[65 - nSlot] != 0;
    }
    bool CheckSpawn(const Pending& p, const std::vector<Pending>& vecTable);
    float Layer0SpeedAt(const std::vector<Pending>& vecTable, DWORD nTime) const;

    std::string strFile;
    const StageLoad& load;
    int nStage;
    SourceError& error;
    DWORD nEndTime = 0;
};

// Gives the last layer 0 speed set at or before nTime, or 1 if there is none. The early break
// relies on the time order, and of several changes in one frame the last counts.
float CStageChecker::Layer0SpeedAt(const std::vector<Pending>& vecTable, DWORD nTime) const
{
    float fSpeed = 1.0f;
    for (const Pending& p : vecTable) {
        if (p.rec.nTime > nTime) {
            break;
        }
        if (p.rec.nType == STAGE_EVENT_BG_SPEED && p.rec.anParam[0] == 0) {
            fSpeed = BitsFloat(p.rec.anParam[5]);
        }
    }
    return fSpeed;
}

bool CStageChecker::CheckSpawn(const Pending& p, const std::vector<Pending>& vecTable)
{
    const int32_t* a = p.rec.anParam;
    // What passes here must have a row in SpawnKinds, because the lookup below is dereferenced
    // without a test. Numbers 1-28 except 22 do; removing a row means refusing its number here.
    if (a[0] == 22 || a[0] == 29 || a[0] == 30 || a[0] < 1 || a[0] > 30) {
        return Fail(p.nLine, "spawn kind " + std::to_string(a[0]) + " is not one our stages spawn");
    }
    const SpawnKind& kind = *FindSpawnKind(a[0]);
    const float h = kind.nSize / 2.0f;
    if (a[1] < -h || a[1] >= FIELD + h || a[2] < -h || a[2] >= FIELD + h) {
        return Fail(p.nLine, "spawn position outside the kill bounds: the enemy would die on its first move");
    }
    // The allowed range of parameters 3 and 4 depends on the kind, so it is tested by kind number.
    // Path starts are tested further down, against the size of the route table.
    switch (kind.nKind) {
    case 2:
    case 5:
        if (a[3] != 0 && a[3] != 1) {
            return Fail(p.nLine, "value outside its table (0 or 1)");
        }
        break;
    case 4:
        if (a[3] < 0 || a[3] > 2) {
            return Fail(p.nLine, "Kuma's item is 0-2");
        }
        break;
    case 11:
        if (a[3] < 0 || a[3] > 7) {
            return Fail(p.nLine, "Applepie's direction is 0-7");
        }
        break;
    case 12:
        if (a[4] != 0 && a[4] != 1) {
            return Fail(p.nLine, "Tovek's look is 0 or 1");
        }
        break;
    case 18:
        if (a[3] != 0 && a[3] != 1) {
            return Fail(p.nLine, "Takokurage's value is 0 or 1");
        }
        break;
    default:
        break;
    }
    int nFrames = 0;
    if (kind.eMotion == MOTION_WAYPOINTS) {
        // Kuma's item takes parameter 3, so its path start is in parameter 4; the other route
        // followers have theirs in 3.
        const int nStart = kind.nKind == 4 ? a[4] : a[3];
        // A MOTION_WAYPOINTS kind must name a route that MakeTables builds, since pTable is used
        // without a test.
        const WaypointTable* pTable = FindWaypointTable(kind.pszRoute);
        if (nStart < 0 || nStart >= (int)pTable->vecPoints.size()) {
            return Fail(p.nLine, "path start beyond the class's table");
        }
        nFrames = FramesToLeaveByRoute(kind, (float)a[1], (float)a[2], nStart, ROUTE_LIMIT_FRAMES);
    } else if (kind.eMotion == MOTION_JELLY) {
        // Both of its routes end 520 below the spawn point.
        nFrames = a[2] + 520 >= FIELD + h ? 600 : -1;
    } else if (kind.eMotion == MOTION_FALL) {
        // Sinking 1 unit a frame, a 48-unit enemy from y = -24 needs 504 + 24 = 528 frames.
        nFrames = (int)std::ceil(FIELD + h - a[2]);
    } else if (kind.eMotion == MOTION_DRIFT) {
        // Ground enemies move with layer 0; the boss pauses only give them longer.
        float y = (float)a[2];
        nFrames = -1;
        // Steps frame by frame because the speed may change on the way; t is stage time and n
        // counts up to the limit. At speed 1 a 64-unit enemy from y = -32 reaches 512 after 544
        // frames, while a speed of 0 leaves it in place and gives -1.
        for (DWORD t = p.rec.nTime, n = 1; n <= (DWORD)ROUTE_LIMIT_FRAMES; ++t, ++n) {
            y += Layer0SpeedAt(vecTable, t);
            if (y >= FIELD + h || y < -h) {
                nFrames = (int)n;
                break;
            }
        }
    } else {
        // No leaving time is worked out for MOTION_STATES and MOTION_BOSS, so the END test below
        // does not apply to them.
        return true;
    }
    if (nFrames < 0) {
        return Fail(p.nLine, "the " + std::string(kind.pszName) + " has not left the field after 40 s");
    }
    // The enemy must be gone before END, not in the same frame: spawned at 1000 and gone after 528
    // frames, it needs an END at 1529 or later.
    if (p.rec.nTime + (DWORD)nFrames >= nEndTime) {
        return Fail(p.nLine, "the " + std::string(kind.pszName) + " would still be on the field at END");
    }
    return true;
}

// The first loop makes sure that times do not fall and that END can stand only in last place. The
// second replays the table, tracking layer modes, layer 0 and the last boss, so a record is judged
// against the state at its point.
bool CStageChecker::Check(const std::vector<Pending>& vecTable)
{
    for (size_t i = 0; i + 1 < vecTable.size(); ++i) {
        if (vecTable[i].rec.nType == STAGE_EVENT_END) {
            return Fail(vecTable[i + 1].nLine, "records after END are never run");
        }
        if (vecTable[i + 1].rec.nTime < vecTable[i].rec.nTime) {
            return Fail(vecTable[i + 1].nLine, "times go back");
        }
    }
    if (vecTable.empty() || vecTable.back().rec.nType != STAGE_EVENT_END) {
        return Fail(vecTable.empty() ? 1 : vecTable.back().nLine, "the last record must be END");
    }
    // Set before the second loop, because CheckSpawn compares leaving times with it.
    nEndTime = vecTable.back().rec.nTime;
    bool abModeSet[4] = {false, false, false, false};
    bool bLayer0Shown = false;
    float fLayer0Speed = 1.0f;
    long long nBossTime = -1;
    for (const Pending& p : vecTable) {
        const StageEventRecord& r = p.rec;
        const int32_t* a = r.anParam;
        const bool bLayerEvent = r.nType == STAGE_EVENT_BG_SPEED || r.nType == STAGE_EVENT_BG_COLOR ||
                                 (r.nType >= STAGE_EVENT_BG_TILE && r.nType <= STAGE_EVENT_BG_ORDER);
        // caption_type can write any record type with any parameters, so the parser's own layer
        // check does not cover everything, and the cases below index abModeSet with this number.
        // The unsigned cast turns negatives into large values, which fail too.
        if (bLayerEvent && (uint32_t)a[0] > 3) {
            return Fail(p.nLine, "layers are 0-3");
        }
        const bool bBoss =
            r.nType == STAGE_EVENT_SPAWN && FindSpawnKind(a[0]) && FindSpawnKind(a[0])->eMotion == MOTION_BOSS;
        // In a sorted table this catches records that follow the boss within its own frame. Later
        // records pass, even another boss, whose time then becomes the new reference.
        if (nBossTime >= 0 && (long long)r.nTime <= nBossTime) {
            return Fail(p.nLine, bBoss
                                     ? "a boss spawn while another boss can live"
                                     : "a record not later than the boss spawn runs in its frame, not after the fight");
        }
        switch (r.nType) {
        case STAGE_EVENT_SPAWN:
            if (!CheckSpawn(p, vecTable)) {
                return false;
            }
            break;
        case STAGE_EVENT_BG_SPEED: {
            const float f = BitsFloat(a[5]);
            if (!std::isfinite(f)) {
                return Fail(p.nLine, "a non-finite layer speed");
            }
            if (a[0] == 0) {
                fLayer0Speed = f;
            }
            break;
        }
        case STAGE_EVENT_BG_VISIBLE:
            // Hiding needs no mode but showing does, and since records of one frame keep their
            // written order, the mode has to be written first.
            if (a[1] != 0 && !abModeSet[a[0]]) {
                return Fail(p.nLine, "a layer shown before its mode (queue or fixed texture) is set");
            }
            if (a[0] == 0) {
                bLayer0Shown = a[1] != 0;
            }
            break;
        case STAGE_EVENT_BG_FIXED_TEXTURE:
            abModeSet[a[0]] = true;
            if (a[1] != 0 && !SlotLoaded(a[2])) {
                return Fail(p.nLine, "slot " + std::to_string(a[2]) + " is not a background this stage loads");
            }
            break;
        case STAGE_EVENT_BG_TILE:
            if (!SlotLoaded(a[1])) {
                return Fail(p.nLine, "slot " + std::to_string(a[1]) + " is not a background this stage loads");
            }
            break;
        case STAGE_EVENT_BG_COLOR:
            if (((uint32_t)a[1] >> 24) != 0) {
                return Fail(p.nLine, "a layer colour is RGB: its top byte is OR-ed with the alpha");
            }
            break;
        case STAGE_EVENT_FADE:
        case STAGE_EVENT_FADE2:
            if (a[2] <= 0) {
                return Fail(p.nLine, "fade frames must be above 0");
            }
            break;
        case STAGE_EVENT_MUSIC:
            if (a[1] < 0 || a[1] > 2) {
                return Fail(p.nLine, "music channels are 0-2");
            }
            break;
        case STAGE_EVENT_STAGE1:
        case STAGE_EVENT_STAGE2:
        case STAGE_EVENT_STAGE3:
        case STAGE_EVENT_STAGE4:
        case STAGE_EVENT_STAGE5:
        case STAGE_EVENT_EXTRA_STAGE:
            // Can differ only when caption_type chose the type, since caption itself uses this
            // table.
            if ((int)r.nType != CAPTION_TYPES[nStage - 1]) {
                return Fail(p.nLine, "another stage's caption");
            }
            break;
        default:
            break;
        }
        // Set after the time test above, or the boss would be refused by its own record. The layer
        // 0 test that follows covers this record too, so layer 0 must already be shown and moving
        // when the boss appears.
        if (bBoss) {
            nBossTime = r.nTime;
        }
        // The clock restarts only when layer 0 turns a tile, and a step above 32 can skip it.
        if (nBossTime >= 0 && (!bLayer0Shown || !(fLayer0Speed > 0 && fLayer0Speed <= MAX_LAYER0_SPEED))) {
            return Fail(p.nLine, "layer 0 must stay shown at a speed above 0 and at most 32 from a boss spawn on");
        }
    }
    return true;
}

} // namespace

// Clamps, so 0 gives stage 1 and 9 gives stage 6 instead of reading outside the table.
const StageLoad& StageLoadOf(int nStage) { return STAGE_LOADS[std::clamp(nStage, 1, 6) - 1]; }

// The sort must be stable: records of one frame keep their written order, which leaves a queue's
// mode record before its tiles and a boss after its set-up. A spawn at 100 repeated every 30 puts
// records at 130 and 160 around a line at 150.
bool CompileStage(const std::string& strFile, const std::string& strText, int nStage, CompiledStage& stage,
                  SourceError& error)
{
    if (nStage < 1 || nStage > 6) {
        error = {strFile, 0, "stages are 1-6"};
        return false;
    }
    std::vector<Pending> vecTable;
    CStageParser parser(strFile, nStage, error);
    // Parse appends to vecSpawnedKinds, so BuildStages and ReadFirstAppearances start each stage
    // with a fresh CompiledStage.
    if (!parser.Parse(strText, vecTable, stage.vecSpawnedKinds)) {
        return false;
    }
    // Repeated spawns interleave with the lines after them.
    std::stable_sort(vecTable.begin(), vecTable.end(),
                     [](const Pending& a, const Pending& b) { return a.rec.nTime < b.rec.nTime; });
    CStageChecker checker(strFile, nStage, error);
    if (!checker.Check(vecTable)) {
        return false;
    }
    // Reached only after the checks passed, so a failed compile leaves earlier records in place.
    // The two lists run in parallel: vecLines[i] is the source line of vecRecords[i].
    stage.vecRecords.clear();
    stage.vecLines.clear();
    for (const Pending& p : vecTable) {
        stage.vecRecords.push_back(p.rec);
        stage.vecLines.push_back(p.nLine);
    }
    return true;
}

int StageNumberOfFile(const std::string& strFile)
{
    const std::string strName = std::filesystem::path(strFile).filename().string();
    if (strName.size() == 10 && strName.compare(0, 5, "stage") == 0 && strName.compare(6, 4, ".txt") == 0 &&
        strName[5] >= '1' && strName[5] <= '6') {
        return strName[5] - '0';
    }
    return 0;
}

static bool CompileStageFile(const std::string& strStageDir, int n, CompiledStage& stage, std::string& strError)
{
    const std::string strFile = strStageDir + "/stage" + std::to_string(n) + ".txt";
    std::string strText;
    if (!ReadTextFile(strFile, strText)) {
        strError = strFile + ": cannot be read";
        return false;
    }
    SourceError error;
    if (!CompileStage(strFile, strText, n, stage, error)) {
        strError = error.Text();
        return false;
    }
    return true;
}

// Writes a stage as soon as it compiles, so a fault in stage 4 leaves the tables of 1-3 already
// replaced.
bool BuildStages(const std::string& strStageDir, const std::string& strDataDir)
{
    for (int n = 1; n <= 6; ++n) {
        CompiledStage stage;
        std::string strError;
        if (!CompileStageFile(strStageDir, n, stage, strError)) {
            std::fprintf(stderr, "content: %s\n", strError.c_str());
            return false;
        }
        std::vector<uint8_t> vecBytes;
        for (const StageEventRecord& rec : stage.vecRecords) {
            PutU32(vecBytes, rec.nTime);
            PutU32(vecBytes, rec.nType);
            for (int32_t p : rec.anParam) {
                PutU32(vecBytes, (uint32_t)p);
            }
        }
        if (!WriteFileBytes(strDataDir + "/eventtable" + std::to_string(n) + ".bin", vecBytes)) {
            return false;
        }
    }
    return true;
}

// Goes through the stages in rising order, so a kind is paired with the lowest stage that noted
// it. Pairs are appended to vecFirst as they are found, and a stage that does not compile ends the
// pass with false.
bool ReadFirstAppearances(const std::string& strStageDir, std::vector<std::pair<std::string, int>>& vecFirst,
                          std::string& strError)
{
    std::set<std::string> setSeen;
    for (int n = 1; n <= 6; ++n) {
        CompiledStage stage;
        if (!CompileStageFile(strStageDir, n, stage, strError)) {
            return false;
        }
        for (const std::string& strKind : stage.vecSpawnedKinds) {
            if (setSeen.insert(strKind).second) {
                vecFirst.push_back({strKind, n});
            }
        }
    }
    return true;
}

} // namespace content
