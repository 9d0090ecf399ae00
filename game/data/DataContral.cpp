/*
 * Loads the tuning record, tables and save records at boot, and writes the records back. LoadData
 * drives the chain: without the tuning record it stops at once; otherwise a coroutine on the
 * runner reads, decodes and checks the tables, and after they are stored LoadRecords fills the
 * three records and builds Player over playerData. The results are static state shared by the
 * whole process, so code that needs Player or the tables has to wait for the final callback.
 */
#include "game/data/DataContral.h"

#include <ctime>

#include "engine/core/Application.h"
#include "game/data/BuffMgr.h"
#include "game/data/GameConfigurationsCodec.h"
#include "game/foundation/Localization.h"
#include "game/foundation/Palette.h"

namespace game {

// Ids count from 1 and the vector from 0: with two worlds, id 2 picks element 1, while ids 0 and 3
// both fall back to element 0. Testing id < 1 first keeps a negative id from being cast to a huge
// index. The stored CurrentWorldId is not changed here.
WorldModel& DataContral::GetCurrentWorld() {
    std::vector<WorldModel>& worlds = Player->WorldModels;
    int id = playerData->CurrentWorldId;
    if (id < 1 || static_cast<size_t>(id) > worlds.size())
        id = 1;  // the load reported it
    return worlds[static_cast<size_t>(id - 1)];
}

bool DataContral::AddMoney(float value) {
    if (!Player) {
        engine::Log::Error("money: no player record to change by " + std::to_string(value));
        return false;
    }
    GetCurrentWorld().AddMoney(value);
    return true;
}

// A record that is not loaded adds no entry, so its stored text stays as it was; before the boot
// load nothing is written.
void DataContral::SaveData() {
    std::vector<engine::KeyValueStore::Entry> entries;
    if (playerData)
        entries.emplace_back(PlayerInfo::TypeName, playerData->ToJson().dump());
    if (gameData)
        entries.emplace_back(GameData::TypeName, gameData->ToJson().dump());
    if (settings)
        entries.emplace_back(GameSettings::TypeName, settings->ToJson().dump());
    if (!entries.empty())
        engine::Storage::SaveBatch(entries);
}

std::string DataContral::KeepCopy(const char* key, const char* tag, const std::string& text) {
    std::string keep = std::string(key) + "." + tag + "-" + std::to_string(std::time(nullptr));
    engine::Storage::Save(keep, text);
    return keep;
}

void DataContral::KeepOriginal(const char* key, const std::string& text, int repaired) {
    std::string keep = KeepCopy(key, "original", text);
    engine::Log::Error(std::string("save: the stored ") + key + " had " + std::to_string(repaired) +
                       (repaired == 1 ? " field" : " fields") +
                       " defaulted or clamped; the original is kept under " + keep);
}

// Load calls this before it saves defaults under the same key, so the old text has to be copied
// first.
void DataContral::LoadFailed(const char* key, const std::string& text, const std::string& reason) {
    std::string keep = KeepCopy(key, "unreadable", text);
    engine::Log::Error(std::string("save: the stored ") + key + " is " + reason + "; kept under " + keep +
                       ", starting from defaults");
}

// Both parameters are taken by value because the coroutine outlives the caller's statement: they
// must still exist when it resumes after the read.
engine::Routine DataContral::LoadGameConfigurations(std::string path, std::function<void()> InitFinishCB) {
    engine::Log::Info("GameConfigurations: loading " + path);
    engine::FileReadRequest request = engine::Application::ReadFileAsync(path);
    co_await request;
    if (request.HasError()) {
        engine::Log::Error("GameConfigurations: " + request.GetError());
        co_return;
    }
    engine::Log::Info("GameConfigurations: read " + std::to_string(request.GetBytes().size()) + " bytes");
    GameConfigurations decoded;
    std::string error;
    // An empty file decodes as four empty tables; it is as good as a missing one.
    if (request.GetBytes().empty()) {
        error = "the file is empty";
    } else if (GameConfigurationsCodec::Decode(request.GetBytes(), decoded, &error)) {
        // Runs only on tables that decoded. Decode and Check both report through error, so the
        // single test below covers an empty file, a bad message and a failed check.
        GameConfigurationsCodec::Check(decoded, &error);
    }
    if (!error.empty()) {
        engine::Log::Error("GameConfigurations: " + path + ": " + error);
        co_return;
    }
    // Stored before the callback runs, so code called from it already sees the tables through
    // GetExcleData.
    m_data = std::move(decoded);
    if (InitFinishCB)
        InitFinishCB();
}

bool DataContral::LoadResourcesConfig() {
    return ResourcesConfig::Load(Config);
}

void DataContral::LoadRecords() {
    gameData = std::make_unique<GameData>(Load<GameData>());
    // Must be asked before Load, which saves a defaulted record when the key is absent and would
    // make the player look old. An unreadable record does have its key, so it restarts from
    // defaults without the tutorial.
    const bool newPlayer = !engine::Storage::HasKey(PlayerInfo::TypeName);
    playerData = std::make_unique<PlayerInfo>(Load<PlayerInfo>());
    if (newPlayer) {
        // Only a brand-new player is shown the first-run tutorial. A stored record keeps its
        // flag, so older saves, which never set it, do not suddenly show it.
        playerData->ShowNewPlayerTutorial = true;
        Save(*playerData);
    }
    settings = std::make_unique<GameSettings>(Load<GameSettings>());
    settings->ApplySound();
    Localization::UseSaved(settings->Language);
    Palette::SetMode(settings->Palette);
    // Player keeps a pointer to this record and to its worlds, so it is built last and playerData
    // must outlive it.
    Player = std::make_unique<PlayerModel>(*playerData);
}

void DataContral::LoadData(engine::Behaviour& runner, std::function<void()> InitFinishCB) {
    if (!LoadResourcesConfig())
        return;
    std::string path = engine::Application::GetStreamingAssetsPath() + "/GameConfigurations.bin";
    runner.StartCoroutine(LoadGameConfigurations(path, [cb = std::move(InitFinishCB)] {
        LoadRecords();
        if (cb)
            cb();
    }));
}

void DataContral::ResetForTests() {
    // Player goes first because it points into playerData.
    Player.reset();
    playerData.reset();
    gameData.reset();
    settings.reset();
    m_data.reset();
    Config = ResourcesConfig();
    BuffMgr::ResetForTests();
    Localization::ResetForTests();
    Palette::SetMode(0);
    engine::Storage::Close();
}

}  // namespace game
