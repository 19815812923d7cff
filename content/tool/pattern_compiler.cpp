/*
 * Turns pattern text into fixed-size binary packs of fire records. BuildPatterns first works out
 * the stage in which each pattern file's shooter appears, then runs a fresh CPatternParser over
 * every source in sorted order, all of them filling one shared map of packs. The parser keeps the
 * open table and pack between lines, and a record enters its pack only after its modes, ranges and
 * fairness rules pass. Output files are written only after every source has parsed, so a mistake
 * in a source leaves the data directory as it was.
 */
#include "content/tool/pattern_compiler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "content/tool/file_util.h"
#include "content/tool/spawn_kinds.h"
#include "content/tool/stage_compiler.h"

namespace content {

namespace {

// These eight tables have four packs each, with files numbered from 1. The names ostro_bboss and
// bossscript are left out because they break one of those rules; IsTable accepts them separately.
const std::vector<std::string> BOSS_TABLES = {"pirrow_sboss",   "pirrow_bboss",   "breska_sboss",  "breska_bboss",
                                              "corvelle_sboss", "corvelle_bboss", "ellowin_bboss", "dawsel_bboss"};

// Drawn width of each bullet type, for the gap between neighbours of a fan.
const float BULLET_WIDTH[FIREINFO_BULLET_TYPE_COUNT] = {12, 16, 4, 24, 8, 32, 24};
// Distance from the shooter at which CheckRecord measures the gap between two ways of a fan.
const float FAN_GAP_RADIUS = 200.0f;
// Free space required between the edges of neighbouring bullets, after the drawn width is taken
// off.
const float FAN_MIN_GAP = 20.0f;
const uint32_t ENEMY_MIN_START = 30;
// Also the starting value of maxy for every record, bosses included, so a record that leaves the
// key out stops firing at 320.
const uint32_t ENEMY_MAX_Y = 320;

// The file a pack of a table fills.
std::string TableFile(const std::string& strTable, long long nPack)
{
    // File numbers differ from pack numbers except here: pack 0 of pirrow_bboss is
    // "pirrow_bboss1", while pack 0 of bossscript is "bossscript_0".
    if (strTable == "bossscript") {
        return "bossscript_" + std::to_string(nPack);
    }
    return strTable + std::to_string(nPack + 1);
}

int TablePackCount(const std::string& strTable) { return strTable == "ostro_bboss" ? 3 : 4; }

bool IsTable(const std::string& s)
{
    for (const std::string& t : BOSS_TABLES) {
        if (s == t) {
            return true;
        }
    }
    return s == "ostro_bboss" || s == "bossscript";
}

// The pack names a kind's shooters use, boss tables expanded to their files.
std::vector<std::string> FilesOfPacks(const std::string& strPacks)
{
    std::vector<std::string> vecFiles;
    // A kind's pack string goes through the same splitter as the sources, so its names are
    // separated in the same way.
    for (const SourceLine& line : ReadSourceLines(strPacks)) {
        for (const std::string& w : line.vecWords) {
            if (IsTable(w)) {
                for (int k = 0; k < TablePackCount(w); ++k) {
                    vecFiles.push_back(TableFile(w, k));
                }
            } else {
                vecFiles.push_back(w);
            }
        }
    }
    return vecFiles;
}

// Angles are stored as 65536 units to a full turn. "90deg" becomes 90 * 65536 / 360 = 16384, and a
// plain integer is taken as units already. Nothing is wrapped here, because angle and curve wrap
// while spread and step need the value as written.
bool ParseAngle(const std::string& s, long long& n)
{
    if (s.size() > 3 && s.compare(s.size() - 3, 3, "deg") == 0) {
        float f = 0;
        if (!ParseFloat(s.substr(0, s.size() - 3), f)) {
            return false;
        }
        n = std::llround(f * 65536.0 / 360.0);
        return true;
    }
    return ParseInt(s, n);
}

// Parses one source. The maps and the error are references owned by the caller, so they must
// outlive the parser; sharing mapPacks between sources is what lets OpenPack catch a pack defined
// in two of them.
class CPatternParser {
public:
    CPatternParser(const std::string& strFile, const std::map<std::string, int>& mapStages,
                   std::map<std::string, FireInfoPack>& mapPacks, SourceError& error)
        : strFile(strFile), mapStages(mapStages), mapPacks(mapPacks), error(error)
    {
    }
    bool Parse(const std::string& strText);

private:
    // Returns false every time, so a check can record its rule and leave in one return statement.
    bool Fail(int nLine, const std::string& strRule)
    {
        error = {strFile, nLine, strRule};
        return false;
    }
    bool Record(const SourceLine& line);
    bool CheckRecord(const FireInfo& r, int nLine);
    // Makes strName the pack that the following records go into. The name must be on the game's
    // list and must not have been opened before, in this source or an earlier one.
    bool OpenPack(const std::string& strName, int nLine)
    {
        const std::vector<std::string>& names = PatternFileNames();
        if (std::find(names.begin(), names.end(), strName) == names.end()) {
            return Fail(nLine, "\"" + strName + "\" is not one of the game's pattern files");
        }
        if (mapPacks.count(strName)) {
            return Fail(nLine, "\"" + strName + "\" is defined twice");
        }
        mapPacks[strName] = FireInfoPack{};
        // The pack is later written out byte for byte, so any padding has to be zero as well as
        // the fields.
        std::memset(&mapPacks[strName], 0, sizeof(FireInfoPack));
        strPack = strName;
        return true;
    }

    std::string strFile;
    const std::map<std::string, int>& mapStages;
    std::map<std::string, FireInfoPack>& mapPacks;
    SourceError& error;
    // An empty strTable means pack lines name files directly; an empty strPack means a record has
    // nowhere to go and is refused.
    std::string strTable, strPack;
};

bool CPatternParser::Parse(const std::string& strText)
{
    for (const SourceLine& line : ReadSourceLines(strText)) {
        const std::vector<std::string>& w = line.vecWords;
        // The first word is read without a check, so this loop depends on ReadSourceLines
        // returning only lines that have words.
        if (w[0] == "table") {
            if (w.size() != 2 || !IsTable(w[1])) {
                return Fail(line.nLine, "\"table\" names a boss table");
            }
            strTable = w[1];
            // Without this, a record written straight after a table line would land in the pack
            // opened before it.
            strPack.clear();
        } else if (w[0] == "pack") {
            long long n = 0;
            if (w.size() != 2) {
                return Fail(line.nLine, "\"pack <name>\", or \"pack 0\"-\"pack 3\" in a table");
            }
            // Inside a table a number picks a pack, and any other word ends the table and names a
            // file. After "table ostro_bboss", "pack 2" opens ostro_bboss3, "pack 3" is refused
            // and "pack apollo" leaves the table.
            if (!strTable.empty() && ParseInt(w[1], n)) {
                if (n < 0 || n >= TablePackCount(strTable)) {
                    return Fail(line.nLine, "the " + strTable + " table has packs 0-" +
                                                std::to_string(TablePackCount(strTable) - 1));
                }
                if (!OpenPack(TableFile(strTable, n), line.nLine)) {
                    return false;
                }
            } else {
                strTable.clear();
                if (!OpenPack(w[1], line.nLine)) {
                    return false;
                }
            }
        } else if (w[0] == "record") {
            if (!Record(line)) {
                return false;
            }
        } else {
            return Fail(line.nLine, "expected table, pack or record");
        }
    }
    return true;
}

// Builds the record in a local, applies the keys in written order, then the mode, then
// CheckRecord, and stores it last, so a refused line does not touch the pack. A later line with
// the same number replaces the record.
bool CPatternParser::Record(const SourceLine& line)
{
    const std::vector<std::string>& w = line.vecWords;
    long long nIndex = -1;
    if (strPack.empty()) {
        return Fail(line.nLine, "a record belongs to a pack");
    }
    // The tests run left to right: the word count guards w[1], and the colon must be there before
    // it is cut off. "3:" gives index 3.
    if (w.size() < 3 || w[1].back() != ':' || !ParseInt(w[1].substr(0, w[1].size() - 1), nIndex) || nIndex < 0 ||
        nIndex >= FIREINFO_PACK_RECORDS) {
        return Fail(line.nLine, "\"record N:\" with N 0-7");
    }
    FireInfo r;
    std::memset(&r, 0, sizeof(r));
    // Keys left out stay at zero; maxy cannot, because CheckRecord refuses a maxy of 0.
    r.nMaxY = ENEMY_MAX_Y;
    r.nSpread = 0;
    const std::string& strMode = w[2];
    if (strMode != "aim" && strMode != "spin" && strMode != "fixed") {
        return Fail(line.nLine, "a record is aim, spin or fixed");
    }
    long long nStep = 0;
    for (size_t i = 3; i < w.size(); ++i) {
        const size_t nEq = w[i].find('=');
        if (nEq == std::string::npos) {
            return Fail(line.nLine, "expected key=value, got \"" + w[i] + "\"");
        }
        const std::string k = w[i].substr(0, nEq), v = w[i].substr(nEq + 1);
        long long n = 0;
        float f = 0;
        const bool bFloatKey = k == "speed" || k == "pershot" || k == "perway";
        const bool bAngleKey = k == "angle" || k == "spread" || k == "curve" || k == "step";
        // The value is parsed before the key is known to exist, so an unknown key with a bad value
        // is reported for its value.
        if (bFloatKey) {
            if (!ParseFloat(v, f)) {
                return Fail(line.nLine, "non-finite or unreadable speed \"" + v + "\"");
            }
        } else if (!(bAngleKey ? ParseAngle(v, n) : ParseInt(v, n))) {
            return Fail(line.nLine, "unreadable value \"" + v + "\"");
        }
        // Both lambdas capture n by reference and read it when called, so they see an angle after
        // it has been wrapped.
        auto u16 = [&](uint16_t& field) {
            if (n < 0 || n > 65535) {
                return Fail(line.nLine, k + " is 0-65535");
            }
            field = (uint16_t)n;
            return true;
        };
        auto u32 = [&](uint32_t& field) {
            if (n < 0 || n > UINT32_MAX) {
                return Fail(line.nLine, k + " out of range");
            }
            field = (uint32_t)n;
            return true;
        };
        bool bOk = true;
        if (k == "type") {
            if (n < 0 || n >= FIREINFO_BULLET_TYPE_COUNT) {
                return Fail(line.nLine, "bullet types are 0-6");
            }
            r.nBulletType = (uint16_t)n;
        } else if (k == "start") {
            bOk = u32(r.nStartFrame);
        } else if (k == "period") {
            bOk = u16(r.nPeriod);
        } else if (k == "interval") {
            bOk = u16(r.nInterval);
        } else if (k == "shots") {
            bOk = u16(r.nShotCount);
        } else if (k == "ways") {
            bOk = u16(r.nWays);
        } else if (k == "spread") {
            // Spread is not wrapped: a negative one, or 360deg (65536), fails the 16-bit range.
            bOk = u16(r.nSpread);
        } else if (k == "angle") {
            // The remainder keeps the sign of n in C++, hence the second step: -90deg is -16384,
            // plus 65536 gives 49152.
            n = ((n % 65536) + 65536) % 65536;
            bOk = u16(r.nAngle);
        } else if (k == "curve") {
            n = ((n % 65536) + 65536) % 65536;
            bOk = u16(r.nAngularVelocity);
        } else if (k == "every") {
            bOk = u32(r.nRotateInterval);
        } else if (k == "step") {
            // Kept signed and apart from the record until the mode is known, since only a spin
            // uses it.
            nStep = n;
        } else if (k == "miny") {
            bOk = u32(r.nMinY);
        } else if (k == "maxy") {
            bOk = u32(r.nMaxY);
        } else if (k == "dx" || k == "dy") {
            if (n < INT32_MIN || n > INT32_MAX) {
                return Fail(line.nLine, k + " out of range");
            }
            (k == "dx" ? r.nOffsetX : r.nOffsetY) = (int32_t)n;
        } else if (k == "speed") {
            r.fSpeed = f;
        } else if (k == "pershot") {
            r.fSpeedPerShot = f;
        } else if (k == "perway") {
            r.fSpeedPerWay = f;
        } else {
            return Fail(line.nLine, "unknown key \"" + k + "\"");
        }
        if (!bOk) {
            return false;
        }
    }
    // The mode decides both rotate fields: interval 0 with step 1 is aim, interval 0 with step 0
    // is fixed, and a spin has both above 0. An every or step given with aim or fixed is dropped.
    if (strMode == "aim") {
        r.nRotateInterval = 0;
        r.nRotateStep = 1;
    } else if (strMode == "spin") {
        if (r.nRotateInterval == 0 || nStep == 0 || nStep < -65535 || nStep > 65535) {
            return Fail(line.nLine, "a spin needs every=frames and a non-zero step");
        }
        // The sign moves into bRotateAdd and the size into 16 bits: step=-400 stores 0 and 400.
        // The range test above keeps the cast from losing anything.
        r.bRotateAdd = nStep > 0 ? 1 : 0;
        r.nRotateStep = (uint16_t)std::llabs(nStep);
    } else {
        r.nRotateInterval = 0;
        r.nRotateStep = 0;
    }
    if (!CheckRecord(r, line.nLine)) {
        return false;
    }
    mapPacks[strPack][(size_t)nIndex] = r;
    return true;
}

// Tests a finished record against the open pack and stops at the first broken rule. The order
// matters: the speed and gap sums come after the tests that make period, interval and ways
// non-zero. The bullet type must already be in range, as it indexes BULLET_WIDTH.
bool CPatternParser::CheckRecord(const FireInfo& r, int nLine)
{
    if (r.nMaxY == 0 || r.nMaxY < r.nMinY) {
        return Fail(nLine, "maxy is 0 or below miny: the record never fires");
    }
    if (r.nPeriod < 2 && r.nInterval >= 2) {
        return Fail(nLine, "period below 2 with interval 2 or more never fires");
    }
    // With period=90 and interval=30, two shots need 60 frames and pass, while four need 120 and
    // fail. Interval 1 is exempt because its shots are counted by the period. The cast keeps the
    // product unsigned, where 65535 * 65535 still fits.
    if (r.nInterval != 1 && (uint32_t)r.nShotCount * r.nInterval > r.nPeriod) {
        return Fail(nLine, "shots x interval is longer than the period");
    }
    if ((long long)(r.nWays > 0 ? r.nWays - 1 : 0) * r.nSpread > INT_MAX) {
        return Fail(nLine, "(ways - 1) x spread is beyond the int range");
    }
    if (r.nPeriod == 0 || r.nInterval == 0 || r.nWays == 0) {
        return Fail(nLine, "a record that is written must fire (period, interval and ways above 0)");
    }
    // Every bullet's speed, from the first shot's first way to the last shot's last way.
    const int nShots = r.nInterval == 1 ? r.nPeriod : std::max<int>(1, r.nShotCount);
    float fLow = INFINITY, fHigh = -INFINITY;
    // Speed is linear in both way and shot, so its extremes lie at the four corners. With speed=2,
    // perway=0.5, pershot=-0.25, 3 ways and 3 shots, the corners are 2, 3, 1.5 and 2.5, giving a
    // range of 1.5 to 3.
    for (int k : {0, nShots - 1}) {
        for (int w : {0, r.nWays - 1}) {
            const float v = w * r.fSpeedPerWay + k * r.fSpeedPerShot + r.fSpeed;
            fLow = std::min(fLow, v);
            fHigh = std::max(fHigh, v);
        }
    }
    if (!std::isfinite(fLow) || !std::isfinite(fHigh) || fLow <= 0) {
        return Fail(nLine, "every bullet's speed must be finite and above 0");
    }
    // The gap is the arc between two ways at the set radius, less the bullet's width. A spread of
    // 10deg is 1820 units, an arc of about 34.9: type 2 (width 4) leaves 30.9 and passes, type 1
    // (width 16) leaves 18.9 and fails. A single way has no neighbour.
    if (r.nWays >= 2) {
        const float fGap = r.nSpread * FAN_GAP_RADIUS * 2.0f * (float)M_PI / 65536.0f - BULLET_WIDTH[r.nBulletType];
        if (fGap < FAN_MIN_GAP) {
            return Fail(nLine, "the fan's neighbours are less than 20 units apart 200 units out");
        }
    }
    const SpawnKind* pKind = nullptr;
    // The enemy limits below apply only when a stage enemy's whole pack string equals the open
    // pack's name.
    for (const SpawnKind& kind : SpawnKinds()) {
        if (kind.bStageEnemy && strPack == kind.pszPacks) {
            pKind = &kind;
        }
    }
    if (pKind) {
        if (r.nStartFrame < ENEMY_MIN_START) {
            return Fail(nLine, "an enemy's record starts before frame 30 (point-blank fire)");
        }
        // Book fires only after its latch, set when it is level with the player, so its
        // window reaches down to where the player flies.
        if (r.nMaxY > ENEMY_MAX_Y && pKind->nKind != 6) {
            return Fail(nLine, "an enemy's record fires below y 320 (point-blank fire)");
        }
    }
    auto it = mapStages.find(strPack);
    // A file missing from the map, or one with stage 0, has no budget to meet.
    if (it != mapStages.end() && it->second > 0) {
        const SpeedBudget budget = StageSpeedBudget(it->second);
        // The small tolerance lets a speed that sits on the limit pass despite rounding in the
        // sums above.
        if (fLow < budget.fMin - 1e-4f || fHigh > budget.fMax + 1e-4f) {
            char szRule[160];
            std::snprintf(szRule, sizeof(szRule), "speeds %.2f-%.2f are outside stage %d's budget %.1f-%.1f", fLow,
                          fHigh, it->second, budget.fMin, budget.fMax);
            return Fail(nLine, szRule);
        }
    }
    return true;
}

} // namespace

// Built once, on the first call. The order is the order in which BuildPatterns writes files and
// reports missing ones, and OpenPack accepts no name outside the list.
const std::vector<std::string>& PatternFileNames()
{
    static const std::vector<std::string> NAMES = []() {
        std::vector<std::string> v = {"apollo",     "applepie",   "book",       "book2",      "tovek",
                                      "fruitpunch", "jerrybeans", "kakipi",     "kuma",       "pocky",
                                      "printer",    "pashel",     "sandwich",   "kestelpen",  "takokurage",
                                      "umiushi",    "itachoco",   "movetable2", "ostro_sboss"};
        for (int k = 0; k < 3; ++k) {
            v.push_back(TableFile("ostro_bboss", k));
        }
        v.push_back("ostro_bboss_ufo1");
        v.push_back("ostro_bboss_ufo2");
        // A vector of pairs and not a map, so the tables keep this order, each one's four packs
        // followed by its extra files.
        const std::vector<std::pair<std::string, std::vector<std::string>>> REST = {
            {"pirrow_sboss", {}},
            {"pirrow_bboss", {"pirrowoption", "nemra"}},
            {"breska_sboss", {"sbreskaoption", "sjinkle"}},
            {"breska_bboss", {"breskaoption", "jinkle"}},
            {"corvelle_sboss", {}},
            {"corvelle_bboss", {"corvelleoption"}},
            {"ellowin_bboss", {"ellowinoption"}},
            {"dawsel_bboss", {"dawseloption"}},
            {"bossscript", {}},
        };
        for (const auto& [strTable, vecAfter] : REST) {
            for (int k = 0; k < 4; ++k) {
                v.push_back(TableFile(strTable, k));
            }
            v.insert(v.end(), vecAfter.begin(), vecAfter.end());
        }
        return v;
    }();
    return NAMES;
}

// Stages outside 1-6 take the nearest end of the table: 0 gets stage 1's budget and 7 gets stage
// 6's.
SpeedBudget StageSpeedBudget(int nStage)
{
    static const SpeedBudget BUDGETS[6] = {{1.2f, 2.5f}, {1.2f, 3.0f}, {1.5f, 3.5f},
                                           {1.5f, 4.0f}, {2.0f, 4.5f}, {2.0f, 5.0f}};
    return BUDGETS[std::clamp(nStage, 1, 6) - 1];
}

// Kinds that FindSpawnKind does not know are passed over.
std::map<std::string, int> PatternStages(const std::vector<std::pair<std::string, int>>& vecFirstAppearances)
{
    std::map<std::string, int> mapStages;
    for (const auto& [strKind, nStage] : vecFirstAppearances) {
        const SpawnKind* pKind = FindSpawnKind(strKind);
        if (!pKind) {
            continue;
        }
        for (const std::string& strFile : FilesOfPacks(pKind->pszPacks)) {
            // The first entry wins when several kinds share a file, so the result depends on the
            // order of the input list.
            if (!mapStages.count(strFile)) {
                mapStages[strFile] = nStage;
            }
        }
    }
    return mapStages;
}

// After a failure mapPacks still holds what was parsed before the bad line, so the caller should
// discard it.
bool CompilePatterns(const std::string& strFile, const std::string& strText,
                     const std::map<std::string, int>& mapStages, std::map<std::string, FireInfoPack>& mapPacks,
                     SourceError& error)
{
    CPatternParser parser(strFile, mapStages, mapPacks, error);
    return parser.Parse(strText);
}

bool BuildPatterns(const std::string& strPatternDir, const std::string& strStageDir, const std::string& strDataDir)
{
    std::vector<std::pair<std::string, int>> vecFirst;
    std::string strError;
    if (!ReadFirstAppearances(strStageDir, vecFirst, strError)) {
        std::fprintf(stderr, "content: %s\n", strError.c_str());
        return false;
    }
    const std::map<std::string, int> mapStages = PatternStages(vecFirst);
    std::vector<std::string> vecSources;
    std::error_code ec;
    // With an error code passed in, a directory that cannot be opened gives no entries instead of
    // an exception, and the run then ends with every pattern file reported as undefined.
    for (const auto& entry : std::filesystem::directory_iterator(strPatternDir, ec)) {
        if (entry.path().extension() == ".txt") {
            vecSources.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified; sorting makes the first reported error the same on each run.
    std::sort(vecSources.begin(), vecSources.end());
    std::map<std::string, FireInfoPack> mapPacks;
    for (const std::string& strFile : vecSources) {
        std::string strText;
        SourceError error;
        // Reading comes first, so an empty rule afterwards means that the file could not be read.
        if (!ReadTextFile(strFile, strText) || !CompilePatterns(strFile, strText, mapStages, mapPacks, error)) {
            std::fprintf(stderr, "content: %s\n",
                         error.strRule.empty() ? (strFile + ": cannot be read").c_str() : error.Text().c_str());
            return false;
        }
    }
    bool bOk = true;
    for (const std::string& strName : PatternFileNames()) {
        auto it = mapPacks.find(strName);
        if (it == mapPacks.end()) {
            std::fprintf(stderr, "content: %s: no source defines the pattern file %s\n", strPatternDir.c_str(),
                         strName.c_str());
            bOk = false;
            // Carries on so that one run reports every missing name and still writes the rest.
            continue;
        }
        // The file is the pack's memory image, so a change to the layout of FireInfo changes the
        // file format.
        std::vector<uint8_t> vecBytes((const uint8_t*)&it->second, (const uint8_t*)&it->second + sizeof(FireInfoPack));
        // The write stands left of the && so that it still happens after an earlier failure.
        bOk = WriteFileBytes(strDataDir + "/" + strName + "_tool_bullet.bin", vecBytes) && bOk;
    }
    return bOk;
}

} // namespace content
