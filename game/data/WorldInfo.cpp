#include "game/data/WorldInfo.h"

namespace game {

void WorldInfo::InitDefault() {
    Money = 100;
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
    v("Money", Money);
    v("Speed", Speed);
    v("Num", Num);
    v("Width", Width);
    v("SkinStates", SkinStates);
    v("UnlockProgress", UnlockProgress);
    v("CurrentSkinIndex", CurrentSkinIndex);
}

}  // namespace game
