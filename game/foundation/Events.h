// The identifiers of the game's events, as carried by EvtDispatcher.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class Events : int32_t {
    None = 0,
    RecordEvent = 1,
    OnSceneInit = 2,
    OnAppPause = 3,
    OnAppAwake = 4,
    OnAppQuit = 5,
    OnMeshChange = 6,
    OnPassingSecond = 7,
    OnTouchStart = 8,
    OnTouch = 9,
    OnTouchEnd = 10,
    OnTutorial = 11,
    OnTutorialFinish = 12,
    OnRefreshTaskUI = 13,
    OnCoinAnim = 14,
    OnNewActivateSkin = 15,
    OnGearActive = 16,
    OnGearMerge = 17,
    OnAccelerate = 18,
    OnRankingListUpdate = 19,
    OnBackMainPanel = 20,
    OnMoneyChange = 21,
    OnCoinChange = 22,
    OnPowerChange = 23,
    OnCamDistanceChange = 24,
    OnLvAdd = 25,
    OnTimeChange = 26,
    OnItemCreat = 27,
    OnOrderItemNumChange = 28,
    OnOrderTimeChange = 29,
    OnEnterHome = 30,
    OnHomeItemLvUp = 31,
    OnAdvanced = 32,
    OnFinishRewardVideo = 33,
    OnRewardADStateChange = 34,
    ChangeLanguage = 35,
};

/// The value's name ("OnMoneyChange"); a value outside the enumeration prints as its number.
std::string GetEventName(Events evt);

}  // namespace game
