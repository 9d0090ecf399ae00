// SDKManager: the one bridge from the game to the publisher SDK, the analytics SDK, the haptics
// plug-in and the rewarded advertisement. It lives for the whole process.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/foundation/Callback.h"
#include "game/platform/DesktopAnalyticsSdk.h"
#include "game/platform/DesktopHapticsSdk.h"
#include "game/platform/DesktopPublisherSdk.h"

namespace game {

class RewardADOverlay;

class SDKManager : public engine::Behaviour {
    POLYPOD_COMPONENT(SDKManager)
public:
    static inline engine::Ref<SDKManager> Inst;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("RewardADSeconds", RewardADSeconds);
    }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Listens to OnTimeChange, registers the ready listener and asks the publisher SDK to start.
    void Init();
    void OnQuillmarkReadyEvent();
    void OnTimeChange(const ObjectArray& obj);

    /// Sends the design event s1[:s2][:s3] and logs "VexaText:SendEvent:" with its name.
    void SendEvent(const std::string& s1, const std::string& s2, const std::string& s3);
    void LevelStart(int level);
    void LevelEnd(int level, bool isWin);
    /// Plays the named pattern; unknown names (matching is case-sensitive) do nothing.
    void TriggerHaptic(const std::string& type);

    bool IsRewardADReady() const { return true; }
    /// Opens a request and shows the advertisement; value is called exactly once, with true when
    /// the reward was earned. A request still open is answered false first.
    void ShowRewardAD(const std::string& name, std::function<void(bool)> value);
    /// Delivers the open request's answer (once); without one it does nothing.
    void FinishRewardADEvent(bool isFinish);
    /// Waits half a second of real time, then answers the open request with HasGetReward.
    engine::Routine IDelayGetReward();

    std::function<void(bool)> RewardADEvent;
    bool HasGetReward = false;
    bool IsReadey = false;
    /// Real-time seconds the placeholder advertisement plays before it earns the reward.
    float RewardADSeconds = 2.0f;

private:
    engine::Routine IPlayRewardAD();
    void CloseOverlay();

    DesktopPublisherSdk m_Publisher;
    DesktopAnalyticsSdk m_Analytics;
    DesktopHapticsSdk m_Haptics;
    engine::RoutineHandle m_AdRoutine;
    engine::Ref<RewardADOverlay> m_Overlay;
};

}  // namespace game
