// The event runner's share of a frame: a long table (layers, captions, music and plain
// enemies) in one call, and the busiest frame of each of the data set's tables. The
// stage's draws are measured with the entity passes in the draw benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "harness/world_rig.h"
#include "world/boss.h"
#include "world/game_bg.h"
#include "world/stage_event.h"

namespace {

WorldRigOptions BenchOptions()
{
    WorldRigOptions options;
    options.bDeviceLog = false;
    options.bRenderSound = false;
    return options;
}

// What a record's run leaves behind goes between the timed runs.
void ClearAfterRun(CWorldRig& rig)
{
    // Tile records push onto the layers' deques, which would otherwise grow with each iteration.
    for (int i = 0; i < 4; ++i) {
        rig.Layers()[i].dqTiles.clear();
    }
    rig.World()->pChildTask = nullptr;
    // Nothing here steps the task list, so tasks queued by a run would pile up as pending.
    rig.GetTasks()->lstPending.clear();
    CGameWorld* pWorld = rig.World();
    // The boss pointer is cleared before the enemies are swept, so it cannot outlive an enemy it
    // names.
    pWorld->pBoss = nullptr;
    pWorld->ehEnemy.KillAll();
    pWorld->ehEnemy.RemoveDead();
    pWorld->objectList.RemoveDead();
}

// Every record has time 0, so a single Run at time 0 finds the whole table due. Since 9 and 4
// share no factor, each record kind meets all four layers: kind 1 falls on i = 1, 10, 19 and 28,
// giving layers 1, 2, 3 and 0.
void BM_StageRunnerRecords(benchmark::State& state)
{
    CWorldRig rig(BenchOptions());
    std::vector<StageEventRecord> table;
    const DWORD nRecords = 10000;
    for (DWORD i = 0; i < nRecords; ++i) {
        const LONG nLayer = (LONG)(i % 4);
        switch (i % 9) {
        case 0:
            table.push_back({0, STAGE_EVENT_BG_SPEED, {nLayer, 0, 0, 0, 0, 0x3F800000}});
            break;
        case 1:
            table.push_back({0, STAGE_EVENT_BG_TILE, {nLayer, 66}});
            break;
        case 2:
            // 0xFF000000 exceeds the largest signed 32-bit value, so it needs the cast to avoid a
            // narrowing error inside the braces; 0xFFFFFF fits without one.
            table.push_back({0, STAGE_EVENT_BG_COLOR, {nLayer, 0xFFFFFF, (LONG)0xFF000000}});
            break;
        case 3:
            table.push_back({0, STAGE_EVENT_BG_BLEND, {nLayer, 1, 200}});
            break;
        case 4:
            table.push_back({0, STAGE_EVENT_BG_ORDER, {nLayer, 2}});
            break;
        case 5:
            table.push_back({0, STAGE_EVENT_MUSIC, {1, 0}});
            break;
        case 6:
            table.push_back({0, STAGE_EVENT_BG_VISIBLE, {nLayer, 1}});
            break;
        case 7:
            table.push_back({0, STAGE_EVENT_SPAWN, {SPAWN_APOLLO, 240, 100, (LONG)(i % 47)}});
            break;
        default:
            table.push_back({0, STAGE_EVENT_STAGE1, {0, 0}});
            break;
        }
    }
    table.push_back({0, STAGE_EVENT_END, {}});
    for (auto _ : state) {
        // A new cursor for each pass starts again at the first record.
        CStageEventCursor cursor;
        cursor.SetRecord(table.data(), (DWORD)table.size());
        cursor.Start();
        cursor.Run(0, rig.World(), rig.Layers(), rig.GetTasks());
        state.PauseTiming();
        ClearAfterRun(rig);
        state.ResumeTiming();
    }
    // A rate divides by the total time of all iterations, hence the multiplication by their
    // number; inverting it gives seconds per record. A pass of 2 ms over 10000 records shows as
    // 200 ns. The end record is not counted.
    state.counters["per record"] = benchmark::Counter((double)nRecords * (double)state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StageRunnerRecords)->Unit(benchmark::kMicrosecond);

// The frame of a data-set table in which the most records are due.
void BM_StageRunnerBusiestFrame(benchmark::State& state, int nTable)
{
    std::vector<StageEventRecord> table;
    const std::string strPath = "data/eventtable" + std::to_string(nTable) + ".bin";
    // The empty check also guards the dereference of busiest below, since max_element on an empty
    // map returns end().
    if (ReadStageEventTable(strPath.c_str(), table) != STAGE_EVENTS_OK || table.empty()) {
        state.SkipWithError(("cannot read " + strPath + " (run from the programs' folder)").c_str());
        return;
    }
    std::map<DWORD, DWORD> mapCount;
    for (const StageEventRecord& rec : table) {
        ++mapCount[rec.nTime];
    }
    // The map is ordered by time and max_element keeps the first maximum, so a tie goes to the
    // earliest frame: counts of 3 at 0, 5 at 120 and 5 at 300 select 120.
    auto busiest = std::max_element(mapCount.begin(), mapCount.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
    const DWORD nTime = busiest->first;
    // The scan relies on the table being in time order. It skips the earlier records so that they
    // are not run, and the cursor then gets only the remainder: with nFirst = 150 in a table of
    // 200, it receives 50 records.
    size_t nFirst = 0;
    while (nFirst < table.size() && table[nFirst].nTime < nTime) {
        ++nFirst;
    }
    CWorldRig rig(BenchOptions());
    for (auto _ : state) {
        CStageEventCursor cursor;
        cursor.SetRecord(table.data() + nFirst, (DWORD)(table.size() - nFirst));
        cursor.Start();
        cursor.Run(nTime, rig.World(), rig.Layers(), rig.GetTasks());
        // Cleanup is untimed but must happen on every pass, because the same rig is used again.
        state.PauseTiming();
        ClearAfterRun(rig);
        state.ResumeTiming();
    }
    state.counters["records"] = (double)busiest->second;
}
// The last argument becomes nTable and picks the file, here data/eventtable1.bin; table1 only
// labels the result.
BENCHMARK_CAPTURE(BM_StageRunnerBusiestFrame, table1, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageRunnerBusiestFrame, table2, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageRunnerBusiestFrame, table3, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageRunnerBusiestFrame, table4, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageRunnerBusiestFrame, table5, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageRunnerBusiestFrame, table6, 6)->Unit(benchmark::kMicrosecond);

} // namespace
