/*
 * Sets up a new player's record, declares its saved fields and repairs a world id that points
 * nowhere.
 */
#include "game/data/PlayerInfo.h"

#include <limits>

#include "engine/core/Log.h"

namespace game {

void PlayerInfo::InitDefault() {
    CurrentWorldId = 1;
    WorldInfos.clear();
    // One world must exist from the start, since CurrentWorldId 1 names the first element.
    WorldInfos.emplace_back().InitDefault();
    ShowNewPlayerTutorial = false;
    OfflineTime = 0;
    IsFristOrder = true;
    Level = 0;
    HouseData.clear();
    EventNum.clear();
}

void PlayerInfo::VisitFields(SaveFieldVisitor& v) {
    // Has no fixed range here because its upper limit is the number of saved worlds; CheckFilled
    // tests it against that list.
    v("CurrentWorldId", CurrentWorldId);
    v("WorldInfos", WorldInfos);
    v("ShowNewPlayerTutorial", ShowNewPlayerTutorial);
    v("OfflineTime", OfflineTime, 0, std::numeric_limits<int64_t>::max());
    v("IsFristOrder", IsFristOrder);
    v("Level", Level, 0, MaxLevel);
    v("HouseData", HouseData);
    v("EventNum", EventNum);
}

// Returns how many fields it changed, 0 or 1: with two saved worlds, id 3 is logged, set to 1 and
// counted.
int PlayerInfo::CheckFilled(const std::string& context) {
    if (CurrentWorldId >= 1 && static_cast<size_t>(CurrentWorldId) <= WorldInfos.size())
        return 0;
    engine::Log::Error("save: " + context + ".CurrentWorldId " + std::to_string(CurrentWorldId) +
                       " names no saved world; using world 1");
    CurrentWorldId = 1;
    return 1;
}

}  // namespace game
