#include "game/foundation/GameServices.h"

#include <cmath>

#include "engine/core/Log.h"

namespace game {

namespace {

// Says once, until the next install, that a call found its service missing.
class Reporter {
public:
    explicit Reporter(const char* name) : m_Name(name) {}
    // One flag covers the whole service: after the first missing call, calls to its other methods
    // stay silent too, so a call made each frame cannot flood the log.
    void Report(const char* call) {
        if (m_Reported)
            return;
        m_Reported = true;
        engine::Log::Error(std::string("services: no ") + m_Name + " installed; " + call + " does nothing");
    }
    void Rearm() { m_Reported = false; }

private:
    const char* m_Name;
    bool m_Reported = false;
};

class MissingPanels final : public IPanels, public Reporter {
public:
    MissingPanels() : Reporter("Panels") {}
    void OpenMainPanel() override { Report("OpenMainPanel"); }
    void ShowBattle() override { Report("ShowBattle"); }
    void ShowMoneyTra(const engine::Vector3&) override { Report("ShowMoneyTra"); }
    void OpenWinPanel(float) override { Report("OpenWinPanel"); }
    void OpenFailPanel() override { Report("OpenFailPanel"); }
    void ToggleDebugPanel() override { Report("ToggleDebugPanel"); }
    void RefreshEvolutionProgress() override { Report("RefreshEvolutionProgress"); }
    void OpenEvolutionPanel(bool) override { Report("OpenEvolutionPanel"); }
    // Callers still need a text to show, so num comes back as a whole number without a unit and
    // the index is ignored: 1234.5 gives "1235".
    std::string GetNumStr(double num, int) override {
        Report("GetNumStr");
        double rounded = std::round(num);  // halves away from zero
        if (rounded == 0)
            rounded = 0;  // no "-0"
        return std::to_string(static_cast<long long>(rounded));
    }
};

class MissingPool final : public IEffectsPool, public Reporter {
public:
    MissingPool() : Reporter("Pool") {}
    engine::Transform* GetResources(const std::string&, engine::Transform*) override {
        Report("GetResources");
        return nullptr;
    }
    void RemoveResources(engine::Transform&) override { Report("RemoveResources"); }
};

class MissingSdk final : public ISdkBridge, public Reporter {
public:
    MissingSdk() : Reporter("Sdk") {}
    void LevelStart(int) override { Report("LevelStart"); }
    void LevelEnd(int, bool) override { Report("LevelEnd"); }
    void TriggerHaptic(const std::string&) override { Report("TriggerHaptic"); }
};

class MissingTutorial final : public ITutorial, public Reporter {
public:
    MissingTutorial() : Reporter("Tutorial") {}
    void GameFirstStartTutorial() override { Report("GameFirstStartTutorial"); }
};

struct State {
    GameServices::Set installed;
    MissingPanels missingPanels;
    MissingPool missingPool;
    MissingSdk missingSdk;
    MissingTutorial missingTutorial;
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed State.
State& Services() {
    static State state;
    return state;
}

}  // namespace

// The set is replaced, not merged: a service left null here is uninstalled even if the previous
// set had it.
void GameServices::Install(Set set) {
    State& s = Services();
    s.installed = std::move(set);
    s.missingPanels.Rearm();
    s.missingPool.Rearm();
    s.missingSdk.Rearm();
    s.missingTutorial.Rearm();
}

// The reference is good only while this set stays installed, as Install drops the shared pointer
// behind it; fetch it again for each use.
IPanels& GameServices::Panels() {
    State& s = Services();
    return s.installed.Panels ? *s.installed.Panels : s.missingPanels;
}

IEffectsPool& GameServices::Pool() {
    State& s = Services();
    return s.installed.Pool ? *s.installed.Pool : s.missingPool;
}

ISdkBridge& GameServices::Sdk() {
    State& s = Services();
    return s.installed.Sdk ? *s.installed.Sdk : s.missingSdk;
}

ITutorial& GameServices::Tutorial() {
    State& s = Services();
    return s.installed.Tutorial ? *s.installed.Tutorial : s.missingTutorial;
}

std::vector<std::string> GameServices::Missing() {
    const Set& set = Services().installed;
    std::vector<std::string> names;
    if (!set.Panels)
        names.emplace_back("Panels");
    if (!set.Pool)
        names.emplace_back("Pool");
    if (!set.Sdk)
        names.emplace_back("Sdk");
    if (!set.Tutorial)
        names.emplace_back("Tutorial");
    return names;
}

bool GameServices::CheckInstalled(const std::string& when) {
    const std::vector<std::string> missing = Missing();
    for (const std::string& name : missing)
        engine::Log::Error("services: " + name + " is not installed " + when);
    return missing.empty();
}

void GameServices::ResetForTests() {
    Install({});
}

}  // namespace game
