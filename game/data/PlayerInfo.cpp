#include "game/data/PlayerInfo.h"

namespace game {

void PlayerInfo::InitDefault() {
    CurrentWorldId = 1;
    WorldInfos.clear();
    WorldInfos.emplace_back().InitDefault();
    ShowNewPlayerTutorial = false;
    OfflineTime = 0;
    IsFristOrder = true;
    Level = 0;
    HouseData.clear();
    EventNum.clear();
}

void PlayerInfo::VisitFields(SaveFieldVisitor& v) {
    v("CurrentWorldId", CurrentWorldId);
    v("WorldInfos", WorldInfos);
    v("ShowNewPlayerTutorial", ShowNewPlayerTutorial);
    v("OfflineTime", OfflineTime);
    v("IsFristOrder", IsFristOrder);
    v("Level", Level);
    v("HouseData", HouseData);
    v("EventNum", EventNum);
}

}  // namespace game
