/*
 * Enters WinPanel and FailPanel in the engine's component registry; it neither creates nor opens
 * them.
 */
#include "game/ui/ResultPanelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/FailPanel.h"
#include "game/ui/WinPanel.h"

namespace game {

void RegisterResultPanelComponents() {
    engine::ComponentRegistry::Register<WinPanel>();
    engine::ComponentRegistry::Register<FailPanel>();
}

}  // namespace game
