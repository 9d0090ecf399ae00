/*
 * Gives one world's save record its starting values, its named fields and the repair of a skin
 * index that fits no skin.
 */
#include "game/data/WorldInfo.h"

#include "engine/core/Log.h"

namespace game {

void WorldInfo::InitDefault() {
    Money = 100;
    // A fresh object replaces the old one before its defaults are set, so nothing from earlier use
    // carries over.
    Speed = BaseItemInfo();
    Speed.InitDefault();
    Num = BaseItemInfo();
    Num.InitDefault();
    Width = BaseItemInfo();
    Width.InitDefault();
    SkinStates = {true, false, false, false, false, false, false, false, false};
    UnlockProgress = 0;
    CurrentSkinIndex = 0;
}

void WorldInfo::VisitFields(SaveFieldVisitor& v) {
    v("Money", Money, 0.0f, MaxMoney);
    v("Speed", Speed);
    v("Num", Num);
    v("Width", Width);
    v("SkinStates", SkinStates);
    v("UnlockProgress", UnlockProgress, 0.0f, 1.0f);
    v("CurrentSkinIndex", CurrentSkinIndex);
}

int WorldInfo::CheckFilled(const std::string& context) {
    // With nine states, 0 to 8 pass while -1 and 9 become 0.
    if (CurrentSkinIndex >= 0 && static_cast<size_t>(CurrentSkinIndex) < SkinStates.size())
        return 0;
    engine::Log::Error("save: " + context + ".CurrentSkinIndex " + std::to_string(CurrentSkinIndex) +
                       " names no skin; using skin 0");
    CurrentSkinIndex = 0;
    return 1;
}

}  // namespace game
