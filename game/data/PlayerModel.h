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
    /// What HasShowNewLevel would answer, without remembering the name.
    bool WasShownNewLevel(const std::string& evtName) const;
    /// Offline coins a minute at the player's point: Const::OfflineWins typical won levels per
    /// full offline cap. A typical win is the larger of a x2-block, x3-pointer win with 20 coins
    /// of diamonds at the income reached, (2 + income) × 40 × 3 + 20, and the level table's
    /// reference payout for the level reached.
    float GetEarningSpeed() const;

private:
    PlayerInfo* Data;
};

}  // namespace game
