/*
 * Operates on a WorldInfo it does not own, changing the record in place. Init has to come first,
 * because the other methods reach the record through Info or through the upgrades bound to it.
 * Money changes and rank advances are announced through EvtDispatcher after the record has been
 * updated.
 */
#include "game/data/WorldModel.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/GameServices.h"

namespace game {

void WorldModel::Init(int id, WorldInfo* info) {
    ID = id;
    Info = info;
    InitData();
}

void WorldModel::InitData() {
    Num.Init(1, &Info->Num, BaseItemModel::DefaultMaxList);
    Speed.Init(2, &Info->Speed, BaseItemModel::DefaultMaxList);
    Income.Init(3, &Info->Width, BaseItemModel::DefaultMaxList);
}

void WorldModel::AddMoney(float value) {
    Info->Money += value;
    EvtDispatcher::Trigger(Events::OnMoneyChange, {});
}

float WorldModel::GetProgress() {
    // Read before any rank rises, so the call that advances still returns the fill of the ranks
    // just completed.
    float speed = Speed.GetProgress();
    float num = Num.GetProgress();
    float income = Income.GetProgress();
    if (Speed.CanAdvanced() && Num.CanAdvanced() && Income.CanAdvanced()) {
        // All three ranks must rise before the panel refresh, which calls GetProgress again: with
        // the old ranks the nested call would find the upgrades ready once more and advance again.
        ++Speed.Info->Rank;
        ++Num.Info->Rank;
        ++Income.Info->Rank;
        IPanels& panels = GameServices::Panels();
        panels.RefreshEvolutionProgress();
        EvtDispatcher::Trigger(Events::OnAdvanced, {});
        panels.OpenEvolutionPanel(true);
    }
    return (speed + num + income) / 3;
}

bool WorldModel::IsAllSkinUnlock() const {
    for (bool unlocked : Info->SkinStates) {
        if (!unlocked)
            return false;
    }
    return true;
}

int WorldModel::GetLockFirstSkinINdex() const {
    for (size_t i = 0; i < Info->SkinStates.size(); ++i) {
        if (!Info->SkinStates[i])
            return static_cast<int>(i);
    }
    return -1;
}

int WorldModel::GetRandomLockSkinIndex() const {
    std::vector<int> locked;
    for (size_t i = 0; i < Info->SkinStates.size(); ++i) {
        if (!Info->SkinStates[i])
            locked.push_back(static_cast<int>(i));
    }
    if (locked.empty()) {
        engine::Log::Error("skins: no locked skin to pick");
        return -1;
    }
    // The pick must stay below size(), so this relies on Range leaving out its upper bound: three
    // locked skins give 0, 1 or 2.
    return locked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
}

void WorldModel::UnlockSkin(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Info->SkinStates.size()) {
        engine::Log::Error("skins: no skin " + std::to_string(index) + " to unlock");
        return;
    }
    // Tested before the flag is set, since afterwards the first locked index has moved on. With
    // only 0 and 1 unlocked, unlocking 2 restarts the progress and unlocking 5 keeps it.
    if (index == GetLockFirstSkinINdex())
        Info->UnlockProgress = 0;
    Info->SkinStates[static_cast<size_t>(index)] = true;
}

}  // namespace game
