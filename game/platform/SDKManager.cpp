/*
 * Routes game requests to the publisher, analytics and haptics objects it owns, and runs rewarded
 * advertisements. Init starts the publisher, whose readiness arrives through the Tick in Update.
 * For an advertisement, ShowRewardAD stores the callback and starts IPlayRewardAD, which waits for
 * the overlay, notes the result in HasGetReward and passes through IDelayGetReward to
 * FinishRewardADEvent, where the callback is answered.
 */
#include "game/platform/SDKManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/platform/HapticPattern.h"
#include "game/platform/RewardADOverlay.h"

namespace game {

void SDKManager::Awake() {
    Inst = this;
    IsReadey = false;
}

void SDKManager::Update() {
    m_Publisher.Tick();
}

void SDKManager::OnDestroy() {
    // Names the same object and method as the registration in Init, which this undoes.
    EvtDispatcher::RemoveListener(Events::OnTimeChange, Callback(this, &SDKManager::OnTimeChange));
    CloseOverlay();
}

void SDKManager::Init() {
    EvtDispatcher::AddListener(Events::OnTimeChange, Callback(this, &SDKManager::OnTimeChange));
    engine::Ref<SDKManager> self(this);
    m_Publisher.AddReadyListener([self] {
        if (self)
            self->OnQuillmarkReadyEvent();
    });
    m_Publisher.Initialize();
}

void SDKManager::OnQuillmarkReadyEvent() {
    engine::Log::Info("VexaText:OnQuillmarkReadyEvent");
    IsReadey = true;
}

void SDKManager::OnTimeChange(const ObjectArray&) {}

void SDKManager::SendEvent(const std::string& s1, const std::string& s2, const std::string& s3) {
    std::string name = s1;
    // An empty part also loses its colon: "a", "" and "c" give "a:c".
    if (!s2.empty())
        name += ":" + s2;
    if (!s3.empty())
        name += ":" + s3;
    m_Analytics.DesignEvent(name);
    engine::Log::Info("VexaText:SendEvent:" + name);
}

void SDKManager::LevelStart(int level) {
    m_Publisher.NotifyLevelStarted(static_cast<int64_t>(level));
}

void SDKManager::LevelEnd(int level, bool isWin) {
    if (isWin)
        m_Publisher.NotifyLevelCompleted(static_cast<int64_t>(level));
    else
        m_Publisher.NotifyLevelFailed(static_cast<int64_t>(level));
}

void SDKManager::TriggerHaptic(const std::string& type) {
    // Until settings are loaded, vibration counts as switched on.
    if (DataContral::settings && !DataContral::settings->Vibration)
        return;
    if (auto pattern = HapticPatternFromName(type))
        m_Haptics.Play(*pattern);
}

void SDKManager::ShowRewardAD(const std::string& name, std::function<void(bool)> value) {
    // Every request gets exactly one answer, so a replaced one is answered before it goes.
    if (RewardADEvent)
        FinishRewardADEvent(false);
    if (m_AdRoutine)
        StopCoroutine(m_AdRoutine);
    // A stopped routine no longer reaches its own CloseOverlay, so the old card is removed and the
    // sound restored here.
    CloseOverlay();
    engine::Log::Info("ShowRewardAD:" + name);
    RewardADEvent = std::move(value);
    HasGetReward = false;
    m_AdRoutine = StartCoroutine(IPlayRewardAD());
}

void SDKManager::FinishRewardADEvent(bool isFinish) {
    if (!RewardADEvent)
        return;
    // Cleared before the call, so a callback that opens the next request keeps it.
    std::function<void(bool)> callback = std::move(RewardADEvent);
    // A moved-from std::function has an unspecified state; only this assignment makes the test for
    // an open request reliable.
    RewardADEvent = nullptr;
    HasGetReward = false;
    // The answer is a by-value parameter, so clearing HasGetReward above does not change it.
    // Listeners of the state event run after the callback.
    callback(isFinish);
    EvtDispatcher::Trigger(Events::OnRewardADStateChange, {});
}

engine::Routine SDKManager::IDelayGetReward() {
    // Real time: the game sits at time scale 0 while an advertisement is up.
    co_await engine::WaitForSecondsRealtime{0.5f};
    FinishRewardADEvent(HasGetReward);
}

engine::Routine SDKManager::IPlayRewardAD() {
    engine::Ref<RewardADOverlay> overlay(RewardADOverlay::Create(RewardADSeconds));
    m_Overlay = overlay;
    // The game's sound steps back while the advertisement has the player's ear.
    engine::Audio::SetDucked(true);
    // A named wait: GCC 12 destroys a temporary awaitable's heap-held condition twice.
    engine::WaitUntil shown{[overlay] { return !overlay || overlay->IsFinished(); }};
    co_await shown;
    // Read before CloseOverlay destroys the overlay. One that vanished during the wait counts as
    // not watched.
    HasGetReward = overlay && overlay->IsWatched();
    CloseOverlay();
    co_await IDelayGetReward();
}

void SDKManager::CloseOverlay() {
    if (m_Overlay) {
        engine::Audio::SetDucked(false);
        engine::Destroy(&m_Overlay->GetGameObject());
    }
    // With the reference dropped, another close does nothing, so ShowRewardAD and OnDestroy can
    // call this with no card up.
    m_Overlay.Reset();
}

}  // namespace game
