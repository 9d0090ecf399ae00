/*
 * Enters the skin and evolution panels, the entry components of both lists and SkinThumbnails in
 * the engine's component registry, all in one call that creates none of them.
 */
#include "game/ui/SkinComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/EvolutionItemCom.h"
#include "game/ui/EvolutionPanel.h"
#include "game/ui/SkinItemCom.h"
#include "game/ui/SkinPanel.h"
#include "game/ui/SkinThumbnails.h"

namespace game {

void RegisterSkinComponents() {
    engine::ComponentRegistry::Register<SkinPanel>();
    engine::ComponentRegistry::Register<SkinItemCom>();
    engine::ComponentRegistry::Register<SkinThumbnails>();
    engine::ComponentRegistry::Register<EvolutionPanel>();
    engine::ComponentRegistry::Register<EvolutionItemCom>();
}

}  // namespace game
