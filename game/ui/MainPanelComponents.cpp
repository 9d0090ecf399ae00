/*
 * Hands the main panel, its item cards, the advertisement button and the tip panel to the engine's
 * component registry, without creating an instance of them.
 */
#include "game/ui/MainPanelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/ADButton.h"
#include "game/ui/ADTipPanel.h"
#include "game/ui/BaseItemCom.h"
#include "game/ui/MainPanel.h"

namespace game {

void RegisterMainPanelComponents() {
    engine::ComponentRegistry::Register<MainPanel>();
    engine::ComponentRegistry::Register<BaseItemCom>();
    engine::ComponentRegistry::Register<ADButton>();
    engine::ComponentRegistry::Register<ADTipPanel>();
}

}  // namespace game
