// Saved progress of one world: money, the three upgrades and the skins.
#pragma once

#include <vector>

#include "game/data/BaseItemInfo.h"
#include "game/data/BaseSaveInfo.h"

namespace game {

class WorldInfo : public BaseSaveInfo {
public:
    static constexpr const char* TypeName = "WorldInfo";

    float Money = 100;
    /// A loaded Money is kept below this, far from where adding a reward could overflow a float.
    static constexpr float MaxMoney = 1e30f;
    BaseItemInfo Speed;
    BaseItemInfo Num;
    /// The income upgrade (the saved name stays "Width").
    BaseItemInfo Width;
    /// Unlocked flag per skin index; skin 0 is unlocked from the start.
    std::vector<bool> SkinStates;
    /// Progress towards the next skin, 0 to 1.
    float UnlockProgress = 0;
    int CurrentSkinIndex = 0;

    void InitDefault() override;
    void VisitFields(SaveFieldVisitor& v) override;
    const char* GetTypeName() const override { return TypeName; }

protected:
    /// CurrentSkinIndex must name one of SkinStates.
    int CheckFilled(const std::string& context) override;
};

}  // namespace game
