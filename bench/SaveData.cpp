// BM_SaveData: one save of a full PlayerInfo (JSON encoding plus one committed SQLite transaction),
// the work the game does on every focus change, through the game's own store: the save file opened
// as the game opens it, WAL journal with synchronous=NORMAL (a commit appends to the log, no fsync;
// the log is synced at checkpoints). The label says "WAL" only when the log file is really there.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/storage/Storage.h"
#include "game/data/DataContral.h"

namespace {

void BM_SaveData(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("polypod-bench-save-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string savedPath = engine::Application::GetPersistentDataPath();
    engine::Application::SetPersistentDataPath(dir.string());
    game::DataContral::ResetForTests();

    game::PlayerInfo info;
    info.InitDefault();
    info.Level = 87;
    info.OfflineTime = 638500000000000000;
    game::WorldInfo& w = info.WorldInfos[0];
    w.Money = 123456.75f;
    w.Speed.Lv = 22;
    w.Num.Lv = 25;
    w.Width.Lv = 21;
    w.Speed.Rank = w.Num.Rank = w.Width.Rank = 4;
    w.SkinStates = {true, true, true, false, true, false, false, true, false};
    w.UnlockProgress = 0.6f;
    for (int i = 0; i < 24; ++i)
        info.HouseData["Zone_" + std::to_string(i)] = i * 37;
    for (int l = 5; l <= 85; l += 5)
        info.EventNum["Level" + std::to_string(l)] = true;

    for (auto _ : state) {
        ++info.WorldInfos[0].Speed.Lv;  // a different record each time, as in play
        game::DataContral::Save(info);
        info.WorldInfos[0].Speed.Lv = 22;
    }
    state.SetItemsProcessed(state.iterations());
    const bool wal = fs::exists(dir / "save.db-wal");
    state.SetLabel(wal ? "WAL, synchronous=NORMAL" : "no WAL log: not the game's journal mode");
    state.counters["bytes"] = static_cast<double>(info.ToJson().dump().size());

    game::DataContral::ResetForTests();
    engine::Application::SetPersistentDataPath(savedPath);
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveData)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
