// IPanels: the panels as the layers below them (the runner, the progression models, the free
// roam) reach them. The UI installs the real one through GameServices.
#pragma once

#include <string>

#include "engine/math/Math.h"

namespace game {

class IPanels {
public:
    virtual ~IPanels() = default;
    /// UIRoot.Add of MainPanel.
    virtual void OpenMainPanel() = 0;
    /// MainPanel.ShowBattle: the attack control of the finale.
    virtual void ShowBattle() = 0;
    /// MainPanel.ShowMoneyTra: one coin from a UI-plane position into the counter.
    virtual void ShowMoneyTra(const engine::Vector3& pos) = 0;
    /// The win panel with its payout (skin progress on), or the fail panel with 0.
    virtual void OpenWinPanel(float money) = 0;
    virtual void OpenFailPanel() = 0;
    /// Opens the debug panel, or closes it when it is open.
    virtual void ToggleDebugPanel() = 0;
    /// MainPanel.RefreshEvolutionProgress on the open main panel.
    virtual void RefreshEvolutionProgress() = 0;
    /// Opens the evolution panel in unlock or viewing mode.
    virtual void OpenEvolutionPanel(bool isUnlock) = 0;
    /// UIRoot.GetNumStr: num with the unit table.
    virtual std::string GetNumStr(double num, int index) = 0;
};

}  // namespace game
