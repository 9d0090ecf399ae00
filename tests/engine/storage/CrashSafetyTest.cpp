// Kills a saving child process at random moments and checks the file after every kill.
// POLYPOD_CRASH_KILLS sets the number of kills (scripts/crashloop runs 10,000),
// POLYPOD_CRASH_SEED repeats a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/TempDir.h"

namespace engine::testing {
namespace {

// A record big enough to span several pages, with a check value over its whole body, so a torn
// or mixed write cannot pass as a complete one.
std::string Record(int64_t seq, const char* kind) {
    nlohmann::json r;
    r["seq"] = seq;
    r["kind"] = kind;
    nlohmann::json body = nlohmann::json::array();
    uint64_t check = 0;
    for (int i = 0; i < 600; ++i) {
        int64_t v = seq * 1000003 + i * 7919;
        body.push_back(v);
        check = check * 31 + static_cast<uint64_t>(v);
    }
    r["body"] = body;
    r["check"] = check;
    return r.dump();
}

// The seq of a stored record, or -1 when its text is not a complete record.
int64_t SeqOf(const std::string& text, const char* kind) {
    nlohmann::json r = nlohmann::json::parse(text, nullptr, false);
    if (r.is_discarded() || !r.is_object() || r.value("kind", "") != kind)
        return -1;
    uint64_t check = 0;
    for (const auto& v : r["body"])
        check = check * 31 + v.get<uint64_t>();
    if (r["body"].size() != 600 || check != r["check"].get<uint64_t>())
        return -1;
    return r["seq"].get<int64_t>();
}

[[noreturn]] void ChildSaveLoop(const std::string& path, int ackFd) {
    Log::SetSink([](const LogEntry&) {});
    KeyValueStore store;
    if (!store.Open(path))
        _exit(3);
    int64_t seq = 0;
    if (auto stored = store.Load("PlayerInfo"))
        seq = SeqOf(*stored, "PlayerInfo");
    if (seq < 0)
        _exit(4);
    while (true) {
        ++seq;
        // Like the game's save: PlayerInfo, then GameData, in one transaction.
        if (!store.SaveBatch(
                {{"PlayerInfo", Record(seq, "PlayerInfo")}, {"GameData", Record(seq, "GameData")}})) {
            _exit(5);
        }
        if (write(ackFd, &seq, sizeof seq) != sizeof seq)
            _exit(6);
    }
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atoi(v) : fallback;
}

TEST(CrashSafetyTest, KilledSaverLeavesTheLastOrPreviousCompleteRecord) {
    const int kills = EnvInt("POLYPOD_CRASH_KILLS", 500);
    const unsigned seed = static_cast<unsigned>(
        EnvInt("POLYPOD_CRASH_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    SCOPED_TRACE("POLYPOD_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    TempDir dir;
    const std::string path = dir.File("save.db");

    int64_t stored = 0;  // the seq found after the previous kill; 0 = no record yet
    int killedMidRun = 0;
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            ChildSaveLoop(path, fds[1]);
        }
        close(fds[1]);

        // Let a random number of commits through (now and then a long run, so WAL checkpoints
        // get interrupted too), then a random few microseconds more, then kill.
        int commits = rng() % 20 == 0 ? static_cast<int>(rng() % 400) : static_cast<int>(rng() % 6);
        int64_t acked = stored;
        for (int c = 0; c < commits; ++c) {
            int64_t seq = 0;
            if (read(fds[0], &seq, sizeof seq) != sizeof seq)
                break;  // the child failed: checked below
            acked = seq;
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 400);
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, exit " << WEXITSTATUS(status);
        int64_t seq = 0;
        while (read(fds[0], &seq, sizeof seq) == sizeof seq)
            acked = seq;
        close(fds[0]);

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path)) << "kill " << k;
        ASSERT_TRUE(store.GetMovedAsidePath().empty()) << "kill " << k;
        ASSERT_TRUE(store.CheckIntegrity()) << "kill " << k;
        auto player = store.Load("PlayerInfo");
        auto game = store.Load("GameData");
        if (acked == 0 && !player) {
            ASSERT_FALSE(game) << "kill " << k;
            continue;
        }
        ASSERT_TRUE(player && game) << "kill " << k;
        int64_t playerSeq = SeqOf(*player, "PlayerInfo");
        ASSERT_EQ(playerSeq, SeqOf(*game, "GameData")) << "kill " << k << ": the batch was split";
        ASSERT_TRUE(playerSeq == acked || playerSeq == acked + 1)
            << "kill " << k << ": stored " << playerSeq << ", last acknowledged " << acked;
        if (playerSeq > stored + 1)
            ++killedMidRun;
        stored = playerSeq;
    }
    EXPECT_GT(stored, 0);
    EXPECT_GT(killedMidRun, 0);  // the kills did land inside runs of saves
}

}  // namespace
}  // namespace engine::testing
