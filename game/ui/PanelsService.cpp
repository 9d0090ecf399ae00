/*
 * Forwards panel requests to the UI root, so callers need only the IPanels interface. Calls that
 * update the main panel go through OpenMain and do nothing while it is not open, whereas the win
 * and fail calls add their panel themselves. The class keeps no state.
 */
#include "game/ui/PanelsService.h"

#include "game/ui/DebugPanel.h"
#include "game/ui/EvolutionPanel.h"
#include "game/ui/FailPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"

namespace game {

namespace {

MainPanel* OpenMain() {
    // Null when there is no UI root or no open main panel; callers test the result before using
    // it.
    return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
}

}  // namespace

void PanelsService::OpenMainPanel() {
    if (UIRoot::Inst)
        UIRoot::Inst->Add<MainPanel>();
}

void PanelsService::ShowBattle() {
    if (MainPanel* panel = OpenMain())
        panel->ShowBattle();
}

void PanelsService::ShowMoneyTra(const engine::Vector3& pos) {
    if (MainPanel* panel = OpenMain())
        panel->ShowMoneyTra(pos);
}

void PanelsService::OpenWinPanel(float money) {
    if (!UIRoot::Inst)
        return;
    // The amount can be set only on the panel Add returns, so a null result drops it.
    if (WinPanel* panel = UIRoot::Inst->Add<WinPanel>())
        panel->SetMoney(money, true);
}

void PanelsService::OpenFailPanel() {
    if (!UIRoot::Inst)
        return;
    if (FailPanel* panel = UIRoot::Inst->Add<FailPanel>())
        panel->SetMoney(0.0f);
}

void PanelsService::ToggleDebugPanel() {
    if (!UIRoot::Inst)
        return;
    // What is open decides the direction, so no separate flag can fall out of step with the panel.
    if (UIRoot::Inst->Get<DebugPanel>())
        UIRoot::Inst->Close<DebugPanel>();
    else
        UIRoot::Inst->Add<DebugPanel>();
}

void PanelsService::RefreshEvolutionProgress() {
    if (MainPanel* panel = OpenMain())
        panel->RefreshEvolutionProgress();
}

void PanelsService::OpenEvolutionPanel(bool isUnlock) {
    EvolutionPanel::Open(isUnlock);
}

std::string PanelsService::GetNumStr(double num, int index) {
    return UIRoot::GetNumStr(num, index);
}

}  // namespace game
