/*
 * Measures an absence as the difference between two clock readings: the stamp kept in the player
 * data and the present moment. Init reads the old stamp, may start the popup coroutine, and then
 * stamps again. Leaving or quitting goes through StampAndSave, while OnTimeChange only refreshes
 * the stamp in memory. Until the player data is loaded, the focus and quit handlers do nothing.
 */
#include "game/boot/OfflineControl.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/platform/SDKManager.h"
#include "game/ui/OfflinePanel.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

int64_t OfflineControl::GetNowStamp() {
    if (ClockForTests)
        return ClockForTests();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm_gmtoff is in seconds east of UTC, so at UTC+2 this adds 7200.
    const int64_t localSeconds = static_cast<int64_t>(now.tv_sec) + local.tm_gmtoff;
    return kUnixEpochTicks + localSeconds * kTicksPerSecond + now.tv_nsec / 100;
}

void OfflineControl::Awake() {
    Inst = this;
    if (GetTransform().GetParent() == nullptr)
        engine::DontDestroyOnLoad(&GetGameObject());
}

void OfflineControl::OnDestroy() {
    EvtDispatcher::RemoveListener(Events::OnTimeChange, Callback(this, &OfflineControl::SaveTime));
}

void OfflineControl::OnApplicationFocus(bool focus) {
    if (focus)
        Init();
    else
        StampAndSave();
}

void OfflineControl::OnApplicationQuit() {
    StampAndSave();
}

void OfflineControl::StampAndSave() {
    if (!DataContral::playerData)
        return;
    // The stamp must be set first, as SaveData would otherwise write the previous one.
    SaveTime({});
    DataContral::SaveData();
}

void OfflineControl::Init() {
    if (!DataContral::playerData)
        return;  // still booting
    // Zero means no stamp yet; measured from zero, the absence would span some two thousand years
    // and open the popup.
    if (DataContral::playerData->OfflineTime != 0) {
        const double minutes = GetOfflineTime();
        if (minutes > kMinMinutes)
            Show(static_cast<float>(minutes));
    }
    // Only after the measurement: stamping earlier would make every absence come out near zero.
    StampAndSave();
    EvtDispatcher::AddListener(Events::OnTimeChange, Callback(this, &OfflineControl::SaveTime));
}

void OfflineControl::SaveTime(const ObjectArray&) {
    if (DataContral::playerData)
        DataContral::playerData->OfflineTime = GetNowStamp();
}

double OfflineControl::GetOfflineTime() {
    const int64_t stamp = DataContral::playerData ? DataContral::playerData->OfflineTime : 0;
    // A difference of 4,200,000,000 ticks gives 7.0 minutes, which is above kMinMinutes.
    const double minutes = static_cast<double>(GetNowStamp() - stamp) / static_cast<double>(kTicksPerMinute);
    engine::Log::Info("OfflineTime: " + std::to_string(minutes));
    return minutes;
}

void OfflineControl::Show(float time) {
    engine::Log::Info("OfflineControl: away " + std::to_string(time) + " minutes");
    // Without this, two waiting routines could each open a panel.
    StopCoroutine(IShowOfffLinePanel);
    IShowOfffLinePanel = StartCoroutine(IShow(time));
}

engine::Routine OfflineControl::IShow(float time) {
    int tries = 0;
    while (true) {
        // A missing SDKManager or UIRoot counts as not ready, so the routine tries again later.
        const bool adReady = SDKManager::Inst && SDKManager::Inst->IsRewardADReady();
        const bool tutorialOpen = UIRoot::Inst && UIRoot::Inst->GetByName("TutorialPanel") != nullptr;
        // At boot the popup waits for the first play screen, so it opens above it.
        const bool playing = UIRoot::Inst && UIRoot::Inst->GetByName("MainPanel") != nullptr;
        if (adReady && !tutorialOpen && playing) {
            if (UIRoot::Inst) {
                if (OfflinePanel* panel = UIRoot::Inst->Add<OfflinePanel>())
                    panel->SetTime(time);
            }
            co_return;
        }
        co_await engine::WaitForSeconds{kTrySeconds};
        // The first check comes without a wait and the 50th wait ends without another check, so
        // the routine lasts about 10 seconds.
        if (++tries >= kMaxTries)
            co_return;
    }
}

}  // namespace game
