// The process-wide data controller: configuration tables, the tuning record, the save records and
// the player model over them, and their loading and saving.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/storage/Storage.h"
#include "game/data/GameConfigurations.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerModel.h"
#include "game/data/ResourcesConfig.h"

namespace game {

class DataContral {
public:
    /// The decoded tables, or null until LoadGameConfigurations succeeded.
    static const GameConfigurations* GetExcleData() { return m_data ? &*m_data : nullptr; }
    static void SetExcleData(std::optional<GameConfigurations> data) { m_data = std::move(data); }

    static inline ResourcesConfig Config;
    static inline std::unique_ptr<GameData> gameData;
    static inline std::unique_ptr<PlayerInfo> playerData;
    /// Language, palette and switches, under the "Settings" key.
    static inline std::unique_ptr<GameSettings> settings;
    /// Built once over playerData after the records are loaded.
    static inline std::unique_ptr<PlayerModel> Player;

    /// The world model at CurrentWorldId - 1. Needs Player; a damaged id reads as world 1.
    static WorldModel& GetCurrentWorld();
    static WorldInfo& GetCurrentWorldData() { return *GetCurrentWorld().Info; }
    /// WorldModel::AddMoney on the current world. Before the records load there is no money to
    /// change: logged, and false.
    static bool AddMoney(float value);

    /// The stored record overlaid on defaults (nothing written), or on a first start a defaulted
    /// record that is saved at once. A stored text that is not JSON is kept under
    /// "<Type>.unreadable-<time>" and treated as a first start; one whose fields had to be
    /// defaulted or clamped is kept under "<Type>.original-<time>" before anything overwrites it.
    template <class T>
    static T Load();
    /// Writes data under T's type name.
    template <class T>
    static void Save(const T& data);
    /// Writes playerData, then gameData, then settings (whichever is set), in one transaction.
    static void SaveData();

    /// Reads the tables file at path and decodes it; on success stores it and runs InitFinishCB.
    /// A file that cannot be read, is empty, does not decode or fails GameConfigurationsCodec::Check
    /// is refused whole: one error line, the tables stay unset and InitFinishCB is skipped.
    static engine::Routine LoadGameConfigurations(std::string path, std::function<void()> InitFinishCB);
    /// Loads Config from ResourcesConfig::GetPath(); false (logged) when it is missing or malformed.
    static bool LoadResourcesConfig();
    /// Loads GameData, then PlayerInfo, then the settings, then builds Player.
    static void LoadRecords();
    /// The whole boot load: the tuning record, then (as a routine on runner) the tables, then the
    /// records, then InitFinishCB. Any failure logs and stops there.
    static void LoadData(engine::Behaviour& runner, std::function<void()> InitFinishCB);

    /// The data layer's one reset: drops every table, record and model, the buff manager,
    /// and closes the save store.
    static void ResetForTests();

private:
    static void LoadFailed(const char* key, const std::string& text, const std::string& reason);
    static void KeepOriginal(const char* key, const std::string& text, int repaired);
    /// Stores text under "<key>.<tag>-<time>" and returns that key.
    static std::string KeepCopy(const char* key, const char* tag, const std::string& text);
    static inline std::optional<GameConfigurations> m_data;
};

template <class T>
T DataContral::Load() {
    const std::string key = T::TypeName;
    T record;
    if (std::optional<std::string> stored = engine::Storage::Load(key)) {
        nlohmann::json data = nlohmann::json::parse(*stored, nullptr, false);
        if (!data.is_discarded()) {
            if (int repaired = record.Fill(data); repaired > 0)
                KeepOriginal(T::TypeName, *stored, repaired);
            return record;
        }
        LoadFailed(T::TypeName, *stored, "not JSON");
    }
    record.InitDefault();
    Save(record);
    return record;
}

template <class T>
void DataContral::Save(const T& data) {
    engine::Storage::Save(T::TypeName, data.ToJson().dump());
}

}  // namespace game
