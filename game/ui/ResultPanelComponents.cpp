#include "game/ui/ResultPanelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/runner/RunnerHooks.h"
#include "game/ui/FailPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"

namespace game {

void RegisterResultPanelComponents() {
    engine::ComponentRegistry::Register<WinPanel>();
    engine::ComponentRegistry::Register<FailPanel>();

    // The finale sits below the panels and opens them through its hooks.
    RunnerHooks::OpenWinPanel = [](float money) {
        if (!UIRoot::Inst)
            return;
        if (WinPanel* panel = UIRoot::Inst->Add<WinPanel>())
            panel->SetMoney(money, true);
    };
    RunnerHooks::OpenFailPanel = [] {
        if (!UIRoot::Inst)
            return;
        if (FailPanel* panel = UIRoot::Inst->Add<FailPanel>())
            panel->SetMoney(0.0f);
    };
}

}  // namespace game
