// OfflineControl: measures how long the player was away. The moment is stamped into
// PlayerInfo.OfflineTime (and saved) when the saved game has loaded at boot, on every gain and loss
// of focus and at quit, so the away time runs from the moment the player left, never over play
// time. An absence of more than five minutes opens the offline-earnings popup with its length. It
// lives for the whole process.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/foundation/Callback.h"

namespace game {

class OfflineControl : public engine::Behaviour {
    POLYPOD_COMPONENT(OfflineControl)
public:
    static inline engine::Ref<OfflineControl> Inst;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    /// Shows the popup after an absence of more than 5 minutes, then stamps now (saved) and listens
    /// to OnTimeChange. Does nothing before the saved game is loaded; the boot runs it once the
    /// saved game has loaded, since the first focus gain comes before that.
    void Init();
    /// Stamps PlayerInfo.OfflineTime with the current local date and time.
    void SaveTime(const ObjectArray& obj);
    /// Minutes from the stamp to now (negative when the clock went back); logged.
    double GetOfflineTime();
    /// Replaces a waiting popup routine with IShow(time).
    void Show(float time);
    /// Opens the popup once a play screen (the main panel) is up and no tutorial panel is open;
    /// gives up after 50 tries 0.2 s apart.
    engine::Routine IShow(float time);

    engine::RoutineHandle IShowOfffLinePanel;

    static constexpr double kMinMinutes = 5.0;
    static constexpr int kMaxTries = 50;
    static constexpr float kTrySeconds = 0.2f;

    /// The current local date and time in 100 ns ticks since 0001-01-01 (the stamp's encoding).
    static int64_t GetNowStamp();
    /// Replaces the clock (tests); an empty function restores the system clock.
    static inline std::function<int64_t()> ClockForTests;
    static constexpr int64_t kTicksPerMinute = 600000000;

private:
    /// The stamp goes to storage at once: a phone may end the process while it is away.
    void StampAndSave();
};

}  // namespace game
