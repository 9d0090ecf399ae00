// The player over its saved record: one WorldModel per saved world, level scene, named values
// and once-only flags.
#pragma once

#include <string>
#include <vector>

#include "game/data/PlayerInfo.h"
#include "game/data/WorldModel.h"

namespace game {

class PlayerModel {
public:
    /// Builds a WorldModel per entry of data.WorldInfos; data must outlive the model and keep its
    /// list of worlds (the models point into it).
    explicit PlayerModel(PlayerInfo& data);

    std::vector<WorldModel> WorldModels;

    /// "S" followed by Level % 25 / 5 + 1.
    std::string GetSceneName() const;
    /// The value under name; a name not stored yet is stored with 0.
    int LoadHouseData(const std::string& name);
    void SaveHouseData(const std::string& name, int value);
    /// False the first time for a name (and remembers it), true every later time.
    bool HasShowNewLevel(const std::string& evtName);

private:
    PlayerInfo* Data;
};

}  // namespace game
