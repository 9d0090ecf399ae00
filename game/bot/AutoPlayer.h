// AutoPlayer: the --autoplay bot. It plays the game through its real panels and input: it buys
// upgrades and presses start on the main panel, holds a finger down and drags to steer toward the
// line its TrackPlanner picks, strikes the boss when the attack pointer is near upright, collects
// the payout when the win pointer shows the top factor, goes on from a new skin, takes the
// free-roam offer and plays the visit with the on-screen stick (ArenaPilot), retries a failed level,
// and fills the run report's counters. A development tool, not part of the game.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/bot/ArenaPilot.h"
#include "game/bot/BotSkill.h"
#include "game/bot/TrackPlanner.h"

namespace engine {
class Transform;
}

namespace game {

class FreePlayer;

class AutoPlayer : public engine::Behaviour {
    POLYPOD_COMPONENT(AutoPlayer)
public:
    /// False: the finger is held still on the centre line for the whole run (no steering), to
    /// show what the maps do to a careless run.
    bool Steer = true;
    /// False: nothing is bought between levels.
    bool Shop = true;
    /// False: the free-roam offer is declined.
    bool Arena = true;
    /// How well it steers, 0 to 1 (see BotSkill); 1 steers the planner's line exactly.
    float Skill = 1.0f;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Steer", Steer);
        v("Shop", Shop);
        v("Arena", Arena);
        v("Skill", Skill);
    }
    void Update() override;

    /// Levels whose result panel the bot saw, and how many of them were won.
    int GetLevelsPlayed() const { return m_Played; }
    int GetLevelsWon() const { return m_Won; }

    /// The live bot of --autoplay, if any.
    static inline engine::Ref<AutoPlayer> Inst;
    /// Puts the bot on an object kept across scene loads and makes it Inst; the app does for
    /// --autoplay.
    static AutoPlayer& Create();

private:
    enum class Phase { Idle, Shopping, Running, Finale, Result };

    /// Presses the UI element now and releases it on the next frame; false when it is not on
    /// screen or a press is still going.
    bool Click(engine::Transform* element);
    /// True when a pointer swinging about upright will be within maxAngle degrees of it by the
    /// time a click pressed now lands (two frames on).
    bool PointerNearUpright(engine::Transform& pointer, float maxAngle);
    void Hold(engine::Vector2 at);
    void Release();
    void RunStep();
    void ShopStep();
    void OnResult(bool won, float payout);
    /// One frame of a free-roam visit: the finger on the stick, steered by the arena pilot.
    void ArenaStep(FreePlayer& monster);

    /// A new level: the planner and the skill start afresh.
    void StartLevel();

    TrackPlanner m_Planner;
    ArenaPilot m_Arena;
    BotSkill m_Skill;
    int m_AttemptLevel = -1;  // the saved level of the last level started, and tries at it before
    int m_Attempt = 0;
    Phase m_Phase = Phase::Idle;
    bool m_Pressed = false;       // a finger is down
    bool m_ClickPending = false;  // release the click next frame
    engine::Vector2 m_Pointer{0.0f};
    int m_Cooldown = 0;  // frames to wait before the next click
    float m_LastAngle = 0.0f;
    bool m_HaveAngle = false;
    float m_RunStart = -1.0f;
    float m_Desired = 0.0f;
    int m_PlanFrame = 0;
    uint64_t m_ResultPanel = 0;  // the result panel already counted
    uint64_t m_Controller = 0;   // the level controller of the level in play
    int m_Played = 0;
    int m_Won = 0;
    double m_GameSeconds = 0.0;  // of this frame's Update: the game's work done at the bot's asking
};

}  // namespace game
