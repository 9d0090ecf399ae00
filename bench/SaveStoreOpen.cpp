// BM_SaveStoreOpen: the boot's opening of the save file, as the game opens it (ownership and full
// integrity check, WAL with synchronous=NORMAL, mark and tables). Argument 0: no file yet (a first
// start: the file is made and marked); 1: a save the game made and closed before (every later start).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/KeyValueStore.h"

namespace {

void BM_SaveStoreOpen(benchmark::State& state) {
    namespace fs = std::filesystem;
    const bool existing = state.range(0) == 1;
    const fs::path dir = fs::temp_directory_path() / ("polypod-bench-open-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "save.db").string();
    {
        engine::KeyValueStore store;
        store.Open(path);
        store.Save("PlayerInfo", R"({"Level":12})");
    }
    for (auto _ : state) {
        if (!existing) {
            state.PauseTiming();
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::remove(path + suffix);
            state.ResumeTiming();
        }
        engine::KeyValueStore store;
        if (!store.Open(path))
            state.SkipWithError("the store did not open");
        state.PauseTiming();
        store.Close();  // the close's checkpoint is not the boot's
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveStoreOpen)->Arg(0)->Arg(1)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
