// PanelsService: the panels as GameServices hands them to the runner, the models and the free
// roam, over the UI root and its open main panel.
#pragma once

#include "game/foundation/IPanels.h"

namespace game {

class PanelsService final : public IPanels {
public:
    void OpenMainPanel() override;
    void ShowBattle() override;
    void ShowMoneyTra(const engine::Vector3& pos) override;
    void OpenWinPanel(float money) override;
    void OpenFailPanel() override;
    void ToggleDebugPanel() override;
    void RefreshEvolutionProgress() override;
    void OpenEvolutionPanel(bool isUnlock) override;
    std::string GetNumStr(double num, int index) override;
};

}  // namespace game
