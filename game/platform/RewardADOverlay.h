// RewardADOverlay: the desktop build's stand-in for a rewarded advertisement. A dimmed full-screen
// card counts down in real time (the game is paused while it shows); watching to the end earns the
// reward, the "Skip" button closes it without one.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class RewardADOverlay : public engine::Behaviour {
    POLYPOD_COMPONENT(RewardADOverlay)
public:
    /// A new overlay object "RewardADOverlay", kept across scene loads, drawn above every panel.
    static RewardADOverlay* Create(float seconds);

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Duration", Duration);
    }
    void Update() override;

    /// Closes without the reward.
    void Skip();
    bool IsFinished() const { return m_Finished; }
    /// Shown to the end.
    bool IsWatched() const { return m_Watched; }

    /// Seconds of real time until the reward is earned.
    float Duration = 2.0f;

private:
    void RefreshCountdown();

    float m_Elapsed = 0.0f;
    bool m_Finished = false;
    bool m_Watched = false;
    engine::Ref<engine::Text> m_Countdown;
};

}  // namespace game
