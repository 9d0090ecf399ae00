// One world over its saved record: money, the three upgrades, skins and the evolution step.
#pragma once

#include "game/data/BaseItemModel.h"
#include "game/data/WorldInfo.h"

namespace game {

class WorldModel {
public:
    /// The saved record; owned by PlayerInfo, which outlives the model.
    WorldInfo* Info = nullptr;
    BaseItemModel Num;
    BaseItemModel Speed;
    BaseItemModel Income;

    void Init(int id, WorldInfo* info);
    /// Binds the three upgrades to the record, each with a fresh cap list.
    void InitData();
    int GetID() const { return ID; }

    float GetMoney() const { return Info->Money; }
    /// Writes the stored amount as it is, raising nothing: for loading and setting up a world.
    /// Gains and spends go through AddMoney.
    void SetMoney(float money) { Info->Money = money; }
    /// The one path of every gain and spend (signed): adds value to the money, then raises
    /// OnMoneyChange, which redraws the counter and the cards. No lower bound; callers check
    /// affordability first.
    void AddMoney(float value);

    /// The mean fill of the three upgrades' ranks. When all three can advance, this is where they
    /// do: ranks + 1, the main panel refreshes, OnAdvanced is raised and the evolution panel opens.
    float GetProgress();
    bool IsAllSkinUnlock() const;
    /// The lowest locked skin index, or -1.
    int GetLockFirstSkinINdex() const;
    /// A locked index chosen uniformly; callers make sure one exists.
    int GetRandomLockSkinIndex() const;
    /// Unlocking the first locked skin also restarts the unlock progress.
    void UnlockSkin(int index);

private:
    int ID = 0;
};

}  // namespace game
