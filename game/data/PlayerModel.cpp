/*
 * Wraps the saved player record with one model per world and answers questions about scenes, named
 * values and earnings. It owns the world models but only points to the record, so changes go
 * straight into the data that is saved later. None of these methods writes to storage.
 */
#include "game/data/PlayerModel.h"

#include <algorithm>

#include "game/data/Const.h"
#include "game/data/DataContral.h"

namespace game {

PlayerModel::PlayerModel(PlayerInfo& data) : Data(&data) {
    WorldModels.reserve(data.WorldInfos.size());
    for (size_t i = 0; i < data.WorldInfos.size(); ++i) {
        // Each model points at an element of WorldInfos, so that vector must not reallocate while
        // the models are in use.
        WorldModels.emplace_back().Init(static_cast<int>(i) + 1, &data.WorldInfos[i]);
    }
}

std::string PlayerModel::GetSceneName() const {
    // A damaged negative level still names a real scene.
    int level = Data->Level < 0 ? 0 : Data->Level;
    std::string name = "S";  // appended, not "S" + ...: gcc 12 misreports that form (-Wrestrict)
    // Five levels share a scene and five scenes repeat every 25 levels: level 12 gives S3, level
    // 25 gives S1 again.
    name += std::to_string(level % 25 / 5 + 1);
    return name;
}

int PlayerModel::LoadHouseData(const std::string& name) {
    // A name not yet stored is added with value 0, so even a read can grow the saved map.
    auto [it, inserted] = Data->HouseData.try_emplace(name, 0);
    return it->second;
}

void PlayerModel::SaveHouseData(const std::string& name, int value) {
    Data->HouseData[name] = value;
}

// Asking also marks: the first call for a name stores true and returns false, and later calls
// return the stored value. Use WasShownNewLevel to ask without marking.
bool PlayerModel::HasShowNewLevel(const std::string& evtName) {
    auto [it, inserted] = Data->EventNum.try_emplace(evtName, true);
    return inserted ? false : it->second;
}

bool PlayerModel::WasShownNewLevel(const std::string& evtName) const {
    auto it = Data->EventNum.find(evtName);
    return it != Data->EventNum.end() && it->second;
}

float PlayerModel::GetEarningSpeed() const {
    const int id = Data->CurrentWorldId;
    const bool known = id >= 1 && static_cast<size_t>(id) <= WorldModels.size();
    const float income = known ? WorldModels[static_cast<size_t>(id - 1)].Income.GetValue() : 0.0f;
    float win = (2.0f + income) * 40.0f * 3.0f + 20.0f;
    if (const GameConfigurations* tables = DataContral::GetExcleData();
        tables && !tables->m_LevelData.empty()) {
        const size_t row =
            std::min(static_cast<size_t>(std::max(Data->Level, 0)), tables->m_LevelData.size() - 1);
        win = std::max(win, tables->m_LevelData[row].Value);
    }
    // Money per minute, scaled so that a full absence pays OfflineWins wins. With income 0 and no
    // higher table value, win is 260; 2.5 × 260 / (120 × 0.08) is about 67.7, and 9.6 paid minutes
    // of it give 650.
    return Const::OfflineWins * win / (Const::OfflineMaxMinutes * static_cast<float>(Const::OfflineRate));
}

}  // namespace game
