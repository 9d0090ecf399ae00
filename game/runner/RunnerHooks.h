// The calls the runner makes into the panels, the effects pool and the SDK bridge. Those
// subsystems sit above the runner (their panels call into it), so they install these when they
// start. An unset hook is skipped; the pool hooks fall back to the runner's own pool.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace game {

struct RunnerHooks {
    /// VFX.GetResources(name, parent): an active pooled object under parent (the scene root when
    /// null), or null when the pool refuses (scene teardown).
    static inline std::function<engine::Transform*(const std::string& name, engine::Transform* parent)>
        GetResources;
    /// VFX.RemoveResources: back to the pool.
    static inline std::function<void(engine::Transform& tra)> RemoveResources;
    /// SDKManager.Inst.LevelStart / LevelEnd with the 1-based level.
    static inline std::function<void(int level)> LevelStart;
    static inline std::function<void(int level, bool isWin)> LevelEnd;
    /// SDKManager.Inst.TriggerHaptic ("light", "failure").
    static inline std::function<void(const std::string& type)> TriggerHaptic;
    /// UIRoot.Add of MainPanel.
    static inline std::function<void()> OpenMainPanel;
    /// Opens the debug panel, or closes it when it is open.
    static inline std::function<void()> ToggleDebugPanel;
    /// MainPanel.ShowBattle: the attack control of the finale.
    static inline std::function<void()> ShowBattle;
    /// CameraControl.Inst.Init and SwitchCamMode(preset, seconds).
    static inline std::function<void()> InitCamera;
    static inline std::function<void(int preset, float time)> SwitchCamMode;
    /// TutorialManager.GameFirstStartTutorial.
    static inline std::function<void()> GameFirstStartTutorial;
    /// The result panels: the win panel with its payout, the fail panel with 0.
    static inline std::function<void(float money)> OpenWinPanel;
    static inline std::function<void()> OpenFailPanel;

    /// Spawns through GetResources, else through the runner's own pool.
    static engine::Transform* Spawn(const std::string& name, engine::Transform* parent);
    /// Returns through RemoveResources, else to the runner's own pool.
    static void Despawn(engine::Transform& tra);
    static void Haptic(const std::string& type) {
        if (TriggerHaptic)
            TriggerHaptic(type);
    }
    /// Unsets every hook (tests).
    static void ResetForTests();
};

}  // namespace game
