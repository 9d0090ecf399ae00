#include "game/data/PlayerModel.h"

namespace game {

PlayerModel::PlayerModel(PlayerInfo& data) : Data(&data) {
    WorldModels.reserve(data.WorldInfos.size());
    for (size_t i = 0; i < data.WorldInfos.size(); ++i) {
        WorldModels.emplace_back().Init(static_cast<int>(i) + 1, &data.WorldInfos[i]);
    }
}

std::string PlayerModel::GetSceneName() const {
    // A damaged negative level still names a real scene.
    int level = Data->Level < 0 ? 0 : Data->Level;
    std::string name = "S";  // appended, not "S" + ...: gcc 12 misreports that form (-Wrestrict)
    name += std::to_string(level % 25 / 5 + 1);
    return name;
}

int PlayerModel::LoadHouseData(const std::string& name) {
    auto [it, inserted] = Data->HouseData.try_emplace(name, 0);
    return it->second;
}

void PlayerModel::SaveHouseData(const std::string& name, int value) {
    Data->HouseData[name] = value;
}

bool PlayerModel::HasShowNewLevel(const std::string& evtName) {
    auto [it, inserted] = Data->EventNum.try_emplace(evtName, true);
    return inserted ? false : it->second;
}

}  // namespace game
