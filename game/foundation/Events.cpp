/*
 * Translates event identifiers to printable names by using the enum value as an index into a
 * table.
 */
#include "game/foundation/Events.h"

#include <array>

namespace game {

namespace {
// Position must equal the enum value, so a new event goes into both lists at the same place and
// the size grows with it. A size larger than the number of names would leave null pointers at the
// end, from which no std::string can be built.
constexpr std::array<const char*, 36> kNames = {
    "None",
    "RecordEvent",
    "OnSceneInit",
    "OnAppPause",
    "OnAppAwake",
    "OnAppQuit",
    "OnMeshChange",
    "OnPassingSecond",
    "OnTouchStart",
    "OnTouch",
    "OnTouchEnd",
    "OnTutorial",
    "OnTutorialFinish",
    "OnRefreshTaskUI",
    "OnCoinAnim",
    "OnNewActivateSkin",
    "OnGearActive",
    "OnGearMerge",
    "OnAccelerate",
    "OnRankingListUpdate",
    "OnBackMainPanel",
    "OnMoneyChange",
    "OnCoinChange",
    "OnPowerChange",
    "OnCamDistanceChange",
    "OnLvAdd",
    "OnTimeChange",
    "OnItemCreat",
    "OnOrderItemNumChange",
    "OnOrderTimeChange",
    "OnEnterHome",
    "OnHomeItemLvUp",
    "OnAdvanced",
    "OnFinishRewardVideo",
    "OnRewardADStateChange",
    "ChangeLanguage",
};
}  // namespace

std::string GetEventName(Events evt) {
    const auto value = static_cast<int32_t>(evt);
    if (value >= 0 && static_cast<size_t>(value) < kNames.size())
        return kNames[static_cast<size_t>(value)];
    return std::to_string(value);
}

}  // namespace game
