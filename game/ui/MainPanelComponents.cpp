#include "game/ui/MainPanelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/runner/RunnerHooks.h"
#include "game/ui/ADButton.h"
#include "game/ui/ADTipPanel.h"
#include "game/ui/BaseItemCom.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

MainPanel* OpenMainPanel() {
    return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
}

}  // namespace

void RegisterMainPanelComponents() {
    engine::ComponentRegistry::Register<MainPanel>();
    engine::ComponentRegistry::Register<BaseItemCom>();
    engine::ComponentRegistry::Register<ADButton>();
    engine::ComponentRegistry::Register<ADTipPanel>();

    // The runner sits below the panels and reaches the main panel through its hooks.
    RunnerHooks::OpenMainPanel = [] {
        if (UIRoot::Inst)
            UIRoot::Inst->Add<MainPanel>();
    };
    RunnerHooks::ShowBattle = [] {
        if (MainPanel* panel = OpenMainPanel())
            panel->ShowBattle();
    };
}

}  // namespace game
