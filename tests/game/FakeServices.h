// FakeServices: a GameServices set for fixtures that run a layer without the layers above it. A
// call runs the test's handler when one is set and otherwise does nothing (the pool gives nothing,
// numbers are written whole).
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "game/foundation/GameServices.h"

namespace game::testing {

// One object plays four service roles, so a test can watch or replace calls made through different
// interfaces in one place. Handlers are looked up at the moment of the call, which lets a test
// set, swap or clear them after Install.
class FakeServices final : public IPanels, public IEffectsPool, public ISdkBridge, public ITutorial {
public:
    /// Installs a fresh fake as every service of the set.
    static std::shared_ptr<FakeServices> Install() {
        auto fake = std::make_shared<FakeServices>();
        // The same pointer fills the four slots, each converting it to its own interface. Handlers
        // set on the returned pointer therefore serve calls made through any of them.
        GameServices::Install({fake, fake, fake, fake});
        return fake;
    }

    std::function<void()> OnOpenMainPanel;
    std::function<void()> OnShowBattle;
    std::function<void(const engine::Vector3&)> OnShowMoneyTra;
    std::function<void(float)> OnOpenWinPanel;
    std::function<void()> OnOpenFailPanel;
    std::function<void()> OnToggleDebugPanel;
    std::function<void()> OnRefreshEvolutionProgress;
    std::function<void(bool)> OnOpenEvolutionPanel;
    // The two handlers that return a value replace the default result entirely.
    std::function<std::string(double, int)> OnGetNumStr;
    std::function<engine::Transform*(const std::string&, engine::Transform*)> OnGetResources;
    std::function<void(engine::Transform&)> OnRemoveResources;
    std::function<void(int)> OnLevelStart;
    std::function<void(int, bool)> OnLevelEnd;
    std::function<void(const std::string&)> OnTriggerHaptic;
    std::function<void()> OnGameFirstStartTutorial;

    void OpenMainPanel() override { Run(OnOpenMainPanel); }
    void ShowBattle() override { Run(OnShowBattle); }
    void ShowMoneyTra(const engine::Vector3& pos) override { Run(OnShowMoneyTra, pos); }
    void OpenWinPanel(float money) override { Run(OnOpenWinPanel, money); }
    void OpenFailPanel() override { Run(OnOpenFailPanel); }
    void ToggleDebugPanel() override { Run(OnToggleDebugPanel); }
    void RefreshEvolutionProgress() override { Run(OnRefreshEvolutionProgress); }
    void OpenEvolutionPanel(bool isUnlock) override { Run(OnOpenEvolutionPanel, isUnlock); }
    std::string GetNumStr(double num, int index) override {
        // Rounds to the nearest whole number, halves away from zero, and ignores index: 2.5 gives
        // "3" and 1234567.4 gives "1234567".
        return OnGetNumStr ? OnGetNumStr(num, index) : std::to_string(std::llround(num));
    }
    engine::Transform* GetResources(const std::string& name, engine::Transform* parent) override {
        // Without a handler the caller gets null, so code that needs a real object must have
        // OnGetResources set.
        return OnGetResources ? OnGetResources(name, parent) : nullptr;
    }
    // With no handler the object is left as it is, neither destroyed nor detached.
    void RemoveResources(engine::Transform& tra) override { Run(OnRemoveResources, tra); }
    void LevelStart(int level) override { Run(OnLevelStart, level); }
    void LevelEnd(int level, bool isWin) override { Run(OnLevelEnd, level, isWin); }
    void TriggerHaptic(const std::string& type) override { Run(OnTriggerHaptic, type); }
    void GameFirstStartTutorial() override { Run(OnGameFirstStartTutorial); }

private:
    // Serves the calls that return nothing. Arguments are forwarded, so a Transform& reaches the
    // handler as the caller's own object and not as a copy.
    template <class Fn, class... Args>
    static void Run(const Fn& fn, Args&&... args) {
        // Calling an empty std::function throws std::bad_function_call, so an unset handler has to
        // be skipped here.
        if (fn)
            fn(std::forward<Args>(args)...);
    }
};

}  // namespace game::testing
